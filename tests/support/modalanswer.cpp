// Answers modal boxes from a timer in the box's own event loop.
#include "modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

namespace {
constexpr int TickMs = 5;
}

ModalAnswer::ModalAnswer(Action action, Before before, int timeoutMs)
    : timer_(new QTimer(this)), timeoutTicks_(timeoutMs / TickMs)
{
    pending_.append({action, std::move(before)});
    connect(timer_, &QTimer::timeout, this, &ModalAnswer::Poll);
    timer_->start(TickMs);
}

ModalAnswer &ModalAnswer::Then(Action action, Before before)
{
    pending_.append({action, std::move(before)});
    if (!timer_->isActive()) {
        idleTicks_ = 0;
        timer_->start(TickMs);
    }
    return *this;
}

ModalAnswer::~ModalAnswer() = default;

void ModalAnswer::Poll()
{
    QWidget *box = QApplication::activeModalWidget();
    if (!box || !box->isVisible()) {
        if (++idleTicks_ > timeoutTicks_)
            timer_->stop();
        return;
    }
    idleTicks_ = 0;
    if (pending_.isEmpty()) {
        // Nobody asked for this box: close it so the test fails instead of hanging.
        unexpected_ = true;
        if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->reject();
        else
            box->close();
        return;
    }
    // A box that stays open after an answer (a wrong password) takes the next answer.
    AnswerBox(box, pending_.takeFirst());
}

void ModalAnswer::AnswerBox(QWidget *box, const Answer &answer)
{
    ++answered_;
    classNames_ << QString::fromLatin1(box->metaObject()->className());
    if (auto *warn = qobject_cast<Warnbox *>(box))
        texts_ << warn->text();
    else if (auto *tip = qobject_cast<tipbox *>(box))
        texts_ << tip->text();
    else
        texts_ << QString();
    if (answer.before)
        answer.before(box);
    if (answer.action == Nothing)
        return;

    const char *name = answer.action == Confirm ? "okbtn" : answer.action == Cancel ? "cancelbtn" : "closeBtn";
    if (auto *button = box->findChild<QAbstractButton *>(QString::fromLatin1(name))) {
        button->click();
        return;
    }
    if (answer.action == Close) {
        box->close();
        return;
    }
    failure_ = QStringLiteral("%1 has no %2").arg(classNames_.last(), QString::fromLatin1(name));
    if (auto *dialog = qobject_cast<QDialog *>(box))
        dialog->reject();
    else
        box->close();
}
