// Answers the modal boxes that code under test opens with exec(): confirm, cancel or close, optionally
// after typing into the box, so paths through Warnbox, tipbox and inputbox run headless.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QTimer;
class QWidget;

class ModalAnswer : public QObject
{
    Q_OBJECT
public:
    // Confirm clicks the box's "okbtn", Cancel its "cancelbtn", Close its "closeBtn" (or closes it);
    // Nothing leaves the box to what `before` did.
    enum Action { Confirm, Cancel, Close, Nothing };
    // Runs inside the open box before the action (type a password, read the box ...).
    using Before = std::function<void(QWidget *box)>;

    // Answers the next box with `action`. Gives up after `timeoutMs` without a box.
    explicit ModalAnswer(Action action, Before before = {}, int timeoutMs = 10000);
    // Answers the following box as well (answers are used in order).
    ModalAnswer &Then(Action action, Before before = {});
    ~ModalAnswer() override;

    // How many boxes were answered, their class names and their texts (Warnbox/tipbox message).
    int answered() const { return answered_; }
    const QStringList &classNames() const { return classNames_; }
    const QStringList &texts() const { return texts_; }
    // A box opened when no answer was left; it was closed so the test cannot hang.
    bool unexpectedBox() const { return unexpected_; }
    // A wanted button was missing from the box.
    const QString &failure() const { return failure_; }

private:
    struct Answer
    {
        Action action;
        Before before;
    };
    void Poll();
    void AnswerBox(QWidget *box, const Answer &answer);

    QList<Answer> pending_;
    QTimer *timer_;
    int answered_ = 0;
    int idleTicks_ = 0;
    int timeoutTicks_;
    bool unexpected_ = false;
    QStringList classNames_;
    QStringList texts_;
    QString failure_;
};
