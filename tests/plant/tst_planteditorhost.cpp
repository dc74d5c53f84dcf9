// The ROI editor's host over the running plant, with no window (the program runs without a screen here,
// so no widget can be made): what the editor reads and changes is the plant's cycle state and IO port,
// and the editor's re-check of the NG view runs the plant's own cycle, whose verdict leaves the NG view on
// the plant's screens.
#include <QtTest>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "devices/io/controlport.h"
#include "fakeplantscreens.h"
#include "iotestfixture.h"
#include "plant/cycle/cyclestate.h"
#include "plant/plant.h"
#include "plant/editorhost.h"
#include "plant/mouldrecheck.h"
#include "roieditor/editorscreens.h"

class TestPlantEditorHost : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        cameraCount_ = CameraCount;
        CameraCount = 0;
    }
    void cleanup() { CameraCount = cameraCount_; }

    // The editor reads the plant's cycle position, view mode, verdict and picture states, and its changes
    // (picture states, the cameras of a re-check, the alarm output) land on the plant.
    void editorReadsAndChangesThePlant()
    {
        IoTestFixture io;
        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        plant.OpenIoPort();
        EditorHost &host = *plant.editorHost();

        plant.MutableState().currentPosition = 3;
        plant.MutableState().lastVerdictNg = true;
        plant.ShowEditingView();
        QCOMPARE(host.CyclePosition(), 3);
        QCOMPARE(host.ViewMode(), int(CycleState::ViewEdit));
        QVERIFY(host.LastVerdictNg());

        host.SetPictureState(1, 2, CycleState::PictureClearedSkip);
        QCOMPARE(plant.State().pictureState[1][2], int(CycleState::PictureClearedSkip));
        QCOMPARE(host.PictureState(1, 2), int(CycleState::PictureClearedSkip));
        QCOMPARE(host.PictureState(MaxCameras, 0), 0);
        host.SetCameraMask(1, 5);
        QCOMPARE(plant.State().pendingCameraMask[1], 5);

        plant.controlPort->SetOutput(2, true);
        host.AlarmOutputOff();
        QVERIFY(!plant.controlPort->GetIO(true, 2));
        QVERIFY(!host.Camera(0));
        QVERIFY(!host.Engine(0));

        // Closing the editor after the operator's area check releases the hold and ends re-sampling.
        plant.HoldForAreaCheck();
        host.ReturnToNormalView();
        QVERIFY(!plant.State().editorHold);
        QVERIFY(plant.State().retrainAll);
    }

    // The NG view's re-check asked through the editor's host holds the machine on the plant's IO port,
    // runs the plant's verdict again and, with nothing NG left, leaves the NG view on the plant's screens.
    void reCheckRunsThePlantsCycle()
    {
        IoTestFixture io;
        FakePlantScreens screens;
        Plant plant(screens, screens, screens.editor);
        plant.OpenIoPort();
        EditorHost &host = *plant.editorHost();
        SysParam &r = io.record();
        r.slot[Slot::ProductDetection] = 0;
        r.DeriveFromIoMode();
        plant.MutableState().currentPosition = 1;
        plant.MutableState().viewMode = CycleState::ViewNg;
        plant.MutableState().lastVerdictNg = true;
        EditorScreens shown;
        shown.SetSelectedCamera(CameraCount);

        host.ReCheckMould(shown, true);
        QVERIFY(!plant.State().lastVerdictNg);
        QVERIFY(screens.events.contains(QStringLiteral("leave NG view")));
    }

private:
    int cameraCount_ = 0;
};

QTEST_GUILESS_MAIN(TestPlantEditorHost)
#include "tst_planteditorhost.moc"
