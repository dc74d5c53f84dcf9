// The image picker opened by a press on a camera's ROI-editing title over the full-screen main window:
// tied to the window and above it with the input, and the window still takes the title's next press,
// which hides the picker again.
#include <QLabel>
#include <QWindow>
#include <QtTest>

#include "mainwindow/mojuwizard.h"
#include "core/params/sysparamslots.h"
#include "mainwindowfixture.h"
#include "windowpart.h"
#include "roieditor/imagepickform.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgt_datawidget_title_setroi.h"
#include "vision/view/camerawgtbox.h"

class TestPickerStacking : public QObject
{
    Q_OBJECT
private slots:
    void pickerOverTheWindowAndToggledFromIt()
    {
        MainWindowFixture fixture;
        fixture.record().slot[Slot::PasswordOn] = 0;
        MoJuWizard *window = fixture.build();
        QVERIFY(window);
        window->plant()->timer(CycleTimer::Run)->stop();
        window->showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->SlotAdjustArea();
        QLabel *label = WindowPart<CameraWgtBox>(window)->GetDataWidget(0)->ShowSetROITitle()->CameraLabel();
        QVERIFY(label->isVisible());
        // Pressed through the window as a touch arrives, so a window blocked by a modal one misses it.
        const QPoint press = label->mapTo(window, label->rect().center());
        ImagePickForm *picker = WindowPart<ImagePickForm>(window);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, press);
        QTRY_VERIFY(picker->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        QTRY_COMPARE(QApplication::activeWindow(), picker);
        QCOMPARE(picker->windowHandle()->transientParent(), window->windowHandle());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, press);
        QTRY_VERIFY(!picker->isVisible());
    }
};

QTEST_MAIN(TestPickerStacking)
#include "tst_pickerstacking.moc"
