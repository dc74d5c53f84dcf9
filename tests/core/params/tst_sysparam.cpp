// The system-parameter record: range checks, IO-mode derivation, and its rows in table sysparam.
#include <QtTest>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/params/passwordhash.h"
#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "messagecapture.h"
#include "outsidesentinel.h"
#include "sysparamfile.h"
#include "testworkdir.h"

namespace {
const QString Connection = QStringLiteral("tstSysparam");

// A connection to one file for the duration of a test.
class Store
{
public:
    explicit Store(const QString &file)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        db.setDatabaseName(file);
        db.open();
    }
    ~Store()
    {
        QSqlDatabase::database(Connection, false).close();
        QSqlDatabase::removeDatabase(Connection);
    }
    QSqlQuery query() const { return QSqlQuery(QSqlDatabase::database(Connection, false)); }
};

QString Numbers(int first, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(first + i);
    return list.join(' ');
}

// Every key holding the numbers of its own slots, language 2 in system2: the stored layout written out.
SysparamRows SlotNumberRows()
{
    return {
        {"trigInDelay", Numbers(72, 8)},
        {"exposeTime", "0 1 2 3"},
        {"adjustPlus", "8 9 10 11"},
        {"numFailDetect", "204 206 208 209 216 210 211 214"},
        {"numAllDetect", Numbers(32, 8)},
        {"isPswUsed", "131"},
        {"password", "secret"},
        {"system1", "118 133 127 129 128 207 143 137 216"},
        {"system2", "130 135 200 136 144 145 152 154 151 161 162 216 2 173 174 138 139 146"},
        {"system3", "153 164 140 165 166 167 168 169 141 171 170"},
        {"system4", "132 149 150"},
        {"sharp", "16 17 18 19"},
        {"contrast", "24 25 26 27"},
        {"system5", "4 5 12 13 20 21 28 29 156 215 157 321 158"},
        {"system6", "6 7 14 15 22 23 30 31 147 172 178 163"},
        {"system7", "181 216 190 201 108 109 110 191 111 203 175 242 176 216 112 148 216 216 216 212"},
        {"system8", "243 " + Numbers(254, 8) + " " + Numbers(264, 8) + " 155 177 179"},
        {"system9", Numbers(244, 8) + " 216 213 " + Numbers(56, 8) + " 320 202"},
        {"system10", Numbers(285, 8) + " " + Numbers(295, 8) + " 64 65 66 67"},
        {"system11", "293 294 303 304 262 263 272 273 252 253 " + Numbers(341, 6) + " 68 69 70 71"},
        {"system12", "180 356 357 " + Numbers(358, 6) + " 159 160 322 " + Numbers(182, 8)},
        {"mirror", Numbers(40, 16)},
        {"enable", Numbers(192, 8)},
    };
}

// The stored number of each slot whose slot number lies outside its range, after the checks.
const QMap<QString, QString> Repaired = {
    {"64", "1"}, {"65", "1"}, {"66", "1"}, {"67", "1"}, {"68", "1"}, {"69", "1"}, {"70", "1"}, {"71", "1"},
    {"243", "2"}, {"204", "0"}, {"149", "3"}, {"135", "10"}, {"129", "-1"}, {"215", "0"}, {"140", "0"},
    {"139", "12"}, {"181", "0"}, {"200", "3"}};

QString RepairedText(const QString &text)
{
    QStringList numbers = text.split(' ');
    for (QString &n : numbers)
        n = Repaired.value(n, n);
    return numbers.join(' ');
}

QString Row(const QString &key)
{
    return ReadSysparamFile("PARAM.db").value(key);
}
}  // namespace

class TestSysParam : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        LanguageIndex = 0;
        DetectCount = 2;
        std::memset(CameraSerials, 0, sizeof(CameraSerials));
        for (QString &s : IoInputLabels) s.clear();
        for (QString &s : IoOutputLabels) s.clear();
        for (QString &s : IoSignalNames) s.clear();
        for (QString &s : TextTable) s.clear();
    }

    void constructorDefaults()
    {
        const SysParam record;
        for (int c = 0; c < 8; ++c)
            QCOMPARE(record.slot[Slot::CameraEnabled0 + c], 1);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(record.slot[Slot::OutputPolarity0 + i], 1);
        QCOMPARE(record.slot[Slot::PositionEnabled0], 0);
        QCOMPARE(record.slot[Slot::PositionEnabled0 + 1], 1);
        QCOMPARE(record.slot[Slot::MultiSteps], 2);
        QCOMPARE(record.slot[Slot::RegularRecordMinutes], 30);
        QCOMPARE(record.slot[Slot::Exposure0], 0);
        QCOMPARE(QByteArray(record.password()), QByteArray());
    }

    void rangeChecks_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("exposure -5 becomes 30") << Slot::Exposure0 << -5 << 30;
        QTest::newRow("exposure 10000 stays") << Slot::Exposure0 + 7 << 10000 << 10000;
        QTest::newRow("gain 10001 becomes 32") << Slot::Gain0 + 3 << 10001 << 32;
        QTest::newRow("sharpness -1 becomes 0") << Slot::Sharpness0 + 2 << -1 << 0;
        QTest::newRow("contrast 20000 becomes 50") << Slot::Contrast0 + 1 << 20000 << 50;
        QTest::newRow("gamma 20000 becomes 70") << Slot::Gamma0 + 4 << 20000 << 70;
        QTest::newRow("temperature setting 3 becomes 1") << Slot::ThermalTempSetting0 + 5 << 3 << 1;
        QTest::newRow("temperature setting 2 stays") << Slot::ThermalTempSetting0 << 2 << 2;
        QTest::newRow("multi steps 9 becomes 2") << Slot::MultiSteps << 9 << 2;
        QTest::newRow("multi steps 8 stays") << Slot::MultiSteps << 8 << 8;
        QTest::newRow("pre-cut -1 becomes 0") << Slot::ClosePreCut << -1 << 0;
        QTest::newRow("re-detections 10001 become 0") << Slot::ReDetectCount << 10001 << 0;
        QTest::newRow("filter 0 becomes 3") << Slot::FilterSize << 0 << 3;
        QTest::newRow("alarm area 100001 becomes 100") << Slot::DefectAlarmArea << 100001 << 100;
        QTest::newRow("templates kept 0 become 10") << Slot::TemplatesKept << 0 << 10;
        QTest::newRow("templates kept 100 stay") << Slot::TemplatesKept << 100 << 100;
        QTest::newRow("NG pictures -1 become 0") << Slot::NgPicturesKept << -1 << 0;
        QTest::newRow("OK pictures 10001 become 0") << Slot::OkPicturesKept << 10001 << 0;
        QTest::newRow("ejector pulse -2 becomes 0") << Slot::EjectorPulse << -2 << 0;
        QTest::newRow("clamp pulse 10001 becomes 0") << Slot::ClampPulse << 10001 << 0;
        QTest::newRow("debounce -3 becomes 0") << Slot::InputDebounce << -3 << 0;
        QTest::newRow("debounce 50000 stays") << Slot::InputDebounce << 50000 << 50000;
        QTest::newRow("alarm duration -1 becomes 0") << Slot::AlarmDuration << -1 << 0;
        QTest::newRow("motion correction 1 becomes -1") << Slot::MotionCorrection << 1 << -1;
        QTest::newRow("motion correction 0 stays") << Slot::MotionCorrection << 0 << 0;
        QTest::newRow("rotation 181 becomes 0") << Slot::LocatorRotationRange << 181 << 0;
        QTest::newRow("logout -1 becomes 0") << Slot::LogoutSeconds << -1 << 0;
        QTest::newRow("defect factor 5 becomes 0") << Slot::DefectFactor << 5 << 0;
        QTest::newRow("locator offset 0 becomes 8000") << Slot::LocatorMaxOffset << 0 << 8000;
        QTest::newRow("screen-off 10 becomes 600") << Slot::ScreenOffSeconds << 10 << 600;
        QTest::newRow("screen-off 0 stays (never)") << Slot::ScreenOffSeconds << 0 << 0;
        QTest::newRow("screen-off 30 stays") << Slot::ScreenOffSeconds << 30 << 30;
        QTest::newRow("screen-off 10000 becomes 600") << Slot::ScreenOffSeconds << 10000 << 600;
        QTest::newRow("frame rate 101 becomes 12") << Slot::FrameRateIndex << 101 << 12;
        QTest::newRow("input time-out -1 becomes 60") << Slot::InputTimeoutSeconds << -1 << 60;
        QTest::newRow("serial port 101 becomes 0") << Slot::SerialPortIndex << 101 << 0;
        QTest::newRow("smallest spot 0 becomes 3") << Slot::SmallestSpot << 0 << 3;
        QTest::newRow("sink -1 becomes 0") << Slot::Sink << -1 << 0;
    }
    void rangeChecks()
    {
        QFETCH(int, slot);
        QFETCH(int, stored);
        QFETCH(int, expected);
        SysParam record;
        record.slot[slot] = stored;
        record.ApplyRangeChecks();
        QCOMPARE(record.slot[slot], expected);
    }

    void outputPolarityFollowsBitFour()
    {
        SysParam record;
        record.slot[Slot::OutputPolarity0 + 4] = 0;
        record.ApplyRangeChecks();
        for (int i = 5; i < 10; ++i)
            QCOMPARE(record.slot[Slot::OutputPolarity0 + i], 0);
        QCOMPARE(record.slot[Slot::OutputPolarity0 + 3], 1);
    }

    void ioModeOutOfRangeBecomesStandard()
    {
        SysParam record;
        record.slot[Slot::IoMode] = 5;
        record.slot[Slot::IoModeChosen] = 2;
        record.ApplyRangeChecks();
        QCOMPARE(record.slot[Slot::IoMode], 0);
        QCOMPARE(record.slot[Slot::IoModeChosen], 0);
    }

    void languageOutOfRangeBecomesChinese()
    {
        LanguageIndex = 4;
        SysParam().ApplyRangeChecks();
        QCOMPARE(LanguageIndex, 0);
        LanguageIndex = 3;
        SysParam().ApplyRangeChecks();
        QCOMPARE(LanguageIndex, 3);
    }

    void defectCheckOnWhenNoCheckIs_data()
    {
        QTest::addColumn<int>("enabledCheck");
        QTest::addColumn<int>("defect");
        QTest::newRow("none enabled: defect check on") << -1 << 1;
        QTest::newRow("spot enabled") << int(Slot::SpotCheckOn) << 0;
        QTest::newRow("black spot enabled") << int(Slot::BlackSpotCheckOn) << 0;
        QTest::newRow("white spot enabled") << int(Slot::WhiteSpotCheckOn) << 0;
        QTest::newRow("similarity enabled") << int(Slot::SimilarityCheckOn) << 0;
        QTest::newRow("white spot count enabled") << int(Slot::WhiteSpotCountCheckOn) << 0;
    }
    void defectCheckOnWhenNoCheckIs()
    {
        QFETCH(int, enabledCheck);
        QFETCH(int, defect);
        SysParam record;
        if (enabledCheck >= 0)
            record.slot[enabledCheck] = 1;
        record.ApplyRangeChecks();
        QCOMPARE(record.slot[Slot::DefectCheckOn], defect);
    }

    void ioModeDerivation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("sub");
        QTest::addColumn<int>("product");
        QTest::addColumn<int>("semi");
        QTest::addColumn<QString>("enabled");  // slots 119..122
        QTest::addColumn<int>("trigger0");
        QTest::addColumn<int>("trigger1");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("detectCount");
        QTest::addColumn<int>("subAfter");
        // Slots 121 and 122 start at 5 so that "left as they are" shows.
        QTest::newRow("standard, product, semi-automatic") << 0 << 0 << 1 << 1 << "1 1 5 5" << 0 << 2 << -1 << 2 << 0;
        QTest::newRow("standard, no product, automatic") << 0 << 9 << 0 << 0 << "0 1 5 5" << 0 << 0 << -1 << 2 << 9;
        QTest::newRow("two-colour, first side, product") << 1 << 0 << 1 << 0 << "1 1 0 0" << 0 << 2 << 1 << 4 << 0;
        QTest::newRow("two-colour, second side") << 1 << 1 << 0 << 1 << "0 0 0 1" << 0 << 3 << 0 << 4 << 1;
        QTest::newRow("two-colour, both sides") << 1 << 2 << 1 << 0 << "1 1 1 1" << 0 << 255 << -1 << 4 << 2;
        QTest::newRow("two-colour, sub-mode 7 acts as 0") << 1 << 7 << 0 << 0 << "0 1 0 0" << 0 << 2 << 1 << 4 << 0;
        QTest::newRow("turntable, first side, semi") << 2 << 0 << 0 << 1 << "0 1 0 0" << 0 << 2 << 1 << 4 << 0;
        QTest::newRow("turntable, first side, automatic") << 2 << 0 << 0 << 0 << "0 1 0 0" << 0 << 0 << 1 << 4 << 0;
        QTest::newRow("turntable, second side, automatic") << 2 << 1 << 1 << 0 << "0 0 1 1" << 3 << 3 << 0 << 4 << 1;
        QTest::newRow("turntable, second side, no product") << 2 << 1 << 0 << 0 << "0 0 0 1" << 3 << 3 << 0 << 4 << 1;
        QTest::newRow("turntable, second side, semi") << 2 << 1 << 0 << 1 << "0 0 0 1" << 3 << 2 << 0 << 4 << 1;
        QTest::newRow("turntable, both sides, semi") << 2 << 2 << 1 << 1 << "1 1 1 1" << 255 << 2 << -1 << 4 << 2;
        QTest::newRow("turntable, both sides, automatic") << 2 << 3 << 1 << 0 << "1 1 1 1" << 255 << 255 << -1 << 4 << 3;
    }
    void ioModeDerivation()
    {
        QFETCH(int, mode);
        QFETCH(int, sub);
        QFETCH(int, product);
        QFETCH(int, semi);
        SysParam record;
        record.slot[Slot::IoMode] = mode;
        record.slot[Slot::IoSubMode] = sub;
        record.slot[Slot::ProductDetection] = product;
        record.slot[Slot::SemiAuto] = semi;
        record.slot[Slot::PositionEnabled0 + 2] = 5;
        record.slot[Slot::PositionEnabled0 + 3] = 5;
        const int side = record.DeriveFromIoMode();
        QStringList enabled;
        for (int k = 0; k < 4; ++k)
            enabled << QString::number(record.slot[Slot::PositionEnabled0 + k]);
        QTEST(enabled.join(' '), "enabled");
        QTEST(record.slot[Slot::TriggerInput0], "trigger0");
        QTEST(record.slot[Slot::TriggerInput0 + 1], "trigger1");
        QTEST(side, "side");
        QTEST(record.DetectCountForIoMode(), "detectCount");
        QTEST(record.slot[Slot::IoSubMode], "subAfter");
    }

    // Load reads every key into its slots, save writes them back in the same order, a reload gives the
    // same record.
    void slotMapRoundTrip()
    {
        TestWorkDir dir;
        const SysparamRows rows = SlotNumberRows();
        QVERIFY(WriteSysparamFile("PARAM.db", rows));
        Store store("PARAM.db");
        SysParam first;
        QVERIFY(SysParam::Load(&first, store.query()));
        QCOMPARE(LanguageIndex, 2);
        QCOMPARE(DetectCount, 2);
        QCOMPARE(first.slot[Slot::IoModeChosen], 0);
        QVERIFY(SysParam::Save(&first, store.query()));

        const QMap<QString, QString> saved = ReadSysparamFile("PARAM.db");
        QCOMPARE(saved.size(), rows.size());
        for (const auto &row : rows) {
            if (row.first == "password")
                continue;
            QCOMPARE(saved.value(row.first), RepairedText(row.second));
        }
        QVERIFY(IsPasswordHash(saved.value("password").toLatin1().constData()));

        SysParam second;
        QVERIFY(SysParam::Load(&second, store.query()));
        QVERIFY(std::memcmp(first.slot, second.slot, sizeof(first.slot)) == 0);
        QVERIFY(CheckOperatorPassword(second, "secret"));
    }

    void saveWritesChosenIoModeAndLanguage()
    {
        TestWorkDir dir;
        QVERIFY(WriteSysparamFile("PARAM.db", SlotNumberRows()));
        Store store("PARAM.db");
        SysParam record;
        QVERIFY(SysParam::Load(&record, store.query()));
        record.slot[Slot::IoModeChosen] = 2;
        LanguageIndex = 1;
        QVERIFY(SysParam::Save(&record, store.query()));
        QVERIFY(Row("numFailDetect").startsWith("2 206 "));
        QCOMPARE(Row("system2").split(' ').value(12), QString("1"));
        QCOMPARE(DetectCount, 2);
    }

    void missingRowsInsertedWithDefaults()
    {
        TestWorkDir dir;
        QVERIFY(WriteSysparamFile("PARAM.db", {{"trigInDelay", "1 2 3 4 5 6 7 8"}}));
        Store store("PARAM.db");
        SysParam record;
        QVERIFY(SysParam::Load(&record, store.query()));
        const QMap<QString, QString> rows = ReadSysparamFile("PARAM.db");
        const QString zeros20 = QString("0 ").repeated(19) + "0";
        QCOMPARE(rows.value("system7"), QString("0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0"));
        for (const char *key : {"system8", "system9", "system10", "system11", "system12"})
            QCOMPARE(rows.value(key), zeros20);
        QCOMPARE(rows.value("mirror"), QString("0 ").repeated(15) + "0");
        QCOMPARE(rows.value("enable"), QString("1 1 1 1 1 1 1 1"));
        // Keys without a default row are not inserted.
        QCOMPARE(rows.size(), 9);
        // The running record keeps the constructor values until the next start.
        QCOMPARE(record.slot[Slot::RegularRecordMinutes], 30);
        QCOMPARE(record.slot[Slot::MultiSteps], 2);
        QCOMPARE(record.slot[Slot::TriggerDelay0 + 7], 8);
    }

    void allRowsMissingKeepsDefaults()
    {
        TestWorkDir dir;
        QVERIFY(WriteSysparamFile("PARAM.db", {}));
        Store store("PARAM.db");
        SysParam record;
        QVERIFY(SysParam::Load(&record, store.query()));
        QCOMPARE(record.slot[Slot::DefectCheckOn], 1);
        QCOMPARE(record.slot[Slot::CameraEnabled0 + 7], 1);
        QCOMPARE(record.slot[Slot::LocatorMaxOffset], 8000);
    }

    void shortSystem2LeavesLanguageZero()
    {
        TestWorkDir dir;
        LanguageIndex = 3;
        QVERIFY(WriteSysparamFile("PARAM.db", {{"system2", "1 5 4 0 0 0 0 0 0 0 0 0"}}));
        Store store("PARAM.db");
        SysParam record;
        record.slot[Slot::InputTimeoutSeconds] = 99;
        QVERIFY(SysParam::Load(&record, store.query()));
        QCOMPARE(LanguageIndex, 0);
        QCOMPARE(record.slot[Slot::SpareOutput3Role], 0);
        QCOMPARE(record.slot[Slot::LocatorMaxOffset], 8000);
        QCOMPARE(record.slot[Slot::ScreenOffSeconds], 0);
        QCOMPARE(record.slot[Slot::FrameRateIndex], 0);
        QCOMPARE(record.slot[Slot::InputTimeoutSeconds], 0);
        QCOMPARE(record.slot[Slot::TemplatesKept], 5);
    }

    void extraNumbersIgnoredAndNotSaved()
    {
        TestWorkDir dir;
        QVERIFY(WriteSysparamFile("PARAM.db", SlotNumberRows()));
        {
            Store store("PARAM.db");
            QSqlQuery q = store.query();
            QVERIFY(q.exec("UPDATE sysparam SET value = '1 2 3 4 5 6 7 8 9 10' WHERE name = 'trigInDelay'"));
            SysParam record;
            QVERIFY(SysParam::Load(&record, store.query()));
            QCOMPARE(record.slot[Slot::TriggerDelay0 + 7], 8);
            QCOMPARE(record.slot[Slot::TriggerInput0], 0);
            QVERIFY(SysParam::Save(&record, store.query()));
        }
        QCOMPARE(Row("trigInDelay"), QString("1 2 3 4 5 6 7 8"));
    }

    void passwordLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("taken");
        QTest::newRow("99 characters taken") << 99 << true;
        QTest::newRow("100 characters leave the field") << 100 << false;
        QTest::newRow("empty text taken") << 0 << true;
    }
    void passwordLength()
    {
        QFETCH(int, length);
        QFETCH(bool, taken);
        TestWorkDir dir;
        const QString text(length, 'x');
        QVERIFY(WriteSysparamFile("PARAM.db", {{"password", text}}));
        Store store("PARAM.db");
        SysParam record;
        std::strcpy(record.password(), "old");
        QVERIFY(SysParam::Load(&record, store.query()));
        QCOMPARE(QString::fromLatin1(record.password()), taken ? text : QString("old"));
    }

    void saveWithoutRowReportsFailure()
    {
        TestWorkDir dir;
        SysparamRows rows = SlotNumberRows();
        rows.removeAt(0);  // trigInDelay
        QVERIFY(WriteSysparamFile("PARAM.db", rows));
        Store store("PARAM.db");
        SysParam record;
        QVERIFY(SysParam::Load(&record, store.query()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no row trigInDelay"));
        QVERIFY(!SysParam::Save(&record, store.query()));
        QVERIFY(!ReadSysparamFile("PARAM.db").contains("trigInDelay"));
        QCOMPARE(Row("exposeTime"), QString("0 1 2 3"));
    }

    void cameraSerials_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("taken");
        QTest::newRow("unbound 0 reads empty") << "0" << false;
        QTest::newRow("8 characters not taken") << "ABCDEFGH" << false;
        QTest::newRow("9 characters taken") << "ABCDEFGHI" << true;
        QTest::newRow("99 characters taken") << QString(99, 'k') << true;
        QTest::newRow("100 characters not taken") << QString(100, 'k') << false;
    }
    void cameraSerials()
    {
        QFETCH(QString, stored);
        QFETCH(bool, taken);
        TestWorkDir dir;
        SysparamRows rows;
        for (int i = 0; i < 8; ++i)
            rows << qMakePair(QString("serialNB%1").arg(i), i == 3 ? stored : QString("0"));
        QVERIFY(WriteSysparamFile("SN.db", rows));
        Store store("SN.db");
        SysParam record;
        QVERIFY(SysParam::LoadCameraSerials(&record, store.query()));
        QCOMPARE(QString::fromLatin1(CameraSerials[3]), taken ? stored : QString());
        QCOMPARE(QString::fromLatin1(CameraSerials[0]), QString());
        QCOMPARE(record.slot[Slot::CameraSerialCount], taken ? 1 : 0);
    }

    void missingSerialRowsInsertedAsZero()
    {
        TestWorkDir dir;
        QVERIFY(WriteSysparamFile("SN.db", {{"serialNB1", "SERIAL-0001"}}));
        Store store("SN.db");
        SysParam record;
        QVERIFY(SysParam::LoadCameraSerials(&record, store.query()));
        QCOMPARE(QByteArray(CameraSerials[0]), QByteArray("0"));
        QCOMPARE(QByteArray(CameraSerials[1]), QByteArray("SERIAL-0001"));
        QCOMPARE(record.slot[Slot::CameraSerialCount], 1);
        const QMap<QString, QString> rows = ReadSysparamFile("SN.db");
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows.value("serialNB7"), QString("0"));
    }

    void groupIndexFile()
    {
        TestWorkDir dir;
        QVERIFY(WriteSysparamFile("PARAM.db", {}));
        Store store("PARAM.db");
        SysParam record;
        record.slot[Slot::GroupIndex] = 7;
        QVERIFY(SysParam::Load(&record, store.query()));
        QCOMPARE(record.slot[Slot::GroupIndex], 0);
        QFile created(dir.filePath("sysadd.txt"));
        QVERIFY(created.open(QIODevice::ReadOnly));
        QCOMPARE(created.readAll(), QByteArray("0"));
        created.close();

        for (const char *group : {"a", "b", "c", "default"})
            QVERIFY(QDir().mkpath(QString("paraGroup/") + group));
        QVERIFY(dir.writeFile("sysadd.txt", "3\n"));
        QVERIFY(SysParam::Load(&record, store.query()));
        QCOMPARE(record.slot[Slot::GroupIndex], 3);

        record.slot[Slot::GroupIndex] = 5;
        QVERIFY(SysParam::SaveGroupIndex(&record));
        QVERIFY(created.open(QIODevice::ReadOnly));
        QCOMPARE(created.readAll(), QByteArray("5\n"));
    }

    // A linked sysadd.txt is not read: group 0, written as a file of its own in the link's place; the
    // file the link leads to is never touched.
    void linkedGroupIndexFile_data()
    {
        QTest::addColumn<int>("way");
        const QStringList names = OutsideSentinel::WayNames();
        for (int i = 0; i < names.size(); ++i)
            QTest::newRow(qPrintable(names.at(i))) << i;
    }
    void linkedGroupIndexFile()
    {
        QFETCH(int, way);
        TestWorkDir dir;
        for (const char *group : {"a", "b", "c", "default"})
            QVERIFY(QDir().mkpath(QString("paraGroup/") + group));
        QVERIFY(WriteSysparamFile("PARAM.db", {}));
        OutsideSentinel outside("2\n");
        QVERIFY(outside.Link("sysadd.txt", OutsideSentinel::Way(way)));
        Store store("PARAM.db");
        SysParam record;
        MessageCapture messages;
        QVERIFY(SysParam::Load(&record, store.query()));
        QCOMPARE(record.slot[Slot::GroupIndex], 0);
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(!QFileInfo("sysadd.txt").isSymLink());
        QFile created("sysadd.txt");
        QVERIFY(created.open(QIODevice::ReadOnly));
        QCOMPARE(created.readAll(), QByteArray("0"));
        created.close();
        QVERIFY(!messages.texts(QtWarningMsg).isEmpty());
        QVERIFY(messages.texts(QtWarningMsg).first().startsWith("sysadd.txt is a symbolic link"));

        // Stored while a link stands in its place again.
        QVERIFY(QFile::remove("sysadd.txt"));
        QVERIFY(outside.Link("sysadd.txt", OutsideSentinel::Way(way)));
        record.slot[Slot::GroupIndex] = 3;
        QVERIFY(SysParam::SaveGroupIndex(&record));
        QVERIFY2(outside.Intact(), qPrintable(outside.Describe()));
        QVERIFY(created.open(QIODevice::ReadOnly));
        QCOMPARE(created.readAll(), QByteArray("3\n"));
    }

    // The index is a position in the list of group folders; anything else is group 0, said once.
    void groupIndexOutsideTheGroups_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("warning");
        QTest::newRow("the last group") << QByteArray("2\n") << 2 << "";
        QTest::newRow("an empty file is group 0") << QByteArray("") << 0 << "";
        QTest::newRow("99 with three groups")
            << QByteArray("99\n") << 0 << "sysadd.txt holds \"99\", not one of the 3 parameter groups; group 0 taken";
        QTest::newRow("3 with three groups")
            << QByteArray("3") << 0 << "sysadd.txt holds \"3\", not one of the 3 parameter groups; group 0 taken";
        QTest::newRow("-5") << QByteArray("-5\n") << 0
                            << "sysadd.txt holds \"-5\", not one of the 3 parameter groups; group 0 taken";
        QTest::newRow("beyond 32 bits") << QByteArray("99999999999\n") << 0
                                        << "sysadd.txt holds \"99999999999\", not one of the 3 parameter groups; group 0 taken";
        QTest::newRow("not a number") << QByteArray("1x\n") << 0
                                      << "sysadd.txt holds \"1x\", not one of the 3 parameter groups; group 0 taken";
    }
    void groupIndexOutsideTheGroups()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, index);
        QFETCH(QString, warning);
        TestWorkDir dir;
        for (const char *group : {"default", "mouldA", "mouldB"})
            QVERIFY(QDir().mkpath(QString("paraGroup/") + group));
        QVERIFY(QDir().mkpath("paraGroup/.backup-x"));  // hidden: no group
        QVERIFY(WriteSysparamFile("PARAM.db", {}));
        QVERIFY(dir.writeFile("sysadd.txt", file));
        Store store("PARAM.db");
        SysParam record;
        record.slot[Slot::GroupIndex] = 7;
        MessageCapture messages;
        QVERIFY(SysParam::Load(&record, store.query()));
        QCOMPARE(record.slot[Slot::GroupIndex], index);
        QCOMPARE(messages.texts(QtWarningMsg), warning.isEmpty() ? QStringList() : QStringList{warning});
        QCOMPARE(QFileInfo("sysadd.txt").size(), qint64(file.size()));  // the file stays as found
    }

    void lampLabelsByIoMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("outputs");
        QTest::newRow("standard") << 0 << "301 302 303 304 304" << "305 306 307 304 304";
        QTest::newRow("two-colour") << 1 << "301 302 376 377 304" << "305 378 307 304 304";
        QTest::newRow("turntable") << 2 << "379 380 381 382 304" << "378 306 307 304 304";
    }
    void lampLabelsByIoMode()
    {
        QFETCH(int, mode);
        TestWorkDir dir;
        LanguageIndex = 1;
        for (int row : {301, 302, 303, 304, 305, 306, 307, 376, 377, 378, 379, 380, 381, 382})
            TextTable[row * TextLanguages + 1] = QString::number(row);
        QVERIFY(WriteSysparamFile("PARAM.db", {{"numFailDetect", QString("%1 0 0 0 0 0 0 0").arg(mode)},
                                               {"system2", "0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0"}}));
        Store store("PARAM.db");
        SysParam record;
        QVERIFY(SysParam::Load(&record, store.query()));
        QStringList inputs, outputs;
        for (int i = 0; i < 5; ++i) {
            inputs << IoInputLabels[i];
            outputs << IoOutputLabels[i];
        }
        QTEST(inputs.join(' '), "inputs");
        QTEST(outputs.join(' '), "outputs");
        QVERIFY(IoInputLabels[5].isEmpty());
        QCOMPARE(DetectCount, mode == 0 ? 2 : 4);
    }

    void nameFileFillsSignalNamesLabelsByIoMode()
    {
        TestWorkDir dir;
        LanguageIndex = 0;
        TextTable[303 * TextLanguages] = "托退终";
        QVERIFY(dir.writeFile("name.txt", "门\nB\n"));
        QVERIFY(WriteSysparamFile("PARAM.db", {}));
        Store store("PARAM.db");
        SysParam record;
        QVERIFY(SysParam::Load(&record, store.query()));
        QCOMPARE(IoSignalNames[0], QString("门"));
        QCOMPARE(IoSignalNames[1], QString("B"));
        QCOMPARE(IoSignalNames[2], QString());
        QCOMPARE(IoInputLabels[2], QString("托退终"));
    }
};

QTEST_GUILESS_MAIN(TestSysParam)
#include "tst_sysparam.moc"
