// Normal camera title: layout, counters and the verdict label.
#include "vision/view/camerawgt_datawidget_title_normal.h"

#include <QLabel>
#include <QVariant>

#include "core/system/globals.h"
#include "vision/view/cameratitletext.h"
#include "vision/stationcontext.h"
#include "vision/view/camerawgt_datawidget.h"
#include "vision/view/cammerwidget.h"
#include "widgets/multiplebtngroup.h"
#include "widgets/stylehelpers.h"

namespace {
// Adds counters and a coloured verdict label to the camera title. Each UpdateStatus() lets the
// base set the run status, then writes the report and reduces the station's flags and the plant's
// state to one Verdict. The label's sheet, text and properties are rewritten only when that
// verdict differs from shown_, while the report is set on every refresh. Parts() and RightEnd()
// hand the labels to the base's Arrange(), which places them. The sheets select by object name, so
// they work only while the label is called _lab_result.
const char *const OkSheet =
    "QLabel#_lab_result{color:white;background-color:#4CAF50;font-size:45px;text-align:center;}";
const char *const NgSheet =
    "QLabel#_lab_result{color:white;background-color:#F44336;font-size:45px;text-align:center;}";
// A mould passed over unchecked is neither OK nor NG.
// The word is wider than OK or NG and fills its label: the padding keeps its last glyph off the edge.
const char *const SkippedSheet =
    "QLabel#_lab_result{color:white;background-color:#FF9800;font-size:45px;text-align:center;padding:0px 8px;}";
// "跳过"
constexpr int TextSkipped = 646;
// Nothing judged: no text on the title's own ground.
const char *const NoVerdictSheet =
    "QLabel#_lab_result{color:white;background-color:#353D45;font-size:45px;text-align:center;}";
}  // namespace

// Creates both extra labels and styles the bar. The green sheet set directly on the result label
// is provisional: the first refresh that has a panel replaces it with the sheet of the verdict.
CameraWgt_DataWidget_Title_Normal::CameraWgt_DataWidget_Title_Normal(QWidget *parent)
    : CameraWgt_DataWidget_Title(parent)
{
    detectReport_ = new QLabel(this);
    detectReport_->setObjectName(QStringLiteral("_lab_detectreport"));
    detectReport_->setTextFormat(Qt::RichText);
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("_lab_result"));
    result_->setAlignment(Qt::AlignCenter);
    // Arrange() reads this minimum width, so the label keeps at least 100 pixels even when it has
    // no text.
    result_->setMinimumSize(100, 50);
    // Gives the [isok = false] rule below a value to match from the start.
    result_->setProperty("isok", false);
    result_->setStyleSheet(QStringLiteral("QLabel{color:white;background-color:#4CAF50;font-size:45px}"));

    const QString resultRules = QStringLiteral(
        "QLabel#%1{color:white;background-color:#4CAF50;font-size:45px;text-align:center;}"
        "QLabel#%1[isok = false]{color:white;background-color:#F44336;font-size:45px;text-align:center;}")
                                    .arg(QStringLiteral("_lab_result"));
    ApplyBaseStyleSheet(this, QStringLiteral("QWidget{background-color:#353D45;outline:0px;border:none;}") +
                                  resultRules);
    SetFramelessFlags(this, false);
}

void CameraWgt_DataWidget_Title_Normal::UpdateStatus()
{
    // Must run first: it sets the run status, which is laid out again at the end together with the
    // report.
    CameraWgt_DataWidget_Title::UpdateStatus();
    if (!panel_)
        return;
    CammerWidget *view = panel_->View();
    const StationContext *plant = view->station.PlantContext();
    detectReport_->setText(CameraTitleText::DetectReport(view->station.framesLastSecond, plant->CameraNgCount(camera_),
                                                         plant->CameraTotalCount(camera_),
                                                         view->station.watchdog.RefusedFormat(), view->station.noNewPicture));
    // Without the IO board no mould is judged: the label shows no verdict, not the last one, until the
    // board is back or a verdict is reached without it.
    const bool ok = view->station.overallOk;
    const bool skipped = view->station.mouldSkipped;
    // The order decides: a verdict that may not be shown beats everything, and a skipped mould
    // beats the OK flag. With VerdictShown() false and overallOk true the result is None; with it
    // shown, mouldSkipped true and overallOk true it is Skipped.
    const Verdict verdict = !plant->VerdictShown() ? Verdict::None
                            : skipped                ? Verdict::Skipped
                            : ok                     ? Verdict::Ok
                                                     : Verdict::Ng;
    // shown_ starts as Unset, which the choice above cannot yield, so the first refresh always
    // draws the label.
    if (verdict != shown_) {
        shown_ = verdict;
        // Once None and Skipped are ruled out, ok alone separates Ok from Ng, here and in the text
        // below.
        const char *sheet = verdict == Verdict::None      ? NoVerdictSheet
                            : verdict == Verdict::Skipped ? SkippedSheet
                            : ok                          ? OkSheet
                                                          : NgSheet;
        result_->setStyleSheet(QString::fromLatin1(sheet));
        result_->setText(verdict == Verdict::None      ? QString()
                         : verdict == Verdict::Skipped ? TextRow(TextSkipped)
                         : ok                          ? QStringLiteral("OK")
                                                       : QStringLiteral("NG"));
        // Of the verdicts, None alone forces this to false; a skipped mould keeps the value of
        // overallOk, so isok has to be read together with skipped.
        result_->setProperty("isok", verdict != Verdict::None && ok);
        result_->setProperty("skipped", verdict == Verdict::Skipped);
        result_->update();
        ++resultRewrites_;
    }
    // The base laid the title out before the report and the verdict had their new texts. This
    // second call catches them, and returns early if neither the texts nor the widths changed.
    Arrange();
    // The picture is repainted on every refresh, whether or not the verdict changed.
    view->update();
}

QVector<CameraWgt_DataWidget_Title::Part> CameraWgt_DataWidget_Title_Normal::Parts() const
{
    // Reading order from left to right. The report takes the spare room and is the one text that
    // may be cut when the bar is too narrow.
    return {{cameraLabel_, false, false}, {detectReport_, true, true}, {runStatus_, false, false}};
}

QWidget *CameraWgt_DataWidget_Title_Normal::RightEnd() const
{
    // Kept out of Parts(), so it has its own 45px font and is not resized with the other texts.
    return result_;
}
