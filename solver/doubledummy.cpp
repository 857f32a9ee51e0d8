#include "doubledummy.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>

#include <algorithm>

namespace DoubleDummy {

namespace {

QString sideName(const QString &side)
{
    if (side == QLatin1String("NS"))
        return QStringLiteral("North-South");
    if (side == QLatin1String("EW"))
        return QStringLiteral("East-West");
    for (int hand = 0; hand < 4; ++hand) {
        if (side == SolverOrder::sideOfParSeats(hand))
            return Deck::seatName(SolverOrder::seat(hand));
    }
    return side;
}

QString strainText(int strain)
{
    return strain == NoTrump ? QStringLiteral("NT") : Deck::suitSymbol(strain);
}

// Mark the answers of the solver process.
constexpr quint32 AnswerMagic = 0x54484444;
constexpr quint32 LeadsMagic = 0x5448444c;

}

namespace SolverOrder {

namespace {
// Our seats (North 1, West 2, East 3, South 4) as solver hands.
const int HandOfSeat[Deck::South + 1] = {-1, 0, 3, 1, 2};
const int SeatOfHand[4] = {Deck::North, Deck::East, Deck::South, Deck::West};
}

int hand(int seat)
{
    return HandOfSeat[seat];
}

int seat(int hand)
{
    return SeatOfHand[hand];
}

int vulnerable(Vulnerability vulnerability)
{
    switch (vulnerability) {
    case Vulnerability::None: return 0;
    case Vulnerability::All: return 1;
    case Vulnerability::NS: return 2;
    case Vulnerability::EW: return 3;
    }
    return 0;
}

int strain(int strain)
{
    return strain;
}

Board board(int dealer, Vulnerability vulnerability)
{
    return Board{hand(dealer), vulnerable(vulnerability)};
}

int strainOfParDenomination(int denomination)
{
    static const int Strains[5] = {NoTrump, 0, 1, 2, 3};
    return denomination >= 0 && denomination < 5 ? Strains[denomination] : -1;
}

QString sideOfParSeats(int seats)
{
    static const char *const Sides[6] = {"N", "E", "S", "W", "NS", "EW"};
    return seats >= 0 && seats < 6 ? QLatin1String(Sides[seats]) : QString();
}

}

SolverHoldings toSolverHoldings(const Deal &deal)
{
    SolverHoldings holdings{};
    for (int card = 1; card <= Deck::CardCount; ++card) {
        const int seat = deal.seatOfCard[card];
        if (seat < Deck::North || seat > Deck::South)
            continue;
        // Our rank 1 is the ace (solver bit 14), rank 13 the two (bit 2).
        const int bit = 15 - Deck::rankOfCard(card);
        holdings[SolverOrder::hand(seat)][Deck::suitOfCard(card)] |= 1u << bit;
    }
    return holdings;
}

Table fromSolverTable(const std::array<std::array<int, 4>, StrainCount> &solver)
{
    Table table;
    for (int strain = 0; strain < StrainCount; ++strain) {
        for (int hand = 0; hand < 4; ++hand)
            table.tricks[strain][SolverOrder::seat(hand)] = solver[strain][hand];
    }
    return table;
}

QString ParContract::text() const
{
    QString contract = QString::number(level) + strainText(strain);
    if (underTricks > 0)
        contract += u'x';
    else if (overTricks > 0)
        contract += QStringLiteral("+%1").arg(overTricks);
    contract += QStringLiteral(" by ") + sideName(side);
    if (underTricks > 0)
        contract += QStringLiteral(", %1 down").arg(underTricks);
    return contract;
}

QString Par::scoreText() const
{
    if (score > 0)
        return QStringLiteral("North-South +%1").arg(score);
    if (score < 0)
        return QStringLiteral("East-West +%1").arg(-score);
    return QStringLiteral("0");
}

QString Par::contractsText() const
{
    if (contracts.isEmpty())
        return QStringLiteral("Passed out");
    QStringList lines;
    for (const ParContract &contract : contracts)
        lines << contract.text();
    return lines.join(u'\n');
}

QString optimumScoreTag(const Par &par)
{
    return par.score < 0 ? QStringLiteral("EW %1").arg(-par.score) : QStringLiteral("NS %1").arg(par.score);
}

QString parContractTag(const Par &par)
{
    if (par.contracts.isEmpty())
        return QStringLiteral("Pass");
    QStringList texts;
    for (const ParContract &c : par.contracts) {
        QString text = c.side + u' ' + QString::number(c.level)
            + (c.strain == NoTrump ? QStringLiteral("NT") : QString(Deck::suitLetter(c.strain)));
        if (c.underTricks > 0)
            text += u'x';
        else if (c.overTricks > 0)
            text += QStringLiteral("+%1").arg(c.overTricks);
        texts << text;
    }
    return texts.join(QStringLiteral(", "));
}

BoardAnalysis boardAnalysis(const Analysis &analysis, const BoardConditions &conditions)
{
    BoardAnalysis kept;
    kept.tricks = analysis.table.tricks;
    const Par &par = analysis.parFor(conditions.vulnerability, conditions.dealer);
    kept.optimumScore = optimumScoreTag(par);
    kept.parContract = parContractTag(par);
    return kept;
}

int leftHandOpponent(int seat)
{
    // Clockwise: North, East, South, West.
    return SolverOrder::seat((SolverOrder::hand(seat) + 1) % 4);
}

int Leads::leader() const
{
    return leftHandOpponent(declarer);
}

void sortLeads(QList<Lead> &leads)
{
    std::stable_sort(leads.begin(), leads.end(), [](const Lead &a, const Lead &b) {
        return a.tricks != b.tricks ? a.tricks > b.tricks : a.card < b.card;
    });
}

QByteArray encodeAnalysis(const Analysis &analysis)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(AnswerMagic) << analysis.error;
    for (int strain = 0; strain < StrainCount; ++strain) {
        for (int seat = Deck::North; seat <= Deck::South; ++seat)
            out << qint32(analysis.table.at(strain, seat));
    }
    for (const auto &byVulnerability : analysis.par) {
        for (const Par &par : byVulnerability) {
            out << qint32(par.score) << qint32(par.contracts.size());
            for (const ParContract &c : par.contracts)
                out << qint32(c.level) << qint32(c.strain) << c.side << qint32(c.overTricks) << qint32(c.underTricks);
        }
    }
    return bytes;
}

std::optional<Analysis> decodeAnalysis(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    Analysis analysis;
    in >> magic >> analysis.error;
    if (magic != AnswerMagic)
        return std::nullopt;
    for (int strain = 0; strain < StrainCount; ++strain) {
        for (int seat = Deck::North; seat <= Deck::South; ++seat) {
            qint32 tricks = 0;
            in >> tricks;
            if (tricks < 0 || tricks > 13)
                return std::nullopt;
            analysis.table.tricks[strain][seat] = tricks;
        }
    }
    for (auto &byVulnerability : analysis.par) {
        for (Par &par : byVulnerability) {
            qint32 score = 0, count = 0;
            in >> score >> count;
            if (count < 0 || count > 10)
                return std::nullopt;
            par.score = score;
            for (int i = 0; i < count; ++i) {
                qint32 level = 0, strain = 0, over = 0, under = 0;
                ParContract c;
                in >> level >> strain >> c.side >> over >> under;
                if (level < 1 || level > 7 || strain < 0 || strain > NoTrump)
                    return std::nullopt;
                c.level = level;
                c.strain = strain;
                c.overTricks = over;
                c.underTricks = under;
                par.contracts << c;
            }
        }
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return analysis;
}

}

namespace DoubleDummy {

QByteArray encodeLeads(const Leads &leads)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(LeadsMagic) << leads.error << qint32(leads.declarer) << qint32(leads.strain)
        << qint32(leads.leads.size());
    for (const Lead &lead : leads.leads)
        out << qint32(lead.card) << qint32(lead.tricks);
    return bytes;
}

std::optional<Leads> decodeLeads(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    qint32 declarer = 0, strain = 0, count = 0;
    Leads leads;
    in >> magic >> leads.error >> declarer >> strain >> count;
    if (magic != LeadsMagic || declarer < Deck::North || declarer > Deck::South || strain < 0
        || strain > NoTrump || count < 0 || count > Deck::HandSize)
        return std::nullopt;
    leads.declarer = declarer;
    leads.strain = strain;
    for (int i = 0; i < count; ++i) {
        qint32 card = 0, tricks = 0;
        in >> card >> tricks;
        if (card < 1 || card > Deck::CardCount || tricks < 0 || tricks > Deck::HandSize)
            return std::nullopt;
        leads.leads << Lead{card, tricks};
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return leads;
}

}
