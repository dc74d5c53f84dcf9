// The single digit keypad of the main window. It is never shown; its clear operation empties a numeric
// field when the field is tapped.
#pragma once

#include <QWidget>

class QButtonGroup;
class ColorButton;

class NumberInput : public QWidget
{
    Q_OBJECT
public:
    explicit NumberInput(QWidget *parent);
    ~NumberInput() override;

    bool fresh() const { return fresh_; }
    QButtonGroup *digitGroup() const { return digits_; }

public slots:
    void setContent(int id);
    void eraseContent();
    void eraseAll();
    void HideUpdate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool fresh_ = true;
    QButtonGroup *digits_;
};
