// Screens of the running plant for tests that build a Plant with no widget: they record what the plant and
// its cycle show and tell (report tables, repaints, the NG view, the editor, warning boxes, the detection
// state) and answer the cycle's questions (what stands in front, the editor's image source, the access
// level) with set values.
#pragma once

#include <QMap>
#include <QStringList>

#include "plant/plantscreens.h"

class FakePlantScreens : public PlantScreens
{
public:
    void SetReportItems(int camera, const CameraReportItems &items) override { reports[camera] = items; }
    void Repaint() override { ++repaints; }
    void EnterNgView() override { events << QStringLiteral("enter NG view"); }
    void LeaveNgView() override { events << QStringLiteral("leave NG view"); }
    void ReCheckShown() override { events << QStringLiteral("re-check"); }
    int CheckPermission() override
    {
        events << QStringLiteral("permission");
        return permission;
    }
    void OpenEditorForCheck() override { events << QStringLiteral("editor"); }
    bool SettingsWizardShown() const override { return wizardShown; }
    bool EditorColumnShown() const override { return editorShown; }
    void HideSettingsWizard() override { wizardShown = false; }
    bool ImageSourceLiveOrUnset() const override { return liveSource; }

    void ShowWarning(const QString &text) override
    {
        warning = text;
        warningShown = true;
    }
    void HideWarning() override { warningShown = false; }
    void WarnModal(const QString &text) override { modalWarnings << text; }
    void ShowNotice(const QString &text) override { notices << text; }
    bool BacklightOff() const override { return backlightOff; }
    void WakeScreen() override
    {
        backlightOff = false;
        events << QStringLiteral("wake");
    }

    void DetectionStateChanged() override { ++stateChanges; }

    // What was shown and told.
    QMap<int, CameraReportItems> reports;
    int repaints = 0;
    QStringList events;
    QString warning;
    bool warningShown = false;
    QStringList modalWarnings;
    QStringList notices;
    int stateChanges = 0;
    // Set by the test.
    bool wizardShown = false;
    bool editorShown = false;
    bool liveSource = true;
    bool backlightOff = false;
    int permission = 0;
};
