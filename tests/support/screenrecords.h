// The records a settings screen's test shows and edits: its live and edited records installed as the
// process's own (SysParamLive, SysParamEdit) for the guard's life, with the text table filled; the
// records installed before come back at its end.
#pragma once

class SysParam;

class ScreenRecords
{
public:
    ScreenRecords(SysParam &live, SysParam &edit);
    ~ScreenRecords();
    ScreenRecords(const ScreenRecords &) = delete;
    ScreenRecords &operator=(const ScreenRecords &) = delete;

private:
    SysParam *previousLive_;
    SysParam *previousEdit_;
};
