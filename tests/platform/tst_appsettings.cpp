// Installation settings: built-in defaults, values from the INI file, reload.
#include <QtTest>

#include "platform/appsettings.h"
#include "testworkdir.h"

class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    void missingFileGivesDefaults()
    {
        TestWorkDir dir;
        QCOMPARE(AppSettings::Value("modbus/port", 502).toInt(), 502);
    }
    void fileOverridesDefaultsAfterReload()
    {
        TestWorkDir dir;
        QVERIFY(dir.writeFile(AppSettings::FileName(), "[modbus]\nport=1502\n"));
        AppSettings::Reload();
        QCOMPARE(AppSettings::Value("modbus/port", 502).toInt(), 1502);
        QCOMPARE(AppSettings::Value("modbus/listenAddress", "0.0.0.0").toString(), QString("0.0.0.0"));
    }
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
