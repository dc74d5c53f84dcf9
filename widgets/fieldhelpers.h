// Small helpers of the settings pages for check boxes and numeric line edits.
#pragma once

class QCheckBox;
class QLineEdit;

// Qt::Checked for true, Qt::Unchecked for false.
void SetCheckBoxChecked(QCheckBox *box, bool on);
// True only for Qt::Checked.
bool IsCheckBoxChecked(const QCheckBox *box);
// Writes the decimal text of `value`.
void SetLineEditNumber(QLineEdit *edit, int value);
// The text read as a base-10 integer, 0 when it is not one.
int LineEditToInt(const QLineEdit *edit);
