// Polygon ROI (kind 2): up to 8096 vertices kept in the object itself, so a shape is one allocation.
#pragma once

#include <array>

#include "vision/shapes/roiinterface.h"

class RePolygon : public ROIInterface
{
public:
    static constexpr int MaxVertices = 8096;

    RePolygon() = default;
    // A polygon of the first `count` points; more than MaxVertices are cut with a warning.
    RePolygon(int count, const QPoint *points);

    void LoadJson(QJsonObject geometry) override;
    void LoadText(QTextStream &numbers, QJsonObject image) override;
    void SaveJson(QJsonObject &out) override;
    QString ToText() override;
    void Draw(QPainter *painter) override;
    void DrawScaled(QPainter *painter, float sx, float sy) override;
    bool IsSame(const ROIInterface *other) override;
    bool HitHandle(QPoint p, int &handle) override;
    void UpdateRect() override;
    bool Contains(QPoint p) override;
    cv::Mat CreateMask() override;
    void DragHandle(int handle, QPoint from, QPoint to) override;
    void Adjust(int part, int step, int imageWidth, int imageHeight) override;
    void Translate(int dx, int dy, int imageWidth, int imageHeight) override;
    QPoint TopLeft() override;
    QList<QPoint> HandlePoints() override;
    int Type() override { return RoiKind::Polygon; }
    QString TypeName() override;
    int HandleCount() override { return count; }

    int VertexCount() const { return count; }
    QPoint Vertex(int i) const { return points[i]; }
    // A vertex count that the shape can hold: 0..MaxVertices.
    static bool IsValidCount(qint64 n) { return n >= 0 && n <= MaxVertices; }

private:
    std::array<QPoint, MaxVertices> points;
    int count = 0;
};
