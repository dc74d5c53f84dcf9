// Picker buttons: picture kind, camera and position.
#include "roieditor/imagepickformsource.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVariant>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "widgets/stylehelpers.h"

namespace {

const char *const ButtonRules =
    "QPushButton{background-color:#313131;border:1px solid #707070;color:#FFFFFF;font-size:16px;"
    "font-family:SimHei;text-align:center;}"
    "QPushButton:hover{background-color:#F24C3F;border:1px solid #707070;color:#FFFFFF;}"
    "QPushButton:pressed{background-color:#F24C3F;border:1px solid #707070;color:#FFFFFF;}"
    "QPushButton[choose = true]{background-color:#2687F2;border:1px solid #707070;color:#FFFFFF;}";

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(120, 40);
    button->setProperty("choose", false);
    return button;
}

// Places `buttons` three per row from `row`; returns the row after the last one used.
int PlaceThreePerRow(QGridLayout *grid, const QList<QPushButton *> &buttons, int row)
{
    for (int i = 0; i < buttons.size(); ++i)
        grid->addWidget(buttons.at(i), row + i / 3, i % 3);
    return row + (buttons.size() + 2) / 3;
}

}  // namespace

ImagePickForm_Source::ImagePickForm_Source(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(420);
    setAttribute(Qt::WA_StyledBackground);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("QWidget{background-color:#313131;outline:0px;border:none;}"
                                 "QLabel{color: #2687F2;font-size: 16px;font-family: SimHei}")
                  + QLatin1String(ButtonRules));

    sourceLabel_ = new QLabel(tr("·图片类型"), this);
    cameraLabel_ = new QLabel(tr("·相机"), this);
    detectLabel_ = new QLabel(tr("·检测类型"), this);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->setContentsMargins(10, 20, 10, 20);

    auto *sources = new QButtonGroup(this);
    sources->setObjectName(QStringLiteral("sourcegroup"));
    const QStringList sourceNames = {"source_temp", "source_ontime", "source_last_ng", "source_record_ok",
                                     "source_record_ng"};
    const QStringList sourceTexts = {tr("模板"), tr("实时画面"), tr("最近NG"), tr("OK记录"), tr("NG记录")};
    QList<QPushButton *> sourceButtons;
    for (int i = 0; i < sourceNames.size(); ++i) {
        sourceButtons << MakeButton(this, sourceNames.at(i), sourceTexts.at(i));
        sources->addButton(sourceButtons.last(), i);
    }

    // One camera button per camera, and "all cameras" only when there is more than one to show
    // together (as in the editor's camera choice).
    auto *cameras = new QButtonGroup(this);
    cameras->setObjectName(QStringLiteral("cameragroup"));
    QList<QPushButton *> cameraButtons;
    const int shownCameras = qMax(CameraCount, 1);
    for (int i = 0; i < shownCameras; ++i) {
        cameraButtons << MakeButton(this, QStringLiteral("camera_btn_%1").arg(i), tr("%1号相机").arg(i + 1));
        cameras->addButton(cameraButtons.last(), i);
    }
    if (CameraCount > 1) {
        cameraButtons << MakeButton(this, QStringLiteral("camera_btn_all"), tr("全部相机"));
        cameras->addButton(cameraButtons.last(), CameraCount);
    }

    auto *detects = new QButtonGroup(this);
    detects->setObjectName(QStringLiteral("detectgroup"));
    const int ioMode = SysParamLive ? SysParamLive->slot[Slot::IoMode] : 0;
    const QStringList detectTexts = (ioMode == 1 || ioMode == 2)
        ? QStringList{tr("左成品") + tr("检测"), tr("左模腔") + tr("检测"), tr("右成品") + tr("检测"),
                      tr("右模腔") + tr("检测")}
        : QStringList{tr("成品检测"), tr("模腔检测")};
    QList<QPushButton *> detectButtons;
    for (int i = 0; i < detectTexts.size(); ++i) {
        detectButtons << MakeButton(this, QStringLiteral("detect_%1").arg(i), detectTexts.at(i));
        detects->addButton(detectButtons.last(), i);
    }

    grid->addWidget(sourceLabel_, 0, 0);
    int row = PlaceThreePerRow(grid, sourceButtons, 1);
    grid->addWidget(cameraLabel_, row, 0);
    row = PlaceThreePerRow(grid, cameraButtons, row + 1);
    grid->addWidget(detectLabel_, row, 0);
    PlaceThreePerRow(grid, detectButtons, row + 1);

    connect(sources, &QButtonGroup::idClicked, this, [this, sources](int id) {
        MarkChosen(sources, id);
        if (id == 1)
            SetDetectShown(false);
        else if (currentSource_ == 1)
            SetDetectShown(true);
        currentSource_ = id;
        emit sourceClicked(id);
    });
    connect(cameras, &QButtonGroup::idClicked, this, [this, cameras](int id) {
        MarkChosen(cameras, id);
        currentCamera_ = id;
        emit cameraClicked(id);
    });
    connect(detects, &QButtonGroup::idClicked, this, [this, detects](int id) {
        MarkChosen(detects, id);
        currentPosition_ = id;
        emit detectClicked(id);
    });
}

void ImagePickForm_Source::MarkChosen(QButtonGroup *group, int id)
{
    for (QAbstractButton *button : group->buttons()) {
        button->setProperty("choose", group->id(button) == id);
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
    update();
}

void ImagePickForm_Source::ShowInUse(int source, int camera, int position)
{
    const auto mark = [this](const char *name, int id, int &current) {
        auto *group = findChild<QButtonGroup *>(QLatin1String(name));
        if (!group || !group->button(id))
            return false;
        MarkChosen(group, id);
        current = id;
        return true;
    };
    const int before = currentSource_;
    if (mark("sourcegroup", source, currentSource_) && (before == 1) != (source == 1))
        SetDetectShown(source != 1);
    mark("cameragroup", camera, currentCamera_);
    mark("detectgroup", position, currentPosition_);
}

void ImagePickForm_Source::SetDetectShown(bool shown)
{
    detectLabel_->setVisible(shown);
    auto *detects = findChild<QButtonGroup *>(QStringLiteral("detectgroup"));
    for (QAbstractButton *button : detects->buttons())
        button->setVisible(shown);
}
