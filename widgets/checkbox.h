// The settings pages' check box: yellow text in a large font.
#pragma once

#include <QCheckBox>

#include "widgets/kitcaption.h"

class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    CheckBox(QWidget *parent, const QString &text);

    // A check box in a column with room below it: a caption longer than its neighbours' asks for the
    // width of its two lines broken where a reader breaks (and their height), not for one long line, so
    // the column beside it keeps the room its own captions need.
    void SetTwoLines(bool on);
    QSize sizeHint() const override;

protected:
    // A text too wide for the box at its style's size is shown smaller instead of cut.
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    KitCaption::Memo caption_;
    bool twoLines_ = false;
};
