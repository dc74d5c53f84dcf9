// The save of the editor's ROI edits: working record to live, masks, the parameter copy between shared
// positions, PARAM.db and the change-log lines, for every changed camera as one change; and the retraining
// that must follow before the next detection. A failed store puts every camera's live and working back.
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class CammerAlgorithm;
class CammerData;
class SysParam;

class RoiEditSave
{
public:
    struct Outcome
    {
        bool stored = false;
        QStringList lines;      // the change-log lines; written only when stored
        bool geometry = false;  // register and locator to be prepared again
        QString reason;         // why the store failed, for the operator; empty when stored
    };

    struct Result
    {
        bool stored = false;
        QVector<Outcome> cameras;  // one per camera saved, in the order given; filled when stored
        int failedAt = -1;         // the camera (its place in the order given) whose store failed; -1 when
                                   // the change as a whole failed (its lines, its commit) or nothing failed
        QString reason;            // why, for the operator; empty when stored
    };

    // Records the change lines of the save through `query` (on PARAM.db, inside the save's transaction);
    // false undoes the save.
    using Stage = std::function<bool(QSqlQuery query, const QStringList &lines)>;

    // Whether the camera's working record differs from its live one.
    static bool Changed(const CammerData &data);

    // Saves the cameras' working records in one transaction on the PARAM.db connection of `query`, with
    // the change lines handed to `stage` inside it, so that a power cut leaves every camera as it was or
    // every camera saved with its lines: per camera the change lines from the records as they are, live :=
    // working, working masks applied, shared positions copied (then working := live), the live record
    // stored. Changed ignore masks are written once the transaction is committed. When anything fails
    // every camera's live and working records and masks are restored and no line is returned.
    static Result SaveAll(const QList<CammerData *> &cameras, const SysParam &param, QSqlQuery query,
                          const Stage &stage = Stage());
    // One camera as one change.
    static Outcome Save(CammerData &data, const SysParam &param, QSqlQuery query);

    // Register and locator again (after a geometry change), then the models, of every enabled position
    // below DetectCount.
    static void Prepare(CammerAlgorithm &engine, const SysParam &param);
    static void Retrain(CammerAlgorithm &engine, const SysParam &param);
};
