// The IO lamp strip of the bottom bar: 10 input and 10 output lamps, kept current by polling the IO
// port every 20 ms and at once when the port reports a changed output word.
#pragma once

#include <QList>
#include <QWidget>

class QTimer;
class IOWidget_Item;

class IOStatusWidget_2 : public QWidget
{
    Q_OBJECT
public:
    explicit IOStatusWidget_2(QWidget *parent);

    const QList<IOWidget_Item *> &inputLamps() const { return inputs_; }
    const QList<IOWidget_Item *> &outputLamps() const { return outputs_; }
    QTimer *refreshTimer() const { return timer_; }

public slots:
    // Reads the 20 bits and repaints the lamps whose state changed.
    void UpdateLamps();

private:
    void Poll();

    QList<IOWidget_Item *> inputs_;
    QList<IOWidget_Item *> outputs_;
    QTimer *timer_;
};
