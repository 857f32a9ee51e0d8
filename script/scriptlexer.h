// The words of the dealing language: a script's text cut into tokens, each
// keyword, operator and punctuation mark a kind of its own, so that the
// compiler never compares spellings.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace DealScript {

struct Problem;

enum class TokenKind : std::uint8_t {
    End,
    Number,
    Name,           // a word the language does not know: a variable, a card, a shape, a holding
    Text,           // "..." with its escapes undone
    // Punctuation and operators; "and", "or" and "not" are And, Or and Not.
    LeftParen, RightParen, Comma, Plus, Minus, Times, Divide, Remainder, Question, Colon,
    Not, Assign, Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, And, Or,
    NewLine,        // \n between printes' items
    // Statements.
    Generate, Produce, Dealer, Vulnerable, Predeal, PointCount, AltCount, Condition, Action,
    // Actions.
    PrintAll, PrintEastWest, Print, PrintPbn, PrintCompact, PrintOneLine, PrintText, Average, Frequency,
    // Words with a value: a function of a hand (its index in functions()),
    // a seat, a suit or notrump (0 spades to 3 clubs, 4 notrump; a suit is
    // also the function of its length), a vulnerability (Deck::Vulnerability).
    Function, Seat, Strain, VulnerabilityWord,
    // Words of one statement or function each.
    Any, Vul, NonVul,
};

struct Token {
    TokenKind kind = TokenKind::End;
    int value = 0;          // Function, Seat, Strain, VulnerabilityWord
    QString text;           // as written; a text unescaped
    qint64 number = 0;
    int line = 1;
    int column = 1;
    bool tooLarge = false;  // a number beyond what the language counts with

    bool is(TokenKind k) const { return kind == k; }
    bool isStatement() const { return kind >= TokenKind::Generate && kind <= TokenKind::Action; }
    bool isAction() const { return kind >= TokenKind::PrintAll && kind <= TokenKind::Frequency; }
    // Whether the word is the language's own and so names no variable.
    bool isKeyword() const { return kind >= TokenKind::Generate || kind == TokenKind::And || kind == TokenKind::Or
                                    || (kind == TokenKind::Not && text.front().isLetter()); }
};

// The functions of a hand: what they count, and whether a suit may follow.
struct Function {
    enum Kind { Count, Length, Hcp, FourCs, Quality, Shape, HasCard, Tricks, Score, Imps, Random };
    Kind kind = Count;
    int table = 0;        // Count, Hcp, Quality: the script's count table
    bool suitAllowed = true;
};
const Function &functionAt(int index);

// The script's tokens, ending with one of kind End placed just after the
// last of them; or the problem (a comment or a text never closed, a
// character without meaning), which is then set.
std::optional<std::vector<Token>> tokens(const QString &text, Problem *problem);

// How a message names the token: "'hcp'", "a text in quotes", "the end of
// the script"; what the script wrote is never shown raw.
QString shown(const Token &token);

// The keyword a misspelt word most likely meant ("condtion": "condition"),
// or nothing when none is close.
std::optional<QString> keywordNear(QStringView word);

}
