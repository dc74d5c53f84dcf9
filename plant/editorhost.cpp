// The editor's host, with a built-in stand-in until the plant's host is installed.
#include "plant/editorhost.h"

#include <QString>
#include <utility>

#include "core/system/globals.h"

// Answers for a host with no plant behind it: queries return fixed values and actions such as
// SetOutput do nothing. A save's lines wait in staged_ between StageRecords and
// WriteStagedRecords, which passes them to the virtual InsertRecord.
EditorHost::~EditorHost()
{
    Forget(this);
}

void EditorHost::InsertRecord(const QString &text)
{
    (void)text;
}

bool EditorHost::StageRecords(QSqlQuery query, const QStringList &lines)
{
    (void)query;
    // Replaces the list, so lines of an earlier save not yet written are dropped.
    staged_ = lines;
    return true;
}

void EditorHost::AreasTaught() {}

void EditorHost::WriteStagedRecords()
{
    // Emptying the member first means a second call writes nothing twice.
    const QStringList lines = std::exchange(staged_, QStringList());
    for (const QString &line : lines)
        InsertRecord(line);
}

void EditorHost::ReturnToNormalView() {}

void EditorHost::SendParamToCameras() {}

int EditorHost::CyclePosition() const
{
    return 0;
}

int EditorHost::ViewMode() const
{
    return 3;
}

void EditorHost::AlarmOutputOff() {}

CammerData *EditorHost::Camera(int) const
{
    // Callers must handle null for any camera number.
    return nullptr;
}

CammerAlgorithm *EditorHost::Engine(int) const
{
    return nullptr;
}

bool EditorHost::LastVerdictNg() const
{
    return false;
}

int EditorHost::PictureState(int, int) const
{
    return 0;
}

void EditorHost::SetPictureState(int, int, int) {}

void EditorHost::ResetRun() {}

void EditorHost::SetCameraMask(int, int) {}

void EditorHost::RunAlgorithm(int, int) {}

void EditorHost::CheckNG(bool) {}

void EditorHost::SetOutput(int, bool) {}

void EditorHost::PublishOutputs() {}

void EditorHost::ReCheckMould(MouldReCheck::Screens &screens, bool liveSource)
{
    // Without live system parameters there is nothing to evaluate with, so the call does nothing.
    if (SysParamLive)
        MouldReCheck::Run(*this, screens, *SysParamLive, liveSource);
}

bool EditorHost::SkipMould(MouldReCheck::Screens &screens, const MouldReCheck::Ui &ui,
                           const std::function<void()> &beforeAccepted, bool liveSource)
{
    // Without them the skip is refused before ui or beforeAccepted is used.
    return SysParamLive && MouldReCheck::Skip(*this, screens, *SysParamLive, ui, beforeAccepted, liveSource);
}
