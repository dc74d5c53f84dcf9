// ROI and template editor column: the operations the main window and the cycle rely on.
#include "roieditor/drawroiwidget.h"

#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "core/system/globals.h"
#include "results/picturefolders.h"
#include "roieditor/editorhost.h"
#include "vision/templatefiles.h"

int ImageSource = -1;

DrawROIWidget::DrawROIWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("_DrawROI_MenuBtn"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sourceBox_ = new QComboBox(this);
    sourceBox_->setObjectName(QStringLiteral("pComboChangeSource"));
    sourceBox_->addItems({tr("模板"), tr("实时图片"), tr("最近NG图片"), tr("OK图片记录"), tr("NG图片记录")});
    sourceBox_->setCurrentIndex(-1);
    layout->addWidget(sourceBox_);
    layout->addStretch(1);
    connect(sourceBox_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DrawROIWidget::SlotChangeSource);
}

void DrawROIWidget::EnterEdit(bool togglePage)
{
    editing_ = true;
    if (togglePage)
        show();
}

void DrawROIWidget::LeaveEdit()
{
    editing_ = false;
    // The views take new frames again: an NG review ended by the machine must not leave them on a
    // template or a stored picture.
    ImageSource = SourceNone;
    hide();
    EditorHost::Instance()->EndDrawing();
}

void DrawROIWidget::SetSourceIndex(int source)
{
    if (sourceBox_->currentIndex() == source)
        SlotChangeSource(source);
    else
        sourceBox_->setCurrentIndex(source);
}

int DrawROIWidget::SourceIndex() const
{
    return sourceBox_->currentIndex();
}

void DrawROIWidget::SlotReCheck()
{
    if (!EditorHost::Instance()->ReCheckCurrentPosition())
        ImageSource = -1;
}

void DrawROIWidget::SlotTempDeleteAll()
{
    for (int c = 0; c < CameraCount; ++c) {
        for (int p = 0; p < DetectCount; ++p) {
            QDir folder(PictureFolders::TemplateFolder(c, p));
            const QStringList files =
                folder.entryList({QStringLiteral("template*")}, QDir::Files, QDir::Name);
            for (const QString &name : files) {
                if (!folder.remove(name))
                    qWarning().noquote() << "cannot remove template" << folder.absoluteFilePath(name);
            }
        }
    }
    EditorHost::Instance()->InsertRecord(TextRow(71));
}

void DrawROIWidget::SlotReturn()
{
    SlotSaveData();
    ImageSource = -1;
    EditorHost::Instance()->ReturnToNormalView();
    LeaveEdit();
}

void DrawROIWidget::SlotChangeSource(int source)
{
    ImageSource = source;
}

void DrawROIWidget::SlotChangeCamera(int camera)
{
    editCamera_ = camera;
}

void DrawROIWidget::SlotChangeDetect(int detect)
{
    if (detect < 0 || detect >= MaxPositions)
        return;
    editPosition_ = detect;
    EditorHost::Instance()->SetEditPosition(detect);
}

void DrawROIWidget::SlotTempList(int) {}

void DrawROIWidget::SlotSaveData() {}

void DrawROIWidget::GetTempTIme(int c, int d, int n)
{
    TemplateTimeText = TemplateFiles::ModifiedTimeText(c, d, n);
}
