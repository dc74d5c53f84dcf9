// Touch combo box: takes no keyboard focus, ignores the mouse wheel and reports every press, so screens can
// refresh the items or close their keypads just before the popup opens.
#pragma once

#include <QComboBox>

class QListView;

class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent);

    QListView *listView() const { return listView_; }

signals:
    void clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListView *listView_;
};
