// One IO lamp of the bottom bar: green while the signal is on, red while off, with the signal's name.
// Display only: a touch neither presses it nor emits clicked().
#pragma once

#include <QPushButton>
#include <QRect>

class IOWidget_Item : public QPushButton
{
    Q_OBJECT
public:
    IOWidget_Item(int index, bool isInput, QWidget *parent);

    int index() const { return index_; }
    bool isInput() const { return isInput_; }
    bool lit() const { return lit_; }
    void setLit(bool lit) { lit_ = lit; }

    // The signal's name. A name wider than the lamp at the name's size makes the lamp wider, up to twice
    // as wide, so it shows at the size of its neighbours' names (the table's longest, エジェクタ後退, takes
    // about 95 pixels); only a longer name is drawn smaller.
    void setText(const QString &name);
    // How wide a lamp with `name` is.
    static int WidthFor(const QString &name);
    // Where the lamp draws `name`: the strip under the lamp, taller for a name that needs two lines.
    static QRect LabelBox(const QString &name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool lit_ = false;
    bool isInput_;
    int index_;
};
