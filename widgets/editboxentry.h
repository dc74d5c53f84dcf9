// The value of a numeric settings field: its range rule, how it is shown, and digits being typed. Typed
// digits are held apart from the value and checked against the range only when the entry is committed,
// so "5", "0" in a 30..9999 field gives 50 and not 300.
#pragma once

#include <QString>

class EditBoxEntry
{
public:
    // kind 0: decimal; kind 2: value / divisor, 'g' with 6 significant digits; other kinds are not shown.
    EditBoxEntry(int min, int max, int kind, int divisor);

    void SetRange(int min, int max);
    void SetZeroAllowed(bool allowed) { zeroAllowed_ = allowed; }
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    bool zeroAllowed() const { return zeroAllowed_; }
    int kind() const { return kind_; }
    int divisor() const { return divisor_; }

    // The committed value.
    int value() const { return value_; }
    // Stores a value as it is, dropping any entry under way.
    void SetStored(int value);

    // Below min gives min (except an allowed 0), above max gives max.
    int Limit(int value) const;
    // The text of `value` for this display kind (a null string for kinds that are not shown).
    QString TextOf(int value) const;

    // Typing. A digit either starts from nothing (`replace`, or after Restart) or extends the current
    // entry, which starts from the committed value.
    void TypeDigit(int digit, bool replace);
    // Drops the last typed digit (starting from the committed value when nothing is typed yet).
    void EraseDigit();
    // A tap emptied the field: the next digit starts a new entry.
    void Restart();
    bool typing() const { return typing_; }
    // What the field shows now: the entry under way, or the committed value.
    QString DisplayText() const;

    // Makes the typed digits the value (an emptied entry keeps the old value), then applies the range
    // rule. Returns the value.
    int Commit();
    // Moves the typed or committed value by `step`, then commits it through the range rule.
    int Step(int step);

private:
    int min_;
    int max_;
    int kind_;
    int divisor_;
    bool zeroAllowed_ = false;
    int value_ = 0;
    bool typing_ = false;
    bool hasDigits_ = false;
    qint64 typed_ = 0;
};
