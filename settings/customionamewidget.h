// The IO naming page: names of the 10 input and 10 output signals; made hidden by the main window.
#pragma once

#include <QList>
#include <QWidget>

class CustomIONameWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CustomIONameWidget(QWidget *parent = nullptr);

    // Fills the name choices from the system record.
    void LoadNames();
    const QList<int> &InputNames() const { return inputNames_; }
    const QList<int> &OutputNames() const { return outputNames_; }

private:
    QList<int> inputNames_;
    QList<int> outputNames_;
};
