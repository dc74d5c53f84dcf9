// Installs a test's live and edited records for the settings screens and puts the previous ones back.
#include "screenrecords.h"

#include "core/system/globals.h"
#include "core/text/texttable.h"

ScreenRecords::ScreenRecords(SysParam &live, SysParam &edit) : previousLive_(SysParamLive), previousEdit_(SysParamEdit)
{
    FillTextTable();
    SysParamLive = &live;
    SysParamEdit = &edit;
}

ScreenRecords::~ScreenRecords()
{
    SysParamLive = previousLive_;
    SysParamEdit = previousEdit_;
}
