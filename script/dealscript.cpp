#include "dealscript.h"

#include "call.h"
#include "scriptevaluator.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <limits>

namespace DealScript {

QString Problem::located(const QString &file) const
{
    return QStringLiteral("%1:%2:%3: %4").arg(file, QString::number(line), QString::number(column), text);
}

bool Script::printsDeals() const
{
    return std::any_of(actions.cbegin(), actions.cend(), [](const Action &action) {
        return action.kind != ActionKind::Average && action.kind != ActionKind::Frequency;
    });
}

BoardConditions Script::boardConditions(int number) const
{
    return boardConditions(BoardConditions::ofBoard(number));
}

BoardConditions Script::boardConditions(const BoardConditions &others) const
{
    BoardConditions conditions = others;
    if (dealer)
        conditions.dealer = dealer;
    if (vulnerability)
        conditions.vulnerability = *vulnerability;
    return conditions;
}

namespace {

QString predealtTwice(int card)
{
    return QStringLiteral("the %1 is predealt twice.").arg(Deck::cardName(card));
}

QString predealtTooMany(int seat)
{
    return QStringLiteral("%1 is predealt more than 13 cards.").arg(Deck::seatName(seat));
}

// ---------------------------------------------------------------- the words

enum class Kind { End, Number, Word, Text, Punctuation };

struct Token {
    Kind kind = Kind::End;
    QString text;           // a word as written; the punctuation; a text unescaped
    qint64 number = 0;
    int line = 1;
    int column = 1;
    bool tooLarge = false;  // a number beyond what the language counts with
};

// Thrown inside the compiler only, to leave a deep parse at the first
// problem; compile() catches it, so nothing crosses its boundary.
struct Failed {
    Problem problem;
};

[[noreturn]] void fail(int line, int column, const QString &text)
{
    throw Failed{{line, column, text}};
}
[[noreturn]] void fail(const Token &at, const QString &text)
{
    fail(at.line, at.column, text);
}

QString shown(const Token &token)
{
    switch (token.kind) {
    case Kind::End:
        return QStringLiteral("the end of the script");
    case Kind::Text:
        return QStringLiteral("a text in quotes");
    default:
        return QStringLiteral("'%1'").arg(token.text.left(40));
    }
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

std::vector<Token> tokens(const QString &text)
{
    std::vector<Token> list;
    int line = 1;
    qsizetype lineStart = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto column = [&](qsizetype at) { return int(at - lineStart) + 1; };
    auto newLine = [&](qsizetype at) {
        ++line;
        lineStart = at + 1;
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            newLine(i);
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'#' || (c == u'/' && text.mid(i, 2) == QLatin1String("//"))) {
            while (i < n && text.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && text.mid(i, 2) == QLatin1String("/*")) {
            const int startLine = line;
            const int startColumn = column(i);
            i += 2;
            while (i < n && text.mid(i, 2) != QLatin1String("*/")) {
                if (text.at(i) == u'\n')
                    newLine(i);
                ++i;
            }
            if (i >= n)
                fail(startLine, startColumn, QStringLiteral("this comment is never closed with */."));
            i += 2;
            continue;
        }
        Token token;
        token.line = line;
        token.column = column(i);
        if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(text.at(i)))
                ++i;
            token.text = text.mid(start, i - start);
            bool digits = std::all_of(token.text.cbegin(), token.text.cend(), [](QChar d) { return d.isDigit(); });
            if (digits) {
                token.kind = Kind::Number;
                bool ok = false;
                token.number = token.text.toLongLong(&ok);
                token.tooLarge = !ok || token.number > std::numeric_limits<int>::max();
            } else {
                token.kind = Kind::Word;
            }
        } else if (c == u'"') {
            token.kind = Kind::Text;
            ++i;
            while (i < n && text.at(i) != u'"') {
                QChar d = text.at(i);
                if (d == u'\\' && i + 1 < n) {
                    const QChar e = text.at(++i);
                    d = e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
                } else if (d == u'\n') {
                    newLine(i);
                }
                token.text += d;
                ++i;
            }
            if (i >= n)
                fail(token, QStringLiteral("this text is never closed with a quote."));
            ++i;
        } else {
            token.kind = Kind::Punctuation;
            static const QStringList Pairs = {QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<="),
                                              QStringLiteral(">="), QStringLiteral("&&"), QStringLiteral("||"),
                                              QStringLiteral("\\n")};
            const QString two = text.mid(i, 2);
            if (Pairs.contains(two)) {
                token.text = two;
                i += 2;
            } else if (QStringLiteral("(),+-*/%?:!=<>").contains(c)) {
                token.text = c;
                ++i;
            } else {
                fail(token, QStringLiteral("'%1' has no meaning here.").arg(c));
            }
        }
        list.push_back(token);
    }
    Token end;
    end.line = line;
    end.column = column(n);
    list.push_back(end);
    return list;
}

// ---------------------------------------------------------- the vocabulary

int seatOfWord(const QString &word, bool lenient)
{
    static const QHash<QString, int> Seats = {{QStringLiteral("north"), Deck::North},
                                              {QStringLiteral("east"), Deck::East},
                                              {QStringLiteral("south"), Deck::South},
                                              {QStringLiteral("west"), Deck::West}};
    if (!lenient)
        return Seats.value(word);
    const QString lower = word.toLower();
    if (lower.size() == 1) {
        for (auto it = Seats.cbegin(); it != Seats.cend(); ++it) {
            if (it.key().front() == lower.front())
                return it.value();
        }
    }
    return Seats.value(lower);
}

// Spades 0 to clubs 3, notrump 4 (when allowed), -1 for no strain.
int strainOfWord(const QString &word, bool notrump)
{
    static const QHash<QString, int> Strains = {
        {QStringLiteral("spade"), 0},   {QStringLiteral("spades"), 0},   {QStringLiteral("heart"), 1},
        {QStringLiteral("hearts"), 1},  {QStringLiteral("diamond"), 2},  {QStringLiteral("diamonds"), 2},
        {QStringLiteral("club"), 3},    {QStringLiteral("clubs"), 3},    {QStringLiteral("notrump"), Deck::NoTrump},
        {QStringLiteral("notrumps"), Deck::NoTrump}};
    const int strain = Strains.value(word, -1);
    return strain == Deck::NoTrump && !notrump ? -1 : strain;
}

// The functions of a hand: what they count, and whether a suit may follow.
struct Function {
    enum Kind { Count, Length, Hcp, FourCs, Quality, Shape, HasCard, Tricks, Score, Imps };
    Kind kind;
    int table = 0;        // Count
    int suit = 0;         // Length
    bool suitAllowed = true;
};

const QHash<QString, Function> &functions()
{
    static const QHash<QString, Function> list = [] {
        QHash<QString, Function> f;
        f.insert(QStringLiteral("hcp"), {Function::Hcp, HcpTable});
        f.insert(QStringLiteral("hcps"), {Function::Hcp, HcpTable});
        const char *suits[] = {"spade", "heart", "diamond", "club"};
        for (int suit = 0; suit < Deck::SuitCount; ++suit) {
            f.insert(QString::fromLatin1(suits[suit]), {Function::Length, 0, suit, false});
            f.insert(QString::fromLatin1(suits[suit]) + u's', {Function::Length, 0, suit, false});
        }
        // pt0 to pt9, and their names after what they count unless the
        // script's altcount says otherwise.
        const QList<QStringList> named = {
            {QStringLiteral("tens"), QStringLiteral("ten")},     {QStringLiteral("jacks"), QStringLiteral("jack")},
            {QStringLiteral("queens"), QStringLiteral("queen")}, {QStringLiteral("kings"), QStringLiteral("king")},
            {QStringLiteral("aces"), QStringLiteral("ace")},     {QStringLiteral("top2")},
            {QStringLiteral("top3")},                            {QStringLiteral("top4")},
            {QStringLiteral("top5")},                            {QStringLiteral("c13")}};
        for (int n = 0; n < 10; ++n) {
            f.insert(QStringLiteral("pt%1").arg(n), {Function::Count, FirstAltCount + n});
            for (const QString &name : named.at(n))
                f.insert(name, {Function::Count, FirstAltCount + n});
        }
        f.insert(QStringLiteral("control"), {Function::Count, ControlsTable});
        f.insert(QStringLiteral("controls"), {Function::Count, ControlsTable});
        f.insert(QStringLiteral("loser"), {Function::Count, LosersTable});
        f.insert(QStringLiteral("losers"), {Function::Count, LosersTable});
        f.insert(QStringLiteral("cccc"), {Function::FourCs, 0, 0, false});
        f.insert(QStringLiteral("quality"), {Function::Quality, QualityTable});
        f.insert(QStringLiteral("shape"), {Function::Shape});
        f.insert(QStringLiteral("hascard"), {Function::HasCard});
        f.insert(QStringLiteral("trick"), {Function::Tricks});
        f.insert(QStringLiteral("tricks"), {Function::Tricks});
        f.insert(QStringLiteral("score"), {Function::Score});
        f.insert(QStringLiteral("imp"), {Function::Imps});
        f.insert(QStringLiteral("imps"), {Function::Imps});
        return f;
    }();
    return list;
}

bool isStatementWord(const QString &word)
{
    static const QStringList Words = {QStringLiteral("generate"),   QStringLiteral("produce"),
                                      QStringLiteral("dealer"),     QStringLiteral("vulnerable"),
                                      QStringLiteral("predeal"),    QStringLiteral("pointcount"),
                                      QStringLiteral("altcount"),   QStringLiteral("condition"),
                                      QStringLiteral("action")};
    return Words.contains(word);
}

bool isActionWord(const QString &word)
{
    static const QStringList Words = {QStringLiteral("printall"),     QStringLiteral("printew"),
                                      QStringLiteral("print"),        QStringLiteral("printpbn"),
                                      QStringLiteral("printcompact"), QStringLiteral("printoneline"),
                                      QStringLiteral("printes"),      QStringLiteral("average"),
                                      QStringLiteral("frequency")};
    return Words.contains(word);
}

// Words that are part of the language and so name no variable.
bool isKeyword(const QString &word)
{
    static const QStringList Others = {QStringLiteral("and"), QStringLiteral("or"),   QStringLiteral("not"),
                                       QStringLiteral("any"), QStringLiteral("vul"),  QStringLiteral("nv"),
                                       QStringLiteral("none"), QStringLiteral("all"), QStringLiteral("NS"),
                                       QStringLiteral("EW")};
    return isStatementWord(word) || isActionWord(word) || functions().contains(word) || seatOfWord(word, false)
        || strainOfWord(word, true) >= 0 || Others.contains(word);
}

// The default count of each alternate count, pt0 to pt9: tens, jacks,
// queens, kings, aces, then the top two to five honours, then c13 (ace 6,
// king 4, queen 2, jack 1). Ace first, down to the two.
std::array<int, Deck::RankCount> defaultAltCount(int n)
{
    std::array<int, Deck::RankCount> values{};
    if (n <= 4) {
        values[size_t(4 - n)] = 1;   // pt0 the ten (index 4) ... pt4 the ace (index 0)
    } else if (n <= 8) {
        for (int rank = 0; rank < n - 3; ++rank)
            values[size_t(rank)] = 1;
    } else {
        values = {6, 4, 2, 1};
    }
    return values;
}

// ------------------------------------------------------------------ parser

class Compiler {
public:
    explicit Compiler(const QString &text)
        : m_tokens(tokens(text))
    {
        m_script = std::make_shared<Script>();
        m_pointCount = {4, 3, 2, 1};
        for (int n = 0; n < 10; ++n)
            m_altCounts[size_t(n)] = defaultAltCount(n);
    }

    std::shared_ptr<Script> run();

private:
    const Token &peek(int ahead = 0) const
    {
        return m_tokens[std::min(m_at + size_t(ahead), m_tokens.size() - 1)];
    }
    const Token &next()
    {
        const Token &token = m_tokens[m_at];
        if (m_at + 1 < m_tokens.size())
            ++m_at;
        return token;
    }
    bool isPunctuation(const QString &text, int ahead = 0) const
    {
        return peek(ahead).kind == Kind::Punctuation && peek(ahead).text == text;
    }
    bool isWord(const QString &text, int ahead = 0) const
    {
        return peek(ahead).kind == Kind::Word && peek(ahead).text == text;
    }
    bool accept(const QString &punctuation)
    {
        if (!isPunctuation(punctuation))
            return false;
        next();
        return true;
    }
    void expect(const QString &punctuation, const QString &what);
    void expectClose(const Token &open);
    qint64 wholeNumber(const QString &what);
    int seat(bool lenient);

    int add(Node node)
    {
        m_script->nodes.push_back(node);
        return int(m_script->nodes.size()) - 1;
    }
    int constant(qint64 value)
    {
        Node node;
        node.value = value;
        return add(node);
    }
    int binaryNode(Op op, int a, int b)
    {
        Node node;
        node.op = op;
        node.a = a;
        node.b = b;
        return add(node);
    }

    void statement();
    void predeal();
    bool predealtLength() const;
    void actions();
    Action action();

    int expression();
    int choice();
    int binaryLevel(size_t level);
    int unary();
    int primary();
    int call(const Token &name, const Function &function);
    int shapeCall(const Token &name);
    int variable(const Token &name);
    std::optional<qint64> constantValue(int node) const;
    qint64 bound(const QString &what);

    void finish();
    void checkCycles();
    void buildTables();

    std::vector<Token> m_tokens;
    size_t m_at = 0;
    std::shared_ptr<Script> m_script;
    // Variables by name: their index, and where each was first named.
    QHash<QString, int> m_variables;
    std::vector<Token> m_firstUse;
    std::vector<Token> m_definedAt;
    std::vector<bool> m_defined;
    // Counts as the script sets them, ace first.
    std::array<int, Deck::RankCount> m_pointCount{};
    std::array<std::array<int, Deck::RankCount>, 10> m_altCounts{};
    std::array<bool, CountTableCount> m_usedTables{};
    // Lengths predeal demands ("spades(north) == 1"), joined to the condition.
    std::vector<int> m_predealLengths;
    std::array<int, Deck::SeatCount> m_predealtCards{};
};

void Compiler::expect(const QString &punctuation, const QString &what)
{
    if (!accept(punctuation))
        fail(peek(), QStringLiteral("%1 expected here, not %2.").arg(what, shown(peek())));
}

// A parenthesis that does not close is told where it opened.
void Compiler::expectClose(const Token &open)
{
    if (accept(QStringLiteral(")")))
        return;
    if (peek().kind == Kind::End || (peek().kind == Kind::Word && isStatementWord(peek().text)))
        fail(open, QStringLiteral("unbalanced parenthesis: this '(' is never closed."));
    fail(peek(), QStringLiteral("')' expected here, to close the '(' at %1:%2, not %3.")
                     .arg(open.line)
                     .arg(open.column)
                     .arg(shown(peek())));
}

qint64 Compiler::wholeNumber(const QString &what)
{
    const Token &token = peek();
    if (token.kind != Kind::Number)
        fail(token, QStringLiteral("%1 expected here, not %2.").arg(what, shown(token)));
    if (token.tooLarge)
        fail(token, QStringLiteral("the number %1 is too large.").arg(token.text.left(40)));
    next();
    return token.number;
}

int Compiler::seat(bool lenient)
{
    const Token &token = peek();
    const int found = token.kind == Kind::Word ? seatOfWord(token.text, lenient) : 0;
    if (!found)
        fail(token, QStringLiteral("a seat (north, east, south or west) expected here, not %1.").arg(shown(token)));
    next();
    return found;
}

std::shared_ptr<Script> Compiler::run()
{
    while (peek().kind != Kind::End)
        statement();
    finish();
    return m_script;
}

void Compiler::statement()
{
    const Token &start = peek();
    if (start.kind == Kind::Punctuation && start.text == u')')
        fail(start, QStringLiteral("unbalanced parenthesis: this ')' closes nothing."));
    if (start.kind != Kind::Word || (!isStatementWord(start.text) && !isPunctuation(QStringLiteral("="), 1))) {
        // A bare expression is the condition; the last one given counts.
        m_script->condition = expression();
        return;
    }
    const Token word = next();
    const QString &w = word.text;
    if (w == QLatin1String("generate") || w == QLatin1String("produce")) {
        const qint64 count = wholeNumber(QStringLiteral("a number of deals"));
        if (count < 1)
            fail(word, QStringLiteral("%1 needs a number of deals from 1.").arg(w));
        (w == QLatin1String("generate") ? m_script->generate : m_script->produce) = count;
    } else if (w == QLatin1String("dealer")) {
        m_script->dealer = seat(true);
    } else if (w == QLatin1String("vulnerable")) {
        const Token &value = peek();
        const auto vulnerability =
            value.kind == Kind::Word ? Deck::vulnerabilityOfWord(value.text) : std::nullopt;
        if (!vulnerability)
            fail(value, QStringLiteral("none, NS, EW or all expected after vulnerable, not %1.").arg(shown(value)));
        next();
        m_script->vulnerability = vulnerability;
    } else if (w == QLatin1String("predeal")) {
        predeal();
    } else if (w == QLatin1String("pointcount")) {
        m_pointCount = {};
        for (size_t rank = 0; peek().kind == Kind::Number || isPunctuation(QStringLiteral("-")); ++rank) {
            if (rank >= m_pointCount.size())
                fail(peek(), QStringLiteral("pointcount gives at most 13 numbers, ace to two."));
            const bool negative = accept(QStringLiteral("-"));
            m_pointCount[rank] = int(wholeNumber(QStringLiteral("a number"))) * (negative ? -1 : 1);
        }
    } else if (w == QLatin1String("altcount")) {
        const Token which = peek();
        const qint64 n = wholeNumber(QStringLiteral("the number of the count, 0 to 9,"));
        if (n > 9)
            fail(which, QStringLiteral("altcount numbers its counts from 0 to 9."));
        auto &values = m_altCounts[size_t(n)];
        values = {};
        for (size_t rank = 0; peek().kind == Kind::Number || isPunctuation(QStringLiteral("-")); ++rank) {
            if (rank >= values.size())
                fail(peek(), QStringLiteral("altcount gives at most 13 numbers, ace to two."));
            const bool negative = accept(QStringLiteral("-"));
            values[rank] = int(wholeNumber(QStringLiteral("a number"))) * (negative ? -1 : 1);
        }
    } else if (w == QLatin1String("condition")) {
        m_script->condition = expression();
    } else if (w == QLatin1String("action")) {
        actions();
    } else {
        // name = expression
        if (isKeyword(w))
            fail(word, QStringLiteral("'%1' is a word of the language and cannot name a variable.").arg(w));
        next();   // the '='
        const int index = variable(word);
        if (m_defined[size_t(index)])
            fail(word, QStringLiteral("the variable '%1' is defined twice; the first is at line %2.")
                           .arg(w)
                           .arg(m_definedAt[size_t(index)].line));
        m_defined[size_t(index)] = true;
        m_definedAt[size_t(index)] = word;
        m_script->variables[size_t(index)] = expression();
    }
}

bool Compiler::predealtLength() const
{
    // spades(north) == 1, and no more: what follows it is not part of it.
    static const QStringList Continuing = {QStringLiteral("&&"), QStringLiteral("||"), QStringLiteral("?"),
                                           QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),
                                           QStringLiteral("/"),  QStringLiteral("%"),  QStringLiteral("<"),
                                           QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">="),
                                           QStringLiteral("=="), QStringLiteral("!=")};
    return peek().kind == Kind::Word && strainOfWord(peek().text, false) >= 0 && isPunctuation(QStringLiteral("("), 1)
        && peek(2).kind == Kind::Word && seatOfWord(peek(2).text, false) && isPunctuation(QStringLiteral(")"), 3)
        && isPunctuation(QStringLiteral("=="), 4) && peek(5).kind == Kind::Number
        && !(peek(6).kind == Kind::Punctuation && Continuing.contains(peek(6).text)) && !isWord(QStringLiteral("and"), 6)
        && !isWord(QStringLiteral("or"), 6);
}

void Compiler::predeal()
{
    // predeal north SAQ542, HKJ87, D32, CAK  west DQ5 ...
    // predeal spades(north) == 1 ...
    bool any = false;
    for (;;) {
        if (predealtLength()) {
            const int suit = strainOfWord(next().text, false);
            next();
            const int who = seat(false);
            next();
            next();
            const Token at = peek();
            const qint64 length = wholeNumber(QStringLiteral("a number of cards"));
            if (length > Deck::HandSize)
                fail(at, QStringLiteral("a suit of %1 cards cannot be dealt.").arg(length));
            Node node;
            node.op = Op::Length;
            node.seat = std::int8_t(who);
            node.suit = std::int8_t(suit);
            m_predealLengths.push_back(binaryNode(Op::Equal, add(node), constant(length)));
            any = true;
            accept(QStringLiteral(","));
            continue;
        }
        // Seats by their whole names here: S alone is a void in spades.
        const int who = peek().kind == Kind::Word && peek().text.size() > 1 ? seatOfWord(peek().text, true) : 0;
        if (!who)
            break;
        next();
        any = true;
        for (;;) {
            const Token holding = peek();
            const QString text = holding.text;
            const int holdingSuit = holding.kind == Kind::Word ? Deck::suitOfLetter(text.front()) : -1;
            if (holdingSuit < 0)
                fail(holding, QStringLiteral("%1's cards (as SAQ542, HKJ87) expected here, not %2.")
                                  .arg(Deck::seatName(who), shown(holding)));
            const QString ranks = text.mid(1);
            QList<int> cards;
            for (qsizetype i = 0; i < ranks.size(); ++i) {
                int rank = Deck::rankOfLetter(ranks.at(i));
                if (ranks.mid(i, 2) == QLatin1String("10")) {
                    rank = 5;
                    ++i;
                }
                if (rank == 0)
                    fail(holding, QStringLiteral("'%1' is not a suit's cards, as SAQ542 or HKJ87.").arg(text.left(40)));
                cards << Deck::cardNumber(holdingSuit, rank);
            }
            next();
            for (int card : std::as_const(cards)) {
                int &holder = m_script->predeal.seatOfCard[card];
                if (holder != 0)
                    fail(holding, predealtTwice(card));
                holder = who;
                if (++m_predealtCards[size_t(who - 1)] > Deck::HandSize)
                    fail(holding, predealtTooMany(who));
            }
            if (!accept(QStringLiteral(",")))
                break;
            // "north SAK, west HAK": a comma may part the seats too.
            if (peek().kind == Kind::Word && peek().text.size() > 1 && seatOfWord(peek().text, true))
                break;
        }
    }
    if (!any)
        fail(peek(), QStringLiteral("a seat and its cards (as north SAQ542, HKJ87) expected after predeal, not %1.")
                         .arg(shown(peek())));
}

void Compiler::actions()
{
    m_script->actions << action();
    // A comma after the last action is let pass.
    while (accept(QStringLiteral(",")) && peek().kind == Kind::Word && isActionWord(peek().text))
        m_script->actions << action();
}

Action Compiler::action()
{
    const Token word = peek();
    if (word.kind != Kind::Word || !isActionWord(word.text))
        fail(word, QStringLiteral("an action (printall, printew, print, printpbn, printcompact, printoneline, "
                                  "printes, average or frequency) expected here, not %1.")
                       .arg(shown(word)));
    next();
    const QString &w = word.text;
    Action a;
    if (w == QLatin1String("printall")) {
        a.kind = ActionKind::PrintAll;
    } else if (w == QLatin1String("printew")) {
        a.kind = ActionKind::PrintEastWest;
    } else if (w == QLatin1String("printpbn")) {
        a.kind = ActionKind::PrintPbn;
    } else if (w == QLatin1String("print")) {
        a.kind = ActionKind::Print;
        const Token open = peek();
        expect(QStringLiteral("("), QStringLiteral("'(' and the seats to print"));
        do {
            a.seats << seat(false);
        } while (accept(QStringLiteral(",")));
        expectClose(open);
    } else if (w == QLatin1String("printcompact") || w == QLatin1String("printoneline")) {
        a.kind = w == QLatin1String("printcompact") ? ActionKind::PrintCompact : ActionKind::PrintOneLine;
        if (isPunctuation(QStringLiteral("("))) {
            const Token open = next();
            a.expression = expression();
            expectClose(open);
        }
    } else if (w == QLatin1String("printes")) {
        a.kind = ActionKind::PrintText;
        const bool enclosed = isPunctuation(QStringLiteral("("));
        const Token open = enclosed ? next() : Token();
        for (;;) {
            PrintItem item;
            if (peek().kind == Kind::Text)
                item.text = next().text;
            else if (accept(QStringLiteral("\\n")))
                item.text = QStringLiteral("\n");
            else
                item.expression = expression();
            a.items << item;
            // Without parentheses a comma may begin the next action.
            if (!isPunctuation(QStringLiteral(",")) || (!enclosed && isActionWord(peek(1).text)))
                break;
            next();
        }
        if (enclosed)
            expectClose(open);
    } else if (w == QLatin1String("average")) {
        a.kind = ActionKind::Average;
        if (peek().kind == Kind::Text)
            a.label = next().text;
        a.expression = expression();
    } else {
        a.kind = ActionKind::Frequency;
        if (peek().kind == Kind::Text)
            a.label = next().text;
        const Token open = peek();
        expect(QStringLiteral("("), QStringLiteral("'(' and the expression, its lowest and its highest value"));
        a.expression = expression();
        expect(QStringLiteral(","), QStringLiteral("',' and the lowest value"));
        a.low = bound(QStringLiteral("lowest"));
        expect(QStringLiteral(","), QStringLiteral("',' and the highest value"));
        a.high = bound(QStringLiteral("highest"));
        if (accept(QStringLiteral(","))) {
            a.expression2 = expression();
            expect(QStringLiteral(","), QStringLiteral("',' and the lowest value"));
            a.low2 = bound(QStringLiteral("lowest"));
            expect(QStringLiteral(","), QStringLiteral("',' and the highest value"));
            a.high2 = bound(QStringLiteral("highest"));
        }
        expectClose(open);
        constexpr qint64 MaxRange = 10'000;
        for (const auto &[low, high] : {std::pair(a.low, a.high), std::pair(a.low2, a.high2)}) {
            if (high < low || high - low >= MaxRange)
                fail(open, QStringLiteral("a frequency's highest value must be from its lowest to %1 above it.")
                               .arg(MaxRange - 1));
        }
    }
    return a;
}

qint64 Compiler::bound(const QString &what)
{
    const Token at = peek();
    const std::optional<qint64> value = constantValue(expression());
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        fail(at, QStringLiteral("the %1 value of a frequency must be a number.").arg(what));
    return *value;
}

std::optional<qint64> Compiler::constantValue(int index) const
{
    const Node &node = m_script->nodes[size_t(index)];
    switch (node.op) {
    case Op::Constant:
        return node.value;
    case Op::Negate: {
        const auto a = constantValue(node.a);
        return a ? std::optional<qint64>(binary(Op::Subtract, 0, *a)) : std::nullopt;
    }
    case Op::Add: case Op::Subtract: case Op::Multiply: case Op::Divide: case Op::Remainder: {
        const auto a = constantValue(node.a);
        const auto b = constantValue(node.b);
        return a && b ? std::optional<qint64>(binary(node.op, *a, *b)) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

int Compiler::expression()
{
    return choice();
}

int Compiler::choice()
{
    const int condition = binaryLevel(0);
    if (!accept(QStringLiteral("?")))
        return condition;
    const int yes = expression();
    expect(QStringLiteral(":"), QStringLiteral("':' and the value when the condition fails"));
    const int no = choice();
    Node node;
    node.op = Op::Choose;
    node.a = condition;
    node.b = yes;
    node.c = no;
    return add(node);
}

// The binary operators by precedence, loosest first, as in C.
int Compiler::binaryLevel(size_t level)
{
    using Operators = std::vector<std::pair<QString, Op>>;
    static const std::vector<Operators> Levels = {
        {{QStringLiteral("||"), Op::Or}, {QStringLiteral("or"), Op::Or}},
        {{QStringLiteral("&&"), Op::And}, {QStringLiteral("and"), Op::And}},
        {{QStringLiteral("=="), Op::Equal}, {QStringLiteral("!="), Op::NotEqual}},
        {{QStringLiteral("<"), Op::Less}, {QStringLiteral("<="), Op::LessOrEqual}, {QStringLiteral(">"), Op::Greater},
         {QStringLiteral(">="), Op::GreaterOrEqual}},
        {{QStringLiteral("+"), Op::Add}, {QStringLiteral("-"), Op::Subtract}},
        {{QStringLiteral("*"), Op::Multiply}, {QStringLiteral("/"), Op::Divide}, {QStringLiteral("%"), Op::Remainder}},
    };
    if (level == Levels.size())
        return unary();
    int left = binaryLevel(level + 1);
    for (;;) {
        const Token &token = peek();
        const Operators &operators = Levels[level];
        const auto found = std::find_if(operators.cbegin(), operators.cend(), [&token](const auto &op) {
            return (token.kind == Kind::Punctuation || token.kind == Kind::Word) && token.text == op.first;
        });
        if (found == operators.cend())
            return left;
        next();
        left = binaryNode(found->second, left, binaryLevel(level + 1));
    }
}

int Compiler::unary()
{
    Node node;
    if (accept(QStringLiteral("-")))
        node.op = Op::Negate;
    else if (accept(QStringLiteral("!")) || (isWord(QStringLiteral("not")) && (next(), true)))
        node.op = Op::Not;
    else
        return primary();
    node.a = unary();
    return add(node);
}

int Compiler::primary()
{
    const Token token = peek();
    if (token.kind == Kind::Number) {
        return constant(wholeNumber(QStringLiteral("a number")));
    }
    if (token.kind == Kind::Punctuation && token.text == u'(') {
        next();
        const int inner = expression();
        expectClose(token);
        return inner;
    }
    if (token.kind == Kind::Punctuation && token.text == u')')
        fail(token, QStringLiteral("unbalanced parenthesis: this ')' closes nothing."));
    if (token.kind != Kind::Word)
        fail(token, QStringLiteral("a number, a function or a variable expected here, not %1.").arg(shown(token)));
    next();
    const auto function = functions().constFind(token.text);
    if (function != functions().constEnd()) {
        if (!isPunctuation(QStringLiteral("(")))
            fail(peek(), QStringLiteral("'(' expected after %1, not %2.").arg(token.text, shown(peek())));
        return call(token, *function);
    }
    if (isPunctuation(QStringLiteral("(")))
        fail(token, QStringLiteral("unknown function '%1'.").arg(token.text.left(40)));
    if (isKeyword(token.text))
        fail(token, QStringLiteral("'%1' has no value here.").arg(token.text));
    Node node;
    node.op = Op::Variable;
    node.a = variable(token);
    return add(node);
}

int Compiler::variable(const Token &name)
{
    auto found = m_variables.constFind(name.text);
    if (found != m_variables.constEnd())
        return *found;
    const int index = int(m_script->variables.size());
    m_variables.insert(name.text, index);
    m_script->variables.push_back(-1);
    m_script->variableNames << name.text;
    m_firstUse.push_back(name);
    m_definedAt.push_back(name);
    m_defined.push_back(false);
    return index;
}

int Compiler::call(const Token &name, const Function &function)
{
    const Token open = next();
    if (function.kind == Function::Shape)
        return shapeCall(name);
    if (function.kind == Function::Imps) {
        Node node;
        node.op = Op::Imps;
        node.a = expression();
        expectClose(open);
        return add(node);
    }
    if (function.kind == Function::Score) {
        // score(vul, x3N, tricks)
        Node node;
        node.op = Op::Score;
        const Token vul = peek();
        if (vul.kind != Kind::Word || (vul.text != QLatin1String("vul") && vul.text != QLatin1String("nv")))
            fail(vul, QStringLiteral("vul or nv expected here, not %1.").arg(shown(vul)));
        next();
        node.a = vul.text == QLatin1String("vul");
        expect(QStringLiteral(","), QStringLiteral("',' and the contract"));
        const Token contract = peek();
        const QString &text = contract.text;
        const bool marked = contract.kind == Kind::Word && text.size() > 1 && text.at(0).toLower() == u'x';
        const std::optional<Deck::BidRead> bid = marked ? Deck::readBid(text, 1) : std::nullopt;
        if (!bid || bid->end != text.size())
            fail(contract, QStringLiteral("a contract as x3N or x4S expected here, not %1.").arg(shown(contract)));
        next();
        node.b = bid->level;
        node.suit = std::int8_t(bid->strain);
        expect(QStringLiteral(","), QStringLiteral("',' and the tricks taken"));
        node.c = expression();
        expectClose(open);
        return add(node);
    }
    Node node;
    node.seat = std::int8_t(seat(false));
    if (function.kind == Function::HasCard) {
        expect(QStringLiteral(","), QStringLiteral("',' and a card"));
        const Token card = peek();
        // AS, TC, 9S; S9 too.
        int suit = -1;
        int rank = 0;
        if (card.text.size() == 2) {
            rank = Deck::rankOfLetter(card.text.at(0));
            suit = Deck::suitOfLetter(card.text.at(1));
            if (suit < 0 || rank == 0) {
                suit = Deck::suitOfLetter(card.text.at(0));
                rank = Deck::rankOfLetter(card.text.at(1));
            }
        }
        if (suit < 0 || rank == 0)
            fail(card, QStringLiteral("a card as AS or TC expected here, not %1.").arg(shown(card)));
        next();
        node.op = Op::HasCard;
        node.suit = std::int8_t(suit);
        node.a = rank;
        expectClose(open);
        return add(node);
    }
    if (function.kind == Function::Tricks) {
        expect(QStringLiteral(","), QStringLiteral("',' and a strain"));
        const Token strain = peek();
        const int found = strain.kind == Kind::Word ? strainOfWord(strain.text, true) : -1;
        if (found < 0)
            fail(strain, QStringLiteral("a strain (spades ... clubs, notrump) expected here, not %1.").arg(shown(strain)));
        next();
        node.op = Op::Tricks;
        node.suit = std::int8_t(found);
        m_script->usesTricks = true;
        expectClose(open);
        return add(node);
    }
    int suit = -1;
    const bool suitRequired = function.kind == Function::Quality;
    if (function.suitAllowed && (suitRequired || isPunctuation(QStringLiteral(",")))) {
        expect(QStringLiteral(","), QStringLiteral("',' and a suit"));
        const Token which = peek();
        suit = which.kind == Kind::Word ? strainOfWord(which.text, false) : -1;
        if (suit < 0)
            fail(which, QStringLiteral("a suit (spades, hearts, diamonds or clubs) expected here, not %1.").arg(shown(which)));
        next();
    }
    expectClose(open);
    switch (function.kind) {
    case Function::Length:
        node.op = Op::Length;
        node.suit = std::int8_t(function.suit);
        break;
    case Function::FourCs:
        node.op = Op::FourCs;
        break;
    default:
        node.op = Op::SuitCount;
        node.suit = std::int8_t(suit);
        node.a = function.table;
        m_usedTables[size_t(function.table)] = true;
        break;
    }
    return add(node);
}

// shape(north, any 4333 + 54xx - any 0xxx): the shapes as one byte a shape.
int Compiler::shapeCall(const Token &name)
{
    Q_UNUSED(name)
    Node node;
    node.op = Op::Shape;
    node.seat = std::int8_t(seat(false));
    expect(QStringLiteral(","), QStringLiteral("',' and the shapes"));
    std::vector<std::uint8_t> set(ShapeIndexCount, 0);
    bool any = false;
    bool first = true;
    for (;;) {
        bool adding = true;
        if (accept(QStringLiteral("-")))
            adding = false;
        else if (!accept(QStringLiteral("+")) && !first && !accept(QStringLiteral(",")))
            break;
        first = false;
        const bool anyOrder = isWord(QStringLiteral("any")) && (next(), true);
        const Token pattern = peek();
        const QString text = pattern.text.toLower();
        const bool wellFormed = (pattern.kind == Kind::Number || pattern.kind == Kind::Word) && text.size() == 4
            && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() || c == u'x'; });
        if (!wellFormed)
            fail(pattern, QStringLiteral("bad shape pattern %1: four lengths, spades to clubs, each a digit or x, "
                                         "as 5431 or 55xx.")
                              .arg(shown(pattern)));
        int total = 0;
        bool open = false;
        std::array<int, 4> lengths{};
        for (int i = 0; i < 4; ++i) {
            lengths[size_t(i)] = text.at(i) == u'x' ? -1 : text.at(i).digitValue();
            open = open || lengths[size_t(i)] < 0;
            total += std::max(lengths[size_t(i)], 0);
        }
        if (open ? total > Deck::HandSize : total != Deck::HandSize)
            fail(pattern, QStringLiteral("bad shape pattern %1: its lengths add up to %2%3, and a hand has 13 cards.")
                              .arg(shown(pattern), QString::number(total),
                                   open ? QStringLiteral(" without the x's") : QString()));
        next();
        std::array<int, 4> order = {0, 1, 2, 3};
        do {
            for (int s = 0; s <= 13; ++s) {
                for (int h = 0; s + h <= 13; ++h) {
                    for (int d = 0; s + h + d <= 13; ++d) {
                        const std::array<int, 4> hand = {s, h, d, 13 - s - h - d};
                        bool match = true;
                        for (int i = 0; i < 4 && match; ++i) {
                            const int wanted = lengths[size_t(order[size_t(i)])];
                            match = wanted < 0 || wanted == hand[size_t(i)];
                        }
                        if (match)
                            set[size_t(shapeIndex(s, h, d))] = adding;
                    }
                }
            }
        } while (anyOrder && std::next_permutation(order.begin(), order.end()));
        any = true;
    }
    if (!any)
        fail(peek(), QStringLiteral("a shape (as 5431, 55xx or any 4333) expected here, not %1.").arg(shown(peek())));
    if (!isPunctuation(QStringLiteral(")")) && peek().kind != Kind::End)
        fail(peek(), QStringLiteral("'+', '-' or ')' expected in the shapes, not %1.").arg(shown(peek())));
    expectClose(name.kind == Kind::End ? name : m_tokens[m_at - 1]);
    node.a = int(m_script->shapes.size());
    m_script->shapes.insert(m_script->shapes.end(), set.cbegin(), set.cend());
    return add(node);
}

void Compiler::finish()
{
    for (size_t i = 0; i < m_defined.size(); ++i) {
        if (!m_defined[i])
            fail(m_firstUse[i], QStringLiteral("undefined variable '%1'.").arg(m_firstUse[i].text.left(40)));
    }
    checkCycles();
    // Predealt lengths hold on every deal, whatever the condition.
    for (int length : m_predealLengths)
        m_script->condition = m_script->condition < 0 ? length : binaryNode(Op::And, length, m_script->condition);
    buildTables();
}

void Compiler::checkCycles()
{
    const size_t count = m_script->variables.size();
    // 0 unvisited, 1 on the path, 2 done.
    std::vector<int> state(count, 0);
    std::function<void(int, int)> visit;
    std::function<void(int, int)> walk = [&](int node, int from) {
        const Node &n = m_script->nodes[size_t(node)];
        if (n.op == Op::Variable) {
            visit(n.a, from);
            return;
        }
        switch (n.op) {
        case Op::Constant: case Op::Length: case Op::SuitCount: case Op::HasCard: case Op::Shape:
        case Op::FourCs: case Op::Tricks:
            return;
        case Op::Score:
            walk(n.c, from);
            return;
        case Op::Negate: case Op::Not: case Op::Imps:
            walk(n.a, from);
            return;
        case Op::Choose:
            walk(n.a, from);
            walk(n.b, from);
            walk(n.c, from);
            return;
        default:
            walk(n.a, from);
            walk(n.b, from);
            return;
        }
    };
    visit = [&](int variable, int from) {
        if (state[size_t(variable)] == 2)
            return;
        if (state[size_t(variable)] == 1) {
            const Token &at = m_definedAt[size_t(variable)];
            fail(at, QStringLiteral("the variable '%1' is defined in terms of itself.").arg(at.text));
        }
        state[size_t(variable)] = 1;
        walk(m_script->variables[size_t(variable)], from);
        state[size_t(variable)] = 2;
    };
    for (size_t i = 0; i < count; ++i)
        visit(int(i), int(i));
}

void Compiler::buildTables()
{
    for (int table = 0; table < CountTableCount; ++table) {
        if (!m_usedTables[size_t(table)])
            continue;
        std::vector<std::int16_t> &values = m_script->counts[size_t(table)];
        values.assign(8192, 0);
        for (int bits = 0; bits < 8192; ++bits) {
            const auto ranks = Deck::RankSet(bits << 1);
            Hand hand;
            hand.suits[0] = ranks;
            int value = 0;
            if (table == HcpTable || (table >= FirstAltCount && table < FirstAltCount + 10)) {
                const auto &scale = table == HcpTable ? m_pointCount : m_altCounts[size_t(table - FirstAltCount)];
                for (int rank = 1; rank <= Deck::RankCount; ++rank)
                    value += Deck::hasRank(ranks, rank) ? scale[size_t(rank - 1)] : 0;
            } else if (table == ControlsTable) {
                value = hand.controls(0);
            } else if (table == LosersTable) {
                value = hand.losers(0);
            } else {
                value = hand.suitQuality(0);
            }
            values[size_t(bits)] = std::int16_t(std::clamp(value, -32768, 32767));
        }
    }
}

}

std::optional<QString> scriptText(const QByteArray &bytes, Problem *problem)
{
    if (bytes.size() > MaxScriptBytes) {
        *problem = {1, 1, QStringLiteral("the file is larger than %1 KB; it is not a script.").arg(MaxScriptBytes / 1024)};
        return std::nullopt;
    }
    if (bytes.contains('\0')) {
        *problem = {1, 1, QStringLiteral("the file is not text; a script is a text file.")};
        return std::nullopt;
    }
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    if (utf8.hasError()) {
        // Older scripts were written in Latin-1.
        text = QString::fromLatin1(body);
    }
    for (QChar c : std::as_const(text)) {
        if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\r' && c != u'\t' && c != u'\f'
            && c != u'\v') {
            *problem = {1, 1, QStringLiteral("the file is not text; a script is a text file.")};
            return std::nullopt;
        }
    }
    // Old Macintosh line ends count as line ends too.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

Compiled compile(const QString &text)
{
    try {
        Compiler compiler(text);
        return {compiler.run(), {}};
    } catch (const Failed &failed) {
        return {nullptr, failed.problem};
    }
}

Compiled withPredeal(const std::shared_ptr<const Script> &script, const Deal &cards)
{
    auto merged = std::make_shared<Script>(*script);
    for (int card = 1; card <= Deck::CardCount; ++card) {
        const int seat = cards.seatOfCard[card];
        if (seat == 0)
            continue;
        int &holder = merged->predeal.seatOfCard[card];
        if (holder != 0 && holder != seat)
            return {nullptr, {0, 0, predealtTwice(card)}};
        holder = seat;
    }
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        if (merged->predeal.cardCount(seat) > Deck::HandSize)
            return {nullptr, {0, 0, predealtTooMany(seat)}};
    }
    return {merged, {}};
}

Compiled compileFile(const QString &path, QString *readError)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (readError)
            *readError = file.errorString();
        return {nullptr, {0, 0, file.errorString()}};
    }
    // Never more than a little past the limit, whatever the file holds.
    const QByteArray bytes = file.read(MaxScriptBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        if (readError)
            *readError = file.errorString();
        return {nullptr, {0, 0, file.errorString()}};
    }
    Problem problem;
    const std::optional<QString> text = scriptText(bytes, &problem);
    if (!text)
        return {nullptr, problem};
    return compile(*text);
}

}
