// The NG and OK pictures a camera view hands to the image saver: the positioned frame with the verdict,
// the safety-door banner, every ROI outline coloured by its result, the boxes of the defects found and a
// label per ROI; and the stamp that says how an alarm was cleared. No widget, so tests check pixels.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

class StationContext;
class CammerData;

class NgPicture
{
public:
    // ROIs starting closer than this to the right edge get the short label.
    static constexpr int ShortLabelMargin = 165;
    static constexpr int LabelWidth = 400;
    static constexpr int LabelHeight = 25;

    // Text size and the baseline of the first text line, by the camera's image width.
    struct Style
    {
        int pointSize;
        int firstLine;
    };
    static Style StyleFor(int imageWidth);
    static QFont Font(int imageWidth);

    // "n:limit/value", or "n:value" on a position with more than 10 ROIs or for a ROI whose bounding
    // rectangle starts less than ShortLabelMargin pixels from the right edge.
    static QString Label(int number, int roiCount, int imageWidth, int boundsLeft, const QString &limit, int value);
    static QString Label(int number, int roiCount, int imageWidth, int boundsLeft, const QString &limit,
                         const QString &value);
    // The label of ROI `roi` of `position` in the live record, with its limit and last measured value.
    static QString RoiLabel(const CammerData &data, int position, int roi);

    // Paints the picture of the last evaluation of `position` into the data's display buffer and
    // returns an image over that buffer. `kind` 0 is the NG picture, which also records its first NG
    // ROI for the saver; the OK picture (1) records none.
    static QImage Compose(CammerData &data, int position, int kind, bool safetyDoorRun);
    // Composes and hands the picture to the saver's table.
    static void SaveFailImage(CammerData &data, int position, int kind, bool safetyDoorRun);

    // The stamp of a picture state and the state it moves to; states without a stamp give an empty
    // text and stay as they are.
    struct Stamp
    {
        QString text;
        int nextState;
    };
    static Stamp StampFor(int state);
    // The picture state a stamp moves `state` to: cleared by skipping, adding as template or the switch
    // to the cavity (4, 5, 6) to NG picture to hand over (9), re-detected (7) to stamped (8), stamped (8)
    // to NG and OK pictures (10); every other state stays.
    static int StampedState(int state);
    // Writes `text` in red in the top line of `picture`.
    static void DrawStamp(QImage &picture, const QString &text);
    // Stamps the waiting picture of (camera, position, kind) by the picture state the plant holds and
    // moves that state on.
    static void UpdateFailImage(int camera, int position, int kind, StationContext &plant);
};
