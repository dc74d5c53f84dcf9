// The version library screen: the update server's packages as buttons, one column per listed folder, in
// pages of 7; a chosen package is downloaded for the outside installer after the operator's confirmation
// (a package without a published checksum only on the service level and after a second confirmation).
#pragma once

#include <QDialog>
#include <QList>

#include "settings/maintenance/updatedownload.h"
#include "settings/maintenance/updatelisting.h"

class QAbstractButton;
class QButtonGroup;
class QPushButton;

class VersionDownloadDialog : public QDialog
{
    Q_OBJECT
public:
    // Reads the whole listing; the caller checks online() before showing the dialog.
    explicit VersionDownloadDialog(QWidget *parent = nullptr, const QUrl &base = UpdateListing::BaseAddress(),
                                   const QString &installFolder = UpdateDownload::InstallFolder());

    bool online() const { return listing_.online(); }
    const UpdateListing &listing() const { return listing_; }
    int currentPage(int column) const { return page_.value(column); }

    // What the box after a download says: success, or "下载失败" and the reason of the failure.
    static QString OutcomeText(UpdateDownload::Outcome outcome);

    // Runs the version button's sequence for `button` (disabled meanwhile, enabled again when the box
    // or the dialog ends with 1): the network warning when offline, else this screen.
    static void Open(QPushButton *button, QWidget *parent);

public slots:
    void slotToLastPage(int id);
    void slotToNextPage(int id);
    void OnPackageClicked(QAbstractButton *button);
    void acceptDialog() { done(1); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    UpdateDownload::Outcome Download(const QString &name);
    void ShowPage(int column);
    void HidePage(int column);
    void SetPackageButtonsEnabled(bool enabled);
    QPoint BoxPlace() const { return QPoint(width() / 2 - 375, height() / 2 - 185); }

    UpdateListing listing_;
    QString installFolder_;
    QStringList titles_;
    QList<QButtonGroup *> packageGroups_;
    QList<int> page_;
    QList<int> pageCount_;
    QPushButton *exit_;
};
