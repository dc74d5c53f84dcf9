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
    // nearly its whole width. A choice too wide for one line takes two, broken at a blank.
    void SetChoiceCentred(bool on);
    // Where a combo of `box` draws a choice `textHeight` pixels high (one line: its pixel size) and its
    // arrow, in that way.
    static QRect ChoiceBox(const QRect &box, int textHeight);
    static QRect ArrowBox(const QRect &box, int textHeight);
    // `text` as a combo of `box` shows it at `font` in that way: as it is where it stands on one line,
    // else on two lines broken at the blank that leaves the wider line narrowest; empty where it stands
    // in neither way.
    static QString Lines(const QString &text, const QFont &font, const QRect &box);
    // The same for this combo: its choice as shown, where, and its arrow.
    QString ShownChoice() const;
    QRect ChoiceBox() const;
    QRect ArrowBox() const;

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QListView *listView_;
    // The height of `shown` at the combo's font.
    int TextHeight(const QString &shown) const;

    bool choiceCentred_ = false;
};
