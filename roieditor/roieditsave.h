// The save of the editor's ROI edits for one camera: working record to live, masks, the parameter copy
// between shared positions, PARAM.db and the change-log lines; and the retraining that must follow
// before the next detection. A failed store puts live and working back as they were.
#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>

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

    // Whether the camera's working record differs from its live one.
    static bool Changed(const CammerData &data);

    // Saves the camera's working record: change lines from the records as they are, live := working,
    // working masks applied, shared positions copied (then working := live), the live record stored in
    // PARAM.db through `query`, changed ignore masks written. When the store fails the live and working
    // records and masks are restored and no line is returned.
    static Outcome Save(CammerData &data, const SysParam &param, QSqlQuery query);

    // Register and locator again (after a geometry change), then the models, of every enabled position
    // below DetectCount.
    static void Prepare(CammerAlgorithm &engine, const SysParam &param);
    static void Retrain(CammerAlgorithm &engine, const SysParam &param);
};
