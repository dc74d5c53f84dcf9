// Multiple-detection rules: trigger cascade, ascending output assignment, layout on a new step count.
#include "settings/io/iosteprules.h"

#include <algorithm>

#include "core/params/sysparam.h"

void IoStepRules::Load(const SysParam &record)
{
    for (int i = 0; i < Rows; ++i) {
        owner_[i] = record.slot[Slot::MultiOutputStep0 + i];
        trigger_[i] = record.slot[Slot::MultiStepTrigger0 + i];
        const int cut = record.slot[Slot::MultiStepCutMode0 + i];
        cut_[i] = cut >= 0 && cut <= 2 ? cut : 0;
    }
    // Owners of the columns the count hides are kept as stored: loading and confirming unchanged
    // rewrites nothing, and raising the count brings them back.
    Layout(std::clamp(static_cast<int>(record.slot[Slot::MultiSteps]), MinSteps, MaxSteps), false);
}

bool IoStepRules::Store(SysParam &record) const
{
    if (owner_[n_ - 1] == -1)
        return false;
    record.slot[Slot::MultiSteps] = n_;
    for (int i = 0; i < Rows; ++i) {
        record.slot[Slot::MultiOutputStep0 + i] = owner_[i];
        record.slot[Slot::MultiStepTrigger0 + i] = trigger_[i];
        record.slot[Slot::MultiStepCutMode0 + i] = cut_[i];
    }
    return true;
}

void IoStepRules::ClampTriggers()
{
    for (int r = 0; r < n_; ++r)
        trigger_[r] = std::clamp(trigger_[r], Offset(r), n_ - 1);
}

void IoStepRules::SetStepCount(int steps)
{
    Layout(steps, true);
}

void IoStepRules::Layout(int steps, bool clearHidden)
{
    n_ = std::clamp(steps, MinSteps, MaxSteps);
    ClampTriggers();
    // A shown column a hidden step owns would show unchecked yet exclude the shown steps: always freed.
    for (int c = 0; c < EditedColumns; ++c) {
        if (c < n_ ? owner_[c] >= n_ : clearHidden)
            owner_[c] = -1;
    }
    // Stored assignments may contradict each other; applying them in column order keeps a valid set.
    for (int c = 0; c < n_; ++c) {
        if (owner_[c] >= 0 && owner_[c] < n_)
            Assign(owner_[c], c);
    }
}

void IoStepRules::ChangeTrigger(int step, int input)
{
    if (step < 0 || step >= n_)
        return;
    trigger_[step] = std::clamp(input, Offset(step), n_ - 1);
    ClampTriggers();
}

void IoStepRules::Assign(int step, int column)
{
    owner_[column] = step;
    for (int c = 0; c < n_; ++c) {
        const int other = owner_[c];
        if (other < 0 || other == step)
            continue;
        // Earlier steps keep only columns below `column`, later steps only columns above it.
        if ((other < step && c >= column) || (other > step && c <= column))
            owner_[c] = -1;
    }
}

void IoStepRules::Click(int step, int column, bool checked)
{
    if (step < 0 || step >= n_ || column < 0 || column >= n_)
        return;
    if (checked) {
        if (Available(step, column))
            Assign(step, column);
    } else if (owner_[column] == step) {
        owner_[column] = -1;
    }
}

void IoStepRules::Reset()
{
    for (int c = 0; c < EditedColumns; ++c)
        owner_[c] = -1;
}

bool IoStepRules::Available(int step, int column) const
{
    for (int c = 0; c < n_; ++c) {
        const int other = owner_[c];
        if (other < 0 || other == step)
            continue;
        if ((other > step && column >= c) || (other < step && column <= c))
            return false;
    }
    return true;
}

void IoStepRules::SetCutMode(int step, int mode)
{
    if (step >= 0 && step < Rows && mode >= 0 && mode <= 2)
        cut_[step] = mode;
}
