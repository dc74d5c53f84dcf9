// The screen areas' hosts over the main window.
#include "core/mainwindow/mainwindowscreenhosts.h"

#include "core/mainwindow/mojuwizard.h"
#include "settings/customionamewidget.h"
#include "settings/wizardparawidget.h"
#include "vision/cammerwidget.h"

void MainWindowEditorHost::EndDrawing()
{
    w_.drawMode = 0;
    w_.update();
}

bool MainWindowEditorHost::ReCheckCurrentPosition()
{
    w_.ResetRun();
    for (int c = 0; c < CameraCount; ++c)
        w_.RunAlgorithm(c, w_.currentPosition);
    w_.CheckNG(false);
    return w_.viewMode == MoJuWizard::ViewNg;
}

void MainWindowEditorHost::InsertRecord(const QString &text)
{
    w_.InsertRecord(text);
}

void MainWindowEditorHost::ReturnToNormalView()
{
    AreaCheckPending = 0;
    w_.viewMode = MoJuWizard::ViewNormal;
    w_.SetViewMode(MoJuWizard::ViewNormal);
    w_.BackTrain();
}

void MainWindowEditorHost::SetEditPosition(int position)
{
    w_.editPosition = position;
}

QWidget *MainWindowSettingsHost::Window() const
{
    return &w_;
}

int MainWindowSettingsHost::AccessLevel() const
{
    return w_.AccessLevel();
}

void MainWindowSettingsHost::InsertRecord(const QString &text)
{
    w_.InsertRecord(text);
}

bool MainWindowSettingsHost::CheckServicePermission()
{
    return w_.CheckServicePermission();
}

void MainWindowSettingsHost::ShowWizard()
{
    if (w_.wizardPara)
        w_.wizardPara->show();
}

void MainWindowSettingsHost::ShowIoNames()
{
    if (w_.ioNameWidget)
        w_.ioNameWidget->show();
}

bool MainWindowSettingsHost::FirstCameraSimulated() const
{
    return CameraCount > 0 && w_.cammerWidgets[0] && w_.cammerWidgets[0]->IsSimulated();
}

QWidget *MainWindowResultScreenHost::Window() const
{
    return &w_;
}

int MainWindowResultScreenHost::AccessLevel() const
{
    return w_.AccessLevel();
}

void MainWindowResultScreenHost::InsertRecord(const QString &text)
{
    w_.InsertRecord(text);
}
