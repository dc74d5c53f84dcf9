// The settings wizard's captions at the size of their kind in every language: the steps screen's lists
// and title, the language combo, the camera page's switches and the password labels are laid out so that
// each is drawn at no less than 5/6 of its control's size (its font, or the box's height where that is
// less), with its words whole, and none of them runs into another control.
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <QComboBox>
#include <QFontInfo>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "core/params/sysparam.h"
#include "core/system/globals.h"
#include "core/text/texttable.h"
#include "fakesettingshost.h"
#include "screenrecords.h"
#include "settings/io/iocheckcombo.h"
#include "settings/io/iowidget.h"
#include "settings/dialog/recordwidget.h"
#include "settings/wizard/wizardparawidget.h"
#include "widgets/captionfit.h"
#include "widgets/checkbox.h"
#include "widgets/colorbutton.h"
#include "widgets/combobox.h"
#include "widgets/edit.h"
#include "widgets/editbox.h"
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

// Why `d` is drawn below the least size beside a font of `fontPixels`; empty when it is not.
QString TooSmall(const KitStyle::Drawn &d, int fontPixels)
{
    const int shown = QFontInfo(d.font).pixelSize();
    const int least = Least(fontPixels, d.box.height());
    return shown >= least ? QString() : Describe(d.text, shown, least);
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
// The first of the lines `wizard` paints that crosses a shown control, a field's caption or a text
// the page draws, described; empty when none does.
QString LineCrossing(WizardParaWidget *wizard)
{
    struct Box { QString what; QRect rect; };
    QList<Box> boxes;
    for (QWidget *child : wizard->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible())
            continue;
        boxes << Box{QString::fromLatin1(child->metaObject()->className()), child->geometry()};
        if (auto *field = qobject_cast<EditBox *>(child)) {
            const QLabel *label = field->captionLabel();
            boxes << Box{label->text(), QRect(label->mapTo(wizard, QPoint()), label->size())};
        }
    }
    for (const KitStyle::Drawn &d : DrawnIn(wizard)) {
        if (d.widget == wizard)
            boxes << Box{d.text, d.box};
    }
    for (const QRect &line : wizard->pageLines()) {
        for (const Box &box : boxes) {
            if (line.intersects(box.rect))
                return QStringLiteral("the line at %1,%2 crosses %3 at %4,%5 to %6,%7")
                    .arg(line.x()).arg(line.y()).arg(box.what)
                    .arg(box.rect.left()).arg(box.rect.top()).arg(box.rect.right()).arg(box.rect.bottom());
        }
    }
    return QString();
}
// A shown wizard in `language` at the service level (the test host's), whose pages show every row;
// `factory` turns the factory switch on, which shows the factory rows as well.
class ShownWizard
{
public:
    explicit ShownWizard(int language, bool factory = false)
    {
        LanguageIndex = language;
        wizard_ = std::make_unique<WizardParaWidget>();
        wizard_->show();
        if (factory)
            wizard_->switchFor(WizardParaWidget::PageAdvance, Slot::FactoryParamsSwitch)->setChecked(true);
    }
    WizardParaWidget &wizard() { return *wizard_; }

private:
    FakeSettingsHost host_;
    std::unique_ptr<WizardParaWidget> wizard_;
};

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
            const QString small = TooSmall(*choice, font);
            QVERIFY2(small.isEmpty(), qPrintable(small));
            // On one line and whole (the blanks some choices of the table begin with aside).
            QVERIFY2(!choice->shown.contains(QLatin1Char('\n')), qPrintable(choice->shown));
            QCOMPARE(choice->shown.trimmed(), choice->text.trimmed());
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
            const CaptionFit::Shown shown = CaptionFit::ShownBy(box);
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
        ShownWizard shown(language);
        WizardParaWidget &wizard = shown.wizard();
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
        const QString small = TooSmall(*title, title->givenPixelSize);
        QVERIFY2(small.isEmpty(), qPrintable(small));
        QCOMPARE(title->shown, title->text);
    }

    void languageComboShowsEachLanguageAtItsFont_data() { Languages(); }
    // The language combo (简体中文, 繁體中文 at the wizard's combo size) shows every language's name at its
    // font, and its column stays clear of the system page's switches.
    void languageComboShowsEachLanguageAtItsFont()
    {
        QFETCH(int, language);
        ShownWizard shown(language);
        WizardParaWidget &wizard = shown.wizard();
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
        ShownWizard shown(language, true);
        WizardParaWidget &wizard = shown.wizard();
        wizard.SlotToCamera();
        QCOMPARE(CheckSwitches(&wizard), 17);
        QVERIFY2(Overlapping(&wizard).isEmpty(), qPrintable(Overlapping(&wizard)));
    }

    void cameraHeadingOnItsOwnLine_data() { Languages(); }
    // The camera page's heading (カメラ 1 パラメータ) and its unit note are drawn at their fonts on a
    // line of their own, given those fonts (not sizes made smaller before), and the page's buttons stand
    // below them with a gap to the value rows under them, with camera 2 too.
    void cameraHeadingOnItsOwnLine()
    {
        QFETCH(int, language);
        CameraCount = 2;
        ShownWizard shown(language, true);
        WizardParaWidget &wizard = shown.wizard();
        wizard.SlotToCamera();
        for (int camera = 0; camera < 2; ++camera) {
            if (camera == 1)
                wizard.SlotChangeCamera();
            const QList<KitStyle::Drawn> drawn = DrawnIn(&wizard);
            const KitStyle::Drawn *heading = Find(drawn, &wizard, TextRow(221).arg(camera + 1));
            const KitStyle::Drawn *note = Find(drawn, &wizard, TextRow(214));
            QVERIFY(heading && note);
            // The fonts as the wizard's painter resolves them.
            const int fonts[2] = {QFontInfo(QFont(QFont(QStringLiteral("SimHei"), 30), &wizard)).pixelSize(),
                                  QFontInfo(QFont(QFont(QStringLiteral("SimHei"), 25), &wizard)).pixelSize()};
            const KitStyle::Drawn *labels[2] = {heading, note};
            for (int i = 0; i < 2; ++i) {
                QCOMPARE(labels[i]->givenPixelSize, fonts[i]);
                const QString small = TooSmall(*labels[i], fonts[i]);
                QVERIFY2(small.isEmpty(), qPrintable(small));
                QCOMPARE(labels[i]->shown, labels[i]->text);
            }
            const QFontMetrics headingMetrics(heading->font);
            QVERIFY2(heading->box.left() + headingMetrics.horizontalAdvance(heading->text) < note->box.left(),
                     qPrintable(heading->text));
            QVERIFY(note->box.left() + QFontMetrics(note->font).horizontalAdvance(note->text) < 930);
            // The buttons under the heading's line, the value rows under the buttons.
            int buttonsEnd = 0;
            for (ColorButton *button : wizard.findChildren<ColorButton *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!button->isVisible() || button->x() >= 930 || button->y() > 200)
                    continue;
                QVERIFY2(button->y() > heading->box.bottom() + 5, qPrintable(button->text()));
                buttonsEnd = qMax(buttonsEnd, button->geometry().bottom());
            }
            QVERIFY(buttonsEnd > 0);
            for (EditBox *row : wizard.findChildren<EditBox *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (row->isVisible())
                    QVERIFY2(row->y() > buttonsEnd + 5, qPrintable(QString::number(row->y())));
            }
            QVERIFY2(Overlapping(&wizard).isEmpty(), qPrintable(Overlapping(&wizard)));
        }
    }

    void pageButtonsKeepAMargin_data() { Languages(); }
    // Each of the six page buttons (ネットワークパラメータ the longest) shows its caption at its size, with
    // its words whole and a margin to the button's edges.
    void pageButtonsKeepAMargin()
    {
        QFETCH(int, language);
        ShownWizard shown(language);
        WizardParaWidget &wizard = shown.wizard();
        ColorButton plain(QString(), nullptr, 0);
        plain.ensurePolished();
        const int font = QFontInfo(plain.font()).pixelSize();
        for (int i = 0; i < 6; ++i) {
            ColorButton *button = wizard.pageButton(i);
            QVERIFY(button && button->isVisible());
            const CaptionFit::Shown shown = CaptionFit::ShownBy(button);
            const QString caption = CaptionFit::Caption(button);
            const int size = QFontInfo(shown.font).pixelSize();
            const int least = Least(font, button->height());
            QVERIFY2(size >= least, qPrintable(Describe(caption, size, least)));
            QVERIFY2(CaptionFit::BreakInsideWord(caption, shown.text).isEmpty(), qPrintable(shown.text));
            int widest = 0;
            for (const QString &line : shown.text.split(QLatin1Char('\n')))
                widest = qMax(widest, QFontMetrics(shown.font).horizontalAdvance(line));
            QVERIFY2((button->width() - widest) / 2 >= 10,
                     qPrintable(QStringLiteral("%1: %2 px wide in %3").arg(caption).arg(widest).arg(button->width())));
        }
    }

    void ioLabelsAtTheRowsSize_data() { Languages(); }
    // The input-output page's painted labels (予備入力の代替 and, with the factory settings, the four
    // initial states) are given the font of the page's row captions, drawn at it whole before their
    // combos; the page's combos show every choice at their size.
    void ioLabelsAtTheRowsSize()
    {
        QFETCH(int, language);
        ShownWizard shown(language, true);
        WizardParaWidget &wizard = shown.wizard();
        wizard.SlotToIO();
        const QList<KitStyle::Drawn> drawn = DrawnIn(&wizard);
        const QFont rows = wizard.field(WizardParaWidget::PageIo, Slot::InputTimeoutSeconds)->captionLabel()->font();
        const int font = QFontInfo(QFont(rows, &wizard)).pixelSize();
        const int labelRows[6] = {203, 334, 273, 274, 275, 281};
        for (int row : labelRows) {
            const KitStyle::Drawn *label = Find(drawn, &wizard, TextRow(row));
            QVERIFY2(label, qPrintable(TextRow(row)));
            QCOMPARE(label->givenPixelSize, font);
            const QString small = TooSmall(*label, font);
            QVERIFY2(small.isEmpty(), qPrintable(small));
            QCOMPARE(label->shown, label->text);
            QVERIFY(label->box.left() + QFontMetrics(label->font).horizontalAdvance(label->text) < 765);
        }
        for (ComboBox *combo : wizard.findChildren<ComboBox *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (combo->isVisible())
                CheckChoices(combo);
        }
        // With the sub-mode combo too, the switches beside the combos at their size, nothing overlapping.
        wizard.combo(WizardParaWidget::PageIo, Slot::IoModeChosen)->setCurrentIndex(1);
        CheckChoices(wizard.combo(WizardParaWidget::PageIo, Slot::IoSubMode));
        QCOMPARE(CheckSwitches(&wizard), 12);
        QVERIFY2(Overlapping(&wizard).isEmpty(), qPrintable(Overlapping(&wizard)));
    }

    void listsAtTheirCombosFont_data() { Languages(); }
    // The open list of every combo of the wizard's pages (the parameter groups' among them) draws its
    // choices at the combo's own font, not at the small font of a list view left as it was made.
    void listsAtTheirCombosFont()
    {
        QFETCH(int, language);
        ShownWizard shown(language);
        WizardParaWidget &wizard = shown.wizard();
        int combos = 0;
        for (ComboBox *combo : wizard.findChildren<ComboBox *>()) {
            ++combos;
            QVERIFY2(QFontInfo(combo->view()->font()).pixelSize() == QFontInfo(combo->font()).pixelSize(),
                     qPrintable(QStringLiteral("%1 at %2, its list at %3 px")
                                    .arg(combo->objectName())
                                    .arg(combo->y())
                                    .arg(QFontInfo(combo->view()->font()).pixelSize())));
        }
        QVERIFY(combos > 10);
    }

    void recordHeadsAtTheirSize_data() { Languages(); }
    // The operator log page's column heads (ユーザーレベル the longest) are drawn at the heads' size,
    // whole, each column at least as wide as its head takes.
    void recordHeadsAtTheirSize()
    {
        QFETCH(int, language);
        ShownWizard shown(language);
        WizardParaWidget &wizard = shown.wizard();
        wizard.SlotToAdvance();
        wizard.SlotToRecord();
        auto *log = wizard.findChild<RecordWidget *>();
        QVERIFY(log && log->isVisible());
        QHeaderView *heads = log->table()->horizontalHeader();
        QTRY_VERIFY(heads->isVisible() && heads->count() == 3);
        const QList<KitStyle::Drawn> drawn = DrawnIn(heads->viewport());
        for (int column = 0; column < 3; ++column) {
            const QString text = log->table()->model()->headerData(column, Qt::Horizontal).toString();
            const KitStyle::Drawn *head = Find(drawn, heads->viewport(), text);
            QVERIFY2(head, qPrintable(text));
            QVERIFY2(QFontInfo(head->font).pixelSize() == head->givenPixelSize,
                     qPrintable(Describe(text, QFontInfo(head->font).pixelSize(), head->givenPixelSize)));
            QCOMPARE(head->shown, head->text);
        }
    }

    void passwordLabelsAtTheirFont_data() { Languages(); }
    // The old password's label, the new password's (新密码：, 新パスワード：) and the confirmation's are
    // drawn at their font, each in the room before its field in the right column, and the fields end
    // before the change-password button.
    void passwordLabelsAtTheirFont()
    {
        QFETCH(int, language);
        ShownWizard shown(language);
        WizardParaWidget &wizard = shown.wizard();
        wizard.SlotToAdvance();
        const QList<KitStyle::Drawn> drawn = DrawnIn(&wizard);
        const int font = QFontInfo(QFont(QStringLiteral("SimHei"), 25)).pixelSize();
        const QRect fields[3] = {wizard.oldPasswordField()->geometry(), wizard.passwordField()->geometry(),
                                 wizard.confirmField()->geometry()};
        const QStringList texts = WizardParaWidget::PasswordLabelTexts();
        QCOMPARE(texts.mid(1), QStringList({TextRow(226), TextRow(227)}));
        for (int i = 0; i < 3; ++i) {
            const KitStyle::Drawn *label = Find(drawn, &wizard, texts[i]);
            QVERIFY2(label, qPrintable(texts[i]));
            const QString small = TooSmall(*label, font);
            QVERIFY2(small.isEmpty(), qPrintable(small));
            QCOMPARE(label->shown, label->text);
            QVERIFY(label->box.left() >= wizard.width() / 2 + 30);
            QVERIFY2(label->box.right() < fields[i].left(), qPrintable(label->text));
            QVERIFY(fields[i].width() >= 150);
            QVERIFY(fields[i].right() < 1630);
        }
        QVERIFY2(Overlapping(&wizard).isEmpty(), qPrintable(Overlapping(&wizard)));
    }

    void passwordGroupIsOneBlock_data() { Languages(); }
    // The password group is one block in the right column: its three fields one under the other, their
    // labels and the change button stand between the line under its heading and its closing line, no
    // control of the page crosses either line, and nothing else of the page stands in the group; no line
    // of the page (the one under the parameter groups over 最大オフセット) runs under a field or caption.
    void passwordGroupIsOneBlock()
    {
        QFETCH(int, language);
        ShownWizard shown(language);
        WizardParaWidget &wizard = shown.wizard();
        wizard.SlotToAdvance();
        const QRect group = wizard.passwordGroup();
        const QRect lines[2] = {wizard.passwordTitleLine(), wizard.passwordClosingLine()};
        QVERIFY(group.left() >= wizard.width() / 2 + 30 && group.right() < wizard.width());
        QVERIFY2(group.contains(lines[0]) && group.contains(lines[1]) && lines[0].bottom() < lines[1].top(),
                 qPrintable(QStringLiteral("lines at %1 and %2").arg(lines[0].y()).arg(lines[1].y())));
        const QList<QWidget *> members{wizard.oldPasswordField(), wizard.passwordField(), wizard.confirmField(),
                                       wizard.changePasswordButton()};
        for (QWidget *member : members) {
            QVERIFY(member->isVisible());
            // Between the two lines.
            QVERIFY2(member->y() > lines[0].bottom() && member->geometry().bottom() < lines[1].top(),
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(member->metaObject()->className())
                                    .arg(member->x()).arg(member->y())));
        }
        // The fields in one column, one under the other; the button beside or under them.
        for (int i = 1; i < 3; ++i) {
            QCOMPARE(members[i]->x(), members[0]->x());
            QVERIFY(members[i]->y() > members[i - 1]->geometry().bottom());
        }
        const QRect button = wizard.changePasswordButton()->geometry();
        QVERIFY(button.left() > members[2]->geometry().right() || button.top() > members[2]->geometry().bottom());
        // The labels in the block.
        const QList<KitStyle::Drawn> drawn = DrawnIn(&wizard);
        for (const QString &text : WizardParaWidget::PasswordLabelTexts()) {
            const KitStyle::Drawn *label = Find(drawn, &wizard, text);
            QVERIFY2(label && label->box.top() > lines[0].bottom() && label->box.bottom() < lines[1].top(),
                     qPrintable(text));
        }
        // No control crosses a line of the group, and the group holds its own only.
        for (QWidget *child : wizard.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible())
                continue;
            const QString where = QStringLiteral("%1 at %2,%3").arg(child->metaObject()->className())
                                      .arg(child->x()).arg(child->y());
            for (const QRect &line : lines)
                QVERIFY2(!child->geometry().intersects(line), qPrintable(where));
            if (!members.contains(child))
                QVERIFY2(!child->geometry().intersects(group), qPrintable(where));
        }
        // No line the page paints runs under or through a control, a field's caption or a painted
        // label, with the factory settings' rows shown too.
        for (bool factory : {false, true}) {
            wizard.switchFor(WizardParaWidget::PageAdvance, Slot::FactoryParamsSwitch)->setChecked(factory);
            const QString crossed = LineCrossing(&wizard);
            QVERIFY2(crossed.isEmpty(), qPrintable(crossed));
        }
    }


    void fieldCaptionsAtTheirNeighboursSize_data() { Languages(); }
    // On every page with fields (the factory rows shown) a field's caption that stands on one line
    // (最大オフセット, 自動ログアウト, フィルタサイズ) is drawn at the size of the captions beside it, the box
    // growing left into the free room where its own room is short, its step buttons in their column; one
    // that takes two lines is drawn at no less than 5/6 of that size. Nothing overlaps.
    void fieldCaptionsAtTheirNeighboursSize()
    {
        QFETCH(int, language);
        ShownWizard shown(language, true);
        WizardParaWidget &wizard = shown.wizard();
        const QList<std::function<void()>> pages{[&] { wizard.SlotToCommon(); }, [&] { wizard.SlotToCamera(); },
                                                 [&] { wizard.SlotToIO(); }, [&] { wizard.SlotToAdvance(); }};
        QStringList small;
        for (const auto &toPage : pages) {
            toPage();
            int steps = -1;
            for (EditBox *field : wizard.findChildren<EditBox *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!field->isVisible())
                    continue;
                const QLabel *label = field->captionLabel();
                const CaptionFit::Shown drawn = CaptionFit::ShownBy(label);
                const int font = QFontInfo(label->font()).pixelSize();
                const int size = QFontInfo(drawn.font).pixelSize();
                const bool oneLine = !drawn.text.contains(QLatin1Char('\n'));
                const int least = oneLine ? font : Least(font, font);
                if (size < least)
                    small << Describe(QString(drawn.text).replace(QLatin1Char('\n'), QLatin1Char('|')), size, least);
                if (label->mapTo(&wizard, QPoint()).x() < 0)
                    small << label->text() + QStringLiteral(" past the page's edge");
                const int step = field->stepButton(-5)->mapTo(&wizard, QPoint()).x();
                if (steps >= 0 && step != steps)
                    small << QStringLiteral("%1 steps at x %2, the column's at %3").arg(label->text()).arg(step).arg(steps);
                steps = step;
            }
            QVERIFY2(Overlapping(&wizard).isEmpty(), qPrintable(Overlapping(&wizard)));
        }
        QVERIFY2(small.isEmpty(), qPrintable(small.join(QLatin1Char('\n'))));
    }

    void ioRowsCaptionsKeepAGap_data() { Languages(); }
    // On the input-output page (with the factory settings, every row shown) no row's caption touches its
    // neighbour's: two-line captions (入力/タイムアウト over エジェクタ/パルス) reach above and below their
    // row, and the rows keep a gap between them, below the title bar and above the page buttons, each
    // caption at no less than its neighbours' size.
    void ioRowsCaptionsKeepAGap()
    {
        QFETCH(int, language);
        ShownWizard shown(language, true);
        WizardParaWidget &wizard = shown.wizard();
        wizard.SlotToIO();
        struct Caption { QString text; QRect box; };
        QList<Caption> captions;
        const QFont rows = wizard.field(WizardParaWidget::PageIo, Slot::InputTimeoutSeconds)->captionLabel()->font();
        const int font = QFontInfo(QFont(rows, &wizard)).pixelSize();
        for (EditBox *field : wizard.findChildren<EditBox *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!field->isVisible())
                continue;
            const QLabel *label = field->captionLabel();
            captions << Caption{label->text(), QRect(label->mapTo(&wizard, QPoint()), label->size())};
            const CaptionFit::Shown shown = CaptionFit::ShownBy(label);
            const int size = QFontInfo(shown.font).pixelSize();
            QVERIFY2(size >= Least(font, font), qPrintable(Describe(label->text(), size, Least(font, font))));
        }
        QCOMPARE(captions.size(), 6);
        const QList<KitStyle::Drawn> drawn = DrawnIn(&wizard);
        for (int row : {203, 334, 273, 274, 275, 281}) {
            const KitStyle::Drawn *label = Find(drawn, &wizard, TextRow(row));
            QVERIFY2(label, qPrintable(TextRow(row)));
            captions << Caption{label->text, label->box};
        }
        std::sort(captions.begin(), captions.end(),
                  [](const Caption &a, const Caption &b) { return a.box.top() < b.box.top(); });
        constexpr int Gap = 4;
        for (int i = 1; i < captions.size(); ++i) {
            const Caption &above = captions[i - 1];
            const Caption &below = captions[i];
            QVERIFY2(below.box.top() - above.box.bottom() - 1 >= Gap,
                     qPrintable(QStringLiteral("%1 (%2 to %3) over %4 (%5 to %6)")
                                    .arg(above.text).arg(above.box.top()).arg(above.box.bottom())
                                    .arg(below.text).arg(below.box.top()).arg(below.box.bottom())));
        }
        QVERIFY2(captions.first().box.top() >= 50, qPrintable(captions.first().text));
        QVERIFY(captions.last().box.bottom() < wizard.pageButton(0)->y());
        // The combos stay in their labels' rows, nothing overlaps.
        for (int slot : {int(Slot::SpareInput3Role), int(Slot::SpareOutput3Role), 108, 109, 110, 111}) {
            ComboBox *box = wizard.combo(WizardParaWidget::PageIo, slot);
            QVERIFY(box->isVisible());
            bool inRow = false;
            for (const Caption &c : captions)
                inRow = inRow || (c.box.top() == box->y() && c.box.right() < box->x());
            QVERIFY2(inRow, qPrintable(QString::number(slot)));
        }
        QVERIFY2(Overlapping(&wizard).isEmpty(), qPrintable(Overlapping(&wizard)));
    }

};

QTEST_MAIN(TestWizardCaptions)
#include "tst_wizardcaptions.moc"
