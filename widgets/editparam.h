// The field inside an EditBox: keypad digits go to the box's entry, and an optional unit label sits
// inside the field.
#pragma once

#include "widgets/edit.h"

class QLabel;
class EditBox;

class EditParam : public Edit
{
    Q_OBJECT
public:
    EditParam(int typeFlags, const QString &unit, EditBox *box);

    void InsertKey(const QString &key, bool replace) override;
    void EraseKey(bool *emptied) override;

    QLabel *unitLabel() const { return unitLabel_; }
    // Writes text on behalf of the box.
    void ShowText(const QString &text);

public slots:
    void ChangeLabelP(const QString &text);

protected:
    void EntryRestarted() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlaceLabel(int characters);

    EditBox *box_;
    QLabel *unitLabel_ = nullptr;
    static constexpr int LabelWidthPerChar = 16;
    int labelX_ = 0;
    int labelChars_ = 0;
};
