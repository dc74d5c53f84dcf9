// Encoding of counters, verdicts and temperatures into read-table blocks, and their publication.
#include "plant/cycle/modbusregistermap.h"

#include "plant/cycle/productioncounters.h"
#include "core/system/globals.h"
#include "devices/io/modbusserver.h"

// Encodes production data as lists of 16-bit registers and hands them to the Modbus server. The
// block builders depend only on their arguments, while the Write methods pass their results on.
// Running state and verdicts are also kept as members, because a change of the board's presence
// publishes both again without new data.
void ModbusRegisterMap::Append32(QVector<quint16> *block, quint32 value)
{
    block->append(static_cast<quint16>(value >> 16));
    block->append(static_cast<quint16>(value & 0xFFFF));
}

QVector<quint16> ModbusRegisterMap::CountBlock(const ProductionCounters &counters, int cameraCount)
{
    // Keeps the loop inside the MaxCameras array elements; a negative count leaves just the six
    // mould registers.
    cameraCount = qBound(0, cameraCount, MaxCameras);
    QVector<quint16> block;
    // Two cameras give 56 - 50 + 6 * 2 = 18 registers.
    block.reserve(CameraCounts0 - Counts + CameraCountsStride * cameraCount);
    Append32(&block, counters.mouldsTotal);
    Append32(&block, counters.mouldsNg);
    Append32(&block, ProductionCounters::Ok(counters.mouldsTotal, counters.mouldsNg));
    for (int c = 0; c < cameraCount; ++c) {
        Append32(&block, counters.cameraTotal[c]);
        Append32(&block, counters.cameraNg[c]);
        Append32(&block, ProductionCounters::Ok(counters.cameraTotal[c], counters.cameraNg[c]));
    }
    return block;
}

QVector<quint16> ModbusRegisterMap::TemperatureBlock(const QVector<int> &temperatures)
{
    QVector<quint16> block;
    block.reserve(2 * temperatures.size());
    // A negative value travels as two's complement: -5 becomes 0xFFFF, 0xFFFB.
    for (int value : temperatures)
        Append32(&block, static_cast<quint32>(value));
    return block;
}

QVector<quint16> ModbusRegisterMap::VerdictBlock(const QVector<CameraVerdict> &cameras)
{
    auto code = [](bool ok) { return ok ? VerdictOk : VerdictNg; };
    // Starting from true, an empty camera list yields three OK registers.
    bool overall = true, ordinary = true, temperature = true;
    for (const CameraVerdict &v : cameras) {
        overall = overall && v.overallOk;
        ordinary = ordinary && v.ordinaryOk;
        temperature = temperature && v.temperatureOk;
    }
    QVector<quint16> block{code(overall), code(ordinary), code(temperature)};
    for (const CameraVerdict &v : cameras)
        block << code(v.overallOk) << code(v.ordinaryOk) << code(v.temperatureOk);
    return block;
}

void ModbusRegisterMap::WriteCounts(const ProductionCounters &counters, int cameraCount)
{
    server_->SetRegisters(Counts, CountBlock(counters, cameraCount));
}

void ModbusRegisterMap::WriteTemperatures(const QVector<int> &temperatures)
{
    QVector<quint16> block = TemperatureBlock(temperatures);
    // Taken before padding: after three values (6 registers), a single value is padded from 2 to
    // 6, yet 2 is remembered, since the other four now hold zero.
    const int written = block.size();
    if (block.size() < temperatureRegisters_)
        block.resize(temperatureRegisters_);  // zero-filled
    temperatureRegisters_ = written;
    if (!block.isEmpty())
        server_->SetRegisters(Temperatures0, block);
}

void ModbusRegisterMap::WriteVerdicts(const QVector<CameraVerdict> &cameras)
{
    verdicts_ = VerdictBlock(cameras);
    // A verdict written during an absence lifts the withholding for the rest of that absence.
    judgedWhileAway_ = boardAway_;
    PublishVerdicts();
}

void ModbusRegisterMap::SetRunning(bool running)
{
    running_ = running;
    PublishRunning();
}

void ModbusRegisterMap::SetBoardAway(bool away)
{
    // A repeated report must not reset judgedWhileAway_, which would blank a verdict judged during
    // this absence.
    if (away == boardAway_)
        return;
    boardAway_ = away;
    // Leaving hides the older verdicts; returning shows the stored ones again.
    judgedWhileAway_ = false;
    PublishRunning();
    PublishVerdicts();
}

void ModbusRegisterMap::PublishRunning()
{
    server_->SetRegister(Running, running_ && !boardAway_ ? 1 : 0);
}

void ModbusRegisterMap::PublishVerdicts()
{
    if (verdicts_.isEmpty())
        return;
    const bool withheld = boardAway_ && !judgedWhileAway_;
    // The zeros match the stored block's length, so every register of that block is covered.
    server_->SetRegisters(Verdicts, withheld ? QVector<quint16>(verdicts_.size(), 0) : verdicts_);
}

void ModbusRegisterMap::SetNgStopPosition(int position) { server_->SetRegister(NgStopPosition, position); }

void ModbusRegisterMap::SetGroupIndex(int index) { server_->SetRegister(GroupIndex, index); }
