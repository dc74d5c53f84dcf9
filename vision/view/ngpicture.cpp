// Composition and stamping of the pictures for the image saver.
#include "vision/view/ngpicture.h"

#include <algorithm>

#include <QPainter>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/textjoin.h"
#include "results/pendingpictures.h"
#include "vision/stationcontext.h"
#include "vision/record/cammerdata.h"
#include "vision/view/overlaylayout.h"
#include "vision/view/overlaypixels.h"
#include "vision/shapes/roiinterface.h"

namespace {
constexpr int WideImage = 640;
constexpr int BannerTextRow = 265;
constexpr int StampX = 55;

QColor Verdict(bool ok)
{
    return ok ? QColor(Qt::green) : QColor(Qt::red);
}
}  // namespace

NgPicture::Style NgPicture::StyleFor(int imageWidth)
{
    return imageWidth > WideImage ? Style{26, 80} : Style{16, 25};
}

QFont NgPicture::Font(int imageWidth)
{
    QFont font(QStringLiteral("SimHei"));
    font.setPointSize(StyleFor(imageWidth).pointSize);
    return font;
}

QString NgPicture::Label(int number, int roiCount, int imageWidth, int boundsLeft, const QString &limit, int value)
{
    return Label(number, roiCount, imageWidth, boundsLeft, limit, QString::number(value));
}

QString NgPicture::Label(int number, int roiCount, int imageWidth, int boundsLeft, const QString &limit,
                         const QString &value)
{
    if (roiCount > OverlayLayout::LongLabelRois || imageWidth - boundsLeft < ShortLabelMargin)
        return QStringLiteral("%1:%2").arg(QString::number(number), value);
    return QStringLiteral("%1:%2/%3").arg(QString::number(number), limit, value);
}

QString NgPicture::RoiLabel(const CammerData &data, int position, int roi)
{
    const CammerSingleton &record = data.liveRecord;
    const ROIInterface *shape = CammerData::Shape(record, position, roi);
    if (!shape)
        return QString();
    const int slot = RoiSlot(position, roi);
    const QString limit = OverlayLayout::LimitText(record.funcCode[slot], record.minWH[slot], record.sensitivity[slot],
                                                   record.area[slot], *SysParamLive);
    return Label(roi + 1, record.roiCount[position], data.imageWidth, shape->normalized().left(), limit,
                 OverlayLayout::ValueText(record.funcCode[slot], data.roiValue[slot]));
}

QImage NgPicture::Compose(CammerData &data, int position, int kind, bool safetyDoorRun)
{
    OverlayPixels::ConvertForDisplay(data.positionedFrame, data.displayBuffer);
    QImage picture(data.displayBuffer.data, data.imageWidth, data.imageHeight, data.imageWidth * 4,
                   QImage::Format_RGB32);
    const Style style = StyleFor(data.imageWidth);
    const bool ok = kind != PendingKindNg;

    QPainter painter(&picture);
    painter.setFont(Font(data.imageWidth));
    painter.setPen(Verdict(ok));
    painter.drawText(QPoint(5, style.firstLine), ok ? QStringLiteral("OK") : QStringLiteral("NG"));
    if (safetyDoorRun)
        painter.drawText(QPoint(5, style.firstLine + 30), TextRow(BannerTextRow));

    const CammerSingleton &record = data.liveRecord;
    const bool known = position >= 0 && position < MaxPositions && position < record.roiLists.size();
    const int count = known ? std::min<int>(record.roiCount[position], record.roiLists[position].size()) : 0;
    for (int i = 0; i < count; ++i) {
        ROIInterface *shape = record.roiLists[position][i];
        if (!shape)
            continue;
        const int slot = RoiSlot(position, i);
        const int number = i + 1;
        const bool passed = data.roiOk[slot];
        if (passed) {
            painter.setPen(Verdict(true));
        } else {
            // Only the NG picture names its first NG ROI; an OK picture with a failed ROI must not.
            if (!ok)
                NoteFirstNgRoi(data.cameraIndex, position, number);
            painter.setPen(Verdict(false));
            const DefectBoxes &boxes = data.defectBoxes[slot];
            for (int j = 0; j < std::min(boxes.count, MaxDefectBoxes); ++j) {
                const int32_t *b = boxes.box[j];
                painter.drawRect(b[0], b[1], b[2] - b[0], b[3] - b[1]);
            }
        }
        shape->Draw(&painter);
        painter.setPen(Verdict(passed));

        const QPoint topLeft = shape->TopLeft();
        const int y = topLeft.y() > 26 ? topLeft.y() - 26 : topLeft.y();
        painter.drawText(QRect(topLeft.x(), y, LabelWidth, LabelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         RoiLabel(data, position, i));
    }
    painter.end();
    return picture;
}

void NgPicture::SaveFailImage(CammerData &data, int position, int kind, bool safetyDoorRun)
{
    const QImage picture = Compose(data, position, kind, safetyDoorRun);
    StorePendingPicture(data.cameraIndex, position, kind, picture);
}

int NgPicture::StampedState(int state)
{
    switch (state) {
    case 4:
    case 5:
    case 6:
        return 9;
    case 7:
        return 8;
    case 8:
        return 10;
    default:
        return state;
    }
}

NgPicture::Stamp NgPicture::StampFor(int state)
{
    const QString prefix = TextRow(120);
    QString text;
    switch (state) {
    case 4: text = TextJoin::Join(prefix, TextRow(47), LanguageIndex); break;
    case 5: text = TextJoin::Join(prefix, TextRow(48), LanguageIndex); break;
    case 6: text = TextJoin::Join(prefix, TextRow(338), LanguageIndex); break;
    case 7: text = TextJoin::Join(prefix, TextRow(61), LanguageIndex); break;
    case 8: text = TextRow(143); break;
    default: break;
    }
    return {text, StampedState(state)};
}

void NgPicture::DrawStamp(QImage &picture, const QString &text)
{
    QPainter painter(&picture);
    painter.setFont(Font(picture.width()));
    painter.setPen(QColor(Qt::red));
    painter.drawText(QPoint(StampX, StyleFor(picture.width()).firstLine), text);
}

void NgPicture::UpdateFailImage(int camera, int position, int kind, StationContext &plant)
{
    const int state = plant.PictureState(camera, position);
    const Stamp stamp = StampFor(state);
    if (stamp.text.isEmpty())
        return;
    QImage picture = CopyPendingPicture(camera, position, kind);
    if (!picture.isNull()) {
        DrawStamp(picture, stamp.text);
        StorePendingPicture(camera, position, kind, picture);
    }
    plant.SetPictureState(camera, position, stamp.nextState);
}
