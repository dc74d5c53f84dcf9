// Build-time generator of the simulated cameras' pictures: for each of the two simulated cameras an
// empty mould ("template0.bmp") and the same mould with a moulded part left in it ("template1.bmp"),
// 1920 x 1080, 8-bit indexed with a grey colour table as templates of grey cameras are stored.
// Usage: makesimulatedpictures OUTPUT_FOLDER   (writes OUTPUT_FOLDER/cammer15/... and cammer25/...)
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QLinearGradient>
#include <QVector>

#include <cstdio>

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

QColor Grey(int v) { return QColor(v, v, v); }

// The steel face of the mould half: a soft light fall-off, guide pins and the parting frame.
void PaintMouldFace(QPainter &p)
{
    QRadialGradient light(Width * 0.45, Height * 0.4, Width * 0.75);
    light.setColorAt(0.0, Grey(128));
    light.setColorAt(1.0, Grey(72));
    p.fillRect(0, 0, Width, Height, light);

    p.setPen(QPen(Grey(40), 10));
    p.setBrush(Qt::NoBrush);
    p.drawRect(120, 70, Width - 240, Height - 140);

    // Guide pins in the corners.
    const QPoint pins[] = {{220, 170}, {Width - 220, 170}, {220, Height - 170}, {Width - 220, Height - 170}};
    for (const QPoint &c : pins) {
        QRadialGradient pin(c, 55);
        pin.setColorAt(0.0, Grey(200));
        pin.setColorAt(0.8, Grey(120));
        pin.setColorAt(1.0, Grey(50));
        p.setPen(QPen(Grey(35), 4));
        p.setBrush(pin);
        p.drawEllipse(c, 55, 55);
    }
}

void PaintEjectorPins(QPainter &p, const QRect &cavity)
{
    p.setPen(QPen(Grey(30), 2));
    p.setBrush(Grey(62));
    for (int i = 1; i <= 3; ++i)
        p.drawEllipse(QPoint(cavity.left() + cavity.width() * i / 4, cavity.center().y()), 14, 14);
}

// A cavity cut into the face: darker floor, a bright upper-left rim and a dark lower-right rim.
void PaintCavity(QPainter &p, const QPainterPath &shape)
{
    QLinearGradient floor(shape.boundingRect().topLeft(), shape.boundingRect().bottomRight());
    floor.setColorAt(0.0, Grey(58));
    floor.setColorAt(1.0, Grey(40));
    p.setPen(Qt::NoPen);
    p.setBrush(floor);
    p.drawPath(shape);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Grey(170), 5));
    p.drawPath(shape.translated(-3, -3));
    p.setPen(QPen(Grey(25), 5));
    p.drawPath(shape.translated(3, 3));
}

// A moulded part: bright plastic with the cavity's outline, ribs and a little shading.
void PaintPart(QPainter &p, const QPainterPath &shape, int ribs)
{
    const QRectF box = shape.boundingRect();
    QLinearGradient plastic(box.topLeft(), box.bottomRight());
    plastic.setColorAt(0.0, Grey(232));
    plastic.setColorAt(1.0, Grey(190));
    p.setPen(QPen(Grey(150), 4));
    p.setBrush(plastic);
    p.drawPath(shape);
    p.setPen(QPen(Grey(165), 8));
    for (int i = 1; i <= ribs; ++i) {
        const qreal x = box.left() + box.width() * i / (ribs + 1);
        p.drawLine(QPointF(x, box.top() + 30), QPointF(x, box.bottom() - 30));
    }
}

// Camera 1: a two-cavity tool for rectangular covers with a runner from the central sprue.
void PaintCoverMould(QPainter &p, bool partLeft)
{
    PaintMouldFace(p);
    const QRect left(330, 300, 560, 480), right(1030, 300, 560, 480);
    p.setPen(QPen(Grey(38), 18, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(890, 540, 1030, 540);
    p.setBrush(Grey(45));
    p.setPen(QPen(Grey(30), 3));
    p.drawEllipse(QPoint(960, 540), 34, 34);
    for (const QRect &r : {left, right}) {
        QPainterPath cavity;
        cavity.addRoundedRect(r, 40, 40);
        PaintCavity(p, cavity);
        PaintEjectorPins(p, r);
    }
    if (partLeft) {
        QPainterPath part;
        part.addRoundedRect(right.adjusted(4, 4, -4, -4), 38, 38);
        PaintPart(p, part, 3);
    }
}

// Camera 2: a four-cavity tool for round caps.
void PaintCapMould(QPainter &p, bool partLeft)
{
    PaintMouldFace(p);
    const QPoint centres[] = {{640, 340}, {1280, 340}, {640, 740}, {1280, 740}};
    p.setPen(QPen(Grey(38), 16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centres[0], centres[3]);
    p.drawLine(centres[1], centres[2]);
    for (const QPoint &c : centres) {
        QPainterPath cavity;
        cavity.addEllipse(c, 150, 150);
        PaintCavity(p, cavity);
        p.setPen(QPen(Grey(30), 2));
        p.setBrush(Grey(62));
        p.drawEllipse(c, 20, 20);
    }
    if (partLeft) {
        QPainterPath cap;
        cap.addEllipse(centres[2], 146, 146);
        QPainterPath hole;
        hole.addEllipse(centres[2], 70, 70);
        PaintPart(p, cap.subtracted(hole), 0);
        p.setPen(QPen(Grey(170), 6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centres[2], 110, 110);
    }
}

// The painted picture as 8-bit indexed grey with a light, repeatable sensor noise.
QImage ToIndexedGrey(const QImage &painted)
{
    QImage out(Width, Height, QImage::Format_Indexed8);
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    out.setColorTable(table);
    quint32 seed = 12345u;
    for (int y = 0; y < Height; ++y) {
        const QRgb *src = reinterpret_cast<const QRgb *>(painted.constScanLine(y));
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < Width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>((seed >> 24) % 7) - 3;
            dst[x] = static_cast<uchar>(qBound(0, qGray(src[x]) + noise, 255));
        }
    }
    return out;
}

bool Write(const QString &folder, const QString &name, void (*paint)(QPainter &, bool), bool partLeft)
{
    QImage painted(Width, Height, QImage::Format_RGB32);
    {
        QPainter p(&painted);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, partLeft);
    }
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return false;
    }
    const QString path = folder + "/" + name;
    if (!ToIndexedGrey(painted).save(path, "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const bool ok = Write(out + "/cammer15", "template0.bmp", PaintCoverMould, false)
                    && Write(out + "/cammer15", "template1.bmp", PaintCoverMould, true)
                    && Write(out + "/cammer25", "template0.bmp", PaintCapMould, false)
                    && Write(out + "/cammer25", "template1.bmp", PaintCapMould, true);
    return ok ? 0 : 1;
}
