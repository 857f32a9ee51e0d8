/*
 * Builds an auction call by call, from the call buttons, from the typed call line, or from Take
 * Back and Backspace, then shows it and speaks it. Each entry path ends in add, alertLast or
 * takeBack. When one of them changes m_auction, it redraws through showAuction, speaks through the
 * Announcer and emits auctionEdited with a step name for the owner. A refusal changes nothing but
 * the message and what is spoken. setAuction and showBoard replace the auction without speaking. A
 * non-empty m_locked turns every entry path into a refusal until another auction is set.
 */
#include "biddingbox.h"

#include "announcer.h"
#include "boardauction.h"
#include "suitink.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The columns of the auction, West first as players write it.
constexpr int Columns[Deck::SeatCount] = {Deck::West, Deck::North, Deck::East, Deck::South};

// True when the seat's side is vulnerable: NS covers North and South, EW the other two seats; the
// return after the switch covers any value outside the four named ones.
bool vulnerable(int seat, Deck::Vulnerability vulnerability)
{
    switch (vulnerability) {
    case Deck::Vulnerability::None: return false;
    case Deck::Vulnerability::NS: return Deck::isNorthSouth(seat);
    case Deck::Vulnerability::EW: return !Deck::isNorthSouth(seat);
    case Deck::Vulnerability::All: return true;
    }
    return false;
}

// A call as the box writes it: a bid in suit symbols, its alert marked.
QString shownCall(const MadeCall &made)
{
    // The text is escaped before the span is wrapped round it, so the span's own markup survives
    // and the call text cannot break the table.
    QString text = Deck::callText(made.call, SuitStyle::Colour).toHtmlEscaped();
    // The same test as the button palette uses, notrump ruled out before isRedSuit is asked, so
    // the table and the buttons colour the same bids.
    if (made.call.isBid() && made.call.strain != Deck::NoTrump && Deck::isRedSuit(made.call.strain))
        text = QStringLiteral("<span style=\"%1\">%2</span>").arg(suitInkStyle(made.call.strain), text);
    if (made.alerted)
        text += u'!';
    return text;
}

// What the call line holds, taken apart: the calls before a "!", the last
// alerted when there is one, and what follows the "!" as its explanation.
struct Typed {
    // Each call read, in typed order; only the last one can take the alert from a "!".
    QList<MadeCall> calls;
    bool alertOnly = false;      // a "!" with no call before it
    // Set when nothing should be entered; readTyped returns at once, and calls may still hold the
    // words read before the bad one, which enter never adds.
    QString error;
};

// Only the first "!" splits the text: "1C 2H! shows hearts" gives 1C plain and 2H alerted with
// "shows hearts", and a second "!" lands in the explanation. With nothing after the "!", the
// explanation field's text is used instead.
Typed readTyped(const QString &text, const QString &fieldExplanation)
{
    Typed typed;
    const qsizetype bang = text.indexOf(u'!');
    const QString callsText = bang < 0 ? text : text.left(bang);
    const QString explanation = bang < 0 ? QString() : text.mid(bang + 1).trimmed();
    // Only spaces separate words, and runs of them are skipped.
    const QStringList words = callsText.split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        QString why;
        const std::optional<Call> call = Deck::readCall(word, &why);
        if (!call) {
            // readCall's own reason wins; the generic sentence is used only when it gives none.
            typed.error = why.isEmpty() ? QStringLiteral("\"%1\" is not a call.").arg(word) : why;
            return typed;
        }
        typed.calls.append(MadeCall{*call, false, {}});
    }
    if (bang >= 0) {
        const QString said = explanation.isEmpty() ? fieldExplanation.trimmed() : explanation;
        // A bare "!" yields one placeholder with a default Call; enter sees alertOnly and uses
        // only its explanation, never that call.
        if (typed.calls.isEmpty()) {
            typed.alertOnly = true;
            typed.calls.append(MadeCall{Call{}, true, said});
        } else {
            typed.calls.last().alerted = true;
            typed.calls.last().explanation = said;
        }
    } else if (typed.calls.isEmpty()) {
        // Blank text with no "!" is an error, so Enter on an empty line adds nothing.
        typed.error = QStringLiteral("Type a call: 1NT, 2H, P, X or XX.");
    }
    return typed;
}

}

BiddingBox::BiddingBox(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BiddingBox"));
    setAccessibleName(QStringLiteral("Bidding box"));
    // The announcer is what speaks each call, turn and refusal.
    m_announcer = new Announcer(this);

    m_turn = new QLabel(this);
    m_turn->setObjectName(QStringLiteral("BiddingTurn"));
    m_vulnerable = new QLabel(this);
    m_vulnerable->setObjectName(QStringLiteral("BiddingVulnerable"));
    auto *top = new QHBoxLayout;
    top->addWidget(m_turn, 1);
    top->addWidget(m_vulnerable);

    m_calls = new QLabel(this);
    m_calls->setObjectName(QStringLiteral("BiddingCalls"));
    m_calls->setTextFormat(Qt::RichText);

    // The buttons are for the mouse; the keyboard types on the line, which
    // is one stop of Tab instead of thirty-eight.
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    // Each button's call is kept in m_buttons as well as in its click handler; showAuction walks
    // that list to enable the buttons, and button() searches it.
    auto addButton = [this, grid](const Call &call, int row, int column, int span) {
        auto *button = new QPushButton(Deck::callText(call, SuitStyle::Colour), this);
        // The object name uses callText with no style given, so tests find a button by that text
        // rather than by the symbols it shows.
        button->setObjectName(QStringLiteral("Call") + Deck::callText(call));
        button->setAccessibleName(Deck::spokenCall(call));
        // ClickFocus keeps the buttons out of the Tab chain, as the note above asks.
        button->setFocusPolicy(Qt::ClickFocus);
        // Red for hearts and diamonds while the call can be made; a refused
        // one greys like the rest, or the red bids would look open to a
        // call they cannot take.
        if (call.isBid() && call.strain != Deck::NoTrump && Deck::isRedSuit(call.strain)) {
            QPalette palette = button->palette();
            // Only the Active and Inactive groups get the red; Disabled keeps the style's grey, as
            // the note says.
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
                palette.setColor(group, QPalette::ButtonText, suitInk(call.strain));
            button->setPalette(palette);
        }
        // The call is captured by value, so each button makes its own call through makeCall and
        // the Alert box.
        connect(button, &QPushButton::clicked, this, [this, call] { makeCall(call); });
        grid->addWidget(button, row, column, 1, span);
        m_buttons.append({call, button});
    };
    // Columns follow this array and rows follow the level: row 0 holds the 1-level bids, and row 6
    // holds the 7-level bids, 35 in all.
    constexpr int Strains[Deck::StrainCount] = {3, 2, 1, 0, Deck::NoTrump};   // clubs up to notrump
    for (int level = 1; level <= 7; ++level) {
        for (int column = 0; column < Deck::StrainCount; ++column)
            addButton(Call::bid(level, Strains[column]), level - 1, column, 1);
    }
    // Row 7 holds Pass across three columns, then Double and Redouble: 35 bids and 3 calls, 38
    // buttons.
    addButton(Call{Call::Kind::Pass}, 7, 0, 3);
    addButton(Call{Call::Kind::Double}, 7, 3, 1);
    addButton(Call{Call::Kind::Redouble}, 7, 4, 1);

    m_line = new QLineEdit(this);
    m_line->setObjectName(QStringLiteral("BiddingCallLine"));
    m_line->setAccessibleName(QStringLiteral("Call"));
    m_line->setPlaceholderText(QStringLiteral("1N, 2H, P, X, XX; ! to alert"));
    // The filter turns Backspace, Undo and Redo on the empty line into auction steps; see
    // eventFilter.
    m_line->installEventFilter(this);
    auto *lineLabel = new QLabel(QStringLiteral("Ca&ll:"), this);
    lineLabel->setBuddy(m_line);
    // On success the line clears for the next call; on a refusal its text stays, selected, so
    // typing replaces it.
    connect(m_line, &QLineEdit::returnPressed, this, [this] {
        if (enter(m_line->text()))
            m_line->clear();
        else
            m_line->selectAll();
    });

    m_alert = new QCheckBox(QStringLiteral("Aler&t the next call"), this);
    m_alert->setObjectName(QStringLiteral("BiddingAlert"));
    m_explanation = new QLineEdit(this);
    m_explanation->setObjectName(QStringLiteral("BiddingExplanation"));
    m_explanation->setAccessibleName(QStringLiteral("Explanation of the alert"));
    auto *explanationLabel = new QLabel(QStringLiteral("E&xplanation:"), this);
    explanationLabel->setBuddy(m_explanation);
    m_takeBack = new QPushButton(QStringLiteral("Ta&ke Back"), this);
    m_takeBack->setObjectName(QStringLiteral("BiddingTakeBack"));
    m_takeBack->setAccessibleDescription(QStringLiteral("Takes the last call back; Backspace on the empty call "
                                                        "line does the same."));
    connect(m_takeBack, &QPushButton::clicked, this, [this] { takeBack(); });

    auto *entry = new QGridLayout;
    entry->addWidget(lineLabel, 0, 0);
    entry->addWidget(m_line, 0, 1);
    entry->addWidget(m_takeBack, 0, 2);
    entry->addWidget(m_alert, 1, 0, 1, 3);
    entry->addWidget(explanationLabel, 2, 0);
    entry->addWidget(m_explanation, 2, 1, 1, 2);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("BiddingMessage"));
    m_message->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_calls);
    layout->addLayout(grid);
    layout->addLayout(entry);
    layout->addWidget(m_message);

    // Tab runs from the line to Take Back, the Alert box and the explanation; the focus proxy
    // hands focus given to the box to the line.
    setTabOrder(m_line, m_takeBack);
    setTabOrder(m_takeBack, m_alert);
    setTabOrder(m_alert, m_explanation);
    setFocusProxy(m_line);
    showAuction();
}

// Returns early when nothing changed, so an old refusal message stays on show. Otherwise the
// message becomes the lock reason, and an empty reason clears an old refusal.
void BiddingBox::setAuction(const Auction &auction, Deck::Vulnerability vulnerability, const QString &locked)
{
    if (auction == m_auction && vulnerability == m_vulnerability && locked == m_locked)
        return;
    m_auction = auction;
    m_vulnerability = vulnerability;
    m_locked = locked;
    m_message->setText(locked);
    showAuction();
}

// There are three cases. A board with no auction section starts an empty, unlocked auction from
// its dealer. A readable, finished section is shown unlocked. An unreadable one, or one marked
// Continued, shows what was read, locked with the reason.
void BiddingBox::showBoard(const RecordBoard *board)
{
    if (!board) {
        setAuction(Auction(), Deck::Vulnerability::None, QStringLiteral("No board is selected."));
        return;
    }
    const BoardAuction::Reading reading = BoardAuction::read(*board);
    if (!reading.present) {
        setAuction(Auction(board->dealer()), board->vulnerability());
        return;
    }
    QString locked;
    if (!reading.ok())
        locked = QStringLiteral("The board's auction cannot be read (line %1: %2); mend it in the file to bid here.")
                     .arg(QString::number(reading.line), reading.error);
    else if (reading.ending == BoardAuction::Ending::Continued)
        locked = QStringLiteral("The board's auction goes on beyond the calls it gives; it is not entered here.");
    setAuction(reading.auction, board->vulnerability(), locked);
}

void BiddingBox::writeAuction(RecordBoard &board, const Auction &auction)
{
    // The board is read again only for what its section kept beyond the calls, so writing the
    // auction back does not drop it.
    BoardAuction::write(board, auction, BoardAuction::read(board).kept);
}

QPushButton *BiddingBox::button(const Call &call) const
{
    // A linear search over the 38 buttons; nullptr for a call that has no button.
    for (const auto &[made, button] : m_buttons) {
        if (made == call)
            return button;
    }
    return nullptr;
}

// The lock is checked here as well as by the greyed buttons, since any caller can reach makeCall.
// The explanation is read only when the Alert box is ticked.
bool BiddingBox::makeCall(const Call &call)
{
    if (isLocked())
        return false;
    const bool alerted = m_alert->isChecked();
    return add({MadeCall{call, alerted, alerted ? m_explanation->text().trimmed() : QString()}});
}

bool BiddingBox::enter(const QString &typed)
{
    if (isLocked()) {
        refuse(m_locked, m_locked);
        return false;
    }
    const Typed read = readTyped(typed, m_explanation->text());
    if (!read.error.isEmpty()) {
        refuse(read.error, read.error);
        return false;
    }
    // A bare "!" changes the alert of the last call already made and adds no call.
    if (read.alertOnly)
        return alertLast(read.calls.first().explanation);
    QList<MadeCall> calls = read.calls;
    // The Alert box marks the first call typed, as it does the next one clicked.
    if (m_alert->isChecked() && !calls.first().alerted)
        calls.first() = MadeCall{calls.first().call, true, m_explanation->text().trimmed()};
    return add(calls);
}

// Works on a copy, so m_auction takes only the calls before the first refused one. The seat is
// read before each add because add moves the turn on.
bool BiddingBox::add(const QList<MadeCall> &calls)
{
    Auction after = m_auction;
    QStringList spoken;
    QStringList shown;
    QString refused;
    for (const MadeCall &made : calls) {
        const int seat = after.toCall();
        if (!after.allows(made.call)) {
            refused = after.refusal(made.call, SuitStyle::Colour);
            // The refusal is spoken after the calls already accepted, with its bids said as calls.
            spoken << Deck::spokenBids(refused);
            break;
        }
        after.add(made);
        spoken << Deck::spokenMadeCall(seat, made);
        shown << Deck::callText(made.call, SuitStyle::Colour) + (made.alerted ? QStringLiteral("!") : QString());
    }
    // The calls before a refused one stand, as if made one by one.
    if (!shown.isEmpty()) {
        // The Alert box and explanation are cleared only when something was added, so a refused
        // first call keeps them for the retry.
        m_auction = after;
        m_alert->setChecked(false);
        m_explanation->clear();
        showAuction();
    }
    m_message->setText(refused);
    // The turn is spoken only when nothing was refused; after a refusal the rule's sentence is the
    // last thing said.
    m_announcer->announce(refused.isEmpty() ? spoken.join(u' ') + u' ' + spokenTurn() : spoken.join(u' '));
    if (!shown.isEmpty())
        emit auctionEdited(m_auction, QStringLiteral("Call %1").arg(shown.join(u' ')));
    // False when any call was refused, even if the calls before it stand.
    return refused.isEmpty();
}

// The call is rebuilt by taking it back and adding it again with the alert, on a copy; allows is
// not asked again.
bool BiddingBox::alertLast(const QString &explanation)
{
    if (m_auction.isEmpty()) {
        refuse(QStringLiteral("There is no call to alert yet."), QStringLiteral("There is no call to alert yet."));
        return false;
    }
    // The seat of the last call, read for the spoken sentence before the auction is rebuilt.
    const int seat = m_auction.seatOfCall(m_auction.calls().size() - 1);
    MadeCall last = m_auction.calls().last();
    last.alerted = true;
    last.explanation = explanation;
    Auction after = m_auction;
    after.takeBack();
    after.add(last);
    m_auction = after;
    m_explanation->clear();
    edited(QStringLiteral("Alert %1").arg(Deck::callText(last.call, SuitStyle::Colour)),
           Deck::spokenMadeCall(seat, last));
    return true;
}

// Both refusals go through refuse, so Backspace on an empty line with no calls still says why
// nothing happened.
bool BiddingBox::takeBack()
{
    if (isLocked()) {
        refuse(m_locked, m_locked);
        return false;
    }
    if (m_auction.isEmpty()) {
        refuse(QStringLiteral("There is no call to take back."), QStringLiteral("There is no call to take back."));
        return false;
    }
    // The seat and the call are read before takeBack removes them, for the step name and the
    // sentence.
    const int seat = m_auction.seatOfCall(m_auction.calls().size() - 1);
    const Call last = m_auction.calls().last().call;
    m_auction.takeBack();
    edited(QStringLiteral("Take Back %1").arg(Deck::callText(last, SuitStyle::Colour)),
           QStringLiteral("%1's %2 taken back.").arg(Deck::seatName(seat), Deck::spokenCall(last)));
    return true;
}

void BiddingBox::announceTurn(const QString &before)
{
    // The steps are named with suit symbols, which a reader names as
    // symbols: their bids are said as calls.
    m_announcer->announce(Deck::spokenBids(before) + u' ' + spokenTurn());
}

// The shared tail of alertLast and takeBack: it clears an old refusal, redraws, speaks the step
// and then the turn, and tells the owner.
void BiddingBox::edited(const QString &what, const QString &spoken)
{
    m_message->clear();
    showAuction();
    m_announcer->announce(spoken + u' ' + spokenTurn());
    emit auctionEdited(m_auction, what);
}

// Only the message and what is spoken change; the auction and the call line stay as they are.
void BiddingBox::refuse(const QString &shown, const QString &spoken)
{
    m_message->setText(shown);
    m_announcer->announce(spoken);
}

QString BiddingBox::spokenTurn() const
{
    // Passed out is tested first, so an auction of passes is never asked for a contract. The
    // contract is written in letters for spokenContractText.
    if (m_auction.passedOut())
        return QStringLiteral("Passed out.");
    if (const std::optional<Contract> contract = m_auction.contract())
        return QStringLiteral("Contract: %1.").arg(Deck::spokenContractText(Deck::contractText(*contract, SuitStyle::Letters)));
    return QStringLiteral("%1 to call.").arg(Deck::seatName(m_auction.toCall()));
}

void BiddingBox::showAuction()
{
    QString turn;
    if (m_auction.passedOut())
        turn = QStringLiteral("Passed out");
    else if (const std::optional<Contract> contract = m_auction.contract())
        turn = QStringLiteral("Contract: %1").arg(Deck::contractText(*contract, SuitStyle::Colour));
    else
        turn = QStringLiteral("%1 to call").arg(Deck::seatName(m_auction.toCall()));
    m_turn->setText(turn);
    m_turn->setAccessibleName(spokenTurn());
    m_vulnerable->setText(QStringLiteral("Vulnerable: %1").arg(Deck::vulnerabilityText(m_vulnerability)));
    m_vulnerable->setAccessibleName(
        QStringLiteral("Vulnerable: %1").arg(Deck::spokenVulnerability(m_vulnerability)));
    // Focused, the line says whose turn it is, or why it takes no call.
    m_line->setAccessibleDescription(isLocked() ? m_locked : spokenTurn());

    // The calls in four columns, the dealer's the first filled; the
    // vulnerable seats' letters in red, as on the boards.
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\"><tr>");
    for (int seat : Columns) {
        const QString letter = Deck::seatLetter(seat);
        html += vulnerable(seat, m_vulnerability)
            ? QStringLiteral("<th style=\"color: #c00000;\">%1</th>").arg(letter)
            : QStringLiteral("<th>%1</th>").arg(letter);
    }
    html += QStringLiteral("</tr><tr>");
    // Blank cells push the first call under the dealer's column; with North dealing, one blank
    // cell for West.
    int column = 0;
    for (; column < Deck::SeatCount && Columns[column] != m_auction.dealer(); ++column)
        html += QStringLiteral("<td></td>");
    for (const MadeCall &made : m_auction.calls()) {
        // A row wraps after South's column, so each row holds at most four calls.
        if (column == Deck::SeatCount) {
            html += QStringLiteral("</tr><tr>");
            column = 0;
        }
        html += QStringLiteral("<td>%1</td>").arg(shownCall(made));
        ++column;
    }
    // A "?" marks the seat to call while the auction goes on, on a new row when South called last.
    if (!m_auction.isOver()) {
        if (column == Deck::SeatCount)
            html += QStringLiteral("</tr><tr>");
        html += QStringLiteral("<td>?</td>");
    }
    html += QStringLiteral("</tr></table>");
    m_calls->setText(html);
    QStringList spoken;
    for (qsizetype i = 0; i < m_auction.calls().size(); ++i)
        spoken << Deck::spokenMadeCall(m_auction.seatOfCall(i), m_auction.calls().at(i));
    m_calls->setAccessibleName(spoken.isEmpty() ? QStringLiteral("No calls yet.") : spoken.join(u' '));

    // Every button is re-enabled from the rules on each redraw, and a locked box greys all of
    // them.
    for (const auto &[call, button] : m_buttons)
        button->setEnabled(!isLocked() && m_auction.allows(call));
    m_takeBack->setEnabled(!isLocked() && !m_auction.isEmpty());
    m_alert->setEnabled(!isLocked());
    m_explanation->setEnabled(!isLocked());
}

bool BiddingBox::eventFilter(QObject *watched, QEvent *event)
{
    // On the empty line Undo and Redo are the window's, which undo calls;
    // the line would take them for its own typing.
    if (watched == m_line && event->type() == QEvent::ShortcutOverride && m_line->text().isEmpty()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            // Ignoring the override and returning true lets the key go on to the window's
            // shortcuts instead of the line's own undo.
            event->ignore();
            return true;
        }
    }
    if (watched == m_line && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only plain Backspace on an empty line takes a call back, and the event is eaten; with
        // text on the line, Backspace edits it as usual.
        if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier && m_line->text().isEmpty()) {
            takeBack();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
