// Check-box and numeric line-edit helpers.
#include "widgets/fieldhelpers.h"

#include <QCheckBox>
#include <QLineEdit>

// Carries settings values between plain bools and ints and the widgets that show them, each setter
// paired with a reader.
void SetCheckBoxChecked(QCheckBox *box, bool on)
{
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool IsCheckBoxChecked(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked;
}

void SetLineEditNumber(QLineEdit *edit, int value)
{
    edit->setText(QString::number(value));
}

int LineEditToInt(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok, 10);
    // An empty text or "12a" fails the parse and reads as 0, just like a typed 0.
    return ok ? value : 0;
}
