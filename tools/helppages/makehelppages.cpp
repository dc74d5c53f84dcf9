// Build-time tool: draws the operator manual of the help viewer from a plain-text source, one PNG a page.
// Usage: makehelppages SOURCE.txt OUTPUT_DIR
// SOURCE: "# Title" starts a page, "## Heading" a section, "- text" a bullet, other lines a paragraph
// (consecutive lines join); "%" starts a comment line. Pages are written as 01.png, 02.png, ... so the
// viewer's name order is the source's order. A page whose text does not fit fails the build.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace {
constexpr int PageWidth = 1920;
constexpr int PageHeight = 1080;
// The viewer draws its buttons over the top-left 630 x 70 pixels; the side menu (100 px at the right)
// and the bottom bar stay above the viewer, so the text keeps clear of both.
constexpr int TitleTop = 90;
constexpr int Margin = 70;
constexpr int RightEdge = PageWidth - 100 - 40;
constexpr int Bottom = PageHeight - 100;
constexpr int BulletIndent = 40;

enum class Kind { Heading, Bullet, Paragraph };
struct Block {
    Kind kind;
    QString text;
};
struct Page {
    QString title;
    std::vector<Block> blocks;
};

std::vector<Page> ReadPages(QTextStream &in)
{
    std::vector<Page> pages;
    bool joinable = false;  // the last block is a paragraph or bullet that the next plain line continues
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('%')))
            continue;
        if (line.isEmpty()) {
            joinable = false;
            continue;
        }
        if (line.startsWith(QLatin1String("# "))) {
            pages.push_back({line.mid(2).trimmed(), {}});
            joinable = false;
            continue;
        }
        if (pages.empty())
            continue;
        std::vector<Block> &blocks = pages.back().blocks;
        if (line.startsWith(QLatin1String("## "))) {
            blocks.push_back({Kind::Heading, line.mid(3).trimmed()});
            joinable = false;
        } else if (line.startsWith(QLatin1String("- "))) {
            blocks.push_back({Kind::Bullet, line.mid(2).trimmed()});
            joinable = true;
        } else if (joinable) {
            // Latin text needs a blank where two source lines meet; Chinese and Japanese none.
            QString &text = blocks.back().text;
            if (!text.isEmpty() && text.back().unicode() < 0x2e80 && line.front().unicode() < 0x2e80)
                text += QLatin1Char(' ');
            text += line;
        } else {
            blocks.push_back({Kind::Paragraph, line});
            joinable = true;
        }
    }
    return pages;
}

QFont Font(int pixels, bool bold)
{
    QFont font(QStringLiteral("SimHei"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Draws one page; false when its text runs past the bottom.
bool DrawPage(const Page &page, int number, int count, QImage *image)
{
    image->fill(QColor(0x26, 0x2E, 0x34));
    QPainter painter(image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int width = RightEdge - Margin;

    painter.setFont(Font(52, true));
    painter.setPen(QColor(0x7F, 0xC8, 0xFF));
    QRect title = painter.boundingRect(QRect(Margin, TitleTop, width, PageHeight), Qt::TextWordWrap, page.title);
    painter.drawText(title, Qt::TextWordWrap, page.title);
    int y = title.bottom() + 12;
    painter.fillRect(Margin, y, width, 3, QColor(0x4F, 0x59, 0x63));
    y += 30;

    for (const Block &block : page.blocks) {
        const bool heading = block.kind == Kind::Heading;
        const QFont font = Font(heading ? 36 : 30, heading);
        painter.setFont(font);
        painter.setPen(heading ? QColor(0xFF, 0xD0, 0x60) : QColor(Qt::white));
        int left = Margin;
        if (block.kind == Kind::Bullet) {
            left += BulletIndent;
            const int dot = 10;
            const int lineHeight = QFontMetrics(font).height();
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(0x7F, 0xC8, 0xFF));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPoint(Margin + BulletIndent / 2, y + lineHeight / 2), dot / 2, dot / 2);
            painter.restore();
        }
        if (heading)
            y += 8;
        const QRect area(left, y, RightEdge - left, PageHeight);
        const QRect used = painter.boundingRect(area, Qt::TextWordWrap, block.text);
        painter.drawText(area, Qt::TextWordWrap, block.text);
        y = used.bottom() + (heading ? 10 : 18);
    }

    painter.setFont(Font(26, false));
    painter.setPen(QColor(0xB0, 0xB8, 0xC0));
    painter.drawText(QRect(RightEdge - 200, 20, 200, 40), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1 / %2").arg(number).arg(count));
    return y <= Bottom;
}
}  // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: makehelppages SOURCE.txt OUTPUT_DIR\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "makehelppages: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextStream in(&source);
    in.setCodec("UTF-8");
    const std::vector<Page> pages = ReadPages(in);
    if (pages.empty()) {
        std::fprintf(stderr, "makehelppages: %s holds no page\n", argv[1]);
        return 1;
    }
    QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.absolutePath());
    // Pages of an earlier, longer source would stay in the viewer's name order.
    for (const QString &old : out.entryList({QStringLiteral("*.png")}, QDir::Files))
        out.remove(old);
    int failures = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        QImage image(PageWidth, PageHeight, QImage::Format_RGB32);
        const int number = static_cast<int>(i) + 1;
        if (!DrawPage(pages[i], number, static_cast<int>(pages.size()), &image)) {
            std::fprintf(stderr, "makehelppages: page %d (%s) of %s does not fit\n", number,
                         qPrintable(pages[i].title), argv[1]);
            ++failures;
        }
        const QString target = out.filePath(QStringLiteral("%1.png").arg(number, 2, 10, QLatin1Char('0')));
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "makehelppages: cannot write %s\n", qPrintable(target));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
