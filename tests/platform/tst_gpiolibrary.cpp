// The board GPIO set-up at start with the stand-in library present, absent or incomplete, and SetLed.
#include <QtTest>

#include "core/system/boardhelpers.h"
#include "core/system/globals.h"
#include "messagecapture.h"
#include "platform/gpiolibrary.h"
#include "stublibraries.h"

namespace {
// The stand-in's own controls.
struct Stub {
    explicit Stub(const QString &name) : library(StubPath(name))
    {
        configure = reinterpret_cast<void (*)(uint16_t, uint16_t)>(library.resolve("LdioStub_Configure"));
        writeCount = reinterpret_cast<int (*)()>(library.resolve("LdioStub_WriteCount"));
        lastLine = reinterpret_cast<int (*)()>(library.resolve("LdioStub_LastLine"));
        lastLevel = reinterpret_cast<int (*)()>(library.resolve("LdioStub_LastLevel"));
    }
    QLibrary library;
    void (*configure)(uint16_t, uint16_t) = nullptr;
    int (*writeCount)() = nullptr;
    int (*lastLine)() = nullptr;
    int (*lastLevel)() = nullptr;
};
}  // namespace

class TestGpioLibrary : public QObject
{
    Q_OBJECT
private slots:
    void init() { GpioLibrary::Reset(GpioEnabled); }

    void presentLibraryEnablesLeds()
    {
        Stub stub("LDIO_DLL.dll");
        QVERIFY2(stub.configure, qPrintable(stub.library.errorString()));
        stub.configure(0, 1);
        MessageCapture log;
        QVERIFY(GpioLibrary::SetUp(StubPath("LDIO_DLL.dll"), GpioEnabled));
        QVERIFY(GpioEnabled);
        QCOMPARE(log.texts(), QStringList{"初始化成功"});

        log.clear();
        SetLed(1, 0);
        QCOMPARE(log.texts(), QStringList{"LED 3 红色 0"});
        QCOMPARE(stub.writeCount(), 1);
        QCOMPARE(stub.lastLine(), 1);
        QCOMPARE(stub.lastLevel(), 0);
    }

    void ledColourLines_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LED 3 green on") << 0 << 0 << QStringList{"LED 3 绿色 0"};
        QTest::newRow("LED 2 green off") << 2 << 1 << QStringList{"LED 2 绿色 1"};
        QTest::newRow("LED 2 red on") << 3 << 0 << QStringList{"LED 2 红色 0"};
        QTest::newRow("other line: no colour line") << 7 << 1 << QStringList();
    }
    void ledColourLines()
    {
        QFETCH(int, line);
        QFETCH(int, level);
        Stub stub("LDIO_DLL.dll");
        QVERIFY2(stub.configure, qPrintable(stub.library.errorString()));
        stub.configure(0, 1);
        QVERIFY(GpioLibrary::SetUp(StubPath("LDIO_DLL.dll"), GpioEnabled));
        MessageCapture log;
        SetLed(line, level);
        QTEST(log.texts(), "lines");
        QCOMPARE(stub.lastLine(), line);
    }

    void failingWriteIsLogged()
    {
        Stub stub("LDIO_DLL.dll");
        QVERIFY2(stub.configure, qPrintable(stub.library.errorString()));
        stub.configure(0, 0);
        QVERIFY(GpioLibrary::SetUp(StubPath("LDIO_DLL.dll"), GpioEnabled));
        MessageCapture log;
        SetLed(0, 1);
        QCOMPARE(log.texts(), (QStringList{"LED 3 绿色 1", "LED 写入失败"}));
        QCOMPARE(stub.writeCount(), 1);
    }

    void absentLibrary()
    {
        MessageCapture log;
        QVERIFY(!GpioLibrary::SetUp(StubPath("absent/LDIO_DLL.dll"), GpioEnabled));
        QVERIFY(!GpioEnabled);
        const QStringList lines = log.texts();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(QRegularExpression("^LDIO_DLL\\.dll 加载失败: \".+\"$").match(lines.first()).hasMatch(),
                 qPrintable(lines.first()));
        log.clear();
        SetLed(3, 1);
        QCOMPARE(log.texts(), (QStringList{"LED 2 红色 1", "LD GPIO J6412 LED 因初始化失败, 导致写入失败"}));
    }

    void failingInitialisationIsSilent()
    {
        Stub stub("LDIO_DLL.dll");
        QVERIFY2(stub.configure, qPrintable(stub.library.errorString()));
        stub.configure(0xFFFF, 1);
        MessageCapture log;
        QVERIFY(!GpioLibrary::SetUp(StubPath("LDIO_DLL.dll"), GpioEnabled));
        QVERIFY(!GpioEnabled);
        QCOMPARE(log.texts(), QStringList());
        SetLed(0, 0);
        QCOMPARE(stub.writeCount(), 0);
    }

    void missingFunction_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no GPIO_Ver") << "LDIO_DLL_without_GPIO_Ver.dll" << QStringList{"GPIO_Ver 函数解析失败"};
        QTest::newRow("no GPIO_Init") << "LDIO_DLL_without_GPIO_Init.dll" << QStringList{"GPIO_Init 函数解析失败"};
        QTest::newRow("no GPIO_Read") << "LDIO_DLL_without_GPIO_Read.dll"
                                      << QStringList{"初始化成功", "GPIO_Read 函数解析失败"};
        QTest::newRow("no GPIO_Write") << "LDIO_DLL_without_GPIO_Write.dll"
                                       << QStringList{"初始化成功", "GPIO_Write 函数解析失败"};
    }
    void missingFunction()
    {
        QFETCH(QString, library);
        MessageCapture log;
        QVERIFY(!GpioLibrary::SetUp(StubPath(library), GpioEnabled));
        QVERIFY(!GpioEnabled);
        QTEST(log.texts(), "lines");
    }
};

QTEST_GUILESS_MAIN(TestGpioLibrary)
#include "tst_gpiolibrary.moc"
