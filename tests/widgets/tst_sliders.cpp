// Sliders: buttons, drag steps, the value box and its keypad, the zoom slider's read-out and reset.
#include <QButtonGroup>
#include <QLabel>
#include <QSlider>
#include <QtTest>

#include "core/text/texttable.h"
#include "widgets/colorbutton.h"
#include "widgets/edit.h"
#include "widgets/floatslider.h"
#include "widgets/kitglobals.h"
#include "widgets/kithost.h"
#include "widgets/numberkeypad.h"
#include "widgets/slider.h"

class TestSliders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FillTextTable();
        EnsureKeypads();
    }
    void cleanup() { KitHost::Instance()->SetCurrentEdit(nullptr); }

    void geometryFromWidth()
    {
        QWidget page;
        Slider slider(0, 100, 10, 50, &page, QStringLiteral("阈值"));
        slider.resize(1000, 60);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(slider.objectName(), QStringLiteral("阈值"));
        QCOMPARE(slider.geometryModel().trackWidth(), 610);
        QCOMPARE(slider.geometryModel().margin(), 18);
        QCOMPARE(slider.geometryModel().usable(), 570);
        QCOMPARE(slider.plusButton()->geometry(), QRect(930, 10, 70, 41));
        QCOMPARE(slider.minusButton()->geometry(), QRect(240, 10, 70, 41));
        QCOMPARE(slider.handleRect(), QRect(315 + 18 + 285, 3, 10, 54));
        QVERIFY(slider.plusButton()->autoRepeat());
        QCOMPARE(slider.plusButton()->autoRepeatDelay(), 300);
        QCOMPARE(slider.plusButton()->autoRepeatInterval(), 50);
    }

    void buttonsStayInRange()
    {
        Slider slider(0, 3, 1, 2, nullptr, QStringLiteral("值"));
        slider.plusButton()->click();
        slider.plusButton()->click();
        QCOMPARE(slider.value(), 3);
        for (int i = 0; i < 5; ++i)
            slider.minusButton()->click();
        QCOMPARE(slider.value(), 0);
    }

    void dragSteps_data()
    {
        QTest::addColumn<int>("pressOffset");  // from the handle's left edge
        QTest::addColumn<QList<int>>("moves"); // successive pointer offsets from the press
        QTest::addColumn<int>("value");
        // Range 0..57 over 570 usable pixels: 10 pixels a step.
        QTest::newRow("small moves add up to one step") << 5 << QList<int>{3, 6, 9, 12} << 31;
        QTest::newRow("25 pixels give two steps") << 5 << QList<int>{25} << 32;
        QTest::newRow("backwards") << 5 << QList<int>{-25} << 28;
        QTest::newRow("past the end stops at max") << 5 << QList<int>{400} << 57;
        QTest::newRow("past the start stops at min") << 5 << QList<int>{-400} << 0;
        QTest::newRow("press 19 pixels left of the handle drags") << -19 << QList<int>{25} << 32;
        QTest::newRow("press 25 pixels beside the handle does not drag") << -25 << QList<int>{25} << 30;
        QTest::newRow("press 25 pixels right of the handle does not drag") << 35 << QList<int>{25} << 30;
    }
    void dragSteps()
    {
        QFETCH(int, pressOffset);
        QFETCH(QList<int>, moves);
        QFETCH(int, value);
        QWidget page;
        auto *slider = new Slider(0, 57, 1, 30, &page, QStringLiteral("值"));
        slider->resize(1000, 60);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QPoint press(slider->handleRect().x() + pressOffset, 30);
        QTest::mousePress(slider, Qt::LeftButton, {}, press);
        for (int move : moves) {
            QMouseEvent event(QEvent::MouseMove, press + QPoint(move, 0), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(slider, &event);
        }
        QCOMPARE(slider->value(), value);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(900, 30));
        QVERIFY(!slider->dragging());
    }

    // Touching the value box opens the digit pad without changing the value; typed digits then set it.
    void valueBoxOpensKeypad()
    {
        QWidget page;
        page.resize(1200, 600);
        auto *slider = new Slider(10, 100, 1, 30, &page, QStringLiteral("面积"));
        slider->setGeometry(50, 50, 1000, 60);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy changed(slider, &QAbstractSlider::valueChanged);
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(180, 30));
        QVERIFY(gpNumKeyPad);
        QCOMPARE(gpNumKeyPad->field(), slider->entry());
        QCOMPARE(gpNumKeyPad->parentWidget(), &page);
        QCOMPARE(gpNumKeyPad->pos(), QPoint(50, 50 + 60 + 5));
        QCOMPARE(slider->value(), 30);
        QCOMPARE(changed.count(), 0);
        gpNumKeyPad->digitGroup()->button(4)->click();
        QCOMPARE(slider->value(), 10);  // 4 is kept within the range
        gpNumKeyPad->digitGroup()->button(2)->click();
        QCOMPARE(slider->value(), 42);
        gpNumKeyPad->confirmButton()->click();
        QVERIFY(!gpNumKeyPad || gpNumKeyPad->isClosed());
        // A second touch opens a new pad; the value stays until a digit is typed.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(200, 30));
        QTRY_VERIFY(gpNumKeyPad && !gpNumKeyPad->isClosed());
        QCOMPARE(slider->value(), 42);
    }

    void releaseOutsideValueBoxOpensNothing_data()
    {
        QTest::addColumn<int>("x");
        QTest::newRow("left edge of the box") << 134;
        QTest::newRow("right edge of the box") << 215;
        QTest::newRow("caption") << 50;
    }
    void releaseOutsideValueBoxOpensNothing()
    {
        QFETCH(int, x);
        QWidget page;
        auto *slider = new Slider(0, 100, 1, 30, &page, QStringLiteral("值"));
        slider->resize(1000, 60);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(x, 30));
        QVERIFY(!slider->entry()->keypadBound());
    }

    void setText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("empty changes nothing") << "" << 30;
        QTest::newRow("number") << "42" << 42;
        QTest::newRow("not a number gives the minimum") << "abc" << 10;
        QTest::newRow("too large gives the maximum") << "99999999999" << 100;
    }
    void setText()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        Slider slider(10, 100, 1, 30, nullptr, QStringLiteral("值"));
        slider.SetText(text);
        QCOMPARE(slider.value(), value);
    }

    void setupSlider()
    {
        QWidget page;
        auto *slider = new Slider(0, 57, 1, 30, &page, QStringLiteral("旧"));
        slider->resize(1000, 60);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->handleRect().x() + 5, 30));
        QVERIFY(slider->dragging());
        SetupSlider(slider, 5, 200, 10, 300, QStringLiteral("新"));
        QCOMPARE(slider->objectName(), QStringLiteral("新"));
        QCOMPARE(slider->minimum(), 5);
        QCOMPARE(slider->maximum(), 200);
        QCOMPARE(slider->pageStep(), 10);
        QCOMPARE(slider->value(), 200);
        QVERIFY(!slider->dragging());
    }

    void floatSliderReadOutAndReset()
    {
        FloatSlider zoom(nullptr);
        zoom.slider()->setRange(100, 500);
        zoom.setScale(100);
        QSignalSpy values(&zoom, &FloatSlider::updateValue);
        zoom.slider()->setValue(250);
        QCOMPARE(zoom.label()->text(), QStringLiteral("2.50"));
        QCOMPARE(values.count(), 1);
        QCOMPARE(values.last().at(0).toFloat(), 2.5f);
        QVERIFY(zoom.resetTimer()->isActive());
        QVERIFY(zoom.resetTimer()->isSingleShot());
        QCOMPARE(zoom.resetTimer()->interval(), 30000);

        // What the timer does when it runs down.
        zoom.Reset();
        QCOMPARE(zoom.slider()->value(), 100);
        QCOMPARE(zoom.label()->text(), QStringLiteral("1.00"));
        QCOMPARE(values.last().at(0).toFloat(), 1.0f);
        QCOMPARE(zoom.currentValue(), 1.0f);
        // A reset that finds the minimum moves nothing and arms nothing further.
        zoom.resetTimer()->stop();
        zoom.Reset();
        QVERIFY(!zoom.resetTimer()->isActive());
        QCOMPARE(values.count(), 2);
    }

    void floatSliderHideButton()
    {
        FloatSlider zoom(nullptr);
        QCOMPARE(zoom.toggleButton()->size(), QSize(25, 35));
        QCOMPARE(zoom.toggleButton()->property("iconPicture").toString(), QStringLiteral(":/hide.png"));
        QVERIFY(!zoom.toggleButton()->icon().isNull());
        zoom.toggleButton()->click();
        QVERIFY(zoom.slider()->isHidden());
        QCOMPARE(zoom.toggleButton()->property("iconPicture").toString(), QStringLiteral(":/show.png"));
        zoom.toggleButton()->click();
        QVERIFY(!zoom.slider()->isHidden());
        QCOMPARE(zoom.toggleButton()->property("iconPicture").toString(), QStringLiteral(":/hide.png"));
    }
};

QTEST_MAIN(TestSliders)
#include "tst_sliders.moc"
