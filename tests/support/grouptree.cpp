// Parameter-group test tree.
#include "grouptree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "sysparamfile.h"

namespace {
bool Write(const QString &name, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QMap<QString, QString> Listing(const QString &root, bool skipGroups)
{
    QMap<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = base.relativeFilePath(path);
        if (skipGroups && (rel == "paraGroup" || rel.startsWith("paraGroup/")))
            continue;
        const QFileInfo info(path);
        if (info.isDir()) {
            entries.insert(rel, "<folder>");
        } else if (info.fileName() == "PARAM.db" || info.fileName() == "SN.db") {
            QStringList rows;
            const QMap<QString, QString> table = ReadSysparamFile(path);
            for (auto row = table.begin(); row != table.end(); ++row)
                rows << row.key() + "=" + row.value();
            entries.insert(rel, rows.join(';'));
        } else {
            QFile file(path);
            entries.insert(rel, file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "<unreadable>");
        }
    }
    return entries;
}
}  // namespace

bool GroupTree::Lay()
{
    bool ok = WriteSysparamFile("PARAM.db", {{"trigInDelay", "working"}});
    ok = WriteSysparamFile("SN.db", {{"serialNB0", "WORKING-SN"}}) && ok;
    ok = Write("sysadd.txt", "2\n") && ok;
    for (const char *folder : {"cammer11", "cammer12", "cammer21", "cammer22", "cammer13"})
        ok = Write(QString("%1/template0.bmp").arg(folder), QByteArray("old ") + folder) && ok;
    ok = Write("cammer11/template1.bmp", "old second template") && ok;
    ok = Write("cammer11/ignorepoint.bmp", "old mask") && ok;

    ok = WriteSysparamFile("paraGroup/alpha/PARAM.db", {{"trigInDelay", "alpha"}}) && ok;
    ok = Write("paraGroup/alpha/cammer11/template0.bmp", "alpha 11") && ok;
    ok = Write("paraGroup/alpha/cammer12/template0.bmp", "alpha 12") && ok;
    ok = Write("paraGroup/alpha/cammer12/ignore/ignorepoint.bmp", "alpha mask") && ok;
    ok = Write("paraGroup/alpha/cammer21/template0.bmp", "alpha 21") && ok;
    ok = Write("paraGroup/alpha/cammer31/template0.bmp", "alpha 31") && ok;  // camera not in use
    ok = QDir().mkpath("paraGroup/alpha/cammer22") && ok;                    // taught nothing there
    ok = WriteSysparamFile("paraGroup/beta/PARAM.db", {{"trigInDelay", "beta"}}) && ok;
    ok = WriteSysparamFile("paraGroup/Zeta/PARAM.db", {{"trigInDelay", "Zeta"}}) && ok;
    ok = WriteSysparamFile("paraGroup/default/PARAM.db", {{"trigInDelay", "default"}}) && ok;
    ok = Write("paraGroup/notes.txt", "a file, not a group") && ok;
    return ok;
}

QMap<QString, QString> GroupTree::Working() { return Listing(QDir::currentPath(), true); }

QMap<QString, QString> GroupTree::Group(const QString &name)
{
    return Listing(QDir::current().absoluteFilePath("paraGroup/" + name), false);
}

QString GroupTree::ParamOwner(const QString &file) { return ReadSysparamFile(file).value("trigInDelay"); }
