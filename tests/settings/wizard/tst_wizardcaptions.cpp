// The settings wizard's captions at the size of their kind in every language: the steps screen's lists
// and title, the language combo, the camera page's switches and the password labels are laid out so that
// each is drawn at no less than 5/6 of its control's size (its font, or the box's height where that is
// less), with its words whole, and none of them runs into another control.
#include <QtTest>

#include <QComboBox>
#include <QFontInfo>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakesettingshost.h"
#include "screenrecords.h"
#include "settings/io/iocheckcombo.h"
#include "settings/io/iowidget.h"
#include "settings/wizard/wizardparawidget.h"
#include "widgets/captionfit.h"
#include "widgets/checkbox.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/kitcaption.h"
#include "widgets/kitstyle.h"

namespace {
// The least size a caption may be drawn at beside its kind: 5/6 of the size its control gives it, but
// no more than the box's height where one line at that size would not stand in it, never below 12.
int Least(int fontPixels, int boxHeight)
{
    const int reference = qMin(fontPixels, boxHeight);
    return qMin(reference, qMax(12, (5 * reference + 5) / 6));
}

// What the style drew while `widget` was grabbed.
QList<KitStyle::Drawn> DrawnIn(QWidget *widget)
{
    QList<KitStyle::Drawn> drawn;
    KitStyle::SetWatcher([&drawn](const KitStyle::Drawn &d) { drawn << d; });
    widget->grab();
    KitStyle::SetWatcher({});
    return drawn;
}

// The first text `text` the style drew on `on`.
const KitStyle::Drawn *Find(const QList<KitStyle::Drawn> &drawn, const QWidget *on, const QString &text)
{
    for (const KitStyle::Drawn &d : drawn) {
        if (d.widget == on && d.text == text)
            return &d;
    }
    return nullptr;
}

QString Describe(const QString &text, int shown, int least)
{
    return QStringLiteral("%1 drawn at %2 px, at least %3 wanted").arg(text).arg(shown).arg(least);
}

// Whether two of the shown direct children of `screen` overlap; the name of the pair when they do.
QString Overlapping(const QWidget *screen)
{
    const QList<QWidget *> children = screen->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < children.size(); ++i) {
        for (int j = i + 1; j < children.size(); ++j) {
            const QWidget *a = children[i];
            const QWidget *b = children[j];
            if (a->isVisible() && b->isVisible() && a->geometry().intersects(b->geometry()))
                return QStringLiteral("%1 at %2,%3 and %4 at %5,%6")
                    .arg(a->metaObject()->className())
                    .arg(a->x())
                    .arg(a->y())
                    .arg(b->metaObject()->className())
                    .arg(b->x())
                    .arg(b->y());
        }
    }
    return QString();
}
}  // namespace

class TestWizardCaptions : public QObject
{
    Q_OBJECT
    SysParam live_;
    SysParam edit_;
    ScreenRecords records_{live_, edit_};

    static void Languages()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("Simplified Chinese") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("Traditional Chinese") << 2;
        QTest::newRow("Japanese") << 3;
    }

    // Every choice of `list` drawn at its font (or its box's height) and on one line.
    static void CheckChoices(ComboBox *list)
    {
        const int font = QFontInfo(list->font()).pixelSize();
        for (int i = 0; i < list->count(); ++i) {
            {
                const QSignalBlocker blocker(list);
                list->setCurrentIndex(i);
            }
            const QList<KitStyle::Drawn> drawn = DrawnIn(list);
            const KitStyle::Drawn *choice = Find(drawn, list, list->itemText(i));
            QVERIFY2(choice, qPrintable(list->itemText(i)));
            const int shown = QFontInfo(choice->font).pixelSize();
            const int least = Least(font, choice->box.height());
            QVERIFY2(shown >= least, qPrintable(Describe(choice->text, shown, least)));
            QCOMPARE(choice->shown, choice->text);
        }
    }

    // The shown switches of the wizard's page: each at its size with its words whole; how many there are.
    static int CheckSwitches(const WizardParaWidget *wizard)
    {
        int seen = 0;
        for (CheckBox *box : wizard->findChildren<CheckBox *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!box->isVisible())
                continue;
            ++seen;
            const KitCaption::Shown shown = KitCaption::Of(box);
            const int size = QFontInfo(shown.font).pixelSize();
            const int least = Least(QFontInfo(box->font()).pixelSize(), shown.box.height());
            if (size < least) {
                QTest::qFail(qPrintable(Describe(box->text(), size, least)), __FILE__, __LINE__);
                return -1;
            }
            if (!CaptionFit::BreakInsideWord(box->text(), shown.text).isEmpty()) {
                QTest::qFail(qPrintable(shown.text), __FILE__, __LINE__);
                return -1;
            }
        }
        return seen;
    }

private slots:
    void initTestCase()
    {
        KitStyle::Install();
    }

    void init()
    {
        live_ = SysParam();
        edit_ = live_;
        CameraCount = 1;
        DetectCount = 2;
    }

    void cleanup()
    {
        LanguageIndex = 0;
    }

    void stepsScreenListsAtOneSizeTheyTake_data() { Languages(); }
    // With all eight steps shown, every list of the screen shows each of its choices at the one size of
    // the screen's lists, the rows stay on the screen, and the title is drawn at its size.
    void stepsScreenListsAtOneSizeTheyTake()
    {
        QFETCH(int, language);
        LanguageIndex = language;
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        IOWidget *steps = wizard.StepsScreen();
        steps->show();
        steps->StepCountList()->setCurrentIndex(steps->StepCountList()->count() - 1);
        QList<ComboBox *> lists{steps->StepCountList()};
        for (int r = 0; r < 8; ++r) {
            IOCheckComBO *row = steps->Row(r);
            QVERIFY(row->isVisible());
            QVERIFY2(row->geometry().right() < steps->width(), qPrintable(QString::number(row->geometry().right())));
            lists << row->TriggerList() << row->CutList();
        }
        const int size = QFontInfo(steps->StepCountList()->font()).pixelSize();
        for (ComboBox *list : lists) {
            QCOMPARE(QFontInfo(list->font()).pixelSize(), size);
            CheckChoices(list);
        }
        // The trigger list of the first row offers every input's name: each stands whole in it.
        QCOMPARE(steps->Row(0)->TriggerList()->count(), 8);
        const QList<KitStyle::Drawn> drawn = DrawnIn(steps);
        const KitStyle::Drawn *title = Find(drawn, steps, TextRow(499));
        QVERIFY(title);
        const int shown = QFontInfo(title->font).pixelSize();
        const int least = Least(title->givenPixelSize, title->box.height());
        QVERIFY2(shown >= least, qPrintable(Describe(title->text, shown, least)));
        QCOMPARE(title->shown, title->text);
    }

    void languageComboShowsEachLanguageAtItsFont_data() { Languages(); }
    // The language combo (简体中文, 繁體中文 at the wizard's combo size) shows every language's name at its
    // font, and its column stays clear of the system page's switches.
    void languageComboShowsEachLanguageAtItsFont()
    {
        QFETCH(int, language);
        LanguageIndex = language;
        FakeSettingsHost host;
        WizardParaWidget wizard;
        wizard.show();
        QCOMPARE(wizard.currentPage(), int(WizardParaWidget::PageSystem));
        CheckChoices(wizard.languageCombo());
        QVERIFY2(Overlapping(&wizard).isEmpty(), qPrintable(Overlapping(&wizard)));
        QCOMPARE(CheckSwitches(&wizard), 6);
    }

    void cameraSwitchesAtTheirSize_data() { Languages(); }
    // Every switch of the camera page (カラーチャンネルの代わりにグレーチャンネル among them) is drawn at
    // its size with its words whole, none over another control.
    void cameraSwitchesAtTheirSize()
    {
        QFETCH(int, language);
        LanguageIndex = language;
        FakeSettingsHost host;
        host.accessLevel = 2;
        WizardParaWidget wizard;
        wizard.show();
        wizard.switchFor(WizardParaWidget::PageAdvance, Slot::FactoryParamsSwitch)->setChecked(true);
        wizard.SlotToCamera();
        QCOMPARE(CheckSwitches(&wizard), 17);
        QVERIFY2(Overlapping(&wizard).isEmpty(), qPrintable(Overlapping(&wizard)));
    }

    void passwordLabelsAtTheirFont_data() { Languages(); }
    // The new password's label (新密码：, 新パスワード：) and the confirmation's are drawn at their font,
    // each in the room before its field, and the row still ends before the change-password button.
    void passwordLabelsAtTheirFont()
    {
        QFETCH(int, language);
        LanguageIndex = language;
        FakeSettingsHost host;
        host.accessLevel = 2;
        WizardParaWidget wizard;
        wizard.show();
        wizard.SlotToAdvance();
        const QList<KitStyle::Drawn> drawn = DrawnIn(&wizard);
        const int font = QFontInfo(QFont(QStringLiteral("SimHei"), 25)).pixelSize();
        const QRect fields[2] = {wizard.passwordField()->geometry(), wizard.confirmField()->geometry()};
        int left = wizard.width() / 2 + 30;
        for (int i = 0; i < 2; ++i) {
            const KitStyle::Drawn *label = Find(drawn, &wizard, TextRow(226 + i));
            QVERIFY(label);
            const int shown = QFontInfo(label->font).pixelSize();
            const int least = Least(font, label->box.height());
            QVERIFY2(shown >= least, qPrintable(Describe(label->text, shown, least)));
            QCOMPARE(label->shown, label->text);
            QVERIFY(label->box.left() >= left);
            QVERIFY2(label->box.right() < fields[i].left(), qPrintable(label->text));
            QVERIFY(fields[i].width() >= 150);
            left = fields[i].right() + 1;
        }
        QVERIFY(fields[1].right() < 1630);
        QVERIFY2(Overlapping(&wizard).isEmpty(), qPrintable(Overlapping(&wizard)));
    }
};

QTEST_MAIN(TestWizardCaptions)
#include "tst_wizardcaptions.moc"
