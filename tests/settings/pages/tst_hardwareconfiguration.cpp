// Hardware configuration page: "conf.txt" lines to key and value, odd lines shown as they are, the count
// field, and the confirm button as the wizard's door behind the service level.
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "englishtexts.h"
#include "fakesettingsroadhost.h"
#include "screenshot.h"
#include "settings/pages/hardwareconf.h"
#include "settings/pages/hardwareconfigurationwidget.h"
#include "testworkdir.h"
#include "widgets/kitglobals.h"

using Entries = QList<HardwareConf::Entry>;
Q_DECLARE_METATYPE(Entries)

class TestHardwareConfiguration : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        ScreenWidth = 1818;
        ScreenHeight = 1017;
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Entries>("entries");
        QTest::newRow("key and value, blanks for underscores")
            << QByteArray("Light_Source\tRing_Light\n") << Entries{{"Light Source", "Ring Light"}};
        QTest::newRow("no tab: key only") << QByteArray("Camera") << Entries{{"Camera", ""}};
        QTest::newRow("empty lines skipped, CRLF")
            << QByteArray("\r\nA\t1\r\n\n\nB\t2\r\n") << Entries{{"A", "1"}, {"B", "2"}};
        QTest::newRow("empty field counts") << QByteArray("key\t\tvalue") << Entries{{"key", ""}};
        QTest::newRow("further fields ignored") << QByteArray("k\tv\tw\tx") << Entries{{"k", "v"}};
        QTest::newRow("tab first: empty key") << QByteArray("\tv") << Entries{{"", "v"}};
        QTest::newRow("blank line is an entry") << QByteArray("   \n") << Entries{{"   ", ""}};
        QTest::newRow("bytes that are not UTF-8")
            << QByteArray("Lens\t\xff\xfe_x\n") << Entries{{"Lens", QString::fromUtf8("\xff\xfe x")}};
        QTest::newRow("nothing") << QByteArray() << Entries{};
    }
    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(Entries, entries);
        QCOMPARE(HardwareConf::Parse(text), entries);
    }

    void boundedRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("cut");
        QTest::newRow("a usual file, whole") << QByteArray("CPU\tARM\nCount\t1\n") << 2 << false;
        QTest::newRow("exactly the byte limit, whole")
            << QByteArray("k\t").append(QByteArray(int(HardwareConf::MaxBytes) - 3, 'v')).append('\n') << 1 << false;
        QTest::newRow("200,000 lines: cut at a whole line")
            << QByteArray("Key_with_a_name\tValue_of_it\n").repeated(200000) << HardwareConf::MaxEntries << true;
        QTest::newRow("one line past the byte limit: the cut half is dropped")
            << QByteArray("k\tv\n").append(QByteArray(int(HardwareConf::MaxBytes), 'x')) << 1 << true;
        QTest::newRow("more lines than shown within the byte limit")
            << QByteArray("a\tb\n").repeated(HardwareConf::MaxEntries + 1) << HardwareConf::MaxEntries << true;
    }
    void boundedRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, entries);
        QFETCH(bool, cut);
        TestWorkDir dir;
        QVERIFY(dir.writeFile("conf.txt", text));
        const HardwareConf::Contents contents = HardwareConf::Read();
        QCOMPARE(contents.entries.size(), entries);
        QCOMPARE(contents.cut, cut);
        const HardwareConf::Entry last = contents.entries.last();
        QVERIFY2(text.contains((last.first + "\t" + last.second + "\n").toUtf8().replace(' ', '_')), "a whole line");
    }

    void markupIsShownAsText()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("conf.txt", "<b>Lens</b>\t<font color=red>8mm</font>\n"));
        HardwareConfigurationWidget page;
        int shown = 0;
        for (QLabel *label : page.findChildren<QLabel *>()) {
            if (label->text() != "<b>Lens</b>" && label->text() != "<font color=red>8mm</font>")
                continue;
            QCOMPARE(label->textFormat(), Qt::PlainText);
            ++shown;
        }
        QCOMPARE(shown, 2);
        QVERIFY(!page.CutNote());
    }

    void largeFileSaysTheRestIsLeftOut()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("conf.txt", QByteArray("CPU\tARM\n").repeated(200000)));
        HardwareConfigurationWidget page;
        QCOMPARE(page.Pairs().size(), HardwareConf::MaxEntries);
        QVERIFY(page.CutNote());
        QCOMPARE(page.CutNote()->text(), QString::fromUtf8("conf.txt 太大，其余内容未显示"));
        QVERIFY(page.findChild<QPushButton *>("hardwareConfirm"));
    }

    void countText()
    {
        QCOMPARE(HardwareConf::CountText(true, 3), QString("0"));
        QCOMPARE(HardwareConf::CountText(false, 3), QString("3"));
    }

    void pageShowsFileAndCount()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile("conf.txt", "Light_Source\tRing_Light\nCamera\nCount\t5\nCPU\tARM\n"));
        FakeSettingsRoadHost host;
        CameraCount = 2;
        HardwareConfigurationWidget page;
        QCOMPARE(page.geometry(), QRect(1818 / 2 - 750, 1017 / 2 - 400, 1500, 800));
        QCOMPARE(page.Pairs().size(), 4);
        QVERIFY(page.CountLabel());
        const QList<QLabel *> labels = page.findChildren<QLabel *>();
        auto find = [&](const QString &text) -> QLabel * {
            for (QLabel *label : labels)
                if (label->text() == text)
                    return label;
            return nullptr;
        };
        QVERIFY(find("Light Source") && find("Ring Light"));
        QCOMPARE(find("Ring Light")->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        QCOMPARE(find("Camera")->palette().color(QPalette::WindowText), QColor(Qt::cyan));
        QVERIFY(!find("5"));
        page.show();
        QCOMPARE(page.CountLabel()->text(), QString("2"));
        page.hide();
        host.simulated = true;
        page.show();
        QCOMPARE(page.CountLabel()->text(), QString("0"));
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        SaveScreenshot(&page, "hardware_configuration");
        CameraCount = 0;
    }

    void missingFileLeavesTheButton()
    {
        TestWorkDir dir;
        HardwareConfigurationWidget page;
        QVERIFY(page.Pairs().isEmpty());
        QVERIFY(!page.CountLabel());
        QVERIFY(page.findChildren<QLabel *>().isEmpty());
        QVERIFY(page.findChild<QPushButton *>("hardwareConfirm"));
        page.show();
    }

    void confirmIsTheServiceDoor_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("opens");
        QTest::newRow("operator: refused") << 1 << false;
        QTest::newRow("service: opens the wizard") << 2 << true;
    }
    void confirmIsTheServiceDoor()
    {
        QFETCH(int, level);
        QFETCH(bool, opens);
        TestWorkDir dir;
        FakeSettingsRoadHost host;
        host.accessLevel = level;
        SysParam live;
        SysParam work;
        live.slot[Slot::FilterSize] = 7;
        work.slot[Slot::FilterSize] = 2;
        SysParamLive = &live;
        SysParamEdit = &work;
        HardwareConfigurationWidget page;
        page.show();
        page.findChild<QPushButton *>("hardwareConfirm")->click();
        QCOMPARE(host.serviceChecks, 1);
        QCOMPARE(host.wizardShown, opens ? 1 : 0);
        QCOMPARE(page.isHidden(), opens);
        QCOMPARE(work.slot[Slot::FilterSize], opens ? 7 : 2);
        SysParamLive = nullptr;
        SysParamEdit = nullptr;
    }

    // Last: the English texts stay installed for the rest of the process.
    void cutNoteInEnglish()
    {
        TestWorkDir dir;
        QVERIFY(InstallEnglishTexts());
        QVERIFY(dir.writeFile("conf.txt", QByteArray("CPU\tARM\n").repeated(HardwareConf::MaxEntries + 1)));
        HardwareConfigurationWidget page;
        QVERIFY(page.CutNote());
        QCOMPARE(page.CutNote()->text(), QString("conf.txt is too large; the rest is not shown"));
    }
};

QTEST_MAIN(TestHardwareConfiguration)
#include "tst_hardwareconfiguration.moc"
