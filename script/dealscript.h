// Scripts of conditions on deals, in the language bridge players write for
// dealing programs: statements (generate, produce, dealer, vulnerable,
// predeal, pointcount, altcount, condition, action), named expressions and
// C-like expressions over the hands' figures.
//
// A script is compiled once into a flat tree of nodes that an Evaluator
// (scriptevaluator.h) runs on each deal; the compiled script is never changed
// afterwards, so several dealers on several threads may share it.
#pragma once

#include "boardconditions.h"
#include "deal.h"
#include "strain.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace DealScript {

// What is wrong with a script, and where: line and column from 1.
struct Problem {
    int line = 0;
    int column = 0;
    QString text;

    bool isEmpty() const { return text.isEmpty(); }
    // "FILE:LINE:COLUMN: what is wrong".
    QString located(const QString &file) const;
};

// The scripts people write are a few dozen lines; anything this large is
// not one.
inline constexpr qint64 MaxScriptBytes = 1 << 20;

// How deep parentheses, calls and the branches of ?: may nest, and how
// deep the operations of an expression (with the variables it uses) may
// lie inside one another. Far beyond any real script, and well within
// what compiling and judging a deal can follow on a thread's stack.
inline constexpr int MaxNesting = 1000;
inline constexpr int MaxDepth = 5000;

// A frequency table of two expressions has at most this many cells.
inline constexpr qint64 MaxFrequencyCells = 1'000'000;

// How many deals are tried when a script does not say (generate), and how
// many boards are dealt when neither the script (produce) nor the person
// says.
inline constexpr qint64 DefaultGenerate = 10'000'000;
inline constexpr qint64 DefaultBoards = 16;

// Operations of the expression tree.
enum class Op : std::uint8_t {
    Constant,     // value
    Variable,     // a: the variable's index
    Negate, Not,  // a
    Add, Subtract, Multiply, Divide, Remainder,
    Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual,
    And, Or,      // a, b, evaluated left to right, stopping once the answer is known
    Chain,        // a run of one precedence, a + b - c or a && b && c: the terms from a, b of them
    Choose,       // a ? b : c
    Length,       // seat, suit
    SuitCount,    // seat, suit (-1 for the whole hand), a: the count's table
    HasCard,      // seat, suit, a: rank
    Shape,        // seat, a: the pattern set's offset in the shape table
    FourCs,       // seat
    Tricks,       // seat, suit: the strain (4 notrump)
    Score,        // a: vulnerable, b: level, c: tricks' node, suit: the strain
    Imps,         // a
    Random,       // a: the bound; 0 to the bound less one, a function of the deal
};

struct Node {
    Op op = Op::Constant;
    std::int8_t seat = 0;   // Deck::North ...
    std::int8_t suit = 0;
    std::int32_t a = 0, b = 0, c = 0;
    std::int64_t value = 0;
};

// One operand of a Chain and the operator before it (the first's unused).
struct Term {
    Op op = Op::Constant;
    int node = 0;
};

// The counts a hand is judged by, each a table over one suit's holding:
// hcp (with its pointcount), pt0 to pt9 (with their altcounts), controls,
// losers and suit quality.
enum CountTable : int { HcpTable = 0, FirstAltCount = 1, ControlsTable = 11, LosersTable = 12, QualityTable = 13,
                        CountTableCount = 14 };

// Shapes are numbered by their spade, heart and diamond lengths; the clubs
// are what is left.
inline constexpr int ShapeIndexCount = 14 * 14 * 14;
constexpr int shapeIndex(int spades, int hearts, int diamonds) { return (spades * 14 + hearts) * 14 + diamonds; }

enum class ActionKind { PrintAll, PrintEastWest, Print, PrintPbn, PrintCompact, PrintOneLine, PrintText,
                        Average, Frequency };

// One piece of a printes action: a text, or an expression's value.
struct PrintItem {
    QString text;
    int expression = -1;
};

struct Action {
    ActionKind kind = ActionKind::PrintAll;
    QString label;                 // average and frequency; empty when none
    QList<int> seats;              // print: the seats' pages, in order
    int expression = -1;           // printcompact and printoneline (-1 for none), average, frequency
    qint64 low = 0, high = 0;      // frequency
    int expression2 = -1;          // a two-dimensional frequency's second expression, else -1
    qint64 low2 = 0, high2 = 0;
    QList<PrintItem> items;        // printes
};

struct Script {
    std::optional<qint64> generate;
    std::optional<qint64> produce;
    int dealer = 0;                // 0 when the script does not say
    std::optional<Deck::Vulnerability> vulnerability;
    // The cards the script gives each seat; 0 for a card it leaves free.
    Deal predeal;
    // The condition's node; -1 when the script has none and takes every deal.
    int condition = -1;
    QList<Action> actions;         // as written; empty when the script has no action section

    // The expression tree, and each variable's expression.
    std::vector<Node> nodes;
    std::vector<Term> terms;
    std::vector<int> variables;
    QStringList variableNames;
    // Count tables for the counts the script uses, 8192 entries each (a
    // holding's ranks shifted down by one); empty for those it does not.
    std::array<std::vector<std::int16_t>, CountTableCount> counts;
    // One byte per shape for each shape() of the script, ShapeIndexCount each.
    std::vector<std::uint8_t> shapes;
    bool usesTricks = false;

    // Whether any action prints deals as they come (not only statistics);
    // a script without actions prints every deal.
    bool printsDeals() const;
    // Board `number`'s dealer and vulnerability: the script's where it sets
    // them, else the standard cycle's.
    BoardConditions boardConditions(int number) const;
    // The script's dealer and vulnerability where it sets them, the others'
    // where it does not.
    BoardConditions boardConditions(const BoardConditions &others) const;
};

struct Compiled {
    std::shared_ptr<const Script> script;
    Problem problem;
    bool ok() const { return script != nullptr; }
};

// Compiles the text of a script.
Compiled compile(const QString &text);
// The script with these cards predealt as well, as if its predeal gave them
// (cards of seat 0 are free); a problem without a place, in the words of the
// language, when a card is predealt twice or a seat more than 13 cards.
Compiled withPredeal(const std::shared_ptr<const Script> &script, const Deal &cards);
// Reads and compiles a script file: a file that is not text, or larger than
// MaxScriptBytes, is a problem at its line 1, column 1.
Compiled compileFile(const QString &path, QString *readError = nullptr);
// The text of script file bytes, or a problem.
std::optional<QString> scriptText(const QByteArray &bytes, Problem *problem);

}
