// The program's style: a text that fits its control is drawn as the platform style draws it, pixel for
// pixel; one that does not is drawn smaller or on two lines inside the control; a caption keeps clear of
// the picture its control's style sheet draws; with the fitting off every text is drawn as given.
#include <QtTest>

#include <QLabel>
#include <QPushButton>

#include "widgets/captionfit.h"
#include "widgets/kitcaption.h"
#include "widgets/kitstyle.h"

namespace {
QList<KitStyle::Drawn> DrawnBy(QWidget *control)
{
    QList<KitStyle::Drawn> drawn;
    KitStyle::SetWatcher([&drawn](const KitStyle::Drawn &d) { drawn << d; });
    control->grab();
    KitStyle::SetWatcher({});
    return drawn;
}
}  // namespace

class TestKitStyle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { KitStyle::Install(); }
    void cleanup() { CaptionFit::SetFitting(true); }

    void labelTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("asGiven");
        QTest::newRow("Chinese that fits") << QStringLiteral("旧密码") << 200 << true;
        QTest::newRow("Chinese one character too wide") << QStringLiteral("确认密码") << 90 << false;
        QTest::newRow("English that fits") << QStringLiteral("Old password") << 300 << true;
        QTest::newRow("English too wide") << QStringLiteral("Confirm password") << 120 << false;
    }
    void labelTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, asGiven);
        QLabel label(text);
        label.setStyleSheet(QStringLiteral("QLabel{font-size: 26px;}"));
        label.setFixedSize(width, 60);
        const QList<KitStyle::Drawn> drawn = DrawnBy(&label);
        QCOMPARE(drawn.size(), 1);
        const KitStyle::Drawn &d = drawn.first();
        QCOMPARE(d.text, text);
        QCOMPARE(d.shown == text && d.font.pixelSize() == 26, asGiven);
        QVERIFY(CaptionFit::FitsDrawnWith(d.shown, d.font, d.box, d.flags));
        QVERIFY(label.rect().contains(d.box));
        QCOMPARE(QString(d.shown).remove('\n').remove(' '), QString(text).remove(' '));
    }

    // A fitting text is drawn exactly as without the program's style.
    void fittingTextPaintsAsBefore()
    {
        QLabel label(QStringLiteral("旧密码"));
        label.setStyleSheet(QStringLiteral("QLabel{font-size: 26px;}"));
        label.setFixedSize(200, 60);
        const QImage kit = label.grab().toImage();
        CaptionFit::SetFitting(false);
        label.update();
        const QImage plain = label.grab().toImage();
        QCOMPARE(kit, plain);
    }

    void fittingOffDrawsAsGiven()
    {
        CaptionFit::SetFitting(false);
        QLabel label(QStringLiteral("Confirm password"));
        label.setStyleSheet(QStringLiteral("QLabel{font-size: 26px;}"));
        label.setFixedSize(120, 60);
        const QList<KitStyle::Drawn> drawn = DrawnBy(&label);
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(drawn.first().shown, QStringLiteral("Confirm password"));
        QVERIFY(!CaptionFit::FitsDrawnWith(drawn.first().shown, drawn.first().font, drawn.first().box, drawn.first().flags));
    }

    // A button whose picture stands at the top of its contents shows its caption below the picture,
    // also a caption that fits the button as given but would stand on the picture.
    void captionKeepsClearOfThePicture_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("style");
        QTest::newRow("too wide for the button")
            << QStringLiteral("删除全部区域")
            << QStringLiteral("QPushButton{padding-top: 20px;font-size: 16px;text-align: bottom;}");
        QTest::newRow("fits the button, centred on the picture")
            << QStringLiteral("删除") << QStringLiteral("QPushButton{font-size: 16px;}");
    }
    void captionKeepsClearOfThePicture()
    {
        QFETCH(QString, caption);
        QFETCH(QString, style);
        QPushButton button(caption);
        button.setStyleSheet(style);
        button.setFixedSize(80, 89);
        KitStyle::KeepCaptionClear(&button, Qt::TopEdge, 60);
        QCOMPARE(KitStyle::PictureArea(&button), QRect(0, 0, 80, 60));
        const QList<KitStyle::Drawn> drawn = DrawnBy(&button);
        QCOMPARE(drawn.size(), 1);
        const KitStyle::Drawn &d = drawn.first();
        QVERIFY(CaptionFit::FitsDrawnWith(d.shown, d.font, d.box, d.flags));
        const QRect text = QFontMetrics(d.font).boundingRect(d.box, d.flags, d.shown);
        QVERIFY2(text.top() >= 60 && button.rect().contains(text),
                 qPrintable(QStringLiteral("\"%1\" at %2 px in %3,%4 %5x%6")
                                .arg(d.shown)
                                .arg(d.font.pixelSize())
                                .arg(text.x())
                                .arg(text.y())
                                .arg(text.width())
                                .arg(text.height())));
    }

    // A word-wrapping label of Han or kana is broken where a reader breaks it, not wherever the line is
    // full: the box is one character wider than the reader's first line.
    void wrappingLabelBreaksWhereAReaderBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("firstLineRoom");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("katakana word before Han")
            << QString::fromUtf8("テンプレート枚数") << QString::fromUtf8("テンプレート枚")
            << QString::fromUtf8("テンプレート\n枚数") << false;
        QTest::newRow("katakana word kept whole")
            << QString::fromUtf8("入力タイムアウト") << QString::fromUtf8("入力タイムア")
            << QString::fromUtf8("入力\nタイムアウト") << false;
        QTest::newRow("NG kept whole") << QString::fromUtf8("最近NG图") << QString::fromUtf8("最近NG")
                                       << QString::fromUtf8("最近\nNG图") << false;
        QTest::newRow("no reader's break: smaller on one line")
            << QString::fromUtf8("1 号相机") << QString::fromUtf8("1 号相") << QString::fromUtf8("1 号相机")
            << true;
    }
    void wrappingLabelBreaksWhereAReaderBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, firstLineRoom);
        QFETCH(QString, shown);
        QFETCH(bool, smaller);
        QLabel label(text);
        label.setWordWrap(true);
        label.setStyleSheet(QStringLiteral("QLabel{font-size: 26px;}"));
        label.ensurePolished();
        QFont font = label.font();
        font.setPixelSize(26);
        const QFontMetrics metrics(font);
        label.setFixedSize(metrics.horizontalAdvance(firstLineRoom) + 2, 2 * metrics.height() + 4);
        const QList<KitStyle::Drawn> drawn = DrawnBy(&label);
        QCOMPARE(drawn.size(), 1);
        const KitStyle::Drawn &d = drawn.first();
        QCOMPARE(d.shown, shown);
        QCOMPARE(d.font.pixelSize() < 26, smaller);
        QVERIFY(d.font.pixelSize() >= CaptionFit::ReadablePixelSize);
        QVERIFY(CaptionFit::FitsDrawnWith(d.shown, d.font, d.box, d.flags));
    }

    // A word-wrapping label keeps wrapping and only gets smaller when its lines do not fit.
    void wrappingLabel()
    {
        QLabel label(QStringLiteral("The system is initializing, please wait a moment longer"));
        label.setWordWrap(true);
        label.setStyleSheet(QStringLiteral("QLabel{font-size: 26px;}"));
        label.setFixedSize(200, 80);
        const QList<KitStyle::Drawn> drawn = DrawnBy(&label);
        QCOMPARE(drawn.size(), 1);
        const KitStyle::Drawn &d = drawn.first();
        QVERIFY(d.flags & Qt::TextWordWrap);
        QVERIFY(d.font.pixelSize() < 26);
        QVERIFY(CaptionFit::FitsDrawnWith(d.shown, d.font, d.box, d.flags));
    }
};

QTEST_MAIN(TestKitStyle)
#include "tst_kitstyle.moc"
