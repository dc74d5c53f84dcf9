// GenICam feature writes that clamp like the library's setters and say what did not take.
#include "devices/cameras/genicamfeaturewriter.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

#include "core/system/repeatlimiter.h"
#include "platform/genicamdevice.h"

namespace {
// A lost or closed device fails every call at once; its loss is said by the loss line, not per feature.
bool DeviceGone(quint32 code) { return code == GenICamDevice::ErrorNoAnswer || code == GenICamDevice::ErrorNotOpen; }
// "range 10 to 1000000; 1000000": the clamp, for the warning.
QString Clamp(const QString &min, const QString &max, const QString &sent)
{
    return QStringLiteral("range %1 to %2; %3").arg(min, max, sent);
}
}  // namespace

// Keeps references to the device and the limiter, so both must outlive the writer. The limiter
// belongs to the caller, which lets short-lived writers share one memory of what has been said.
GenICamFeatureWriter::GenICamFeatureWriter(GenICamDevice &device, const QString &serial, RepeatLimiter &warnings)
    : device_(device), serial_(serial), warnings_(warnings)
{
}

QString GenICamFeatureWriter::Number(double value)
{
    // Whole numbers take this branch because six significant digits would write 1000000 as
    // "1e+06". Below 1e15 the conversion to qint64 is exact.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 6);
}

QString GenICamFeatureWriter::Reason(quint32 code) const
{
    // This is the message of the device's last failure, so Reason has to be called before anything
    // else is asked of the device.
    const QString message = device_.LastMessage();
    const QString hex = QStringLiteral("%1").arg(code, 8, 16, QLatin1Char('0'));
    return message.isEmpty() ? GenICamDevice::DescribeError(code) : QStringLiteral("%1 (%2)").arg(message, hex);
}

void GenICamFeatureWriter::Say(const char *name, const QString &asked, const QString &line)
{
    // The key is the value asked for, not the one written: two different values clamped to the
    // same maximum give two warnings.
    if (warnings_.First(QString::fromLatin1(name), asked))
        qWarning().noquote() << QStringLiteral("camera %1: %2").arg(serial_, line);
}

bool GenICamFeatureWriter::Outcome(const char *name, const QString &asked, quint32 code, const QString &clamped)
{
    const QString feature = QString::fromLatin1(name);
    if (code == GenICamDevice::Ok) {
        // A clamped write succeeds but does not forget the feature; otherwise every push of the
        // same value would warn again.
        if (clamped.isEmpty())
            warnings_.Forget(feature);
        else
            Say(name, asked, QStringLiteral("\"%1\" %2 is outside the camera's %3 set instead").arg(feature, asked, clamped));
        return true;
    }
    // Returns before Say, so the loss uses up no warning and a real refusal of this value is still
    // reported after a reconnect.
    if (DeviceGone(code))
        return false;
    Say(name, asked,
        QStringLiteral("\"%1\" not set to %2%3: %4")
            .arg(feature, asked, clamped.isEmpty() ? QString() : QStringLiteral(" (outside the camera's %1 not set either)").arg(clamped),
                 Reason(code)));
    return false;
}

bool GenICamFeatureWriter::FloatBounds(const char *name, const QString &asked, double *min, double *max)
{
    // The null pointer stands for the current value, which is not wanted here.
    return BoundsRead(name, asked, device_.GetFloat(name, nullptr, min, max));
}

bool GenICamFeatureWriter::IntBounds(const char *name, const QString &asked, qint64 *min, qint64 *max)
{
    return BoundsRead(name, asked, device_.GetInt(name, nullptr, min, max));
}

bool GenICamFeatureWriter::BoundsRead(const char *name, const QString &asked, quint32 code)
{
    if (code == GenICamDevice::Ok)
        return true;
    if (!DeviceGone(code))
        Say(name, asked, QStringLiteral("\"%1\" not set to %2, its range is unknown: %3")
                             .arg(QString::fromLatin1(name), asked, Reason(code)));
    return false;
}

// Example: with a range of 10 to 1000000, a value of 2000000 is written as 1000000; the result is
// true, and the warning names both numbers.
bool GenICamFeatureWriter::Float(const char *name, double value)
{
    const QString asked = Number(value);
    double min = 0, max = 0;
    if (!FloatBounds(name, asked, &min, &max))
        return false;
    // As the library's setters: below the range is its minimum, above it its maximum.
    double sent = value;
    // Written as a negation so that a value that is not a number also ends up at the minimum.
    if (!(sent >= min))
        sent = min;
    if (sent > max)
        sent = max;
    // A value mapped onto the range may miss its end by the last bits of the arithmetic: no clamp to say.
    const bool clamped = std::fabs(sent - value) > 1e-9 * std::max(1.0, std::fabs(max - min));
    // The write is an argument, so it is done before Outcome runs and Reason finds the message of
    // this very call.
    return Outcome(name, asked, device_.SetFloat(name, sent), clamped ? Clamp(Number(min), Number(max), Number(sent)) : QString());
}

bool GenICamFeatureWriter::Int(const char *name, qint64 value)
{
    const QString asked = QString::number(value);
    qint64 min = 0, max = 0;
    if (!IntBounds(name, asked, &min, &max))
        return false;
    // Integers are exact, so unlike Float any difference between the sent and the asked value
    // counts as a clamp.
    const qint64 sent = value < min ? min : (value > max ? max : value);
    return Outcome(name, asked, device_.SetInt(name, sent),
                   sent != value ? Clamp(QString::number(min), QString::number(max), QString::number(sent)) : QString());
}

bool GenICamFeatureWriter::Enum(const char *name, qint64 value, const QString &shown)
{
    // An enumeration has no range to clamp to, so the empty text tells Outcome that the value went
    // out as asked.
    return Outcome(name, shown.isEmpty() ? QString::number(value) : shown, device_.SetEnum(name, value), QString());
}

bool GenICamFeatureWriter::Bool(const char *name, bool value)
{
    return Outcome(name, value ? QStringLiteral("true") : QStringLiteral("false"), device_.SetBool(name, value),
                   QString());
}

bool GenICamFeatureWriter::Command(const char *name)
{
    const quint32 code = device_.Command(name);
    const QString feature = QString::fromLatin1(name);
    if (code == GenICamDevice::Ok) {
        warnings_.Forget(feature);
        return true;
    }
    // A command has no value, so the fixed word "run" takes its place in the limiter's key: one
    // warning until the command succeeds.
    if (!DeviceGone(code))
        Say(name, QStringLiteral("run"), QStringLiteral("command \"%1\" not run: %2").arg(feature, Reason(code)));
    return false;
}
