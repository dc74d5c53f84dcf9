// Touch combo box: takes no keyboard focus, ignores the mouse wheel and reports every press, so screens can
// refresh the items or close their keypads just before the popup opens.
#pragma once

#include <QComboBox>
#include <QRect>

class QListView;

class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent);

    QListView *listView() const { return listView_; }

    // The closed combo draws its choice centred in its whole box, the arrow in the bottom right corner
    // below the choice where the box is tall enough, else beside it: a narrow combo so gives its choice
    // nearly its whole width.
    void SetChoiceCentred(bool on);
    // Where a combo of `box` draws a choice of `pixelSize` pixels and its arrow, in that way.
    static QRect ChoiceBox(const QRect &box, int pixelSize);
    static QRect ArrowBox(const QRect &box, int pixelSize);
    // The same for this combo at its font.
    QRect ChoiceBox() const;
    QRect ArrowBox() const;

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QListView *listView_;
    bool choiceCentred_ = false;
};
