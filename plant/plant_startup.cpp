// The plant's start-up, in its order: before the screens the stores, the operator log, the start-up copies
// of the record, the IO port, Modbus, the day checks, the cameras and their stations, Modbus serving; once
// the screens are built the pictures, the LEDs, the hold or detection, the cycle, the start's log lines and
// Modbus running; then the IO thread, with the close held until the cycle has read the board's first inputs.
#include "plant/plant.h"

#include <QDateTime>
#include <QDir>
#include <QTimer>

#include "core/params/parametermanager.h"
#include "core/params/sysparam.h"
#include "core/system/boardhelpers.h"
#include "core/text/texttable.h"
#include "devices/cameras/cameradriver.h"
#include "devices/cameras/camerainterface.h"
#include "devices/cameras/cameraregistry.h"
#include "devices/io/controlport.h"
#include "plant/cycle/cycleverdict.h"
#include "plant/cycle/machinecycle.h"
#include "plant/cycle/operatoralerts.h"
#include "plant/databaseflush.h"
#include "plant/groupmoves.h"
#include "plant/operatorlog.h"
#include "plant/paramrepairnotice.h"
#include "platform/osactions.h"
#include "results/pendingpictures.h"
#include "results/picturefolders.h"
#include "results/resstatisticsstore.h"
#include "results/resultdatabase.h"
#include "results/resultwriter.h"
#include "results/savefialimagethread.h"

void Plant::Start(const SysParam &record, std::function<int()> level, const std::function<void()> &beforeCameras)
{
    OpenResultStore();
    state_.pendingCameraMask[0] = state_.pendingCameraMask[1] = 0;
    OpenOperatorLog(std::move(level));
    // Start-up copies of the record (changes need a restart).
    state_.statisticsOn = record.slot[Slot::StatisticsScreenOn] != 0;
    state_.ngPicturesKept = record.slot[Slot::NgPicturesKept];
    state_.okPicturesKept = record.slot[Slot::OkPicturesKept];
    ioPortIndex = record.slot[Slot::SerialPortIndex];
    state_.currentPosition = record.slot[Slot::ProductDetection] == 1 ? 0 : 1;
    // The side of IO modes 1 and 2 as their sub-mode asks for it (the cycle sets it afresh later).
    const int ioMode = record.slot[Slot::IoMode];
    state_.side = (ioMode == 1 || ioMode == 2) && record.slot[Slot::IoSubMode] == 1 ? 0 : 1;
    OpenIoPort();
    OpenModbus();
    MakeDayFolders();
    // The date of the current operator log (a log of an earlier day moves away now), the day of the
    // result statistics.
    operatorLog_->StartDayCheck();
    CheckNewDay();
    // The camera binding writes its lines to the operator log too.
    CameraOperatorLog = [this](const QString &line) { InsertRecord(line); };

    if (beforeCameras)
        beforeCameras();

    // Every camera class is tried; the devices found, or the simulated ones when none opens.
    CameraVendorMask = AllCameraVendors();
    EnumerateCameras();
    OpenCameras(&record);
    OpenStations(OpenedCameras);
    // The counters from "count.txt"; Modbus serves from here on, also while a question of the start waits.
    cycle_->verdict().CountRead();
    ServeModbus();
}

Plant::StartNotices Plant::StartRunning()
{
    PreparePictures();
    for (int line = Led::Count - 1; line >= 0; --line)
        SetLed(line, Led::Dark);
    StartNotices notices;
    notices.lost = ParameterManager::RecordLost();
    DecideHold(notices.lost);
    StartCycle();
    InsertRecord(TextRow(TextStarted).arg(CameraCount));
    LogRecordFound(notices);
    ApplyFrameRate();
    PublishStart();
    LogGroupSwitchFound(notices);
    return notices;
}

void Plant::PreparePictures()
{
    ClearPictureStates();
    PictureFolders::MakeAll(CameraCount, MaxPositions);
    for (int c = 0; c < CameraCount; ++c) {
        int width = 0, height = 0;
        OpenedCameras.at(c)->GetImageSize(&width, &height);
        AllocatePendingPictures(c, width, height);
    }
    gpSaveFialImageThread = new SaveFialImageThread();
    gpSaveFialImageThread->SetKeepCounts(state_.ngPicturesKept, state_.okPicturesKept);
    gpSaveFialImageThread->start();
}

void Plant::DecideHold(const QList<ParamRepairNote::Entry> &lost)
{
    // Nothing is judged without a usable record; a run before that restarted while held stays held.
    if (ParameterManager::LastOpenProblem() != ParameterManager::ParamFailure::None)
        HoldWithoutRecord();
    else if (!lost.isEmpty())
        HoldForLostRecord();
    else if (!HoldAsBeforeRestart())
        StartDetectHoldingClose();
}

void Plant::LogRecordFound(StartNotices &notices)
{
    QString detail;
    const ParameterManager::ParamFailure problem = ParameterManager::LastOpenProblem(&detail);
    if (heldWithoutRecord_ && problem == ParameterManager::ParamFailure::None && !notices.lost.isEmpty()) {
        // Its operator-log line is the repair's own (ParamRepairNotice).
        notices.heldText = ParamRepairNotice::LostText(notices.lost) + QLatin1Char('\n') + TextRow(TextLostHeld);
        qCritical().noquote() << "a repair of PARAM.db recovered nothing of what it held ("
                              << ParamRepairNote::Names(notices.lost) << "); the machine is held";
    } else if (heldWithoutRecord_) {
        notices.heldText = UnusableRecordText(int(problem));
        qCritical().noquote() << "no usable system-parameter record (" << detail << "); the machine is held";
        InsertRecord(notices.heldText);
    }
    notices.repaired = ParamRepairNotice(operatorLog_.get()).Log();
    // Those that hold the machine for what they lost are told by the hold's box.
    for (const QString &name : ParamRepairNote::Names(notices.lost))
        notices.repaired.removeAll(name);
}

void Plant::LogGroupSwitchFound(StartNotices &notices)
{
    // A record that start-up did not act on (outside the working folder, unreadable).
    GroupMoves::Refusal refusal;
    if (GroupMoves::PendingRefusal(&refusal)) {
        notices.refusedGroup = GroupMoves::RefusalText(refusal);
        InsertRecord(notices.refusedGroup);
        GroupMoves::RefusalTold();
    }
    // A group switch that this start finished (naming who asked for it), an index that could not be stored.
    QString doneLine;
    if (GroupMoves::PendingDoneLine(&doneLine)) {
        InsertRecord(doneLine);
        GroupMoves::DoneLineTold();
    }
    QString indexLine;
    if (GroupMoves::PendingIndexLine(&indexLine)) {
        InsertRecord(indexLine);
        GroupMoves::IndexLineTold();
    }
}

void Plant::OpenResultStore()
{
    ResStatisticsStore::SetOpenFailureHandler([this](int textRow) {
        alerts_.WarnModal(TextRow(textRow));
        OsActions::instance()->Reboot();
    });
    gpResStatisticsStore = new ResStatisticsStore();
}

void Plant::OpenOperatorLog(std::function<int()> level)
{
    operatorLog_ = std::make_unique<OperatorLog>();
    operatorLog_->SetLevelSource(std::move(level));
    operatorLog_->Open();
    // Change lines that a power cut kept from the log after their change was stored, before the day check
    // moves this day's file away.
    operatorLog_->WriteStaged(ParameterManager::instance()->ParamQuery());
    // A damaged result database moved aside (at start-up or later by the writer) is told to the operator.
    const auto logSetAside = [this] {
        for (const QString &aside : ResultDatabase::TakeSetAside())
            InsertRecord(OperatorLog::DamagedFileText(aside));
    };
    connect(ResultWriter::instance(), &ResultWriter::fileSetAside, this, logSetAside, Qt::QueuedConnection);
    logSetAside();
}

void Plant::OpenIoPort()
{
    controlPort = new ControlPort();
    controlPort->setParent(this);
    controlPort->SetOutput(CycleState::OutputClose, true);
    controlPort->PublishOutputs();
    connect(controlPort, &ControlPort::boardConnectedChanged, this, &Plant::OnBoardConnectedChanged);
    if (!controlPort->BoardConnected())
        InsertRecord(TextRow(TextBoardPortRefused).arg(controlPort->PortText()));
    SetRestartSteps({[this] { HoldForRestart(); }, [this] { LetGoForRestart(); },
                     [this] { TakeBackAfterRestart(); }, [this] { return NoteHoldForRestart(); }});
    OsActions::SetBeforeMachineEnd([this] { HoldForMachineEnd(); });
}

void Plant::MakeDayFolders()
{
    QDir().mkpath(recordFolder);
    QDir().mkpath(statsFolder);
}

void Plant::StartCycle()
{
    for (bool &flag : state_.outputNg)
        flag = false;
    state_.queuedPosition = DetectCount;
    state_.doNotCount = false;
    timers_[CycleTimer::Run]->start(RunStartMs);
    // An output change runs the next step at once.
    connect(controlPort, &ControlPort::sigIOChange, this, [this] { timers_[CycleTimer::Run]->start(1); },
            Qt::QueuedConnection);
    dayCheckTimer_->start(OperatorLog::CheckIntervalMs);
    ledBlinkTimer_->start(LedBlinkMs);
    state_.lastCycleTime = 0;
    state_.cycleStartTime = QDateTime::currentMSecsSinceEpoch() / 100;
}

void Plant::StartIOThread()
{
    // The run's first word holds the close as while a check is pending, until the cycle has seen the
    // board's inputs: the word the board kept from before (a restart in place, a cut) or its power-on
    // word is not replaced by one that allows the close on a mould nobody has looked at.
    firstInputsPending_ = state_.detectionState != CycleState::DetectStopped;
    UpdateHeldOutputs();
    controlPort->StartIOThread(this, &Plant::Run);
}

void Plant::Run()
{
    // Asked before the step: when true, the step reads the inputs the board reported.
    const bool inputsRead = firstInputsPending_ && controlPort->InputsRead();
    cycle_->Run();
    if (inputsRead)
        TakeFirstInputs();
}

void Plant::TakeFirstInputs()
{
    // An edge of the first inputs still in its debounce starts its check later: the close waits for it.
    for (int j = 0; j < CycleState::TriggerInputs; ++j) {
        if (TimerActive(CycleTimer::Debounce0 + j))
            return;
    }
    // A mould found open has started its check as any mould-open edge does, which holds the close
    // until its verdict; a mould found closed lets the close through now.
    firstInputsPending_ = false;
    UpdateHeldOutputs();
    qInfo("the IO board's first inputs are read: the mould close follows the cycle");
}
