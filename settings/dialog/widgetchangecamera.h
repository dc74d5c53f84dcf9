// The camera order dialog: for each screen position the camera number the camera shown there becomes;
// confirming writes the serial binding and offers the restart. An order not confirmed is dropped when the
// dialog closes.
#pragma once

#include <QList>

#include "widgets/ccomp_dialogframe.h"

class ColorButton;
class ComboBox;

class WidgetChangeCamera : public CComp_DialogFrame
{
    Q_OBJECT
public:
    explicit WidgetChangeCamera(QWidget *parent = nullptr);

    ComboBox *list(int position) const { return lists_.value(position); }
    ColorButton *confirmButton() const { return confirm_; }

public slots:
    // The duplicate check alone: true when no camera number is chosen twice (a warning otherwise).
    bool SlotOK();
    // The confirm button: the check, the serial binding, then the save-and-restart prompt.
    void SlotConfirm();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void ResetOrder();

    QList<ComboBox *> lists_;
    ColorButton *confirm_;
};
