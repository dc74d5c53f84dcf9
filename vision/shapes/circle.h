// Circle ROI (kind 4): centre and radius, with an optional inner radius that makes it a ring.
#pragma once

#include <cstdint>

#include "vision/shapes/roiinterface.h"

class Circle : public ROIInterface
{
public:
    Circle() = default;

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
    int Type() override { return RoiKind::Circle; }
    QString TypeName() override;
    int HandleCount() override { return 3; }

    // Sets centre and radii and re-establishes 0 <= rn <= r with the square rectangle.
    void SetCircle(int centreX, int centreY, int radius, int innerRadius);

    int32_t xc = 0;
    int32_t yc = 0;
    int32_t r = 0;
    int32_t rn = 0;

private:
    void KeepInvariant();
};
