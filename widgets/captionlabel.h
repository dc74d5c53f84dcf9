// The caption label of the kit's fields: a plain label whose text, when it would not fit at the label's
// font, is shown smaller (on two lines when the label is tall enough) instead of cut.
#pragma once

#include <QLabel>

#include "widgets/kitcaption.h"

class CaptionLabel : public QLabel
{
    Q_OBJECT
public:
    CaptionLabel(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    KitCaption::Memo caption_;
};
