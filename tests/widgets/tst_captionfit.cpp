// Caption fitting: one line when it fits, two lines broken at the middle blank or between characters,
// smaller only when two lines do not fit either, and the smallest size with `fits` false.
#include <QFontMetrics>
#include <QPushButton>
#include <QtTest>

#include "widgets/captionfit.h"

namespace {
int Width(const QString &text, int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).horizontalAdvance(text);
}
int Height(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height();
}
}  // namespace

class TestCaptionFit : public QObject
{
    Q_OBJECT
private slots:
    void fit_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("smaller");
        const int w = Width(QStringLiteral("Stop Detection"), 22);
        const int h = Height(22);
        QTest::newRow("fits on one line") << "Stop Detection" << QSize(w + 2, h) << "Stop Detection" << false;
        QTest::newRow("two lines at the blank nearest the middle")
            << "Stop Detection" << QSize(w - 10, 2 * h) << "Stop\nDetection" << false;
        QTest::newRow("three words: the middle blank") << "Cavity manual capture"
                                                       << QSize(Width("Cavity manual", 22) + 1, 2 * h)
                                                       << "Cavity manual\ncapture" << false;
        QTest::newRow("no blanks: between characters")
            << QString::fromUtf8("模腔手动抓拍") << QSize(Width(QString::fromUtf8("模腔手"), 22) + 1, 2 * h)
            << QString::fromUtf8("模腔手\n动抓拍") << false;
        QTest::newRow("one word: smaller, never broken")
            << "Template" << QSize(Width("Template", 22) - 10, 2 * h) << "Template" << true;
        QTest::newRow("one line high: smaller on one line")
            << "Stop Detection" << QSize(w - 10, h) << "Stop Detection" << true;
    }
    void fit()
    {
        QFETCH(QString, caption);
        QFETCH(QSize, box);
        QFETCH(QString, text);
        QFETCH(bool, smaller);
        const CaptionFit::Result fitted = CaptionFit::Fit(caption, QFont(), 22, box);
        QVERIFY(fitted.fits);
        QCOMPARE(fitted.text, text);
        QCOMPARE(fitted.pixelSize < 22, smaller);
        // Whatever was chosen, every line lies inside the box.
        for (const QString &line : fitted.text.split('\n'))
            QVERIFY(Width(line, fitted.pixelSize) <= box.width());
        QVERIFY(fitted.text.count('\n') * Height(fitted.pixelSize) + Height(fitted.pixelSize) <= box.height());
    }

    void tooSmallEvenAtTheSmallestSize()
    {
        const CaptionFit::Result fitted = CaptionFit::Fit(QStringLiteral("Temperature wave"), QFont(), 16, QSize(5, 5));
        QVERIFY(!fitted.fits);
        QCOMPARE(fitted.pixelSize, int(CaptionFit::SmallestPixelSize));
        QCOMPARE(fitted.text, QStringLiteral("Temperature\nwave"));
    }

    void applyKeepsTheCaption()
    {
        QPushButton button;
        CaptionFit::Apply(&button, QStringLiteral("Stop Detection"), 22,
                          QSize(Width(QStringLiteral("Detection"), 22) + 4, 3 * Height(22)));
        QCOMPARE(button.text(), QStringLiteral("Stop\nDetection"));
        QCOMPARE(CaptionFit::Caption(&button), QStringLiteral("Stop Detection"));
        QCOMPARE(button.styleSheet(), QStringLiteral("font-size: 22px;"));
    }
};

QTEST_MAIN(TestCaptionFit)
#include "tst_captionfit.moc"
