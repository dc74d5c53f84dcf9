// Value, range rule and typed entry of a numeric settings field.
#include "widgets/editboxentry.h"

#include <QtGlobal>

#include <cmath>

namespace {
// Nine digits fit into an int; further digits are ignored.
constexpr qint64 TypedLimit = 100000000;
}

// A divisor of 0 is stored as 1, so TextOf can divide without a check.
EditBoxEntry::EditBoxEntry(int min, int max, int kind, int divisor)
    : min_(min), max_(max), kind_(kind), divisor_(divisor == 0 ? 1 : divisor)
{
}

// The stored value is not limited here; a value outside the new range stays until the next Commit.
void EditBoxEntry::SetRange(int min, int max)
{
    min_ = min;
    max_ = max;
}

void EditBoxEntry::SetStored(int value)
{
    value_ = value;
    typing_ = false;
    hasDigits_ = false;
    typed_ = 0;
}

int EditBoxEntry::Limit(int value) const
{
    // With a minimum of 30 and zero allowed, 0 stays 0 while 5 still becomes 30.
    if (value < min_ && !(value == 0 && zeroAllowed_))
        return min_;
    if (value > max_)
        return max_;
    return value;
}

QString EditBoxEntry::TextOf(int value) const
{
    if (kind_ == 0)
        return QString::number(value);
    if (kind_ == 2) {
        // Fixed-point, so a long number shows its digits and never an exponent ("99999999.9", not
        // "1e+08"); the decimals a divisor of ten gives, trailing zeros dropped (15 / 10 is 1.5, 20 is 2).
        int decimals = 0;
        for (int d = divisor_; d > 1 && d % 10 == 0; d /= 10)
            ++decimals;
        // Only an exact power of ten fixes the decimals: 100 gives two, but 20 counts one zero,
        // differs from 10 and falls back to six, so 7 / 20 shows as 0.35.
        const bool tens = decimals > 0 && std::pow(10, decimals) == qAbs(divisor_);
        QString text = QString::number(double(value) / divisor_, 'f', tens ? decimals : 6);
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        // A tiny negative quotient can round to zero and keep its sign, which is dropped here.
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    }
    return QString();
}

void EditBoxEntry::TypeDigit(int digit, bool replace)
{
    if (digit < 0 || digit > 9)
        return;
    // After a tap or an entry erased to nothing, the digit starts afresh instead of extending the
    // committed value.
    if (replace || (typing_ && !hasDigits_)) {
        typed_ = digit;
    } else {
        const qint64 start = typing_ ? typed_ : value_;
        if (qAbs(start) >= TypedLimit)
            return;
        // The digit takes the sign of the number, so 3 typed after -12 gives -123 and not -117.
        typed_ = start * 10 + (start < 0 ? -digit : digit);
    }
    typing_ = true;
    hasDigits_ = true;
}

void EditBoxEntry::EraseDigit()
{
    if (!typing_) {
        typing_ = true;
        hasDigits_ = true;
        typed_ = value_;
    }
    if (!hasDigits_)
        return;
    // Erasing the last digit leaves an empty entry, not a typed 0, so Commit keeps the old value.
    if (typed_ > -10 && typed_ < 10) {
        typed_ = 0;
        hasDigits_ = false;
    } else {
        typed_ /= 10;
    }
}

void EditBoxEntry::Restart()
{
    typing_ = true;
    hasDigits_ = false;
    typed_ = 0;
}

QString EditBoxEntry::DisplayText() const
{
    if (!typing_)
        return TextOf(value_);
    // An empty string clears the field, whereas EditBox skips the update on a null one.
    if (!hasDigits_)
        return kind_ == 0 || kind_ == 2 ? QString(QLatin1String("")) : QString();
    return TextOf(int(typed_));
}

int EditBoxEntry::Commit()
{
    if (typing_ && hasDigits_)
        value_ = int(typed_);
    typing_ = false;
    hasDigits_ = false;
    typed_ = 0;
    value_ = Limit(value_);
    return value_;
}

int EditBoxEntry::Step(int step)
{
    const int start = typing_ && hasDigits_ ? int(typed_) : value_;
    // SetStored also ends the typing, otherwise Commit would overwrite the sum with the typed
    // digits.
    SetStored(start + step);
    return Commit();
}
