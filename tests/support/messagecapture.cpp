// Message capture for tests (one at a time). Camera and library threads log too: the list is kept
// under a lock, and the capture is let go under it, so no thread appends to a list that is gone.
#include "messagecapture.h"

#include <mutex>

namespace {
// A standard mutex: the thread checker sees its order, as it does not see Qt's.
std::mutex captureMutex;
QList<QPair<QtMsgType, QString>> *activeList = nullptr;  // under captureMutex
}  // namespace

MessageCapture::MessageCapture()
{
    {
        std::lock_guard<std::mutex> lock(captureMutex);
        activeList = &messages_;
    }
    previous_ = qInstallMessageHandler(&MessageCapture::Handler);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(previous_);
    std::lock_guard<std::mutex> lock(captureMutex);
    activeList = nullptr;
}

void MessageCapture::Handler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    std::lock_guard<std::mutex> lock(captureMutex);
    if (activeList)
        activeList->append(qMakePair(type, text));
}

QStringList MessageCapture::texts(QtMsgType type) const
{
    std::lock_guard<std::mutex> lock(captureMutex);
    QStringList result;
    for (const auto &message : messages_) {
        if (message.first == type)
            result << message.second;
    }
    return result;
}

void MessageCapture::clear()
{
    std::lock_guard<std::mutex> lock(captureMutex);
    messages_.clear();
}
