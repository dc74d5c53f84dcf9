// The camera button row.
#include "widgets/multiplebtngroup.h"

#include <QButtonGroup>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>

#include "widgets/captionfit.h"

namespace {
// What a caption keeps clear of its button's edges: the kit's left padding and a margin either side,
// and above and below.
constexpr int SideRoom = 5 + 2 * 6;
constexpr int EndRoom = 8;
// The all-cameras button's width where its caption needs no more.
constexpr int AllWidth = 80;
}  // namespace

MultipleBtnGroup::MultipleBtnGroup(int cameraCount, QWidget *parent) : QWidget(parent), group_(new QButtonGroup(this))
{
    group_->setObjectName(QStringLiteral("btnGroup"));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < cameraCount; ++i) {
        auto *button = new QPushButton(tr("相机%1").arg(i + 1), this);
        button->setFixedSize(80, 40);
        button->setObjectName(QStringLiteral("button%1").arg(i));
        group_->addButton(button, i);
        layout->addWidget(button, 0, Qt::AlignCenter);
    }
    if (cameraCount > 1) {
        // QButtonGroup reserves -1 for "no id" and would hand out -2, while the camera title takes -1
        // for all cameras. The buttons are not checkable, so the group only maps clicks to ids: this
        // button stays outside it (its id() is then -1) and reports its click through the group.
        all_ = new QPushButton(tr("所有相机"), this);
        all_->setFixedSize(AllWidth, 40);
        layout->addWidget(all_);
        connect(all_, &QPushButton::clicked, this, [this] {
            emit group_->buttonClicked(all_);
            emit group_->idClicked(AllCamerasId);
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            emit group_->buttonClicked(AllCamerasId);
            QT_WARNING_POP
        });
    }
    setStyleSheet(QStringLiteral("QPushButton::disabled{background-color:#444444;}"));
}

void MultipleBtnGroup::FitCaptions(int largestPixelSize)
{
    // The size each caption takes in its button, as large as the button holds, from largestPixelSize
    // down to the kit's own.
    const auto fitted = [largestPixelSize](QPushButton *button, int width) {
        const QFont font = button->font();
        return CaptionFit::LargestOneLineSize(font, {button->text()},
                                              QSize(width - SideRoom, button->height() - EndRoom),
                                              largestPixelSize, QFontInfo(font).pixelSize());
    };
    const auto apply = [](QPushButton *button, int size) {
        button->ensurePolished();
        if (size > QFontInfo(button->font()).pixelSize())
            button->setStyleSheet(QStringLiteral("font-size:%1px;").arg(size));
    };
    int cameras = largestPixelSize;
    for (QPushButton *button : findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        button->setStyleSheet(QString());
        button->ensurePolished();
        if (button == all_)
            continue;
        const int size = fitted(button, button->width());
        apply(button, size);
        if (button->isEnabled())
            cameras = qMin(cameras, size);
    }
    if (!all_)
        return;
    // The one longer caption (所有相機 beside 相機2) is not drawn far smaller than the camera numbers:
    // its button widens to take it at their size.
    all_->setFixedWidth(AllWidth);
    QFont font = all_->font();
    font.setPixelSize(cameras);
    const int wanted = QFontMetrics(font).horizontalAdvance(all_->text()) + SideRoom;
    if (wanted > all_->width())
        all_->setFixedWidth(wanted);
    apply(all_, fitted(all_, all_->width()));
}
