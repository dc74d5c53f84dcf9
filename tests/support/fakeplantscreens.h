// Screens of the running plant for tests that build a Plant with no widget: they record what the plant and
// its cycle show and tell (report tables, repaints, the NG view, warning boxes, the detection state), and
// hold what the cycle asks of the editor's screens (`editor`):
//     FakePlantScreens screens;
//     Plant plant(screens, screens, screens.editor);
#pragma once

#include <QMap>
#include <QStringList>

#include "fakecycleeditorscreens.h"
#include "plant/cycle/operatoralerts.h"
#include "plant/plantscreens.h"

class FakePlantScreens : public PlantScreens, public OperatorAlerts
{
public:
    void SetReportItems(int camera, const CameraReportItems &items) override { reports[camera] = items; }
    void Repaint() override { ++repaints; }
    void EnterNgView() override { events << QStringLiteral("enter NG view"); }
    void LeaveNgView() override { events << QStringLiteral("leave NG view"); }
    void ReCheckShown() override { events << QStringLiteral("re-check"); }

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
    bool backlightOff = false;
    // The editor's screens.
    FakeCycleEditorScreens editor;
};
