// Stand-in content shared by the boxes not built yet.
#include "widgets/placeholderbox.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/boxstacking.h"

void BuildPlaceholderBox(QDialog *box, const QString &title, const QString &buttonText)
{
    box->setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::Dialog);
    BoxStacking::KeepAboveOpener(box);
    box->setFixedSize(600, 420);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(title, box), 1, Qt::AlignCenter);
    auto *close = new QPushButton(buttonText, box);
    close->setObjectName(QStringLiteral("okbtn"));
    layout->addWidget(close, 0, Qt::AlignRight);
    QObject::connect(close, &QPushButton::clicked, box, &QDialog::accept);
}
