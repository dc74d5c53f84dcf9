// A working folder with parameter groups for the group-switch tests: PARAM.db and SN.db, template folders
// of two cameras and two positions (plus one out of use), and the groups "Zeta", "alpha", "beta", "default".
#pragma once

#include <QMap>
#include <QString>

#include "testworkdir.h"

class GroupTree
{
public:
    // Index of each group in list order (case-sensitive name order).
    static constexpr int Zeta = 0;
    static constexpr int Alpha = 1;
    static constexpr int Beta = 2;
    static constexpr int Default = 3;

    // Lays the tree into the current working folder (a TestWorkDir's).
    static bool Lay();

    // Every file and folder below the working folder except "paraGroup", as relative path -> content
    // ("<folder>" for folders); PARAM.db and SN.db by their rows.
    static QMap<QString, QString> Working();
    // The same for one group folder.
    static QMap<QString, QString> Group(const QString &name);

    // The "trigInDelay" row of a PARAM.db ("working", "alpha", ...), telling whose copy it is.
    static QString ParamOwner(const QString &file);
};
