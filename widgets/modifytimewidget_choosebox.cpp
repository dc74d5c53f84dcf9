// Clock dialog of the settings wizard.
#include "widgets/modifytimewidget_choosebox.h"

#include <QDateEdit>
#include <QPainter>
#include <QTimeEdit>

#include "core/system/globals.h"
#include "widgets/colorbutton.h"
#include "widgets/editdatetime.h"

ModifyTimeWidget::ModifyTimeWidget(QWidget *parent)
    : ChooseBox(parent, 750, 370), editor_(new EditDateTime(QString(), this))
{
    confirmButton()->setText(TextRow(121));
    cancelButton()->setText(TextRow(124));
    // The editor keeps its own fixed size (two 330-pixel editors), wider than the 280 asked for.
    editor_->move(0, 50);
    // Inside the 330-pixel editors between their arrows the whole date must show.
    QFont font = editor_->dateEdit()->font();
    font.setPointSize(24);
    editor_->dateEdit()->setFont(font);
    editor_->timeEdit()->setFont(font);
}

void ModifyTimeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintBackground(painter);
}
