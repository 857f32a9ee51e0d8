/*
 * Builds the main window's fixed layout of widgets and ties it to m_module1, which keeps the
 * board's state: a grid of card boxes for three seats, a middle band with the count and buttons,
 * and a table-top of four read-only hand fields. A ticked box, Show Hands or Reset All goes to
 * m_module1 first, and announceBoard then tells listeners through signals. Menu commands are
 * registered by name with menuHandlers, the deal ones with a check that a deal is on show. A
 * screenshot hides the controls that lie over the table view, waits on a single-shot timer for the
 * redraw, then renders and saves the view.
 */
#include "window1.h"

#include "analysistags.h"
#include "announcer.h"
#include "boardfacts.h"
#include "cards.h"
#include "countfield.h"
#include "dealcommands.h"
#include "dealload.h"
#include "diagramcommands.h"
#include "folders.h"
#include "lin.h"
#include "menus.h"
#include "onewindow.h"
#include "screenshot.h"
#include "toolkit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Places one seat's heading, suit symbols and hand fields; the build loops index the arrays below
// by seat - 1, so their order must follow the Deck seat numbering.
struct SeatPlace {
    const char *heading;        // label name
    int headingLeft, headingTop;
    const char *suitLabels[4];  // spades, hearts, diamonds, clubs
    int suitLeft;
    int suitTops[4];
    // Zero in the grid entries, which have no hand fields.
    int fieldLeft;              // table-top only
    int fieldTops[4];
};

// Card grid: one block of four rows per entered seat.
const SeatPlace GridPlaces[3] = {
    {"StaticText1", 20, 20, {"StaticText2", "StaticText3", "StaticText4", "StaticText5"}, 33, {40, 60, 80, 100}, 0, {}},
    {"StaticText6", 20, 135, {"StaticText8", "StaticText9", "StaticText10", "StaticText11"}, 33, {155, 175, 195, 215}, 0, {}},
    {"StaticText7", 20, 250, {"StaticText12", "StaticText13", "StaticText14", "StaticText15"}, 33, {270, 290, 310, 330}, 0, {}},
};

// Table-top view, North West East South. The one-point offsets between some
// labels and their fields are part of the drawn layout and kept as they are.
const SeatPlace TablePlaces[4] = {
    {"StaticText16", 208, 360, {"StaticText17", "StaticText18", "StaticText19", "StaticText20"}, 207, {380, 402, 422, 443}, 230, {380, 401, 422, 443}},
    {"StaticText26", 78, 475, {"StaticText27", "StaticText28", "StaticText29", "StaticText30"}, 76, {496, 517, 538, 559}, 100, {496, 517, 538, 559}},
    {"StaticText35", 304, 475, {"StaticText36", "StaticText37", "StaticText38", "StaticText39"}, 303, {496, 517, 538, 559}, 326, {496, 517, 538, 559}},
    {"StaticText52", 208, 590, {"StaticText41", "StaticText43", "StaticText45", "StaticText47"}, 207, {612, 633, 654, 675}, 231, {611, 632, 653, 674}},
};

// "North, spades, ace": what a screen reader says for a card box.
QString boxName(int box)
{
    const int card = Deck::cardOfBox(box);
    return QStringLiteral("%1, %2, %3")
        .arg(Deck::seatName(Deck::seatOfBox(box)), Deck::suitName(Deck::suitOfCard(card)),
             Deck::rankName(Deck::rankOfCard(card)));
}

// The content widget's font is made bold in the constructor and its children take it; text fields
// get the same font without the bold.
QFont plainFont(const QWidget *w)
{
    QFont f = w->font();
    f.setBold(false);
    return f;
}

}

Window1::Window1(Toolkit &toolkit, QWidget *parent)
    : QMainWindow(parent, OneWindowSetup::titleBarFlags(true))
    , m_toolkit(toolkit)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Tetrahand for Mac"));

    // The content has a fixed size, and every widget below is placed on it by absolute geometry.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("Window1Content"));
    m_content->setFixedSize(ContentWidth, ContentHeight);
    // Set on the content so every label built below inherits bold.
    QFont bold = m_content->font();
    bold.setBold(true);
    m_content->setFont(bold);
    setCentralWidget(m_content);
    // The window keeps exactly the size of its content (plus any menu bar):
    // no resizing, no maximising.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // These must run before the list of hidden widgets and the tab order below, both of which read
    // the pointers they fill.
    buildCardGrid();
    buildMiddleBand();
    buildTableTop();

    // focusParking moves the keyboard focus here, away from the card boxes and buttons.
    m_myFocus = new QLineEdit(m_content);
    m_myFocus->setObjectName(QStringLiteral("MyFocus"));
    m_myFocus->setGeometry(624, 43, 80, 22);
    m_myFocus->setFont(plainFont(m_myFocus));
    m_myFocus->setAccessibleName(tr("Focus holder"));

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Half a second, single shot: the time Timer1_Action waits after Screenshot_Action hides the
    // controls, so the capture sees the redrawn window.
    m_timer->setInterval(500);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &Window1::Timer1_Action);

    // Each of these overlaps the table view, x 58 to 528 and y 350 to 714: the Screenshot button,
    // for one, spans x 450 to 550 at y 633, so it would appear in the picture.
    m_hiddenDuringCapture = {m_countLabel, m_count, m_generateHand, m_resetAll, m_screenshot};

    // Called last, once every widget in the order exists.
    setTabOrder();
#ifndef Q_OS_MACOS
    // On macOS the application object owns the one global menu bar.
    setMenuBar(new MenuBar1(this));
#endif
    AddMenuHandlers();
}

void Window1::AddMenuHandlers()
{
    // Turns a signal of this window into a handler that emits it and returns true, for commands
    // that another object carries out.
    const auto asking = [this](void (Window1::*request)()) {
        return [this, request] {
            emit (this->*request)();
            return true;
        };
    };
    menuHandlers().add(QStringLiteral("HelpShowHelp"), asking(&Window1::helpRequested));
    menuHandlers().add(QStringLiteral("HelpAbout"), asking(&Window1::aboutRequested));
    menuHandlers().add(QStringLiteral("CheckforUpdateCheckNow"), asking(&Window1::updateCheckRequested));
    menuHandlers().add(QStringLiteral("DealPasteDeal"), [this] {
        DealCommands::pasteDeal(*this);
        return true;
    });
    menuHandlers().add(QStringLiteral("DealOpenDeal"), [this] {
        DealCommands::openDeal(*this, [this](const QString &path) { emit handRecordFileRequested(path); });
        return true;
    });
    menuHandlers().add(QStringLiteral("DealDealtheRestatRandom"), [this] {
        DealCommands::dealRestAtRandom(*this);
        return true;
    });
    menuHandlers().add(QStringLiteral("DealDealtheResttoConditions"), asking(&Window1::dealRestToConditionsRequested));
    menuHandlers().add(QStringLiteral("DealDealtoConditions"), asking(&Window1::conditionsWindowRequested));
    menuHandlers().add(QStringLiteral("DealNewHandRecord"), asking(&Window1::newHandRecordRequested));
    menuHandlers().add(QStringLiteral("DealOpenHandRecord"), asking(&Window1::openHandRecordRequested));
    menuHandlers().add(QStringLiteral("DealTypeDeal"), [this] {
        DealCommands::typeDeal(*this);
        return true;
    });
    // Copy, Save, Analysis and the diagrams need a deal on show.
    const auto dealShown = [this] { return m_module1.HandsDisplayed; };
    // These two hand back the command's own result instead of a fixed true.
    menuHandlers().add(QStringLiteral("DealCopyDeal"), [this] { return DealCommands::copyDeal(*this); }, dealShown);
    menuHandlers().add(QStringLiteral("DealSaveDealAs"), [this] { return DealCommands::saveDealAs(*this); }, dealShown);
    menuHandlers().add(
        QStringLiteral("DealDoubleDummyAnalysis"),
        [this] {
            // The deal can still be missing when the handler runs; it then does nothing and still
            // returns true.
            if (const auto deal = shownDeal())
                emit analysisRequested(*deal, m_conditions);
            return true;
        },
        dealShown);
    menuHandlers().add(
        QStringLiteral("DealPlay"),
        [this] {
            if (const auto board = shownBoard())
                emit playRequested(*board);
            return true;
        },
        dealShown);
    menuHandlers().add(
        QStringLiteral("DealBid"),
        [this] {
            if (const auto board = shownBoard())
                emit bidRequested(*board);
            return true;
        },
        dealShown);
    // The shown deal as a picture, with the board's number, dealer,
    // vulnerability and table as far as they are known.
    menuHandlers().add(
        QStringLiteral("DealCopyDiagram"),
        [this] {
            if (const auto board = shownBoard())
                DiagramCommands::copyDiagram(*board);
            return true;
        },
        dealShown);
    menuHandlers().add(
        QStringLiteral("DealSaveDiagramAs"),
        [this] {
            // The file name the save dialog proposes: deal.png in the documents folder.
            if (const auto board = shownBoard())
                DiagramCommands::saveDiagramAs(m_toolkit, *board,
                                               QDir(Folders::documentsFolder()).filePath(QStringLiteral("deal.png")));
            return true;
        },
        dealShown);
    menuHandlers().add(
        QStringLiteral("DealCopyHandviewerLink"),
        [this] {
            // toEncoded gives a percent-encoded URL in ASCII, so reading it as Latin-1 loses
            // nothing.
            if (const auto board = shownBoard())
                QGuiApplication::clipboard()->setText(QString::fromLatin1(Lin::handviewerUrl(*board).toEncoded()));
            return true;
        },
        dealShown);
}

// Builds the board for the shown deal. The source board is reused only when it holds this same
// deal, keeping its own facts; otherwise a loose board is made from the current conditions.
// Returns nothing when no deal is shown.
std::optional<RecordBoard> Window1::shownBoard() const
{
    const auto deal = shownDeal();
    if (!deal)
        return std::nullopt;
    const bool fromSource = m_sourceBoard && m_sourceBoard->deal() == deal;
    RecordBoard board = fromSource ? *m_sourceBoard : BoardFacts::looseBoard(*deal, m_conditions);
    // The conditions were changed since the source board was loaded: the current dealer and
    // vulnerability win, and the par figures, which came from the old ones, are dropped.
    if (fromSource && board.conditions() != m_conditions) {
        // Par depends on both; the table does not.
        board.setDealer(m_conditions.dealer);
        board.setVulnerability(m_conditions.vulnerability);
        AnalysisTags::removePar(board);
    }
    // A missing trick table is filled from the lookup when one is installed; the lookup may have
    // no figures for this deal.
    if (!BoardFacts::trickTable(board) && m_analysisLookup) {
        if (const auto figures = m_analysisLookup(*deal))
            AnalysisTags::write(board, *figures);
    }
    return board;
}

// The conditions are stored only after the deal loads, so a failed load shows its error and leaves
// both hands and conditions as they were.
bool Window1::putDeal(const Deal &deal, const BoardConditions &conditions)
{
    const QString error = DealLoad::loadDeal(m_module1, deal);
    if (!error.isEmpty()) {
        m_toolkit.messageBox(error);
        return false;
    }
    m_conditions = conditions;
    announceBoard();
    return true;
}

void Window1::announceBoard()
{
    // Sent on every change; handsShown follows only while a deal is on show.
    emit boardChanged();
    if (const auto deal = shownDeal())
        emit handsShown(*deal, m_conditions);
}

std::optional<Deal> Window1::shownDeal() const
{
    return DealLoad::shownDeal(m_module1);
}

Window1::~Window1() = default;

// Every label is 20 high, left-aligned and vertically centred, fills its own background and draws
// black text whatever the palette gives.
QLabel *Window1::addLabel(const char *name, int left, int top, int width, const QString &text)
{
    auto *label = new QLabel(text, m_content);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, 20);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    return label;
}

QLabel *Window1::addSuitLabel(const char *name, int left, int top, int suit)
{
    // A 15-wide centred suit symbol, red for red suits, with the suit's name for screen readers.
    QLabel *label = addLabel(name, left, top, 15, Deck::suitSymbol(suit));
    label->setAlignment(Qt::AlignCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Deck::isRedSuit(suit) ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
    label->setPalette(pal);
    label->setAccessibleName(Deck::suitName(suit));
    return label;
}

void Window1::buildCardGrid()
{
    const QString headings[3] = {QStringLiteral("North (13 cards):"), QStringLiteral("West (13 cards):"),
                                 QStringLiteral("East (13 cards):")};
    for (int seat = Deck::North; seat <= Deck::East; ++seat) {
        const SeatPlace &place = GridPlaces[seat - 1];
        addLabel(place.heading, place.headingLeft, place.headingTop, 120, headings[seat - 1]);
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            addSuitLabel(place.suitLabels[suit], place.suitLeft, place.suitTops[suit], suit);
    }

    // Boxes are numbered from 1 to BoxCount and placed by seat, suit and rank: for seat 2, suit 1
    // and rank 3, x = 50 + 40 * 2 = 130 and y = 40 + 115 + 20 = 175, the second row of that seat's
    // block in GridPlaces.
    for (int index = 1; index <= Deck::BoxCount; ++index) {
        const int seat = Deck::seatOfBox(index);
        const int card = Deck::cardOfBox(index);
        const int suit = Deck::suitOfCard(card);
        const int rank = Deck::rankOfCard(card);
        auto *box = new QCheckBox(Deck::rankCaption(rank), m_content);
        // All boxes share this object name; CheckBox1_Action tells them apart by the index
        // property set next.
        box->setObjectName(QStringLiteral("CheckBox1"));
        box->setProperty("index", index);
        box->setGeometry(50 + 40 * (rank - 1), 40 + 115 * (seat - 1) + 20 * suit, 40, 20);
        box->setAccessibleName(boxName(index));
        // toggled rather than clicked: a screen reader's Toggle action changes
        // the box without a click, and the rules must run for it too. Ticks
        // set by the program block the signal (setTicked).
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBox1_Action(box); });
        m_boxes[index] = box;
    }
}

void Window1::buildMiddleBand()
{
    m_countLabel = addLabel("StaticText25", 36, 360, 102, QStringLiteral("Cards Checked"));

    // Created next to the count field; setCountText reports count changes through it.
    m_count = new CountField(QStringLiteral("0"), m_content);
    m_announcer = new Announcer(m_content);
    m_count->setObjectName(QStringLiteral("TextField1"));
    m_count->setGeometry(35, 381, 103, 77);
    m_count->setReadOnly(true);
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setFont(plainFont(m_count));
    m_count->setAccessibleName(tr("Cards checked"));

    auto button = [this](const char *name, int top, const QString &caption) {
        auto *b = new QPushButton(caption, m_content);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(450, top, 100, 20);
        b->setAutoDefault(false);
        return b;
    };
    m_generateHand = button("GenerateHand", 380, QStringLiteral("Show Hands"));
    m_resetAll = button("ResetAll", 443, QStringLiteral("Reset All"));
    m_screenshot = button("Screenshot", 633, QStringLiteral("Screenshot"));
    // Show Hands and Screenshot start disabled until the board's rules enable them through
    // setShowHandsEnabled and setScreenshotEnabled.
    m_generateHand->setEnabled(false);
    m_screenshot->setEnabled(false);
    connect(m_generateHand, &QPushButton::clicked, this, &Window1::GenerateHand_Action);
    connect(m_resetAll, &QPushButton::clicked, this, &Window1::ResetAll_Action);
    connect(m_screenshot, &QPushButton::clicked, this, &Window1::Screenshot_Action);
}

QLineEdit *Window1::addHandField(int seat, int suit, int left, int top)
{
    auto *field = new QLineEdit(m_content);
    // Names like "Hand2" followed by the suit letter: the seat number, then the suit.
    field->setObjectName(QStringLiteral("Hand%1%2").arg(seat).arg(Deck::suitLetter(suit)));
    field->setGeometry(left, top, 182, 20);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Only the program writes the hands: a typed text would read as a holding
    // the seat never had, and would be saved in a screenshot.
    field->setReadOnly(true);
    field->setAccessibleName(QStringLiteral("%1 %2").arg(Deck::seatName(seat), Deck::suitName(suit)));
    return field;
}

void Window1::buildTableTop()
{
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        const SeatPlace &place = TablePlaces[seat - 1];
        addLabel(place.heading, place.headingLeft, place.headingTop, 100, Deck::seatName(seat));
        for (int suit = 0; suit < Deck::SuitCount; ++suit) {
            addSuitLabel(place.suitLabels[suit], place.suitLeft, place.suitTops[suit], suit);
            // Stored flat, four per seat: seat 3, suit 2 goes to (3 - 1) * 4 + 2 = 10.
            m_hands[(seat - 1) * 4 + suit] = addHandField(seat, suit, place.fieldLeft, place.fieldTops[suit]);
        }
    }
}

void Window1::setTabOrder()
{
    // Tab moves through the boxes in box order, then the two buttons, North's hand, the count, the
    // other three hands, the focus holder and Screenshot, whatever the order the widgets were
    // created in.
    QList<QWidget *> order;
    for (int index = 1; index <= Deck::BoxCount; ++index)
        order << m_boxes[index];
    order << m_generateHand << m_resetAll;
    for (int suit = 0; suit < Deck::SuitCount; ++suit)
        order << handField(Deck::North, suit);
    order << m_count;
    for (int seat = Deck::West; seat <= Deck::South; ++seat) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            order << handField(seat, suit);
    }
    order << m_myFocus << m_screenshot;
    // Linking each pair in turn chains the whole list; it starts at 1 so each link has a
    // predecessor.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool Window1::isTicked(int box) const
{
    return m_boxes.at(box)->isChecked();
}

void Window1::setTicked(int box, bool ticked)
{
    // The blocker lasts until the function returns, so only the setChecked call below goes
    // unsignalled and the card rules do not run for it.
    const QSignalBlocker blocker(m_boxes.at(box));
    m_boxes.at(box)->setChecked(ticked);
}

bool Window1::isBoxEnabled(int box) const
{
    return m_boxes.at(box)->isEnabled();
}

void Window1::setBoxEnabled(int box, bool enabled)
{
    QCheckBox *check = m_boxes.at(box);
    // Returning when nothing changes keeps the accessible name from being rebuilt needlessly.
    if (check->isEnabled() == enabled)
        return;
    check->setEnabled(enabled);
    // A closed box is one the reader cannot take: say whose the card is.
    // The board closes it only while the card is ticked for another seat.
    QString name = boxName(box);
    if (!enabled) {
        for (int other : Deck::otherBoxes(box)) {
            // Gives, for instance, "North, spades, ace, held by West".
            if (isTicked(other))
                name += QStringLiteral(", held by ") + Deck::seatName(Deck::seatOfBox(other));
        }
    }
    check->setAccessibleName(name);
}

void Window1::setHandText(int seat, int suit, const QString &text)
{
    handField(seat, suit)->setText(text);
}

void Window1::setCountText(const QString &text)
{
    // An unchanged count is neither written nor announced again.
    if (text == m_count->text())
        return;
    m_count->setCount(text);
    // The field's own change reaches the reader only while it has the
    // focus, and the focus is on the boxes being ticked.
    const int count = text.toInt();
    announce(count == 1 ? tr("1 card checked") : tr("%1 cards checked").arg(count));
}

void Window1::announce(const QString &text)
{
    m_announcer->announce(text);
}

void Window1::setShowHandsEnabled(bool enabled)
{
    m_generateHand->setEnabled(enabled);
}

void Window1::setScreenshotEnabled(bool enabled)
{
    m_screenshot->setEnabled(enabled);
}

void Window1::focusParking()
{
    m_myFocus->setFocus(Qt::OtherFocusReason);
}

void Window1::report(Report report)
{
    m_toolkit.messageBox(reportText(report));
}

void Window1::repaintNow()
{
    // Only the table view changes while the hands are written out seat by
    // seat; repainting the whole grid each time would triple the cost of
    // Show Hands.
    m_content->repaint(Screenshot::TableView);
}

// ShowHand1, 2 and 3 write the entered hands of North, West and East in turn.
void Window1::ShowHand1()
{
    m_module1.writeEnteredHand(Deck::North);
}

void Window1::ShowHand2()
{
    m_module1.writeEnteredHand(Deck::West);
}

void Window1::ShowHand3()
{
    m_module1.writeEnteredHand(Deck::East);
}

void Window1::CheckBox1_Action(QCheckBox *box)
{
    // The index property set in buildCardGrid names the box to the board's rules.
    m_module1.cardClicked(box->property("index").toInt());
    announceBoard();
}

void Window1::GenerateHand_Action()
{
    m_module1.showHands();
    announceBoard();
}

void Window1::ResetAll_Action()
{
    // Initialize clears the board in m_module1 before the conditions are reset and listeners are
    // told.
    m_module1.Initialize();
    // A board entered from here on is nobody's: dealer North, none vulnerable.
    m_conditions = {};
    announceBoard();
}

void Window1::Screenshot_Action()
{
    // The folder is made and its error kept before the check for hands, so Timer1_Action can
    // report that error later; a click with no hands shown still creates the folder.
    m_folderError =
        Folders::ensureFolder(Folders::desktopFolder(), QString::fromLatin1(Folders::ProductFolder)).error;
    if (!m_module1.HandsDisplayed)
        return;
    for (QWidget *w : m_hiddenDuringCapture)
        w->setVisible(false);
    // The picture is taken once the window has redrawn without them.
    m_timer->start();
}

void Window1::Timer1_Action()
{
    // The card grid stays usable during the wait: a picture of a table whose
    // hands were emptied in the meantime is no screenshot of a deal.
    if (!m_module1.HandsDisplayed) {
        m_toolkit.messageBox(tr("No screenshot was saved: the hands changed before the picture was taken."));
        for (QWidget *w : m_hiddenDuringCapture)
            w->setVisible(true);
        return;
    }
    // Empty when the account has no Desktop folder; the save is then not tried and the result
    // stays not ok.
    const QString folder = Folders::itemIn(Folders::desktopFolder(), QString::fromLatin1(Folders::ProductFolder));
    const QImage picture = Screenshot::captureTableView(m_content, ScaleFactor);
    const Screenshot::SaveResult saved = folder.isEmpty()
        ? Screenshot::SaveResult{}
        : Screenshot::saveNumbered(picture, folder, Screenshot::firstFreeNumber(folder));
    // Messages are chosen in this order: saved, no Desktop, the folder error kept by
    // Screenshot_Action, and last the save's own error.
    if (saved.ok) {
        m_toolkit.messageBox(QStringLiteral("Screenshot has been saved to the Tetrahand folder on the Desktop!"));
    } else if (folder.isEmpty()) {
        m_toolkit.messageBox(tr("The screenshot could not be saved: this account has no Desktop folder."));
    } else if (!m_folderError.isEmpty()) {
        m_toolkit.messageBox(tr("The screenshot could not be saved. %1").arg(m_folderError));
    } else {
        m_toolkit.messageBox(tr("The screenshot could not be saved in the folder \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(folder), saved.error));
    }
    // Every path through this function shows the hidden controls again.
    for (QWidget *w : m_hiddenDuringCapture)
        w->setVisible(true);
}

void Window1::Event_Open()
{
    // Initialize sets up an empty board before the focus is parked.
    m_module1.Initialize();
    focusParking();
}

void Window1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show opens the board, so showing the window again does not reset the hands
    // entered.
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void Window1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, whatever else is open; only
    // unsaved hand records may ask to be saved first, and keep it open.
    if (m_quitGuard && !m_quitGuard()) {
        event->ignore();
        return;
    }
    event->accept();
    // The application does not quit when its last window closes, so closing here ends the program
    // through the toolkit with exit code 0.
    m_toolkit.quit(0);
}
