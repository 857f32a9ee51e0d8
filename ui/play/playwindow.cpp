/*
 * A window where the user plays out a bridge deal card by card, with each legal card labelled by
 * the double-dummy values the solver sends back. Every card played is a PlayCardCommand on an undo
 * stack: the stack's index is the position on show, and m_play holds the cards below it.
 * positionChanged asks the solver for the position's values unless m_known already holds them,
 * keyed by the cards played. valuesArrived stores the answer, and afterValues then does what
 * waited on it: the best card, play to the end, or a claim. The reviewer fills m_known for the
 * whole line so the tricks list and First Mistake can show what each card cost. m_moving keeps
 * indexChanged from redrawing while a command moves the stack, so that each move redraws once.
 */
#include "playwindow.h"

#include "analysistags.h"
#include "announcer.h"
#include "auctionpanel.h"
#include "contractpicker.h"
#include "lin.h"
#include "openingleads.h"
#include "recordedplay.h"
#include "score.h"
#include "suitink.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Long enough for a screen reader to have started on the focus.
constexpr int AfterFocusSpeech = 250;
// What a card looks like. One that may be played stands out as a white
// card with a strong edge (green when it is among the best, red when it
// gives a trick away; the number on it says the same in black and white);
// one that may not lies flat on grey with a thin edge, its ink as dark as
// any, so that every hand stays legible.
enum class CardLook { Playable, Best, Costly, NotPlayable };

// Only the playable looks get a focus rule: showCards disables every card that may not be played.
// For example, a red Best card is ink #c00000 on paper #c8ecc8 with the strong edge.
QString cardStyle(CardLook look, bool red)
{
    const QString ink = red ? QStringLiteral("#c00000") : QStringLiteral("#000000");
    if (look == CardLook::NotPlayable)
        return QStringLiteral("QToolButton { color: %1; background-color: #e2e2e2; border: 1px solid #a0a0a0; "
                              "border-radius: 4px; padding: 2px; }")
            .arg(ink);
    const QString paper = look == CardLook::Best ? QStringLiteral("#c8ecc8")
        : look == CardLook::Costly             ? QStringLiteral("#f4c4c4")
                                               : QStringLiteral("#ffffff");
    return QStringLiteral("QToolButton { color: %1; background-color: %2; border: 2px solid #303030; "
                          "border-radius: 4px; padding: 2px; } "
                          "QToolButton:focus { border: 3px solid #1f5fa8; }")
        .arg(ink, paper);
}

// The seat's name made possessive, used before a card's name in the status line and in spoken
// text.
QString seatOwn(int seat)
{
    return Deck::seatName(seat) + QStringLiteral("'s");
}

// Singular only for exactly one, so zero reads "0 tricks".
QString tricksWord(int count)
{
    return count == 1 ? QStringLiteral("1 trick") : QStringLiteral("%1 tricks").arg(count);
}

// The first of the best cards for the side to move.
int firstBest(const DoubleDummy::PlayValues &values, bool declarerSide)
{
    // best() gives the declarer-trick count that the side to move gets with its best card, and the
    // first card in values.cards with that count is taken. A card with a lower count is taken only
    // if it comes first and ties.
    const int best = values.best(declarerSide);
    for (const DoubleDummy::CardValue &value : values.cards) {
        if (value.declarerTricks == best)
            return value.card;
    }
    // 0 when no card's count matches, for example when the list of cards is empty.
    return 0;
}

}

// The list of tricks marks the trick on show in bold, and makes it the
// current item only while the list has the focus: a list tells a screen
// reader of a new current item as if the focus had come to it, which would
// take the reader away from the cards with every card played.
class PlayWindow::TrickList : public QListWidget {
public:
    explicit TrickList(QWidget *parent)
        : QListWidget(parent)
    {
    }

    // The row is kept so that focusInEvent can make it current later, and only this row is bold.
    void mark(int row)
    {
        m_marked = row;
        for (int i = 0; i < count(); ++i) {
            QFont font = item(i)->font();
            font.setBold(i == row);
            item(i)->setFont(font);
        }
        // Blocked, because currentRowChanged is connected to goToTrick and would move the play
        // back to the row just marked.
        if (hasFocus()) {
            const QSignalBlocker blocker(this);
            setCurrentRow(row);
        }
    }

protected:
    // The marked row becomes current before the base class handles the focus, so the reader names
    // the trick on show rather than a row left over from earlier.
    void focusInEvent(QFocusEvent *event) override
    {
        {
            const QSignalBlocker blocker(this);
            setCurrentRow(m_marked);
        }
        QListWidget::focusInEvent(event);
    }

private:
    // Row 0 is the "Start" row that showTricksList always puts first.
    int m_marked = 0;
};

// One card played: the unit of Undo and Redo.
class PlayWindow::PlayCardCommand : public QUndoCommand {
public:
    PlayCardCommand(PlayWindow *window, int card)
        : m_window(window)
        , m_card(card)
    {
        setText(QStringLiteral("Play %1").arg(Deck::cardText(card, SuitStyle::Colour)));
    }

    // Only the play moves here: the stack has not moved yet, so the
    // window shows the position once it has (indexChanged).
    void redo() override { m_window->m_play.play(m_card); }

    // The stack undoes commands last first, so the card this command played is the last one in
    // m_play when its undo runs, and dropping one card takes it back.
    void undo() override { m_window->m_play.truncate(int(m_window->m_play.played().size()) - 1); }

    int card() const { return m_card; }

private:
    PlayWindow *m_window;
    int m_card;
};

PlayWindow::PlayWindow(DoubleDummy::SolverConnection &solver, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_connection(solver)
{
    setObjectName(QStringLiteral("PlayWindow"));
    // Closing deletes the window, and the destructor clears the stack before the members that the
    // commands use are gone.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing this window does not quit the application, even when it is the last one open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Play"));
    // The stack exists before connectCommands connects its indexChanged signal.
    m_undo = new QUndoStack(this);
    m_announcer = new Announcer(this);

    auto *top = new QHBoxLayout;
    m_pickers = new ContractPicker(QStringLiteral("Play"), this);
    top->addWidget(m_pickers);
    top->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->addLayout(buildTable(), 3);
    centre->addLayout(buildTricksList(), 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("PlayStatus"));
    m_status->setWordWrap(true);
    // Tab reaches the status line so that a keyboard user can read it again, and playToTheEnd
    // parks the focus here.
    m_status->setFocusPolicy(Qt::TabFocus);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buildFacts());
    layout->addLayout(centre, 1);
    layout->addLayout(buildButtons());
    layout->addWidget(m_status);

    // The connections come last because they refer to the buttons, the list and the pickers built
    // above.
    connectCommands();
    connectSolvers();
}

// The contract line and the trick score, each reachable by Tab and each given a spoken name by
// showPosition.
QLayout *PlayWindow::buildFacts()
{
    m_contractLine = new QLabel(this);
    m_contractLine->setObjectName(QStringLiteral("PlayContract"));
    m_contractLine->setFocusPolicy(Qt::TabFocus);
    m_score = new QLabel(this);
    m_score->setObjectName(QStringLiteral("PlayScore"));
    m_score->setFocusPolicy(Qt::TabFocus);
    auto *facts = new QHBoxLayout;
    facts->addWidget(m_contractLine);
    facts->addStretch(1);
    facts->addWidget(m_score);
    return facts;
}

// The hands at their seats, the trick in the middle.
QLayout *PlayWindow::buildTable()
{
    auto *table = new QGridLayout;
    // Indexed by seat number, with room for a seat 0. The seats in Deck::Clockwise take the four
    // cells around the centre cell (1,1), which holds the trick in the outer grid.
    const std::array<std::pair<int, int>, Deck::South + 1> places = {
        std::pair{0, 0}, {0, 1}, {1, 0}, {1, 2}, {2, 1}};
    for (int seat : Deck::Clockwise) {
        m_hands[seat] = new QGroupBox(Deck::seatName(seat), this);
        m_hands[seat]->setObjectName(QStringLiteral("PlayHand%1").arg(Deck::seatLetter(seat)));
        // The grid is installed on the group box; buildHands finds it again through layout().
        new QGridLayout(m_hands[seat]);
        table->addWidget(m_hands[seat], places[seat].first, places[seat].second);
    }
    auto *middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("PlayTrick"));
    auto *trick = new QGridLayout(middle);
    for (int seat : Deck::Clockwise) {
        m_trickCards[seat] = new QLabel(middle);
        m_trickCards[seat]->setAlignment(Qt::AlignCenter);
        // Wide enough for a seat letter and a ten, so the trick does not change shape as cards
        // come and go.
        m_trickCards[seat]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("W \u2660 10 ")));
        QFont font = m_trickCards[seat]->font();
        font.setPointSizeF(font.pointSizeF() * 1.3);
        m_trickCards[seat]->setFont(font);
        trick->addWidget(m_trickCards[seat], places[seat].first, places[seat].second);
    }
    m_trickCaption = new QLabel(middle);
    m_trickCaption->setAlignment(Qt::AlignCenter);
    m_trickCaption->setWordWrap(true);
    // The caption sits in row 3, under the three rows of trick cards, and spans all three columns.
    trick->addWidget(m_trickCaption, 3, 0, 1, 3);
    table->addWidget(middle, 1, 1);
    return table;
}

QLayout *PlayWindow::buildTricksList()
{
    m_tricks = new TrickList(this);
    m_tricks->setObjectName(QStringLiteral("PlayTricks"));
    m_tricks->setAccessibleName(QStringLiteral("Tricks"));
    // Sized for a full trick with the winner's name, so that no row is cut off.
    m_tricks->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Trick 13: \u2660A \u2660K \u2660Q \u2660J, West  ")));
    auto *tricksLabel = new QLabel(QStringLiteral("&Tricks (choose one to go back to it):"), this);
    // The buddy lets Alt+T take the keyboard straight to the list.
    tricksLabel->setBuddy(m_tricks);
    // The board's auction over the tricks, as far from the hands as the
    // diagram's auction is under them.
    m_auction = new AuctionPanel(this);
    auto *side = new QVBoxLayout;
    side->addWidget(m_auction);
    side->addWidget(tricksLabel);
    side->addWidget(m_tricks, 1);
    return side;
}

QLayout *PlayWindow::buildButtons()
{
    // Makes a push button; one with keys gets them as its shortcut, and a tooltip that shows the
    // caption without its '&' and the keys in the platform's notation, e.g. "Best Card (Ctrl+B)".
    auto button = [this](const QString &name, const QString &caption, const QKeySequence &keys = {}) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        if (!keys.isEmpty()) {
            b->setShortcut(keys);
            b->setToolTip(QStringLiteral("%1 (%2)").arg(QString(caption).remove(u'&'), keys.toString(QKeySequence::NativeText)));
        }
        return b;
    };
    m_best = button(QStringLiteral("PlayBestCard"), QStringLiteral("&Best Card"), QKeySequence(QStringLiteral("Ctrl+B")));
    m_toEnd = button(QStringLiteral("PlayToTheEnd"), QStringLiteral("Play to the &End"), QKeySequence(QStringLiteral("Ctrl+E")));
    m_undoButton = button(QStringLiteral("PlayUndo"), QStringLiteral("&Undo"), QKeySequence::Undo);
    m_redoButton = button(QStringLiteral("PlayRedo"), QStringLiteral("&Redo"), QKeySequence::Redo);
    m_mistake = button(QStringLiteral("PlayFirstMistake"), QStringLiteral("First &Mistake"), QKeySequence(QStringLiteral("Ctrl+M")));
    m_claim = button(QStringLiteral("PlayClaim"), QStringLiteral("Declarer &Claims the Rest"));
    m_copyPbn = button(QStringLiteral("PlayCopyPbn"), QStringLiteral("Copy Play as &PBN"));
    m_copyLink = button(QStringLiteral("PlayCopyLink"), QStringLiteral("Copy Hand&viewer Link"));
    auto *buttons = new QGridLayout;
    int column = 0;
    // Two rows of four: playing and moving along the line on top, review and export below.
    for (QPushButton *b : {m_best, m_toEnd, m_undoButton, m_redoButton})
        buttons->addWidget(b, 0, column++);
    column = 0;
    for (QPushButton *b : {m_mistake, m_claim, m_copyPbn, m_copyLink})
        buttons->addWidget(b, 1, column++);
    return buttons;
}

void PlayWindow::connectCommands()
{
    connect(m_pickers, &ContractPicker::picked, this, &PlayWindow::setContract);
    auto *close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    connect(m_best, &QPushButton::clicked, this, &PlayWindow::playBestCard);
    connect(m_toEnd, &QPushButton::clicked, this, &PlayWindow::playToTheEnd);
    connect(m_undoButton, &QPushButton::clicked, this, [this] { step(false); });
    connect(m_redoButton, &QPushButton::clicked, this, [this] { step(true); });
    // Whatever moved the stack, the window shows where it now is; the
    // commands that jump show once, after the jump.
    connect(m_undo, &QUndoStack::indexChanged, this, [this] {
        if (!m_moving)
            positionChanged();
    });
    connect(m_mistake, &QPushButton::clicked, this, &PlayWindow::goToFirstMistake);
    connect(m_claim, &QPushButton::clicked, this, &PlayWindow::claimTheRest);
    connect(m_copyPbn, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(pbnPlay());
        say(QStringLiteral("The play is on the clipboard as PBN."));
    });
    connect(m_copyLink, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(handviewerLink());
        say(QStringLiteral("The hand viewer's link, with the play, is on the clipboard."));
    });
    // Row r goes to trick r, since row 0 is the start. For example, row 3 moves the stack to index
    // 12, the position after trick 3, or to the end of the line if it is shorter. A row of -1
    // means no current row.
    connect(m_tricks, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            goToTrick(row);
    });
}

void PlayWindow::connectSolvers()
{
    // Answers to a request that was replaced are dropped in the slots themselves, which check the
    // request number.
    connect(&m_solver, &DoubleDummy::SolverClient::playAnswered, this, &PlayWindow::valuesArrived);
    connect(&m_tableSolver, &DoubleDummy::SolverClient::answered, this, &PlayWindow::tableArrived);
    // Each reviewed position is stored under the text of the cards played before it, the same key
    // that knownValues looks up. The review's values then serve the live position too.
    connect(&m_reviewer, &DoubleDummy::PlayReview::reviewed, this, [this](int index, const DoubleDummy::PlayValues &values) {
        m_known.insert(playedText(m_reviewer.report().play.played().mid(0, index)), values);
    });
    // Once the whole line has values, the list can show every card's cost and the cards on show
    // can show their values; a First Mistake that waited on the review runs now.
    connect(&m_reviewer, &DoubleDummy::PlayReview::finished, this, [this] {
        showTricksList();
        showPosition();
        if (std::exchange(m_wantMistake, false))
            goToFirstMistake();
        emit reviewFinished();
    });
}

// Each step along the line says which card it took back or played.
void PlayWindow::step(bool forward)
{
    // Any step stops play to the end.
    m_toTheEnd = false;
    if (!(forward ? m_undo->canRedo() : m_undo->canUndo()))
        return;
    // Undo takes back the command just below the index, and Redo plays the one at it. For example,
    // with the index at 5, Undo takes back command 4, the fifth card, and Redo plays command 5.
    const int index = m_undo->index() - (forward ? 0 : 1);
    const int card = cardAt(index);
    // m_moving is false here, so indexChanged redraws the position.
    forward ? m_undo->redo() : m_undo->undo();
    m_announcer->announce(QStringLiteral("%1 %2 %3.")
                              .arg(forward ? QStringLiteral("Played again:") : QStringLiteral("Taken back:"),
                                   seatOwn(m_play.holder(card)), Deck::cardName(card)));
}

PlayWindow::~PlayWindow()
{
    // The commands play on this window's state.
    m_moving = true;
    // Cleared while the window's members still exist, with m_moving set so that the index change
    // it signals does not redraw a window that is going away.
    m_undo->clear();
}

void PlayWindow::setBoard(const RecordBoard &board)
{
    m_board = board;
    m_auction->setBoard(board);
    // A new board forgets the user's contract, so a par answer for it may set the contract again.
    m_userPickedContract = false;
    // The values belong to the old deal's positions.
    m_known.clear();
    setWindowTitle(board.number() > 0 ? QStringLiteral("Play \u2013 Board %1").arg(board.number())
                                      : QStringLiteral("Play"));
    const std::optional<Deal> deal = board.deal();
    // A recorded play is played in the board's own contract. Otherwise par,
    // which the solver works out when the board does not carry it; until
    // then, and when the board was passed out at par, the board's contract.
    const std::optional<Contract> recorded = RecordedPlay::contract(board);
    // Text is present only when the board's contract could not be read; it is kept as a note for
    // the status line.
    const QString unread = RecordedPlay::readContract(board).error;
    m_contractNote = unread.isEmpty() ? QString()
                                      : unread + QStringLiteral(" Par is played until you choose the contract.");
    // The recorded cards are read in the recorded contract's strain; there are none when there is
    // no recorded contract.
    m_recorded = recorded ? RecordedPlay::cards(board, recorded->strain) : QList<int>();
    std::optional<Contract> contract;
    if (!m_recorded.isEmpty())
        contract = recorded;
    else if (const auto analysis = AnalysisTags::read(board); analysis && analysis->hasPar())
        contract = OpeningLeads::defaultContract(*analysis);
    // The table is asked for only when no contract has been found yet and the deal is complete, so
    // that par can be worked out. Its answer comes to tableArrived.
    m_tableRequest = 0;
    if (!contract && deal && deal->isComplete())
        m_tableRequest = m_tableSolver.solve(*deal);
    if (!contract)
        contract = recorded;
    // Strain 0 and South only hold the deal while buildHands makes the buttons; restart builds the
    // play again with the contract.
    m_play = CardPlay(deal.value_or(Deal()), 0, Deck::South);
    buildHands();
    // The fallback stands in when the board gives no contract at all.
    restart(contract.value_or(OpeningLeads::FallbackContract), m_recorded);
    // The keyboard starts on the cards of the player on lead.
    focusCard(0);
}

void PlayWindow::setContract(const Contract &contract)
{
    // This flag keeps a later par answer from replacing the user's choice, and lets restart say
    // the contract at once.
    m_userPickedContract = true;
    m_contractNote.clear();
    playAgainst(contract);
}

void PlayWindow::playAgainst(const Contract &contract)
{
    // The recorded play stays with the contract it was played in.
    const std::optional<Contract> recordedContract = RecordedPlay::contract(m_board);
    // Only strain and declarer must match, so the level may differ. For example, a line played in
    // 4♠ by North is kept for 3♠ by North and dropped for 4♠ by South.
    const bool recordedOne = recordedContract && recordedContract->strain == contract.strain
        && recordedContract->declarer == contract.declarer;
    restart(contract, recordedOne ? m_recorded : QList<int>());
}

void PlayWindow::restart(const Contract &contract, const QList<int> &line)
{
    m_contract = contract;
    m_pickers->showContract(contract);
    m_auction->setPlayedContract(contract);
    m_toTheEnd = false;
    m_wantBest = false;
    m_wantClaim = false;
    m_wantMistake = false;
    // A review of the old line must not write values for the new one.
    m_reviewer.cancel();
    // m_moving stops indexChanged from redrawing on each push and again on setIndex;
    // positionChanged runs once at the end.
    m_moving = true;
    m_undo->clear();
    m_play = CardPlay(m_play.deal(), contract.strain, contract.declarer);
    // A line is loaded only with a complete deal. The copy tests each card and the loading stops
    // at the first card it refuses; the push itself plays the card on m_play through redo.
    if (m_play.deal().isComplete()) {
        CardPlay check = m_play;
        for (const int card : line) {
            if (!check.play(card))
                break;
            m_undo->push(new PlayCardCommand(this, card));
        }
    }
    // Every loaded card is taken back, so the play starts at the lead with the whole line waiting
    // for Redo.
    m_undo->setIndex(0);
    m_undo->setClean();
    m_moving = false;
    if (m_undo->count() > 0)
        m_reviewer.start(wholeLine());
    setStatus(m_undo->count() > 0 ? QStringLiteral("The board's play is loaded: Redo plays it card by card.")
                                  : m_contractNote);
    positionChanged();
    // A contract that stands in until par is known is not said: par is.
    if (m_tableRequest == 0 || m_userPickedContract)
        announceContract();
}

void PlayWindow::announceContract()
{
    QString spoken = contractText(SuitStyle::Letters) + u' '
        + QStringLiteral("%1 leads.").arg(Deck::seatName(m_play.toMove()));
    // With a loaded line, the status text that says Redo plays it is spoken too.
    if (m_undo->count() > 0)
        spoken += u' ' + status();
    // When the cards' values come, every card's name changes at once, and
    // a reader drops what comes amid such a flood of events: the contract
    // waits for them.
    if (m_request != 0) {
        m_contractToSay = spoken;
        return;
    }
    sayContract(spoken);
}

// By value: the text passed may be the waiting one, which this clears.
void PlayWindow::sayContract(QString spoken)
{
    m_contractToSay.clear();
    // After the reader has named the card the focus starts on.
    QTimer::singleShot(AfterFocusSpeech, m_announcer, [announcer = m_announcer, spoken] { announcer->announce(spoken); });
}

// Rebuilds each seat's buttons for the deal in m_play: one row per suit, with the suit's symbol
// and then the seat's cards in rank order.
void PlayWindow::buildHands()
{
    for (int seat : Deck::Clockwise) {
        auto *grid = static_cast<QGridLayout *>(m_hands[seat]->layout());
        // Each item taken from the grid is deleted, together with its widget when it has one.
        while (QLayoutItem *item = grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int suit = 0; suit < Deck::SuitCount; ++suit) {
            auto *symbol = new QLabel(Deck::suitText(suit, SuitStyle::Colour), m_hands[seat]);
            symbol->setStyleSheet(suitInkStyle(suit));
            grid->addWidget(symbol, suit, 0);
            auto *row = new QHBoxLayout;
            row->setSpacing(2);
            grid->addLayout(row, suit, 1);
            for (int rank = 1; rank <= Deck::RankCount; ++rank) {
                const int card = Deck::cardNumber(suit, rank);
                // Only the cards that the deal gives to this seat get a button here.
                if (m_play.deal().seatOfCard[card] != seat)
                    continue;
                auto *cardButton = new QToolButton(m_hands[seat]);
                cardButton->setObjectName(QStringLiteral("PlayCard%1").arg(Deck::cardText(card)));
                cardButton->setFocusPolicy(Qt::StrongFocus);
                cardButton->setMinimumSize(fontMetrics().horizontalAdvance(QStringLiteral("10 \u22121")) + 8,
                                           fontMetrics().height() * 2 + 10);
                // The filter gives the card buttons their arrow and Enter keys (eventFilter).
                cardButton->installEventFilter(this);
                connect(cardButton, &QToolButton::clicked, this, [this, card] { playCard(card); });
                row->addWidget(cardButton);
                // m_cards is indexed by card number, which is how showCards and focusCard reach a
                // card's button.
                m_cards[card] = cardButton;
            }
            row->addStretch(1);
        }
    }
}

// A copy of the values stored for the position on show, or nullopt while they are still unknown.
std::optional<DoubleDummy::PlayValues> PlayWindow::values() const
{
    const DoubleDummy::PlayValues *known = knownValues(m_play.played());
    return known ? std::optional<DoubleDummy::PlayValues>(*known) : std::nullopt;
}

QString PlayWindow::status() const
{
    return m_status->text();
}

// The pointer points into m_known and holds only until m_known changes.
const DoubleDummy::PlayValues *PlayWindow::knownValues(const QList<int> &played) const
{
    const auto found = m_known.constFind(playedText(played));
    return found == m_known.cend() ? nullptr : &*found;
}

bool PlayWindow::playCard(int card)
{
    // An empty reason means the card is legal; otherwise the reason is shown and said, and nothing
    // moves.
    const QString why = m_play.whyNot(card);
    if (!why.isEmpty()) {
        say(why);
        return false;
    }
    const int seat = m_play.toMove();
    // Read before the play, since showCards hides the card once it has been played.
    const bool cardHadFocus = m_cards[card] && m_cards[card]->hasFocus();
    // The card the line goes on with is played again; any other starts a
    // new line from here, and what followed is dropped, which is said.
    const bool alongTheLine = m_undo->canRedo() && cardAt(m_undo->index()) == card;
    // For example, with 10 commands and the index at 6, a new card drops 4.
    const int dropped = alongTheLine ? 0 : m_undo->count() - m_undo->index();
    // The status is set before positionChanged, so that showPosition can put the end of the play
    // over it when this card ends it.
    m_moving = true;
    if (alongTheLine)
        m_undo->redo();
    else
        m_undo->push(new PlayCardCommand(this, card));
    m_moving = false;
    // What the status said was of the position before; a first mistake
    // found there may be gone with the line it was on.
    const QString droppedText = dropped == 0 ? QString()
        : dropped == 1 ? QStringLiteral("A new line of play: the card that followed here is dropped.")
                       : QStringLiteral("A new line of play: the %1 cards that followed here are dropped.").arg(dropped);
    setStatus(droppedText);
    positionChanged();
    // The keyboard goes on with the next player's cards.
    if (cardHadFocus || !focusWidget() || !focusWidget()->isEnabled() || !focusWidget()->isVisible())
        focusCard(0);
    // Played to the end, only the end is said: a card at a time, the
    // reader would still be reading the first tricks when the play is over.
    if (m_toTheEnd && !m_play.finished())
        return true;
    QString spoken;
    if (!m_toTheEnd) {
        spoken = QStringLiteral("%1 plays the %2.").arg(Deck::seatName(seat), Deck::cardName(card));
        // An empty trick right after a card means that card completed a trick, so the winner is
        // that of the last trick done.
        if (m_play.currentTrick().isEmpty()) {
            const int winner = m_play.trickWonBy(m_play.tricksDone() - 1);
            spoken += QStringLiteral(" %1 wins the trick. Declarer %2, defence %3.")
                          .arg(Deck::seatName(winner))
                          .arg(m_play.declarerTricks())
                          .arg(m_play.defenceTricks());
        }
        if (!droppedText.isEmpty())
            spoken += u' ' + droppedText;
    }
    // The end result is said even while playing to the end, and it is then the only thing said.
    if (m_play.finished())
        spoken += (spoken.isEmpty() ? QString() : QStringLiteral(" ")) + endText(SuitStyle::Letters);
    // Said after the reader has named the card the focus came to, which
    // it would otherwise say over this.
    QTimer::singleShot(AfterFocusSpeech, m_announcer, [announcer = m_announcer, spoken] { announcer->announce(spoken); });
    return true;
}

QString PlayWindow::endText(SuitStyle style) const
{
    // The vulnerability counted is that of the declarer's side, from the board's conditions. The
    // Letters style is also passed through spokenContractText, for speech.
    const bool vulnerable = Deck::isVulnerable(m_board.conditions().vulnerability, m_contract.declarer);
    const QString text = QStringLiteral("Declarer took %1: %2.")
                             .arg(tricksWord(m_play.declarerTricks()),
                                  Deck::resultText(m_contract, vulnerable, m_play.declarerTricks(), style));
    return style == SuitStyle::Letters ? Deck::spokenContractText(text) : text;
}

QString PlayWindow::contractText(SuitStyle style) const
{
    const QString text = QStringLiteral("%1: declarer needs %2.")
                             .arg(Deck::contractText(m_contract, style), tricksWord(m_contract.tricksNeeded()));
    return style == SuitStyle::Letters ? Deck::spokenContractText(text) : text;
}

void PlayWindow::playBestCard()
{
    if (m_play.finished())
        return;
    // Held down, the key asks again before the values have come: one card
    // is played for them, never one chosen on another position's values.
    m_wantBest = true;
    // With values already known the card is played now; otherwise valuesArrived calls afterValues
    // when the answer comes.
    if (values())
        afterValues();
}

void PlayWindow::playToTheEnd()
{
    if (m_play.finished())
        return;
    // The flag stays set while afterValues plays one best card after another, and afterValues
    // clears it at the end or when values fail.
    m_toTheEnd = true;
    // The cards go one after another: the focus waits on the status line,
    // where the end is written, rather than hopping from card to card.
    if (QWidget *focused = focusWidget(); focused && std::find(m_cards.cbegin(), m_cards.cend(), focused) != m_cards.cend())
        m_status->setFocus(Qt::OtherFocusReason);
    if (values())
        afterValues();
}

void PlayWindow::goToTrick(int trick)
{
    m_toTheEnd = false;
    // Capped at the line's length, so that a trick past the last card played goes to the end of
    // the line.
    const int index = qMin(trick * 4, m_undo->count());
    // The same index would not move the stack, so there is nothing to show or say.
    if (index == m_undo->index())
        return;
    m_moving = true;
    m_undo->setIndex(index);
    m_moving = false;
    positionChanged();
    m_announcer->announce(m_play.finished() ? QStringLiteral("The end of the play.")
                                            : QStringLiteral("Trick %1, %2 to play.")
                                                  .arg(m_play.tricksDone() + 1)
                                                  .arg(Deck::seatName(m_play.toMove())));
}

int PlayWindow::cardAt(int index) const
{
    // Each command pushed on m_undo is a PlayCardCommand, so the cast holds. The index must be
    // within 0 to count() − 1.
    return static_cast<const PlayCardCommand *>(m_undo->command(index))->card();
}

// Replays every command, including those above the index, so the result is the whole line as far
// as Redo reaches, not just the position on show.
CardPlay PlayWindow::wholeLine() const
{
    CardPlay whole(m_play.deal(), m_contract.strain, m_contract.declarer);
    for (int i = 0; i < m_undo->count(); ++i)
        whole.play(cardAt(i));
    return whole;
}

// report.before gets the values of each position from the lead on, stopping at the first position
// without good values. before[i] therefore always belongs to card i. For example, with positions 0
// to 6 known and 7 not, before has 7 entries even when later ones are known.
DoubleDummy::PlayReport PlayWindow::report() const
{
    DoubleDummy::PlayReport report{wholeLine(), {}};
    const QList<int> &line = report.play.played();
    for (qsizetype i = 0; i < line.size(); ++i) {
        const DoubleDummy::PlayValues *known = knownValues(line.first(i));
        if (!known || !known->ok())
            break;
        report.before << *known;
    }
    return report;
}

void PlayWindow::goToFirstMistake()
{
    m_toTheEnd = false;
    const DoubleDummy::PlayReport review = report();
    // Negative when no card among those with values gave a trick away.
    const int index = review.firstMistake();
    if (index >= 0) {
        m_moving = true;
        m_undo->setIndex(index);
        m_moving = false;
        positionChanged();
        const int card = review.play.played().at(index);
        const DoubleDummy::PlayValues &there = review.before.at(index);
        // After the jump the card of the mistake is the next to be played, so toMove() is the
        // player who made it.
        const bool declarerSide = Deck::sameSide(m_play.toMove(), m_contract.declarer);
        const int cost = review.cost(index);
        const QList<int> bestCards = review.bestCards(index);
        QStringList best;
        for (const int bestCard : bestCards)
            best << Deck::cardText(bestCard, SuitStyle::Colour);
        setStatus(QStringLiteral("First mistake: trick %1, %2 %3 (declarer %4) gave away %5; best was %6 "
                                 "(declarer %7).")
                      .arg(m_play.tricksDone() + 1)
                      .arg(seatOwn(m_play.toMove()), Deck::cardText(card, SuitStyle::Colour))
                      .arg(there.valueOf(card))
                      .arg(tricksWord(cost), best.join(QStringLiteral(", ")))
                      .arg(there.best(declarerSide)));
        m_announcer->announce(QStringLiteral("First mistake: trick %1, %2 %3 gave away %4. Best was the %5.")
                                  .arg(m_play.tricksDone() + 1)
                                  .arg(seatOwn(m_play.toMove()), Deck::cardName(card), tricksWord(cost))
                                  .arg(Deck::cardName(bestCards.first())));
        // The focus goes to the card of the mistake, so the keyboard starts where the trick was
        // lost.
        if (m_cards[card])
            m_cards[card]->setFocus();
        return;
    }
    // Fewer values than cards means that report() stopped early, so the answer waits for the
    // review; finished calls this again through m_wantMistake.
    if (review.before.size() < review.play.played().size()) {
        // Cards played before their values came, behind which a mistake may
        // hide: the whole line is looked through, and the answer follows.
        m_wantMistake = true;
        m_reviewer.start(review.play);
        setStatus(QStringLiteral("Looking through the play for its first mistake\u2026"));
        return;
    }
    say(m_undo->count() == 0 ? QStringLiteral("No card has been played.")
                             : QStringLiteral("No card of this play gave away a trick."));
}

void PlayWindow::claimTheRest()
{
    m_toTheEnd = false;
    if (m_play.finished()) {
        say(QStringLiteral("Every card has been played."));
        return;
    }
    const std::optional<DoubleDummy::PlayValues> known = values();
    if (!known) {
        // afterValues calls claimTheRest again once the values for this position come.
        m_wantClaim = true;
        setStatus(QStringLiteral("Working out the claim\u2026"));
        return;
    }
    if (!known->ok()) {
        say(known->error);
        return;
    }
    // left is the number of tricks still to play, and all is what declarer would have if the claim
    // held.
    const int left = Deck::TrickCount - m_play.tricksDone();
    const int all = m_play.declarerTricks() + left;
    // best() counts declarer's tricks over the whole deal with best play from here. For example, 9
    // tricks done with declarer on 6 gives left 4 and all 10; a best of 9 makes the claim fail,
    // and declarer takes 4 − (10 − 9) = 3 of the 4, 9 in all.
    const int withBestDefence = known->best(Deck::sameSide(m_play.toMove(), m_contract.declarer));
    if (withBestDefence == all) {
        say(QStringLiteral("Declarer claims the remaining %1. The claim is good: declarer takes them all against "
                           "any defence.")
                .arg(tricksWord(left)));
    } else {
        say(QStringLiteral("Declarer claims the remaining %1. The claim is not good: against the best defence "
                           "declarer takes %2 of them, %3 in all.")
                .arg(tricksWord(left))
                .arg(left - (all - withBestDefence))
                .arg(withBestDefence));
    }
}

QString PlayWindow::pbnPlay() const
{
    // Only the cards up to the position on show, since m_play holds nothing above the stack's
    // index.
    return RecordedPlay::section(m_play);
}

QString PlayWindow::handviewerLink() const
{
    // The board with the cards up to the position on show, as an encoded link.
    return QString::fromLatin1(Lin::handviewerUrl(RecordedPlay::withPlay(m_board, m_play)).toEncoded());
}

void PlayWindow::positionChanged()
{
    // A card name half typed at the old position starts again.
    m_typed.clear();
    // An answer to a request made before this point no longer matches and is ignored by
    // valuesArrived.
    m_request = 0;
    // The solver is asked only for an unfinished position with a complete deal and unknown values;
    // in every other case any work under way is stopped.
    if (!m_play.finished() && m_play.deal().isComplete() && !values())
        m_request = m_solver.solvePlay(m_play);
    else
        m_solver.stop();
    showPosition();
    // Known values are acted on through the event loop, not at once: the caller, such as playCard,
    // finishes and speaks first. Playing to the end on known values does not nest one playCard
    // inside another, and values() is checked again in case the position has moved.
    if (values())
        QMetaObject::invokeMethod(this, [this] {
            if (values()) {
                afterValues();
                emit valuesShown();
            }
        }, Qt::QueuedConnection);
}

void PlayWindow::valuesArrived(quint64 request, const DoubleDummy::PlayValues &values)
{
    // An answer for a position that is no longer on show is dropped.
    if (request != m_request)
        return;
    m_request = 0;
    // Stored under the position on show, which must be the one asked for, since any move resets
    // m_request.
    m_known.insert(playedText(m_play.played()), values);
    if (!values.ok())
        setStatus(values.error);
    showPosition();
    // The contract held back by announceContract is said now that the flood of new card names has
    // been sent.
    if (!m_contractToSay.isEmpty())
        sayContract(m_contractToSay);
    afterValues();
    emit valuesShown();
}

void PlayWindow::tableArrived(quint64 request, const DoubleDummy::Analysis &analysis)
{
    // An old table answer, for example one from a previous board, is dropped.
    if (request != m_tableRequest)
        return;
    m_tableRequest = 0;
    // Par for the board's own dealer and vulnerability, unless the user has
    // chosen a contract or started playing.
    if (m_userPickedContract || m_undo->count() > 0)
        return;
    const BoardConditions conditions = m_board.conditions();
    // With a par contract the board is played in it; otherwise the contract that restart did not
    // say is said now.
    if (analysis.ok() && !analysis.parFor(conditions.vulnerability, conditions.dealer).contracts.isEmpty())
        playAgainst(OpeningLeads::defaultContract(analysis, conditions.vulnerability, conditions.dealer));
    else
        announceContract();
}

void PlayWindow::afterValues()
{
    const std::optional<DoubleDummy::PlayValues> known = values();
    // Failed values or the end of the play cancels a waiting best card and play to the end, so
    // neither can act on a later position.
    if (!known || !known->ok() || m_play.finished()) {
        m_wantBest = m_toTheEnd = false;
        return;
    }
    if (std::exchange(m_wantClaim, false))
        claimTheRest();
    // Plays one card. Playing to the end, the next card comes when this card's position has its
    // values, through positionChanged or valuesArrived.
    if (std::exchange(m_wantBest, false) || m_toTheEnd)
        playCard(firstBest(*known, Deck::sameSide(m_play.toMove(), m_contract.declarer)));
    if (m_play.finished())
        m_toTheEnd = false;
}

void PlayWindow::showPosition()
{
    const int mover = m_play.toMove();
    m_contractLine->setText(contractText(SuitStyle::Colour));
    m_contractLine->setAccessibleName(contractText(SuitStyle::Letters));
    m_score->setText(QStringLiteral("Declarer %1, defence %2").arg(m_play.declarerTricks()).arg(m_play.defenceTricks()));
    m_score->setAccessibleName(QStringLiteral("Tricks so far: declarer %1, defence %2.")
                                   .arg(m_play.declarerTricks())
                                   .arg(m_play.defenceTricks()));
    for (int seat : Deck::Clockwise) {
        QString title = Deck::seatName(seat);
        // The dummy is the declarer's partner.
        if (seat == Deck::partner(m_contract.declarer))
            title += QStringLiteral(", dummy");
        else if (seat == m_contract.declarer)
            title += QStringLiteral(", declarer");
        if (seat == mover)
            title += QStringLiteral(" \u2013 to play");
        m_hands[seat]->setTitle(title);
    }
    showCards();
    showTrick();
    showTricksList();
    // These three are disabled when toMove() gives 0.
    m_best->setEnabled(mover != 0);
    m_toEnd->setEnabled(mover != 0);
    m_claim->setEnabled(mover != 0);
    m_undoButton->setEnabled(m_undo->canUndo());
    m_redoButton->setEnabled(m_undo->canRedo());
    m_mistake->setEnabled(m_undo->count() > 0);
    // Once every card is played, the status always shows the result, over anything set before.
    if (m_play.finished())
        setStatus(endText(SuitStyle::Colour));
}

QString PlayWindow::cardSpoken(int card) const
{
    QString name = Deck::cardName(card);
    // The first letter is made capital, since the name starts the button's spoken text.
    name[0] = name[0].toUpper();
    const std::optional<DoubleDummy::PlayValues> known = values();
    // -1 stands for no value, both while values are unknown and when valueOf has none for the
    // card; either way the name is said alone.
    const int value = known ? known->valueOf(card) : -1;
    if (value < 0)
        return name;
    const int cost = known->cost(card, Deck::sameSide(m_play.toMove(), m_contract.declarer));
    QString spoken = QStringLiteral("%1: %2, %3").arg(name, tricksWord(value),
                                                       OpeningLeads::resultText(m_contract.level, Deck::TrickCount - value));
    if (cost > 0)
        spoken += QStringLiteral(", gives away %1").arg(tricksWord(cost));
    return spoken;
}

// Sets each card's visibility, enabled state, caption, look and spoken name from the position and
// its known values.
void PlayWindow::showCards()
{
    // A card in focus that can no longer be played hands the focus to the
    // cards of the player to move, not to whatever follows it.
    QWidget *focused = focusWidget();
    const bool cardFocused = focused && std::find(m_cards.cbegin(), m_cards.cend(), focused) != m_cards.cend();
    const QList<int> legal = m_play.legalCards();
    // The cards to play are ready before the focus moves to them, and the
    // focus moves before its card goes: it never passes through another
    // control on the way, which a screen reader would read out.
    for (const int card : legal) {
        m_cards[card]->setVisible(true);
        m_cards[card]->setEnabled(true);
    }
    // A card's place in m_cards is its card number, so the position of the focused button is the
    // card to look for among the legal ones.
    if (cardFocused && !legal.contains(int(std::find(m_cards.cbegin(), m_cards.cend(), focused) - m_cards.cbegin())))
        focusCard(0);
    const std::optional<DoubleDummy::PlayValues> known = values();
    const bool declarerSide = Deck::sameSide(m_play.toMove(), m_contract.declarer);
    // Card numbers run from 1; a card without a button is skipped.
    for (int card = 1; card <= Deck::CardCount; ++card) {
        QToolButton *button = m_cards[card];
        if (!button)
            continue;
        // Played cards are hidden, so a hand shows only what it still holds.
        button->setVisible(m_play.inHand(card));
        const bool isLegal = legal.contains(card);
        button->setEnabled(isLegal);
        QString text = Deck::rankCaption(Deck::rankOfCard(card));
        CardLook look = isLegal ? CardLook::Playable : CardLook::NotPlayable;
        if (isLegal) {
            const int value = known && known->ok() ? known->valueOf(card) : -1;
            if (value < 0) {
                // An ellipsis stands for a value not known yet.
                text += QStringLiteral("\n\u2026");
            } else {
                const int cost = known->cost(card, declarerSide);
                // For example, a value of 9 with a cost of 1 shows "9 −1" under the rank in the
                // Costly look; with a cost of 0 it shows "9" in the Best look.
                text += u'\n' + QString::number(value);
                if (cost > 0)
                    text += QStringLiteral(" \u2212%1").arg(cost);
                look = cost > 0 ? CardLook::Costly : CardLook::Best;
            }
        }
        const QString style = cardStyle(look, Deck::isRedSuit(Deck::suitOfCard(card)));
        // A style sheet set again costs a new style for the button, however
        // little changed; most cards stay as they were from one card to the
        // next.
        if (button->text() != text)
            button->setText(text);
        if (button->styleSheet() != style)
            button->setStyleSheet(style);
        // Not while playing to the end: the names would change by the
        // dozen with every card, for nobody to hear.
        if (m_toTheEnd && !m_play.finished())
            continue;
        // Each name is set only when it changes, so a reader is not told of names that stay the
        // same.
        const QString spoken = cardSpoken(card);
        if (button->accessibleName() != spoken)
            button->setAccessibleName(spoken);
    }
}

void PlayWindow::showTrick()
{
    QList<int> shown = m_play.currentTrick();
    int leader = m_play.trickLeader();
    // Between tricks the completed trick stays on show until the next lead.
    const bool lastTrick = shown.isEmpty() && m_play.tricksDone() > 0;
    if (lastTrick) {
        // The last complete trick is its four cards in the play; its leader is whoever held its
        // first card.
        shown = m_play.played().mid((m_play.tricksDone() - 1) * 4, 4);
        leader = m_play.holder(shown.first());
    }
    for (int seat : Deck::Clockwise)
        m_trickCards[seat]->clear();
    int seat = leader;
    for (const int card : std::as_const(shown)) {
        m_trickCards[seat]->setText(Deck::cardText(card, SuitStyle::Colour));
        m_trickCards[seat]->setStyleSheet(suitInkStyle(Deck::suitOfCard(card)));
        // Cards go round clockwise from the leader, each into its player's place.
        seat = Deck::nextSeat(seat);
    }
    if (m_play.finished())
        m_trickCaption->setText(QStringLiteral("The play is over."));
    else if (lastTrick)
        m_trickCaption->setText(QStringLiteral("Trick %1 to %2; %3 leads.")
                                    .arg(m_play.tricksDone())
                                    .arg(Deck::seatName(m_play.trickWonBy(m_play.tricksDone() - 1)),
                                         Deck::seatName(m_play.toMove())));
    else
        m_trickCaption->setText(QStringLiteral("Trick %1: %2 to play.")
                                    .arg(m_play.tricksDone() + 1)
                                    .arg(Deck::seatName(m_play.toMove())));
}

void PlayWindow::showTricksList()
{
    // Blocked so that clearing and refilling the list does not fire currentRowChanged, which would
    // move the play to a trick.
    const QSignalBlocker blocker(m_tricks);
    m_tricks->clear();
    const DoubleDummy::PlayReport review = report();
    CardPlay line(m_play.deal(), m_contract.strain, m_contract.declarer);
    new QListWidgetItem(QStringLiteral("Start: %1 leads").arg(Deck::seatName(line.toMove())), m_tricks);
    QString text;
    QString spoken;
    // The whole line is listed, including cards above the index, which can still be played again.
    for (int i = 0; i < m_undo->count(); ++i) {
        const int card = cardAt(i);
        if (line.currentTrick().isEmpty()) {
            text = QStringLiteral("Trick %1:").arg(line.tricksDone() + 1);
            spoken = text;
        }
        const int seat = line.toMove();
        line.play(card);
        const int cost = review.cost(i);
        text += u' ' + Deck::cardText(card, SuitStyle::Colour) + (cost > 0 ? QStringLiteral(" (\u2212%1)").arg(cost) : QString());
        spoken += QStringLiteral(" %1 %2%3,").arg(Deck::seatName(seat), Deck::cardName(card),
                                                  cost > 0 ? QStringLiteral(" giving away %1").arg(tricksWord(cost)) : QString());
        // A row is added when a trick is complete, and also for a trick still unfinished at the
        // end of the line.
        if (line.currentTrick().isEmpty() || i + 1 == m_undo->count()) {
            if (line.currentTrick().isEmpty()) {
                const QString winner = Deck::seatName(line.trickWonBy(line.tricksDone() - 1));
                text += QStringLiteral(", %1").arg(winner);
                spoken += QStringLiteral(" won by %1.").arg(winner);
            }
            auto *item = new QListWidgetItem(text, m_tricks);
            item->setData(Qt::AccessibleTextRole, spoken);
            // A trick with any card at or past the index is not yet played in the position on
            // show, so it is greyed.
            if (i >= m_undo->index())
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        }
    }
    // The trick under way, else the last one done.
    const int row = m_play.tricksDone() + (m_play.currentTrick().isEmpty() ? 0 : 1);
    // Capped at the last row, since the list may end before the row worked out.
    m_tricks->mark(qMin(row, m_tricks->count() - 1));
}

void PlayWindow::say(const QString &text)
{
    // Shown and said together.
    setStatus(text);
    m_announcer->announce(text);
}

void PlayWindow::setStatus(const QString &text)
{
    m_status->setText(text);
    // The spoken name follows the text, so the reader reads what is on show.
    m_status->setAccessibleName(text);
}

// Moves the focus by step among the legal cards, counting from the focused card, or from the first
// when none has the focus; 0 focuses that card itself.
void PlayWindow::focusCard(int step)
{
    const QList<int> legal = m_play.legalCards();
    if (legal.isEmpty())
        return;
    qsizetype at = 0;
    for (qsizetype i = 0; i < legal.size(); ++i) {
        if (m_cards[legal[i]] && m_cards[legal[i]]->hasFocus())
            at = i;
    }
    // Wraps at both ends. For example, with three legal cards and the first focused, a step of -1
    // gives (0 − 1 + 3) % 3 = 2, the last card.
    at = (at + step + legal.size()) % legal.size();
    if (m_cards[legal[at]])
        m_cards[legal[at]]->setFocus(Qt::OtherFocusReason);
}

bool PlayWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the card buttons are filtered. Arrows move along the legal cards of the player to move
    // rather than along the widgets, and Enter plays the card.
    if (event->type() == QEvent::KeyPress && qobject_cast<QToolButton *>(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            focusCard(-1);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            focusCard(1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            static_cast<QToolButton *>(watched)->click();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PlayWindow::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text().trimmed().toUpper();
    // Only one printable key without Ctrl or Alt, while cards remain, takes part in typing a
    // card's name; anything else goes to the base class.
    if (typed.size() != 1 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || m_play.finished()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // "SQ", "Q" or "10" plays the card it names once no other legal card
    // fits; a key that fits nothing starts the name again.
    m_typed += typed;
    // A name that fits exactly one card, but a card that may not be played, is refused with the
    // reason, and the name starts again.
    if (const int card = Deck::cardOfText(m_typed); card && !m_play.legalCards().contains(card)) {
        m_typed.clear();
        say(m_play.whyNot(card));
        event->accept();
        return;
    }
    QList<int> named = m_play.legalCardsNamed(m_typed);
    // A name that fits nothing starts again from this key alone, except "1", which is kept as the
    // start of "10".
    if (named.isEmpty() && m_typed != QLatin1String("1")) {
        m_typed = typed;
        named = m_play.legalCardsNamed(m_typed);
    }
    // Exactly one fit plays the card; several fits wait for the next key.
    if (named.size() == 1) {
        m_typed.clear();
        playCard(named.first());
    } else if (m_typed.size() > 2) {
        m_typed.clear();
    }
    event->accept();
}
