// Collects the Qt messages of its lifetime (type and text) instead of printing them, so a test can check
// exactly which lines were logged, and that a line was not. Messages of every thread are taken.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    // The texts of the captured messages of `type`, in order.
    QStringList texts(QtMsgType type = QtInfoMsg) const;
    void clear();

private:
    static void Handler(QtMsgType type, const QMessageLogContext &context, const QString &text);
    QList<QPair<QtMsgType, QString>> messages_;  // under the capture's lock
    QtMessageHandler previous_ = nullptr;
};
