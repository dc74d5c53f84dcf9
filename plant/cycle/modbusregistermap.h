// What the supervisory system reads over Modbus: the running state, the NG stop position, the parameter
// group, the counters, the verdicts and the measured temperatures, encoded into the server's read table.
#pragma once

#include <QVector>
#include <QtGlobal>

class ModbusServer;
class ProductionCounters;

class ModbusRegisterMap
{
public:
    // Read registers.
    static constexpr int Running = 0;          // 1 detection running, 0 stopped by the operator
    static constexpr int NgStopPosition = 1;   // 0 none, 1 product position, 2 cavity position
    static constexpr int GroupIndex = 2;       // current parameter group
    static constexpr int Counts = 50;          // moulds total, NG, total - NG; then 6 per camera
    static constexpr int CameraCounts0 = 56;
    static constexpr int CameraCountsStride = 6;
    static constexpr int Verdicts = 150;       // any NG, any ordinary NG, any temperature NG; 3 per camera
    static constexpr int CameraVerdicts0 = 153;
    static constexpr int Temperatures0 = 200;  // 2 per measured value
    // Write registers (commands).
    static constexpr int CommandClearCounts = 0;
    static constexpr int CommandGroupSwitch = 1;

    // Verdict register values.
    static constexpr quint16 VerdictOk = 1;
    static constexpr quint16 VerdictNg = 2;

    struct CameraVerdict {
        bool overallOk = true;
        bool ordinaryOk = true;
        bool temperatureOk = true;
    };

    // A 32-bit value as two registers, high half first.
    static void Append32(QVector<quint16> *block, quint32 value);

    // Registers 50 up to 55 + 6 * cameraCount (cameras beyond cameraCount are left out); the differences
    // total - NG wrap in 32 bits.
    static QVector<quint16> CountBlock(const ProductionCounters &counters, int cameraCount);
    // Registers 200 on: two per value, in list order.
    static QVector<quint16> TemperatureBlock(const QVector<int> &temperatures);
    // Registers 150 up to 152 + 3 * number of cameras.
    static QVector<quint16> VerdictBlock(const QVector<CameraVerdict> &cameras);

    explicit ModbusRegisterMap(ModbusServer *server) : server_(server) {}

    // Each block goes in with one call, so a reader never sees half of an update.
    void WriteCounts(const ProductionCounters &counters, int cameraCount);
    // The registers of an earlier, longer list read 0 (nothing measured), so none holds a value of an
    // earlier check.
    void WriteTemperatures(const QVector<int> &temperatures);
    void WriteVerdicts(const QVector<CameraVerdict> &cameras);
    void SetRunning(bool running);
    void SetNgStopPosition(int position);
    void SetGroupIndex(int index);
    // While the IO board is away the machine's moulds are not judged: register 0 reads 0, as while
    // detection is stopped, and the verdict registers read 0, nothing judged, until a verdict is written
    // (a manual capture judges without the board). The running state set meanwhile is read when the
    // board is back.
    void SetBoardAway(bool away);

private:
    void PublishRunning();
    void PublishVerdicts();

    ModbusServer *server_;
    int temperatureRegisters_ = 0;  // registers the last temperature list wrote
    bool running_ = false;
    QVector<quint16> verdicts_;  // the last verdicts written, empty before the first
    bool boardAway_ = false;
    bool judgedWhileAway_ = false;
};
