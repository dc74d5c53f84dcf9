// Hardware configuration page: grid of "conf.txt" pairs, count refreshed on every showing.
#include "settings/pages/hardwareconfigurationwidget.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/system/skinpictures.h"
#include "settings/pages/hardwareconf.h"
#include "settings/settingshost.h"
#include "widgets/colorbutton.h"
#include "widgets/kitglobals.h"

HardwareConfigurationWidget::HardwareConfigurationWidget(QWidget *parent) : QWidget(parent)
{
    setGeometry(ScreenWidth / 2 - 750, ScreenHeight / 2 - 400, 1500, 800);
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint);
    ReadConf();

    auto *grid = new QGridLayout(this);
    grid->setSpacing(10);
    grid->setContentsMargins(50, 50, 50, 50);
    QFont font(QStringLiteral("SimHei"));
    font.setPointSize(30);
    auto makeLabel = [&](const QString &text, const QColor &colour) {
        auto *label = new QLabel(this);
        // The file's text is shown as it stands: markup in it is no formatting.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        return label;
    };
    int row = 0;
    for (const auto &pair : pairs_) {
        const QColor colour = pair.second.isEmpty() ? Qt::cyan : Qt::yellow;
        grid->addWidget(makeLabel(pair.first, colour), row, 0);
        if (pair.first == QLatin1String(HardwareConf::CountKey) && !count_) {
            count_ = makeLabel(QString(), colour);
            count_->setObjectName(QStringLiteral("hardwareCount"));
            grid->addWidget(count_, row, 1);
        } else {
            grid->addWidget(makeLabel(pair.second, colour), row, 1);
        }
        ++row;
    }
    if (cut_) {
        cutNote_ = makeLabel(tr("conf.txt 太大，其余内容未显示"), Qt::red);
        cutNote_->setObjectName(QStringLiteral("hardwareCutNote"));
        grid->addWidget(cutNote_, row++, 0, 1, 2);
    }
    auto *confirm = new ColorButton(TextRow(121), this, 0);
    confirm->setObjectName(QStringLiteral("hardwareConfirm"));
    confirm->setFixedSize(150, 50);
    grid->addWidget(confirm, row, 0, 1, 2, Qt::AlignHCenter | Qt::AlignBottom);
    connect(confirm, &QPushButton::clicked, this, &HardwareConfigurationWidget::slotConfirm);
    hide();
}

void HardwareConfigurationWidget::ReadConf()
{
    const HardwareConf::Contents contents = HardwareConf::Read();
    pairs_ = contents.entries;
    cut_ = contents.cut;
    if (cut_)
        qWarning().noquote() << HardwareConf::FileName << "is larger than" << HardwareConf::MaxBytes << "bytes or"
                             << HardwareConf::MaxEntries << "lines; the rest is not shown";
}

void HardwareConfigurationWidget::slotConfirm()
{
    // The wizard changes service settings: its only door asks for the service level.
    SettingsHost *host = SettingsHost::Instance();
    if (!host->CheckServicePermission())
        return;
    hide();
    if (SysParamLive && SysParamEdit)
        *SysParamEdit = *SysParamLive;
    host->ShowWizard();
}

void HardwareConfigurationWidget::showEvent(QShowEvent *event)
{
    if (count_)
        count_->setText(HardwareConf::CountText(SettingsHost::Instance()->FirstCameraSimulated(), CameraCount));
    QWidget::showEvent(event);
}

void HardwareConfigurationWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (SkinBackground)
        painter.drawPixmap(rect(), *SkinBackground);
}
