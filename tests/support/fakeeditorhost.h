// A stand-in main window for the editor column: records what the column asks of it and answers the
// re-check with a set verdict; installed for its lifetime.
#pragma once

#include <QStringList>

#include "roieditor/editorhost.h"

class FakeEditorHost : public EditorHost
{
public:
    FakeEditorHost() { Install(this); }
    ~FakeEditorHost() override { Install(nullptr); }

    void EndDrawing() override { ++endDrawingCalls; }
    bool ReCheckCurrentPosition() override
    {
        ++reChecks;
        return ngViewAfterReCheck;
    }
    void InsertRecord(const QString &text) override { records << text; }
    void ReturnToNormalView() override { ++normalViewReturns; }
    void SetEditPosition(int position) override { editPosition = position; }

    bool ngViewAfterReCheck = false;
    int endDrawingCalls = 0;
    int reChecks = 0;
    int normalViewReturns = 0;
    int editPosition = -1;
    QStringList records;
};
