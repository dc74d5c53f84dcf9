// The update server's listing: the page parse over a table of pages (also a page of the largest size, pages
// of shapes a document tree takes long over, and parsed off the reading thread), the page reader against
// a document tree over well-formed and malformed pages, the server address setting, and the whole listing read from a loopback server (nested folders, "Zq5" folders, a folder linking to itself, a
// chain deeper than allowed, a huge page, a refused connection, a server that never answers).
#include <QtTest>

#include <QDomDocument>
#include <QTcpServer>

#include "platform/appsettings.h"
#include "listingpages.h"
#include "loopbackhttpserver.h"
#include "messagecapture.h"
#include "settings/maintenance/listingpagereader.h"
#include "settings/maintenance/updatelisting.h"
#include "testworkdir.h"

namespace {
// DirectoryPage() gives the bytes a server would send; they are decoded as UTF-8 because
// ParsePage() and the page reader take text. Every page built here claims to be the folder
// /monitor/.
QString Page(const QStringList &entries) { return QString::fromUtf8(LoopbackHttpServer::DirectoryPage("/monitor/", entries)); }

// A listing page whose one entry sits `depth` elements deep (html and body count).
QString NestedPage(int depth)
{
    // html and body are the two levels taken off `depth`, so 12 gives 10 divs and the <pre> itself
    // is the 13th level. A depth below 2 adds no div at all.
    return "<html><body>" + QString("<div>").repeated(depth - 2) + "<pre>Zq5_1.tar.gz  01-Jan-2024 12\n</pre>"
           + QString("</div>").repeated(depth - 2) + "</body></html>";
}

// What a document tree makes of `text`: whether it is a document, and the text of each body below the root.
QPair<bool, QStringList> DocumentTree(const QString &text)
{
    // The tree is the yardstick for readerAgreesWithADocumentTree(): the expected values come from
    // here, not from hand-written lists.
    QDomDocument document;
    // With namespace processing off, a prefix nobody declared, as in <r:x>, is no error. A page
    // that fails gives no bodies, even when complete ones stood before the error, so the reader
    // has to drop them too.
    if (!document.setContent(text, false))
        return {false, {}};
    QStringList bodies;
    // Walking the root's direct children is what leaves out a body deeper down: of
    // <r><body>x</body><p><body>z</body></p></r> this gives x and not z.
    for (QDomNode node = document.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        // Text, comments and instructions turn into a null element here and are passed over. The
        // name is compared with case, and text() also gathers what lies in child elements:
        // <body>y<p>q</p>w</body> gives "yqw".
        if (!element.isNull() && element.tagName() == "body")
            bodies << element.text();
    }
    return {true, bodies};
}

// Keeps the order of the group, so that comparing the result also checks the order in which the
// packages were read.
QStringList Names(const QList<UpdateListing::Package> &group)
{
    QStringList names;
    for (const auto &package : group)
        names << package.name;
    return names;
}
}  // namespace

// QtTest runs each slot once for every row of the slot of the same name ending in _data, with
// init() before and cleanup() after each run, so no row sees the work folder or the settings of
// another. The parse tests hand text straight to ParsePage() or ListingPageReader; the later ones
// start a loopback server and go through Read().
class TestUpdateListing : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestWorkDir> dir_;

    // Replaces the whole monitor.ini, then reloads, in that order, so that the reload finds the
    // new value. An empty value still writes the key "server". A failing QVERIFY returns from this
    // helper alone: the calling test goes on, with the failure recorded.
    void UseServer(const QString &value)
    {
        QVERIFY(dir_->writeFile("monitor.ini", "[update]\nserver=" + value.toUtf8() + "\n"));
        AppSettings::Reload();
    }

private slots:
    // The folder has to exist before the reload, so that the settings start out from the new
    // folder.
    void init() { dir_.reset(new TestWorkDir); AppSettings::Reload(); }
    // The folder goes first and the reload follows, so that settings written by the finished test
    // are not carried into the next one.
    void cleanup() { dir_.reset(); AppSettings::Reload(); }

    void parse_data()
    {
        // Every row has to stream its values in the order of these columns and in exactly these
        // types: parse() fetches them by name and type.
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QStringList>("packages");
        QTest::addColumn<QStringList>("directories");
        // A trailing slash marks an entry as a folder; the names come back without it.
        QTest::newRow("nested folders") << Page({"v1/", "v2.0/", "Zq5/"}) << true << QStringList()
                                        << QStringList{"v1", "v2.0", "Zq5"};
        QTest::newRow(".tar.gz cut once, after its last extension")
            << Page({"Zq5_2.0.tar.gz"}) << true << QStringList{"Zq5_2.0.tar.gz"} << QStringList();
        // The checksum's name holds .tar.gz but does not end in it, so it counts neither as a
        // package nor as a folder.
        QTest::newRow("a checksum beside it names no second package")
            << Page({"Zq5_2.0.tar.gz", "Zq5_2.0.tar.gz.sha256"}) << true << QStringList{"Zq5_2.0.tar.gz"} << QStringList();
        // A package needs both the prefix, in either case, and a known extension at the end:
        // other.tar.gz lacks the first, Zq5_notes.txt the second.
        QTest::newRow("other products and extensions")
            << Page({"zq5_a.rar", "Zq5_b.tar", "other.tar.gz", "Zq5_notes.txt"}) << true
            << QStringList{"zq5_a.rar", "Zq5_b.tar"} << QStringList();
        // The folder stands before the package and is dropped all the same: one package anywhere
        // on the page empties the list of folders.
        QTest::newRow("a package stops the folders") << Page({"v3/", "Zq5_1.gz"}) << true << QStringList{"Zq5_1.gz"}
                                                     << QStringList();
        // "startup" holds the letters "tar", which must not be taken for the extension.
        QTest::newRow("tar inside the name") << Page({"Zq5_startup.tar.gz"}) << true
                                             << QStringList{"Zq5_startup.tar.gz"} << QStringList();
        // A blank does not end a name, and a "%" that begins no escape stays as it is.
        QTest::newRow("blanks and percent in a name") << Page({"Zq5 new%.tar.gz"}) << true
                                                      << QStringList{"Zq5 new%.tar.gz"} << QStringList();
        // Parsed with two empty lists is an empty folder; a page that is no document has the same
        // lists but `parsed` false. The link to the parent must not show up as a folder.
        QTest::newRow("only the parent") << Page({}) << true << QStringList() << QStringList();
        // Written by hand without any links: the names are found in the text of the lines, not in
        // the targets of anchors.
        QTest::newRow("line feeds only")
            << QString("<html><body><pre>v1/      01-Jan-2024 -\nZq5_x.gz      01-Jan-2024 12\n</pre></body></html>")
            << true << QStringList{"Zq5_x.gz"} << QStringList();
        QTest::newRow("not a document") << QString("<html><body><p>open</body>") << false << QStringList()
                                        << QStringList();
        // Each entry is an element of its own beside the others: siblings are no nesting.
        QStringList packages, folders;
        // The numbers are not padded, so page order differs from sorted order ("v10" sorts before
        // "v2"): the two rows built from these also fail if the parser sorts.
        for (int i = 0; i < 150; ++i) {
            packages << QString("Zq5_1.%1.tar.gz").arg(i);
            folders << QString("v%1").arg(i);
        }
        QTest::newRow("150 packages in one folder") << Page(packages) << true << packages << QStringList();
        QStringList folderEntries;
        for (const QString &folder : folders)
            folderEntries << folder + "/";
        QTest::newRow("150 folders in one folder") << Page(folderEntries) << true << QStringList() << folders;
    }

    // Shapes a document tree is slow over (its time grows with the square of the count); the reader gives
    // the same entries. Their time is the benchmark's.
    void slowShapesGiveTheSameEntries_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("80,000 attributes on one element") << ManyAttributesPage(80000);
        QTest::newRow("20,000 entity declarations") << ManyDeclarationsPage(20000);
    }
    void slowShapesGiveTheSameEntries()
    {
        QFETCH(QString, page);
        // Keeps the generated pages within the size a page may have, so the shape is what is
        // tested and not the size limit.
        QVERIFY(page.toUtf8().size() <= UpdateListing::MaxPageBytes);
        const UpdateListing::Page parsed = UpdateListing::ParsePage(page);
        QVERIFY(parsed.parsed);
        QCOMPARE(parsed.packages, QStringList{"Zq5_1.tar.gz"});
    }

    // The page reader takes a page as a document tree does: the same pages are documents, and each body
    // below the root holds the same text (white space between markup left out, references decoded,
    // CDATA kept, comments and instructions not text, a body deeper down no listing).
    void readerAgreesWithADocumentTree_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("document");
        // The expected verdict is worked out from the tree while the rows are built. A row's name
        // only tells what is meant; if the tree judges a page differently, the reader has to
        // follow the tree.
        const auto row = [](const char *name, const QString &page) {
            QTest::newRow(name) << page << DocumentTree(page).first;
        };
        // An <hr> without an end tag would make the page malformed. The reader gets this text
        // directly, not through ParsePage(), so the tag is taken out to keep the row a well-formed
        // one.
        row("a server's directory page", Page({"v1/", "Zq5_2.0.tar.gz", "a&b<c"}).remove("<hr>"));
        // The reader is given a nesting limit and the tree is not, so the pages in this table have
        // to stay below MaxNesting for the two to be comparable.
        row("nested elements", NestedPage(12));
        row("white space between elements", "<r><body> a <b/> \n <c>x</c>\t</body></r>");
        row("white space only", "<r><body>\t \n</body></r>");
        // XML does not count these three characters as white space, but QChar::isSpace() does; a
        // reader that uses the wrong one of the two tests differs from the tree here.
        row("white space of other kinds", QString::fromUtf8("<r><body>\u00a0<i/>\u3000<i/>\u2028<i/>x</body></r>"));
        row("a CDATA section of blanks is kept", "<r><body><![CDATA[  ]]><i/>x</body></r>");
        row("a CDATA section with brackets", "<r><body><![CDATA[a]]b<c>]]></body></r>");
        row("a blank by reference alone", "<r><body>&#32;<i/>x</body></r>");
        row("predefined entities", "<r><body> &amp; &lt;&gt;&quot;&apos; </body></r>");
        row("character references", "<r><body>&#65;&#x42;&#10;z</body></r>");
        row("an unknown entity reads as nothing", "<r><body>a&foo;b</body></r>");
        // XML itself asks for \r\n and a lone \r to be turned into \n. What counts here is that
        // the reader does as the tree does.
        row("line ends kept as they are", "<r><body>a\r\nb\rc</body></r>");
        row("several bodies, one deeper down", "<r><body>x</body><body>y</body><p><body>z</body></p></r>");
        row("text beside the body and inside it", "<r>text<body>y<p>q</p>w</body></r>");
        row("comments and instructions", "<r><body>a<?pi x?>b<!-- c -->d<!---->e</body></r>");
        row("an empty body", "<r><body/></r>");
        // Each value holds the other kind of quote or an escaped one, so a value may end only at
        // the quote that opened it. Blanks before ">" and after the root are allowed.
        row("blanks inside tags", "<r ><body\n a = 'x\"y' b=\"&amp;\">y</body ></r\t>  \n");
        row("prefixed names", "<r:x><a:b/><body>x</body></r:x>");
        row("a declaration, a document type and comments around",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c -->\n<!DOCTYPE html>\n<html><body>x</body></html>\n<!-- d -->");
        // The "]>" inside the comment and inside the quoted value must not be taken for the end of
        // the document type.
        row("a document type with an internal subset",
            "<!DOCTYPE r [ <!-- ] > --> <!ATTLIST r a CDATA \"]>\"> ]><r><body>x</body></r>");
        row("markup inside a comment, a CDATA section and a value is no element",
            "<r><!-- <div><div> --><body><![CDATA[<div><div>]]><p a=\"&lt;div&gt;\"/></body></r>");
        // XML forbids this, but the row asks only that both give the same verdict and the same
        // text.
        row("repeated attribute names", "<r><body a=\"1\" a=\"2\">x</body></r>");

        // From here on the pages are meant to be malformed, which also brings the checks of the
        // error message and position into play.
        row("not closed", "<html><body><p>open</body>");
        row("ends inside an element", "<r><body>x");
        // Names are compared with case, so </body> does not close <Body>.
        row("tag mismatch", "<r><Body>y</body></r>");
        row("text before the root", "x<r><body>y</body></r>");
        row("text after the root", "<r><body>y</body></r>x");
        row("a second root", "<r><body>y</body></r><r/>");
        row("no root", "");
        row("']]>' in text", "<r><body>a]]>b</body></r>");
        row("'--' in a comment", "<r><body><!-- a -- b -->x</body></r>");
        row("a comment never closed", "<r><body>x</body></r><!-- c");
        row("'<' in an attribute value", "<r><body a=\"<\">y</body></r>");
        row("an attribute without a value", "<r><body nowrap>y</body></r>");
        row("an unquoted attribute value", "<r><body a=1>y</body></r>");
        row("a name beginning with a digit", "<r><1a/></r>");
        row("a reference without ';'", "<r><body>&amp</body></r>");
        row("a character reference without digits", "<r><body>&#x;</body></r>");
        row("a declaration not at the start", " <?xml version=\"1.0\"?><r><body>y</body></r>");
        row("a declaration inside the root", "<r><?xml version=\"1.0\"?></r>");
        row("a CDATA section outside the root", "<![CDATA[a]]><r/>");
    }
    void readerAgreesWithADocumentTree()
    {
        QFETCH(QString, page);
        QFETCH(bool, document);
        // The constructor does the whole parse; the accessors below report its result.
        const ListingPageReader reader(page, UpdateListing::MaxNesting);
        QCOMPARE(reader.outcome() == ListingPageReader::Outcome::Read, document);
        // For a malformed page the tree's list is empty, so this also requires the reader to give
        // up any bodies it had already collected.
        QCOMPARE(reader.bodies(), DocumentTree(page).second);
        if (!document) {
            QVERIFY(!reader.errorMessage().isEmpty());
            // Lines and columns count from 1, so even the empty page must report a position of at
            // least 1 and 1.
            QVERIFY(reader.errorLine() >= 1);
            QVERIFY(reader.errorColumn() >= 1);
        }
    }

    void readerTellsWhereAPageFails()
    {
        const ListingPageReader reader("<r>\n<body>\n  x</bod>\n</r>", UpdateListing::MaxNesting);
        QCOMPARE(reader.outcome(), ListingPageReader::Outcome::Malformed);
        // The third line is "  x</bod>": two blanks, "x", "<" and "/" fill columns 1 to 5, so
        // column 6 is the first letter of the wrong name.
        QCOMPARE(reader.errorLine(), 3);
        QCOMPARE(reader.errorColumn(), 6);
        QCOMPARE(reader.errorMessage(), QString("tag mismatch"));
    }

    // A page as large as a page may be, every package with its checksum beside it: the same entries, in order.
    void largePageGivesTheSameEntries()
    {
        // Padding to five digits, as in Zq5_00007.tar.gz, makes all names equally long, which the
        // size sum below depends on.
        auto name = [](int i) { return QString("Zq5_%1.tar.gz").arg(i, 5, 10, QChar('0')); };
        const int empty = LoopbackHttpServer::DirectoryPage("/monitor/", {}).size();
        // What one package and its checksum add to a page, found by building a page with one such
        // pair and taking off the empty page.
        const int pair = LoopbackHttpServer::DirectoryPage("/monitor/", {name(0), name(0) + ".sha256"}).size() - empty;
        QStringList names, entries;
        // The division rounds down, so the page ends less than one pair short of the limit. With
        // made-up sizes: limit 1000, empty page 100 and pair 70 give 12 pairs and 940 bytes, which
        // is within 1000 and above 930.
        for (int i = 0; i < (UpdateListing::MaxPageBytes - empty) / pair; ++i) {
            names << name(i);
            entries << names.last() << names.last() + ".sha256";
        }
        const QString text = Page(entries);
        QVERIFY(text.toUtf8().size() <= UpdateListing::MaxPageBytes);
        QVERIFY(text.toUtf8().size() > UpdateListing::MaxPageBytes - pair);
        const UpdateListing::Page page = UpdateListing::ParsePage(text);
        QVERIFY(page.parsed);
        QCOMPARE(page.packages, names);
    }

    // The machine cycle runs on the thread that reads the listing: the parse of a page must not hold it.
    void pagesAreParsedOffTheReadingThread()
    {
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        // The page is malformed on purpose: the parse error it logs is the sign by which the
        // handler learns the parsing thread.
        server.Serve("/monitor/", "<html><body><p>no end</body>");
        // A message handler is a plain function pointer, so the lambda can capture nothing and
        // reaches these two through static storage.
        static QThread *parsedOn = nullptr;
        static QtMessageHandler previous = nullptr;
        // The static initializer runs only once; this assignment clears what an earlier run in the
        // same process may have left.
        parsedOn = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (text.startsWith("Error: Parse error"))
                parsedOn = QThread::currentThread();
            // `previous` is still null until qInstallMessageHandler() has returned, and a message
            // may arrive before that.
            if (previous)
                previous(type, context, text);
        });
        UpdateListing listing(server.Url("/monitor/"));
        listing.Read();
        // The handler is put back before the checks, because a failing QVERIFY returns at once and
        // would leave it installed for the tests that follow.
        qInstallMessageHandler(previous);
        // Without this check a run that logged no parse error would pass, since a null pointer
        // also differs from the current thread.
        QVERIFY(parsedOn);
        QVERIFY(parsedOn != QThread::currentThread());
    }
    void parse()
    {
        QFETCH(QString, page);
        QFETCH(bool, parsed);
        QFETCH(QStringList, packages);
        QFETCH(QStringList, directories);
        const UpdateListing::Page result = UpdateListing::ParsePage(page);
        QCOMPARE(result.parsed, parsed);
        QCOMPARE(result.packages, packages);
        QCOMPARE(result.directories, directories);
    }

    void nesting_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("parsed");
        // <pre> adds one level to the nesting the page is built with.
        QTest::newRow("a usual page") << 4 << true;
        // With its <pre> this page is exactly MaxNesting levels deep, which is still accepted; the
        // next row has one level more and is refused.
        QTest::newRow("at the limit") << UpdateListing::MaxNesting - 1 << true;
        QTest::newRow("one past the limit") << UpdateListing::MaxNesting << false;
        // Far beyond the limit, where a parser calling itself once per level would need 50,000
        // frames on the stack.
        QTest::newRow("50,000 deep") << 50000 << false;
    }
    void nesting()
    {
        QFETCH(int, depth);
        QFETCH(bool, parsed);
        const UpdateListing::Page page = UpdateListing::ParsePage(NestedPage(depth));
        QCOMPARE(page.parsed, parsed);
        // A page refused for its depth is marked as such, which tells it apart from one that is
        // merely malformed.
        QCOMPARE(page.tooDeep, !parsed);
        QCOMPARE(page.packages, parsed ? QStringList{"Zq5_1.tar.gz"} : QStringList());
    }

    // Only elements nest: markup in comments, CDATA sections and values, and elements side by side, do not.
    void onlyElementsNest_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("tooDeep");
        const QString entry = "<pre>Zq5_1.tar.gz  01-Jan-2024 12\n</pre>";
        const QString divs = QString("<div>").repeated(50000);
        QTest::newRow("50,000 opened in a comment") << "<html><body><!--" + divs + "-->" + entry + "</body></html>" << false;
        // CDATA is text of the body, so the line feed after the divs keeps them off the line that
        // names the package. The "x\n" in the row of <i> elements does the same.
        QTest::newRow("50,000 opened in a CDATA section")
            << "<html><body><![CDATA[" + divs + "\n]]>" + entry + "</body></html>" << false;
        QTest::newRow("50,000 empty elements side by side")
            << "<html><body>" + QString("<br/>").repeated(50000) + entry + "</body></html>" << false;
        QTest::newRow("50,000 elements opened and closed in turn")
            << "<html><body>" + QString("<i>x\n</i>").repeated(50000) + entry + "</body></html>" << false;
        // html, body and MaxNesting - 2 divs reach the limit exactly, so the <br/> is one past it:
        // an element closed in its own tag counts as a level too. The entry's <pre> sits right
        // below body and cannot be the cause.
        QString deepEmpty = "<html><body>" + QString("<div>").repeated(UpdateListing::MaxNesting - 2) + "<br/>"
                            + QString("</div>").repeated(UpdateListing::MaxNesting - 2) + entry + "</body></html>";
        QTest::newRow("an empty element one past the limit") << deepEmpty << true;
    }
    void onlyElementsNest()
    {
        QFETCH(QString, page);
        QFETCH(bool, tooDeep);
        const UpdateListing::Page parsed = UpdateListing::ParsePage(page);
        QCOMPARE(parsed.tooDeep, tooDeep);
        QCOMPARE(parsed.parsed, !tooDeep);
        QCOMPARE(parsed.packages, tooDeep ? QStringList() : QStringList{"Zq5_1.tar.gz"});
    }

    void tooDeepPageIsRefusedAsOffline()
    {
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        server.Serve("/monitor/", LoopbackHttpServer::DirectoryPage("/monitor/", {"v1/"}));
        server.Serve("/monitor/v1/", NestedPage(50000).toUtf8());
        // 49,998 pairs of <div> and </div> at 11 bytes come to about 550 KB; the check makes sure
        // that the depth, not the size, is why the page is refused.
        QVERIFY(NestedPage(50000).toUtf8().size() < UpdateListing::MaxPageBytes);
        UpdateListing listing(server.Url("/monitor/"));
        MessageCapture log;
        // One folder nested too deep fails the whole read, although the top page is good. A folder
        // answering with an error or a page too large is passed over instead, as
        // readsNestedListing() and hugePageIsSkipped() show.
        QVERIFY(!listing.Read());
        QVERIFY(listing.groups().isEmpty());
        QCOMPARE(log.texts(QtWarningMsg).size(), 1);
        QVERIFY(log.texts(QtWarningMsg).first().contains("nested deeper"));
    }

    void extension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        // The name also ends in .gz; the longer extension has to win.
        QTest::newRow("tar.gz") << "Zq5_2.0.tar.gz" << ".tar.gz";
        QTest::newRow("tar in the name") << "Zq5_tar_tool.tar.gz" << ".tar.gz";
        QTest::newRow("gz") << "Zq5_2.gz" << ".gz";
        QTest::newRow("tar") << "Zq5_2.tar" << ".tar";
        QTest::newRow("rar") << "zq5.rar" << ".rar";
        QTest::newRow("extension inside only") << "Zq5.tar.gz.sha256" << "";
        // No shorter match may step in either: taking .gz and leaving ".tar" as the name would be
        // wrong.
        QTest::newRow("nothing before it") << ".tar.gz" << "";
    }
    void extension()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QCOMPARE(UpdateListing::PackageExtension(name), extension);
    }

    void childAddressesAreEncoded()
    {
        const QUrl base("http://127.0.0.1:10440/monitor/");
        // The name is taken as plain text, not as something already encoded, so its "%" becomes
        // %25. The last argument says whether the child is a folder and gets a closing slash.
        QCOMPARE(UpdateListing::Child(base, "Zq5 new%.tar.gz", false).toString(QUrl::FullyEncoded),
                 QString("http://127.0.0.1:10440/monitor/Zq5%20new%25.tar.gz"));
        // Left as they are, "?" would begin a query and "#" a fragment, and the request would go
        // to another path.
        QCOMPARE(UpdateListing::Child(base, "a?b#c", true).toString(QUrl::FullyEncoded),
                 QString("http://127.0.0.1:10440/monitor/a%3Fb%23c/"));
    }

    void serverAddress_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("address");
        QTest::newRow("not set") << "" << "";
        // A bare host gets port 10440; the path /monitor/ is added in either case.
        QTest::newRow("host only") << "127.0.0.5" << "http://127.0.0.5:10440/monitor/";
        QTest::newRow("host and port") << "127.0.0.1:8080" << "http://127.0.0.1:8080/monitor/";
        // The setting names a host and perhaps a port. Anything more gives an empty address rather
        // than a shortened one.
        QTest::newRow("a path") << "host/x" << "";
        QTest::newRow("a query") << "host:1?x" << "";
    }
    void serverAddress()
    {
        QFETCH(QString, setting);
        QFETCH(QString, address);
        UseServer(setting);
        QCOMPARE(UpdateListing::BaseAddress().toString(), address);
    }

    void readsNestedListing()
    {
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        QStringList many;
        for (int i = 0; i < 15; ++i)
            many << QString("Zq5_1.%1.tar.gz").arg(i, 2, 10, QChar('0'));
        server.Serve("/monitor/", LoopbackHttpServer::DirectoryPage("/monitor/", {"v1/", "v2/", "old/"}));
        server.Serve("/monitor/v1/", LoopbackHttpServer::DirectoryPage("/monitor/v1/", {"Zq5/"}));
        server.Serve("/monitor/v1/Zq5/", LoopbackHttpServer::DirectoryPage("/monitor/v1/Zq5/", many));
        server.Serve("/monitor/v2/", LoopbackHttpServer::DirectoryPage("/monitor/v2/", {"Zq5 b.tar.gz"}));
        // The failing folder does not fail the read: it stays in directories() but adds no group,
        // hence three folders and two groups below.
        server.Serve("/monitor/old/", "", 500);
        UseServer(server.authority());

        // Built without an address, the listing takes its server from the setting, so UseServer()
        // has to come first.
        UpdateListing listing;
        QVERIFY(listing.Read());
        // These are the folders of the top page; the Zq5 folder inside v1 is followed but not
        // listed here.
        QCOMPARE(listing.directories(), (QStringList{"v1", "v2", "old"}));
        QCOMPARE(listing.groups().size(), 2);
        QCOMPARE(Names(listing.groups().at(0)), many);
        QCOMPARE(Names(listing.groups().at(1)), QStringList{"Zq5 b.tar.gz"});
        QCOMPARE(listing.AddressOf("Zq5 b.tar.gz"), server.Url("/monitor/v2/Zq5%20b.tar.gz"));
        // The address keeps the folder in which the package was found, here two levels down. A
        // name that was not listed gives an invalid address.
        QCOMPARE(listing.AddressOf("Zq5_1.14.tar.gz"), server.Url("/monitor/v1/Zq5/Zq5_1.14.tar.gz"));
        QVERIFY(!listing.AddressOf("Zq5_9.tar.gz").isValid());
    }

    void boundedRecursion()
    {
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        server.Serve("/monitor/", LoopbackHttpServer::DirectoryPage("/monitor/", {"loop/", "d0/"}));
        server.Serve("/monitor/loop/", LoopbackHttpServer::DirectoryPage("/monitor/loop/", {"loop/", "Zq5/"}));
        server.Serve("/monitor/loop/Zq5/", LoopbackHttpServer::DirectoryPage("/monitor/loop/Zq5/", {"Zq5/"}));
        for (int i = 0; i < 10; ++i)
            server.Serve(QString("/monitor/d%1/").arg(i),
                         LoopbackHttpServer::DirectoryPage("/", {QString("d%1/").arg(i + 1)}));
        UpdateListing listing(server.Url("/monitor/"));
        QVERIFY(listing.Read());
        // Each address is requested once at most, also when a folder's page names the folder
        // itself.
        for (const QString &path : server.requests())
            QCOMPARE(server.hits(path), 1);
        QCOMPARE(server.hits("/monitor/d3/"), 1);
        QCOMPARE(server.hits("/monitor/d4/"), 0);
        QVERIFY(listing.pagesRead() <= UpdateListing::MaxPages);
        QVERIFY(listing.groups().isEmpty());
    }

    void hugePageIsSkipped()
    {
        LoopbackHttpServer server;
        QVERIFY(server.Listen());
        QByteArray huge = LoopbackHttpServer::DirectoryPage("/monitor/big/", {"Zq5_big.tar.gz"});
        // The blanks alone fill the limit, so the page is over it whatever else it holds. It stays
        // well formed and still names a package, which leaves its size as the reason for skipping
        // it.
        huge.insert(huge.indexOf("<pre>"), QByteArray(int(UpdateListing::MaxPageBytes), ' '));
        server.Serve("/monitor/", LoopbackHttpServer::DirectoryPage("/monitor/", {"big/", "v2/"}));
        server.Serve("/monitor/big/", huge);
        server.Serve("/monitor/v2/", LoopbackHttpServer::DirectoryPage("/monitor/v2/", {"Zq5_2.tar.gz"}));
        UpdateListing listing(server.Url("/monitor/"));
        QVERIFY(listing.Read());
        QCOMPARE(listing.groups().size(), 1);
        QCOMPARE(Names(listing.groups().at(0)), QStringList{"Zq5_2.tar.gz"});
    }

    void unreachableServerIsOffline()
    {
        quint16 closedPort = 0;
        {
            // Port 0 lets the system choose a free port. The probe closes at the end of this
            // block, so the connection made afterwards finds no listener there.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            closedPort = probe.serverPort();
        }
        UpdateListing refused(QUrl(QString("http://127.0.0.1:%1/monitor/").arg(closedPort)));
        QVERIFY(!refused.Read());

        // This server accepts the connection but has been given no page to serve, so the failure
        // comes from its answer and not from the connection.
        LoopbackHttpServer missing;
        QVERIFY(missing.Listen());
        UpdateListing notFound(missing.Url("/monitor/"));
        QVERIFY(!notFound.Read());

        // The system completes the connection for a listening socket, but nothing here ever
        // accepts or answers it, so the read ends only through the time limit of 300 passed below.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        UpdateListing timedOut(QUrl(QString("http://127.0.0.1:%1/monitor/").arg(silent.serverPort())), 300);
        QVERIFY(!timedOut.Read());

        // With no server set there is no address to ask, and Read() has to report failure just as
        // for a server out of reach.
        UseServer("");
        UpdateListing unset;
        QVERIFY(!unset.Read());
    }
};

// Supplies main() with an application object. The .moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestUpdateListing)
#include "tst_updatelisting.moc"
