// The one letter keypad of the system (digits, letters, punctuation), shared by all letter fields; it
// types into the main window's current edit field.
#pragma once

#include <QWidget>

#include "widgets/letterkeylayout.h"

class QButtonGroup;
class ColorButton;

class NumCharInput : public QWidget
{
    Q_OBJECT
public:
    explicit NumCharInput(QWidget *parent);
    ~NumCharInput() override;

    const LetterKeyLayout &layout() const { return layout_; }
    QButtonGroup *keyGroup() const { return keys_; }
    ColorButton *symbolButton() const { return symbol_; }
    ColorButton *capsButton() const { return caps_; }
    ColorButton *eraseButton() const { return erase_; }
    ColorButton *hideButton() const { return hide_; }

public slots:
    void setContent(int id);
    void eraseContent();
    void HideUpdate();
    void SlotCap();
    void SlotChgChar_Punc();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ShowLayout();

    LetterKeyLayout layout_;
    QButtonGroup *keys_;
    ColorButton *symbol_;
    ColorButton *caps_;
    ColorButton *erase_;
    ColorButton *hide_;
};
