// ROI and template editor column: construction, the editor's state changes (source, camera, position,
// page) and the drawing, copy and delete tools handed to the current camera's view.
#include "roieditor/drawroiwidget.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "results/picturefolders.h"
#include "roieditor/editorcolumnpages.h"
#include "vision/view/cameratitletext.h"
#include "vision/models/imagehelpers.h"
#include "roieditor/editorhost.h"
#include "roieditor/roichangelog.h"
#include "roieditor/templatelibrary.h"
#include "vision/record/cammerdata.h"
#include "roieditor/imagepicklists.h"
#include "vision/view/cammerwidget.h"
#include "vision/record/templatefiles.h"
#include "widgets/combobox.h"
#include "widgets/kitstyle.h"
#include "widgets/stylehelpers.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

int ImageSource = -1;
int SharedParamNotePending = 1;

namespace {

// The live record, or defaults while none is loaded (the column on its own).
const SysParam &Live()
{
    static const SysParam defaults;
    return SysParamLive ? *SysParamLive : defaults;
}

bool TwoSided()
{
    const int ioMode = Live().slot[Slot::IoMode];
    return ioMode == 1 || ioMode == 2;
}

EditorHost *Host()
{
    return EditorHost::Instance();
}

// Object name and picture of the 18 buttons, in column order.
const char *const ButtonPictures[][2] = {
    {"pCButtonReturn", ":/SetSystem.png"},          {"pCButtonChangeOp", ":/ViewTemp.png"},
    {"pCButtonEditArea", ":/EditArea.png"},         {"pCButtonNoCheckCur", ":/DoNotDetectTemp.png"},
    {"pCButtonDrawRect", ":/Rectangle.png"},        {"pCButtonTempLast", ":/LastPage.png"},
    {"pCButtonAddTemp", ":/AddTemplate.png"},       {"pCButtonDrawCircle", ":/Circle.png"},
    {"pCButtonTempNext", ":/NextPage.png"},         {"pCButtonDrawPloygn", ":/Polygon.png"},
    {"pCButtonTempDeleteCur", ":/DeleteTemp.png"},  {"pCButtonDrawHand", ":/DrawGestureArea.png"},
    {"pCButtonCopyArea", ":/CopyArea.png"},         {"pCButtonDeleteROI", ":/DeleteSelect.png"},
    {"pCButtonReCheck", ":/Retest.png"},            {"pCButtonDeleteAllROI", ":/DeleteAll.png"},
    {"pCButtonAutoChange", ":/RealTime2Temp.png"},   {"pCButtonHelp", ":/Help.png"},
};

// Where a button's picture ends: its top padding and the picture's height.
constexpr int PictureBottom = 20 + 40;

// Picture on top, text at the bottom; no negative bottom padding, with which Qt draws the text below
// the button's edge where it cannot be seen.
QString ButtonRules(const QString &name, const QString &picture)
{
    const QString common = QStringLiteral(
        "padding-top: 20px;padding-bottom: 0px;background-image: url(%2);background-repeat: no-repeat;"
        "background-origin: content;background-position: top;");
    const QString text = QStringLiteral("font-size: 16px;text-align: bottom;color: #FFFFFF;font-weight: 400;");
    const QString rules = QStringLiteral("QPushButton#%1{") + common + QStringLiteral("background-color: #4F5963;")
                          + text + QStringLiteral("}QPushButton#%1:!hover{") + common
                          + QStringLiteral("background-color: #4F5963;") + text
                          + QStringLiteral("}QPushButton#%1:pressed{") + common
                          + QStringLiteral("background-color: #2687F2;") + text + QStringLiteral("}");
    return rules.arg(name, picture);
}

ComboBox *MakeCombo(QWidget *parent, const char *name)
{
    auto *combo = new ComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumHeight(100);
    SetComboBoxStyle(combo, 81);
    SetComboBoxFont(combo, QFont(QStringLiteral("SimHei"), 16));
    return combo;
}

}  // namespace

QPushButton *DrawROIWidget::MakeButton(const char *name, const QString &text, void (DrawROIWidget::*slot)())
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(100);
    // The picture stands at the top of the contents (20 pixels down, 40 high); the caption goes below it.
    KitStyle::KeepCaptionClear(button, Qt::TopEdge, PictureBottom);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

DrawROIWidget::DrawROIWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("_DrawROI_MenuBtn"));
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);

    pCButtonReturn = MakeButton("pCButtonReturn", tr("完成设定"), &DrawROIWidget::SlotReturn);

    pComboChangeSource = MakeCombo(this, "pComboChangeSource");
    const QStringList sources = {tr("模板"), tr("实时画面"), tr("最近NG图"), tr("OK图片记录"), tr("NG图片记录")};
    for (int i = 0; i < sources.size(); ++i)
        pComboChangeSource->addItem(sources.at(i), i);
    // No source until the editor opens; the first choice is then a change.
    pComboChangeSource->setCurrentIndex(-1);

    pComboChangeCamera = MakeCombo(this, "pComboChangeCamera");
    for (int c = 0; c < qMax(CameraCount, 1); ++c)
        pComboChangeCamera->addItem(tr("%1 号相机").arg(c + 1), c);
    if (CameraCount > 1)
        pComboChangeCamera->addItem(tr("全部相机"), CameraCount);

    pComboChangeDetect = MakeCombo(this, "pComboChangeDetect");
    const QStringList words = TwoSided() ? QStringList{tr("左成品"), tr("左模腔"), tr("右成品"), tr("右模腔")}
                                         : QStringList{tr("成品"), tr("模腔")};
    for (int p = 0; p < words.size(); ++p)
        pComboChangeDetect->addItem(words.at(p) + tr("检测"), p);

    pCButtonChangeOp = MakeButton("pCButtonChangeOp", tr("查看模板"), &DrawROIWidget::SlotChangeOp);
    pCButtonEditArea = MakeButton("pCButtonEditArea", tr("增减区域"), &DrawROIWidget::SlotChangeOp);
    pCButtonNoCheckCur = MakeButton("pCButtonNoCheckCur", tr("不检测此模"), &DrawROIWidget::SlotNoCheckCur);
    pCButtonDrawRect = MakeButton("pCButtonDrawRect", tr("画矩形"), &DrawROIWidget::SlotDrawRect);
    pCButtonTempLast = MakeButton("pCButtonTempLast", tr("上一张图片"), &DrawROIWidget::SlotTempLast);
    pCButtonAddTemp = MakeButton("pCButtonAddTemp", tr("添加为模板"), &DrawROIWidget::SlotAddTemp);
    pCButtonDrawCircle = MakeButton("pCButtonDrawCircle", tr("画圆形"), &DrawROIWidget::SlotDrawCircle);
    pCButtonTempNext = MakeButton("pCButtonTempNext", tr("下一张图片"), &DrawROIWidget::SlotTempNext);
    pCButtonDrawPloygn = MakeButton("pCButtonDrawPloygn", tr("画多边形"), &DrawROIWidget::SlotDrawPloygn);
    pCButtonTempDeleteCur = MakeButton("pCButtonTempDeleteCur", tr("删除当前模板"), &DrawROIWidget::SlotTempDeleteCur);
    pCButtonDrawHand = MakeButton("pCButtonDrawHand", tr("画手势区域"), &DrawROIWidget::SlotDrawHand);
    pCButtonCopyArea = MakeButton("pCButtonCopyArea", tr("复制当前区域"), &DrawROIWidget::SlotCopyArea);
    pCButtonDeleteROI = MakeButton("pCButtonDeleteROI", tr("删除选中区域"), &DrawROIWidget::SlotDeleteROI);
    pCButtonReCheck = MakeButton("pCButtonReCheck", tr("重新检测"), &DrawROIWidget::SlotReCheck);
    pCButtonDeleteAllROI = MakeButton("pCButtonDeleteAllROI", tr("删除全部区域"), &DrawROIWidget::SlotDeleteAllROI);
    pCButtonAutoChange = MakeButton("pCButtonAutoChange", tr("实时↔模板"), &DrawROIWidget::SlotAutoChange);
    // The alarm page of the help, for the operator facing an NG stop.
    pCButtonHelp = MakeButton("pCButtonHelp", TextRow(111), &DrawROIWidget::SlotHelp);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(1);
    for (const QString &name : EditorColumnPages::ControlNames())
        layout->addWidget(findChild<QWidget *>(name));
    layout->addStretch();

    QString sheet = QStringLiteral("QWidget{background-color:#353D45;outline:0px;border:none;}");
    for (const auto &button : ButtonPictures)
        sheet += ButtonRules(QLatin1String(button[0]), QLatin1String(button[1]));
    ApplyBaseStyleSheet(this, sheet);

    connect(pComboChangeSource, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DrawROIWidget::SlotChangeSource);
    connect(pComboChangeCamera, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DrawROIWidget::SlotChangeCamera);
    connect(pComboChangeDetect, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DrawROIWidget::SlotChangeDetect);
}

int DrawROIWidget::SingleCamera() const
{
    const int camera = Host()->SelectedCamera();
    return camera >= 0 && camera < CameraCount ? camera : -1;
}

void DrawROIWidget::RefreshWorkingRecords()
{
    for (int c = 0; c < CameraCount; ++c) {
        if (CammerWidget *view = Host()->CameraView(c)) {
            view->workRecord.CopyFrom(view->liveRecord);
            view->LoadEditMasks();
        }
    }
}

void DrawROIWidget::SetQuietly(ComboBox *combo, int row)
{
    const bool blocked = combo->blockSignals(true);
    combo->setCurrentIndex(row);
    combo->blockSignals(blocked);
}

void DrawROIWidget::EnterEdit(bool turnPage)
{
    editing_ = true;
    refreshPending = true;
    areaPage = 0;
    RefreshWorkingRecords();
    const int viewMode = Host()->ViewMode();
    const int position = EditorColumnPages::EnterPosition(Host()->CyclePosition(), viewMode, Live(), DetectCount);
    // Set directly as well: while no source is chosen yet the position slot ignores the change.
    editPosition_ = position;
    Host()->SetEditPosition(position);
    if (pComboChangeDetect->currentIndex() != position)
        pComboChangeDetect->setCurrentIndex(position);
    Host()->SelectPickerDetect(position);
    const int wanted = viewMode == 2 ? SourceLive : SourceTemplate;
    if (pComboChangeSource->currentIndex() == wanted)
        SlotChangeSource(wanted);
    else
        pComboChangeSource->setCurrentIndex(wanted);
    if (turnPage) {
        areaPage = 1 - areaPage;
        SlotChangePage();
    }
}

void DrawROIWidget::LeaveEdit()
{
    editing_ = false;
    for (int c = 0; c < CameraCount; ++c) {
        if (CammerWidget *view = Host()->CameraView(c))
            view->ClearSelection();
    }
    // The views take new frames again: an NG review ended by the machine must not leave them on a
    // template or a stored picture.
    ImageSource = SourceNone;
    hide();
    EditorHost::Instance()->EndDrawing();
    for (int c = 0; c < CameraCount; ++c) {
        if (CammerWidget *view = Host()->CameraView(c)) {
            view->PlaceMovePanel();
            view->update();
        }
    }
}

void DrawROIWidget::SetSourceIndex(int source)
{
    if (pComboChangeSource->currentIndex() == source)
        SlotChangeSource(source);
    else
        pComboChangeSource->setCurrentIndex(source);
}

int DrawROIWidget::SourceIndex() const
{
    return pComboChangeSource->currentIndex();
}

void DrawROIWidget::SlotShowHide()
{
    SlotChangePage();
}

void DrawROIWidget::SlotReturn()
{
    EditorHost *host = Host();
    host->HideCharKeypad();
    host->HidePicker();
    for (int c = 0; c < CameraCount; ++c) {
        if (CammerData *data = host->Camera(c))
            data->shownTemplate = 0;
        if (CammerWidget *view = host->CameraView(c)) {
            view->ClearSelection();
            view->PlaceMovePanel();
        }
    }
    host->ZoomToMin();
    // A failed store keeps the column open on the edits, so the operator can save again; closing would
    // copy the live records over them at the next opening.
    const bool saved = SlotSaveData();
    // Asked after the save question: the machine may have ended the NG review meanwhile.
    if (saved && host->ViewMode() == 2) {
        if (pComboChangeSource->currentIndex() != SourceLive)
            pComboChangeSource->setCurrentIndex(SourceLive);
    } else if (saved) {
        host->SetCopyRequest(false);
        LeaveEdit();
        host->ReturnToNormalView();
    }
    host->SendParamToCameras();
    host->SetZoomSliderVisible(false);
    host->ShowViewMode();
}

void DrawROIWidget::SlotChangeSource(int source)
{
    if (source < SourceTemplate || source > SourceNgRecords)
        return;
    EditorHost *host = Host();
    // In the NG review every source but the live frames switches the alarm off, so each of them asks
    // for the same access as the template source.
    if (host->ViewMode() == 2 && source != SourceLive) {
        if (host->CheckPermission() == 0) {
            SetQuietly(pComboChangeSource, ImageSource);
            return;
        }
        host->AlarmOutputOff();
    }
    ImageSource = source;
    // The picker changes the source without the combo; the combo shows it, so choosing again works.
    SetQuietly(pComboChangeSource, source);
    host->SetCopyRequest(false);
    for (int c = 0; c < CameraCount; ++c) {
        if (CammerData *data = host->Camera(c))
            data->shownTemplate = 0;
        if (CammerWidget *view = host->CameraView(c)) {
            view->ClearSelection();
            view->PlaceMovePanel();
        }
    }
    int camera = host->SelectedCamera();
    const int limit = source == SourceLive ? CameraCount : CameraCount - 1;
    if (camera < 0 || camera > limit) {
        camera = 0;
        host->SetSelectedCamera(0);
        host->ChangeCamera();
    }
    SetQuietly(pComboChangeCamera, camera);
    pCButtonTempLast->setText(TextRow(59));
    pCButtonTempNext->setText(TextRow(62));
    host->ZoomToMin();
    host->SetZoomSliderVisible(source != SourceLive && camera != CameraCount);
    switch (source) {
    case SourceTemplate:
        pCButtonDrawPloygn->setText(TextRow(53));
        pCButtonTempLast->setText(TextRow(559));
        pCButtonTempNext->setText(TextRow(560));
        host->SetDrawMode(0);
        if (refreshPending) {
            refreshPending = false;
            RefreshWorkingRecords();
        }
        ShowTemplate(0);
        break;
    case SourceLive:
        if (host->ViewMode() == 2) {
            for (int c = 0; c < CameraCount; ++c) {
                if (CammerWidget *v = host->CameraView(c))
                    v->blinkState = 0;
            }
        }
        emit recentNgImg(tr("实时画面"));
        break;
    case SourceRecentNg:
        ShowRecentNg(0, true);
        break;
    default:
        recordKind = source == SourceOkRecords ? 1 : 0;
        recordIndex = 0;
        LoadPic();
        emit recentNgImg(RecordTitle());
        RepaintView();
        break;
    }
    SlotChangePage();
}

CammerData *DrawROIWidget::SingleData() const
{
    const int camera = SingleCamera();
    return camera >= 0 ? Host()->Camera(camera) : nullptr;
}

void DrawROIWidget::RepaintView()
{
    if (CammerWidget *view = Host()->CameraView(SingleCamera()))
        view->update();
}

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
    if (picture.size() == data->shownFrame.size() && picture.type() == data->shownFrame.type()) {
        picture.copyTo(data->shownFrame);
        // The tools' preview compares on the 8-bit picture the detection uses.
        if (data->fourBytePixels && picture.type() == CV_8UC4)
            ToDetectionPicture(picture, data->greyFrame, Live().slot[Slot::GreyChannel] != 0);
    }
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
    data->recentFrameIndex = j;
    const cv::Mat &picture = data->recentFrames[p][j];
    if (picture.size() == data->shownFrame.size() && picture.type() == data->shownFrame.type())
        picture.copyTo(data->shownFrame);
    if (withTitle) {
        const int names = TwoSided() ? 4 : 2;
        const QString name = p < names ? RoiChangeLog::PositionName(p, Live().slot[Slot::IoMode]) : QString();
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
    const QString text = ok ? tr("OK记录共%1张图片 当前为第%2张 %3") : tr("NG记录共%1张图片 当前为第%2张 %3");
    return text.arg(recordCount).arg(recordIndex + 1).arg(recordName);
}

void DrawROIWidget::Page(int step)
{
    CammerData *data = SingleData();
    const int p = editPosition_;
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
        recordIndex = ((recordIndex + step) % recordCount + recordCount) % recordCount;
        LoadPic();
        emit recentNgImg(RecordTitle());
        break;
    default:
        break;
    }
    RepaintView();
}

void DrawROIWidget::LoadPic()
{
    const int camera = Host()->SelectedCamera();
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
    recordIndex = qBound(0, recordIndex, recordCount - 1);
    const QFileInfo &entry = entries.at(recordIndex);
    recordName = entry.completeBaseName();
    // A file that is not a picture shows nothing; the listing stays so the operator can browse on.
    if (!recordPicture.load(entry.filePath()))
        qWarning().noquote() << "cannot read recorded picture" << entry.filePath();
}

void DrawROIWidget::SlotChangeCamera(int index)
{
    EditorHost *host = Host();
    const int current = host->SelectedCamera();
    int camera = index;
    if (index == CameraCount) {
        camera = EditorColumnPages::CameraAfterChoice(index, ImageSource, CameraCount);
        if (camera < 0) {
            SetQuietly(pComboChangeCamera, current);
            return;
        }
    } else if (!host->IsPanelVisible(index)) {
        SetQuietly(pComboChangeCamera, current);
        Warnbox::ShowModal(tr("此相机未启用"));
        return;
    }
    host->SetSelectedCamera(camera);
    host->ChangeCamera();
    SlotChangeSource(ImageSource);
}

void DrawROIWidget::SlotChangeDetect(int position)
{
    if (position < 0 || position >= MaxPositions)
        return;
    if (SingleCamera() < 0 || ImageSource < SourceTemplate || ImageSource == SourceLive)
        return;
    EditorHost *host = Host();
    host->SetCopyRequest(false);
    const SysParam &live = Live();
    const bool twoSided = TwoSided();
    const int kind = twoSided ? (position & 1) : position;
    if (kind == 0 && live.slot[Slot::ProductDetection] == 0) {
        Warnbox::ShowModal(TextRow(118));
        pComboChangeDetect->setCurrentIndex(1);
        return;
    }
    const bool shared = live.slot[Slot::CavityUsesProductParams] != 0;
    if (SharedParamNotePending == 1 && shared && ImageSource == SourceTemplate) {
        if (!twoSided && kind == 1 && live.slot[Slot::PositionEnabled0] != 0) {
            SharedParamNotePending = 0;
            Warnbox::ShowModal(TextRow(119));
        } else if (twoSided && position > 1) {
            SharedParamNotePending = 0;
            Warnbox::ShowModal(TextRow(371));
        }
    }
    if (CammerWidget *view = host->CameraView(SingleCamera()))
        view->ClearSelection();
    editPosition_ = position;
    host->SetEditPosition(position);
    SetQuietly(pComboChangeDetect, position);
    SlotChangeSource(ImageSource);
}

void DrawROIWidget::SlotChangeOp()
{
    areaPage = 1 - areaPage;
    SlotChangePage();
}

void DrawROIWidget::SlotChangePage()
{
    const QStringList shown = EditorColumnPages::Shown(ImageSource, areaPage, Host()->ViewMode(), CameraCount);
    for (const QString &name : EditorColumnPages::ControlNames()) {
        if (QWidget *control = findChild<QWidget *>(name))
            control->setVisible(shown.contains(name));
    }
    FitControls(shown);
    update();
}

void DrawROIWidget::FitControls(const QStringList &shown)
{
    int combos = 0;
    for (const QString &name : shown)
        combos += qobject_cast<ComboBox *>(findChild<QWidget *>(name)) ? 1 : 0;
    const EditorColumnPages::Heights heights =
        EditorColumnPages::ControlHeights(height(), shown.size() - combos, combos);
    for (const QString &name : shown) {
        if (QWidget *control = findChild<QWidget *>(name))
            control->setMinimumHeight(qobject_cast<ComboBox *>(control) ? heights.combo : heights.button);
    }
}

void DrawROIWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The combos keep their font: an entry too wide for the narrow column ("实时画面", "全部相机") is
    // drawn on two lines or smaller by the style.
    FitControls(EditorColumnPages::Shown(ImageSource, areaPage, Host()->ViewMode(), CameraCount));
}

bool DrawROIWidget::StartTool(int drawMode)
{
    const int camera = SingleCamera();
    if (camera < 0 || ImageSource != SourceTemplate)
        return false;
    EditorHost *host = Host();
    host->SetCopyRequest(false);
    if (CammerWidget *view = host->CameraView(camera)) {
        view->ClearSelection();
        view->PlaceMovePanel();
    }
    host->SetDrawMode(drawMode);
    pCButtonDrawPloygn->setText(TextRow(53));
    return true;
}

void DrawROIWidget::SlotDrawRect()
{
    StartTool(1);
}

void DrawROIWidget::SlotDrawCircle()
{
    StartTool(4);
}

void DrawROIWidget::SlotDrawHand()
{
    if (SingleCamera() < 0 || ImageSource != SourceTemplate)
        return;
    Host()->SetFreehand(true);
    StartTool(2);
}

void DrawROIWidget::SlotDrawPloygn()
{
    const int camera = SingleCamera();
    if (camera < 0 || ImageSource != SourceTemplate)
        return;
    EditorHost *host = Host();
    host->SetFreehand(false);
    host->SetCopyRequest(false);
    CammerWidget *view = host->CameraView(camera);
    if (host->DrawMode() == 2) {
        if (view)
            view->SavePolygon();
        if (host->DrawMode() == 0)
            pCButtonDrawPloygn->setText(TextRow(53));
        if (view)
            view->update();
        return;
    }
    if (view) {
        view->ClearSelection();
        view->PlaceMovePanel();
    }
    host->SetDrawMode(2);
    pCButtonDrawPloygn->setText(TextRow(33));
}

void DrawROIWidget::SlotCopyArea()
{
    if (SingleCamera() < 0 || ImageSource != SourceTemplate)
        return;
    Host()->SetCopyRequest(true);
    Host()->SetDrawMode(0);
    pCButtonDrawPloygn->setText(TextRow(53));
}

void DrawROIWidget::SlotDeleteROI()
{
    const int camera = SingleCamera();
    if (camera < 0 || ImageSource != SourceTemplate)
        return;
    EditorHost *host = Host();
    host->SetCopyRequest(false);
    CammerWidget *view = host->CameraView(camera);
    if (!view || view->selectedRoi < 0) {
        Warnbox::ShowModal(TextRow(65));
        return;
    }
    tipbox box(2);
    box.setText(TextRow(66));
    if (box.exec() != 1)
        return;
    // The box may have waited while the machine moved on.
    if (SingleCamera() == camera && ImageSource != SourceLive && view->selectedRoi >= 0) {
        view->DeleteROI(view->selectedRoi);
        view->selectedRoi = -1;
        view->PlaceMovePanel();
    }
    host->Repaint();
}

void DrawROIWidget::SlotDeleteAllROI()
{
    const int camera = SingleCamera();
    if (camera < 0 || ImageSource != SourceTemplate)
        return;
    EditorHost *host = Host();
    host->SetCopyRequest(false);
    tipbox box(2);
    box.setText(TextRow(67));
    if (box.exec() != 1)
        return;
    CammerWidget *view = host->CameraView(camera);
    const int position = editPosition_;
    if (view && SingleCamera() == camera && ImageSource == SourceTemplate && position < view->positions) {
        view->workRecord.roiCount[position] = 0;
        CammerSingleton::ClearROIList(view->workRecord.roiLists[position]);
        view->selectedRoi = -1;
        view->PlaceMovePanel();
        // As for a single deletion, the working ignore mask changes; the file follows when the edits
        // are saved, so leaving without saving keeps the stored mask.
        view->editIgnoreMask[position].setTo(0);
        view->update();
    }
    host->Repaint();
}

void DrawROIWidget::SlotAutoChange()
{
    if (Host()->ViewMode() != 2 || SingleCamera() < 0)
        return;
    if (ImageSource == SourceLive) {
        pComboChangeSource->setCurrentIndex(SourceTemplate);
    } else if (ImageSource == SourceTemplate) {
        pComboChangeSource->setCurrentIndex(SourceLive);
        for (int c = 0; c < CameraCount; ++c) {
            CammerWidget *view = Host()->CameraView(c);
            if (view && !view->overallOk) {
                view->blinkState = 0;
                if (view->alarmTimer)
                    view->alarmTimer->start(1000);
            }
        }
    }
}

void DrawROIWidget::SlotTimerAutoC() {}

void DrawROIWidget::SlotHelp()
{
    Host()->ShowAlarmHelp();
}

void DrawROIWidget::SlotReCheck()
{
    actions_.ReCheck(ImageSource == SourceLive, false);
    // The re-check may have moved on to the next NG camera.
    SetQuietly(pComboChangeCamera, Host()->SelectedCamera());
    if (EditorHost::Instance()->ViewMode() != 2)
        ImageSource = -1;
}

void DrawROIWidget::ReCheckFromCycle()
{
    actions_.ReCheck(ImageSource == SourceLive, true);
    SetQuietly(pComboChangeCamera, Host()->SelectedCamera());
    if (EditorHost::Instance()->ViewMode() != 2)
        ImageSource = -1;
    if (actions_.AnyChanged())
        QTimer::singleShot(0, this, [this] { SlotSaveData(); });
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
            const int k = TemplateLibrary::SlotOfListName(*data, p, rows.at(index).section(QLatin1Char(' '), 0, 0));
            if (k >= 0) {
                ShowTemplate(k);
                return;
            }
        }
    } else if ((ImageSource == SourceOkRecords || ImageSource == SourceNgRecords) && recordCount > 0 && index >= 0) {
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
        if (CammerData *data = SingleData())
            ShowTemplate(data->shownTemplate);
    }
}

void DrawROIWidget::SlotNoCheckCur()
{
    EditorHost *host = EditorHost::Instance();
    host->HidePicker();
    const bool all = host->SelectedCamera() >= CameraCount;
    const bool done = actions_.Skip(ImageSource == SourceLive);
    SetQuietly(pComboChangeCamera, host->SelectedCamera());
    if (done && (all || host->ViewMode() != 2))
        ImageSource = -1;
}

void DrawROIWidget::SlotAddTemp()
{
    Host()->HidePicker();
    actions_.AddTemplate(SourceIndex(), editPosition_);
    SetQuietly(pComboChangeCamera, Host()->SelectedCamera());
}

bool DrawROIWidget::SlotSaveData()
{
    return actions_.SaveData();
}

void DrawROIWidget::GetTempTIme(int c, int d, int n)
{
    TemplateTimeText = TemplateFiles::ModifiedTimeText(c, d, n);
}
