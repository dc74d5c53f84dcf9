// The listing page read in one pass: every step moves forward through the text and looks at each
// character a bounded number of times, so a page within the size limit is read in bounded time.
#include "settings/maintenance/listingpagereader.h"

namespace {
bool IsSpace(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r';
}

bool IsNameStart(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(QChar c)
{
    const ushort u = c.unicode();
    return IsNameStart(c) || (u >= '0' && u <= '9') || u == '-' || u == '.';
}

int DigitValue(QChar c, bool hex)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (hex && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (hex && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
}  // namespace

ListingPageReader::ListingPageReader(const QString &text, int maxNesting)
    : text_(text), c_(text.constData()), n_(text.size()), maxNesting_(maxNesting)
{
    if (!Document() && outcome_ == Outcome::Read)
        outcome_ = Outcome::Malformed;
    if (outcome_ != Outcome::Read)
        bodies_.clear();
}

bool ListingPageReader::Fail(const char *message)
{
    outcome_ = Outcome::Malformed;
    errorMessage_ = QString::fromLatin1(message);
    const int at = qMin(i_, n_);
    const int lineStart = at > 0 ? text_.lastIndexOf(QLatin1Char('\n'), at - 1) + 1 : 0;
    errorLine_ = 1 + text_.leftRef(lineStart).count(QLatin1Char('\n'));
    errorColumn_ = at - lineStart + 1;
    return false;
}

bool ListingPageReader::At(const char *literal) const
{
    int k = i_;
    for (const char *p = literal; *p; ++p, ++k) {
        if (k >= n_ || c_[k].unicode() != ushort(*p))
            return false;
    }
    return true;
}

bool ListingPageReader::SkipSpace()
{
    const int start = i_;
    while (i_ < n_ && IsSpace(c_[i_]))
        ++i_;
    return i_ > start;
}

bool ListingPageReader::Name()
{
    if (i_ >= n_ || !IsNameStart(c_[i_]))
        return Fail("a name is expected");
    while (i_ < n_ && IsNameChar(c_[i_]))
        ++i_;
    return true;
}

bool ListingPageReader::Document()
{
    if (At("<?xml") && i_ + 5 < n_ && IsSpace(c_[i_ + 5]) && !ProcessingInstruction(true))
        return false;
    bool doctype = false;
    for (;;) {
        bool found = false;
        if (!Misc(&found))
            return false;
        if (found)
            continue;
        if (At("<!DOCTYPE")) {
            if (doctype)
                return Fail("a second document type declaration");
            if (!Doctype())
                return false;
            doctype = true;
            continue;
        }
        break;
    }
    if (i_ >= n_)
        return Fail("unexpected end of file: no root element");
    if (c_[i_] != QLatin1Char('<') || i_ + 1 >= n_ || !IsNameStart(c_[i_ + 1]))
        return Fail("unexpected character before the root element");
    if (!Element())
        return false;
    for (;;) {
        bool found = false;
        if (!Misc(&found))
            return false;
        if (!found)
            break;
    }
    if (i_ < n_)
        return Fail("unexpected character after the root element");
    return true;
}

bool ListingPageReader::Misc(bool *found)
{
    SkipSpace();
    *found = true;
    if (At("<!--"))
        return Comment();
    if (At("<?"))
        return ProcessingInstruction(false);
    *found = false;
    return true;
}

bool ListingPageReader::Doctype()
{
    i_ += 9;
    bool subset = false;
    while (i_ < n_) {
        const QChar ch = c_[i_];
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            const int end = text_.indexOf(ch, i_ + 1);
            if (end < 0)
                break;
            i_ = end + 1;
        } else if (subset && At("<!--")) {
            if (!Comment())
                return false;
        } else if (subset && At("<?")) {
            if (!ProcessingInstruction(false))
                return false;
        } else if (ch == QLatin1Char('[') && !subset) {
            subset = true;
            ++i_;
        } else if (ch == QLatin1Char(']') && subset) {
            subset = false;
            ++i_;
        } else if (ch == QLatin1Char('>') && !subset) {
            ++i_;
            return true;
        } else {
            ++i_;
        }
    }
    return Fail("unexpected end of file in the document type declaration");
}

void ListingPageReader::Push(int start, int length)
{
    open_.append(qMakePair(start, length));
    if (open_.size() == 2 && text_.midRef(start, length) == QLatin1String("body")) {
        inBody_ = true;
        bodies_.append(QString());
    }
}

void ListingPageReader::Pop()
{
    open_.removeLast();
    if (open_.size() < 2)
        inBody_ = false;
}

void ListingPageReader::FlushText()
{
    if (segment_.isEmpty())
        return;
    for (const QChar ch : qAsConst(segment_)) {
        if (!ch.isSpace()) {
            bodies_.last() += segment_;
            break;
        }
    }
    segment_.clear();
}

bool ListingPageReader::Element()
{
    bool empty = false;
    if (!StartTag(&empty))
        return false;
    if (empty)
        Pop();
    while (!open_.isEmpty()) {
        if (i_ >= n_)
            return Fail("unexpected end of file inside an element");
        const QChar ch = c_[i_];
        if (ch == QLatin1Char('<')) {
            if (inBody_)
                FlushText();
            bool ok = true;
            if (At("</")) {
                ok = EndTag();
            } else if (At("<!--")) {
                ok = Comment();
            } else if (At("<![CDATA[")) {
                ok = Cdata();
            } else if (At("<?")) {
                ok = ProcessingInstruction(false);
            } else if (i_ + 1 < n_ && IsNameStart(c_[i_ + 1])) {
                ok = StartTag(&empty);
                if (ok && empty)
                    Pop();
            } else {
                ok = Fail("unexpected character after '<'");
            }
            if (!ok)
                return false;
        } else if (ch == QLatin1Char('&')) {
            if (!Reference(inBody_ ? &segment_ : nullptr))
                return false;
        } else if (ch == QLatin1Char(']') && At("]]>")) {
            return Fail("']]>' in character data");
        } else {
            const int start = i_++;
            while (i_ < n_ && c_[i_] != QLatin1Char('<') && c_[i_] != QLatin1Char('&') && c_[i_] != QLatin1Char(']'))
                ++i_;
            if (inBody_)
                segment_.append(c_ + start, i_ - start);
        }
    }
    return true;
}

bool ListingPageReader::StartTag(bool *empty)
{
    ++i_;
    const int start = i_;
    if (!Name())
        return false;
    const int length = i_ - start;
    if (open_.size() >= maxNesting_) {
        outcome_ = Outcome::TooDeep;
        return false;
    }
    // Attributes are checked for their form only: nothing of them is used, and a repeated name is
    // taken as a document tree takes it, so no attribute is compared with the others.
    for (;;) {
        SkipSpace();
        if (i_ >= n_)
            return Fail("unexpected end of file inside a tag");
        if (c_[i_] == QLatin1Char('>')) {
            ++i_;
            *empty = false;
            break;
        }
        if (At("/>")) {
            i_ += 2;
            *empty = true;
            break;
        }
        if (!Name())
            return false;
        SkipSpace();
        if (i_ >= n_ || c_[i_] != QLatin1Char('='))
            return Fail("an attribute without a value");
        ++i_;
        SkipSpace();
        if (i_ >= n_ || (c_[i_] != QLatin1Char('"') && c_[i_] != QLatin1Char('\'')))
            return Fail("an attribute value without quotes");
        const QChar quote = c_[i_++];
        while (i_ < n_ && c_[i_] != quote) {
            if (c_[i_] == QLatin1Char('<'))
                return Fail("'<' in an attribute value");
            if (c_[i_] == QLatin1Char('&')) {
                if (!Reference(nullptr))
                    return false;
            } else {
                ++i_;
            }
        }
        if (i_ >= n_)
            return Fail("unexpected end of file in an attribute value");
        ++i_;
    }
    Push(start, length);
    return true;
}

bool ListingPageReader::EndTag()
{
    i_ += 2;
    const int start = i_;
    if (!Name())
        return false;
    const QPair<int, int> open = open_.last();
    if (i_ - start != open.second || text_.midRef(start, open.second) != text_.midRef(open.first, open.second)) {
        i_ = start;
        return Fail("tag mismatch");
    }
    SkipSpace();
    if (i_ >= n_ || c_[i_] != QLatin1Char('>'))
        return Fail("unexpected character in an end tag");
    ++i_;
    Pop();
    return true;
}

bool ListingPageReader::Comment()
{
    i_ += 4;
    const int dashes = text_.indexOf(QLatin1String("--"), i_);
    if (dashes < 0) {
        i_ = n_;
        return Fail("unexpected end of file in a comment");
    }
    i_ = dashes + 2;
    if (i_ >= n_ || c_[i_] != QLatin1Char('>'))
        return Fail("'--' inside a comment");
    ++i_;
    return true;
}

bool ListingPageReader::ProcessingInstruction(bool declarationAllowed)
{
    i_ += 2;
    const int start = i_;
    if (!Name())
        return false;
    if (!declarationAllowed && text_.midRef(start, i_ - start).compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0) {
        i_ = start;
        return Fail("an XML declaration that does not open the document");
    }
    const int end = text_.indexOf(QLatin1String("?>"), i_);
    if (end < 0) {
        i_ = n_;
        return Fail("unexpected end of file in a processing instruction");
    }
    i_ = end + 2;
    return true;
}

bool ListingPageReader::Cdata()
{
    i_ += 9;
    const int end = text_.indexOf(QLatin1String("]]>"), i_);
    if (end < 0) {
        i_ = n_;
        return Fail("unexpected end of file in a CDATA section");
    }
    if (inBody_)
        bodies_.last().append(c_ + i_, end - i_);
    i_ = end + 3;
    return true;
}

bool ListingPageReader::Reference(QString *out)
{
    ++i_;
    if (i_ < n_ && c_[i_] == QLatin1Char('#')) {
        ++i_;
        const bool hex = i_ < n_ && c_[i_] == QLatin1Char('x');
        if (hex)
            ++i_;
        uint value = 0;
        int digits = 0;
        for (int d; i_ < n_ && (d = DigitValue(c_[i_], hex)) >= 0; ++i_, ++digits)
            value = qMin<uint>(value * (hex ? 16 : 10) + uint(d), 0x110000);
        if (digits == 0 || i_ >= n_ || c_[i_] != QLatin1Char(';') || value > 0x10FFFF)
            return Fail("a character reference that names no character");
        ++i_;
        if (out) {
            if (QChar::requiresSurrogates(value)) {
                out->append(QChar(QChar::highSurrogate(value)));
                out->append(QChar(QChar::lowSurrogate(value)));
            } else {
                out->append(QChar(ushort(value)));
            }
        }
        return true;
    }
    const int start = i_;
    if (!Name())
        return false;
    if (i_ >= n_ || c_[i_] != QLatin1Char(';'))
        return Fail("an entity reference without its ';'");
    const QStringRef name = text_.midRef(start, i_ - start);
    ++i_;
    if (!out)
        return true;
    static const struct { const char *name; char value; } predefined[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto &entity : predefined) {
        if (name == QLatin1String(entity.name)) {
            out->append(QLatin1Char(entity.value));
            break;
        }
    }
    return true;
}
