/*
 * Turns a deal script's text into a shared Script that the evaluator runs: expression nodes, chain
 * terms, shape tables and per-suit count tables, plus the dealer, vulnerability, predeal, deal
 * counts and actions. scriptText checks and decodes the file's bytes, and compile runs a Compiler
 * over the text: it tokenizes everything first, reads statements by recursive descent, then, in
 * finish, checks every variable's definition, folds predealt lengths into the condition and fills
 * the count tables the script uses. The first problem found is thrown as Failed and comes back
 * from compile as a Problem with a null script. withPredeal lays a deal's cards over a copy of a
 * compiled script's predeal.
 */
#include "dealscript.h"

#include "call.h"
#include "printable.h"
#include "scriptevaluator.h"
#include "scriptlexer.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <limits>

namespace DealScript {

// Formats a problem as file:line:column: text, for example "deal.txt:3:7: undefined variable x."
QString Problem::located(const QString &file) const
{
    return QStringLiteral("%1:%2:%3: %4").arg(file, QString::number(line), QString::number(column), text);
}

// True with no actions at all, or when any action is something other than average or frequency; a
// script whose only actions are an average and a frequency gives false.
bool Script::printsDeals() const
{
    return actions.isEmpty() || std::any_of(actions.cbegin(), actions.cend(), [](const Action &action) {
        return action.kind != ActionKind::Average && action.kind != ActionKind::Frequency;
    });
}

// The board number's own dealer and vulnerability, with the script's settings laid over them.
BoardConditions Script::boardConditions(int number) const
{
    return boardConditions(BoardConditions::ofBoard(number));
}

// Only what the script set replaces the given conditions, so a script naming a dealer but no
// vulnerability keeps the board's vulnerability.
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

// Shared by the compiler's predeal and by withPredeal, so both report a clash in the same words.
QString predealtTwice(int card)
{
    return QStringLiteral("the %1 is predealt twice.").arg(Deck::cardName(card));
}

// The count is checked against Deck::HandSize, so the 13 in the message matches a full hand.
QString predealtTooMany(int seat)
{
    return QStringLiteral("%1 is predealt more than 13 cards.").arg(Deck::seatName(seat));
}

// Thrown inside the compiler only, to leave a deep parse at the first
// problem; compile() catches it, so nothing crosses its boundary.
struct Failed {
    Problem problem;
};

// Every parse error leaves through here; the compiler never returns a partial Script.
[[noreturn]] void fail(int line, int column, const QString &text)
{
    throw Failed{{line, column, text}};
}
[[noreturn]] void fail(const Token &at, const QString &text)
{
    fail(at.line, at.column, text);
}

// A seat by its whole name, in any case; 0 for another word.
int seatNamed(const Token &token)
{
    // A Seat token gives its value straight away; any other token that is not a Name gives 0 at
    // once, because the loop's condition fails before the first comparison.
    if (token.is(TokenKind::Seat))
        return token.value;
    for (int seat = Deck::North; token.is(TokenKind::Name) && seat <= Deck::South; ++seat) {
        if (token.text.compare(Deck::seatName(seat), Qt::CaseInsensitive) == 0)
            return seat;
    }
    return 0;
}

// Gives a sentence with a leading space to append to a message, or an empty string when no keyword
// is close.
QString didYouMean(const QString &word)
{
    const std::optional<QString> near = keywordNear(word);
    return near ? QStringLiteral(" Did you mean '%1'?").arg(*near) : QString();
}

// The default count of each alternate count, pt0 to pt9: tens, jacks,
// queens, kings, aces, then the top two to five honours, then c13 (ace 6,
// king 4, queen 2, jack 1). Ace first, down to the two.
std::array<int, Deck::RankCount> defaultAltCount(int n)
{
    // For n = 6 the loop sets indexes 0 to 2, so the ace, king and queen count one each; for n = 2
    // only index 2, the queen, counts.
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

// The binary operators by precedence, loosest first, as in C; -1 for a
// token that is none.
int precedence(TokenKind kind)
{
    // binaryExpression compares these levels to decide when a run of operators closes, and stops
    // at a token giving -1.
    switch (kind) {
    case TokenKind::Or:
        return 0;
    case TokenKind::And:
        return 1;
    case TokenKind::Equal: case TokenKind::NotEqual:
        return 2;
    case TokenKind::Less: case TokenKind::LessOrEqual: case TokenKind::Greater: case TokenKind::GreaterOrEqual:
        return 3;
    case TokenKind::Plus: case TokenKind::Minus:
        return 4;
    case TokenKind::Times: case TokenKind::Divide: case TokenKind::Remainder:
        return 5;
    default:
        return -1;
    }
}

// Reached only for tokens that precedence gives a level, so the default case is met only by the
// remainder token.
Op binaryOp(TokenKind kind)
{
    switch (kind) {
    case TokenKind::Or: return Op::Or;
    case TokenKind::And: return Op::And;
    case TokenKind::Equal: return Op::Equal;
    case TokenKind::NotEqual: return Op::NotEqual;
    case TokenKind::Less: return Op::Less;
    case TokenKind::LessOrEqual: return Op::LessOrEqual;
    case TokenKind::Greater: return Op::Greater;
    case TokenKind::GreaterOrEqual: return Op::GreaterOrEqual;
    case TokenKind::Plus: return Op::Add;
    case TokenKind::Minus: return Op::Subtract;
    case TokenKind::Times: return Op::Multiply;
    case TokenKind::Divide: return Op::Divide;
    default: return Op::Remainder;
    }
}

// ------------------------------------------------------------------ parser

class Compiler {
public:
    // Failures here, from the lexer onwards, are thrown as Failed just like parse errors, so
    // compile catches both in one place.
    explicit Compiler(const QString &text)
    {
        Problem problem;
        std::optional<std::vector<Token>> list = tokens(text, &problem);
        if (!list)
            throw Failed{problem};
        m_tokens = std::move(*list);
        // The names the script defines, wherever it defines them: a name
        // before '(' is one of them, the end of a statement before a
        // condition in parentheses, or an unknown function.
        for (size_t i = 0; i + 1 < m_tokens.size(); ++i) {
            // Collected before parsing begins, so name() can accept a variable followed by '('
            // even when its definition comes later in the script.
            if (m_tokens[i].is(TokenKind::Name) && m_tokens[i + 1].is(TokenKind::Assign))
                m_definedNames.insert(m_tokens[i].text);
        }
        m_script = std::make_shared<Script>();
        // Ace 4, king 3, queen 2, jack 1, the rest 0, until a pointcount statement replaces them.
        m_pointCount = {4, 3, 2, 1};
        for (int n = 0; n < 10; ++n)
            m_altCounts[size_t(n)] = defaultAltCount(n);
    }

    std::shared_ptr<Script> run();

private:
    // Counts the expressions open inside one another while one is parsed.
    class Nested {
    public:
        // An instance lives for exactly one expression() call; the destructor also runs while a
        // Failed unwinds, so the count stays right.
        Nested(Compiler &compiler)
            : m_compiler(compiler)
        {
            // The statement's own expression is not nested.
            if (++m_compiler.m_nesting > MaxNesting + 1)
                m_compiler.failNesting();
        }
        ~Nested() { --m_compiler.m_nesting; }
        Nested(const Nested &) = delete;
        Nested &operator=(const Nested &) = delete;

    private:
        Compiler &m_compiler;
    };

    // Looking past the end returns the last token (the End the lexer appends), so any lookahead
    // such as peek(6) is safe near the end.
    const Token &peek(int ahead = 0) const
    {
        return m_tokens[std::min(m_at + size_t(ahead), m_tokens.size() - 1)];
    }
    // Never moves past the last token, so repeated calls at the end keep returning it. Token
    // references stay valid throughout because m_tokens is never changed after construction.
    const Token &next()
    {
        const Token &token = m_tokens[m_at];
        if (m_at + 1 < m_tokens.size())
            ++m_at;
        return token;
    }
    bool is(TokenKind kind, int ahead = 0) const { return peek(ahead).kind == kind; }
    bool accept(TokenKind kind)
    {
        if (!is(kind))
            return false;
        next();
        return true;
    }
    void expect(TokenKind kind, const QString &what);
    void expectClose(const Token &open);
    qint64 wholeNumber(const QString &what);
    int seat();
    int strain(bool notrump, const QString &what);

    int add(Node node);
    // A node carrying only the value; add records it with depth 1 as it has no children.
    int constant(qint64 value)
    {
        Node node;
        node.value = value;
        return add(node);
    }
    int chain(const std::vector<Term> &terms);

    void statement();
    void definition();
    void vulnerable();
    void counts(std::array<int, Deck::RankCount> &values, const QString &statement);
    void predeal();
    bool predealtLength() const;
    void actions();
    Action action();
    void frequency(Action &a);

    // Parentheses, calls and ?: nest through these: their frames are kept
    // small, and what they seldom need is in functions of its own.
    int expression();
    int binaryExpression();
    int unary();
    int primary();
    int call();
    void closeAt(size_t open);
    [[noreturn, gnu::noinline]] void failNesting();
    [[noreturn, gnu::noinline]] void failAt(size_t at, const char *what);
    [[noreturn, gnu::noinline]] void failOperand();
    [[noreturn, gnu::noinline]] void failClose(size_t open);
    [[gnu::noinline]] int number();
    [[gnu::noinline]] int name();
    [[gnu::noinline]] Node scoreStart();
    [[gnu::noinline]] int handCall(const Token &name, const Function &function);
    [[gnu::noinline]] int hasCard(Node node, const Token &open);
    [[gnu::noinline]] int shapeCall(const Token &open);
    int variable(const Token &name);
    std::optional<qint64> constantValue(int node) const;
    qint64 bound(const QString &what);

    void finish();
    void checkDefinitions();
    void buildTables();

    std::vector<Token> m_tokens;
    // Index of the current token in m_tokens.
    size_t m_at = 0;
    // How many expressions are open; Nested raises and lowers it.
    int m_nesting = 0;
    std::shared_ptr<Script> m_script;
    // Each node's depth (a variable's as 1 until all are defined) and the
    // token it was made at.
    std::vector<int> m_depth;
    // For each node, the index of the token just consumed when it was added; checkDefinitions
    // reports depth problems there.
    std::vector<size_t> m_nodeToken;
    // Variables by name: their index, and where each was first named.
    QHash<QString, int> m_variables;
    // Every name that appears before '=' somewhere in the script.
    QSet<QString> m_definedNames;
    // m_firstUse, m_calledAt, m_definedAt and m_defined are indexed by variable index, in step
    // with the script's variables.
    std::vector<Token> m_firstUse;
    std::vector<bool> m_calledAt;   // the first use was followed by '('
    std::vector<Token> m_definedAt;
    std::vector<bool> m_defined;
    // Counts as the script sets them, ace first.
    std::array<int, Deck::RankCount> m_pointCount{};
    std::array<std::array<int, Deck::RankCount>, 10> m_altCounts{};
    // Which count tables handCall referred to; buildTables fills only these.
    std::array<bool, CountTableCount> m_usedTables{};
    // Each shape table's offset in the script's, by its bytes.
    QHash<QByteArray, int> m_shapeTables;
    // Lengths predeal demands ("spades(north) == 1"), joined to the condition.
    std::vector<int> m_predealLengths;
    // Cards predealt to each seat, at seat minus 1, checked against 13 as cards are added.
    std::array<int, Deck::SeatCount> m_predealtCards{};
};

// A node's depth is one more than its deepest child's; a leaf, a variable use included, has depth
// 1. For a ?: only the condition adds one, the branches keep their own depth. Children are always
// added before their parent, so nodes stay in that order and a child's depth is already known
// here. 1 + 2 gives two depth-1 constants and an Add of depth 2.
int Compiler::add(Node node)
{
    int depth = 1;
    auto deeper = [&](int child, int extra) { depth = std::max(depth, m_depth[size_t(child)] + extra); };
    switch (node.op) {
    case Op::Negate: case Op::Not: case Op::Imps: case Op::Random:
        deeper(node.a, 1);
        break;
    case Op::Score:
        deeper(node.c, 1);
        break;
    case Op::Add: case Op::Subtract: case Op::Multiply: case Op::Divide: case Op::Remainder: case Op::Less:
    case Op::LessOrEqual: case Op::Greater: case Op::GreaterOrEqual: case Op::Equal: case Op::NotEqual: case Op::And:
    case Op::Or:
        deeper(node.a, 1);
        deeper(node.b, 1);
        break;
    case Op::Chain:
        for (int i = 0; i < node.b; ++i)
            deeper(m_script->terms[size_t(node.a + i)].node, 1);
        break;
    case Op::Choose:
        // The evaluator goes on to the branch taken without going deeper.
        deeper(node.a, 1);
        deeper(node.b, 0);
        deeper(node.c, 0);
        break;
    default:
        break;
    }
    if (depth > MaxDepth)
        fail(peek(), QStringLiteral("this expression nests more than %1 operations inside one another.").arg(MaxDepth));
    m_script->nodes.push_back(node);
    m_depth.push_back(depth);
    m_nodeToken.push_back(m_at > 0 ? m_at - 1 : 0);
    return int(m_script->nodes.size()) - 1;
}

// Terms carry the operator that joins them to what went before; the first term's op is not read.
// Two terms become a plain binary node, so a + b is an Add node; three or more are stored in the
// script's terms and referred to by offset (a) and count (b).
int Compiler::chain(const std::vector<Term> &terms)
{
    Node node;
    if (terms.size() == 2) {
        node.op = terms[1].op;
        node.a = terms[0].node;
        node.b = terms[1].node;
        return add(node);
    }
    node.op = Op::Chain;
    node.a = int(m_script->terms.size());
    node.b = int(terms.size());
    m_script->terms.insert(m_script->terms.end(), terms.cbegin(), terms.cend());
    return add(node);
}

void Compiler::expect(TokenKind kind, const QString &what)
{
    // The message shows the expected item and the token found in its place.
    if (!accept(kind))
        fail(peek(), QStringLiteral("%1 expected here, not %2.").arg(what, shown(peek())));
}

// A parenthesis that does not close is told where it opened.
void Compiler::expectClose(const Token &open)
{
    // At the end of the script or at a statement word the '(' itself is blamed, because the
    // closing parenthesis was left out rather than something else put in its way.
    if (accept(TokenKind::RightParen))
        return;
    if (is(TokenKind::End) || peek().isStatement())
        fail(open, QStringLiteral("unbalanced parenthesis: this '(' is never closed."));
    fail(peek(), QStringLiteral("')' expected here, to close the '(' at %1:%2, not %3.")
                     .arg(QString::number(open.line), QString::number(open.column), shown(peek())));
}

// tooLarge is set by the lexer when the digits do not fit; a minus sign is a separate token, so
// the value returned is never negative.
qint64 Compiler::wholeNumber(const QString &what)
{
    const Token &token = peek();
    if (!token.is(TokenKind::Number))
        fail(token, QStringLiteral("%1 expected here, not %2.").arg(what, shown(token)));
    if (token.tooLarge)
        fail(token, QStringLiteral("the number %1 is too large.").arg(printable(token.text, QuotedChars)));
    next();
    return token.number;
}

int Compiler::seat()
{
    const Token &token = peek();
    if (!token.is(TokenKind::Seat))
        fail(token, QStringLiteral("a seat (north, east, south or west) expected here, not %1.").arg(shown(token)));
    next();
    return token.value;
}

// NoTrump is rejected unless notrump is true, so suit arguments and tricks' strains share this
// check.
int Compiler::strain(bool notrump, const QString &what)
{
    const Token &token = peek();
    if (!token.is(TokenKind::Strain) || (token.value == Deck::NoTrump && !notrump))
        fail(token, QStringLiteral("%1 expected here, not %2.").arg(what, shown(token)));
    next();
    return token.value;
}

// All statements are read before finish, because variables may be used before they are defined.
std::shared_ptr<Script> Compiler::run()
{
    while (!is(TokenKind::End))
        statement();
    finish();
    return m_script;
}

// Dispatches on the first token of the statement.
void Compiler::statement()
{
    const Token &start = peek();
    if (start.is(TokenKind::RightParen))
        fail(start, QStringLiteral("unbalanced parenthesis: this ')' closes nothing."));
    // A keyword before '=' is also sent to definition, so it can be reported as a reserved word
    // rather than as a bad expression.
    if (is(TokenKind::Assign, 1) && (start.is(TokenKind::Name) || start.isKeyword())) {
        definition();
        return;
    }
    if (!start.isStatement()) {
        // A bare expression is the condition; the last one given counts.
        m_script->condition = expression();
        return;
    }
    const Token word = next();
    switch (word.kind) {
    case TokenKind::Generate:
    case TokenKind::Produce: {
        // Both statements need a count of at least 1; the count goes to generate or produce
        // according to the word.
        const qint64 count = wholeNumber(QStringLiteral("a number of deals"));
        if (count < 1)
            fail(word, QStringLiteral("%1 needs a number of deals from 1.").arg(word.text));
        (word.is(TokenKind::Generate) ? m_script->generate : m_script->produce) = count;
        break;
    }
    case TokenKind::Dealer: {
        // The seat's letter or name, in any case.
        const Token &which = peek();
        // Accepts a Seat token or a Name equal to a seat's full name or its first letter, in any
        // case, such as "west" or "W".
        const QString lower = which.text.toLower();
        int found = which.is(TokenKind::Seat) ? which.value : 0;
        for (int s = Deck::North; s <= Deck::South && !found && which.is(TokenKind::Name); ++s) {
            const QString name = Deck::seatName(s).toLower();
            if (lower == name || lower == name.left(1))
                found = s;
        }
        if (!found)
            fail(which, QStringLiteral("a seat (north, east, south or west) expected here, not %1.").arg(shown(which)));
        next();
        m_script->dealer = found;
        break;
    }
    case TokenKind::Vulnerable:
        vulnerable();
        break;
    case TokenKind::Predeal:
        predeal();
        break;
    case TokenKind::PointCount:
        // Cleared first, so ranks the statement leaves out count 0: "pointcount 3 2 1" gives ace
        // 3, king 2, queen 1 and nothing else.
        m_pointCount = {};
        counts(m_pointCount, QStringLiteral("pointcount"));
        break;
    case TokenKind::AltCount: {
        const Token which = peek();
        // wholeNumber never yields a negative, so only the top of the range needs checking.
        const qint64 n = wholeNumber(QStringLiteral("the number of the count, 0 to 9,"));
        if (n > 9)
            fail(which, QStringLiteral("altcount numbers its counts from 0 to 9."));
        auto &values = m_altCounts[size_t(n)];
        values = {};
        counts(values, QStringLiteral("altcount"));
        break;
    }
    case TokenKind::Condition:
        m_script->condition = expression();
        break;
    // Any other statement word is taken as the start of actions; action() reports it if it is not
    // one.
    default:
        actions();
        break;
    }
}

// The variable may already have an index from an earlier use; a second definition is reported with
// the line of the first.
void Compiler::definition()
{
    const Token word = next();
    if (!word.is(TokenKind::Name))
        fail(word, QStringLiteral("'%1' is a word of the language and cannot name a variable.").arg(word.text));
    next();   // the '='
    // m_definedAt first holds the first use; from here on it holds the defining name, which later
    // messages point at.
    const int index = variable(word);
    if (m_defined[size_t(index)])
        fail(word, QStringLiteral("the variable '%1' is defined twice; the first is at line %2.")
                       .arg(printable(word.text, QuotedChars), QString::number(m_definedAt[size_t(index)].line)));
    m_defined[size_t(index)] = true;
    m_definedAt[size_t(index)] = word;
    m_script->variables[size_t(index)] = expression();
}

void Compiler::vulnerable()
{
    const Token &value = peek();
    // Only a Name or a vulnerability word is looked up; Deck::vulnerabilityOfWord decides which
    // spellings count.
    const bool word = value.is(TokenKind::Name) || value.is(TokenKind::VulnerabilityWord);
    const auto vulnerability = word ? Deck::vulnerabilityOfWord(value.text) : std::nullopt;
    if (!vulnerability)
        fail(value, QStringLiteral("none, NS, EW or all expected after vulnerable, not %1.").arg(shown(value)));
    next();
    m_script->vulnerability = vulnerability;
}

void Compiler::counts(std::array<int, Deck::RankCount> &values, const QString &statement)
{
    // Reads numbers, each with an optional minus, ace first, until a token that is neither; a
    // fourteenth number fails. "altcount 3 -1 2" sets the ace to 3, the king to -1 and the queen
    // to 2.
    for (size_t rank = 0; is(TokenKind::Number) || is(TokenKind::Minus); ++rank) {
        if (rank >= values.size())
            fail(peek(), QStringLiteral("%1 gives at most 13 numbers, ace to two.").arg(statement));
        const bool negative = accept(TokenKind::Minus);
        values[rank] = int(wholeNumber(QStringLiteral("a number"))) * (negative ? -1 : 1);
    }
}

bool Compiler::predealtLength() const
{
    // spades(north) == 1, and no more: what follows it is not part of it.
    const Token &after = peek(6);
    const bool continues = precedence(after.kind) >= 0 || after.is(TokenKind::Question);
    // Exactly seven tokens: a suit, '(', a seat, ')', '==', a number, and nothing that continues
    // them.
    return is(TokenKind::Strain) && peek().value < Deck::NoTrump && is(TokenKind::LeftParen, 1)
        && is(TokenKind::Seat, 2) && is(TokenKind::RightParen, 3) && is(TokenKind::Equal, 4)
        && is(TokenKind::Number, 5) && !continues;
}

// Reads predealt lengths and seats with their holdings in any mix, until a token that is neither.
// Lengths become Equal nodes in m_predealLengths; cards go into the script's predeal table.
void Compiler::predeal()
{
    // predeal north SAQ542, HKJ87, D32, CAK  west DQ5 ...
    // predeal spades(north) == 1 ...
    bool any = false;
    for (;;) {
        if (predealtLength()) {
            // Consumes the suit, '(', the seat, ')' and '==', the shape predealtLength has already
            // checked.
            const int suit = next().value;
            next();
            const int who = seat();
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
            const int lengthNode = add(node);
            node = Node();
            node.op = Op::Equal;
            node.a = lengthNode;
            node.b = constant(length);
            m_predealLengths.push_back(add(node));
            any = true;
            accept(TokenKind::Comma);
            continue;
        }
        // Seats by their whole names here: S alone is a void in spades.
        const int who = seatNamed(peek());
        if (!who)
            break;
        next();
        any = true;
        for (;;) {
            const Token holding = peek();
            const QString text = holding.text;
            const bool word = holding.is(TokenKind::Name) || holding.isKeyword();
            // A holding's first letter is its suit and the rest its ranks; a token whose first
            // letter is no suit fails here.
            const int holdingSuit = word ? Deck::suitOfLetter(text.front()) : -1;
            if (holdingSuit < 0)
                fail(holding, QStringLiteral("%1's cards (as SAQ542, HKJ87) expected here, not %2.")
                                  .arg(Deck::seatName(who), shown(holding)));
            const QString ranks = text.mid(1);
            QList<int> cards;
            for (qsizetype i = 0; i < ranks.size(); ++i) {
                int rank = Deck::rankOfLetter(ranks.at(i));
                // "10" stands for the ten, rank 5 (ranks count from 1 for the ace), and takes two
                // characters: "H10" is one card.
                if (ranks.mid(i, 2) == QLatin1String("10")) {
                    rank = 5;
                    ++i;
                }
                // rankOfLetter gives 0 for a character that is no rank.
                if (rank == 0)
                    fail(holding, QStringLiteral("%1 is not a suit's cards, as SAQ542 or HKJ87.").arg(shown(holding)));
                cards << Deck::cardNumber(holdingSuit, rank);
            }
            next();
            for (int card : std::as_const(cards)) {
                // 0 means the card is not yet predealt; the same card named twice, for one seat or
                // two, fails.
                int &holder = m_script->predeal.seatOfCard[card];
                if (holder != 0)
                    fail(holding, predealtTwice(card));
                holder = who;
                if (++m_predealtCards[size_t(who - 1)] > Deck::HandSize)
                    fail(holding, predealtTooMany(who));
            }
            // Without a comma the seat's holdings end; after one, a seat name starts the next seat
            // in the outer loop.
            if (!accept(TokenKind::Comma))
                break;
            // "north SAK, west HAK": a comma may part the seats too.
            if (seatNamed(peek()))
                break;
        }
    }
    // predeal followed by neither a length nor a seat is an error.
    if (!any)
        fail(peek(), QStringLiteral("a seat and its cards (as north SAQ542, HKJ87) expected after predeal, not %1.")
                         .arg(shown(peek())));
}

void Compiler::actions()
{
    // The first action is required; later ones follow after commas.
    m_script->actions << action();
    // A comma after the last action is let pass.
    while (accept(TokenKind::Comma) && peek().isAction())
        m_script->actions << action();
}

Action Compiler::action()
{
    // A copy, not a reference, since next() moves on before the switch uses it.
    const Token word = peek();
    if (!word.isAction())
        fail(word, QStringLiteral("an action (printall, printew, print, printpbn, printcompact, printoneline, "
                                  "printes, average or frequency) expected here, not %1.%2")
                       .arg(shown(word), word.is(TokenKind::Name) ? didYouMean(word.text) : QString()));
    next();
    Action a;
    switch (word.kind) {
    case TokenKind::PrintAll:
        a.kind = ActionKind::PrintAll;
        break;
    case TokenKind::PrintEastWest:
        a.kind = ActionKind::PrintEastWest;
        break;
    case TokenKind::PrintPbn:
        a.kind = ActionKind::PrintPbn;
        break;
    case TokenKind::Print: {
        a.kind = ActionKind::Print;
        const Token open = peek();
        expect(TokenKind::LeftParen, QStringLiteral("'(' and the seats to print"));
        // At least one seat; seats are separated by commas inside the parentheses.
        do {
            a.seats << seat();
        } while (accept(TokenKind::Comma));
        expectClose(open);
        break;
    }
    case TokenKind::PrintCompact:
    case TokenKind::PrintOneLine:
        a.kind = word.is(TokenKind::PrintCompact) ? ActionKind::PrintCompact : ActionKind::PrintOneLine;
        // The parenthesized expression is optional for these two.
        if (is(TokenKind::LeftParen)) {
            const Token open = next();
            a.expression = expression();
            expectClose(open);
        }
        break;
    case TokenKind::PrintText: {
        a.kind = ActionKind::PrintText;
        // The parentheses are optional; without them the items end at the first token that is not
        // a comma.
        const bool enclosed = is(TokenKind::LeftParen);
        const Token open = enclosed ? next() : Token();
        for (;;) {
            PrintItem item;
            if (is(TokenKind::Text))
                item.text = next().text;
            else if (accept(TokenKind::NewLine))
                item.text = QStringLiteral("\n");
            else
                item.expression = expression();
            a.items << item;
            // Without parentheses a comma may begin the next action.
            if (!is(TokenKind::Comma) || (!enclosed && peek(1).isAction()))
                break;
            next();
        }
        if (enclosed)
            expectClose(open);
        break;
    }
    case TokenKind::Average:
        a.kind = ActionKind::Average;
        // An optional text label comes before the expression.
        if (is(TokenKind::Text))
            a.label = next().text;
        a.expression = expression();
        break;
    default:
        frequency(a);
        break;
    }
    return a;
}

// frequency ["label"] (expression, low, high[, expression2, low2, high2]): the second group makes
// a two-way table.
void Compiler::frequency(Action &a)
{
    a.kind = ActionKind::Frequency;
    if (is(TokenKind::Text))
        a.label = next().text;
    const Token open = peek();
    expect(TokenKind::LeftParen, QStringLiteral("'(' and the expression, its lowest and its highest value"));
    a.expression = expression();
    expect(TokenKind::Comma, QStringLiteral("',' and the lowest value"));
    a.low = bound(QStringLiteral("lowest"));
    expect(TokenKind::Comma, QStringLiteral("',' and the highest value"));
    a.high = bound(QStringLiteral("highest"));
    if (accept(TokenKind::Comma)) {
        a.expression2 = expression();
        expect(TokenKind::Comma, QStringLiteral("',' and the lowest value"));
        a.low2 = bound(QStringLiteral("lowest"));
        expect(TokenKind::Comma, QStringLiteral("',' and the highest value"));
        a.high2 = bound(QStringLiteral("highest"));
    }
    expectClose(open);
    constexpr qint64 MaxRange = 10'000;
    for (const auto &[low, high] : {std::pair(a.low, a.high), std::pair(a.low2, a.high2)}) {
        if (high < low || high - low >= MaxRange)
            fail(open, QStringLiteral("a frequency's highest value must be from its lowest to %1 above it.")
                           .arg(MaxRange - 1));
    }
    // Each value counted, and those below and above the range.
    const qint64 cells = (a.high - a.low + 3) * (a.expression2 < 0 ? 1 : a.high2 - a.low2 + 3);
    if (cells > MaxFrequencyCells)
        fail(open, QStringLiteral("this frequency table would have %1 cells; a table has at most %2.")
                       .arg(QString::number(cells), QString::number(MaxFrequencyCells)));
}

// A bound may be any expression that folds to a constant within int range, so "-5" or "2 * 10" is
// accepted while "hcp(north)" is not.
qint64 Compiler::bound(const QString &what)
{
    const Token at = peek();
    const std::optional<qint64> value = constantValue(expression());
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        fail(at, QStringLiteral("the %1 value of a frequency must be a number.").arg(what));
    return *value;
}

// Folds only numbers, negation and arithmetic, using the evaluator's binary(); a comparison,
// variable or hand function anywhere gives no value.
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
    case Op::Chain: {
        const Term *terms = &m_script->terms[size_t(node.a)];
        // The first term's operator is not read; each later term is combined with what has been
        // folded so far.
        std::optional<qint64> value = constantValue(terms[0].node);
        for (int i = 1; i < node.b && value; ++i) {
            const Op op = terms[i].op;
            if (op != Op::Add && op != Op::Subtract && op != Op::Multiply && op != Op::Divide && op != Op::Remainder)
                return std::nullopt;
            const auto b = constantValue(terms[i].node);
            value = b ? std::optional<qint64>(binary(op, *value, *b)) : std::nullopt;
        }
        return value;
    }
    default:
        return std::nullopt;
    }
}

// condition ? value : condition ? value : ... : value. A run of ?: to the
// right is read in a loop; only what lies between ? and : nests.
int Compiler::expression()
{
    // "a ? b : c ? d : e" collects branches (a, b) and (c, d) with last = e, then builds from the
    // end: Choose(c, d, e), then Choose(a, b, that). The part after '?' is a full expression, so a
    // ?: inside it nests; the else part is read with binaryExpression so the chain continues in
    // this loop.
    const Nested nested(*this);
    const int first = binaryExpression();
    if (!is(TokenKind::Question))
        return first;
    std::vector<std::pair<int, int>> branches;
    int condition = first;
    int last = -1;
    for (;;) {
        next();
        const int yes = expression();
        if (!accept(TokenKind::Colon))
            failAt(m_at, "':' and the value when the condition fails");
        const int other = binaryExpression();
        branches.emplace_back(condition, yes);
        if (!is(TokenKind::Question)) {
            last = other;
            break;
        }
        condition = other;
    }
    for (auto it = branches.crbegin(); it != branches.crend(); ++it) {
        Node node;
        node.op = Op::Choose;
        node.a = it->first;
        node.b = it->second;
        node.c = last;
        last = add(node);
    }
    return last;
}

// The binary operators, read in a loop: a run of one precedence
// (1 && 1 && ...) becomes one chain, whatever its length, and an operand
// waits on a stack at most as deep as there are precedences.
int Compiler::binaryExpression()
{
    // Each open entry holds the terms gathered at one level and the operator waiting for its next
    // operand.
    struct Open {
        int level;
        std::vector<Term> terms;
        Op pending;   // joins the next operand
    };
    std::vector<Open> open;
    // Trace of "1 + 2 * 3 - 4": at '*' a level-5 entry is pushed above the level-4 one; at '-' the
    // level-5 entry closes into Multiply(2, 3), which joins the level-4 terms; at the end those
    // close into one chain 1 + (2*3) - 4.
    int operand = unary();
    for (;;) {
        // '=' where an operator could stand is taken as a comparison written wrongly and reported
        // with the '==' hint.
        if (is(TokenKind::Assign))
            failAt(m_at, nullptr);
        const int level = precedence(peek().kind);
        while (!open.empty() && open.back().level > level) {
            Open &top = open.back();
            top.terms.push_back({top.pending, operand});
            operand = chain(top.terms);
            open.pop_back();
        }
        if (level < 0)
            return operand;
        const Op op = binaryOp(next().kind);
        if (!open.empty() && open.back().level == level) {
            open.back().terms.push_back({open.back().pending, operand});
            open.back().pending = op;
        } else {
            // Op::Constant is only a filler in the first term, whose op chain never reads.
            open.push_back({level, {{Op::Constant, operand}}, op});
        }
        operand = unary();
    }
}

int Compiler::unary()
{
    // Prefixes are gathered first and applied from the innermost out, so "-!x" becomes
    // Negate(Not(x)).
    std::vector<Op> prefixes;
    const size_t first = m_at;
    for (;;) {
        if (accept(TokenKind::Minus))
            prefixes.push_back(Op::Negate);
        else if (accept(TokenKind::Not))
            prefixes.push_back(Op::Not);
        else
            break;
    }
    int operand = primary();
    // Checked before any prefix node is built, so a too-deep run of prefixes is reported at its
    // first sign rather than somewhere inside.
    if (m_depth[size_t(operand)] + qsizetype(prefixes.size()) > MaxDepth)
        failAt(first, "");
    for (auto it = prefixes.crbegin(); it != prefixes.crend(); ++it) {
        Node node;
        node.op = *it;
        node.a = operand;
        operand = add(node);
    }
    return operand;
}

// The token decides the operand; failOperand throws, so the switch never falls out of the
// function.
int Compiler::primary()
{
    switch (peek().kind) {
    case TokenKind::Number:
        return number();
    case TokenKind::LeftParen: {
        const size_t open = m_at;
        next();
        const int inner = expression();
        closeAt(open);
        return inner;
    }
    case TokenKind::Function:
    case TokenKind::Strain:
        return call();
    case TokenKind::Name:
        return name();
    default:
        failOperand();
    }
}

// The error path lives in failClose, so this frame stays small on deep nesting.
void Compiler::closeAt(size_t open)
{
    if (!accept(TokenKind::RightParen))
        failClose(open);
}

void Compiler::failNesting()
{
    fail(peek(), QStringLiteral("parentheses, calls and ?: nest more than %1 deep here.").arg(MaxNesting));
}

// What was expected at a token; nullptr for '=' where '==' was meant, ""
// for an expression too deep.
void Compiler::failAt(size_t at, const char *what)
{
    const Token &token = m_tokens[at];
    if (!what)
        fail(token, QStringLiteral("'=' gives a variable its value; to compare, write '=='."));
    if (!*what)
        fail(token, QStringLiteral("this expression nests more than %1 operations inside one another.").arg(MaxDepth));
    fail(token, QStringLiteral("%1 expected here, not %2.").arg(QLatin1String(what), shown(token)));
}

void Compiler::failOperand()
{
    const Token &token = peek();
    if (token.is(TokenKind::RightParen))
        fail(token, QStringLiteral("unbalanced parenthesis: this ')' closes nothing."));
    if (token.isKeyword())
        fail(token, QStringLiteral("'%1' has no value here.").arg(token.text));
    fail(token, QStringLiteral("a number, a function or a variable expected here, not %1.").arg(shown(token)));
}

void Compiler::failClose(size_t open)
{
    // closeAt calls this only when no ')' is next, so expectClose always throws here.
    expectClose(m_tokens[open]);
    Q_UNREACHABLE();
}

int Compiler::number()
{
    return constant(wholeNumber(QStringLiteral("a number")));
}

// A use of a variable. A name followed by '(' passes only if the script defines it somewhere; the
// '(' is then left for the next statement to read as a condition.
int Compiler::name()
{
    const Token &token = next();
    // A name of the script's before '(' ends its statement: the condition
    // in parentheses is the next one.
    if (is(TokenKind::LeftParen) && !m_definedNames.contains(token.text))
        fail(token, QStringLiteral("unknown function %1.%2").arg(shown(token), didYouMean(token.text)));
    Node node;
    node.op = Op::Variable;
    node.a = variable(token);
    return add(node);
}

// A name seen for the first time gets the next index, a variable root of -1 until its definition,
// and this token as both its first use and, until definition() replaces it, its defining place.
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

// A function of the hand, a suit's length, or a function of numbers (the
// only ones whose arguments nest).
int Compiler::call()
{
    const size_t nameAt = m_at;
    next();
    if (!is(TokenKind::LeftParen))
        failAt(m_at, m_tokens[nameAt].is(TokenKind::Strain) ? "'(' after a suit" : "'(' after a function");
    const Token &name = m_tokens[nameAt];
    // Only a Function token reaches functionAt; a strain's token value is its suit, not a
    // function.
    const Function &function = name.is(TokenKind::Strain) ? Function{Function::Length} : functionAt(name.value);
    if (function.kind != Function::Imps && function.kind != Function::Random && function.kind != Function::Score)
        return handCall(name, function);
    const size_t open = m_at;
    next();
    Node node;
    if (function.kind == Function::Score) {
        node = scoreStart();
        // score's tricks argument goes in c, after scoreStart has filled a (vulnerability), b
        // (level) and suit (strain).
        node.c = expression();
    } else {
        node.op = function.kind == Function::Imps ? Op::Imps : Op::Random;
        node.a = expression();
    }
    closeAt(open);
    return add(node);
}

// Reads the seat and whatever else the function takes, up to the closing ')' of the call.
int Compiler::handCall(const Token &name, const Function &function)
{
    const Token &open = next();
    if (function.kind == Function::Shape)
        return shapeCall(open);
    Node node;
    // The suit comes from the name the call was made with, as in spades(north); notrump has no
    // length.
    if (function.kind == Function::Length) {
        if (name.value == Deck::NoTrump)
            fail(name, QStringLiteral("'%1' counts nothing: a suit's length is spades(north), hearts(south) and so on.")
                           .arg(name.text));
        node.op = Op::Length;
        node.suit = std::int8_t(name.value);
        node.seat = std::int8_t(seat());
        expectClose(open);
        return add(node);
    }
    node.seat = std::int8_t(seat());
    if (function.kind == Function::HasCard)
        return hasCard(node, open);
    if (function.kind == Function::Tricks) {
        expect(TokenKind::Comma, QStringLiteral("',' and a strain"));
        node.suit = std::int8_t(strain(true, QStringLiteral("a strain (spades ... clubs, notrump)")));
        node.op = Op::Tricks;
        // Marks the script as needing trick counts.
        m_script->usesTricks = true;
        expectClose(open);
        return add(node);
    }
    int suit = -1;
    // Quality always takes a suit; other suit-capable functions take one only if a comma follows
    // the seat. A missing suit is -1.
    const bool suitRequired = function.kind == Function::Quality;
    if (function.suitAllowed && (suitRequired || is(TokenKind::Comma))) {
        expect(TokenKind::Comma, QStringLiteral("',' and a suit"));
        suit = strain(false, QStringLiteral("a suit (spades, hearts, diamonds or clubs)"));
    }
    expectClose(open);
    if (function.kind == Function::FourCs) {
        node.op = Op::FourCs;
    } else {
        node.op = Op::SuitCount;
        node.suit = std::int8_t(suit);
        // The node refers to its count table by number, and the table is marked so buildTables
        // fills it.
        node.a = function.table;
        m_usedTables[size_t(function.table)] = true;
    }
    return add(node);
}

// score(vul, x3N, tricks): all but the tricks.
Node Compiler::scoreStart()
{
    Node node;
    node.op = Op::Score;
    const Token &vul = peek();
    if (!vul.is(TokenKind::Vul) && !vul.is(TokenKind::NonVul))
        fail(vul, QStringLiteral("vul or nv expected here, not %1.").arg(shown(vul)));
    next();
    node.a = vul.is(TokenKind::Vul);
    expect(TokenKind::Comma, QStringLiteral("',' and the contract"));
    const Token &contract = peek();
    const QString &text = contract.text;
    const bool marked = contract.is(TokenKind::Name) && text.size() > 1 && text.at(0).toLower() == u'x';
    const std::optional<Deck::BidRead> bid = marked ? Deck::readBid(text, 1) : std::nullopt;
    if (!bid || bid->end != text.size())
        fail(contract, QStringLiteral("a contract as x3N or x4S expected here, not %1.").arg(shown(contract)));
    next();
    node.b = bid->level;
    node.suit = std::int8_t(bid->strain);
    expect(TokenKind::Comma, QStringLiteral("',' and the tricks taken"));
    return node;
}

// hascard(north, AS): AS, TC, 9S; S9 too.
int Compiler::hasCard(Node node, const Token &open)
{
    expect(TokenKind::Comma, QStringLiteral("',' and a card"));
    const Token card = peek();
    int suit = -1;
    int rank = 0;
    if (card.text.size() == 2 && !card.is(TokenKind::Text)) {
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

// shape(north, any 4333 + 54xx - any 0xxx): the shapes as one byte a shape.
// A pattern without '+' before it is added, as if the '+' were there.
int Compiler::shapeCall(const Token &open)
{
    Node node;
    node.op = Op::Shape;
    node.seat = std::int8_t(seat());
    expect(TokenKind::Comma, QStringLiteral("',' and the shapes"));
    std::vector<std::uint8_t> set(ShapeIndexCount, 0);
    bool any = false;
    for (;;) {
        bool adding = true;
        if (accept(TokenKind::Minus))
            adding = false;
        else if (!accept(TokenKind::Plus) && !accept(TokenKind::Comma) && any
                 && !is(TokenKind::Any) && !is(TokenKind::Number) && !is(TokenKind::Name))
            break;
        const bool anyOrder = accept(TokenKind::Any);
        const Token pattern = peek();
        const QString text = pattern.text.toLower();
        const bool wellFormed = (pattern.is(TokenKind::Number) || pattern.is(TokenKind::Name)) && text.size() == 4
            && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit() || c == u'x'; });
        if (!wellFormed)
            fail(pattern, QStringLiteral("bad shape pattern %1: four lengths, spades to clubs, each a digit or x, "
                                         "as 5431 or 55xx.")
                              .arg(shown(pattern)));
        int total = 0;
        bool hasX = false;
        std::array<int, 4> lengths{};
        for (int i = 0; i < 4; ++i) {
            lengths[size_t(i)] = text.at(i) == u'x' ? -1 : text.at(i).digitValue();
            hasX = hasX || lengths[size_t(i)] < 0;
            total += std::max(lengths[size_t(i)], 0);
        }
        // Without x the lengths must make 13; with x they may make at most 13, the x's sharing the
        // rest.
        if (hasX ? total > Deck::HandSize : total != Deck::HandSize)
            fail(pattern, QStringLiteral("bad shape pattern %1: its lengths add up to %2%3, and a hand has 13 cards.")
                              .arg(shown(pattern), QString::number(total),
                                   hasX ? QStringLiteral(" without the x's") : QString()));
        next();
        // Each order of the lengths once (4333 has four, not 24), and in
        // each the lengths the x's may have.
        if (anyOrder)
            std::sort(lengths.begin(), lengths.end());
        do {
            std::array<size_t, 4> free{};
            size_t k = 0;
            for (size_t i = 0; i < 4; ++i) {
                if (lengths[i] < 0)
                    free[k++] = i;
            }
            const int left = Deck::HandSize - total;
            if (k == 0) {
                // continue in a do-while jumps to its condition, so the next order is still tried.
                set[size_t(shapeIndex(lengths[0], lengths[1], lengths[2]))] = adding;
                continue;
            }
            std::array<int, 4> hand = lengths;
            // The free positions share the cards left: all but the last take every split and the
            // last takes what remains. "54xx" leaves 4 for two x's, giving 5440, 5431, 5422, 5413
            // and 5404.
            for (int a = 0; a <= (k > 1 ? left : 0); ++a) {
                for (int b = 0; b <= (k > 2 ? left - a : 0); ++b) {
                    for (int c = 0; c <= (k > 3 ? left - a - b : 0); ++c) {
                        const std::array<int, 3> some = {a, b, c};
                        int given = 0;
                        for (size_t i = 0; i + 1 < k; ++i) {
                            hand[free[i]] = some[i];
                            given += some[i];
                        }
                        hand[free[k - 1]] = left - given;
                        // shapeIndex takes the first three lengths; the fourth follows from them.
                        set[size_t(shapeIndex(hand[0], hand[1], hand[2]))] = adding;
                    }
                }
            }
        } while (anyOrder && std::next_permutation(lengths.begin(), lengths.end()));
        any = true;
    }
    // An End or statement word here falls through to expectClose, which blames the '(' left open.
    if (!is(TokenKind::RightParen) && !is(TokenKind::End) && !peek().isStatement())
        fail(peek(), QStringLiteral("'+', '-' or ')' expected in the shapes, not %1.").arg(shown(peek())));
    expectClose(open);
    // The same shapes asked for again share their table.
    const QByteArray key(reinterpret_cast<const char *>(set.data()), qsizetype(set.size()));
    const auto known = m_shapeTables.constFind(key);
    if (known != m_shapeTables.constEnd()) {
        node.a = *known;
    } else {
        node.a = int(m_script->shapes.size());
        m_script->shapes.insert(m_script->shapes.end(), set.cbegin(), set.cend());
        m_shapeTables.insert(key, node.a);
    }
    return add(node);
}

// Order matters: undefined variables are reported first, then cycles and depth, and only then is
// the condition combined and the tables built.
void Compiler::finish()
{
    // Variables are checked by index, so the first one named without a definition is the one
    // reported.
    for (size_t i = 0; i < m_defined.size(); ++i) {
        if (m_defined[i])
            continue;
        const Token &use = m_firstUse[i];
        fail(use, QStringLiteral("undefined variable %1.%2").arg(shown(use), didYouMean(use.text)));
    }
    checkDefinitions();
    // Predealt lengths hold on every deal, whatever the condition.
    if (!m_predealLengths.empty()) {
        // Terms are And-joined, lengths first and the script's condition last; the first term's
        // And is not read. A single length becomes the condition itself, two terms a plain And
        // node.
        std::vector<Term> terms;
        for (int length : m_predealLengths)
            terms.push_back({Op::And, length});
        // A negative condition means the script gave none.
        if (m_script->condition >= 0)
            terms.push_back({Op::And, m_script->condition});
        m_script->condition = terms.size() == 1 ? terms.front().node : chain(terms);
    }
    buildTables();
}

// No variable is defined in terms of itself, and no expression, followed
// through the variables it uses, lies deeper than the evaluator may go.
// Walked with a stack of our own: definitions may chain thousands deep.
void Compiler::checkDefinitions()
{
    // A depth-first walk that also follows each Variable node to its definition. A node is visited
    // twice: first it is marked and its children are pushed, then, when it comes back to the top,
    // its depth is taken from theirs. A node pushed twice is popped at once once done.
    const std::vector<Node> &nodes = m_script->nodes;
    // 0 not seen, 1 being walked, 2 done; the depth once done.
    std::vector<std::uint8_t> state(nodes.size(), 0);
    std::vector<int> depth(nodes.size(), 0);
    auto children = [&](int index, std::vector<std::pair<int, int>> &out) {
        // Each child with what it adds to the depth.
        const Node &n = nodes[size_t(index)];
        out.clear();
        switch (n.op) {
        case Op::Variable:
            out.emplace_back(m_script->variables[size_t(n.a)], 1);
            break;
        case Op::Negate: case Op::Not: case Op::Imps: case Op::Random:
            out.emplace_back(n.a, 1);
            break;
        case Op::Score:
            out.emplace_back(n.c, 1);
            break;
        case Op::Chain:
            for (int i = 0; i < n.b; ++i)
                out.emplace_back(m_script->terms[size_t(n.a + i)].node, 1);
            break;
        case Op::Choose:
            out.emplace_back(n.a, 1);
            out.emplace_back(n.b, 0);
            out.emplace_back(n.c, 0);
            break;
        case Op::Constant: case Op::Length: case Op::SuitCount: case Op::HasCard: case Op::Shape: case Op::FourCs:
        case Op::Tricks:
            break;
        default:
            out.emplace_back(n.a, 1);
            out.emplace_back(n.b, 1);
            break;
        }
    };
    std::vector<std::pair<int, int>> list;
    std::vector<int> stack;
    // A definition too deep is told at its name, another expression at
    // its last token.
    auto walk = [&](int root, const Token *definition) {
        stack.push_back(root);
        while (!stack.empty()) {
            const int index = stack.back();
            if (state[size_t(index)] == 2) {
                stack.pop_back();
                continue;
            }
            children(index, list);
            if (state[size_t(index)] == 0) {
                state[size_t(index)] = 1;
                for (const auto &[child, extra] : list) {
                    if (state[size_t(child)] == 1) {
                        // Only a variable leads back to where it started.
                        const Token &at = m_definedAt[size_t(nodes[size_t(index)].a)];
                        fail(at, QStringLiteral("the variable %1 is defined in terms of itself.").arg(shown(at)));
                    }
                    if (state[size_t(child)] == 0)
                        stack.push_back(child);
                }
                continue;
            }
            int d = 1;
            for (const auto &[child, extra] : list)
                d = std::max(d, depth[size_t(child)] + extra);
            depth[size_t(index)] = d;
            state[size_t(index)] = 2;
            stack.pop_back();
            if (d > MaxDepth) {
                // A definition's depth error is reported at its name; any other expression at the
                // token where its node was made.
                fail(definition ? *definition : m_tokens[m_nodeToken[size_t(index)]], QStringLiteral("this expression, with the variables it uses, nests more than %1 operations "
                                        "inside one another.")
                             .arg(MaxDepth));
            }
        }
    };
    // Definitions are walked first, so a depth problem that passes through a variable is reported
    // at its definition.
    for (size_t i = 0; i < m_script->variables.size(); ++i)
        walk(m_script->variables[i], &m_definedAt[i]);
    for (size_t i = 0; i < nodes.size(); ++i)
        walk(int(i), nullptr);
}

// Each used table gets 8192 entries, one for each set of the 13 ranks; the set is shifted left one
// bit so its lowest bit stays empty. With the default point count, a suit of just the ace and king
// gets 4 + 3 = 7.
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
            // The ranks are placed as suit 0 of an empty hand, so Hand's per-suit functions can
            // score them.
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
            // Values are clamped to the 16-bit range of the table's entries.
            values[size_t(bits)] = std::int16_t(std::clamp(value, -32768, 32767));
        }
    }
}

}

// Checks a file's bytes and gives its text, or fills problem with a place and reason and gives
// nothing.
std::optional<QString> scriptText(const QByteArray &bytes, Problem *problem)
{
    if (bytes.size() > MaxScriptBytes) {
        *problem = {1, 1, QStringLiteral("the file is larger than %1 KB; it is not a script.").arg(MaxScriptBytes / 1024)};
        return std::nullopt;
    }
    // A UTF-8 byte order mark is dropped before decoding.
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    if (utf8.hasError()) {
        // Older scripts were written in Latin-1.
        text = QString::fromLatin1(body);
    }
    // Old Macintosh line ends count as line ends too.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // A control character (a zero byte, say) is placed where it is.
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            ++line;
            lineStart = i + 1;
        } else if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\f' && c != u'\v') {
            *problem = {line, int(i - lineStart) + 1, QStringLiteral("the file is not text; a script is a text file.")};
            return std::nullopt;
        }
    }
    return text;
}

// Failures from tokenizing and from parsing alike come back as a null script with the problem.
Compiled compile(const QString &text)
{
    try {
        Compiler compiler(text);
        return {compiler.run(), {}};
    } catch (const Failed &failed) {
        return {nullptr, failed.problem};
    }
}

// Works on a copy, leaving the compiled script unchanged. A card already predealt to the same seat
// is accepted; one predealt to another seat is a clash. These problems carry line and column 0,
// since they have no place in the script.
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
    // Checked after all cards are merged, counting the script's own predeal together with the
    // deal's cards.
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        if (merged->predeal.cardCount(seat) > Deck::HandSize)
            return {nullptr, {0, 0, predealtTooMany(seat)}};
    }
    return {merged, {}};
}

// Opening and reading errors go both to readError, when it is given, and into the problem.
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
