// Message capture for tests (one at a time).
#include "messagecapture.h"

namespace {
MessageCapture *active = nullptr;
QList<QPair<QtMsgType, QString>> *activeList = nullptr;
}  // namespace

MessageCapture::MessageCapture() : previous_(qInstallMessageHandler(&MessageCapture::Handler))
{
    active = this;
    activeList = &messages_;
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(previous_);
    active = nullptr;
    activeList = nullptr;
}

void MessageCapture::Handler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (activeList)
        activeList->append(qMakePair(type, text));
}

QStringList MessageCapture::texts(QtMsgType type) const
{
    QStringList result;
    for (const auto &message : messages_) {
        if (message.first == type)
            result << message.second;
    }
    return result;
}
