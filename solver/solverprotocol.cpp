#include "solverprotocol.h"

#include "handrecord.h"

#include <QStringList>

namespace SolverProtocol {

namespace {

const QByteArray GreetingWord = "tetrahand-solver";

std::optional<quint64> number(const QByteArray &word)
{
    bool ok = false;
    const quint64 value = word.toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

QByteArray strainWord(int strain)
{
    return Deck::strainText(strain).toLatin1();
}

int strainOfWord(const QByteArray &word)
{
    for (int strain = 0; strain < Deck::StrainCount; ++strain) {
        if (word == strainWord(strain))
            return strain;
    }
    return -1;
}

std::optional<Request> refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

}

QByteArray greeting()
{
    return GreetingWord + ' ' + QByteArray::number(Version) + '\n';
}

std::optional<int> versionOfGreeting(const QByteArray &line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 2 || words[0] != GreetingWord)
        return std::nullopt;
    bool ok = false;
    const int version = words[1].toInt(&ok);
    return ok ? std::optional<int>(version) : std::nullopt;
}

QByteArray formatRequest(const Request &request)
{
    QByteArray line;
    const QByteArray id = QByteArray::number(request.id);
    switch (request.kind) {
    case Request::Tables: {
        QList<QByteArray> deals;
        for (const Deal &deal : request.deals)
            deals << Pbn::formatDealValue(deal).toLatin1();
        line = "tables " + id + ' ' + deals.join('|');
        break;
    }
    case Request::Tricks:
    case Request::Leads: {
        // One declarer in one strain, on many deals.
        QList<QByteArray> deals;
        for (const Deal &deal : request.deals)
            deals << Pbn::formatDealValue(deal).toLatin1();
        line = (request.kind == Request::Tricks ? "tricks " : "leads ") + id + ' '
            + Deck::seatLetter(request.declarer).toLatin1() + ' ' + strainWord(request.strain) + ' ' + deals.join('|');
        break;
    }
    case Request::Play: {
        QByteArray cards = playedText(request.play.played()).toLatin1().replace(' ', ',');
        line = "play " + id + ' ' + Deck::seatLetter(request.play.declarer()).toLatin1() + ' '
            + strainWord(request.play.strain()) + ' ' + (cards.isEmpty() ? QByteArray("-") : cards) + ' '
            + Pbn::formatDealValue(request.play.deal()).toLatin1();
        if (request.lane > 0)
            line += " lane=" + QByteArray::number(request.lane);
        break;
    }
    case Request::Cancel:
        line = "cancel " + id;
        break;
    }
    return line + '\n';
}

std::optional<Request> parseRequest(const QByteArray &line, QString *error)
{
    const QByteArray text = line.trimmed();
    const int firstBlank = text.indexOf(' ');
    const int secondBlank = firstBlank < 0 ? -1 : text.indexOf(' ', firstBlank + 1);
    const QByteArray verb = text.left(firstBlank);
    const QByteArray idWord = text.mid(firstBlank + 1, secondBlank < 0 ? -1 : secondBlank - firstBlank - 1);
    const QByteArray rest = secondBlank < 0 ? QByteArray() : text.mid(secondBlank + 1);
    Request request;
    const std::optional<quint64> id = firstBlank < 0 ? std::nullopt : number(idWord);
    if (!id || *id == 0)
        return refuse(error, QStringLiteral("A request needs a number above 0."));
    request.id = *id;

    auto readDeal = [&](const QByteArray &value) -> bool {
        const Pbn::ParseResult parsed = Pbn::parseDeal(QString::fromLatin1(value));
        if (!parsed.ok()) {
            if (error)
                *error = parsed.error;
            return false;
        }
        request.deals << parsed.deal;
        return true;
    };

    if (verb == "cancel") {
        if (!rest.isEmpty())
            return refuse(error, QStringLiteral("A cancel names only its request."));
        request.kind = Request::Cancel;
        return request;
    }
    if (verb == "tables") {
        request.kind = Request::Tables;
        const QList<QByteArray> deals = rest.split('|');
        if (rest.isEmpty() || deals.size() > MaxTablesPerRequest)
            return refuse(error, QStringLiteral("A tables request takes 1 to %1 deals.").arg(MaxTablesPerRequest));
        for (const QByteArray &deal : deals) {
            if (!readDeal(deal))
                return std::nullopt;
        }
        return request;
    }
    if (verb == "tricks" || verb == "leads") {
        request.kind = verb == "tricks" ? Request::Tricks : Request::Leads;
        const QString what = QString::fromLatin1(verb);
        const QList<QByteArray> words = rest.split(' ');
        if (words.size() < 3)
            return refuse(error, QStringLiteral("A %1 request names declarer, strain and deals.").arg(what));
        request.declarer = Deck::seatOfLetter(QString::fromLatin1(words[0]));
        request.strain = strainOfWord(words[1]);
        if (request.declarer == 0 || request.strain < 0)
            return refuse(error, QStringLiteral("\"%1 %2\" is not a declarer and a strain.")
                                     .arg(QString::fromLatin1(words[0]), QString::fromLatin1(words[1])));
        const QList<QByteArray> deals = words.mid(2).join(' ').split('|');
        if (deals.size() > MaxTricksPerRequest)
            return refuse(error, QStringLiteral("A %1 request takes 1 to %2 deals.").arg(what).arg(MaxTricksPerRequest));
        for (const QByteArray &deal : deals) {
            if (!readDeal(deal))
                return std::nullopt;
        }
        return request;
    }
    if (verb == "play") {
        request.kind = Request::Play;
        QList<QByteArray> words = rest.split(' ');
        if (words.size() > 4 && words.last().startsWith("lane=")) {
            const std::optional<quint64> lane = number(words.takeLast().mid(5));
            if (!lane || *lane < 1 || *lane > quint64(MaxLanes))
                return refuse(error, QStringLiteral("A lane is a number from 1 to %1.").arg(MaxLanes));
            request.lane = int(*lane);
        }
        if (words.size() < 4)
            return refuse(error, QStringLiteral("A play request names declarer, strain, the cards played and deal."));
        request.declarer = Deck::seatOfLetter(QString::fromLatin1(words[0]));
        request.strain = strainOfWord(words[1]);
        if (request.declarer == 0 || request.strain < 0)
            return refuse(error, QStringLiteral("\"%1 %2\" is not a declarer and a strain.")
                                     .arg(QString::fromLatin1(words[0]), QString::fromLatin1(words[1])));
        if (!readDeal(words.mid(3).join(' ')))
            return std::nullopt;
        if (!request.deals.constFirst().isComplete())
            return refuse(error, Pbn::incompleteDealError());
        request.play = CardPlay(request.deals.constFirst(), request.strain, request.declarer);
        QString why;
        if (words[2] != "-" && !playWords(request.play, QString::fromLatin1(words[2]), &why))
            return refuse(error, why);
        return request;
    }
    return refuse(error, QStringLiteral("\"%1\" is not a request.").arg(QString::fromLatin1(verb)));
}

int laneOfLine(const QByteArray &line)
{
    if (!line.startsWith("play "))
        return 0;
    const qsizetype blank = line.trimmed().lastIndexOf(' ');
    const QByteArray last = line.trimmed().mid(blank + 1);
    if (blank < 0 || !last.startsWith("lane="))
        return 0;
    const int lane = last.mid(5).toInt();
    return lane >= 1 && lane <= MaxLanes ? lane : 0;
}

QByteArray formatAnswer(const Answer &answer)
{
    const QByteArray head = QByteArray::number(answer.id) + ' ' + QByteArray::number(answer.index) + ' ';
    if (!answer.error.isEmpty()) {
        // One line whatever the text.
        QString text = answer.error;
        text.replace(u'\n', u' ').replace(u'\r', u' ');
        return "error " + head + text.toUtf8() + '\n';
    }
    return "answer " + head + answer.payload.toBase64() + '\n';
}

std::optional<Answer> parseAnswer(const QByteArray &line)
{
    QByteArray text = line;
    if (text.endsWith('\n'))
        text.chop(1);
    const QList<QByteArray> words = text.split(' ');
    if (words.size() < 4)
        return std::nullopt;
    Answer answer;
    const std::optional<quint64> id = number(words[1]);
    bool indexOk = false;
    answer.index = words[2].toInt(&indexOk);
    if (!id || !indexOk || answer.index < 0)
        return std::nullopt;
    answer.id = *id;
    if (words[0] == "answer" && words.size() == 4) {
        const auto decoded = QByteArray::fromBase64Encoding(words[3], QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        answer.payload = *decoded;
        return answer;
    }
    if (words[0] == "error") {
        answer.error = QString::fromUtf8(words.mid(3).join(' '));
        return answer.error.isEmpty() ? std::nullopt : std::optional<Answer>(answer);
    }
    return std::nullopt;
}

}
