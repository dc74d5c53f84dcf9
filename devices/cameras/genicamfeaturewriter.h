// Writes the GenICam features of one camera the way the library's own setters do: a number is clamped
// to the bounds the device reports before it is written. A write that does not take as asked (a feature
// the device lacks, a value it refuses, a value clamped to its range) leaves one WARNING naming the
// camera's serial, the feature, the value and the library's own message, once per feature and value.
#pragma once

#include <QString>
#include <QtGlobal>

class RepeatLimiter;
class GenICamDevice;

class GenICamFeatureWriter
{
public:
    GenICamFeatureWriter(GenICamDevice &device, const QString &serial, RepeatLimiter &warnings);

    // Each true when the value (a number clamped to the device's range) was written.
    bool Float(const char *name, double value);
    bool Int(const char *name, qint64 value);
    // `shown`, when given, names the value in a warning ("BayerRG8 (0x01080009)").
    bool Enum(const char *name, qint64 value, const QString &shown = QString());
    bool Bool(const char *name, bool value);
    bool Command(const char *name);

    // The bounds of a number feature, for a setting on the system's scale to be mapped onto; false,
    // said as a write of `asked` that did not take, when the device cannot tell them.
    bool FloatBounds(const char *name, const QString &asked, double *min, double *max);
    bool IntBounds(const char *name, const QString &asked, qint64 *min, qint64 *max);

    // A number as the warnings write it: whole numbers without a fraction, others with six digits.
    static QString Number(double value);

private:
    // After a write of `asked`, `clamped` the range and the value written instead when the range
    // clamped it ("range 10 to 1000000; 1000000"): true on success; a failure or a clamp said once per
    // feature and value.
    bool Outcome(const char *name, const QString &asked, quint32 code, const QString &clamped);
    // True when reading a feature's bounds gave `code` Ok; else the write of `asked` is said not to take.
    bool BoundsRead(const char *name, const QString &asked, quint32 code);
    // The library's words on the last failure, or the meaning of `code` when it gave none.
    QString Reason(quint32 code) const;
    void Say(const char *name, const QString &asked, const QString &line);

    GenICamDevice &device_;
    QString serial_;
    RepeatLimiter &warnings_;
};
