// The version library's box shows its message in the lines it is written in: the download's success
// notice keeps its two lines in every language instead of running them into one.
#include <QtTest>

#include "core/system/globals.h"
#include "core/system/languages.h"
#include "core/text/texttable.h"
#include "settings/maintenance/v_selectbox.h"
#include "settings/maintenance/versiondownloaddialog.h"
#include "testlanguages.h"
#include "testworkdir.h"
#include "widgets/kitstyle.h"

class TestSelectBox : public QObject
{
    Q_OBJECT
    TestLanguages languages_;

private slots:
    void initTestCase()
    {
        FillTextTable();
        KitStyle::Install();
        const QString failed = languages_.Load();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    void cleanup() { languages_.Use(0); }

    void successNoticeKeepsItsLines_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("kind");
        for (int l = 0; l < Languages::Count; ++l) {
            QTest::addRow("%s, one button", Languages::Of(l).localeName) << l << 1;
            QTest::addRow("%s, no button", Languages::Of(l).localeName) << l << 0;
        }
    }
    void successNoticeKeepsItsLines()
    {
        QFETCH(int, language);
        QFETCH(int, kind);
        TestWorkDir dir;
        languages_.Use(language);
        const QString message = VersionDownloadDialog::OutcomeText(UpdateDownload::Outcome::Placed);
        const QStringList lines = message.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        v_SelectBox box(0, 0, nullptr, kind);
        box.setText(message);
        QList<KitStyle::Drawn> drawn;
        KitStyle::SetWatcher([&drawn](const KitStyle::Drawn &d) { drawn << d; });
        box.grab();
        KitStyle::SetWatcher({});
        const auto shown = std::find_if(drawn.cbegin(), drawn.cend(),
                                        [&](const KitStyle::Drawn &d) { return d.text.contains(lines.last()); });
        QVERIFY(shown != drawn.cend());
        QCOMPARE(shown->text, message);
        // Each written line starts a shown line (a long one may wrap within itself).
        const QStringList shownLines = shown->shown.split(QLatin1Char('\n'));
        QVERIFY2(shownLines.first().startsWith(lines.first().left(2)) && shown->shown.contains(QLatin1Char('\n')),
                 qPrintable(shown->shown));
        QVERIFY2(!shownLines.first().contains(lines.last().left(2)), qPrintable(shown->shown));
    }
};

QTEST_MAIN(TestSelectBox)
#include "tst_selectbox.moc"
