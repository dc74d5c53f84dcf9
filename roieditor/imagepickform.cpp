// Image picker: source, camera and position buttons over the picture list.
#include "roieditor/imagepickform.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QListView>
#include <QVBoxLayout>

#include "roieditor/drawroiwidget.h"
#include "roieditor/editorscreens.h"
#include "roieditor/editorstate.h"
#include "roieditor/imageinfolistmodel.h"
#include "roieditor/imagepickformlist.h"
#include "roieditor/imagepickformsource.h"
#include "roieditor/imagepicklists.h"
#include "widgets/boxstacking.h"

ImagePickForm::ImagePickForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pImgForm"));
    BoxStacking::KeepAboveOpener(this);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFixedSize(420, qMax(0, EditorScreens::Instance()->WindowHeight() - 60));
    // The parts' dark ground also below them, where the hidden list leaves the panel empty.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#pImgForm{background-color:#313131;}"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    source_ = new ImagePickForm_Source(this);
    list_ = new ImagePickForm_List(this);
    layout->addWidget(source_, 0, Qt::AlignTop);
    layout->addWidget(list_);

    connect(source_, &ImagePickForm_Source::sourceClicked, this, [this](int s) {
        if (s == 1)
            list_->hide();
        else
            list_->show();
        // With the source the editor may take another camera (every source but the live one shows a single
        // camera) or position: mark the ones it took, not the ones chosen before. A camera it keeps stays
        // as chosen here, so the records of another camera can still be picked.
        const EditorScreens *screens = EditorScreens::Instance();
        const EditorState &editor = *EditorState::Instance();
        const int cameraBefore = screens->SelectedCamera();
        const int positionBefore = editor.editPosition;
        emit sourceChange(s);
        source_->ShowInUse(source_->CurrentSource(),
                           screens->SelectedCamera() != cameraBefore ? screens->SelectedCamera() : -1,
                           editor.editPosition != positionBefore ? editor.editPosition : -1);
        RebuildList();
    });
    connect(source_, &ImagePickForm_Source::cameraClicked, this, [this](int k) {
        emit cameraChange(k);
        RebuildList();
    });
    connect(source_, &ImagePickForm_Source::detectClicked, this, [this](int p) {
        emit detectChange(p);
        RebuildList();
    });
    connect(list_, &ImagePickForm_List::rowClicked, this, &ImagePickForm::imageChange);
    hide();
}

void ImagePickForm::SelectSource(int n)
{
    ClickIn("sourcegroup", n);
}

void ImagePickForm::SelectCamera(int n)
{
    ClickIn("cameragroup", n);
}

void ImagePickForm::SelectDetect(int n)
{
    ClickIn("detectgroup", n);
}

int ImagePickForm::SelectedSource() const
{
    return source_->CurrentSource();
}

int ImagePickForm::SelectedCamera() const
{
    return source_->CurrentCamera();
}

QStringList ImagePickForm::ListRows() const
{
    return list_->Model()->Rows();
}

void ImagePickForm::ShowInUse()
{
    source_->ShowInUse(ImageSource, EditorScreens::Instance()->SelectedCamera(), EditorState::Instance()->editPosition);
    list_->setVisible(source_->CurrentSource() != DrawROIWidget::SourceLive);
    RebuildList();
}

void ImagePickForm::showEvent(QShowEvent *event)
{
    ShowInUse();
    QWidget::showEvent(event);
}

void ImagePickForm::RebuildList()
{
    list_->Model()->SetRows(ImagePickLists::Rows(source_->CurrentSource(), EditorScreens::Instance()->SelectedCamera(),
                                                 EditorState::Instance()->editPosition, source_->CurrentCamera(),
                                                 source_->CurrentPosition()));
    list_->View()->update();
    list_->update();
}

void ImagePickForm::ClickIn(const char *groupName, int n)
{
    auto *group = source_->findChild<QButtonGroup *>(QLatin1String(groupName));
    if (!group || n < 0 || n >= group->buttons().size())
        return;
    if (QAbstractButton *button = group->button(n))
        button->click();
}
