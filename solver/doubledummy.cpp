#include "doubledummy.h"

#include "score.h"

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

// Mark the answers of the solver process.
constexpr quint32 AnswerMagic = 0x54484444;
constexpr quint32 LeadsMagic = 0x5448444c;
constexpr quint32 PlayMagic = 0x54484450;

}

namespace SolverOrder {

// The solver's hands are our seats clockwise from North.
int hand(int seat)
{
    return Deck::clockwiseIndex(seat);
}

int seat(int hand)
{
    return Deck::Clockwise[hand];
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
    static const int Strains[5] = {Deck::NoTrump, 0, 1, 2, 3};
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

Table fromSolverTable(const std::array<std::array<int, 4>, Deck::StrainCount> &solver)
{
    Table table;
    for (int strain = 0; strain < Deck::StrainCount; ++strain) {
        for (int hand = 0; hand < 4; ++hand)
            table.tricks[strain][SolverOrder::seat(hand)] = solver[strain][hand];
    }
    return table;
}

QString ParContract::text() const
{
    QString contract = Deck::bidText(level, strain, SuitStyle::Colour);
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
    return Deck::sideScoreText(par.score);
}

QString parContractTag(const Par &par)
{
    if (par.contracts.isEmpty())
        return QStringLiteral("Pass");
    QStringList texts;
    for (const ParContract &c : par.contracts) {
        QString text = c.side + u' ' + Deck::bidText(c.level, c.strain);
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
    for (int strain = 0; strain < Deck::StrainCount; ++strain) {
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
    for (int strain = 0; strain < Deck::StrainCount; ++strain) {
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
                if (level < 1 || level > 7 || !Deck::isStrain(strain))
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
    if (magic != LeadsMagic || declarer < Deck::North || declarer > Deck::South || !Deck::isStrain(strain)
        || count < 0 || count > Deck::HandSize)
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

int PlayValues::valueOf(int card) const
{
    for (const CardValue &value : cards) {
        if (value.card == card)
            return value.declarerTricks;
    }
    return -1;
}

int PlayValues::best(bool declarerSide) const
{
    int best = -1;
    for (const CardValue &value : cards) {
        if (best < 0 || (declarerSide ? value.declarerTricks > best : value.declarerTricks < best))
            best = value.declarerTricks;
    }
    return best;
}

int PlayValues::cost(int card, bool declarerSide) const
{
    const int value = valueOf(card);
    if (value < 0)
        return 0;
    return declarerSide ? best(true) - value : value - best(false);
}

QByteArray encodePlayValues(const PlayValues &values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(PlayMagic) << values.error << qint32(values.cards.size());
    for (const CardValue &value : values.cards)
        out << qint32(value.card) << qint32(value.declarerTricks);
    return bytes;
}

std::optional<PlayValues> decodePlayValues(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    qint32 count = 0;
    PlayValues values;
    in >> magic >> values.error >> count;
    if (magic != PlayMagic || count < 0 || count > Deck::HandSize)
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        qint32 card = 0, tricks = 0;
        in >> card >> tricks;
        if (card < 1 || card > Deck::CardCount || tricks < 0 || tricks > Deck::HandSize)
            return std::nullopt;
        values.cards << CardValue{card, tricks};
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return values;
}

QByteArray encodeDeclarerTricks(int tricks)
{
    return QByteArray::number(tricks);
}

std::optional<int> decodeDeclarerTricks(const QByteArray &bytes)
{
    // Digits only: toInt would also take blanks and a sign.
    const bool digits = !bytes.isEmpty() && bytes.size() <= 2
        && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        return std::nullopt;
    const int tricks = bytes.toInt();
    return tricks <= Deck::HandSize ? std::optional<int>(tricks) : std::nullopt;
}

}
