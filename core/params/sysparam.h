// The system-parameter record: 364 signed 32-bit slots with the operator password text over slots 217..241,
// its range checks, the values derived from the IO mode, and its load from and save to PARAM.db.
#pragma once

#include <QStringList>
#include <cstdint>
#include <cstring>

#include "core/params/passwordhash.h"
#include "core/params/sysparamslots.h"

class QSqlQuery;

class SysParam
{
public:
    static constexpr int SlotCount = 364;
    static constexpr int PasswordBytes = PasswordFieldBytes;

    SysParam();

    int32_t slot[SlotCount];

    // The password field overlays slots 217..241 (100 bytes, zero-terminated).
    char *password() { return reinterpret_cast<char *>(&slot[Slot::PasswordFirst]); }
    const char *password() const { return reinterpret_cast<const char *>(&slot[Slot::PasswordFirst]); }

    // Replaces out-of-range values (and an out-of-range LanguageIndex) by their fixed values, in the
    // order the load applies them.
    void ApplyRangeChecks();

    // Sets the enabled positions (slots 119..122) and the derived triggers (slots 81, 82) from the IO mode
    // in force (slot 204); in IO modes 1 and 2 a sub-mode outside 0..3 is first set to 0. Returns the main
    // window side (0 or 1) the sub-mode asks for, or -1 when the side is to stay as it is.
    int DeriveFromIoMode();

    // Detection positions in use under the IO mode in force: 2 in IO mode 0, 4 in IO modes 1 and 2.
    int DetectCountForIoMode() const;

    // Fills `record` from table sysparam and "sysadd.txt", inserts the missing rows that have a default,
    // applies the checks and the derivation, sets LanguageIndex, DetectCount, the IO lamp labels (by IO
    // mode) and IoSignalNames ("name.txt"). False when a statement failed (the slots then keep their values).
    static bool Load(SysParam *record, QSqlQuery query);

    // Fills CameraSerials and slot 134 from the serialNB rows of SN.db, inserting missing rows as "0".
    static bool LoadCameraSerials(SysParam *record, QSqlQuery query);

    // Writes every key of `record` into the existing rows (one transaction). A clear password is replaced
    // by its hash first, in the record too. False when a statement failed or a row is missing.
    static bool Save(SysParam *record, QSqlQuery query);

    // Writes slot 355 (the current parameter group) to "sysadd.txt".
    static bool SaveGroupIndex(const SysParam *record);

    // Creates table sysparam holding every key with the values of `record` (the factory set and the
    // fall-back when no factory copy is usable). False when a statement failed.
    static bool CreateParamTable(QSqlQuery query, const SysParam &record);

    // Creates table sysparam of SN.db with the rows serialNB0..serialNB7 = "0".
    static bool CreateSerialTable(QSqlQuery query);

    // The keys of table sysparam in load order.
    static QStringList KeyNames();

    // The value text that a save writes for `key` (the password key gives the field's text).
    static QString ValueText(const SysParam &record, const QString &key, int languageIndex);
};

// The operator password of `record`, through the field's salted hash (see passwordhash.h).
bool CheckOperatorPassword(const SysParam &record, const QString &typed);
void SetOperatorPassword(SysParam &record, const QString &password);
// Replaces a clear password in the record by its hash; true when the field was changed.
bool HashClearPassword(SysParam &record);
