// Version library screen: the listing is read once in the constructor; the download decisions are
// UpdateDownload's.
#include "settings/maintenance/versiondownloaddialog.h"

#include <QButtonGroup>
#include <QDebug>
#include <QPainter>
#include <QPushButton>
#include <QTransform>

#include "core/system/globals.h"
#include "settings/settingshost.h"
#include "settings/maintenance/v_selectbox.h"
#include "widgets/boxstacking.h"
#include "widgets/colorbutton.h"
#include "widgets/kitglobals.h"
#include "widgets/stylehelpers.h"
#include "widgets/warnbox.h"

namespace {
constexpr int PageSize = 7;
constexpr int ServiceLevel = 2;
}  // namespace

VersionDownloadDialog::VersionDownloadDialog(QWidget *parent, const QUrl &base, const QString &installFolder)
    : QDialog(parent), listing_(base), installFolder_(installFolder)
{
    listing_.Read();
    if (ScreenWidth > 1024)
        resize(1280, 960);
    else
        resize(700, 500);
    move(ScreenWidth / 2 - width() / 2, ScreenHeight / 2 - height() / 2);
    exit_ = new ColorButton(tr("退出"), this, 0);
    exit_->setGeometry(width() - 155, 5, 150, 50);
    connect(exit_, &QPushButton::clicked, this, &VersionDownloadDialog::acceptDialog);
    titles_ = listing_.directories();

    for (int k = 0; k < listing_.groups().size(); ++k) {
        auto *group = new QButtonGroup(this);
        const QList<UpdateListing::Package> &packages = listing_.groups().at(k);
        for (int i = 0; i < packages.size(); ++i) {
            auto *button = new ColorButton(packages.at(i).name, this, 0);
            button->hide();
            group->addButton(button, i);
        }
        connect(group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
                &VersionDownloadDialog::OnPackageClicked);
        packageGroups_ << group;
        page_ << 0;
        pageCount_ << (packages.size() + PageSize - 1) / PageSize;
        ShowPage(k);
    }
    auto *previous = new QButtonGroup(this);
    auto *next = new QButtonGroup(this);
    for (int i = 0; i < titles_.size(); ++i) {
        auto *back = new ColorButton(tr("上一页"), this, 0);
        auto *forward = new ColorButton(tr("下一页"), this, 0);
        back->setStyleSheet(QStringLiteral("background:transprent;"));
        forward->setStyleSheet(QStringLiteral("background:transprent;"));
        back->setGeometry(width() / 12 + i * (width() / 3) - 50, height() - 100, 100, 50);
        forward->setGeometry(i * (width() / 3) + width() / 4 - 50, height() - 100, 100, 50);
        previous->addButton(back, i);
        next->addButton(forward, i);
    }
    connect(previous, &QButtonGroup::idClicked, this, &VersionDownloadDialog::slotToLastPage);
    connect(next, &QButtonGroup::idClicked, this, &VersionDownloadDialog::slotToNextPage);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyBaseStyleSheet(this, QString());
    BoxStacking::KeepAboveOpener(this);
}

void VersionDownloadDialog::Open(QPushButton *button, QWidget *parent)
{
    button->setEnabled(false);
    VersionDownloadDialog dialog(parent);
    int result = 0;
    if (!dialog.online()) {
        Warnbox box(parent);
        box.setText(VersionDownloadDialog::tr("网络异常无法访问"));
        box.exec();
        // The warning box always answers 0; the button comes back so the operator can try again.
        result = 1;
    } else {
        result = dialog.exec();
    }
    if (result == 1)
        button->setEnabled(true);
}

void VersionDownloadDialog::ShowPage(int column)
{
    if (column < 0 || column >= packageGroups_.size())
        return;
    const QList<QAbstractButton *> buttons = packageGroups_.at(column)->buttons();
    const int first = PageSize * page_.at(column);
    for (int id = first, j = 0; id < qMin(first + PageSize, buttons.size()); ++id, ++j) {
        QAbstractButton *button = packageGroups_.at(column)->button(id);
        button->setGeometry(width() / 3 * column + width() / 6 - 100, 180 + 80 * j, 200, 50);
        button->show();
    }
}

void VersionDownloadDialog::HidePage(int column)
{
    if (column < 0 || column >= packageGroups_.size())
        return;
    const int first = PageSize * page_.at(column);
    for (int id = first; id < qMin(first + PageSize, packageGroups_.at(column)->buttons().size()); ++id)
        packageGroups_.at(column)->button(id)->hide();
}

void VersionDownloadDialog::slotToLastPage(int id)
{
    if (id < 0 || id >= packageGroups_.size())
        return;
    HidePage(id);
    if (page_[id] > 0)
        --page_[id];
    ShowPage(id);
}

void VersionDownloadDialog::slotToNextPage(int id)
{
    if (id < 0 || id >= packageGroups_.size())
        return;
    HidePage(id);
    if (page_[id] + 1 < pageCount_[id])
        ++page_[id];
    ShowPage(id);
}

void VersionDownloadDialog::SetPackageButtonsEnabled(bool enabled)
{
    for (QButtonGroup *group : packageGroups_) {
        for (QAbstractButton *button : group->buttons())
            button->setEnabled(enabled);
    }
}

void VersionDownloadDialog::OnPackageClicked(QAbstractButton *button)
{
    exit_->setEnabled(false);
    SetPackageButtonsEnabled(false);
    v_SelectBox ask(BoxPlace().x(), BoxPlace().y(), this, 2);
    ask.setText(tr("是否开始下载该版本?"));
    if (ask.exec() == 1) {
        const UpdateDownload::Outcome outcome = Download(button->text());
        v_SelectBox done(BoxPlace().x(), BoxPlace().y(), this, 1);
        done.setText(OutcomeText(outcome));
        if (done.exec() != 1)
            return;
    }
    SetPackageButtonsEnabled(true);
    exit_->setEnabled(true);
}

QString VersionDownloadDialog::OutcomeText(UpdateDownload::Outcome outcome)
{
    using Outcome = UpdateDownload::Outcome;
    QString reason;
    switch (outcome) {
    case Outcome::Placed:
        return tr("下载成功\n重启后自动更新");
    case Outcome::NoExtension:
    case Outcome::Unverified:
        break;
    case Outcome::ChecksumUnreadable:
        reason = tr("无法读取校验值");
        break;
    case Outcome::NetworkError:
    case Outcome::Truncated:
        reason = tr("网络异常");
        break;
    case Outcome::TooLarge:
        reason = tr("更新包过大");
        break;
    case Outcome::DiskFull:
        reason = tr("磁盘空间不足");
        break;
    case Outcome::ChecksumMismatch:
        reason = tr("校验值不符");
        break;
    case Outcome::BadArchive:
        reason = tr("更新包已损坏");
        break;
    case Outcome::UnsafeArchive:
        reason = tr("更新包含有不安全的路径");
        break;
    case Outcome::BackupFailed:
        reason = tr("备份失败");
        break;
    case Outcome::RemoveFailed:
    case Outcome::DropFileFailed:
        reason = tr("无法写入更新文件");
        break;
    }
    return reason.isEmpty() ? tr("下载失败") : tr("下载失败") + QLatin1Char('\n') + reason;
}

UpdateDownload::Outcome VersionDownloadDialog::Download(const QString &name)
{
    UpdateDownload download(name, listing_.AddressOf(name), installFolder_);
    bool confirmed = false;
    if (download.FetchChecksum() == UpdateDownload::Checksum::Absent) {
        if (SettingsHost::Instance()->AccessLevel() < ServiceLevel) {
            Warnbox box(this);
            box.setText(tr("此更新包没有校验值，需要服务级别权限才能下载"));
            box.exec();
            return UpdateDownload::Outcome::Unverified;
        }
        v_SelectBox ask(BoxPlace().x(), BoxPlace().y(), this, 2);
        ask.setText(tr("此更新包未经校验，确定要下载？"));
        confirmed = ask.exec() == 1;
        if (!confirmed)
            return UpdateDownload::Outcome::Unverified;
    }
    v_SelectBox busy(BoxPlace().x(), BoxPlace().y(), this, 0);
    busy.setText(tr("下载中..."));
    busy.show();
    const UpdateDownload::Outcome outcome = download.Run(confirmed);
    busy.close();
    qInfo().noquote() << "update download" << name << ":" << UpdateDownload::OutcomeText(outcome);
    return outcome;
}

void VersionDownloadDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), QPixmap(QStringLiteral("./images/background.png")));
    painter.drawPixmap(QRect(0, 0, width(), 60), QPixmap(QStringLiteral("./images/title.png")));
    painter.setFont(QFont(QStringLiteral("SimHei"), 32));
    painter.setPen(QColor(0, 255, 255));
    painter.drawText(QRect(0, 0, width(), 60), Qt::AlignCenter, tr("版本库"));
    const QPixmap line = QPixmap(QStringLiteral("./images/line.png")).transformed(QTransform().rotate(90));
    for (int i = 1; i < titles_.size(); ++i)
        painter.drawPixmap(QRect(i * (width() / 3), 170, 10, height() - 260), line);
    painter.setPen(QColor(255, 255, 0));
    for (int b = 0; b < titles_.size(); ++b)
        painter.drawText(QRect(width() / 6 + b * (width() / 3) - 100, 100, 200, 50), Qt::AlignCenter, titles_.at(b));
}
