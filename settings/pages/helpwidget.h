// The help viewer: the operator manual as full-screen pictures, paged with four buttons; made hidden by
// the main window and opened by its SlotHelp.
#pragma once

#include <QPixmap>
#include <QStringList>
#include <QWidget>

class HelpWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWidget(QWidget *parent = nullptr);

    int PageCount() const { return pages_.size(); }
    // The picture of page `index`, read from its file (a null pixmap for no such page).
    QPixmap Page(int index) const;

public slots:
    void SlotLast();
    void SlotNext();
    void SlotAlarm();
    void SlotReturn();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The pages' files, found at construction; a page is decoded when it is shown, and only the one on
    // the screen is held (a manual of full-screen pictures would otherwise stay in memory all day).
    QStringList pages_;
    int decodedIndex_ = -1;
    QPixmap decoded_;
};
