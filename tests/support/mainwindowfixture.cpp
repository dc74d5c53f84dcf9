// Main-window test fixture.
#include "mainwindowfixture.h"

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "mainwindow/mojuwizard.h"
#include "platform/appsettings.h"
#include "core/params/parametermanager.h"
#include "core/system/globals.h"
#include "devices/cameras/cameradriver.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/iothread.h"
#include "fakecamera.h"

namespace {
const QByteArray BaseSettings =
    "[io]\nserialDevice=no-such-tty\n"
    "[modbus]\nport=0\nlistenAddress=127.0.0.1\n"
    "[board]\nbacklightFile=backlight\nmountsFile=no-mounts\n"
    // The thermal camera driver looks where nothing listens unless a test starts a fake camera there.
    "[fotric]\naddresses=127.0.0.253\n";
}

MainWindowFixture::MainWindowFixture()
{
    LanguageIndex = 0;
    for (int i = 0; i < 10; ++i)
        record_.slot[Slot::OutputPolarity0 + i] = 0;
    record_.slot[Slot::TemplatesKept] = 10;
    DetectCount = 2;
    if (!IoMutex)
        IoMutex = new QMutex;
    if (!FailImageMutex)
        FailImageMutex = new QMutex;
    IoInputWord = 0;
    IoOutputWord = -1;
    settings_ = BaseSettings;
    writeSettings(QByteArray());
    ResetCameraRegistry();
    // No vendor driver looks for real devices (GigE discovery would broadcast); addCameras puts fakes in.
    CameraDriverList().clear();
}

MainWindowFixture::~MainWindowFixture()
{
    destroy();
    ResetCameraRegistry();
    CameraDriverList().clear();
    if (paramStore_) {
        QSqlDatabase::database(QString::fromLatin1(ParameterManager::ParamConnection), false).close();
        QSqlDatabase::removeDatabase(QString::fromLatin1(ParameterManager::ParamConnection));
    }
}

void MainWindowFixture::useIoDevice(const QString &device)
{
    // A line more: a device name as long as the stand-in's (/dev/pts/10) must not leave a file of the
    // same size and time, which the settings cache takes for the one it read.
    settings_.replace("serialDevice=no-such-tty", "serialDevice=" + device.toUtf8() + "\n; the test's board");
    writeSettings(QByteArray());
}

void MainWindowFixture::useThermalCameraAddresses(const QByteArray &addresses)
{
    settings_.replace("addresses=127.0.0.253", "addresses=" + addresses);
    writeSettings(QByteArray());
}

void MainWindowFixture::writeSettings(const QByteArray &extraLines)
{
    settings_ += extraLines;
    dir_.writeSettings(settings_);
}

MoJuWizard *MainWindowFixture::build(const QList<ModalAnswer::Action> &answers, ModalAnswer::Before whileFirstBox)
{
    ModalAnswer answer(answers.value(0, ModalAnswer::Cancel), std::move(whileFirstBox), 3000);
    for (int i = 1; i < answers.size(); ++i)
        answer.Then(answers.at(i));
    window_.reset(new MoJuWizard());
    boxTexts_ = answer.texts();
    return window_.data();
}

std::shared_ptr<FakeCamera::Bench> MainWindowFixture::addCameras(const QList<QByteArray> &keys, int width, int height)
{
    auto bench = std::make_shared<FakeCamera::Bench>();
    bench->keys = keys;
    bench->width = width;
    bench->height = height;
    CameraDriverList().clear();
    CameraDriverList().append({0x8, [bench] { return new FakeCamera(QStringLiteral("fake_IID"), bench); }});
    return bench;
}

void MainWindowFixture::destroy()
{
    window_.reset();
}

bool MainWindowFixture::openParamStore()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::fromLatin1(ParameterManager::ParamConnection));
    db.setDatabaseName(dir_.filePath(QString::fromLatin1(ParameterManager::ParamFile)));
    paramStore_ = true;
    return db.open() && SysParam::CreateParamTable(QSqlQuery(db), record_);
}

bool MainWindowFixture::ParamStoreOpen()
{
    return QSqlDatabase::contains(QString::fromLatin1(ParameterManager::ParamConnection)) &&
           QSqlDatabase::database(QString::fromLatin1(ParameterManager::ParamConnection), false).isOpen();
}

QStringList MainWindowFixture::RecordRows(const QString &file)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixtureRecordRead"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT recordtime, recordpassword, remarks FROM RECORD ORDER BY rowid"));
            while (query.next())
                rows << QStringLiteral("%1|%2|%3").arg(query.value(0).toString(), query.value(1).toString(),
                                                      query.value(2).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixtureRecordRead"));
    return rows;
}
