// The hardware configuration page: the key and value lines of "conf.txt" with the live camera count; its
// confirm button is the settings wizard's door. Made hidden by the main window.
#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class QLabel;

class HardwareConfigurationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HardwareConfigurationWidget(QWidget *parent = nullptr);

    // Reads "conf.txt" into the pairs (a missing file gives none; a large one is cut).
    void ReadConf();
    const QList<QPair<QString, QString>> &Pairs() const { return pairs_; }
    QLabel *CountLabel() const { return count_; }
    // The line saying that the rest of a large file was left out; null when the whole file is shown.
    QLabel *CutNote() const { return cutNote_; }

public slots:
    // Requires the service level, then hides, copies live over working and opens the wizard.
    void slotConfirm();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<QString, QString>> pairs_;
    QLabel *count_ = nullptr;
    QLabel *cutNote_ = nullptr;
    bool cut_ = false;
};
