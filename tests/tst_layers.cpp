// Every include of the program's own sources points down the layers (or within its own folder), and the
// folders of one layer include each other without a circle, so the house keeps the shape the README draws.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <map>
#include <set>

namespace {
const QString SourceDir = QStringLiteral(MONITOR_SOURCE_DIR);

// Folder prefix -> layer, bottom (0) to top; the longest prefix names a file's folder.
const std::map<QString, int> Layers = {
    {QStringLiteral("platform"), 0},
    {QStringLiteral("core/params"), 1},
    {QStringLiteral("core/text"), 1},
    {QStringLiteral("core/system"), 1},
    {QStringLiteral("devices/cameras"), 1},
    {QStringLiteral("devices/io"), 1},
    {QStringLiteral("vision"), 2},
    {QStringLiteral("vision/models"), 2},
    {QStringLiteral("vision/shapes"), 2},
    {QStringLiteral("vision/record"), 2},
    {QStringLiteral("vision/engine"), 2},
    {QStringLiteral("vision/view"), 2},
    {QStringLiteral("results"), 2},
    {QStringLiteral("widgets"), 2},
    {QStringLiteral("plant/cycle"), 3},
    {QStringLiteral("plant"), 4},
    {QStringLiteral("roieditor"), 5},
    {QStringLiteral("settings"), 5},
    {QStringLiteral("settings/dialog"), 5},
    {QStringLiteral("settings/wizard"), 5},
    {QStringLiteral("settings/maintenance"), 5},
    {QStringLiteral("settings/io"), 5},
    {QStringLiteral("settings/pages"), 5},
    {QStringLiteral("results/screens"), 5},
    {QStringLiteral("mainwindow"), 6},
};

// The folder of the layer table that holds `path` (a path below the source folder), or empty.
QString FolderOf(const QString &path)
{
    QString best;
    for (const auto &[prefix, layer] : Layers) {
        Q_UNUSED(layer);
        if (path.startsWith(prefix + QLatin1Char('/')) && prefix.size() > best.size())
            best = prefix;
    }
    return best;
}

struct Include {
    QString from;  // file below the source folder
    QString to;    // included file below the source folder
};

QList<Include> ProgramIncludes()
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QList<Include> includes;
    QDirIterator it(SourceDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QDir(SourceDir).relativeFilePath(it.next());
        // The stand-in libraries, the tools, tests and benchmarks are not the program.
        if (FolderOf(file).isEmpty() || file.startsWith(QLatin1String("platform/stubs/")))
            continue;
        QFile source(it.filePath());
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(source.readAll());
        auto matches = pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QString target = matches.next().captured(1);
            if (QFile::exists(SourceDir + QLatin1Char('/') + target))
                includes.append({file, target});
        }
    }
    return includes;
}
}  // namespace

class TestLayers : public QObject
{
    Q_OBJECT
private slots:
    void everyIncludePointsDown()
    {
        const QList<Include> includes = ProgramIncludes();
        QVERIFY(includes.size() > 100);
        QStringList breaks;
        for (const Include &include : includes) {
            const QString from = FolderOf(include.from);
            const QString to = FolderOf(include.to);
            if (to.isEmpty()) {
                breaks << include.from + QStringLiteral(" -> ") + include.to + QStringLiteral(" (no layer)");
                continue;
            }
            const int fromLayer = Layers.at(from);
            const int toLayer = Layers.at(to);
            // The ground floor takes what it needs from its callers.
            const bool platformUp = fromLayer == 0 && toLayer > 0;
            if (toLayer > fromLayer || platformUp)
                breaks << include.from + QStringLiteral(" -> ") + include.to;
        }
        QVERIFY2(breaks.isEmpty(), qPrintable(breaks.join(QLatin1Char('\n'))));
    }

    // Within a layer, folders may use each other only one way round.
    void noCircleWithinALayer()
    {
        std::map<QString, std::set<QString>> uses;
        for (const Include &include : ProgramIncludes()) {
            const QString from = FolderOf(include.from);
            const QString to = FolderOf(include.to);
            if (!to.isEmpty() && from != to && Layers.at(from) == Layers.at(to))
                uses[from].insert(to);
        }
        // Depth-first search for a back edge.
        std::map<QString, int> state;  // 0 unseen, 1 on the path, 2 done
        QStringList path;
        QString circle;
        std::function<bool(const QString &)> visit = [&](const QString &folder) {
            state[folder] = 1;
            path << folder;
            for (const QString &next : uses[folder]) {
                if (state[next] == 1) {
                    circle = (path.mid(path.indexOf(next)) << next).join(QStringLiteral(" -> "));
                    return true;
                }
                if (state[next] == 0 && visit(next))
                    return true;
            }
            path.removeLast();
            state[folder] = 2;
            return false;
        };
        for (const auto &[folder, layer] : Layers) {
            Q_UNUSED(layer);
            if (state[folder] == 0 && visit(folder))
                break;
        }
        QVERIFY2(circle.isEmpty(), qPrintable(circle));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
