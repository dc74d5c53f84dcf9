// The help viewer: the operator manual as full-screen pictures, paged with four buttons; made hidden by
// the main window and opened by its SlotHelp.
#pragma once

#include <QPixmap>
#include <QVector>
#include <QWidget>

class HelpWidget : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWidget(QWidget *parent = nullptr);

    int PageCount() const { return pages_.size(); }
    const QVector<QPixmap> &Pages() const { return pages_; }

public slots:
    void SlotLast();
    void SlotNext();
    void SlotAlarm();
    void SlotReturn();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<QPixmap> pages_;
};
