// ROI change-log lines of the editor's save.
#include "roieditor/roichangelog.h"

#include <QCoreApplication>

#include "core/system/globals.h"
#include "core/text/textjoin.h"
#include "vision/record/cammerdata.h"
#include "vision/record/cammersingleton.h"
#include "vision/record/funccodes.h"
#include "vision/shapes/roiinterface.h"

namespace {
QString N(int v)
{
    return QString::number(v);
}

// Text row `row` with the values put in, kept apart from its words as the language needs.
QString Fill(int row, const QStringList &values)
{
    return TextJoin::Fill(TextRow(row), values, LanguageIndex);
}

QString Join(const QStringList &pieces)
{
    return TextJoin::Join(pieces, LanguageIndex);
}

// ", changing X from old to new", or nothing when the value stayed.
QString Piece(int row, int before, int after)
{
    return before == after ? QString() : Fill(row, {N(before), N(after)});
}

QString Translated(const char *text)
{
    return QCoreApplication::translate("DrawROIWidget", text);
}

QString ShapeName(ROIInterface *shape)
{
    return shape ? shape->TypeName() : QString();
}
}  // namespace

QString RoiChangeLog::PositionName(int position, int ioMode)
{
    return ioMode == 0 ? TextRow(263 + position) : TextRow(372 + position);
}

QString RoiChangeLog::Head(int camera, int position, int ioMode)
{
    return Fill(73, {N(camera + 1), PositionName(position, ioMode)});
}

QString RoiChangeLog::FunctionName(int code)
{
    switch (code) {
    case FuncCode::Defect: return Translated("缺陷检测");
    case FuncCode::Spot: return TextRow(15);
    case FuncCode::IgnoreArea: return TextRow(17);
    case FuncCode::Positioning: return TextRow(21);
    case FuncCode::Temperature: return TextRow(570);
    case FuncCode::AngleCorrection: return Translated("角度矫正");
    default: return QString();
    }
}

QString RoiChangeLog::FunctionDescription(int code, int a, int b, int c)
{
    switch (code) {
    case FuncCode::Defect: return Fill(78, {N(b), N(a), N(c)});
    case FuncCode::Spot: return Fill(77, {N(LowByte(a)), N(HighByte(a)), N(b), N(c)});
    case FuncCode::IgnoreArea: return TextRow(17);
    case FuncCode::Positioning: return Fill(79, {N(a), N(b), N(c)});
    case FuncCode::Temperature:
        return Fill(618, {N(LowHalfSigned(b)), N(LowHalfSigned(c)), N(LowHalfSigned(a)), N(HighHalfSigned(b)),
                          N(HighHalfSigned(c)), N(HighHalfSigned(a))});
    case FuncCode::AngleCorrection: return Translated("角度矫正");
    default: return QString();
    }
}

QString RoiChangeLog::ParameterPart(int code, int oa, int ob, int oc, int a, int b, int c, bool &differs)
{
    QStringList q;
    int row = -1;
    switch (code) {
    case FuncCode::Defect:
        row = 97;
        q << Piece(94, ob, b) << Piece(95, oc, c) << Piece(96, oa, a);
        break;
    case FuncCode::Spot:
        row = 89;
        q << Piece(85, LowByte(oa), LowByte(a)) << Piece(86, HighByte(oa), HighByte(a)) << Piece(87, ob, b)
          << Piece(88, oc, c);
        break;
    case FuncCode::Positioning:
        row = 93;
        q << Piece(90, ob, b) << Piece(91, oc, c) << Piece(92, oa, a);
        break;
    case FuncCode::Temperature:
        row = 619;
        q << Piece(620, LowHalfSigned(ob), LowHalfSigned(b)) << Piece(621, LowHalfSigned(oc), LowHalfSigned(c))
          << Piece(622, LowHalfSigned(oa), LowHalfSigned(a)) << Piece(623, HighHalfSigned(ob), HighHalfSigned(b))
          << Piece(624, HighHalfSigned(oc), HighHalfSigned(c)) << Piece(625, HighHalfSigned(oa), HighHalfSigned(a));
        break;
    case FuncCode::IgnoreArea:
        differs = false;
        return TextRow(17);
    case FuncCode::AngleCorrection:
        differs = false;
        return Translated("角度矫正");
    default:
        differs = false;
        return QString();
    }
    differs = false;
    for (const QString &piece : q)
        differs = differs || !piece.isEmpty();
    // One pass over the placeholders, so no piece is read as a placeholder itself.
    return Fill(row, q);
}

RoiChangeLog::Result RoiChangeLog::Compare(const CammerSingleton &live, const CammerSingleton &work, int camera,
                                           int positions, int ioMode)
{
    Result result;
    const auto movesGeometry = [](int code) {
        return code == FuncCode::Positioning || code == FuncCode::AngleCorrection;
    };
    for (int p = 0; p < positions && p < MaxPositions; ++p) {
        const QString head = Head(camera, p, ioMode);
        const int liveCount = p < live.roiLists.size() ? live.roiLists[p].size() : 0;
        const int workCount = p < work.roiLists.size() ? work.roiLists[p].size() : 0;
        const int n = qMax(liveCount, workCount);
        for (int k = 0; k < n && k < MaxRois; ++k) {
            const int s = RoiSlot(p, k);
            ROIInterface *before = CammerData::Shape(live, p, k);
            ROIInterface *after = CammerData::Shape(work, p, k);
            if (k < liveCount && k < workCount) {
                const int oldCode = live.funcCode[s];
                const int code = work.funcCode[s];
                if (code == FuncCode::Positioning || (oldCode != code && movesGeometry(oldCode)))
                    result.geometry = true;
                const bool moved = !after->IsSame(before);
                bool differs = false;
                const QString part = ParameterPart(code, live.minWH[s], live.sensitivity[s], live.area[s],
                                                   work.minWH[s], work.sensitivity[s], work.area[s], differs);
                if (!moved && !differs)
                    continue;
                const QString function = oldCode == code
                                             ? TextRow(84)
                                             : Join({TextRow(82), FunctionName(oldCode), TextRow(83)});
                result.lines << Join({head, Fill(99, {ShapeName(after), N(k + 1), function, part,
                                                      moved ? TextRow(98) : QString()})});
            } else if (k < liveCount) {
                const int code = live.funcCode[s];
                if (movesGeometry(code))
                    result.geometry = true;
                result.lines << Join({head, Fill(81, {ShapeName(before), N(k + 1), FunctionName(code)})});
            } else {
                const int code = work.funcCode[s];
                if (movesGeometry(code))
                    result.geometry = true;
                result.lines << Join({head, Fill(80, {ShapeName(after), N(k + 1),
                                                      FunctionDescription(code, work.minWH[s], work.sensitivity[s],
                                                                          work.area[s])})});
            }
        }
    }
    return result;
}
