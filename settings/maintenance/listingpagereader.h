// One page of the update server's listing read as an XML document in a single pass over its text, in
// time linear in its length whatever its shape (many attributes, many declarations, deep nesting): it
// tells whether the page is a well-formed document and gives the text of its "body" elements.
#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class ListingPageReader
{
public:
    enum class Outcome {
        Read,       // a well-formed document
        Malformed,  // not one: errorLine(), errorColumn() and errorMessage() say where and why
        TooDeep,    // an element nested deeper than the limit; the rest is not read
    };

    // Reads `text`; elements count from the root element, which lies at depth 1.
    ListingPageReader(const QString &text, int maxNesting);

    Outcome outcome() const { return outcome_; }
    // The text content of every "body" element directly below the root, in page order, as a document
    // tree gives it: character data, character references and the five predefined entities decoded,
    // CDATA sections as they are, and character data that is only white space between two pieces of
    // markup left out. Other entities (the page's own declarations are not expanded) read as nothing.
    const QStringList &bodies() const { return bodies_; }

    int errorLine() const { return errorLine_; }
    int errorColumn() const { return errorColumn_; }
    const QString &errorMessage() const { return errorMessage_; }

private:
    bool Document();
    bool Misc(bool *found);
    bool Doctype();
    bool Element();
    bool StartTag(bool *empty);
    bool EndTag();
    bool Comment();
    bool ProcessingInstruction(bool declarationAllowed);
    bool Cdata();
    bool Reference(QString *out);
    bool Name();
    bool SkipSpace();
    bool At(const char *literal) const;
    bool Fail(const char *message);
    void Push(int start, int length);
    void Pop();
    void FlushText();

    const QString &text_;
    const QChar *c_;
    int n_;
    int i_ = 0;
    int maxNesting_;
    QVector<QPair<int, int>> open_;  // start and length of the open elements' names
    bool inBody_ = false;
    QString segment_;  // character data since the last markup, inside a body
    QStringList bodies_;
    Outcome outcome_ = Outcome::Read;
    int errorLine_ = 0;
    int errorColumn_ = 0;
    QString errorMessage_;
};
