// The conversation between the program and its solver process,
// tetrahand-solver. One solver process serves the whole session; this is
// everything the two sides say to each other.
//
// Every message is one line of ASCII ending in a line feed. The solver
// speaks first, naming the protocol's version:
//     tetrahand-solver 2
// A program that finds another version stops that solver and says so. Then
// the program sends requests, each with a number above 0 of its own choosing:
//     tables ID DEAL|DEAL|...         the double-dummy table and par (for every
//                                     dealer and vulnerability) of up to
//                                     MaxTablesPerRequest deals, each a PBN deal
//                                     value ("N:AKQ2.T98.765.432 ...")
//     leads ID DECLARER STRAIN DEAL|DEAL|...
//                                     the tricks the defence takes on each
//                                     opening lead, on each of up to
//                                     MaxTricksPerRequest deals; DECLARER one
//                                     of N E S W, STRAIN one of S H D C NT
//     play ID DECLARER STRAIN CARDS DEAL [lane=LANE]
//                                     the value of every card the player to
//                                     move may play after CARDS, the cards
//                                     played so far ("HK,H2,H3", "-" for
//                                     none), against a contract in STRAIN by
//                                     DECLARER (encodePlayValues); LANE, 1 to
//                                     MaxLanes, see below
//     tricks ID DECLARER STRAIN DEAL|DEAL|...
//                                     the tricks DECLARER takes in STRAIN on
//                                     each of up to MaxTricksPerRequest deals
//                                     (encodeDeclarerTricks)
//     cancel ID                       forget the request if it is still waiting
// The solver answers each deal of a request, in the order of the deals,
// numbered from 0:
//     answer ID INDEX PAYLOAD         PAYLOAD the result, base64 (encodeAnalysis
//                                     or encodeLeads)
//     error ID INDEX TEXT             why that deal has no result
// Requests are started in the order they came, and solved one at a time,
// except that a play request with a lane may be solved beside one of
// another lane. The positions of one deal's play solve faster one after
// another on the same lane, which keeps what it learnt of the deal: a
// program following several plays at once gives each its own lane. A
// request under
// way when its cancel comes is finished, and the program drops its answers.
// The solver ends as soon as its input closes.
#pragma once

#include "cardplay.h"
#include "doubledummy.h"
#include "pbn.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <optional>

namespace SolverProtocol {

inline constexpr int Version = 2;
// As many deals as the solver library takes in one batch: of whole tables,
// and of one declarer in one strain (their tricks, or the opening leads).
inline constexpr int MaxTablesPerRequest = 40;
inline constexpr int MaxTricksPerRequest = 200;
// Play requests solved side by side, at most.
inline constexpr int MaxLanes = 2;
// Longer than any request; a longer line is not one.
inline constexpr int LongestLine = std::max(MaxTablesPerRequest, MaxTricksPerRequest) * 80 + 64;

QByteArray greeting();
// The version a greeting names; nothing when the line is not a greeting.
std::optional<int> versionOfGreeting(const QByteArray &line);

struct Request {
    enum Kind { Tables, Leads, Play, Tricks, Cancel };
    Kind kind = Tables;
    quint64 id = 0;
    QList<Deal> deals;           // Tables, Tricks, Leads: one or more
    int declarer = Deck::South;       // Leads, Tricks: one of our seats
    int strain = Deck::NoTrump;
    CardPlay play;               // Play: the deal, the contract and the cards played
    int lane = 0;                // Play: 1 to MaxLanes, or 0 for none
};
// The line, its line feed included.
QByteArray formatRequest(const Request &request);
// Nothing when the line is not a request; then *error says why.
std::optional<Request> parseRequest(const QByteArray &line, QString *error = nullptr);

struct Answer {
    quint64 id = 0;
    int index = 0;
    QByteArray payload;               // when error is empty
    QString error;
};
QByteArray formatAnswer(const Answer &answer);
// The lane of a request's line, 0 when it has none; read without parsing
// the whole line.
int laneOfLine(const QByteArray &line);
std::optional<Answer> parseAnswer(const QByteArray &line);

}
