/*
 * Cuts a script's text into tokens and holds the words the language knows. One table, built on its
 * first use, maps each spelling to a token kind and a value. Building it also fills the list of
 * hand functions, whose positions the Function tokens carry as their value, so each entry point
 * calls words() before reading either. tokens() walks the text once, skipping spaces and comments
 * while it keeps line and column, and closes the list with an End token. keywordNear measures the
 * edit distance from a misspelt word to each known spelling in the same table.
 */
#include "scriptlexer.h"

#include "boardconditions.h"
#include "dealscript.h"
#include "printable.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace DealScript {

namespace {

// A known word: its token kind and, for a seat, strain, vulnerability or function, the value the
// token carries; for a function that value is its index in functionList().
struct Word {
    TokenKind kind;
    int value = 0;
};

// Filled only while words() builds its table, in the order the function lambda pushes, and not
// changed afterwards.
std::vector<Function> &functionList()
{
    static std::vector<Function> list;
    return list;
}

// Every word the language knows, as written (the language is case-sensitive).
const QHash<QString, Word> &words()
{
    // A function-local static, so the lambda runs once, on the first call, and the table and the
    // function list are made together.
    static const QHash<QString, Word> table = [] {
        QHash<QString, Word> w;
        auto add = [&w](const char *word, TokenKind kind, int value = 0) {
            w.insert(QString::fromLatin1(word), {kind, value});
        };
        add("generate", TokenKind::Generate);
        add("produce", TokenKind::Produce);
        add("dealer", TokenKind::Dealer);
        add("vulnerable", TokenKind::Vulnerable);
        add("predeal", TokenKind::Predeal);
        add("pointcount", TokenKind::PointCount);
        add("altcount", TokenKind::AltCount);
        add("condition", TokenKind::Condition);
        add("action", TokenKind::Action);
        add("printall", TokenKind::PrintAll);
        add("printew", TokenKind::PrintEastWest);
        add("print", TokenKind::Print);
        add("printpbn", TokenKind::PrintPbn);
        add("printcompact", TokenKind::PrintCompact);
        add("printoneline", TokenKind::PrintOneLine);
        add("printes", TokenKind::PrintText);
        add("average", TokenKind::Average);
        add("frequency", TokenKind::Frequency);
        add("and", TokenKind::And);
        add("or", TokenKind::Or);
        add("not", TokenKind::Not);
        add("any", TokenKind::Any);
        add("vul", TokenKind::Vul);
        add("nv", TokenKind::NonVul);
        add("north", TokenKind::Seat, Deck::North);
        add("east", TokenKind::Seat, Deck::East);
        add("south", TokenKind::Seat, Deck::South);
        add("west", TokenKind::Seat, Deck::West);
        add("none", TokenKind::VulnerabilityWord, int(Deck::Vulnerability::None));
        add("NS", TokenKind::VulnerabilityWord, int(Deck::Vulnerability::NS));
        add("EW", TokenKind::VulnerabilityWord, int(Deck::Vulnerability::EW));
        add("all", TokenKind::VulnerabilityWord, int(Deck::Vulnerability::All));
        const char *suits[] = {"spade", "heart", "diamond", "club", "notrump"};
        // Each strain has a singular and a plural spelling with the same value, 0 for spades up to
        // 4 for notrump: "club" and "clubs" both give Strain 3.
        for (int strain = 0; strain <= 4; ++strain) {
            w.insert(QString::fromLatin1(suits[strain]), {TokenKind::Strain, strain});
            w.insert(QString::fromLatin1(suits[strain]) + u's', {TokenKind::Strain, strain});
        }

        std::vector<Function> &functions = functionList();
        // Each name is mapped to functions.size() before the push, which is the index the new
        // Function takes: "hcp" and "hcps" both get 0, as hcp is pushed first.
        auto function = [&](std::initializer_list<const char *> names, Function f) {
            for (const char *name : names)
                w.insert(QString::fromLatin1(name), {TokenKind::Function, int(functions.size())});
            functions.push_back(f);
        };
        function({"hcp", "hcps"}, {Function::Hcp, HcpTable});
        // pt0 to pt9, and their names after what they count unless the
        // script's altcount says otherwise.
        const std::vector<std::vector<const char *>> named = {
            {"tens", "ten"}, {"jacks", "jack"}, {"queens", "queen"}, {"kings", "king"}, {"aces", "ace"},
            {"top2"},        {"top3"},          {"top4"},            {"top5"},          {"c13"}};
        // Each ptN word gets the index before the push, and the named words get size() - 1 after
        // it, which is the same index: pt0, "tens" and "ten" all name the Function at index 1,
        // counting table FirstAltCount.
        for (int n = 0; n < 10; ++n) {
            const QByteArray pt = "pt" + QByteArray::number(n);
            w.insert(QString::fromLatin1(pt), {TokenKind::Function, int(functions.size())});
            function({}, {Function::Count, FirstAltCount + n});
            for (const char *name : named[size_t(n)])
                w.insert(QString::fromLatin1(name), {TokenKind::Function, int(functions.size()) - 1});
        }
        function({"control", "controls"}, {Function::Count, ControlsTable});
        function({"loser", "losers"}, {Function::Count, LosersTable});
        // suitAllowed is false, so a suit may not follow cccc.
        function({"cccc"}, {Function::FourCs, 0, false});
        function({"quality"}, {Function::Quality, QualityTable});
        function({"shape"}, {Function::Shape});
        function({"hascard"}, {Function::HasCard});
        function({"trick", "tricks"}, {Function::Tricks});
        function({"score"}, {Function::Score});
        function({"imp", "imps"}, {Function::Imps});
        function({"rnd"}, {Function::Random});
        return w;
    }();
    return table;
}

// Digits count as word characters, so "12" and "x2" are read by the same loop; only a run made
// wholly of digits becomes a Number.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The operators and punctuation, two characters before one.
struct Mark {
    const char *text;
    TokenKind kind;
};
// find_if takes the first mark that the next two characters start with, so each two-character mark
// must come before any one-character mark that begins it: "<=" is found before "<", and "!="
// before "!". The mark written as a backslash and an n is two characters long.
constexpr Mark Marks[] = {
    {"==", TokenKind::Equal},     {"!=", TokenKind::NotEqual}, {"<=", TokenKind::LessOrEqual},
    {">=", TokenKind::GreaterOrEqual}, {"&&", TokenKind::And}, {"||", TokenKind::Or},
    {"\\n", TokenKind::NewLine},  {"(", TokenKind::LeftParen}, {")", TokenKind::RightParen},
    {",", TokenKind::Comma},      {"+", TokenKind::Plus},      {"-", TokenKind::Minus},
    {"*", TokenKind::Times},      {"/", TokenKind::Divide},    {"%", TokenKind::Remainder},
    {"?", TokenKind::Question},   {":", TokenKind::Colon},     {"!", TokenKind::Not},
    {"=", TokenKind::Assign},     {"<", TokenKind::Less},      {">", TokenKind::Greater},
};

// Edit distance, where each insertion, deletion or change costs 1, kept in one row: row[j] holds
// the distance from the first i characters of a to the first j of b, and diagonal holds the
// previous row's value at j - 1. "condtion" against "condition" gives 1.
int distance(QStringView a, QStringView b)
{
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1,
                                       diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

}

// Calls words() first so that the list is filled even before any text has been cut.
const Function &functionAt(int index)
{
    words();
    return functionList()[size_t(index)];
}

std::optional<std::vector<Token>> tokens(const QString &text, Problem *problem)
{
    words();
    std::vector<Token> list;
    // line counts from 1, and lineStart is the position of the current line's first character;
    // column() gives 1 at that position.
    int line = 1;
    qsizetype lineStart = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Where the last token ended: the end of the script is placed there, on
    // a line the script has.
    int endLine = 1;
    int endColumn = 1;
    auto column = [&](qsizetype at) { return int(at - lineStart) + 1; };
    auto newLine = [&](qsizetype at) {
        ++line;
        lineStart = at + 1;
    };
    // Sets the problem and returns nothing; the caller returns that at once, so tokens are never
    // handed back together with a problem.
    auto failAt = [&](int atLine, int atColumn, const QString &what) {
        *problem = {atLine, atColumn, what};
        return std::nullopt;
    };
    while (i < n) {
        const QChar c = text.at(i);
        // Handled before isSpace(), which is also true of a line break, so that the line count
        // moves.
        if (c == u'\n') {
            newLine(i);
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // At the last character this holds just that one character, so no two-character mark can
        // match there.
        const QStringView two = QStringView(text).mid(i, 2);
        // A comment from # or // runs to the end of its line; the line break is left for the loop
        // so the line count still moves.
        if (c == u'#' || two == u"//") {
            while (i < n && text.at(i) != u'\n')
                ++i;
            continue;
        }
        // Line breaks inside a block comment still move the line count; an unclosed comment is
        // reported where it opened, not at the end of the text.
        if (two == u"/*") {
            const int startLine = line;
            const int startColumn = column(i);
            i += 2;
            while (i < n && QStringView(text).mid(i, 2) != u"*/") {
                if (text.at(i) == u'\n')
                    newLine(i);
                ++i;
            }
            if (i >= n)
                return failAt(startLine, startColumn, QStringLiteral("this comment is never closed with */."));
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
            // Only all digits make a Number, so "4s" is a Name. tooLarge is set when the digits do
            // not fit in 64 bits or pass the largest int: "3000000000" reads as 3000000000 with
            // tooLarge true.
            if (std::all_of(token.text.cbegin(), token.text.cend(), [](QChar d) { return d.isDigit(); })) {
                token.kind = TokenKind::Number;
                bool ok = false;
                token.number = token.text.toLongLong(&ok);
                token.tooLarge = !ok || token.number > std::numeric_limits<int>::max();
            } else {
                // A word the table lacks becomes a Name with value 0.
                const Word word = words().value(token.text, {TokenKind::Name, 0});
                token.kind = word.kind;
                token.value = word.value;
            }
        } else if (c == u'"') {
            token.kind = TokenKind::Text;
            ++i;
            // A backslash takes the next character: n and t become a line break and a tab, and any
            // other character stands for itself, so an escaped quote stays in the text without
            // closing it. A backslash as the text's last character is kept as it is.
            while (i < n && text.at(i) != u'"') {
                QChar d = text.at(i);
                if (d == u'\\' && i + 1 < n) {
                    const QChar e = text.at(++i);
                    d = e == u'n' ? QChar(u'\n') : e == u't' ? QChar(u'\t') : e;
                }
                // Tested on the character at i, after any escape, so a line break written into the
                // text moves the line count.
                if (text.at(i) == u'\n')
                    newLine(i);
                token.text += d;
                ++i;
            }
            // The failure names the opening quote's line and column, kept in the token.
            if (i >= n)
                return failAt(token.line, token.column, QStringLiteral("this text is never closed with a quote."));
            ++i;
        } else {
            const auto mark = std::find_if(std::begin(Marks), std::end(Marks), [&two](const Mark &m) {
                return two.startsWith(QLatin1String(m.text));
            });
            if (mark == std::end(Marks)) {
                // A character beyond the first plane is one, not two halves.
                const qsizetype width = c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate() ? 2 : 1;
                // The character is shown through printable(), not raw.
                return failAt(token.line, token.column,
                              QStringLiteral("'%1' has no meaning here.").arg(printable(QStringView(text).mid(i, width))));
            }
            token.kind = mark->kind;
            token.text = QLatin1String(mark->text);
            // Moves past as many characters as the mark has, one or two.
            i += token.text.size();
        }
        // Taken after each token, so comments and spaces after the last token do not move the End
        // token.
        endLine = line;
        endColumn = column(i);
        list.push_back(token);
    }
    Token end;
    end.line = endLine;
    end.column = endColumn;
    list.push_back(end);
    return list;
}

QString shown(const Token &token)
{
    switch (token.kind) {
    case TokenKind::End:
        return QStringLiteral("the end of the script");
    case TokenKind::Text:
        return QStringLiteral("a text in quotes");
    default:
        return QStringLiteral("'%1'").arg(printable(token.text, QuotedChars));
    }
}

std::optional<QString> keywordNear(QStringView word)
{
    // A word as short as "ab" is near too many; a long one may be further off.
    if (word.size() < 4 || word.size() > 40)
        return std::nullopt;
    // A word of up to 6 characters may be one edit away, a longer one two: "condtion" (8) is
    // allowed 2 and finds "condition" at 1. bestDistance starts one above the allowance, so a
    // farther word is never taken.
    const int allowed = word.size() < 7 ? 1 : 2;
    std::optional<QString> best;
    int bestDistance = allowed + 1;
    // The word is lowered but the table's keys are compared as written, so a key with capitals
    // costs an edit for each one.
    const QString lower = word.toString().toLower();
    const QHash<QString, Word> &known = words();
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        // Keys under three characters, such as "nv", "NS" and "EW", are never suggested.
        if (it.key().size() < 3)
            continue;
        const int d = distance(lower, it.key());
        // A tie goes to the key first in order, so the answer does not depend on the order QHash
        // iterates in.
        if (d < bestDistance || (d == bestDistance && best && it.key() < *best)) {
            bestDistance = d;
            best = it.key();
        }
    }
    return best;
}

}
