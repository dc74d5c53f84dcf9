// Build-time tool: renders the SVG sources named in a picture list to PNG files.
// Usage: svgtopng LIST SOURCE_DIR OUTPUT_DIR
// Each line of LIST: output name, SVG source below SOURCE_DIR (without ".svg"), width, height.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: svgtopng LIST SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "svgtopng: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir sources(QString::fromLocal8Bit(argv[2]));
    const QDir outputs(QString::fromLocal8Bit(argv[3]));
    QTextStream in(&list);
    int failures = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() != 4) {
            std::fprintf(stderr, "svgtopng: bad line: %s\n", qPrintable(line));
            ++failures;
            continue;
        }
        const QString source = sources.filePath(fields[1] + QStringLiteral(".svg"));
        QSvgRenderer renderer(source);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "svgtopng: cannot render %s\n", qPrintable(source));
            ++failures;
            continue;
        }
        QImage image(fields[2].toInt(), fields[3].toInt(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter);
        }
        const QString target = outputs.filePath(fields[0]);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "svgtopng: cannot write %s\n", qPrintable(target));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
