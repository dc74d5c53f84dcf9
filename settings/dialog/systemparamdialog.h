// The tabbed system settings dialog, run modally from the side menu: five tabs over the working record,
// and the apply that checks it, asks, logs one line naming every change, derives the dependent slots,
// makes it live, saves it and prepares again what the changes affect.
#pragma once

#include "widgets/ccomp_dialogframe.h"

class AdvanceParamWidget;
class CameraParamWidget;
class InputOutputParamWidget;
class QLabel;
class QTabWidget;
class RecordWidget;
class SystemParamWidget;
class TabParamWidget;

class SystemParamDialog : public CComp_DialogFrame
{
    Q_OBJECT
public:
    // What the last apply did.
    enum class ApplyOutcome { None, RefusedNoAlgorithm, RefusedNoCamera, Unchanged, Declined, Applied, SaveFailed };

    explicit SystemParamDialog(QWidget *parent = nullptr);
    ~SystemParamDialog() override;

    void BuildTabs();
    void StoreAllTabs();
    void ApplyParams();
    ApplyOutcome lastOutcome() const { return outcome_; }

    QTabWidget *tabWidget() const { return tabs_; }
    SystemParamWidget *systemTab() const { return system_; }
    CameraParamWidget *cameraTab() const { return camera_; }
    InputOutputParamWidget *ioTab() const { return io_; }
    AdvanceParamWidget *advanceTab() const { return advance_; }

    // The version shown in the title bar.
    static QString VersionText();

public slots:
    void acceptDialog() override;
    // The power button of the system tab.
    void ShutDown();
    // Escape or a close: the camera values pushed while the dialog was open go back to the live ones.
    void reject() override;

private slots:
    void currentTabChanged(int index);
    void showModeChange(int simple);

protected:
    bool event(QEvent *event) override;

private:
    void CloseKeypad();
    // The live values back into the cameras, then live over working.
    void RestoreLive();

    QLabel *version_;
    QTabWidget *tabs_;
    SystemParamWidget *system_ = nullptr;
    CameraParamWidget *camera_ = nullptr;
    InputOutputParamWidget *io_ = nullptr;
    AdvanceParamWidget *advance_ = nullptr;
    RecordWidget *record_ = nullptr;
    QList<TabParamWidget *> all_;
    ApplyOutcome outcome_ = ApplyOutcome::None;
};
