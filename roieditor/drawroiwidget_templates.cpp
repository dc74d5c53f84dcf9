// ROI and template editor column: showing, paging, picking, adding and deleting templates and recorded pictures.
#include "roieditor/drawroiwidget.h"

#include <QDebug>
#include <QFileInfo>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "roieditor/editorscreens.h"
#include "vision/view/cameratitletext.h"
#include "vision/models/imagehelpers.h"
#include "roieditor/roichangelog.h"
#include "roieditor/templatelibrary.h"
#include "vision/record/cammerdata.h"
#include "roieditor/imagepicklists.h"
#include "vision/record/templatefiles.h"

// Brings the picture chosen by paging or picking onto the current camera. Templates and recent NG
// pictures are copied into the camera's shownFrame, while recorded pictures are loaded from disk
// into recordPicture. Page and SlotTempList work out an index and hand it to ShowTemplate,
// ShowRecentNg or LoadPic, which check or clamp it again. Adding and deleting are passed to
// EditorActions, and this code then brings the display and the camera combo in line with the
// result.
void DrawROIWidget::ShowTemplate(int k)
{
    const int camera = SingleCamera();
    CammerData *data = SingleData();
    const int p = editPosition_;
    if (!data || p < 0 || p >= data->positions || k < 0 || k >= data->templateCount) {
        RepaintView();
        return;
    }
    data->shownTemplate = k;
    const cv::Mat &picture = data->templates[p][k];
    // copyTo would reallocate a destination of another size or type, so such a picture is not
    // copied and the frame keeps its old content. The index has moved on all the same, so paging
    // continues from k.
    if (picture.size() == data->shownFrame.size() && picture.type() == data->shownFrame.type()) {
        picture.copyTo(data->shownFrame);
        // The tools' preview compares on the 8-bit picture the detection uses.
        if (data->fourBytePixels && picture.type() == CV_8UC4)
            ToDetectionPicture(picture, data->greyFrame, Live().slot[Slot::GreyChannel] != 0);
    }
    // Must come before the title: it fills TemplateTimeText, which the next line reads.
    GetTempTIme(camera, p, k);
    emit recentNgImg(CameraTitleText::TemplateLine(k, data->templateTotal[p], TemplateTimeText));
    RepaintView();
}

void DrawROIWidget::ShowRecentNg(int j, bool withTitle)
{
    CammerData *data = SingleData();
    const int p = editPosition_;
    if (!data || p < 0 || p >= data->positions || j < 0 || j >= RecentFramesKept) {
        RepaintView();
        return;
    }
    // Stored before the copy, because Page steps from this index and AddTemplate takes the picture
    // it points to.
    data->recentFrameIndex = j;
    const cv::Mat &picture = data->recentFrames[p][j];
    if (picture.size() == data->shownFrame.size() && picture.type() == data->shownFrame.type())
        picture.copyTo(data->shownFrame);
    if (withTitle) {
        // Position names exist for four positions on two-sided plants and for two otherwise; a
        // higher position gets an empty name.
        const int names = TwoSided() ? 4 : 2;
        const QString name = p < names ? RoiChangeLog::PositionName(p, Live().slot[Slot::IoMode]) : QString();
        // The total is capped at RecentFramesKept, the number of slots that j can address.
        const int shown = qMin(data->recentFrameCount[p], RecentFramesKept);
        emit recentNgImg(TextRow(314).arg(name).arg(j + 1).arg(shown));
    }
    RepaintView();
}

QString DrawROIWidget::RecordTitle() const
{
    const bool ok = recordKind == 1;
    if (recordCount <= 0)
        return ok ? tr("OK记录共0张图片") : tr("NG记录共0张图片");
    // The file name is filled in last, so a percent sign followed by a digit in it is not taken
    // for a place marker.
    const QString text = ok ? tr("OK记录共%1张图片 当前为第%2张 %3") : tr("NG记录共%1张图片 当前为第%2张 %3");
    return text.arg(recordCount).arg(recordIndex + 1).arg(recordName);
}

void DrawROIWidget::Page(int step)
{
    CammerData *data = SingleData();
    const int p = editPosition_;
    // A camera without a record passes this test, because the recorded pictures come from files
    // and can be paged without one.
    if (SingleCamera() < 0 || p < 0 || p >= DetectCount ||
        (data && (data->shownTemplate < 0 || data->shownTemplate >= data->templateCount)))
        return;
    switch (ImageSource) {
    case SourceTemplate:
        if (data && p < data->positions) {
            ShowTemplate(step < 0 ? TemplateLibrary::PreviousInUse(*data, p, data->shownTemplate)
                                  : TemplateLibrary::NextInUse(*data, p, data->shownTemplate));
            return;
        }
        break;
    case SourceRecentNg:
        if (data && p < data->positions) {
            // Only the m pictures held take part. With m = 3, stepping back from 0 gives 2 and
            // stepping on from 2 gives 0; with m = 0 both directions end at 0.
            const int m = qMin(data->recentFrameCount[p], RecentFramesKept);
            int j = data->recentFrameIndex + step;
            if (j < 0)
                j = qMax(m - 1, 0);
            else if (j >= m)
                j = 0;
            ShowRecentNg(j, false);
            return;
        }
        break;
    case SourceOkRecords:
    case SourceNgRecords:
        if (recordCount == 0)
            return;
        // The remainder of a negative number is negative in C++, so the count is added before the
        // second remainder: index 0, step -1 and 5 pictures give -1, then 4.
        recordIndex = ((recordIndex + step) % recordCount + recordCount) % recordCount;
        LoadPic();
        emit recentNgImg(RecordTitle());
        break;
    default:
        break;
    }
    RepaintView();
}

// Lists the folder anew on each call, so files that came or went since the last step are taken
// into account. Picture and name are cleared first, so an empty folder or an unreadable file
// leaves a null picture and not the previous one.
void DrawROIWidget::LoadPic()
{
    const int camera = Screens()->SelectedCamera();
    recordCamera = camera >= 0 && camera < CameraCount ? camera : 0;
    recordPosition = editPosition_ >= 0 && editPosition_ < DetectCount ? editPosition_ : 0;
    recordPicture = QImage();
    recordName.clear();
    const QFileInfoList entries = ImagePickLists::RecordEntries(recordCamera, recordPosition, recordKind == 1);
    recordCount = entries.size();
    if (recordCount == 0) {
        recordIndex = 0;
        return;
    }
    // The folder may have shrunk since the index was set: index 7 with 5 files becomes 4.
    recordIndex = qBound(0, recordIndex, recordCount - 1);
    const QFileInfo &entry = entries.at(recordIndex);
    recordName = entry.completeBaseName();
    // A file that is not a picture shows nothing; the listing stays so the operator can browse on.
    if (!recordPicture.load(entry.filePath()))
        qWarning().noquote() << "cannot read recorded picture" << entry.filePath();
}

void DrawROIWidget::SlotTempDeleteAll()
{
    actions_.DeleteAllTemplates();
}

void DrawROIWidget::SlotTempLast()
{
    Page(-1);
}

void DrawROIWidget::SlotTempNext()
{
    Page(1);
}

void DrawROIWidget::SlotTempList(int index)
{
    const int camera = SingleCamera();
    CammerData *data = SingleData();
    const int p = editPosition_;
    if (camera < 0 || p < 0 || p >= DetectCount ||
        (data && (data->shownTemplate < 0 || data->shownTemplate >= data->templateCount)))
        return;
    if (ImageSource == SourceTemplate && data && p < data->positions) {
        // The picker lists the files in folder order: the row's file name names the slot.
        const QStringList rows = ImagePickLists::Rows(SourceTemplate, camera, p, camera, p);
        if (index >= 0 && index < rows.size()) {
            // The part of the row before the first space is looked up. A negative slot means no
            // match, and the view is then only repainted.
            const int k = TemplateLibrary::SlotOfListName(*data, p, rows.at(index).section(QLatin1Char(' '), 0, 0));
            if (k >= 0) {
                ShowTemplate(k);
                return;
            }
        }
    } else if ((ImageSource == SourceOkRecords || ImageSource == SourceNgRecords) && recordCount > 0 && index >= 0) {
        // A row past the end of the list needs no test here, because LoadPic clamps it to the last
        // picture.
        recordIndex = index;
        LoadPic();
        emit recentNgImg(RecordTitle());
    }
    RepaintView();
}

void DrawROIWidget::SlotTempDeleteCur()
{
    // The actions move the shown index on to the next template in use; show it.
    if (actions_.DeleteShownTemplate(editPosition_) && ImageSource == SourceTemplate) {
        // The record is fetched again after the deletion and its questions, and ShowTemplate
        // checks the new index against it.
        if (CammerData *data = SingleData())
            ShowTemplate(data->shownTemplate);
    }
}

void DrawROIWidget::SlotAddTemp()
{
    EditorScreens *screens = Screens();
    screens->HidePicker();
    actions_.AddTemplate(SourceIndex(), editPosition_);
    // Adding from the live frames ends in a re-check, which can select another camera, so the
    // combo follows the selection.
    SetQuietly(pComboChangeCamera, screens->SelectedCamera());
}

void DrawROIWidget::GetTempTIme(int c, int d, int n)
{
    TemplateTimeText = TemplateFiles::ModifiedTimeText(c, d, n);
}
