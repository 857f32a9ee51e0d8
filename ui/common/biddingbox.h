// The bidding box: an auction entered call by call, with the mouse on its
// buttons or typed on its line ("1n", "2h", "p", "x", "xx", "2h!" with an
// explanation after the "!"), Backspace on the empty line taking the last
// call back. The rules are the Auction's: the box greys out what they
// refuse, and a refused typed call is answered with their sentence, shown
// and spoken. Whose turn it is and the vulnerability are always on show;
// each call, the turn after it and the final contract are spoken.
#pragma once

#include "auction.h"
#include "boardconditions.h"
#include "handrecord.h"

#include <QList>
#include <QWidget>

class Announcer;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class BiddingBox : public QWidget {
    Q_OBJECT
public:
    explicit BiddingBox(QWidget *parent = nullptr);

    // The auction on show, and the vulnerability of its board; nothing is
    // spoken, as nobody made a call. With a reason given, the box shows the
    // calls and the reason but takes no call.
    void setAuction(const Auction &auction, Deck::Vulnerability vulnerability, const QString &locked = {});
    bool isLocked() const { return !m_locked.isEmpty(); }
    // The board's auction as its [Auction] section gives it, from its dealer
    // when it has none. An auction that cannot be read whole is shown
    // locked: a call written after an unreadable one would be lost with it.
    // No board locks the box.
    void showBoard(const RecordBoard *board);
    // The board with the auction written into it ([Auction], its notes,
    // [Contract] and [Declarer]), what its section held beyond the calls
    // kept after the calls it followed.
    static void writeAuction(RecordBoard &board, const Auction &auction);
    const Auction &auction() const { return m_auction; }
    Deck::Vulnerability vulnerability() const { return m_vulnerability; }

    // A call with the Alert box's choice and explanation, as its button
    // makes it; false, with the rule's sentence shown and spoken, when the
    // rules refuse it.
    bool makeCall(const Call &call);
    // The text of the call line, as Enter takes it: calls separated by
    // blanks, the last of them alerted when a "!" follows it, with the
    // explanation written after the "!" (else the one in the explanation
    // field); a "!" alone alerts the last call made. Stops at the first
    // call refused, which is said; false when one was refused or the text
    // is no call.
    bool enter(const QString &typed);
    // Takes the last call back; false when there is none.
    bool takeBack();
    // Says the text, then whose turn it is or how the auction ended: after
    // an undo made from the box.
    void announceTurn(const QString &before);

    QLineEdit *callLine() const { return m_line; }
    QCheckBox *alertBox() const { return m_alert; }
    QLineEdit *explanationLine() const { return m_explanation; }
    QPushButton *takeBackButton() const { return m_takeBack; }
    // The button of a call: a bid, Pass, X or XX.
    QPushButton *button(const Call &call) const;
    QLabel *turnLabel() const { return m_turn; }
    QLabel *messageLabel() const { return m_message; }
    QLabel *callsLabel() const { return m_calls; }

signals:
    // The auction after a call or a take-back, and the step's name ("Call
    // 2♥", "Take Back 2♥"): the owner keeps it.
    void auctionEdited(const Auction &after, const QString &what);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Adds calls made at the table; says the first refused.
    bool add(const QList<MadeCall> &calls);
    // Puts the alert on the last call made.
    bool alertLast(const QString &explanation);
    void edited(const QString &what, const QString &spoken);
    void refuse(const QString &shown, const QString &spoken);
    void showAuction();
    // "North to call.", "Contract: 4 spades by South.", "Passed out."
    QString spokenTurn() const;

    Auction m_auction;
    Deck::Vulnerability m_vulnerability = Deck::Vulnerability::None;
    QString m_locked;
    QList<std::pair<Call, QPushButton *>> m_buttons;
    QLineEdit *m_line = nullptr;
    QCheckBox *m_alert = nullptr;
    QLineEdit *m_explanation = nullptr;
    QPushButton *m_takeBack = nullptr;
    QLabel *m_turn = nullptr;
    QLabel *m_vulnerable = nullptr;
    QLabel *m_calls = nullptr;
    QLabel *m_message = nullptr;
    Announcer *m_announcer = nullptr;
};
