// Image picker: source and camera buttons.
#include "roieditor/imagepickform.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/system/globals.h"

ImagePickForm::ImagePickForm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("pImgForm"));
    auto *layout = new QVBoxLayout(this);
    auto *sourceRow = new QHBoxLayout;
    auto *cameraRow = new QHBoxLayout;
    layout->addLayout(sourceRow);
    layout->addLayout(cameraRow);
    sources_ = new QButtonGroup(this);
    const QStringList names = {tr("模板"), tr("实时图片"), tr("最近NG图片"), tr("OK图片记录"), tr("NG图片记录")};
    for (int i = 0; i < names.size(); ++i) {
        auto *button = new QPushButton(names.at(i), this);
        button->setCheckable(true);
        sources_->addButton(button, i);
        sourceRow->addWidget(button);
    }
    cameras_ = new QButtonGroup(this);
    for (int i = 0; i < qMax(CameraCount, 1); ++i) {
        auto *button = new QPushButton(tr("相机%1").arg(i + 1), this);
        button->setCheckable(true);
        cameras_->addButton(button, i);
        cameraRow->addWidget(button);
    }
    connect(sources_, &QButtonGroup::idClicked, this, [this](int id) {
        source_ = id;
        emit sourceChange(id);
    });
    connect(cameras_, &QButtonGroup::idClicked, this, [this](int id) {
        camera_ = id;
        emit cameraChange(id);
    });
    hide();
}

void ImagePickForm::SelectSource(int source)
{
    if (QAbstractButton *button = sources_->button(source))
        button->click();
}

void ImagePickForm::SelectCamera(int camera)
{
    if (QAbstractButton *button = cameras_->button(camera))
        button->click();
}
