// The abstract ROI shape: its bounding rectangle (the QRect part), selection and the operations the
// record, the engine and the camera view call on every shape.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <opencv2/core.hpp>

class QPainter;
class QTextStream;

namespace RoiKind {
constexpr int Rectangle = 1;
constexpr int Polygon = 2;
constexpr int Circle = 4;
}  // namespace RoiKind

class ROIInterface : public QRect
{
public:
    ROIInterface() : QRect(0, 0, 0, 0) {}
    virtual ~ROIInterface() = default;

    // Geometry from the JSON form, unchecked (it only comes from another shape).
    virtual void LoadJson(QJsonObject geometry) = 0;
    // Geometry from the text form; the stream stands after the point count. `image` gives "width",
    // "height" and, for polygons, "pointCount"; every coordinate is clamped into the image.
    virtual void LoadText(QTextStream &numbers, QJsonObject image) = 0;
    virtual void SaveJson(QJsonObject &out) = 0;
    // The text form, starting with the point count.
    virtual QString ToText() = 0;
    // Outline at image scale (3 px pen, magenta when selected).
    virtual void Draw(QPainter *painter) = 0;
    // Outline with every coordinate scaled and truncated, for a display of another size.
    virtual void DrawScaled(QPainter *painter, float sx, float sy) = 0;
    // Same kind and equal JSON geometry; selection does not count.
    virtual bool IsSame(const ROIInterface *other) = 0;
    // Handle of the selected shape under p; false with handle -1 when none or not selected.
    virtual bool HitHandle(QPoint p, int &handle) = 0;
    virtual void SetSelected(int flag) { selected = flag; }
    virtual int IsSelected() { return selected; }
    // Re-derives the bounding rectangle (polygon) or the circle from its rectangle.
    virtual void UpdateRect() = 0;
    // Touch test with the shape's tolerance zone.
    virtual bool Contains(QPoint p) = 0;
    // 8-bit mask of the bounding rectangle's size, 255 where the shape covers a pixel; empty for an empty
    // rectangle.
    virtual cv::Mat CreateMask() = 0;
    virtual void DragHandle(int handle, QPoint from, QPoint to) = 0;
    // One button step (step 0..3) on one part (0 .. HandleCount - 1), kept inside the image.
    virtual void Adjust(int part, int step, int imageWidth, int imageHeight) = 0;
    virtual void Translate(int dx, int dy, int imageWidth, int imageHeight) = 0;
    // Anchor of the shape's label.
    virtual QPoint TopLeft() = 0;
    virtual QList<QPoint> HandlePoints() = 0;
    virtual int Type() = 0;
    virtual QString TypeName() = 0;
    virtual int HandleCount() = 0;

    // Brings every coordinate back inside a width x height image, for the shapes that the operator has
    // just drawn or dragged: a rectangle or circle is moved (keepSize) or clipped into the 3-pixel
    // margin, a polygon's vertices are clipped to the image.
    void KeepInside(int imageWidth, int imageHeight, bool keepSize);

    // One whitespace-separated integer of a text form; a missing or non-numeric number reads as 0.
    static int ReadNumber(QTextStream &numbers);
    static qint64 ReadLongNumber(QTextStream &numbers);

protected:
    // Kind and JSON geometry equal (the shared body of IsSame).
    bool SameGeometry(const ROIInterface *other);
    // The painter's pen widened to 3 px, magenta while selected.
    void SetOutlinePen(QPainter *painter) const;

    int selected = 0;
};
