// One detection step of the multiple-detection screen: its trigger list, the output check boxes and the
// cut-mode list. Shows what IOWidget's rules decide and reports the operator's choices.
#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>

class CheckBox;
class ComboBox;

class IOCheckComBO : public QWidget
{
    Q_OBJECT
public:
    IOCheckComBO(QWidget *parent, int row, const QString &label, int boxes);

    // The font of every list of the screen: the largest at which a choice stands whole in the lists'
    // 40-pixel height, so each list is made as wide as its longest choice needs.
    static QFont ListFont();
    // The width at which `list` shows each of `texts` whole at its font, clear of its arrow.
    static int ListWidthFor(const ComboBox *list, const QStringList &texts);

    // Trigger entries for inputs offset.. (their names), with `trigger` shown; no signal.
    void SetTriggers(int offset, const QStringList &names, int trigger);
    // Box `column`: shown, checked and available (yellow) or not (gray); no signal.
    void SetBox(int column, bool shown, bool checked, bool available, const QString &text);
    void SetCutMode(int mode);

    ComboBox *TriggerList() const { return trigger_; }
    ComboBox *CutList() const { return cut_; }
    CheckBox *Box(int column) const { return boxes_.value(column); }
    int Offset() const { return offset_; }

signals:
    void clickeCheckBox(int step, int column, int state);
    void changeTrigin(int step, int trigger);
    void changeCutMode(int step, int mode);

public slots:
    void SlotChangeTrigin(int index);
    void SlotChangeCutMode(int mode);

private:
    int row_;
    int offset_ = 0;
    ComboBox *trigger_;
    QList<CheckBox *> boxes_;
    ComboBox *cut_;
};
