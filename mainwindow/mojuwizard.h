// The full-screen main window: it starts the running plant (the stores, the operator log, the IO port,
// Modbus, the cameras and their stations), making its notice, timers and keypads while the cameras open,
// then builds the camera views, the side menu, the bottom bar and the screens, then lets the plant run
// (pictures, detection or its hold, the cycle) and shows what the start found. The program reaches it
// through the host interfaces it installs; its widgets and view state it hands only to its hosts.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "core/params/paramrepairnote.h"
#include "plant/cycle/cyclestate.h"
#include "plant/plant.h"
#include "mainwindow/mainwindowcameraviewcontext.h"
#include "mainwindow/windowwidgets.h"
#include "mainwindow/wizardhost.h"
#include "core/system/globals.h"
#include "widgets/kithost.h"

class MainWindowPlantScreens;
class MainWindowEditorScreens;
class MainWindowOperatorAlerts;
class MainWindowResultScreenHost;
class MainWindowSettingsHost;

// Start-up value 1 - SysParam slot 191 (lens optimisation).
extern int StartupLensFlag;

class MoJuWizard;
// The one main window, set by its constructor.
extern MoJuWizard *MainWizard;

class MoJuWizard : public QWidget, public KitHost, public WizardHost
{
    Q_OBJECT
public:
    // Detection states and view modes are those of CycleState, kept by the plant.
    // Shared layout size of dialogs and camera views.
    static constexpr int SharedWidth = 1818;
    static constexpr int SharedHeight = 1017;

    explicit MoJuWizard(QWidget *parent = nullptr);
    // Only tests destroy the window; the process ends without it.
    ~MoJuWizard() override;

    // KitHost: the access level, the edit field the keypads type into, the IO bits of the lamps.
    int AccessLevel() const override { return accessLevel_; }
    void SetAccessLevel(int level) override { accessLevel_ = level; }
    bool GetIO(bool output, int index) const override;

    // WizardHost: what the bottom bar, the side menu and the task ticker read; the operator's actions
    // are the slots of the same names.
    QWidget *Window() const override { return const_cast<MoJuWizard *>(this); }
    int DetectionState() const override { return plant_->State().detectionState; }
    int LastCycleTime() const override { return int(plant_->State().lastCycleTime); }
    ControlPort *IoPort() const override { return plant_->controlPort; }
    // The side menu's manual capture: one evaluation of `position` on the next cycle step, not counted.
    void SlotManualTrig(int position) override;
    void RefreshCameraPanels() override;

    // ---- What the hosts ask of the window ----
    // The access level to act with (2 when password protection is off; a password box below level 1).
    int CheckPermission();
    // True when the service level is reached (a password box otherwise).
    bool CheckServicePermission();
    // Camera panels by the enable switches of slots 192 on, all cameras shown.
    void ApplyCameraEnable();
    // Every camera panel to title mode `mode`; bottom bar and side-menu page by the mode.
    void SetViewMode(int mode);

    // The cycle, its state and timers, the IO port, Modbus, the operator log, the stations and the
    // stores; built first.
    Plant *plant() const { return plant_.get(); }

public slots:
    // The operator's actions of the bar, the side menu and the editor; the zoom slider to its minimum and
    // the camera layout for the selected camera, which the editor and the settings screens also ask for.
    void MScaleSetToMin();
    void ChangeCammer();
    void SlotReTrain();
    void SlotStartStop();
    void SlotAdjustArea();
    void SlotHelp();
    void SlotSystemPara();
    void SlotTemperatureChart();
    void SlotReturn();
    void SlotShowStatisticsWidget();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    // The zoom slider's factor, around the cursor pixel.
    void MScale(float value);
    // The editor loaded a recent NG picture: the selected panel (or every one) says which.
    void OnRecentNgImg(QString text);

private:
    // The camera shown, the editor's position, zoom and tool, kept by the views' context.
    WindowViewState &View() { return viewContext_->State(); }
    const WindowViewState &View() const { return viewContext_->State(); }
    // Screens the operator can have open that keep the settings and editor openings away.
    bool ScreenBlocksOpening() const;
    // The box saying that PARAM.db cannot be used, shown again while it is not closed yet.
    void ShowUnusableRecord();
    // The box naming the repaired copies of PARAM.db not shown yet.
    void TellParamRepairs(const QStringList &damaged);
    void CreateKeypads();
    void RecreateNumberInput();
    void RecreateNumCharInput();
    void CheckCameraBinding();
    void CreateScreens();
    void UpdateZoomSliderVisibility();
    bool SettingsOrEditorShown() const;
    // The record's live value in `slot`.
    static int Live(int slot);
    // Runs a confirmation box of `width` x `height` with `text`; true when the operator confirmed.
    static bool Confirm(const QString &text, int buttons = 2, int width = 600, int height = 420);

    // Filled in as the window builds its widgets; the hosts below are handed it.
    WindowWidgets ui_;
    std::unique_ptr<MainWindowCameraViewContext> viewContext_;
    std::unique_ptr<MainWindowPlantScreens> plantScreens_;
    std::unique_ptr<MainWindowOperatorAlerts> alerts_;
    std::unique_ptr<MainWindowEditorScreens> editorScreens_;
    // After the screens' interfaces it uses, so that it ends before them.
    std::unique_ptr<Plant> plant_;
    std::unique_ptr<MainWindowSettingsHost> settingsHost_;
    std::unique_ptr<MainWindowResultScreenHost> resultScreenHost_;
    int accessLevel_ = 0;  // 0 none, 1 operator, 2 service
    QList<QMetaObject::Connection> keypadConnections_;
    QString unusableRecordText_;
    // The repairs of PARAM.db that recovered nothing of what it held, while they hold the machine.
    QList<ParamRepairNote::Entry> lostRecord_;
    QPointer<QWidget> unusableRecordBox_;
};
