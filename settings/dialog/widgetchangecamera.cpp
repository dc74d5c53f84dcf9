// Camera order dialog.
#include "settings/dialog/widgetchangecamera.h"

#include <QFont>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/system/globals.h"
#include "core/system/languages.h"
#include "devices/cameras/cameraregistry.h"
#include "settings/dialog/cameraorderrule.h"
#include "settings/maintenance/settingsmaintenance.h"
#include "widgets/captionfit.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/kitglobals.h"
#include "widgets/stylehelpers.h"
#include "widgets/warnbox.h"

WidgetChangeCamera::WidgetChangeCamera(QWidget *parent) : CComp_DialogFrame(tr("相机排序"), parent)
{
    const int count = qMin(CameraCount, MaxCameras);
    const int w = Languages::Current().wideLabels ? 750 : 550;
    setMinimumSize(0, 0);
    setFixedSize(w, 560);
    if (parent)
        move(parent->width() / 2 - w / 2, parent->height() / 2 - 280);
    auto *rows = new QVBoxLayout(contentWidget());
    rows->setSpacing(10);
    QFont font(QStringLiteral("SimHei"));
    font.setPixelSize(32);
    // The row labels at the lists' size, as large as the room beside a list takes.
    QStringList labels;
    for (int p = 0; p < count; ++p)
        labels << TextRow(395).arg(p + 1);
    const int labelSize = CaptionFit::LargestOneLineSize(font, labels, w - 160 - 40);
    for (int p = 0; p < count; ++p) {
        auto *row = new QHBoxLayout;
        auto *label = new QLabel(labels.at(p), contentWidget());
        label->setStyleSheet(QStringLiteral("QLabel{font-size: %1px;}").arg(labelSize));
        row->addWidget(label);
        auto *list = new ComboBox(contentWidget());
        list->setFixedSize(160, 50);
        for (int i = 0; i < count; ++i)
            list->addItem(TextRow(394).arg(i + 1), i);
        SetComboBoxFont(list, font);
        SetComboBoxStyle(list, 50);
        list->setCurrentIndex(p);
        connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [p](int i) {
            if (i >= 0)
                CameraOrder[p] = static_cast<unsigned int>(i);
        });
        row->addWidget(list);
        rows->addLayout(row);
        lists_ << list;
    }
    rows->addStretch();
    CameraOrderRule::SetIdentity(::CameraOrder, count);
    confirm_ = new ColorButton(TextRow(121), this, 0);
    confirm_->setGeometry(30, 490 - 60 * count, w - 60, 50);
    connect(confirm_, &QPushButton::clicked, this, &WidgetChangeCamera::SlotConfirm);
    ApplyBaseStyleSheet(this, QString());
    // Two confirm buttons of one dialog at one size: the body's at the title bar's.
    ensurePolished();
    confirm_->setStyleSheet(ColorButton::StyleSheetFor(0) + QStringLiteral("QPushButton{font-size: %1px;}")
                                                                .arg(QFontInfo(okButton()->font()).pixelSize()));
}

void WidgetChangeCamera::ResetOrder()
{
    for (int p = 0; p < lists_.size(); ++p) {
        const bool blocked = lists_[p]->blockSignals(true);
        lists_[p]->setCurrentIndex(p);
        lists_[p]->blockSignals(blocked);
    }
    CameraOrderRule::SetIdentity(::CameraOrder, lists_.size());
}

bool WidgetChangeCamera::SlotOK()
{
    const int duplicate = CameraOrderRule::FirstDuplicate(::CameraOrder, lists_.size());
    if (duplicate < 0)
        return true;
    const QString text = TextRow(361).arg(duplicate + 1);
    if (gpWarnbox) {
        gpWarnbox->setText(text);
        gpWarnbox->exec();
    } else {
        SettingsMaintenance::Warn(text);
    }
    return false;
}

void WidgetChangeCamera::SlotConfirm()
{
    if (!SlotOK())
        return;
    SaveCameraSerials(0);
    SettingsMaintenance::ShutDown({});
}

void WidgetChangeCamera::hideEvent(QHideEvent *event)
{
    // A later serial save of the main window must not pick up an order the operator did not confirm.
    ResetOrder();
    CComp_DialogFrame::hideEvent(event);
}
