// The settings dialogs' frame.
#include "widgets/ccomp_dialogframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include "widgets/boxstacking.h"
#include "widgets/stylehelpers.h"

CComp_DialogFrame::CComp_DialogFrame(const QString &title, QWidget *parent) : QDialog(parent)
{
    titleBar_ = new QWidget(this);
    titleBar_->setObjectName(QStringLiteral("titleBar"));
    titleBar_->setFixedHeight(60);
    title_ = new QLabel(title, titleBar_);
    title_->setObjectName(QStringLiteral("labtitle"));
    title_->setFixedHeight(60);
    // Through the translation, so the English screens confirm in English.
    ok_ = new QPushButton(tr("确定"), titleBar_);
    ok_->setObjectName(QStringLiteral("okBtn"));
    ok_->setFixedSize(120, 60);
    connect(ok_, &QPushButton::pressed, this, &CComp_DialogFrame::acceptDialog);
    auto *barLayout = new QHBoxLayout(titleBar_);
    barLayout->addWidget(title_);
    barLayout->addStretch();
    barLayout->addWidget(ok_);
    barLayout->setContentsMargins(8, 0, 0, 0);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("contentWgt"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleBar_);
    layout->addWidget(content_);
    layout->setMargin(0);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 5);

    setMinimumSize(1000, 800);
    SetFramelessFlags(this, false);
    BoxStacking::KeepAboveOpener(this);
    qInfo().noquote() << "open dialog:" + title;
}

void CComp_DialogFrame::acceptDialog()
{
    accept();
}

void CComp_DialogFrame::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void CComp_DialogFrame::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void CComp_DialogFrame::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void CComp_DialogFrame::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(rect(), Qt::SolidPattern);
}
