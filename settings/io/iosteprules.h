// The rules of the multiple-detection IO set-up: how many steps, the trigger input of each step (never
// lower than the step before), which output columns each step drives (handed out in ascending order along
// the steps) and the cut mode per step. A plain class, so the rule tables are tested without a screen.
#pragma once

class SysParam;

class IoStepRules
{
public:
    static constexpr int Rows = 10;
    static constexpr int MinSteps = 2;
    static constexpr int MaxSteps = 8;
    // Only the first eight columns are edited by the screen.
    static constexpr int EditedColumns = 8;

    // From the record: step count (kept inside 2..8), owners, triggers and cut modes, then the layout;
    // owners of hidden columns are kept, shown columns owned by a hidden step freed.
    void Load(const SysParam &record);
    // Into the record: false (nothing written) while the last column has no owner.
    bool Store(SysParam &record) const;

    // The layout for `steps` steps: triggers clamped along the rows, owners of hidden columns and of
    // hidden rows cleared, the remaining assignments applied again.
    void SetStepCount(int steps);
    int StepCount() const { return n_; }

    // Step `step` now triggers on input `input`; later steps are lifted to at least that input.
    void ChangeTrigger(int step, int input);
    int Trigger(int step) const { return trigger_[step]; }
    // The first input the trigger list of `step` offers (the trigger of the step before).
    int Offset(int step) const { return step == 0 ? 0 : trigger_[step - 1]; }

    // Checking gives column `column` to `step` and unchecks what that excludes; unchecking frees it.
    void Click(int step, int column, bool checked);
    // Every edited column loses its owner.
    void Reset();
    int Owner(int column) const { return owner_[column]; }
    bool Checked(int step, int column) const { return column < n_ && step < n_ && owner_[column] == step; }
    // False when a checked column of another step excludes it.
    bool Available(int step, int column) const;

    void SetCutMode(int step, int mode);
    int CutMode(int step) const { return cut_[step]; }

    // The board output that column `column` drives: column c < n - 1 is output c + 1, the last output 0.
    int BoardOutput(int column) const { return column < n_ - 1 ? column + 1 : 0; }

private:
    // The layout for `steps` steps: shown columns owned by a hidden step are freed, and with
    // `clearHidden` the hidden columns too.
    void Layout(int steps, bool clearHidden);
    void ClampTriggers();
    void Assign(int step, int column);

    int n_ = MinSteps;
    int owner_[Rows] = {};
    int trigger_[Rows] = {};
    int cut_[Rows] = {};
};
