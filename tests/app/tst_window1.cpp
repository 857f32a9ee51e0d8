/*
 * Tests the main card window. It checks the fixed size and capture timer, each named control's
 * place, text, colour and font, and the 156-box card grid with its numbering and spoken names. It
 * also checks the tab order and the rules that run when boxes are ticked or buttons pressed. One
 * window, built in initTestCase, serves every slot, and init clears the kit and reinitialises the
 * game state, so each test starts from a cleared board. Message boxes are recorded by the kit, and
 * its onMessage hook lets a test look at the window while a message is up.
 */
#include "boardcheck.h"
#include "sampledeals.h"
#include "testmain.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QTimer>
#include <memory>

using TestSupport::control;
using TestSupport::kit;

namespace {

// Expected message texts; the tests compare them with the exact list the kit records, order
// included.
const QString NorthOver = QStringLiteral("North has too many cards!");
const QString EastOver = QStringLiteral("East has too many cards!");
const QString FixFirst = QStringLiteral("First, you must fix card selection error!");

}

// The helpers act like the user, addressing boxes by seat and card number through Deck::boxIndex.
class TestWindow1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void window();
    void controls_data();
    void controls();
    void cardGrid();
    void fieldsAndFonts();
    void noOverlap();
    void tabOrder();
    void resetAll_data();
    void resetAll();
    void waysToToggle_data();
    void waysToToggle();
    void programTickIsNoClick();
    void messageBoxesInOrder();
    void messageBoxComesBeforeCountAndBoxes();
    void refusedShowHandsSaysWhy();
    void showHandsFillsTheNamedFields();

private:
    // The user clicks the box of this seat and card.
    void click(int seat, int card) { w->checkBox(Deck::boxIndex(seat, card))->click(); }
    // Ticks cards first, first+1, ... for the seat, n of them.
    void tickRun(int seat, int first, int n)
    {
        for (int card = first; card < first + n; ++card)
            click(seat, card);
    }
    // The Cards Checked field's text, which is the count the user sees.
    QString count() const { return control<QLineEdit>(w, "TextField1")->text(); }
    void pressShowHands() { control<QPushButton>(w, "GenerateHand")->click(); }

    std::unique_ptr<Window1> m_main;
    Window1 *w = nullptr;
};

void TestWindow1::initTestCase()
{
    m_main = std::make_unique<Window1>(kit());
    w = m_main.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void TestWindow1::init()
{
    kit().clear();
    // The kit is cleared before Initialize, so anything the reset itself reports would still reach
    // the test.
    w->module1().Initialize();
}

void TestWindow1::window()
{
    QCOMPARE(w->windowTitle(), QStringLiteral("Tetrahand for Mac"));
    QCOMPARE(w->content()->size(), QSize(590, 714));
    // Equal minimum and maximum sizes fix the window so it cannot be resized.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);

    // The capture timer exists but sits idle: a single 500 ms shot that is not running until
    // Screenshot is pressed.
    auto *timer = w->findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 500);
    QVERIFY(timer->isSingleShot());
    QVERIFY(!timer->isActive());
}

// Every named control but the card boxes: where it stands and what it says.
// Suit labels carry their colour; "" means black.
void TestWindow1::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");

    // Adds one row named after the control. Colour defaults to black, and buttons and fields pass
    // "" because controls() checks colour only on labels.
    auto row = [](const char *name, int l, int t, int wd, int h, const QString &text, const char *colour = "#000000") {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(l, t, wd, h) << text << QString::fromLatin1(colour);
    };
    const QString S = QStringLiteral("\u2660"), H = QStringLiteral("\u2665"), D = QStringLiteral("\u2666"),
                  C = QStringLiteral("\u2663");

    row("StaticText1", 20, 20, 120, 20, QStringLiteral("North (13 cards):"));
    row("StaticText6", 20, 135, 120, 20, QStringLiteral("West (13 cards):"));
    row("StaticText7", 20, 250, 120, 20, QStringLiteral("East (13 cards):"));
    // Suit labels beside each of the three card grids, 20 points apart like the box rows.
    const char *gridSuits[3][4] = {{"StaticText2", "StaticText3", "StaticText4", "StaticText5"},
                                   {"StaticText8", "StaticText9", "StaticText10", "StaticText11"},
                                   {"StaticText12", "StaticText13", "StaticText14", "StaticText15"}};
    // Tops of the three grids, 115 points apart, matching the box formula in cardGrid.
    const int gridTops[3] = {40, 155, 270};
    for (int seat = 0; seat < 3; ++seat) {
        row(gridSuits[seat][0], 33, gridTops[seat], 15, 20, S);
        row(gridSuits[seat][1], 33, gridTops[seat] + 20, 15, 20, H, "#ff0000");
        row(gridSuits[seat][2], 33, gridTops[seat] + 40, 15, 20, D, "#ff0000");
        row(gridSuits[seat][3], 33, gridTops[seat] + 60, 15, 20, C);
    }

    row("StaticText25", 36, 360, 102, 20, QStringLiteral("Cards Checked"));
    row("TextField1", 35, 381, 103, 77, QStringLiteral("0"), "");
    row("GenerateHand", 450, 380, 100, 20, QStringLiteral("Show Hands"), "");
    row("ResetAll", 450, 443, 100, 20, QStringLiteral("Reset All"), "");
    row("Screenshot", 450, 633, 100, 20, QStringLiteral("Screenshot"), "");
    // MyFocus sits at x 624, beyond the 590-wide content, so it can hold focus out of sight.
    row("MyFocus", 624, 43, 80, 22, QString(), "");

    row("StaticText16", 208, 360, 100, 20, QStringLiteral("North"));
    row("StaticText26", 78, 475, 100, 20, QStringLiteral("West"));
    row("StaticText35", 304, 475, 100, 20, QStringLiteral("East"));
    row("StaticText52", 208, 590, 100, 20, QStringLiteral("South"));
    // For each seat of the results table: four suit labels and, beside them, four empty hand
    // fields 182 wide. North's spades field at (230, 380) is the one the screenshot test measures.
    struct Table { const char *labels[4]; int labelLeft; int labelTops[4]; const char *fields[4]; int fieldLeft; int fieldTops[4]; };
    const Table table[4] = {
        {{"StaticText17", "StaticText18", "StaticText19", "StaticText20"}, 207, {380, 402, 422, 443},
         {"Hand1S", "Hand1H", "Hand1D", "Hand1C"}, 230, {380, 401, 422, 443}},
        {{"StaticText27", "StaticText28", "StaticText29", "StaticText30"}, 76, {496, 517, 538, 559},
         {"Hand2S", "Hand2H", "Hand2D", "Hand2C"}, 100, {496, 517, 538, 559}},
        {{"StaticText36", "StaticText37", "StaticText38", "StaticText39"}, 303, {496, 517, 538, 559},
         {"Hand3S", "Hand3H", "Hand3D", "Hand3C"}, 326, {496, 517, 538, 559}},
        {{"StaticText41", "StaticText43", "StaticText45", "StaticText47"}, 207, {612, 633, 654, 675},
         {"Hand4S", "Hand4H", "Hand4D", "Hand4C"}, 231, {611, 632, 653, 674}},
    };
    const QString symbols[4] = {S, H, D, C};
    for (const Table &t : table) {
        for (int suit = 0; suit < 4; ++suit) {
            row(t.labels[suit], t.labelLeft, t.labelTops[suit], 15, 20, symbols[suit],
                suit == 1 || suit == 2 ? "#ff0000" : "#000000");
            row(t.fields[suit], t.fieldLeft, t.fieldTops[suit], 182, 20, QString(), "");
        }
    }
}

void TestWindow1::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, colour);

    const QList<QWidget *> found = w->findChildren<QWidget *>(name);
    // Exactly one match, so no control name is used twice.
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.first();
    QCOMPARE(widget->geometry(), geometry);
    // Every named control must be a direct child of the content widget, not of the window itself.
    QCOMPARE(widget->parentWidget(), w->content());
    QVERIFY(widget->isVisible());
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText).name(), colour);
        QVERIFY(label->font().bold());
        // A one-character text is a suit symbol and must be centred; longer labels must be
        // left-aligned.
        const bool suit = text.size() == 1;
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, suit ? Qt::AlignHCenter : Qt::AlignLeft);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->isDefault());
        QVERIFY(button->font().bold());
    } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        QCOMPARE(field->text(), text);
    } else {
        // A widget of any other type under one of these names fails the row.
        QFAIL("unexpected kind of control");
    }
}

void TestWindow1::cardGrid()
{
    // All 156 boxes share one object name; the index property tells them apart.
    QCOMPARE(w->findChildren<QCheckBox *>(QStringLiteral("CheckBox1")).size(), 156);
    const QStringList captions = {"A", "K", "Q", "J", "10", "9", "8", "7", "6", "5", "4", "3", "2"};
    for (int i = 1; i <= 156; ++i) {
        QCheckBox *box = w->checkBox(i);
        QCOMPARE(box->objectName(), QStringLiteral("CheckBox1"));
        QCOMPARE(box->property("index").toInt(), i);
        // Index i maps to seat 1..3 in blocks of 52, then to card 1..52, with suits in 13s from
        // ace down. For i = 83 that is seat 2, card 31, suit 2, rank 5, caption "10", hence "West,
        // diamonds, ten".
        const int seat = (i - 1) / 52 + 1, card = (i - 1) % 52 + 1;
        const int suit = (card - 1) / 13, rank = (card - 1) % 13 + 1;
        // Boxes are 40 by 20, in columns from x 50 and rows 20 apart, each seat's grid 115 lower:
        // i = 156 is seat 3, suit 3, rank 13, at (530, 330).
        QCOMPARE(box->geometry(), QRect(50 + 40 * (rank - 1), 40 + 115 * (seat - 1) + 20 * suit, 40, 20));
        QCOMPARE(box->text(), captions[rank - 1]);
        QVERIFY(box->font().bold());
        QVERIFY(!box->accessibleName().isEmpty());
    }
    // Worked examples of the numbering, and names a screen reader can speak.
    QCOMPARE(w->checkBox(13)->pos(), QPoint(530, 40));
    QCOMPARE(w->checkBox(14)->pos(), QPoint(50, 60));
    QCOMPARE(w->checkBox(53)->pos(), QPoint(50, 155));
    QCOMPARE(w->checkBox(156)->pos(), QPoint(530, 330));
    QCOMPARE(w->checkBox(1)->accessibleName(), QStringLiteral("North, spades, ace"));
    QCOMPARE(w->checkBox(83)->accessibleName(), QStringLiteral("West, diamonds, ten"));
    QCOMPARE(w->checkBox(156)->accessibleName(), QStringLiteral("East, clubs, two"));
    // handField counts suits from 0, so (4, 1) is South's hearts.
    QCOMPARE(w->handField(4, 1)->accessibleName(), QStringLiteral("South hearts"));
}

void TestWindow1::fieldsAndFonts()
{
    for (int seat = 1; seat <= 4; ++seat) {
        for (int suit = 0; suit < 4; ++suit) {
            QLineEdit *field = w->handField(seat, suit);
            // Every hand field is read-only; the object name in the failure says which one.
            QVERIFY2(field->isReadOnly(), qPrintable(field->objectName()));
            QVERIFY(field->font().bold());
            QVERIFY(field->alignment() & Qt::AlignLeft);
        }
    }
    auto *count = control<QLineEdit>(w, "TextField1");
    QVERIFY(count->isReadOnly());
    QVERIFY(!count->font().bold());
    QVERIFY(count->alignment() & Qt::AlignHCenter);
    auto *myFocus = control<QLineEdit>(w, "MyFocus");
    QVERIFY(!myFocus->isReadOnly());
    QVERIFY(!myFocus->font().bold());
    // MyFocus must lie right of the content width, outside the visible area.
    QVERIFY(myFocus->x() >= Window1::ContentWidth);

    // Typing into a hand field leaves it as the program wrote it.
    QLineEdit *hearts = w->handField(1, 1);
    hearts->setFocus();
    // A read-only field ignores typing, so the text stays empty even though the field has focus.
    QTest::keyClicks(hearts, QStringLiteral("A K Q"));
    QCOMPARE(hearts->text(), QString());
}

void TestWindow1::noOverlap()
{
    QList<QWidget *> visible;
    // Only direct children of the content, leaving out hidden ones and MyFocus, which lies outside
    // the area.
    for (QWidget *child : w->content()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->objectName() != QLatin1String("MyFocus"))
            visible << child;
    }
    // Every control must fit inside 571 by 696, and no two may overlap; the inner loop starts at i
    // + 1 so each pair is checked once.
    const QRect area(0, 0, 571, 696);
    for (int i = 0; i < visible.size(); ++i) {
        QVERIFY2(area.contains(visible[i]->geometry()), qPrintable(visible[i]->objectName()));
        for (int j = i + 1; j < visible.size(); ++j) {
            QVERIFY2(!visible[i]->geometry().intersects(visible[j]->geometry()),
                     qPrintable(visible[i]->objectName() + QStringLiteral(" / ") + visible[j]->objectName()));
        }
    }
}

void TestWindow1::tabOrder()
{
    QStringList expected;
    for (int i = 1; i <= 156; ++i)
        expected << QStringLiteral("CheckBox1(%1)").arg(i);
    // After the boxes come the two buttons, North's four fields, the count field, and then the
    // other seats' fields, each in S H D C order.
    expected << "GenerateHand" << "ResetAll" << "Hand1S" << "Hand1H" << "Hand1D" << "Hand1C" << "TextField1";
    for (int seat = 2; seat <= 4; ++seat) {
        for (QChar suit : QStringLiteral("SHDC"))
            expected << QStringLiteral("Hand%1%2").arg(seat).arg(suit);
    }
    expected << "MyFocus" << "Screenshot";

    QStringList actual;
    // Walks the focus chain from the first box until it comes back round, keeping content children
    // that take Tab focus and naming boxes by index, since they share one name.
    QWidget *start = w->checkBox(1);
    QWidget *next = start;
    do {
        if (next->parentWidget() == w->content() && (next->focusPolicy() & Qt::TabFocus)) {
            const QVariant index = next->property("index");
            actual << (index.isValid() ? QStringLiteral("CheckBox1(%1)").arg(index.toInt()) : next->objectName());
        }
        next = next->nextInFocusChain();
    } while (next != start);
    QCOMPARE(actual, expected);
}

void TestWindow1::resetAll_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("showHands");
    QTest::newRow("nothing ticked") << 0 << false;
    // 20 ticks is all of North plus the first seven of West's block.
    QTest::newRow("selecting") << 20 << false;
    QTest::newRow("ready to show") << 39 << false;
    QTest::newRow("hands shown") << 39 << true;
}

void TestWindow1::resetAll()
{
    QFETCH(int, ticks);
    QFETCH(bool, showHands);
    // The first cards of each hand in turn: 13 North, 13 West, 13 East.
    for (int n = 0; n < ticks; ++n) {
        const int seat = n / 13 + 1;
        w->checkBox(Deck::boxIndex(seat, 13 * (seat - 1) + n % 13 + 1))->click();
    }
    if (showHands)
        control<QPushButton>(w, "GenerateHand")->click();
    QCOMPARE(w->module1().HandsDisplayed, showHands);

    kit().clear();
    control<QPushButton>(w, "ResetAll")->click();
    // Whatever state the board was in, Reset All must bring back the same cleared board, with
    // focus on MyFocus and no message.
    TestSupport::verifyClearedBoard(w);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(w->focusWidget(), control(w, "MyFocus"));
    QVERIFY(kit().messages.isEmpty());
}

// Every way a person can toggle a box runs the click's rules.
void TestWindow1::waysToToggle_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("space key") << "space";
    QTest::newRow("screen reader toggle") << "accessible";
}

void TestWindow1::waysToToggle()
{
    QFETCH(QString, how);
    QCheckBox *box = w->checkBox(1);
    // Three separate paths to one box: a mouse click 8 points in from the left, Space with focus,
    // and the accessibility toggle action. All of them must run the same click rules.
    auto toggle = [&] {
        if (how == QLatin1String("mouse")) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        } else if (how == QLatin1String("space")) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
        } else {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
    };

    toggle();
    QVERIFY(box->isChecked());
    // Ticking North's card 1 sets Cards[1] from 1 to 0 and disables that card's West and East
    // boxes, 52 and 104 indices later.
    QCOMPARE(w->module1().Cards[1], 0);
    QVERIFY(!w->checkBox(53)->isEnabled());
    QVERIFY(!w->checkBox(105)->isEnabled());
    QCOMPARE(count(), QStringLiteral("1"));

    toggle();
    // Unticking reverses every effect: Cards[1] back to 1, the other boxes enabled, the count back
    // to 0.
    QVERIFY(!box->isChecked());
    QCOMPARE(w->module1().Cards[1], 1);
    QVERIFY(w->checkBox(53)->isEnabled());
    QVERIFY(w->checkBox(105)->isEnabled());
    QCOMPARE(count(), QStringLiteral("0"));
}

void TestWindow1::programTickIsNoClick()
{
    // setTicked changes the box without the click rules, so the count, Cards and the other seats'
    // boxes stay as they were.
    w->setTicked(2, true);
    QCOMPARE(count(), QStringLiteral("0"));
    QCOMPARE(w->module1().Cards[2], 1);
    QVERIFY(w->checkBox(54)->isEnabled());
    // Leaves the box unticked again.
    w->setTicked(2, false);
}

// What the rules report comes up as message boxes, one after the other.
void TestWindow1::messageBoxesInOrder()
{
    // North and East each end with 14 ticked. After clearing the kit, one more click must report
    // both seats, North first, and set ErrorFlag.
    tickRun(Deck::North, 1, 14);
    tickRun(Deck::East, 29, 14);
    kit().clear();
    click(Deck::West, 15);
    QCOMPARE(kit().messages, (QStringList{NorthOver, EastOver}));
    QVERIFY(w->module1().ErrorFlag);
}

// The message box is up while the rule runs: the hands are already emptied,
// the count and the card's other boxes not yet changed.
void TestWindow1::messageBoxComesBeforeCountAndBoxes()
{
    // Three full hands, 39 ticks, then shown.
    tickRun(Deck::North, 1, 13);
    tickRun(Deck::West, 14, 13);
    tickRun(Deck::East, 27, 13);
    pressShowHands();
    QVERIFY(w->module1().HandsDisplayed);

    bool seen = false;
    // Checked from inside the message: the hand fields are already empty, but the count is still
    // 39 and West's box for the same card is still enabled.
    kit().onMessage = [&](const QString &) {
        seen = true;
        for (int seat = 1; seat <= 4; ++seat) {
            for (int suit = 0; suit < 4; ++suit)
                QCOMPARE(w->handField(seat, suit)->text(), QString());
        }
        QCOMPARE(count(), QStringLiteral("39"));
        QVERIFY(w->checkBox(Deck::boxIndex(Deck::West, 40))->isEnabled());
    };
    // Card 40 is unticked, so this is North's fourteenth card; afterwards the count is 40 and
    // West's box for it is disabled.
    click(Deck::North, 40);
    QVERIFY(seen);
    QCOMPARE(kit().messages, QStringList{NorthOver});
    QCOMPARE(count(), QStringLiteral("40"));
    QVERIFY(!w->checkBox(Deck::boxIndex(Deck::West, 40))->isEnabled());
}

void TestWindow1::refusedShowHandsSaysWhy()
{
    // North 14 (1..14), West 13 (15..27), East 12 (28..39): 39 ticks, so Show Hands is enabled,
    // but North is over and the press must be refused.
    tickRun(Deck::North, 1, 14);
    tickRun(Deck::West, 15, 13);
    tickRun(Deck::East, 28, 12);
    QVERIFY(control(w, "GenerateHand")->isEnabled());
    kit().clear();

    pressShowHands();
    QCOMPARE(kit().messages, QStringList{FixFirst});
    // South's spades field stays empty and Screenshot stays disabled.
    QCOMPARE(w->handField(Deck::South, 0)->text(), QString());
    QVERIFY(!control(w, "Screenshot")->isEnabled());
}

// Show Hands writes each seat's holdings into the fields named after it.
void TestWindow1::showHandsFillsTheNamedFields()
{
    // No two seats or suits hold the same ranks.
    const Deal deal = SampleDeals::deal(SampleDeals::Ladder);
    // South's cards are left unticked; South gets whatever the other three seats leave.
    for (int card = 1; card <= Deck::CardCount; ++card) {
        if (deal.seatOfCard[card] != Deck::South)
            click(deal.seatOfCard[card], card);
    }
    pressShowHands();
    // Each field lists ranks from high to low, each followed by a space, including the last.
    const QString akqj = QStringLiteral("A K Q J "), t98 = QStringLiteral("10 9 8 "),
                  x765 = QStringLiteral("7 6 5 "), x432 = QStringLiteral("4 3 2 ");
    // North, West, East, South, each S H D C.
    const QStringList expected = {akqj, t98, x765, x432, x432, akqj, t98, x765,
                                  t98, x765, x432, akqj, x765, x432, akqj, t98};
    QStringList shown;
    for (int seat = 1; seat <= 4; ++seat) {
        for (QChar suit : QStringLiteral("SHDC"))
            shown << control<QLineEdit>(w, qPrintable(QStringLiteral("Hand%1%2").arg(seat).arg(suit)))->text();
    }
    QCOMPARE(shown, expected);
    // Once the hands are shown, Screenshot is enabled and nothing was reported.
    QVERIFY(control(w, "Screenshot")->isEnabled());
    QVERIFY(kit().messages.isEmpty());
}

// Expands to the test program's main for this class; the moc include supplies the Q_OBJECT code.
TETRAHAND_TEST_MAIN(TestWindow1)
#include "tst_window1.moc"
