// Warning and confirmation boxes: exec() results per button, geometry, window flags, shared box on top.
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include "core/text/texttable.h"
#include "modalanswer.h"
#include "testworkdir.h"
#include "core/system/globals.h"
#include "core/system/languages.h"
#include "core/text/translation.h"
#include "widgets/boxpainting.h"
#include "widgets/cancelbtn.h"
#include "widgets/captionfit.h"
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
    // sentence broken after its punctuation or between words, not between the two characters of a word.
    void messageBreaksWhereAReaderBreaks_data()
    {
        QTest::addColumn<int>("buttons");  // -1: Warnbox
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("firstLine");
        const QString japanese = QString::fromUtf8("使用可能なカメラが検出されません。接続を確認してください！");
        QTest::newRow("warning box") << -1 << japanese << QString::fromUtf8("使用可能なカメラが検出されません。接続を");
        QTest::newRow("confirmation box") << 2 << japanese << QString::fromUtf8("使用可能なカメラが検出されません。接続を");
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
        QCOMPARE(CaptionFit::BreakInsideWord(message, shown->shown, CaptionFit::Setting::Paragraph), QString());
        QVERIFY(CaptionFit::FitsDrawnWith(shown->shown, shown->font, shown->box, shown->flags));
    }

    // The line breaks of a message were made for a narrow box: lines run on, the end of a sentence
    // still ends its line.
    void messageFlows_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("flowed");
        QTest::newRow("Japanese sentence runs on") << QString::fromUtf8("カメラ1でこの型を\n検出しませんか？")
                                                   << QString::fromUtf8("カメラ1でこの型を検出しませんか？");
        QTest::newRow("Latin words keep one blank") << QString("Be sure not to detect this mold \r\n for camera 1?")
                                                    << QString("Be sure not to detect this mold for camera 1?");
        QTest::newRow("end of a sentence ends its line")
            << QString("The camera was unavailable, \r\n please check the connection! \r\nWhether to eliminate the "
                       "SN of \r\n camera?")
            << QString("The camera was unavailable, please check the connection!\nWhether to eliminate the SN of camera?");
        QTest::newRow("Chinese question after an exclamation")
            << QString::fromUtf8("没有检测到可用的摄像机，请检查连线！\r\n是否清除相机SN码？")
            << QString::fromUtf8("没有检测到可用的摄像机，请检查连线！\n是否清除相机SN码？");
        QTest::newRow("Latin word beside Han") << QString::fromUtf8("确定要修改WiFi\n设置？")
                                               << QString::fromUtf8("确定要修改WiFi设置？");
        QTest::newRow("hyphenated word made whole") << QString("take the product para-\r\nmeter as the standard")
                                                    << QString("take the product parameter as the standard");
        // Two sentences the text writes without a stop between them keep their break.
        QTest::newRow("Chinese request after a statement") << QString::fromUtf8("生产统计未启用\n请前往高级参数设置")
                                                           << QString::fromUtf8("生产统计未启用\n请前往高级参数设置");
        QTest::newRow("Japanese sentence ending without its stop")
            << QString::fromUtf8("生産統計が有効になっていません\n上級パラメータで有効にしてください")
            << QString::fromUtf8("生産統計が有効になっていません\n上級パラメータで有効にしてください");
        QTest::newRow("English request after a statement")
            << QString("Production statistics are not enabled\nplease turn them on in the advanced parameters")
            << QString("Production statistics are not enabled\nplease turn them on in the advanced parameters");
        QTest::newRow("English sentence in capitals after one without its stop")
            << QString("The update is downloaded \r\nIt is installed at the next start")
            << QString("The update is downloaded\nIt is installed at the next start");
        QTest::newRow("a request after a filled value") << QString::fromUtf8("已停机：5\r\n请联系供应商！")
                                                        << QString::fromUtf8("已停机：5\n请联系供应商！");
        QTest::newRow("a request after a comma runs on") << QString::fromUtf8("文件错误，\n请还原参数组！")
                                                         << QString::fromUtf8("文件错误，请还原参数组！");
        QTest::newRow("empty line kept") << QString("first\n\nsecond") << QString("first\n\nsecond");
        QTest::newRow("one line as it is") << QString::fromUtf8("相机连接失败") << QString::fromUtf8("相机连接失败");
    }
    void messageFlows()
    {
        QFETCH(QString, message);
        QFETCH(QString, flowed);
        QCOMPARE(FlowBoxMessage(message), flowed);
    }

    // A message takes the box's width before it wraps: a question that fits on one line is drawn on
    // one, in every language.
    void messageTakesTheBoxWidth_data()
    {
        QTest::addColumn<int>("buttons");  // -1: Warnbox
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("row");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("lines");
        const QSize small(600, 420);
        const QSize screen(1920, 1080);
        for (int language = 0; language < Languages::Count; ++language) {
            const char *name = Languages::Of(language).localeName;
            QTest::addRow("%s skip question", name) << 2 << language << 105 << small << 1;
            QTest::addRow("%s no camera at start", name) << 2 << language << 134 << screen << 2;
            QTest::addRow("%s warning", name) << -1 << language << 37 << small << 1;
        }
    }
    void messageTakesTheBoxWidth()
    {
        QFETCH(int, buttons);
        QFETCH(int, language);
        QFETCH(int, row);
        QFETCH(QSize, size);
        QFETCH(int, lines);
        LanguageIndex = language;
        const QString message = TextRow(row).contains(QLatin1String("%1")) ? TextRow(row).arg(1) : TextRow(row);
        LanguageIndex = 0;
        QScopedPointer<QDialog> box;
        if (buttons < 0) {
            auto *warn = new Warnbox;
            warn->setText(message);
            box.reset(warn);
        } else {
            auto *tip = new tipbox(buttons, nullptr, size.width(), size.height());
            tip->setText(message);
            box.reset(tip);
        }
        QList<KitStyle::Drawn> drawn;
        KitStyle::SetWatcher([&drawn](const KitStyle::Drawn &d) { drawn << d; });
        box->grab();
        KitStyle::SetWatcher({});
        const auto shown = std::find_if(drawn.cbegin(), drawn.cend(),
                                        [&](const KitStyle::Drawn &d) {
                                            return d.text == message || d.text == FlowBoxMessage(message);
                                        });
        QVERIFY(shown != drawn.cend());
        QCOMPARE(shown->shown.split('\n').size(), lines);
        QVERIFY(CaptionFit::FitsDrawnWith(shown->shown, shown->font, shown->box, shown->flags));
        QVERIFY2(shown->box.width() >= box->width() - 80, qPrintable(QString::number(shown->box.width())));
    }

    // A box's caption keeps clear of its button's edges in every language, the long キャンセル as
    // the short 確定.
    void captionsKeepAMarginInTheirButtons_data()
    {
        QTest::addColumn<int>("language");
        for (int language = 0; language < Languages::Count; ++language)
            QTest::newRow(Languages::Of(language).localeName) << language;
    }
    void captionsKeepAMarginInTheirButtons()
    {
        QFETCH(int, language);
        // The language's captions from its built file, read here: a translator installed would stay.
        QTranslator texts;
        if (language != 0) {
            const QString file = qEnvironmentVariable("MONITOR_TEST_BINARY_DIR") + QStringLiteral("/workdir-template/")
                                 + TranslationFile(language).mid(2);
            QVERIFY2(texts.load(file), qPrintable(file));
        }
        tipbox box(2, nullptr, 600, 420);
        const QList<QPushButton *> buttons{box.cancelButton(), box.confirmButton()};
        for (QPushButton *button : buttons) {
            const char *context = button == box.cancelButton() ? "cancelbtn" : "okbtn";
            const QString source = button->text();
            const QString translated = texts.translate(context, source.toUtf8().constData());
            if (language != 0) {
                QVERIFY2(!translated.isEmpty(), context);
                button->setText(translated);
            }
            QList<KitStyle::Drawn> drawn;
            KitStyle::SetWatcher([&drawn, button](const KitStyle::Drawn &d) {
                if (d.widget == button)
                    drawn << d;
            });
            button->grab();
            KitStyle::SetWatcher({});
            QVERIFY2(!drawn.isEmpty(), qPrintable(button->text()));
            const KitStyle::Drawn &caption = drawn.last();
            int widest = 0;
            for (const QString &line : caption.shown.split('\n'))
                widest = qMax(widest, QFontMetrics(caption.font).horizontalAdvance(line));
            const int margin = (button->width() - widest) / 2;
            QVERIFY2(margin >= 10, qPrintable(QStringLiteral("%1: %2 px").arg(caption.text).arg(margin)));
        }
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
