// Rectangle ROI (kind 1): the bounding rectangle is the shape.
#pragma once

#include "vision/shapes/roiinterface.h"

class ClustomRect : public ROIInterface
{
public:
    ClustomRect() = default;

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
    int Type() override { return RoiKind::Rectangle; }
    QString TypeName() override;
    int HandleCount() override { return 2; }
};
