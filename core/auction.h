// The auction as the Laws run it: calls from the dealer round the table,
// each checked against the calls before it, alerts and their explanations
// kept with the call. The bidding box, the files' [Auction] sections and
// the auction command all go through this one set of rules.
#pragma once

#include "call.h"
#include "contract.h"
#include "seat.h"

#include <QList>
#include <QString>
#include <optional>

// A call as it was made at the table.
struct MadeCall {
    Call call;
    bool alerted = false;
    QString explanation;        // what the alert means; may be empty

    bool operator==(const MadeCall &other) const
    {
        return call == other.call && alerted == other.alerted && explanation == other.explanation;
    }
    bool operator!=(const MadeCall &other) const { return !(*this == other); }
};

class Auction {
public:
    explicit Auction(int dealer = Deck::North);

    int dealer() const { return m_dealer; }
    const QList<MadeCall> &calls() const { return m_calls; }
    QList<Call> plainCalls() const;
    bool isEmpty() const { return m_calls.isEmpty(); }

    // Three passes after a call, or four at the start.
    bool isOver() const;
    bool passedOut() const;
    // The seat whose turn it is; 0 once the auction is over.
    int toCall() const;
    // The seat that made the call at `index`.
    int seatOfCall(qsizetype index) const;

    // Why the Laws refuse the call now, in one sentence naming it ("2♣ is
    // not higher than 2♥.", "West cannot double: the last bid is his
    // partner's."); empty when the call is legal.
    QString refusal(const Call &call, SuitStyle style = SuitStyle::Colour) const;
    bool allows(const Call &call) const { return refusal(call).isEmpty(); }
    // Adds the call when the rules allow it; otherwise leaves the auction
    // as it was and, when asked, says why.
    bool add(const MadeCall &call, QString *error = nullptr, SuitStyle style = SuitStyle::Colour);
    bool add(const Call &call, QString *error = nullptr) { return add(MadeCall{call, false, {}}, error); }
    // Gives a call already made its explanation; the call stays as it was.
    void setExplanation(qsizetype index, const QString &explanation);
    // Takes the last call back; false when there is none.
    bool takeBack();

    // The contract once the auction is over: the last bid with its double
    // or redouble, declared by the first of its side to name the strain;
    // passed out after four passes. Nothing while it goes on.
    std::optional<Contract> contract() const;

    // Builds an auction from calls already made, checking each; stops at
    // the first the rules refuse, with its sentence and index.
    struct Reading;
    static Reading fromCalls(const QList<MadeCall> &calls, int dealer, SuitStyle style = SuitStyle::Colour);

    bool operator==(const Auction &other) const
    {
        return m_dealer == other.m_dealer && m_calls == other.m_calls;
    }
    bool operator!=(const Auction &other) const { return !(*this == other); }

private:
    int m_dealer;
    QList<MadeCall> m_calls;
};

struct Auction::Reading {
    Auction auction;
    QString error;              // empty when every call was legal
    qsizetype refusedAt = -1;   // the index of the call refused
    bool ok() const { return error.isEmpty(); }
};

namespace Deck {

// A call in words, as a screen reader says it: "pass", "double",
// "redouble", "two hearts", "one notrump".
QString spokenCall(const Call &call);
// A sentence with the bids in it said as calls are ("1♣ is not higher than
// 1♥." reads "one club is not higher than one heart."): each bid that
// readBid reads, written whole as a word, with its strain right after the
// level.
QString spokenBids(QStringView text);
// "West: two hearts, alerted: transfer." — a made call, spoken; an
// explanation without an alert, as files note calls: "South: two
// diamonds, explained: transfer."
QString spokenMadeCall(int seat, const MadeCall &call);

}
