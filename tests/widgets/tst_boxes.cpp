// Warning and confirmation boxes: exec() results per button, geometry, window flags, shared box on top.
#include <QtTest>

#include "core/text/texttable.h"
#include "modalanswer.h"
#include "testworkdir.h"
#include "widgets/cancelbtn.h"
#include "widgets/kitstyle.h"
#include "widgets/okbtn.h"
#include "widgets/stylehelpers.h"
#include "widgets/tipbox.h"
#include "widgets/warnbox.h"

class TestBoxes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        KitStyle::Install();
    }

    // A box's message is drawn through the program's style: wrapped whole, a Japanese or Chinese
    // sentence broken after its punctuation, not between the two characters of a word.
    void messageBreaksWhereAReaderBreaks_data()
    {
        QTest::addColumn<int>("buttons");  // -1: Warnbox
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("firstLine");
        const QString japanese = QString::fromUtf8("使用可能なカメラが検出されません。接続を確認してください！");
        QTest::newRow("warning box") << -1 << japanese << QString::fromUtf8("使用可能なカメラが検出されません。");
        QTest::newRow("confirmation box") << 2 << japanese << QString::fromUtf8("使用可能なカメラが検出されません。");
    }
    void messageBreaksWhereAReaderBreaks()
    {
        QFETCH(int, buttons);
        QFETCH(QString, message);
        QFETCH(QString, firstLine);
        QScopedPointer<QDialog> box(buttons < 0 ? static_cast<QDialog *>(new Warnbox)
                                                : static_cast<QDialog *>(new tipbox(buttons, nullptr, 600, 420)));
        if (auto *warn = qobject_cast<Warnbox *>(box.data()))
            warn->setText(message);
        else
            static_cast<tipbox *>(box.data())->setText(message);
        QList<KitStyle::Drawn> drawn;
        KitStyle::SetWatcher([&drawn](const KitStyle::Drawn &d) { drawn << d; });
        box->grab();
        KitStyle::SetWatcher({});
        const auto shown = std::find_if(drawn.cbegin(), drawn.cend(),
                                        [&](const KitStyle::Drawn &d) { return d.text == message; });
        QVERIFY(shown != drawn.cend());
        QCOMPARE(shown->shown.split('\n').first(), firstLine);
        QVERIFY(KitStyle::Fits(shown->shown, shown->font, shown->box, shown->flags));
    }

    void execResultPerButton_data()
    {
        QTest::addColumn<int>("buttons");  // -1: Warnbox
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("warnbox close button") << -1 << int(ModalAnswer::Close) << 0;
        QTest::newRow("warnbox escape") << -1 << -1 << 0;
        QTest::newRow("one-button tipbox confirm") << 1 << int(ModalAnswer::Confirm) << 1;
        QTest::newRow("two-button tipbox confirm") << 2 << int(ModalAnswer::Confirm) << 1;
        QTest::newRow("two-button tipbox cancel") << 2 << int(ModalAnswer::Cancel) << 0;
        QTest::newRow("two-button tipbox escape") << 2 << -1 << 0;
    }
    void execResultPerButton()
    {
        QFETCH(int, buttons);
        QFETCH(int, action);
        QFETCH(int, result);
        QScopedPointer<QDialog> box(buttons < 0 ? static_cast<QDialog *>(new Warnbox)
                                                : static_cast<QDialog *>(new tipbox(buttons, nullptr, 600, 420)));
        if (auto *warn = qobject_cast<Warnbox *>(box.data()))
            warn->setText(QStringLiteral("相机连接失败"));
        else
            static_cast<tipbox *>(box.data())->setText(QStringLiteral("是否确定?"));
        ModalAnswer::Before escape = [](QWidget *open) { QTest::keyClick(open, Qt::Key_Escape); };
        ModalAnswer answer(action < 0 ? ModalAnswer::Nothing : ModalAnswer::Action(action), action < 0 ? escape : nullptr);
        QCOMPARE(box->exec(), result);
        QCOMPARE(answer.answered(), 1);
        QVERIFY(answer.failure().isEmpty());
        QVERIFY(!answer.unexpectedBox());
    }

    void warnboxGeometry()
    {
        Warnbox box;
        QCOMPARE(box.geometry(), QRect(609, 298, 600, 420));
        auto *close = box.findChild<QPushButton *>(QStringLiteral("closeBtn"));
        QVERIFY(close);
        QCOMPARE(close->geometry(), QRect(540, 0, 60, 60));
        QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    }

    void tipboxButtonPlaces_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QPoint>("ok");
        QTest::addColumn<QPoint>("cancel");
        QTest::newRow("none") << 0 << QPoint() << QPoint();
        QTest::newRow("confirm only") << 1 << QPoint(233, 330) << QPoint();
        QTest::newRow("cancel and confirm") << 2 << QPoint(315, 330) << QPoint(150, 330);
    }
    void tipboxButtonPlaces()
    {
        QFETCH(int, buttons);
        QFETCH(QPoint, ok);
        QFETCH(QPoint, cancel);
        tipbox box(buttons, nullptr, 600, 420);
        QCOMPARE(box.size(), QSize(600, 420));
        auto *okButton = box.findChild<okbtn *>();
        auto *cancelButton = box.findChild<cancelbtn *>();
        QCOMPARE(okButton != nullptr, !ok.isNull());
        QCOMPARE(cancelButton != nullptr, !cancel.isNull());
        if (okButton) {
            QCOMPARE(okButton->pos(), ok);
            QCOMPARE(okButton->size(), QSize(135, 60));
            QCOMPARE(okButton->text(), QStringLiteral("确定"));
        }
        if (cancelButton) {
            QCOMPARE(cancelButton->pos(), cancel);
            QCOMPARE(cancelButton->text(), QStringLiteral("取消"));
        }
    }

    void tipboxAskedTwice()
    {
        tipbox box(2, nullptr, 600, 420);
        box.setText(QStringLiteral("第一个问题"));
        ModalAnswer answer(ModalAnswer::Cancel);
        QCOMPARE(box.exec(), 0);
        box.setText(QStringLiteral("第二个问题"));
        answer.Then(ModalAnswer::Confirm);
        QCOMPARE(box.exec(), 1);
        QCOMPARE(answer.texts(), QStringList({QStringLiteral("第一个问题"), QStringLiteral("第二个问题")}));
    }

    void tipboxWithParentIsDrawnInside()
    {
        QWidget page;
        tipbox box(2, &page, 600, 420);
        QVERIFY(!box.isWindow());
        tipbox alone(2, nullptr, 600, 420);
        QVERIFY(alone.isWindow());
    }

    void framelessFlags_data()
    {
        QTest::addColumn<bool>("onTop");
        QTest::newRow("on top") << true;
        QTest::newRow("not on top") << false;
    }
    void framelessFlags()
    {
        QFETCH(bool, onTop);
        QWidget widget(nullptr, Qt::Dialog | Qt::WindowTitleHint);
        SetFramelessFlags(&widget, onTop);
        // A parentless widget is a window whatever its flags; the hints are what the helper sets.
        QCOMPARE(widget.windowFlags() & ~Qt::WindowType_Mask, Qt::WindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint |
                                                       (onTop ? Qt::WindowStaysOnTopHint : Qt::Widget)));
    }

    // The shared box loses its stay-on-top flag after serving as the start-up notice; used modally it
    // must not open behind a window that stays on top.
    void sharedBoxIsOnTopWhileModal()
    {
        Warnbox box;
        SetFramelessFlags(&box, false);
        box.setText(QStringLiteral("系统正在初始化，请稍后......"));
        bool onTopWhileOpen = false;
        QRect geometryWhileOpen;
        ModalAnswer answer(ModalAnswer::Close, [&](QWidget *open) {
            onTopWhileOpen = open->windowFlags() & Qt::WindowStaysOnTopHint;
            geometryWhileOpen = open->geometry();
        });
        QCOMPARE(box.exec(), 0);
        QVERIFY(onTopWhileOpen);
        QCOMPARE(geometryWhileOpen, QRect(609, 298, 600, 420));
        QVERIFY(!(box.windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(box.geometry(), QRect(609, 298, 600, 420));
    }

    void selfDeletingSharedStyleBox()
    {
        auto *box = new Warnbox;
        QPointer<Warnbox> guard(box);
        box->setAttribute(Qt::WA_DeleteOnClose);
        SetFramelessFlags(box, false);
        ModalAnswer answer(ModalAnswer::Close);
        QCOMPARE(box->exec(), 0);
        QTRY_VERIFY(guard.isNull());
    }

    void noticeShownWithoutBlocking()
    {
        auto *notice = new tipbox(1, nullptr, 600, 420);
        QPointer<tipbox> guard(notice);
        connect(notice, &QDialog::finished, notice, &QObject::deleteLater);
        notice->show();
        QVERIFY(notice->isVisible());
        notice->confirmButton()->click();
        QTRY_VERIFY(guard.isNull());
    }
};

QTEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
