// The README's installation-settings table against the monitor.ini keys the program reads: every key read
// has a row, every row names a key that is read, and a row's default is the code's where the code says one.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString SourceDir = QStringLiteral(MONITOR_SOURCE_DIR);

QString ReadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

struct Row {
    QString defaultText;
    int line = 0;
};

// The rows of the table under the README's "## Installation settings" heading, by key.
QMap<QString, Row> TableRows()
{
    QMap<QString, Row> rows;
    const QStringList lines = ReadText(SourceDir + QStringLiteral("/README.md")).split(QLatin1Char('\n'));
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.startsWith(QLatin1String("## "))) {
            inSection = line.startsWith(QLatin1String("## Installation settings"));
            continue;
        }
        if (!inSection || !line.startsWith(QLatin1Char('|')))
            continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() < 4)
            continue;
        QString key = cells.at(1).trimmed();
        key.remove(QLatin1Char('`'));
        if (key == QLatin1String("key") || key.startsWith(QLatin1Char('-')))
            continue;
        Row row;
        row.defaultText = cells.at(2).trimmed();
        row.defaultText.remove(QLatin1Char('`'));
        if (row.defaultText == QLatin1String("(empty)"))
            row.defaultText.clear();
        row.line = i + 1;
        rows.insert(key, row);
    }
    return rows;
}

struct Read {
    QString file;                 // relative to the source folder
    QString defaultText;          // as the code writes it, when it is a literal
    bool literalDefault = false;
};

bool SkippedFolder(const QString &relative)
{
    const QString top = relative.section(QLatin1Char('/'), 0, 0);
    return top == QLatin1String("tests") || top == QLatin1String("benchmarks") || top.startsWith(QLatin1Char('.'))
           || top.startsWith(QLatin1String("build"));
}

// A default argument as the README writes it: the text of a string literal, an empty string, a number or
// a truth value, or a named whole-number constant of the same file pair. False for anything computed.
bool LiteralDefault(const QString &argument, const QString &code, QString *out)
{
    static const QRegularExpression text(QStringLiteral("^QStringLiteral\\(\"([^\"]*)\"\\)$"));
    static const QRegularExpression plain(QStringLiteral("^(-?\\d+|true|false)$"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_]\\w*$"));
    const QString a = argument.trimmed();
    QRegularExpressionMatch m = text.match(a);
    if (m.hasMatch()) {
        *out = m.captured(1);
        return true;
    }
    if (a == QLatin1String("QString()")) {
        out->clear();
        return true;
    }
    if (plain.match(a).hasMatch()) {
        *out = a;
        return true;
    }
    if (name.match(a).hasMatch()) {
        const QRegularExpression constant(QStringLiteral("\\b%1\\s*=\\s*(-?\\d+)\\s*;").arg(a));
        m = constant.match(code);
        if (m.hasMatch()) {
            *out = m.captured(1);
            return true;
        }
    }
    return false;
}

// The keys read through AppSettings: the key literals ("group/name") of every source file that calls it,
// and of that file's header, where a key may be named as a constant.
QMap<QString, Read> KeysRead()
{
    QMap<QString, Read> keys;
    static const QRegularExpression keyLiteral(QStringLiteral("\"([a-z]+/[a-z][A-Za-z0-9]*)\""));
    QDirIterator it(SourceDir, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(SourceDir).relativeFilePath(path);
        if (SkippedFolder(relative))
            continue;
        const QString source = ReadText(path);
        if (!source.contains(QLatin1String("AppSettings::Value")) && !source.contains(QLatin1String("AppSettings::RawText")))
            continue;
        QString header = path;
        header.chop(4);
        const QString code = (source + QLatin1Char('\n') + ReadText(header + QStringLiteral(".h"))).simplified();
        QRegularExpressionMatchIterator found = keyLiteral.globalMatch(code);
        while (found.hasNext()) {
            const QString key = found.next().captured(1);
            Read read = keys.value(key);
            read.file = relative;
            // How the key is referred to: the literal, or a name it is given ("writersKey", "AddressesKey").
            const QString escaped = QRegularExpression::escape(key);
            QStringList references{QStringLiteral("QStringLiteral\\(\"%1\"\\)").arg(escaped),
                                   QStringLiteral("\"%1\"").arg(escaped)};
            const QRegularExpression named(QStringLiteral("(\\w+)\\s*=\\s*(?:QStringLiteral\\()?\"%1\"").arg(escaped));
            QRegularExpressionMatchIterator names = named.globalMatch(code);
            while (names.hasNext()) {
                const QString n = names.next().captured(1);
                references << QStringLiteral("\\b%1\\b").arg(n)
                           << QStringLiteral("QString::fromLatin1\\((?:\\w+::)?%1\\)").arg(n);
            }
            // The argument after the key in a call: Value(key, default) or a helper's (key, default, ...).
            const QRegularExpression call(QStringLiteral("\\(\\s*(?:%1)\\s*,\\s*([^,()]*(?:\\([^()]*\\))?)\\s*[,)]")
                                              .arg(references.join(QLatin1Char('|'))));
            QRegularExpressionMatchIterator calls = call.globalMatch(code);
            while (calls.hasNext() && !read.literalDefault) {
                QString value;
                if (LiteralDefault(calls.next().captured(1), code, &value)) {
                    read.defaultText = value;
                    read.literalDefault = true;
                }
            }
            keys.insert(key, read);
        }
    }
    return keys;
}

}  // namespace

class TestReadmeSettings : public QObject
{
    Q_OBJECT
private slots:
    void tableAndReadsFound();
    void everyKeyReadHasARow_data();
    void everyKeyReadHasARow();
    void everyRowIsRead_data();
    void everyRowIsRead();

private:
    QMap<QString, Row> rows_ = TableRows();
    QMap<QString, Read> reads_ = KeysRead();
};

void TestReadmeSettings::tableAndReadsFound()
{
    QVERIFY2(!rows_.isEmpty(), "README.md has no table under \"## Installation settings\"");
    QVERIFY2(!reads_.isEmpty(), "no AppSettings key found in the sources");
    // The scan must see keys read through a named constant and through a helper, not only plain calls.
    QVERIFY(reads_.contains(QStringLiteral("cameras/gigeAddresses")));
    QVERIFY(reads_.value(QStringLiteral("modbus/maxConnections")).literalDefault);
}

void TestReadmeSettings::everyKeyReadHasARow_data()
{
    QTest::addColumn<QString>("key");
    for (auto it = reads_.constBegin(); it != reads_.constEnd(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

void TestReadmeSettings::everyKeyReadHasARow()
{
    QFETCH(QString, key);
    const Read read = reads_.value(key);
    QVERIFY2(rows_.contains(key), qPrintable(QStringLiteral("%1 is read by %2 but has no row in README.md's "
                                                            "installation-settings table")
                                                 .arg(key, read.file)));
    if (read.literalDefault) {
        const Row row = rows_.value(key);
        QVERIFY2(row.defaultText == read.defaultText,
                 qPrintable(QStringLiteral("%1: README.md line %2 gives the default \"%3\", %4 reads \"%5\"")
                                .arg(key)
                                .arg(row.line)
                                .arg(row.defaultText, read.file, read.defaultText)));
    }
}

void TestReadmeSettings::everyRowIsRead_data()
{
    QTest::addColumn<QString>("key");
    for (auto it = rows_.constBegin(); it != rows_.constEnd(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

void TestReadmeSettings::everyRowIsRead()
{
    QFETCH(QString, key);
    QVERIFY2(reads_.contains(key),
             qPrintable(QStringLiteral("README.md line %1 describes %2, which the program does not read")
                            .arg(rows_.value(key).line)
                            .arg(key)));
}

QTEST_GUILESS_MAIN(TestReadmeSettings)
#include "tst_readmesettings.moc"
