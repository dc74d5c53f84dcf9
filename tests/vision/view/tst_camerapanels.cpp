// Camera panels: the grid for one to eight cameras with any of them disabled, the title texts (run,
// stop, training, position names, countdown), the OK/NG label after an OK and an NG verdict, the camera
// selector of the single-camera view, the template line of the ROI title and the picker toggle, a
// camera disabled and enabled again at run time, every part of a title whole and apart from the
// others in the four languages for one to eight cameras, titles side by side apart, and the selector's
// captions at the title's size. With MONITOR_SCREENSHOT_DIR set the box of 1, 2, 4
// and 8 cameras is saved after an OK and after an NG verdict.
#include <QtTest>

#include "core/text/texttable.h"

#include <QButtonGroup>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <limits>
#include <memory>
#include <vector>

#include "cameraviewglobals.h"
#include "cammerfixture.h"
#include "core/system/globals.h"
#include "core/system/languages.h"
#include "core/text/translation.h"
#include "fakecamera.h"
#include "modalanswer.h"
#include "results/camerareportform.h"
#include "results/camerareportform_model.h"
#include "screenshot.h"
#include "screentexts.h"
#include "testworkdir.h"
#include "vision/view/cameragridlayout.h"
#include "vision/view/cameratitlelayout.h"
#include "vision/view/cameratitletext.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/camerawgt_datawidget_title_normal.h"
#include "vision/view/camerawgt_datawidget_title_setroi.h"
#include "vision/view/camerawgtbox.h"
#include "vision/view/cammerwidget.h"
#include "vision/record/funccodes.h"
#include "vision/record/templatefiles.h"
#include "widgets/multiplebtngroup.h"

using Grid = QVector<QVector<int>>;
Q_DECLARE_METATYPE(Grid)

namespace {
QVector<bool> Switches(const QString &pattern)
{
    QVector<bool> on;
    for (QChar c : pattern)
        on.append(c == QLatin1Char('1'));
    return on;
}

// A box of `count` stand-in cameras in a working folder, with the globals the views read.
struct BoxBench
{
    explicit BoxBench(int count, int width = 64, int height = 48) : globals(3)
    {
        CameraCount = count;
        CammerFixture::SetDetectionSlots(globals.param, 3);
        globals.context.selectedCamera = CameraCount;
        QList<CameraInterface *> list;
        for (int c = 0; c < count; ++c) {
            auto bench = std::make_shared<FakeCamera::Bench>();
            bench->width = width;
            bench->height = height;
            cameras.push_back(std::make_unique<FakeCamera>(QStringLiteral("fake_IID"), bench));
            cameras.back()->OpenCamera();
            list.append(cameras.back().get());
        }
        box = std::make_unique<CameraWgtBox>(list, nullptr);
        box->resize(1200, 800);
        box->UpdateCameraLayout();
        box->ShowAllCameras();
        box->slotChangeCameraLayout(-1);
    }
    ~BoxBench()
    {
        box.reset();
        CameraCount = 0;
    }
    void Enable(int camera, bool on)
    {
        box->GetDataWidget(camera)->SetPanelEnabled(on);
        box->UpdateCameraLayout();
        box->ShowAllCameras();
        box->slotChangeCameraLayout(-1);
    }
    QList<int> VisiblePanels() const
    {
        QList<int> shown;
        for (int c = 0; c < box->PanelCount(); ++c)
            if (box->GetDataWidget(c)->isVisibleTo(box.get()))
                shown << c;
        return shown;
    }

    TestWorkDir dir;
    CameraViewGlobals globals;
    std::vector<std::unique_ptr<FakeCamera>> cameras;
    std::unique_ptr<CameraWgtBox> box;
};

// The texts of display language `language` for one test: the text table's column and the tr() texts of
// the built translation file; Simplified Chinese (the source texts) needs none. Put back when it ends.
class LanguageForTest
{
public:
    explicit LanguageForTest(int language) : previous_(LanguageIndex)
    {
        LanguageIndex = language;
        const QString file = TranslationFile(language);
        if (file.isEmpty())
            return;
        const QString built = qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template/");
        loaded_ = translator_.load(built + file.mid(2));
        if (loaded_)
            QCoreApplication::installTranslator(&translator_);
    }
    ~LanguageForTest()
    {
        QCoreApplication::removeTranslator(&translator_);
        LanguageIndex = previous_;
    }
    bool Ready() const { return loaded_ || TranslationFile(LanguageIndex).isEmpty(); }

private:
    int previous_;
    bool loaded_ = false;
    QTranslator translator_;
};

// What is wrong with how `title` shows its parts: a text wider or taller than its box at the size it is
// drawn, a text below the smallest size, a part outside the bar or over another; empty when all is well.
QString TitleFault(const QWidget *title)
{
    QList<const QWidget *> parts;
    for (const QWidget *part : title->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!part->isVisibleTo(title) || part->geometry().isEmpty())
            continue;
        const QString name = part->objectName().isEmpty() ? QStringLiteral("info") : part->objectName();
        // The selector's own camera button is enlarged beyond the bar's height; only its width counts.
        const bool selector = qobject_cast<const MultipleBtnGroup *>(part);
        const QRect inBar = selector ? part->geometry().intersected(QRect(part->x(), 0, part->width(), title->height()))
                                     : part->geometry();
        if (!title->rect().contains(inBar))
            return QStringLiteral("%1 outside the bar: %2, %3 x %4 at %5, %6")
                .arg(name)
                .arg(part->width())
                .arg(part->height())
                .arg(part->x())
                .arg(part->y());
        for (const QWidget *other : parts) {
            if (other->geometry().intersects(part->geometry()))
                return QStringLiteral("%1 over %2").arg(name, other->objectName());
        }
        parts << part;
        const auto *label = qobject_cast<const QLabel *>(part);
        if (!label || label->objectName() == QLatin1String("_lab_result"))
            continue;
        const QString text = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        const QFontMetrics metrics(label->font());
        const int pixels = QFontInfo(label->font()).pixelSize();
        if (metrics.horizontalAdvance(text) > label->width() || metrics.height() > label->height())
            return QStringLiteral("\"%1\" cut: %2 x %3 px at %4 px in %5 x %6")
                .arg(text)
                .arg(metrics.horizontalAdvance(text))
                .arg(metrics.height())
                .arg(pixels)
                .arg(label->width())
                .arg(label->height());
        if (pixels < 16)
            return QStringLiteral("\"%1\" at %2 px").arg(text).arg(pixels);
    }
    return QString();
}

// Where what `title` shows begins and ends across the bar, in `box` coordinates: a label's text where
// its alignment puts it, the coloured box of the OK/NG label and of any other part whole.
QPair<int, int> ShownSpan(const QWidget *title, const QWidget *box)
{
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    for (const QWidget *part : title->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!part->isVisibleTo(title) || part->geometry().isEmpty())
            continue;
        QRect span = part->geometry();
        const auto *label = qobject_cast<const QLabel *>(part);
        if (label && label->objectName() != QLatin1String("_lab_result")) {
            const QString text = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
            if (text.isEmpty())
                continue;
            const int advance = QFontMetrics(label->font()).horizontalAdvance(text);
            const Qt::Alignment align = label->alignment() & Qt::AlignHorizontal_Mask;
            const int x = align & Qt::AlignRight     ? span.right() + 1 - advance
                          : align & Qt::AlignHCenter ? span.left() + (span.width() - advance) / 2
                                                     : span.left();
            span = QRect(x, span.top(), advance, span.height());
        }
        left = qMin(left, span.left());
        right = qMax(right, span.right());
    }
    const int offset = title->mapTo(box, QPoint(0, 0)).x();
    return {left + offset, right + offset};
}
// The languages the title tests run in, each with its row name.
const struct
{
    const char *name;
    int index;
} TitleLanguages[] = {{"zh", Languages::SimplifiedChinese},
                      {"en", Languages::English},
                      {"zh_TW", Languages::TraditionalChinese},
                      {"ja", Languages::Japanese}};

// Rows of every title language with 1 to 8 cameras shown, and camera 1 of 8 alone.
void CameraCountsInEveryLanguage()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("cameras");
    QTest::addColumn<bool>("single");
    for (const auto &language : TitleLanguages) {
        for (int n = 1; n <= 8; ++n)
            QTest::addRow("%s, %d cameras", language.name, n) << language.index << n << false;
        QTest::addRow("%s, camera 1 of 8 alone", language.name) << language.index << 8 << true;
    }
}
}  // namespace

class TestCameraPanels : public QObject
{
    Q_OBJECT
private slots:
    void grid_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<Grid>("rows");
        QTest::addColumn<bool>("beside");
        QTest::newRow("no camera enabled") << "0000" << Grid{} << false;
        QTest::newRow("1 camera") << "1" << Grid{{0}} << true;
        QTest::newRow("2 cameras: one row, reports below") << "11" << Grid{{0, 1}} << false;
        QTest::newRow("3 cameras: one row of three") << "111" << Grid{{0, 1, 2}} << false;
        QTest::newRow("4 cameras: 2 + 2") << "1111" << Grid{{0, 1}, {2, 3}} << true;
        QTest::newRow("5 cameras: 2 + 2 + 1") << "11111" << Grid{{0, 1}, {2, 3}, {4}} << true;
        QTest::newRow("6 cameras: 2 + 2 + 2") << "111111" << Grid{{0, 1}, {2, 3}, {4, 5}} << true;
        QTest::newRow("7 cameras: 3 + 3 + 1") << "1111111" << Grid{{0, 1, 2}, {3, 4, 5}, {6}} << true;
        QTest::newRow("8 cameras: 3 + 3 + 2") << "11111111" << Grid{{0, 1, 2}, {3, 4, 5}, {6, 7}} << true;
        QTest::newRow("camera 2 of 4 off: 1, 3, 4 in one row") << "1011" << Grid{{0, 2, 3}} << false;
        QTest::newRow("only camera 4 of 4 on") << "0001" << Grid{{3}} << true;
        QTest::newRow("cameras 2 and 7 of 8 off") << "10111101" << Grid{{0, 2}, {3, 4}, {5, 7}} << true;
        QTest::newRow("camera 1 of 5 off: four left") << "01111" << Grid{{1, 2}, {3, 4}} << true;
    }
    void grid()
    {
        QFETCH(QString, switches);
        QFETCH(Grid, rows);
        QFETCH(bool, beside);
        const QVector<bool> on = Switches(switches);
        QCOMPARE(CameraGridLayout::Rows(on), rows);
        QCOMPARE(CameraGridLayout::ReportBeside(on.count(true)), beside);
    }

    void runStatus_data()
    {
        QTest::addColumn<int>("detection");
        QTest::addColumn<int>("display");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("text");
        QTest::newRow("training") << 2 << 1 << false << "#00ffff" << "取样中";
        QTest::newRow("stopped") << 3 << 1 << false << "#FF0000" << "停止中";
        QTest::newRow("stopped with a temperature alarm") << 3 << 1 << true << "#FF0000" << "停止中温度报警";
        QTest::newRow("running, counting") << 1 << 1 << false << "#00FF00" << "检测中";
        QTest::newRow("running, result shown") << 1 << 2 << false << "#00FF00" << "检测完";
        QTest::newRow("running, waiting") << 1 << 3 << false << "#00FF00" << "等待中";
        QTest::newRow("running, other display state") << 1 << 0 << false << "#00FF00" << "";
    }
    void runStatus()
    {
        QFETCH(int, detection);
        QFETCH(int, display);
        QFETCH(bool, alarm);
        QFETCH(QString, colour);
        QFETCH(QString, text);
        const CameraTitleText::Status s = CameraTitleText::RunStatus(detection, display, alarm);
        QCOMPARE(s.colour, colour);
        QCOMPARE(s.text, text);
    }

    void positionNames_data()
    {
        QTest::addColumn<int>("ioMode");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::newRow("mode 0, product") << 0 << 0 << "成品";
        QTest::newRow("mode 0, cavity") << 0 << 1 << "模腔";
        QTest::newRow("mode 0, position 2") << 0 << 2 << "";
        QTest::newRow("mode 1, left product") << 1 << 0 << "左成品";
        QTest::newRow("mode 2, left cavity") << 2 << 1 << "左模腔";
        QTest::newRow("mode 1, right product") << 1 << 2 << "右成品";
        QTest::newRow("mode 2, right cavity") << 2 << 3 << "右模腔";
        QTest::newRow("mode 1, position 4") << 1 << 4 << "";
    }
    void positionNames()
    {
        QFETCH(int, ioMode);
        QFETCH(int, position);
        QFETCH(QString, name);
        QCOMPARE(CameraTitleText::PositionName(ioMode, position), name);
    }

    void countdown_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0.0 << "";
        QTest::newRow("0.02 s is not shown") << 0.02 << "";
        QTest::newRow("1.5 s") << 1.5 << "1.5";
        QTest::newRow("12.34 s: 3 significant digits") << 12.34 << "12.3";
        QTest::newRow("0.05 s") << 0.05 << "0.05";
    }
    void countdown()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(CameraTitleText::Countdown(seconds), text);
    }

    void runStatusLine()
    {
        QCOMPARE(CameraTitleText::RunStatusLine(2, "模腔", "检测中", "1.5"), QStringLiteral("3号相机 模腔 检测中 1.5"));
        QCOMPARE(CameraTitleText::RunStatusLine(0, "成品", "等待中", ""), QStringLiteral("1号相机 成品 等待中"));
        QCOMPARE(CameraTitleText::RunStatusHtml(0, 3, 1, false, 0, 1, 0),
                 QStringLiteral("<font style='color:#FF0000;'>1号相机 模腔 停止中</font>"));
    }

    // A camera whose frames are all refused shows their format in red beside the frame rate.
    void detectReportNamesRefusedFormat()
    {
        const QString refused = QStringLiteral("<font style='color:#FF0000;'>(Mono16)</font>");
        QVERIFY(CameraTitleText::DetectReport(0, 1, 2, QStringLiteral("Mono16")).contains(refused));
        QVERIFY(!CameraTitleText::DetectReport(0, 1, 2).contains(QStringLiteral("#FF0000")));
    }

    // The title shows the window's state through the view's context; counts from its counters.
    void titleShowsStateAndCounters()
    {
        BoxBench b(2);
        b.globals.plant.detectionState = 2;
        b.globals.plant.currentPosition = 1;
        b.globals.plant.ngCounts[1] = 4;
        b.globals.plant.totalCounts[1] = 17;
        b.globals.plant.delayCountdown = 1.5;
        CameraWgt_DataWidget_Title_Normal *title = b.box->GetDataWidget(1)->NormalTitle();
        title->UpdateStatus();
        QCOMPARE(title->RunStatusLabel()->text(),
                 QStringLiteral("<font style='color:#00ffff;'>2号相机 模腔 取样中 1.5</font>"));
        const QString report = title->DetectReportLabel()->text();
        QVERIFY2(report.contains(QStringLiteral("<font style='color:#00ffff;'>4</font>")), qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("<font style='color:#00ffff;'>17</font>")));
        QVERIFY(report.startsWith(QStringLiteral("<font style='color:#ffffff;'>帧率 </font>")));
    }

    // The label follows the view's verdict: green OK, red NG; an NG that stays NG is not rewritten.
    void okNgLabel()
    {
        BoxBench b(1);
        CameraWgt_DataWidget *panel = b.box->GetDataWidget(0);
        CameraWgt_DataWidget_Title_Normal *title = panel->NormalTitle();
        QLabel *label = title->ResultLabel();
        QCOMPARE(label->property("isok").toBool(), false);
        QVERIFY(label->text().isEmpty());
        panel->View()->station.overallOk = true;
        title->UpdateStatus();
        QCOMPARE(label->text(), QStringLiteral("OK"));
        QCOMPARE(label->property("isok").toBool(), true);
        QVERIFY(label->styleSheet().contains(QStringLiteral("#4CAF50")));
        panel->View()->station.overallOk = false;
        title->UpdateStatus();
        QCOMPARE(label->text(), QStringLiteral("NG"));
        QCOMPARE(label->property("isok").toBool(), false);
        QVERIFY(label->styleSheet().contains(QStringLiteral("#F44336")));
        const int rewrites = title->ResultRewrites();
        title->UpdateStatus();
        QCOMPARE(title->ResultRewrites(), rewrites);
        panel->View()->station.overallOk = true;
        title->UpdateStatus();
        QCOMPARE(label->text(), QStringLiteral("OK"));
    }

    void noVerdictWhileTheBoardIsAway_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("last verdict OK") << true;
        QTest::newRow("last verdict NG") << false;
    }
    // While the plant withholds the verdicts (the IO board away, nothing judged since) the label shows
    // neither OK nor NG, on the title's own ground; then the camera's verdict again.
    void noVerdictWhileTheBoardIsAway()
    {
        QFETCH(bool, ok);
        BoxBench b(1);
        CameraWgt_DataWidget *panel = b.box->GetDataWidget(0);
        CameraWgt_DataWidget_Title_Normal *title = panel->NormalTitle();
        QLabel *label = title->ResultLabel();
        panel->View()->station.overallOk = ok;
        b.globals.plant.verdictShown = false;
        for (int refresh = 0; refresh < 2; ++refresh) {
            title->UpdateStatus();
            QVERIFY(label->text().isEmpty());
            QVERIFY2(!label->styleSheet().contains(QStringLiteral("#4CAF50")), qPrintable(label->styleSheet()));
            QVERIFY2(!label->styleSheet().contains(QStringLiteral("#F44336")), qPrintable(label->styleSheet()));
        }
        b.globals.plant.verdictShown = true;
        title->UpdateStatus();
        QCOMPARE(label->text(), QString::fromLatin1(ok ? "OK" : "NG"));
        QVERIFY(label->styleSheet().contains(QString::fromLatin1(ok ? "#4CAF50" : "#F44336")));
        b.globals.plant.verdictShown = false;
        title->UpdateStatus();
        QVERIFY(label->text().isEmpty());
    }

    // A camera judged NG for want of a new picture says so in red in its title, until a picture is judged.
    void titleSaysNoNewPicture()
    {
        FillTextTable();
        QVERIFY(!TextRow(CameraTitleText::TextNoNewPicture).isEmpty());
        BoxBench b(1);
        CameraWgt_DataWidget *panel = b.box->GetDataWidget(0);
        CameraWgt_DataWidget_Title_Normal *title = panel->NormalTitle();
        const QString said =
            QStringLiteral("<font style='color:#FF0000;'>%1</font>").arg(TextRow(CameraTitleText::TextNoNewPicture));
        panel->View()->station.overallOk = false;
        panel->View()->station.noNewPicture = true;
        title->UpdateStatus();
        QVERIFY2(title->DetectReportLabel()->text().contains(said), qPrintable(title->DetectReportLabel()->text()));
        // The NG review's title says it before the run status.
        CameraWgt_DataWidget_Title_SetROI *review = panel->ShowSetROITitle();
        review->UpdateStatus();
        QVERIFY2(review->RunStatusLabel()->text().startsWith(said), qPrintable(review->RunStatusLabel()->text()));
        panel->View()->station.noNewPicture = false;
        title->UpdateStatus();
        QVERIFY(!title->DetectReportLabel()->text().contains(TextRow(CameraTitleText::TextNoNewPicture)));
        review->UpdateStatus();
        QVERIFY(!review->RunStatusLabel()->text().contains(TextRow(CameraTitleText::TextNoNewPicture)));
    }

    // A view NG before its first refresh still gets its red label.
    void firstRefreshOfAnNgView()
    {
        BoxBench b(1);
        CameraWgt_DataWidget *panel = b.box->GetDataWidget(0);
        panel->View()->station.overallOk = false;
        panel->NormalTitle()->UpdateStatus();
        QCOMPARE(panel->NormalTitle()->ResultLabel()->text(), QStringLiteral("NG"));
    }

    // A press on camera 3's view while all are shown leaves panel 3 with its selector (own button
    // disabled); the all-cameras button brings every enabled panel back.
    void singleCameraSelector()
    {
        BoxBench b(4);
        b.box->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.box.get()));
        QCOMPARE(b.VisiblePanels(), (QList<int>{0, 1, 2, 3}));
        QTest::mouseClick(b.box->GetCammerWidget(2), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(b.VisiblePanels(), QList<int>{2});
        QCOMPARE(b.globals.context.selectedCamera, 2);
        CameraWgt_DataWidget_Title_Normal *title = b.box->GetDataWidget(2)->NormalTitle();
        QVERIFY(title->Selector()->isVisibleTo(title));
        QVERIFY(!title->CameraLabel()->isVisibleTo(title));
        auto *own = title->Selector()->findChild<QPushButton *>(QStringLiteral("button2"));
        QVERIFY(!own->isEnabled());
        QCOMPARE(own->width(), 100);
        title->Selector()->findChild<QPushButton *>(QStringLiteral("button0"))->click();
        QCOMPARE(b.VisiblePanels(), QList<int>{0});
        b.box->GetDataWidget(0)->NormalTitle()->Selector()->allButton()->click();
        QCOMPARE(b.VisiblePanels(), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(b.globals.context.selectedCamera, CameraCount);
        QVERIFY(b.box->GetDataWidget(1)->NormalTitle()->CameraLabel()->isVisibleTo(b.box->GetDataWidget(1)));
    }

    void reportAsTallAsItsView_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::addColumn<int>("alone");  // the camera shown alone, -1 for all
        QTest::addRow("1 camera") << 1 << -1;
        QTest::addRow("2 cameras") << 2 << -1;
        QTest::addRow("4 cameras") << 4 << -1;
        QTest::addRow("camera 2 of 4 alone") << 4 << 1;
        QTest::addRow("camera 1 of 8 alone") << 8 << 0;
        QTest::addRow("camera 1 of 2 alone") << 2 << 0;
        QTest::addRow("camera 1 of 2 alone, then both") << 2 << 10;
        QTest::addRow("camera 3 of 4 alone, then all") << 4 << 12;
    }
    // Beside its view a panel's result table is as tall as the view, also right after the panel was
    // laid out again (one camera chosen alone), not only from its second resize on.
    void reportAsTallAsItsView()
    {
        QFETCH(int, cameras);
        QFETCH(int, alone);  // 10 + c: camera c alone, then all cameras again
        BoxBench b(cameras);
        b.box->resize(1818, 957);
        b.box->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.box.get()));
        if (alone >= 0)
            b.box->slotChangeCameraLayout(alone % 10);
        if (alone >= 10) {
            QCoreApplication::processEvents();
            b.box->slotChangeCameraLayout(cameras);
            QCOMPARE(b.VisiblePanels().size(), cameras);
        }
        for (int c : b.VisiblePanels()) {
            CameraWgt_DataWidget *panel = b.box->GetDataWidget(c);
            if (!panel->Arrangement())
                continue;
            QTRY_COMPARE_WITH_TIMEOUT(panel->ReportForm()->height(), panel->View()->height(), 10000);
        }
    }

    void selectorRefusesADisabledCamera()
    {
        BoxBench b(3);
        b.Enable(1, false);
        b.box->slotChangeCameraLayout(0);
        ModalAnswer answer(ModalAnswer::Close);
        b.box->GetDataWidget(0)->NormalTitle()->OnSelectorClicked(1);
        QCOMPARE(answer.answered(), 1);
        QCOMPARE(answer.texts().value(0), QStringLiteral("此相机未启用！"));
        QCOMPARE(b.VisiblePanels(), QList<int>{0});
        QCOMPARE(b.globals.context.selectedCamera, 0);
    }

    // Disabling camera 2 of four at run time: three panels in one row without a gap, the disabled one
    // in no row and hidden; enabling it puts it back in camera order.
    void disabledAtRunTimeAndBack()
    {
        BoxBench b(4);
        QCOMPARE(b.box->GridRows(), (Grid{{0, 1}, {2, 3}}));
        b.Enable(1, false);
        QCOMPARE(b.box->GridRows(), (Grid{{0, 2, 3}}));
        QCOMPARE(b.VisiblePanels(), (QList<int>{0, 2, 3}));
        QVERIFY(!qobject_cast<QSplitter *>(b.box->GetDataWidget(1)->parentWidget()));
        QVERIFY(!b.box->GetDataWidget(0)->Arrangement());
        // A selection of the disabled camera shows all cameras rather than an empty area.
        b.box->slotChangeCameraLayout(1);
        QCOMPARE(b.VisiblePanels(), (QList<int>{0, 2, 3}));
        b.Enable(1, true);
        QCOMPARE(b.box->GridRows(), (Grid{{0, 1}, {2, 3}}));
        QCOMPARE(b.VisiblePanels(), (QList<int>{0, 1, 2, 3}));
        QVERIFY(b.box->GetDataWidget(1)->Arrangement());
    }

    void boundsOfTheBox()
    {
        BoxBench b(2);
        QVERIFY(!b.box->GetCammerWidget(2));
        QVERIFY(!b.box->GetDataWidget(-1));
        QVERIFY(b.box->IsPanelVisible(-1));
        QVERIFY(!b.box->IsPanelVisible(5));
    }

    void titleModes()
    {
        BoxBench b(1);
        CameraWgt_DataWidget *panel = b.box->GetDataWidget(0);
        b.box->show();
        panel->SetTitleMode(2);
        QCOMPARE(panel->CurrentTitle(), static_cast<CameraWgt_DataWidget_Title *>(panel->SetROITitle()));
        QVERIFY(!panel->ReportForm()->isVisibleTo(panel));
        panel->SetTitleMode(7);
        QCOMPARE(panel->TitleMode(), 2);
        panel->SetTitleMode(1);
        QCOMPARE(panel->CurrentTitle(), static_cast<CameraWgt_DataWidget_Title *>(panel->NormalTitle()));
        QVERIFY(panel->ReportForm()->isVisibleTo(panel));
        QCOMPARE(panel->findChild<CameraReportForm *>(QStringLiteral("CameraReportForm")), panel->ReportForm());
    }

    // Title mode 3 with template 0 of 5 enabled shows 1 / 5, three blanks and the file's time.
    void templateLine()
    {
        BoxBench b(1);
        QImage grey(64, 48, QImage::Format_Grayscale8);
        grey.fill(10);
        QDir().mkpath(QStringLiteral("cammer11"));
        QVERIFY(grey.save(TemplateFiles::TemplatePath(0, 0, 0), "BMP"));
        CameraWgt_DataWidget *panel = b.box->GetDataWidget(0);
        panel->View()->station.shownTemplate = 0;
        panel->View()->station.templateTotal[0] = 5;
        panel->SetTitleMode(3);
        const QString time = TemplateFiles::ModifiedTimeText(0, 0, 0);
        QVERIFY(!time.isEmpty());
        QCOMPARE(panel->SetROITitle()->InfoText(), QStringLiteral("模板数 1 / 5   ") + time);
        QCOMPARE(TemplateTimeText, time);
        panel->View()->station.shownTemplate = 3;
        panel->SetTitleMode(3);
        QCOMPARE(panel->SetROITitle()->InfoText(), QStringLiteral("模板数 4 / 5   "));
    }

    void roiTitleLabelTogglesThePicker()
    {
        BoxBench b(1);
        CameraWgt_DataWidget *panel = b.box->GetDataWidget(0);
        b.box->show();
        panel->ShowSetROITitle()->SetInfoText(QStringLiteral("NG 3"));
        QCOMPARE(panel->SetROITitle()->InfoText(), QStringLiteral("NG 3"));
        QTest::mouseClick(panel->SetROITitle()->CameraLabel(), Qt::LeftButton);
        QCOMPARE(b.globals.context.pickerToggles, 1);
        QCOMPARE(b.globals.context.pickerY, 60);
        // The normal title's label opens nothing.
        panel->SetTitleMode(0);
        QTest::mouseClick(panel->NormalTitle()->CameraLabel(), Qt::LeftButton);
        QCOMPARE(b.globals.context.pickerToggles, 1);
    }

    void hideButtonTogglesTheReport()
    {
        BoxBench b(1);
        CameraWgt_DataWidget *panel = b.box->GetDataWidget(0);
        b.box->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.box.get()));
        QCOMPARE(panel->HideButton()->size(), QSize(40, 80));
        panel->HideButton()->click();
        QVERIFY(!panel->ReportForm()->isVisibleTo(panel));
        panel->HideButton()->click();
        QVERIFY(panel->ReportForm()->isVisibleTo(panel));
        // The layout may still resize the panel after showing it: paint until the button follows the edge.
        QTRY_VERIFY([panel] {
            panel->repaint();
            return panel->width() > 0 && panel->HideButton()->x() == panel->width() - 40;
        }());
        QVERIFY(panel->HideButton()->isVisibleTo(panel));
        b.globals.context.viewMode = 3;
        panel->repaint();
        QVERIFY(!panel->HideButton()->isVisibleTo(panel));
    }

    // Every part of a title (camera, frame rate, NG and total counts, run status, OK/NG) shows whole
    // and none over another in every language, at the narrowest panel each number of cameras gives on
    // the panel PC's screen and in the single-camera view with its selector, with the longest run status
    // (board missing, a countdown) and counters of many digits; the NG review's title alike.
    void titlePartsWhole_data() { CameraCountsInEveryLanguage(); }
    void titlePartsWhole()
    {
        QFETCH(int, language);
        QFETCH(int, cameras);
        QFETCH(bool, single);
        FillTextTable();
        LanguageForTest texts(language);
        QVERIFY(texts.Ready());
        BoxBench b(cameras);
        b.globals.plant.detectionState = 1;
        b.globals.plant.displayState = 3;
        b.globals.plant.ioBoardConnected = false;
        b.globals.plant.currentPosition = 1;
        b.globals.plant.delayCountdown = 12.5;
        for (int c = 0; c < cameras; ++c) {
            b.globals.plant.ngCounts[c] = 99999;
            b.globals.plant.totalCounts[c] = 9999999;
            b.box->GetCammerWidget(c)->station.framesLastSecond = 30;
        }
        b.box->resize(1818, 957);
        b.box->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.box.get()));
        if (single)
            b.box->slotChangeCameraLayout(0);
        QCoreApplication::processEvents();
        const QList<int> shown = b.VisiblePanels();
        QCOMPARE(shown.size(), single ? 1 : cameras);
        for (int c : shown) {
            CameraWgt_DataWidget *panel = b.box->GetDataWidget(c);
            CameraWgt_DataWidget_Title_Normal *title = panel->NormalTitle();
            title->UpdateStatus();
            QVERIFY(title->RunStatusLabel()->text().contains(TextRow(CameraTitleText::TextIoBoardMissing)));
            QVERIFY(title->DetectReportLabel()->text().contains(QStringLiteral("9999999")));
            const QString fault = TitleFault(title);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("camera %1 (%2 px wide): %3")
                                                     .arg(c + 1)
                                                     .arg(title->width())
                                                     .arg(fault)));
            CameraWgt_DataWidget_Title_SetROI *review = panel->ShowSetROITitle();
            review->SetInfoText(CameraTitleText::TemplateLine(0, 3, QStringLiteral("2026-12-25 08.16.24")));
            review->UpdateStatus();
            const QString reviewFault = TitleFault(review);
            QVERIFY2(reviewFault.isEmpty(),
                     qPrintable(QStringLiteral("NG review, camera %1: %2").arg(c + 1).arg(reviewFault)));
        }
    }

    // Two titles side by side keep what they show as far apart as two texts of one title stand, in the
    // result view and in the NG review, in every language, for two to eight cameras.
    void neighbouringTitlesStandApart_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("cameras");
        QTest::addColumn<bool>("review");
        for (const auto &language : TitleLanguages) {
            for (int n : {2, 3, 4, 8}) {
                QTest::addRow("%s, %d cameras", language.name, n) << language.index << n << false;
                QTest::addRow("%s, %d cameras, NG review", language.name, n) << language.index << n << true;
            }
        }
    }
    void neighbouringTitlesStandApart()
    {
        QFETCH(int, language);
        QFETCH(int, cameras);
        QFETCH(bool, review);
        FillTextTable();
        LanguageForTest texts(language);
        QVERIFY(texts.Ready());
        BoxBench b(cameras);
        b.globals.plant.detectionState = 3;
        b.globals.plant.ioBoardConnected = false;
        b.box->resize(1818, 957);
        b.box->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.box.get()));
        struct Shown
        {
            int camera;
            QRect bar;
            QPair<int, int> span;
        };
        QVector<Shown> titles;
        for (int c : b.VisiblePanels()) {
            CameraWgt_DataWidget *panel = b.box->GetDataWidget(c);
            CameraWgt_DataWidget_Title *title = panel->NormalTitle();
            if (review) {
                CameraWgt_DataWidget_Title_SetROI *roiTitle = panel->ShowSetROITitle();
                roiTitle->SetInfoText(TextRow(224));  // the live picture, as the NG view says
                title = roiTitle;
            }
            title->UpdateStatus();
            titles.append({c, QRect(title->mapTo(b.box.get(), QPoint(0, 0)), title->size()), ShownSpan(title, b.box.get())});
        }
        int pairs = 0;
        for (const Shown &left : titles) {
            for (const Shown &right : titles) {
                if (right.bar.top() != left.bar.top() || right.bar.left() <= left.bar.right()
                    || right.bar.left() > left.bar.right() + 10)
                    continue;
                ++pairs;
                const int gap = right.span.first - left.span.second - 1;
                QVERIFY2(gap >= CameraTitleLayout::Spacing,
                         qPrintable(QStringLiteral("cameras %1 and %2: %3 px apart")
                                        .arg(left.camera + 1)
                                        .arg(right.camera + 1)
                                        .arg(gap)));
            }
        }
        QVERIFY(pairs > 0);
    }

    // The camera buttons of the single-camera view are short words: drawn whole at the size their
    // button takes, at least five sixths of the title's own where the button has room for that, and
    // never below the kit's button size; in every language.
    void selectorCaptionsAtTheTitlesSize_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("zh") << int(Languages::SimplifiedChinese);
        QTest::newRow("en") << int(Languages::English);
        QTest::newRow("zh_TW") << int(Languages::TraditionalChinese);
        QTest::newRow("ja") << int(Languages::Japanese);
    }
    void selectorCaptionsAtTheTitlesSize()
    {
        QFETCH(int, language);
        FillTextTable();
        LanguageForTest texts(language);
        QVERIFY(texts.Ready());
        ScreenTexts screen;
        BoxBench b(3);
        b.box->resize(1818, 957);
        b.box->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.box.get()));
        b.box->slotChangeCameraLayout(1);
        CameraWgt_DataWidget_Title_Normal *title = b.box->GetDataWidget(1)->NormalTitle();
        title->UpdateStatus();
        QVERIFY(title->Selector()->isVisibleTo(title));
        screen.Walk(title, QStringLiteral("single-camera title"));
        const int titleSize = title->TextPixelSize();
        QVERIFY(titleSize >= 20);
        const int wanted = (5 * titleSize + 5) / 6;
        const QList<QPushButton *> buttons =
            title->Selector()->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(buttons.size(), 4);
        // The all-cameras caption (所有相機, 全カメラ) at no less than the camera numbers beside it.
        int numbers = std::numeric_limits<int>::max();
        for (const QPushButton *button : buttons) {
            if (button != title->Selector()->allButton() && button->isEnabled()) {
                for (const ScreenTexts::Seen &s : screen.Of(button->text()))
                    numbers = qMin(numbers, s.pixelSize);
            }
        }
        const QList<ScreenTexts::Seen> all = screen.Of(title->Selector()->allButton()->text());
        QVERIFY(!all.isEmpty());
        for (const ScreenTexts::Seen &s : all)
            QVERIFY2(s.pixelSize >= numbers, qPrintable(QStringLiteral("%1 at %2 px beside %3 px").arg(s.text).arg(s.pixelSize).arg(numbers)));
        for (const QPushButton *button : buttons) {
            const QList<ScreenTexts::Seen> seen = screen.Of(button->text());
            QVERIFY2(!seen.isEmpty(), qPrintable(button->text()));
            QFont at(button->font());
            at.setPixelSize(wanted);
            // Room for the wanted size: on one line clear of the button's edges.
            const bool room = QFontMetrics(at).horizontalAdvance(button->text()) <= button->width() - 20;
            for (const ScreenTexts::Seen &s : seen) {
                const QString name = QStringLiteral("%1 (%2 px wide) at %3 px").arg(s.text).arg(button->width()).arg(s.pixelSize);
                QVERIFY2(s.fault.isEmpty(), qPrintable(name + QStringLiteral(": ") + s.fault));
                QVERIFY2(s.pixelSize >= 15, qPrintable(name));
                if (room)
                    QVERIFY2(s.pixelSize >= wanted, qPrintable(name + QStringLiteral(", wanted %1").arg(wanted)));
            }
        }
    }

    // Where not even two rows at the smallest size hold the texts, the run status and the camera stay
    // whole and only the counters are given less room; nothing is drawn over anything else.
    void titleShortensTheCountersLast()
    {
        const QFont font;
        const QVector<CameraTitleLayout::Field> fields{
            {QStringLiteral("Camera 1"), false, false},
            {QStringLiteral("FPS 30 (BayerRG12Packed) NG 99999 Total 9999999"), true, true},
            {QStringLiteral("IO board not connected Cam 1 Mold Waiting"), false, false}};
        // As wide as the run status at the smallest size, too narrow for the camera and the counters.
        const int smallest = CameraTitleLayout::SmallestPixelSize;
        const QRect room(0, 0, CameraTitleLayout::Width(fields[2].text, font, smallest) + 10, 60);
        QVERIFY(CameraTitleLayout::Width(fields[0].text, font, smallest) + CameraTitleLayout::CloseSpacing +
                    CameraTitleLayout::Width(fields[1].text, font, smallest) >
                room.width());
        QVERIFY(2 * CameraTitleLayout::LineHeight(font, smallest) <= room.height());
        const CameraTitleLayout::Arranged arranged = CameraTitleLayout::Arrange(fields, font, 26, room);
        QVERIFY(!arranged.whole);
        QCOMPARE(arranged.pixelSize, smallest);
        QCOMPARE(arranged.rows, 2);
        for (int i : {0, 2})
            QVERIFY(arranged.boxes[i].width() >= CameraTitleLayout::Width(fields[i].text, font, arranged.pixelSize));
        QVERIFY(arranged.boxes[1].width() < CameraTitleLayout::Width(fields[1].text, font, arranged.pixelSize));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(room.contains(arranged.boxes[i]));
            for (int j = i + 1; j < 3; ++j)
                QVERIFY(!arranged.boxes[i].intersects(arranged.boxes[j]));
        }
        // With room for them all, one row at the bar's size.
        const CameraTitleLayout::Arranged wide = CameraTitleLayout::Arrange(fields, font, 26, QRect(0, 0, 1700, 60));
        QVERIFY(wide.whole);
        QCOMPARE(wide.rows, 1);
        QCOMPARE(wide.pixelSize, 26);
    }

    // Each panel's report table shows all six columns whole at every number of cameras, in every
    // language, with a row of every detection tool: every title and cell as the kit fits a caption
    // (whole, broken between words, near its neighbours' size, inside its table and clear of the hide
    // button), the titles at one size, and no column past the table's edge.
    void reportTablesWhole_data() { CameraCountsInEveryLanguage(); }
    void reportTablesWhole()
    {
        QFETCH(int, language);
        QFETCH(int, cameras);
        QFETCH(bool, single);
        FillTextTable();
        LanguageForTest texts(language);
        QVERIFY(texts.Ready());
        ScreenTexts screen;
        BoxBench b(cameras);
        const int tools[] = {FuncCode::Defect,     FuncCode::Spot,       FuncCode::IgnoreArea,
                             FuncCode::Positioning, FuncCode::BlackArea,  FuncCode::WhiteArea,
                             FuncCode::Similarity, FuncCode::WhiteCount, FuncCode::Temperature,
                             FuncCode::AngleCorrection};
        const double values[] = {1450, 0.953125, 12.5, 36.6};
        for (int c = 0; c < cameras; ++c) {
            // Each panel begins its rows at another tool, so the rows the panels show take every one.
            CameraReportItems rows;
            for (int i = 0; i < 10; ++i) {
                CameraReportItem row;
                row.number = i + 1;
                row.tool = CammerWidget::FuncName(tools[(i + 3 * c) % 10]);
                row.lower = i % 2 ? 0.5 : 0;
                row.upper = i % 3 ? 300 : 100;
                row.value = values[i % 4];
                row.ok = i % 2 == 0;
                rows << row;
            }
            b.box->GetDataWidget(c)->ReportForm()->SetReportItems(rows);
        }
        b.box->resize(1818, 957);
        b.box->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.box.get()));
        if (single)
            b.box->slotChangeCameraLayout(0);
        QCoreApplication::processEvents();
        screen.Walk(b.box.get(), QStringLiteral("panels"));
        const QStringList headers = {QCoreApplication::translate("CameraReportForm_Model", "序号"),
                                     QCoreApplication::translate("CameraReportForm_Model", "检测工具"),
                                     QCoreApplication::translate("CameraReportForm_Model", "下限"),
                                     QCoreApplication::translate("CameraReportForm_Model", "上限"),
                                     QCoreApplication::translate("CameraReportForm_Model", "检测值"),
                                     QCoreApplication::translate("CameraReportForm_Model", "结果")};
        const QList<int> shown = b.VisiblePanels();
        QCOMPARE(shown.size(), single ? 1 : cameras);
        for (int c : shown) {
            CameraWgt_DataWidget *panel = b.box->GetDataWidget(c);
            CameraReportForm *form = panel->ReportForm();
            QTableView *table = form->TableView();
            const QString where = QStringLiteral("camera %1 (table %2 px in a %3 px panel)")
                                      .arg(c + 1)
                                      .arg(form->width())
                                      .arg(panel->width())
                                      .arg(panel->width());
            QVERIFY2(QRect(QPoint(0, 0), panel->size()).contains(QRect(form->mapTo(panel, QPoint(0, 0)), form->size())),
                     qPrintable(where + QStringLiteral(": the table reaches past its panel")));
            const QVector<int> needs = form->ColumnNeeds();
            int right = 0;
            for (int col = 0; col < 6; ++col) {
                QVERIFY2(table->columnWidth(col) >= needs.at(col),
                         qPrintable(QStringLiteral("%1: column %2 %3 px, needs %4")
                                        .arg(where)
                                        .arg(col + 1)
                                        .arg(table->columnWidth(col))
                                        .arg(needs.at(col))));
                right += table->columnWidth(col);
            }
            QVERIFY2(right <= table->viewport()->width(),
                     qPrintable(where + QStringLiteral(": columns end at %1 in %2").arg(right).arg(table->viewport()->width())));
            // Every title drawn in this table, whole, all at one size.
            QList<int> sizes;
            for (const QString &header : headers) {
                QList<ScreenTexts::Seen> seen;
                for (const ScreenTexts::Seen &s : screen.Of(header)) {
                    if (s.widget == table->horizontalHeader()->viewport())
                        seen << s;
                }
                QVERIFY2(!seen.isEmpty(), qPrintable(where + QStringLiteral(": no title ") + header));
                for (const ScreenTexts::Seen &s : seen)
                    sizes << s.pixelSize;
            }
            QVERIFY2(*std::min_element(sizes.begin(), sizes.end()) == *std::max_element(sizes.begin(), sizes.end()),
                     qPrintable(where + QStringLiteral(": titles at different sizes")));
        }
        QStringList faults;
        for (const ScreenTexts::Seen &s : screen.seen()) {
            const QTableView *table = nullptr;
            for (const QObject *up = s.widget; up && !table; up = up->parent())
                table = qobject_cast<const QTableView *>(up);
            if (table && !s.fault.isEmpty())
                faults << QStringLiteral("\"%1\" (%2 at %3 px): %4").arg(s.text, s.shown).arg(s.pixelSize).arg(s.fault);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("cameras");
        QTest::newRow("1 camera") << 1;
        QTest::newRow("2 cameras") << 2;
        QTest::newRow("4 cameras") << 4;
        QTest::newRow("8 cameras") << 8;
    }
    void screenshots()
    {
        QFETCH(int, cameras);
        if (qEnvironmentVariableIsEmpty("MONITOR_SCREENSHOT_DIR"))
            QSKIP("MONITOR_SCREENSHOT_DIR is not set");
        BoxBench b(cameras, 640, 480);
        b.box->resize(1818, 957);
        b.box->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.box.get()));
        for (bool ok : {true, false}) {
            for (int c = 0; c < cameras; ++c) {
                CameraWgt_DataWidget *panel = b.box->GetDataWidget(c);
                CammerWidget *view = panel->View();
                view->station.shownFrame.setTo(cv::Scalar(60 + 20 * c));
                view->station.overallOk = ok || c % 2 == 1;
                b.globals.plant.totalCounts[c] = 12;
                b.globals.plant.ngCounts[c] = ok ? 0 : 1;
                CameraReportItem row;
                row.number = 1;
                row.tool = CammerWidget::FuncName(0);
                row.upper = 300;
                row.value = view->station.overallOk ? 0 : 1450;
                row.ok = view->station.overallOk;
                panel->ReportForm()->SetReportItems({row});
                panel->NormalTitle()->UpdateStatus();
            }
            QTest::qWait(50);
            SaveScreenshot(b.box.get(), QStringLiteral("panels-%1-%2").arg(cameras).arg(ok ? "ok" : "ng"));
        }
    }
};

QTEST_MAIN(TestCameraPanels)
#include "tst_camerapanels.moc"
