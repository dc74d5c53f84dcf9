// The settings dialog and its apply.
#include "settings/dialog/systemparamdialog.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "settings/dialog/advanceparamwidget.h"
#include "settings/dialog/cameraparamwidget.h"
#include "settings/dialog/inputoutputparamwidget.h"
#include "settings/dialog/recordwidget.h"
#include "settings/dialog/settingsapply.h"
#include "settings/dialog/settingschangeline.h"
#include "settings/settingshost.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "settings/dialog/systemparamwidget.h"
#include "vision/engine/cameralink.h"
#include "widgets/edit.h"
#include "widgets/kitglobals.h"
#include "widgets/numberkeypad.h"
#include "widgets/stylehelpers.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

// Holds the five settings tabs and carries their edits from the working record into the live one.
// Tabs load from the working record when built; confirming stores them back, and ApplyParams()
// then checks, asks, derives, makes live, saves and prepares the engines again. A refusal, a
// declined question or a close runs RestoreLive() instead, which returns the cameras and the
// working record to the live values. The order matters throughout, because the decisions rest on
// comparing the two records before one is copied over the other.
SystemParamDialog::SystemParamDialog(QWidget *parent) : CComp_DialogFrame(tr("参数设置"), parent)
{
    setFixedSize(1800, 950);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    version_ = new QLabel(VersionText(), titleBar());
    version_->setObjectName(QStringLiteral("labVersion"));
    version_->setFixedHeight(60);
    // Rearranges the frame's title bar so the version follows what is already there and the
    // confirm button ends at the right edge. The button is only taken out of the layout, not
    // destroyed, and goes back in after the stretch.
    if (auto *bar = qobject_cast<QHBoxLayout *>(titleBar()->layout())) {
        bar->removeWidget(okButton());
        // Counts down because takeAt() shifts the later items forward. A layout gives up ownership
        // of an item it hands out, so the spacer is deleted here.
        for (int i = bar->count() - 1; i >= 0; --i) {
            if (bar->itemAt(i)->spacerItem())
                delete bar->takeAt(i);
        }
        bar->addWidget(version_);
        bar->addStretch();
        bar->addWidget(okButton());
    }
    tabs_ = new QTabWidget(contentWidget());
    tabs_->setObjectName(QStringLiteral("tabWidget"));
    tabs_->setMinimumWidth(width() - 20);
    auto *content = new QHBoxLayout(contentWidget());
    content->setContentsMargins(8, 0, 8, 0);
    content->addWidget(tabs_);
    connect(tabs_, &QTabWidget::currentChanged, this, &SystemParamDialog::currentTabChanged);
    // 900 and 475 are half the fixed size of 1800 x 950. A main window of 1920 x 1080 puts the
    // dialog at 60, 65. Change these together with setFixedSize().
    if (QWidget *window = SettingsHost::Instance()->Window())
        move(window->width() / 2 - 900, window->height() / 2 - 475);
    BuildTabs();
    ApplyBaseStyleSheet(this, QString());
    ApplyBaseStyleSheet(tabs_, QString());
    // Has to come after BuildTabs(), which creates camera_.
    connect(camera_, &CameraParamWidget::showModeChange, this, &SystemParamDialog::showModeChange);
    setObjectName(QStringLiteral("systemParamDialog"));
}

SystemParamDialog::~SystemParamDialog()
{
    qInfo() << "Close System Param Setting Widget";
}

QString SystemParamDialog::VersionText()
{
    return QStringLiteral("V1.0.0");
}

void SystemParamDialog::BuildTabs()
{
    system_ = new SystemParamWidget(this);
    system_->setObjectName(QStringLiteral("systemWgt"));
    camera_ = new CameraParamWidget(this);
    io_ = new InputOutputParamWidget(this);
    advance_ = new AdvanceParamWidget(this);
    record_ = new RecordWidget(this);
    tabs_->addTab(system_, tr("系统参数"));
    tabs_->addTab(camera_, tr("相机参数"));
    tabs_->addTab(io_, tr("输入输出"));
    tabs_->addTab(advance_, tr("高级参数"));
    tabs_->addTab(record_, tr("操作记录"));
    tabs_->tabBar()->setUsesScrollButtons(false);
    tabs_->setTabsClosable(false);
    tabs_->setMovable(false);
    // StoreAllTabs() walks this same list, so a new tab must be added here as well as to the tab
    // widget to be loaded and stored.
    all_ = {system_, camera_, io_, advance_, record_};
    for (TabParamWidget *tab : all_)
        tab->LoadFromRecord();
}

// Must run before ApplyParams(), which looks at the working record and not at the controls.
void SystemParamDialog::StoreAllTabs()
{
    for (TabParamWidget *tab : all_)
        tab->StoreToRecord();
}

// Compares the records to find which setters each camera needs, so the copy of live over working
// has to stay last: made earlier, it would leave no difference and nothing would be pushed.
// Cameras without a view or without a changed value are skipped.
void SystemParamDialog::RestoreLive()
{
    const SettingsApply apply(*SysParamLive, *SysParamEdit, CameraCount);
    SettingsHost *host = SettingsHost::Instance();
    for (int c = 0; c < CameraCount; ++c) {
        CameraLink *view = host->CameraView(c);
        const int push = apply.PushBacks(c);
        if (!view || !push)
            continue;
        if (push & SettingsApply::PushExposure)
            view->SetExposure(false);
        if (push & SettingsApply::PushGain)
            view->SetGain(false);
        if (push & SettingsApply::PushSharpness)
            view->SetSharpness(false);
        if (push & SettingsApply::PushContrast)
            view->SetContrast(false);
        if (push & SettingsApply::PushGamma)
            view->SetGamma(false);
        if (push & SettingsApply::PushAutoWdr)
            view->SetAutoWDR(false);
        if (push & SettingsApply::PushMirror)
            view->SetMirror(false);
    }
    *SysParamEdit = *SysParamLive;
}

// Leaves its result in outcome_ and returns nothing, so acceptDialog() closes the dialog whatever
// happened. The SettingsApply object holds copies of both records from before the apply, which
// lets the follow-up below still ask what changed once live and working are the same.
void SystemParamDialog::ApplyParams()
{
    SettingsHost *host = SettingsHost::Instance();
    const SettingsApply apply(*SysParamLive, *SysParamEdit, CameraCount);
    switch (apply.Check()) {
    case SettingsApply::Refusal::NoAlgorithm:
        outcome_ = ApplyOutcome::RefusedNoAlgorithm;
        SettingsMaintenance::Warn(TextRow(232));
        RestoreLive();
        return;
    case SettingsApply::Refusal::NoCamera:
        outcome_ = ApplyOutcome::RefusedNoCamera;
        SettingsMaintenance::Warn(tr("所有相机均未启用，请重新确认要启用的相机"));
        RestoreLive();
        return;
    case SettingsApply::Refusal::None:
        break;
    }
    // Comes before the question, so confirming an untouched dialog neither asks, saves nor logs.
    if (apply.RecordsEqual()) {
        outcome_ = ApplyOutcome::Unchanged;
        host->RepaintCameras();
        return;
    }
    tipbox question(2, nullptr, 600, 420);
    question.setText(TextRow(234));
    // Any result other than 1 counts as a refusal and undoes the edits.
    if (question.exec() != 1) {
        outcome_ = ApplyOutcome::Declined;
        RestoreLive();
        host->RepaintCameras();
        return;
    }
    // Built while the live record still holds the old values, and before DeriveSlots(), so the
    // line names the operator's changes and not the slots derived from them.
    const QString line = SettingsChangeLine::Build(*SysParamLive, *SysParamEdit,
        [host](int c) { return host->CameraIsThermal(c); });
    const int side = SettingsApply::DeriveSlots(*SysParamEdit);
    // -1 means the mode in use does not fix one side, and the current mould side is kept.
    if (side >= 0)
        host->SetMouldSide(side);
    *SysParamLive = *SysParamEdit;
    if (apply.Changed(Slot::ScreenOffSeconds) || apply.Changed(Slot::LogoutSeconds))
        host->ApplyInactivityTimes();
    // By now the new values are already live. A failed save changes the outcome and leaves out the
    // log line, but the follow-up work below still runs.
    if (!SettingsMaintenance::SaveLiveRecord()) {
        outcome_ = ApplyOutcome::SaveFailed;
    } else {
        outcome_ = ApplyOutcome::Applied;
        host->InsertRecord(line);
    }

    if (apply.Changed(Slot::ExternalTrigger)) {
        for (int c = 0; c < CameraCount; ++c) {
            if (CameraLink *view = host->CameraView(c))
                view->SetTriggerMode(0);
        }
    }
    if (apply.Changed(Slot::FrameRateIndex))
        host->ApplyFrameRate();
    if (apply.EnableChanged())
        host->ApplyCameraEnable();
    const SysParam &live = *SysParamLive;
    // Reads the live record after the copy, so the loops below go by the enabled positions just
    // derived from the IO mode.
    auto enabled = [&live](int k) { return live.slot[Slot::PositionEnabled0 + k] != 0; };
    if (apply.ReinitEngines()) {
        for (int c = 0; c < CameraCount; ++c) {
            for (int k = 0; k < DetectCount; ++k) {
                if (!enabled(k))
                    continue;
                host->InitLocate(c, k);
                host->InitRegister(c, k);
            }
        }
    }
    if (apply.CavityRuleChanged()) {
        for (int c = 0; c < CameraCount; ++c) {
            // The copy is made once per camera and before its positions are trained.
            if (SettingsApply::CavityFollowsProduct(live))
                host->CopyCavityParams(c);
            for (int k = 0; k < DetectCount; ++k) {
                if (!enabled(k))
                    continue;
                // Skips the locator when the correction or its largest offset changed, since the
                // block above has prepared it already. Turning on ProductDetection alone does not
                // reach that block, so the locator is prepared here, before training.
                if (!apply.CorrectionChanged() && !apply.Changed(Slot::LocatorMaxOffset))
                    host->InitLocate(c, k);
                host->Train(c, k);
            }
        }
    } else if (apply.RetrainOnly()) {
        for (int c = 0; c < CameraCount; ++c) {
            for (int k = 0; k < DetectCount; ++k) {
                if (enabled(k))
                    host->Train(c, k);
            }
        }
    }
    // Shown last, one box after another, when the new settings are already in force.
    for (int row : apply.RestartNoteRows())
        SettingsMaintenance::Warn(TextRow(row));
    host->RepaintCameras();
}

// Clears the global pointer along with closing the keypad, so a second call finds nothing to
// close. Only a focused Edit loses the focus; other controls keep it.
void SystemParamDialog::CloseKeypad()
{
    if (gpNumKeyPad) {
        qInfo() << "gpNumKeyPad is close";
        gpNumKeyPad->close();
        gpNumKeyPad = nullptr;
    }
    if (QWidget *focus = focusWidget()) {
        if (qobject_cast<Edit *>(focus))
            focus->clearFocus();
    }
}

void SystemParamDialog::acceptDialog()
{
    StoreAllTabs();
    ApplyParams();
    CloseKeypad();
    QDialog::accept();
}

// Does not store the tabs first, so edits still only in the controls are dropped, while those
// already in the working record are undone by RestoreLive().
void SystemParamDialog::reject()
{
    RestoreLive();
    CloseKeypad();
    QDialog::reject();
}

void SystemParamDialog::ShutDown()
{
    // Confirming the dialog is handed over as a callback, so SettingsMaintenance can have the open
    // edits applied as part of its shutdown.
    SettingsMaintenance::ShutDown([this] { acceptDialog(); });
}

void SystemParamDialog::currentTabChanged(int) {}

void SystemParamDialog::showModeChange(int simple)
{
    if (simple == 1) {
        setAttribute(Qt::WA_TranslucentBackground, true);
        ApplyTransparentTabStyle(this, tabs_);
        // The confirm button stays one the operator can read over the camera image: a see-through box
        // that still saves when touched reads as a broken control.
        setStyleSheet(styleSheet()
                      + QStringLiteral("QPushButton#okBtn{outline:0px;border:none;font-size:32px;color:white;"
                                       "background-color:#2687F2;}"));
    } else {
        setAttribute(Qt::WA_TranslucentBackground, false);
        ApplyBaseStyleSheet(this, QString());
        ApplyBaseStyleSheet(tabs_, QString());
    }
}

// Sees presses that reach the dialog itself, such as those on its bare areas. The event still goes
// on to the base class, so closing the popups does not swallow it.
bool SystemParamDialog::event(QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        CloseKeypad();
        CloseOpenTimePopup();
    }
    return CComp_DialogFrame::event(event);
}
