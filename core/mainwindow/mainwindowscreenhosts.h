// The main window as the host of its screen areas: the ROI editor column and image picker, the settings
// screens and the result screens each see only their own small interface, implemented here over the window.
#pragma once

#include "results/screens/resultscreenhost.h"
#include "roieditor/editorhost.h"
#include "settings/settingshost.h"

class MoJuWizard;

class MainWindowEditorHost : public EditorHost
{
public:
    explicit MainWindowEditorHost(MoJuWizard &window) : w_(window) {}

    void EndDrawing() override;
    bool ReCheckCurrentPosition() override;
    void InsertRecord(const QString &text) override;
    void ReturnToNormalView() override;
    void SetEditPosition(int position) override;

private:
    MoJuWizard &w_;
};

class MainWindowSettingsHost : public SettingsHost
{
public:
    explicit MainWindowSettingsHost(MoJuWizard &window) : w_(window) {}

    QWidget *Window() const override;
    int AccessLevel() const override;
    void InsertRecord(const QString &text) override;
    bool CheckServicePermission() override;
    void ShowWizard() override;
    void ShowIoNames() override;
    bool FirstCameraSimulated() const override;

private:
    MoJuWizard &w_;
};

class MainWindowResultScreenHost : public ResultScreenHost
{
public:
    explicit MainWindowResultScreenHost(MoJuWizard &window) : w_(window) {}

    QWidget *Window() const override;
    int AccessLevel() const override;
    void InsertRecord(const QString &text) override;

private:
    MoJuWizard &w_;
};
