// The dealing language: what expressions are worth on hand-worked deals,
// what is wrong with broken scripts, and whether the dealer deals fairly.
#include "dealingrun.h"
#include "dealscript.h"
#include "scriptactions.h"
#include "scriptdealer.h"
#include "scripttesting.h"

#include <QElapsedTimer>
#include <QtTest>
#include <cmath>

using namespace ScriptTesting;

namespace {

// North AKQJ.T98.765.432   East T987.AKQ.J98.765
// South 6543.J76.AKQ.J98   West 2.5432.T432.AKQT
DealScript::Holdings workedDeal()
{
    // The four hands come with no seat letters, so holdingsOfLine takes them as North, East,
    // South, West. Each hand has three dots, so the optional is always filled. The high-card
    // points are North 10, East 10, South 11 and West 9.
    return *holdingsOfLine(QStringLiteral("AKQJ.T98.765.432 T987.AKQ.J98.765 6543.J76.AKQ.J98 2.5432.T432.AKQT"));
}

// The value of the script's variable x on the worked deal.
std::optional<qint64> valueOf(const QString &script, QString *problem)
{
    // Any script in the tables goes through the full compiler, so a row that fails to compile
    // reports its problem instead of a value.
    const DealScript::Compiled compiled = DealScript::compile(script);
    if (!compiled.ok()) {
        *problem = compiled.problem.located(QStringLiteral("script"));
        return std::nullopt;
    }
    // The evaluator reads the compiled script through the shared pointer held by the compiled
    // result, so one compile can feed several evaluators.
    DealScript::Evaluator evaluator(compiled.script);
    evaluator.setDeal(workedDeal());
    // The position of "x" among the variable names picks the compiled variable whose value the
    // evaluator gives back.
    const int x = int(compiled.script->variableNames.indexOf(QStringLiteral("x")));
    return evaluator.value(compiled.script->variables[size_t(x)]);
}

// Builds the result one factor at a time. After step i it holds C(n - k + i, i), so each division
// is exact. For example, binomial(4, 2) gives 1·3/1 = 3, then 3·4/2 = 6.
std::uint64_t binomial(int n, int k)
{
    // Out-of-range k gives 0, so a term that asks for an impossible number of cards adds nothing.
    if (k < 0 || k > n)
        return 0;
    std::uint64_t result = 1;
    for (int i = 1; i <= k; ++i)
        result = result * std::uint64_t(n - k + i) / std::uint64_t(i);
    return result;
}

// Pearson's statistic of the counts against the expected shares, cells
// expecting fewer than five joined; and its degrees of freedom.
std::pair<double, int> chiSquare(const std::vector<qint64> &counts, const std::vector<double> &shares)
{
    // Expected counts are the shares scaled by the sample's own total, so the shares only need to
    // add up to one.
    qint64 total = 0;
    for (qint64 count : counts)
        total += count;
    double statistic = 0;
    int cells = 0;
    double pooledExpected = 0;
    qint64 pooledCount = 0;
    // Each cell expecting at least five deals adds its own term and counts as a cell. Every
    // smaller cell is added into one pooled cell, so a sparse tail such as 30 or more points still
    // gives a usable term.
    for (size_t i = 0; i < counts.size(); ++i) {
        const double expected = shares[i] * double(total);
        if (expected < 5) {
            pooledExpected += expected;
            pooledCount += counts[i];
            continue;
        }
        statistic += (double(counts[i]) - expected) * (double(counts[i]) - expected) / expected;
        ++cells;
    }
    // The pooled cell counts only when something was pooled. Cells with an expected count of zero,
    // such as impossible point counts, pool to nothing and leave both the statistic and the
    // degrees unchanged.
    if (pooledExpected > 0) {
        statistic += (double(pooledCount) - pooledExpected) * (double(pooledCount) - pooledExpected) / pooledExpected;
        ++cells;
    }
    // There is one degree of freedom fewer than the number of cells, because the expected counts
    // use the observed total. If everything pools into one cell, the result has zero degrees,
    // which shapeFirstMatchesRejection rejects.
    return {statistic, cells - 1};
}

// The statistic a fair sample stays under but once in a million
// (Wilson and Hilferty's approximation).
double criticalValue(int degrees)
{
    // z is the normal quantile with about one in a million above it. The cube turns it into a
    // chi-square quantile for k degrees. For k = 3: 1 − 0.074 + 4.75·0.272 ≈ 2.219, cubed ≈ 10.93,
    // times 3 ≈ 32.8.
    const double z = 4.75;
    const double k = degrees;
    return k * std::pow(1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k)), 3);
}

// Two samples from one distribution: the shares of their pooled counts.
std::vector<double> pooledShares(const std::vector<qint64> &a, const std::vector<qint64> &b)
{
    // Both samples are summed together, so a cell's share is its joint count over the joint total.
    // The vectors are read index by index, and b must be at least as long as a.
    qint64 total = 0;
    for (size_t i = 0; i < a.size(); ++i)
        total += a[i] + b[i];
    std::vector<double> shares;
    for (size_t i = 0; i < a.size(); ++i)
        shares.push_back(double(a[i] + b[i]) / double(total));
    return shares;
}

}

// Qt Test runs each private slot below as a test case, and a slot whose name ends in _data
// supplies the table of rows that the slot of the same name runs once per row, reading the columns
// with QFETCH.
class TestDealScript : public QObject {
    Q_OBJECT
private slots:
    void expressions_data();
    void expressions();
    void conditions_data();
    void conditions();
    void problems_data();
    void problems();
    void notText_data();
    void notText();
    void deepScripts_data();
    void deepScripts();
    void randomStaysBelowItsBound();
    void frequencyTablesMadeWhenCounted();
    void scriptSettings();
    void actionsParse();
    void tricksWithoutSolverFails();

    // These tests deal many deals, either with one ScriptDealer block by block or with a
    // DealingRun spread over threads. Each one checks that a seed fixes the deals, that the split
    // into blocks and threads does not change them, and that the deals come out fair.
    void sameSeedSameDeals();
    void blocksStandAlone();
    void threadsGiveTheSameBoards_data();
    void threadsGiveTheSameBoards();
    void cancelStopsAllThreads();
    void predealHolds();
    void fairDeals();
    void rareShapeDealtFirst();
    void shapeFirstMatchesRejection();
};

void TestDealScript::expressions_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<qint64>("value");
    // Every row wraps its expression as the definition of x, which valueOf then evaluates on the
    // worked deal.
    auto row = [](const char *name, const char *expression, qint64 value) {
        QTest::newRow(name) << QStringLiteral("x = %1\n").arg(QLatin1String(expression)) << value;
    };
    // Hands and their figures.
    row("hcp", "hcp(north) * 1000 + hcp(east) * 100 + hcp(south) * 10 + hcp(west)", 11119);
    // South's diamonds are AKQ, which is 9, and West's clubs are AKQT, which is also 9, giving
    // 9·10 + 9 = 99.
    row("hcp of a suit", "hcps(south, diamonds) * 10 + hcp(west, clubs)", 99);
    // North has four spades, and West's hearts, diamonds and clubs are four each, giving 4444. The
    // singular and plural names give the same lengths.
    row("lengths, singular and plural", "spades(north) * 1000 + heart(west) * 100 + diamond(west) * 10 + clubs(west)", 4444);
    row("a singleton", "spade(west)", 1);
    // With an ace worth two controls and a king one, North's AK of spades gives 3, East's AKQ of
    // hearts gives 3 and West's AK of clubs gives 3.
    row("controls", "controls(north) * 100 + control(east, hearts) * 10 + controls(west)", 333);
    row("losers: AKQJ none, three small three", "losers(north)", 9);
    // West's singleton spade is one loser. Adding three each for 5432 and T432 and none for AKQT
    // gives 7, so the row expects 17.
    row("losers: a small singleton one, AKQT none", "loser(west, spades) * 10 + losers(west)", 17);
    // North holds A and K in the top two, adds the Q in the top three, and holds AKQJ of spades in
    // the top four. The ten of hearts makes five in the top five, giving 2345.
    row("top honours", "top2(north) * 1000 + top3(north) * 100 + top4(north, spades) * 10 + top5(north)", 2345);
    // South has one ace, West one king, East one queen, South two jacks and West two tens, giving
    // 11122.
    row("aces to tens", "aces(south) * 10000 + kings(west) * 1000 + queens(east) * 100 + jacks(south) * 10 + tens(west)",
        11122);
    row("singular counts", "ace(north) + king(north) + queen(north) + jack(north) + ten(east)", 5);
    // North's A, K, Q and J give 6 + 4 + 2 + 1 = 13, and West's club AKQ gives 12.
    row("c13: ace 6, king 4, queen 2, jack 1", "c13(north) * 100 + c13(west, clubs)", 1312);
    // Tens are counted by pt0 and aces by pt4. West has two tens and North one ace, giving 21.
    row("pt0 is tens, pt4 aces", "pt0(west) * 10 + pt4(north)", 21);
    row("four C's of a flat hand", "cccc(north)", 980);
    row("suit quality", "quality(north, spades) * 1000 + quality(north, hearts)", 400'030);
    // Shapes, spades to clubs.
    row("exact shape", "shape(north, 4333)", 1);
    row("any order", "shape(west, any 4441)", 1);
    row("not in that order", "shape(west, 4441)", 0);
    row("x for any length", "shape(west, x4xx)", 1);
    row("added", "shape(west, any 4333 + 1xxx)", 1);
    // West's 1-4-4-4 matches 1xxx, but 14xx takes it back out again.
    row("taken out", "shape(west, 1xxx - 14xx)", 0);
    // "any 3334" covers every order of 4-3-3-3, so it removes North's 4333 that "any 4333" added.
    row("taken out in any order", "shape(north, any 4333 - any 3334)", 0);
    // East's T987.AKQ.J98.765 is 4-3-3-3, so "any 4333" matches even though 5xxx does not.
    row("comma adds", "shape(east, 5xxx, any 4333)", 1);
    row("a pattern without + adds", "shape(east, 5xxx any 4333)", 1);
    // After the minus takes out any 4333, the bare 4xxx adds East back in, so the row gives 1.
    row("without + after a minus", "shape(east, 5xxx - any 4333 4xxx)", 1);
    // Here 4xxx adds East first and the later minus removes it, so the row gives 0.
    row("without +, then taken out", "shape(east, 5xxx 4xxx - any 4333)", 0);
    // East has no void, so no order of 0xxx matches.
    row("no void", "shape(east, any 0xxx)", 0);
    // Cards.
    row("held", "hascard(north, AS) * 100 + hascard(west, TC) * 10 + hascard(south, 6S)", 111);
    row("not held", "hascard(north, TS)", 0);
    // The card may be written suit first: S9 is the nine of spades, which East holds in T987.
    row("suit first", "hascard(east, S9)", 1);
    // Scores and IMPs.
    row("game made", "score(vul, x3N, 9)", 600);
    row("one down", "score(nv, x4S, 9)", -50);
    // 7NT vulnerable is 220 trick points plus 1500 for the grand slam plus a 500 game bonus, which
    // is 2220.
    row("grand slam", "score(vul, x7N, 13)", 2220);
    // 1♣ with one overtrick is 20 + 20, plus a 50 partscore bonus, which is 90.
    row("overtrick", "score(nv, x1C, 8)", 90);
    row("imps: 420 is 9", "imps(420)", 9);
    row("imps: 1200 is 15", "imps(1200)", 15);
    // A difference of 11 lies between steps and counts as 1 IMP. −1300 gives −16, so the sign
    // carries through: 100 − 16.
    row("imps: between steps, the next", "imps(11) * 100 + imps(-1300)", 100 - 16);
    row("imps: the top", "imps(5000)", 24);
    row("rnd of one", "rnd(1)", 0);
    // A bound of zero or minus one leaves only the value 0.
    row("rnd of nothing", "rnd(0) + rnd(-1)", 0);
    // Operators and precedence, as C has them.
    row("* before +", "1 + 2 * 3", 7);
    row("parentheses", "(1 + 2) * 3", 9);
    // Division truncates toward zero as in C, so −7/2 is −3 and not −4.
    row("division toward zero", "-7 / 2", -3);
    row("remainder with the dividend's sign", "-7 % 3", -1);
    // Division and remainder by zero each give 0 instead of failing.
    row("division by zero", "7 / 0 + 7 % 0", 0);
    row("minus minus", "2 - -1", 3);
    // If ! bound looser than *, the row would give !(0·2) = 1 instead of 2.
    row("! before *", "!0 * 2", 2);
    row("not", "not 1", 0);
    row("|| before ?:", "1 || 0 ? 5 : 6", 5);
    // The else branch takes the whole "1 || 1", and the true condition picks 0.
    row("?: takes the rest", "1 ? 0 : 1 || 1", 0);
    row("?: to the right", "0 ? 1 : 0 ? 2 : 3", 3);
    row("< before ==", "1 < 2 == 1", 1);
    // (3 > 2) is 1, and 1 > 1 is 0.
    row("comparisons from the left", "3 > 2 > 1", 0);
    row("and before or", "0 || 1 && 0", 0);
    row("words for && and ||", "1 and 0 or 1", 1);
    row("a whole condition", "2 + 3 == 5 && 4 % 3 == 1", 1);
    // Comments and variables.
    QTest::newRow("comments") << "x = 1 /* two\nlines */ + 2 // the end\n# a comment line\n" << qint64(3);
    // With North's 10 points, a = 10, b = 11 and x = 22.
    QTest::newRow("variables") << "a = hcp(north)\nb = a + 1\nx = b * 2\n" << qint64(22);
    // A variable may be used before its definition, so y is West's 9 and x is 10.
    QTest::newRow("used before defined") << "x = y + 1\ny = hcp(west)\n" << qint64(10);
    // Giving ace through ten one point each counts North's AKQJ of spades and ten of hearts, which
    // is 5.
    QTest::newRow("pointcount") << "pointcount 1 1 1 1 1\nx = hcp(north)\n" << qint64(5);
    // With weights 6, 4, 2 and 1 for ace through jack, West's club AKQT counts 6 + 4 + 2 = 12.
    QTest::newRow("pointcount of a suit") << "pointcount 6 4 2 1\nx = hcp(west, clubs)\n" << qint64(12);
    // Reading the first number as the table to change and the rest as weights from ace to two,
    // only twos count. North has one two and West three, giving 13, and tens follows pt0.
    QTest::newRow("altcount") << "altcount 0 0 0 0 0 0 0 0 0 0 0 0 0 1\nx = pt0(north) * 10 + tens(west)\n" << qint64(13);
}

void TestDealScript::expressions()
{
    QFETCH(QString, script);
    QFETCH(qint64, value);
    QString problem;
    const std::optional<qint64> found = valueOf(script, &problem);
    // A compile problem becomes the failure message, so a broken row shows where its script went
    // wrong.
    QVERIFY2(found, qPrintable(problem));
    QCOMPARE(*found, value);
}

void TestDealScript::conditions_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("accepts");
    // Without a condition, every deal is accepted.
    QTest::newRow("no condition") << "produce 3" << true;
    QTest::newRow("condition") << "condition hcp(south) == 11" << true;
    // A bare expression on its own line acts as the condition. South has 11, not 12, so the deal
    // is refused.
    QTest::newRow("bare") << "hcp(south) == 12" << false;
    QTest::newRow("the last one wins") << "condition hcp(north) > 20\nhcp(north) == 10" << true;
    QTest::newRow("the last one wins, false") << "hcp(north) == 10\ncondition 0" << false;
    // Several statements can share one line. The last bare expression, South's 11 > 10, decides,
    // and the false hcp(north) > 11 before it is replaced.
    QTest::newRow("two on a line") << "generate 5 produce 2 hcp(north) > 11 hcp(south) > 10" << true;
    // A predeal with a length acts as a requirement. West has one spade, so it holds.
    QTest::newRow("predealt length held") << "predeal spades(west) == 1\ncondition 1" << true;
    // West has four hearts, not three, so the deal is refused.
    QTest::newRow("predealt length not held") << "predeal hearts(west) == 3\ncondition 1" << false;
    QTest::newRow("plural and singular") << "condition heart(north) == hearts(north) and spade(north) == 4" << true;
    // \r\n, a lone \r and \n all end a line.
    QTest::newRow("line ends of all kinds") << "a = 1\r\nb = 2\rcondition a + b == 3\n" << true;
    // A definition ends where its expression cannot go on: a condition in
    // parentheses after it is the next statement.
    QTest::newRow("a definition, then a condition in parentheses")
        << "strong = hcp(north) > 20\nopening = strong\n# and then\n(spades(north) > 3 or hearts(north) > 3) and "
           "hcp(north) == 10" << true;
    // The parenthesised weak does not call the variable weak. Either way the last condition, x,
    // comes from weak, which is false on North's 10 points.
    QTest::newRow("the definition is not called") << "weak = hcp(north) < 5\nx = weak (weak)\ncondition x" << false;
}

void TestDealScript::conditions()
{
    QFETCH(QString, script);
    QFETCH(bool, accepts);
    const DealScript::Compiled compiled = DealScript::compile(script);
    // Every row here must compile; only whether it accepts the deal is under test.
    QVERIFY2(compiled.ok(), qPrintable(compiled.problem.text));
    DealScript::Evaluator evaluator(compiled.script);
    evaluator.setDeal(workedDeal());
    QCOMPARE(evaluator.accepts(), accepts);
}

void TestDealScript::problems_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("problem");
    // Columns count from 1, so "hcpp" begins at column 11, after "condition ".
    QTest::newRow("unknown function") << "condition hcpp(north) > 3"
                                      << "1:11: unknown function 'hcpp'. Did you mean 'hcp'?";
    QTest::newRow("unknown function, nothing near") << "condition weakTwo(north)"
                                                    << "1:11: unknown function 'weakTwo'.";
    QTest::newRow("a misspelt statement") << "condtion hcp(north) > 10"
                                          << "1:1: undefined variable 'condtion'. Did you mean 'condition'?";
    QTest::newRow("a misspelt action") << "action printal"
                                       << "1:8: an action (printall, printew, print, printpbn, printcompact, "
                                          "printoneline, printes, average or frequency) expected here, not 'printal'. "
                                          "Did you mean 'printall'?";
    // "condition hcp(north) " is 21 characters, so the lone = is at column 22.
    QTest::newRow("= for ==") << "condition hcp(north) = 15"
                              << "1:22: '=' gives a variable its value; to compare, write '=='.";
    QTest::newRow("= for == in a definition") << "x = shape(north, any 4333) and hcp(north) = 15"
                                              << "1:43: '=' gives a variable its value; to compare, write '=='.";
    // An unclosed shape( is reported at its own parenthesis, column 16, and not at the end of the
    // script.
    QTest::newRow("shape never closed") << "condition shape(north, 4333\nproduce 3"
                                        << "1:16: unbalanced parenthesis: this '(' is never closed.";
    QTest::newRow("shape never closed at the end") << "condition shape(north, any 4333 + 5xxx"
                                                   << "1:16: unbalanced parenthesis: this '(' is never closed.";
    QTest::newRow("a zero-width space") << QStringLiteral("condition\nhcp(north)\u200b > 3")
                                        << "2:11: '\\u200b' has no meaning here.";
    QTest::newRow("a direction override") << QStringLiteral("x = 1 \u202e + 2")
                                          << "1:7: '\\u202e' has no meaning here.";
    // The playing card takes two UTF-16 units in a QString, yet it counts as one column and is
    // quoted whole in the message.
    QTest::newRow("a character beyond the first plane") << QStringLiteral("x = 1 \U0001F0A1")
                                                        << "1:7: '\U0001F0A1' has no meaning here.";
    // Trailing blank lines do not move the report: it stays at 1:23, just past the >.
    QTest::newRow("missing operand at the end") << "condition hcp(north) >\n\n"
                                                << "1:23: a number, a function or a variable expected here, not the "
                                                   "end of the script.";
    // Each dimension has its range plus two cells, so (9999 + 1 + 2)² = 100,040,004 cells, which
    // is over the limit of 1,000,000.
    QTest::newRow("frequency table too large") << "action frequency (hcp(north), 0, 9999, hcp(south), 0, 9999)"
                                               << "1:18: this frequency table would have 100040004 cells; a table has "
                                                  "at most 1000000.";
    QTest::newRow("parenthesis never closed") << "condition (hcp(north) > 3\nproduce 4"
                                              << "1:11: unbalanced parenthesis: this '(' is never closed.";
    QTest::newRow("parenthesis closes nothing") << "condition hcp(north) > 3)"
                                                << "1:25: unbalanced parenthesis: this ')' closes nothing.";
    QTest::newRow("shape with five lengths") << "shape(north, 5431x)"
                                             << "1:14: bad shape pattern '5431x': four lengths, spades to clubs, each "
                                                "a digit or x, as 5431 or 55xx.";
    QTest::newRow("shape of twenty cards") << "shape(north, any 5555)"
                                           << "1:18: bad shape pattern '5555': its lengths add up to 20, and a hand "
                                              "has 13 cards.";
    QTest::newRow("shape too long with x") << "shape(north, 9x9x)"
                                           << "1:14: bad shape pattern '9x9x': its lengths add up to 18 without the "
                                              "x's, and a hand has 13 cards.";
    // "predeal south HQ, " is 18 characters, so the repeated SA is reported at column 19.
    QTest::newRow("card predealt twice") << "predeal north SAK\npredeal south HQ, SA"
                                         << "2:19: the ace of spades is predealt twice.";
    // The 14 spades fill 13 cards plus one, but the report lands at the holding that overflows, HA
    // at column 30.
    QTest::newRow("fourteen cards") << "predeal west SAKQJT98765432, HA"
                                    << "1:30: West is predealt more than 13 cards.";
    QTest::newRow("not a holding") << "predeal north SAX"
                                   << "1:15: 'SAX' is not a suit's cards, as SAQ542 or HKJ87.";
    QTest::newRow("undefined variable") << "a = 1\ncondition a && weak2"
                                        << "2:16: undefined variable 'weak2'.";
    // A circle of definitions is reported at the first definition in the script that takes part in
    // it.
    QTest::newRow("defined in terms of itself") << "a = b + 1\nb = a\ncondition a"
                                                << "1:1: the variable 'a' is defined in terms of itself.";
    QTest::newRow("defined twice") << "a = 1\na = 2"
                                   << "2:1: the variable 'a' is defined twice; the first is at line 1.";
    QTest::newRow("a keyword as a name") << "hcp = 3"
                                         << "1:1: 'hcp' is a word of the language and cannot name a variable.";
    QTest::newRow("comment never closed") << "produce 3 /* and\nmore"
                                          << "1:11: this comment is never closed with */.";
    QTest::newRow("text never closed") << "action average \"hcp"
                                       << "1:16: this text is never closed with a quote.";
    QTest::newRow("stray character") << "hcp(north) $ 3" << "1:12: '$' has no meaning here.";
    QTest::newRow("missing operand") << "condition hcp(north) >"
                                     << "1:23: a number, a function or a variable expected here, not the end of the "
                                        "script.";
    QTest::newRow("unknown action") << "action printsome"
                                    << "1:8: an action (printall, printew, print, printpbn, printcompact, "
                                       "printoneline, printes, average or frequency) expected here, not 'printsome'.";
    // Column 18 is the opening parenthesis of the frequency's arguments.
    QTest::newRow("frequency upside down") << "action frequency (hcp(north), 10, 5)"
                                           << "1:18: a frequency's highest value must be from its lowest to 9999 "
                                              "above it.";
    // Column 31 is where hcp(south) stands in place of a number.
    QTest::newRow("frequency bound not a number") << "action frequency (hcp(north), hcp(south), 5)"
                                                  << "1:31: the lowest value of a frequency must be a number.";
    QTest::newRow("no deals to generate") << "generate 0" << "1:1: generate needs a number of deals from 1.";
    QTest::newRow("a number too large") << "produce 99999999999" << "1:9: the number 99999999999 is too large.";
    QTest::newRow("vulnerability") << "vulnerable sometimes"
                                   << "1:12: none, NS, EW or all expected after vulnerable, not 'sometimes'.";
    QTest::newRow("seat") << "dealer northeast"
                          << "1:8: a seat (north, east, south or west) expected here, not 'northeast'.";
    QTest::newRow("contract") << "x = score(vul, 3N, 9)" << "1:16: a contract as x3N or x4S expected here, not '3N'.";
    QTest::newRow("card") << "x = hascard(north, XS)" << "1:20: a card as AS or TC expected here, not 'XS'.";
    QTest::newRow("strain") << "x = tricks(north, trumps)"
                            << "1:19: a strain (spades ... clubs, notrump) expected here, not 'trumps'.";
    QTest::newRow("suit") << "x = hcp(north, notrump)"
                          << "1:16: a suit (spades, hearts, diamonds or clubs) expected here, not 'notrump'.";
}

void TestDealScript::problems()
{
    QFETCH(QString, script);
    QFETCH(QString, problem);
    const DealScript::Compiled compiled = DealScript::compile(script);
    QVERIFY(!compiled.ok());
    // located() puts the given name and a colon before line:column, and dropping the two
    // characters "x:" leaves the text compared here.
    QCOMPARE(compiled.problem.located(QStringLiteral("x")).mid(2), problem);
}

void TestDealScript::notText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    const QString notText = QStringLiteral("the file is not text; a script is a text file.");
    QTest::newRow("a zero byte") << QByteArray("produce 3\n\0\x01", 12) << notText << 2 << 1;
    // "produce 3" is nine characters, so the first control byte is at column 10.
    QTest::newRow("control characters") << QByteArray("produce 3\x02\x03") << notText << 1 << 10;
    QTest::newRow("after Windows line ends") << QByteArray("a = 1\r\nb = 2\r\n  \x1b[2J") << notText << 3 << 3;
    // One byte over the size limit is refused before any character is checked, and the report is
    // placed at 1:1.
    QTest::newRow("huge") << QByteArray(DealScript::MaxScriptBytes + 1, '\n')
                          << "the file is larger than 1024 KB; it is not a script." << 1 << 1;
}

void TestDealScript::notText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QFETCH(int, line);
    QFETCH(int, column);
    DealScript::Problem found;
    QVERIFY(!DealScript::scriptText(bytes, &found));
    QCOMPARE(found.text, problem);
    QCOMPARE(found.line, line);
    QCOMPARE(found.column, column);
    // Latin-1 text and a byte order mark are text.
    QCOMPARE(DealScript::scriptText("\xEF\xBB\xBFproduce 3 # caf\xE9\r\n", &found).value_or(QString()),
             QStringLiteral("produce 3 # caf\u00E9\n"));
}

namespace {

// a0 = first, then a1 to a(count - 1) each by the one before as the
// line says, and x the last.
QString definitions(int count, const char *line, const char *first)
{
    // For example, definitions(3, "a%1 = a%2 + 1\n", "1") gives a0 = 1, a1 = a0 + 1, a2 = a1 + 1
    // and x = a2, so x is 3.
    QString text = QStringLiteral("a0 = %1\n").arg(QLatin1String(first));
    for (int i = 1; i < count; ++i)
        text += QString::fromLatin1(line).arg(QString::number(i), QString::number(i - 1));
    return text + QStringLiteral("x = a%1\n").arg(count - 1);
}

}

void TestDealScript::deepScripts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<qint64>("value");     // x's, when the script compiles
    QTest::addColumn<QString>("problem");  // else what is wrong, and where
    // Rows with an empty problem must compile and give the value; otherwise the value column is
    // ignored.
    auto repeated = [](const char *text, int times) { return QString::fromLatin1(text).repeated(times); };
    // What the classic program takes, and more: long runs of one operator
    // are read and judged without going deeper for each.
    QTest::newRow("900 parentheses") << "x = " + repeated("(", 900) + "1" + repeated(")", 900) << qint64(1) << QString();
    QTest::newRow("1,000 parentheses around sums")
        << "x = " + repeated("(1 + ", 1000) + "1" + repeated(")", 1000) << qint64(1001) << QString();
    // 80,000 chained && terms are far deeper than the nesting limit, yet a run of one operator
    // does not count as nesting.
    QTest::newRow("80,000 && terms") << "x = 1" + repeated(" && 1", 79'999) << qint64(1) << QString();
    QTest::newRow("80,000 || terms, the last true") << "x = 0" + repeated(" or 0", 79'998) + " || 1" << qint64(1)
                                                    << QString();
    QTest::newRow("100,000 sums") << "x = 1" + repeated("+1", 99'999) << qint64(100'000) << QString();
    // 2·3·4 − 1 − 2 = 21, 10/2/5%2 = 1, giving 22. Then 22 < 3 is 0, 0 < 2 is 1, 1 == 1 is 1 and 1
    // != 0 is 1.
    QTest::newRow("mixed runs") << "x = 2 * 3 * 4 - 1 - 2 + 10 / 2 / 5 % 2 < 3 < 2 == 1 != 0" << qint64(1)
                                << QString();
    // A chain of ?: in the else position is a run, not nesting, so 10,000 of them pass while row
    // 491 fails at 1,200.
    QTest::newRow("10,000 ?: in a row") << "x = " + repeated("0 ? 1 : ", 10'000) + "7" << qint64(7) << QString();
    QTest::newRow("2,000 definitions in a chain")
        << definitions(2000, "a%1 = a%2 + 1\n", "1")
        << qint64(2000) << QString();
    // Beyond them, a problem at its place.
    QTest::newRow("1,200 parentheses") << "x = " + repeated("(", 1200) + "1" + repeated(")", 1200) << qint64(0)
                                       << "1:1006: parentheses, calls and ?: nest more than 1000 deep here.";
    // Each "imps(" is five characters wide, so column 5 + 5·1001 = 5010 is the start of the
    // 1,002nd call.
    QTest::newRow("1,200 calls") << "x = " + repeated("imps(", 1200) + "1" + repeated(")", 1200) << qint64(0)
                                 << "1:5010: parentheses, calls and ?: nest more than 1000 deep here.";
    // "1 ? " is four characters wide, so column 5 + 4·1001 = 4009 is again the 1,002nd opener.
    QTest::newRow("?: nested in the middle") << "x = " + repeated("1 ? ", 1200) + "1" + repeated(" : 0", 1200)
                                             << qint64(0)
                                             << "1:4009: parentheses, calls and ?: nest more than 1000 deep here.";
    // Unary minus signs do nest, one inside the next, and the report goes to where the expression
    // starts, 2:2.
    QTest::newRow("105,000 prefixes") << "x =\n " + repeated("-", 105'000) + "1" << qint64(0)
                                      << "2:2: this expression nests more than 5000 operations inside one "
                                         "another.";
    QTest::newRow("30,000 definitions in a chain")
        << definitions(30'000, "a%1 = a%2 + 1\n", "1")
        << qint64(0) << "2501:1: this expression, with the variables it uses, nests more than 5000 operations inside "
                        "one another.";
    // The first line, a0 = a29999, closes the circle, and it is reported there and not 30,000
    // definitions deep.
    QTest::newRow("30,000 definitions in a circle")
        << definitions(30'000, "a%1 = a%2\n", "a29999")
        << qint64(0) << "1:1: the variable 'a0' is defined in terms of itself.";
}

void TestDealScript::deepScripts()
{
    QFETCH(QString, script);
    QFETCH(qint64, value);
    QFETCH(QString, problem);
    QString found;
    const std::optional<qint64> worked = valueOf(script, &found);
    if (!problem.isEmpty()) {
        QVERIFY(!worked);
        // valueOf prefixes problems with "script:", and dropping that leaves "line:column: text".
        QCOMPARE(found.mid(QStringLiteral("script:").size()), problem);
        return;
    }
    QVERIFY2(worked, qPrintable(found));
    QCOMPARE(*worked, value);
    // Judged on a dealing thread too, as the condition.
    const DealScript::Compiled compiled = DealScript::compile(script + QStringLiteral("\ncondition x == %1\n").arg(value));
    QVERIFY(compiled.ok());
    // Seed 3 and two threads. Asking for four deals with a limit of four tries means every try
    // must be accepted.
    DealScript::DealingRun run(compiled.script, 3, 2);
    const DealScript::DealingRun::Outcome outcome = run.run(4, 4, [](const DealScript::Holdings &, quint64) { return true; });
    QCOMPARE(outcome.progress.accepted, quint64(4));
}

void TestDealScript::randomStaysBelowItsBound()
{
    // rnd(-3) draws from −2 to 0, so y is negated to index its counts. The two rnd(6) calls, x and
    // z, test whether separate calls draw separately.
    const DealScript::Compiled compiled = DealScript::compile(QStringLiteral("x = rnd(6)\ny = rnd(-3)\nz = rnd(6)\n"));
    QVERIFY2(compiled.ok(), qPrintable(compiled.problem.text));
    DealScript::ScriptDealer dealer(compiled.script, 5);
    DealScript::Evaluator &evaluator = dealer.evaluator();
    std::vector<qint64> counts(6, 0);
    std::vector<qint64> negatives(3, 0);
    int same = 0;
    for (quint64 block = 0; block < 6; ++block) {
        // The limit of six whole blocks lets every block run to its end.
        dealer.runBlock(block, 6 * DealScript::ScriptDealer::BlockSize, [&](quint64) {
        const qint64 x = evaluator.value(compiled.script->variables[0]);
        const qint64 y = evaluator.value(compiled.script->variables[1]);
        // Returning false stops the block early, which leaves the counts short, so the range
        // checks below then fail.
        if (x < 0 || x > 5 || y > 0 || y < -2)
            return false;
        ++counts[size_t(x)];
        ++negatives[size_t(-y)];
        same += x == evaluator.value(compiled.script->variables[2]);
        return true;
        });
    }
    // Each value about as often as the others; two calls draw apart.
    for (qint64 count : counts)
        QVERIFY2(count > 870 && count < 1180, qPrintable(QString::number(count)));
    for (qint64 count : negatives)
        QVERIFY(count > 1850 && count < 2250);
    QVERIFY(same > 870 && same < 1180);
    // The same deal draws the same on another evaluator (another thread).
    DealScript::Evaluator again(compiled.script);
    // The draws come from the deal itself: a fresh evaluator given the same holdings draws the
    // same value.
    again.setDeal(evaluator.holdings());
    QCOMPARE(again.value(compiled.script->variables[0]), evaluator.value(compiled.script->variables[0]));
}

void TestDealScript::frequencyTablesMadeWhenCounted()
{
    // The largest table there may be costs nothing until a deal is counted.
    const DealScript::Compiled compiled = DealScript::compile(
        QStringLiteral("action frequency (hcp(north), 0, 9999, hcp(south), 0, 96), frequency (hcp(east), 0, 20)"));
    QVERIFY2(compiled.ok(), qPrintable(compiled.problem.text));
    DealScript::ActionPrinter printer(compiled.script, QStringLiteral("x.dl"), 1);
    // Before any deal is counted, the first table holds no cells. finish() still prints the small
    // second table's single row with a zero count.
    QVERIFY(printer.statistics().at(0).cells.empty());
    QVERIFY(printer.finish().contains("Frequency :\n    0\t       0\n"));
    DealScript::Evaluator evaluator(compiled.script);
    evaluator.setDeal(workedDeal());
    printer.count(evaluator, 1);
    // Each dimension has its range plus two cells: (9999 + 3)·(96 + 3) = 10,002·99.
    QCOMPARE(printer.statistics().at(0).cells.size(), size_t(10'002 * 99));
    // East's 10 points land in cell 11, because cell 0 sits below the lowest value of 0.
    QCOMPARE(printer.statistics().at(1).cell(10 + 1), qint64(1));
}

void TestDealScript::scriptSettings()
{
    const DealScript::Compiled compiled = DealScript::compile(QStringLiteral(
        "generate 5000\nproduce 25\nvulnerable EW dealer west\n"
        "predeal north SAQ542, HKJ87, D32, CAK\n  east DQ5 south SJ, H2\n"));
    QVERIFY2(compiled.ok(), qPrintable(compiled.problem.text));
    const DealScript::Script &script = *compiled.script;
    QCOMPARE(script.generate, 5000);
    QCOMPARE(script.produce, 25);
    QCOMPARE(script.dealer, Deck::West);
    QCOMPARE(script.vulnerability, Deck::Vulnerability::EW);
    // SAQ542, HKJ87, D32 and CAK make 5 + 4 + 2 + 2 = 13 cards.
    QCOMPARE(script.predeal.cardCount(Deck::North), 13);
    // Suits are numbered from spades as 0 and ranks from ace as 1, so (2, 3) is the queen of
    // diamonds and (1, 13) the two of hearts.
    QCOMPARE(script.predeal.seatOfCard[Deck::cardNumber(2, 3)], Deck::East);   // the queen of diamonds
    QCOMPARE(script.predeal.seatOfCard[Deck::cardNumber(1, 13)], Deck::South); // the two of hearts
    QCOMPARE(script.predeal.cardCount(Deck::South), 2);
    // −1 marks a script with no condition.
    QCOMPARE(script.condition, -1);
    QVERIFY(script.actions.isEmpty());
}

void TestDealScript::actionsParse()
{
    const DealScript::Compiled compiled = DealScript::compile(QStringLiteral(
        "action printall, printew, print(north, west), printpbn, printcompact(hcp(north)), printoneline,\n"
        "  printes \"a\", hcp(north), \\n, average \"points\" hcp(north), average spades(west),\n"
        "  frequency \"f\" (hcp(north), 0, 37), frequency (hcp(north), -2, 2, losers(south), 5, 9),\n"
        "produce 3"));
    QVERIFY2(compiled.ok(), qPrintable(compiled.problem.text));
    const QList<DealScript::Action> &actions = compiled.script->actions;
    // Indexes 0–5 are the six print forms in order, 6 is printes, 7–8 are the two averages and
    // 9–10 the two frequencies. The comma after the last action lets produce follow.
    QCOMPARE(actions.size(), 11);
    QCOMPARE(actions.at(2).seats, QList<int>({Deck::North, Deck::West}));
    // printcompact with an argument stores an expression, and printoneline without one keeps −1.
    QVERIFY(actions.at(4).expression >= 0);
    QCOMPARE(actions.at(5).expression, -1);
    // The three items of printes are the text "a", hcp(north) and the \n, which is stored as a
    // newline.
    QCOMPARE(actions.at(6).items.size(), 3);
    QCOMPARE(actions.at(6).items.at(2).text, QStringLiteral("\n"));
    QCOMPARE(actions.at(7).label, QStringLiteral("points"));
    QCOMPARE(actions.at(8).label, QString());
    // low is the first dimension's lowest value, −2, and high2 the second dimension's highest, 9.
    QCOMPARE(actions.at(10).low, -2);
    QCOMPARE(actions.at(10).high2, 9);
    QCOMPARE(compiled.script->produce, 3);
    QVERIFY(compiled.script->printsDeals());
}

void TestDealScript::tricksWithoutSolverFails()
{
    const DealScript::Compiled compiled = DealScript::compile(QStringLiteral("tricks(south, notrump) >= 9"));
    // tricks() compiles without a solver; only evaluating it fails.
    QVERIFY(compiled.ok());
    QVERIFY(compiled.script->usesTricks);
    DealScript::Evaluator evaluator(compiled.script);
    evaluator.setDeal(workedDeal());
    // Without a solver the condition cannot be judged, so the deal is refused and failure() says
    // why.
    QVERIFY(!evaluator.accepts());
    QVERIFY(!evaluator.failure().isEmpty());

    // With a solver, one table a deal however often tricks() asks.
    int solved = 0;
    // The solver returns South 9 in notrump and North 8 in spades, index 0, which gives 17.
    DealScript::Evaluator solving(DealScript::compile(QStringLiteral("tricks(south, notrump) + tricks(north, spades) == 17")).script,
                                  [&solved](const Deal &, QString *) {
                                      ++solved;
                                      DealScript::TrickTable table{};
                                      table[Deck::NoTrump][Deck::South] = 9;
                                      table[0][Deck::North] = 8;
                                      return std::optional<DealScript::TrickTable>(table);
                                  });
    solving.setDeal(workedDeal());
    QVERIFY(solving.accepts());
    // Two tricks() calls on one deal make one solver call, so the table is kept for the deal.
    QCOMPARE(solved, 1);
}

void TestDealScript::sameSeedSameDeals()
{
    const DealScript::Compiled compiled = DealScript::compile(QStringLiteral("hcp(north) >= 15"));
    auto deals = [&compiled](quint64 seed) {
        DealScript::ScriptDealer dealer(compiled.script, seed);
        QList<std::pair<quint64, Deal>> found;
        // Blocks are dealt in order until 30 deals are found. Returning false at the 30th ends the
        // block early.
        for (quint64 block = 0; found.size() < 30; ++block) {
            dealer.runBlock(block, 1'000'000, [&](quint64 t) {
                found.append({t, dealer.evaluator().deal()});
                return found.size() < 30;
            });
        }
        return found;
    };
    const auto first = deals(42);
    // The same seed must give the same try numbers and deals, and another seed something else.
    QCOMPARE(deals(42), first);
    QVERIFY(deals(43) != first);
    for (const auto &[t, deal] : first) {
        QVERIFY(deal.isComplete());
        QVERIFY(deal.hand(Deck::North).highCardPoints() >= 15);
    }
}

void TestDealScript::threadsGiveTheSameBoards_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<quint64>("wanted");
    QTest::addColumn<quint64>("limit");
    // Many boards a block, boards spread over many blocks, a run that ends
    // at the limit in a block's middle, and a rare shape dealt first.
    QTest::newRow("every deal") << QStringLiteral("condition 1") << quint64(3000) << quint64(1'000'000);
    QTest::newRow("a strong notrump") << QStringLiteral("hcp(south) >= 15 && hcp(south) <= 17 && shape(south, any 4333 + any 4432)")
                                      << quint64(300) << quint64(1'000'000);
    // With wanted out of reach, the limit of 100,017 tries ends the run in the middle of a block.
    QTest::newRow("gives up") << QStringLiteral("hcp(north) >= 25") << quint64(1'000'000) << quint64(100'000 + 17);
    // A rare shape lets the dealer place West's hand first, as in rareShapeDealtFirst.
    QTest::newRow("shape first") << QStringLiteral("shape(west, any 8500)") << quint64(50) << quint64(10'000'000);
}

void TestDealScript::threadsGiveTheSameBoards()
{
    QFETCH(QString, script);
    QFETCH(quint64, wanted);
    QFETCH(quint64, limit);
    const DealScript::Compiled compiled = DealScript::compile(script);
    QVERIFY(compiled.ok());
    auto deals = [&](int threads, quint64 *tries) {
        // Seed 2026. Only the thread count varies between runs.
        DealScript::DealingRun run(compiled.script, 2026, threads);
        QList<std::pair<quint64, Deal>> found;
        const DealScript::DealingRun::Outcome outcome = run.run(wanted, limit, [&](const DealScript::Holdings &h, quint64 t) {
            found.append({t, DealScript::dealOf(h)});
            return true;
        });
        *tries = outcome.progress.tries;
        return found;
    };
    quint64 oneTries = 0;
    const auto one = deals(1, &oneTries);
    QVERIFY(!one.isEmpty());
    QVERIFY(quint64(one.size()) <= wanted);
    for (int threads : {2, 3}) {
        quint64 tries = 0;
        // Two and three threads must hand over the same deals with the same try numbers, in the
        // same order, and stop after as many tries as one thread.
        QCOMPARE(deals(threads, &tries), one);
        QCOMPARE(tries, oneTries);
    }

    // Formatted on the dealing threads: each deal's text is made with its
    // own number and deal, and handed over with it.
    auto text = [](quint64 number, const Deal &deal) {
        // The text is the board number followed by 52 digits, each the seat of one card.
        QByteArray line = QByteArray::number(number) + ' ';
        for (int card = 1; card <= Deck::CardCount; ++card)
            line += char('0' + deal.seatOfCard[card]);
        return line + '\n';
    };
    for (int threads : {1, 2, 3}) {
        DealScript::DealingRun run(compiled.script, 2026, threads);
        QList<std::pair<quint64, Deal>> found;
        QByteArray written;
        QByteArray expected;
        const DealScript::DealingRun::Outcome outcome = run.run(
            wanted, limit,
            [&](DealScript::Evaluator &evaluator, quint64 number, QByteArray &out) {
                out += text(number, evaluator.deal());
            },
            [&](const DealScript::Holdings &h, quint64 t, QByteArrayView formatted) {
                found.append({t, DealScript::dealOf(h)});
                written += formatted;
                // The expected text numbers boards from 1 in the order they are handed over. Any
                // mismatch in numbering or pairing shows up as a difference.
                expected += text(quint64(found.size()), found.constLast().second);
                return true;
            });
        QCOMPARE(found, one);
        QCOMPARE(outcome.progress.tries, oneTries);
        QCOMPARE(written, expected);
    }
}

void TestDealScript::cancelStopsAllThreads()
{
    // Nothing is ever accepted: only the cancel ends the run.
    const DealScript::Compiled compiled = DealScript::compile(QStringLiteral("hcp(north) > 40"));
    QVERIFY(compiled.ok());
    for (int threads : {1, 2}) {
        DealScript::DealingRun run(compiled.script, 1, threads);
        std::atomic_bool cancel{false};
        quint64 reports = 0;
        QElapsedTimer clock;
        clock.start();
        const DealScript::DealingRun::Outcome outcome = run.run(
            1, std::numeric_limits<quint64>::max() / 2, [](const DealScript::Holdings &, quint64) { return true; },
            &cancel, [&](const DealScript::DealingRun::Progress &) {
                // The 20th progress report raises the flag, so cancelling must reach every thread,
                // not just the one that reports.
                if (++reports == 20)
                    cancel = true;
            });
        QVERIFY(outcome.cancelled);
        QCOMPARE(outcome.progress.accepted, quint64(0));
        // The run has to end well before the limit; 20 seconds allows for slow machines.
        QVERIFY2(clock.elapsed() < 20'000, qPrintable(QString::number(clock.elapsed())));
    }
}

void TestDealScript::blocksStandAlone()
{
    // Block 3 dealt alone, or after others, gives the same deals: the
    // work may be shared out block by block.
    const DealScript::Compiled compiled = DealScript::compile(QStringLiteral("hcp(south) > 12"));
    auto blockDeals = [&compiled](const QList<quint64> &blocks) {
        DealScript::ScriptDealer dealer(compiled.script, 7);
        QList<std::pair<quint64, Deal>> found;
        for (quint64 block : blocks) {
            // Only the last block's deals are kept, so the list compares block 3 alone.
            found.clear();
            dealer.runBlock(block, 1'000'000, [&](quint64 t) {
                found.append({t, dealer.evaluator().deal()});
                return true;
            });
        }
        return found;
    };
    const auto alone = blockDeals({3});
    QVERIFY(!alone.isEmpty());
    // Blocks dealt before block 3, out of order, must not change its deals.
    QCOMPARE(blockDeals({0, 1, 5, 3}), alone);
    for (const auto &[t, deal] : alone)
        QVERIFY(t >= 3 * DealScript::ScriptDealer::BlockSize && t < 4 * DealScript::ScriptDealer::BlockSize);
    // A limit inside the block stops it there.
    DealScript::ScriptDealer dealer(compiled.script, 7);
    // runBlock returns the tries it made: the limit leaves ten tries in block 3 and none in block
    // 4.
    QCOMPARE(dealer.runBlock(3, 3 * DealScript::ScriptDealer::BlockSize + 10, [](quint64) { return true; }), 10u);
    QCOMPARE(dealer.runBlock(4, 3 * DealScript::ScriptDealer::BlockSize + 10, [](quint64) { return true; }), 0u);
}

void TestDealScript::predealHolds()
{
    const DealScript::Compiled compiled = DealScript::compile(QStringLiteral(
        "predeal south SAQ542, HKJ87, D32, CAK\npredeal west DQ5 north C2\n"));
    QVERIFY(compiled.ok());
    DealScript::ScriptDealer dealer(compiled.script, 1);
    int deals = 0;
    std::array<int, Deck::SeatCount + 1> clubsThree{};
    bool held = true;
    // A zero in predeal.seatOfCard marks a free card. Any predealt card must stay with its seat,
    // and every deal must be complete.
    dealer.runBlock(0, 1000, [&](quint64) {
        const Deal deal = dealer.evaluator().deal();
        for (int card = 1; card <= Deck::CardCount; ++card) {
            const int seat = compiled.script->predeal.seatOfCard[card];
            held = held && (seat == 0 || deal.seatOfCard[card] == seat);
        }
        held = held && deal.isComplete();
        // The three of clubs, clubs being suit 3 and the three rank 12, is free and shows where
        // free cards go.
        ++clubsThree[size_t(deal.seatOfCard[Deck::cardNumber(3, 12)])];
        ++deals;
        return true;
    });
    QCOMPARE(deals, 1000);
    QVERIFY(held);
    // The free cards go to the seats with room, in proportion to the room:
    // north 12, east 13, west 11 of 36, south none.
    QCOMPARE(clubsThree[Deck::South], 0);
    for (int seat : {Deck::North, Deck::East, Deck::West})
        QVERIFY(clubsThree[size_t(seat)] > 250);
}

void TestDealScript::fairDeals()
{
    // Points and suit lengths of random deals against their exact
    // distributions; and every card equally likely in every seat.
    const DealScript::Compiled compiled = DealScript::compile(QStringLiteral("1"));
    // Condition 1 accepts every deal, so each try counts.
    DealScript::ScriptDealer dealer(compiled.script, 2024);
    std::vector<qint64> points(38, 0);
    std::vector<qint64> lengths(14, 0);
    std::vector<qint64> places(Deck::CardCount * Deck::SeatCount, 0);
    constexpr quint64 Deals = 200'000;
    // Blocks run while their first try is under 200,000, and the limit ends the last one at
    // exactly that many deals.
    for (quint64 block = 0; block * DealScript::ScriptDealer::BlockSize < Deals; ++block) {
        dealer.runBlock(block, Deals, [&](quint64) {
            const DealScript::Holdings &h = dealer.evaluator().holdings();
            Hand north;
            north.suits = h[Deck::North - 1];
            ++points[size_t(north.highCardPoints())];
            // Suit 1 is hearts, so this is the length of North's hearts.
            ++lengths[size_t(north.length(1))];
            for (int seat = Deck::North; seat <= Deck::South; ++seat) {
                for (int suit = 0; suit < Deck::SuitCount; ++suit) {
                    for (int rank = 1; rank <= Deck::RankCount; ++rank) {
                        if (Deck::hasRank(h[size_t(seat - 1)][size_t(suit)], rank))
                            ++places[size_t((Deck::cardNumber(suit, rank) - 1) * Deck::SeatCount + seat - 1)];
                    }
                }
            }
            return true;
        });
    }
    // C(52, 13) = 635,013,559,600 hands of equal chance divide each count of hands.
    const double hands = double(binomial(52, 13));
    std::vector<double> pointShares(38, 0);
    for (int a = 0; a <= 4; ++a)
        for (int k = 0; k <= 4; ++k)
            for (int q = 0; q <= 4; ++q)
                for (int j = 0; j <= 4; ++j) {
                    // Thirteen cards hold at most 37 points.
                    if (a + k + q + j > 13)
                        continue;
                    // Choose a aces, k kings, q queens and j jacks from four each, and the
                    // remaining cards from the 36 lower ones. Such hands have 4a + 3k + 2q + j
                    // points.
                    pointShares[size_t(4 * a + 3 * k + 2 * q + j)] += double(binomial(4, a) * binomial(4, k) * binomial(4, q)
                                                                             * binomial(4, j) * binomial(36, 13 - a - k - q - j))
                        / hands;
                }
    std::vector<double> lengthShares;
    for (int l = 0; l <= 13; ++l)
        lengthShares.push_back(double(binomial(13, l) * binomial(39, 13 - l)) / hands);
    const std::vector<double> placeShares(places.size(), 1.0 / double(Deck::SeatCount));
    for (const auto &[name, counts, shares] : {std::tuple("points", points, pointShares),
                                               std::tuple("hearts", lengths, lengthShares)}) {
        // Points run over 38 cells from 0 to 37 and lengths over 14. Their sparse tails pool, and
        // each must stay under the one-in-a-million bound.
        const auto [statistic, degrees] = chiSquare(counts, shares);
        QVERIFY2(statistic < criticalValue(degrees), qPrintable(QStringLiteral("%1: chi-square %2 with %3 degrees")
                                                                    .arg(QLatin1String(name))
                                                                    .arg(statistic)
                                                                    .arg(degrees)));
    }
    // Each card's four seats, one test a card.
    for (int card = 0; card < Deck::CardCount; ++card) {
        // Each card's four seat counts come out of places and are tested against an even quarter
        // each.
        const std::vector<qint64> seats(places.begin() + card * 4, places.begin() + card * 4 + 4);
        const auto [statistic, degrees] = chiSquare(seats, {0.25, 0.25, 0.25, 0.25});
        QVERIFY2(statistic < criticalValue(degrees), qPrintable(QStringLiteral("card %1").arg(card + 1)));
    }
}

void TestDealScript::rareShapeDealtFirst()
{
    // An eight-card suit and a void: about one deal in a thousand, yet
    // nearly every try has the shape.
    const DealScript::Compiled compiled = DealScript::compile(
        QStringLiteral("shape(north, any 8xx0 + any 9xx0) && hcp(north) >= 6"));
    QVERIFY(compiled.ok());
    DealScript::ScriptDealer dealer(compiled.script, 5);
    // The seat chosen to be dealt first is the one whose shape is constrained.
    QCOMPARE(dealer.shapeFirstSeat(), Deck::North);
    // Under 0.2% of hands have such a shape, so plain dealing would need about a thousand tries a
    // deal.
    QVERIFY(dealer.shapeFraction() < 0.002);
    int found = 0;
    // Stopping at the 100th accepted deal, fewer than 300 tries means most tries are already the
    // shape. Only the 6-point requirement refuses some.
    const quint64 tries = dealer.runBlock(0, 1'000'000, [&](quint64) { return ++found < 100; });
    QCOMPARE(found, 100);
    QVERIFY2(tries < 300, qPrintable(QString::number(tries)));

    // A common shape is left to plain dealing.
    QCOMPARE(DealScript::ScriptDealer(DealScript::compile(QStringLiteral("shape(north, any 4432 + any 5332 + any 4333)")).script, 5)
                 .shapeFirstSeat(), 0);
}

void TestDealScript::shapeFirstMatchesRejection()
{
    // The same condition dealt shape first and by plain rejection: the
    // constrained hand's shapes and points, its partner's points and where
    // the ace of spades lies come out alike.
    const DealScript::Compiled compiled = DealScript::compile(
        QStringLiteral("predeal east HA\nspades(north) >= 6 && hearts(north) <= 1 && hcp(south) >= 8"));
    QVERIFY(compiled.ok());
    struct Sample {
        // Shapes are indexed by spade, heart and diamond lengths, since clubs follow from them.
        // Point tables have 38 cells, 0 to 37.
        std::vector<qint64> shapes = std::vector<qint64>(DealScript::ShapeIndexCount, 0);
        std::vector<qint64> northPoints = std::vector<qint64>(38, 0);
        std::vector<qint64> southPoints = std::vector<qint64>(38, 0);
        std::vector<qint64> aceOfSpades = std::vector<qint64>(4, 0);
    };
    auto sample = [&compiled](bool shapeFirst, quint64 seed) {
        DealScript::ScriptDealer dealer(compiled.script, seed);
        dealer.allowShapeFirst(shapeFirst);
        // On failure QCOMPARE returns from the function it is in, so it runs inside a void lambda,
        // because the enclosing lambda returns a Sample.
        [&] { QCOMPARE(dealer.shapeFirstSeat(), shapeFirst ? Deck::North : 0); }();
        Sample s;
        int found = 0;
        for (quint64 block = 0; found < 20'000; ++block) {
            // There is no limit, so blocks run until 20,000 deals are found.
            dealer.runBlock(block, ~quint64(0), [&](quint64) {
                const DealScript::Holdings &h = dealer.evaluator().holdings();
                Hand north, south;
                north.suits = h[Deck::North - 1];
                south.suits = h[Deck::South - 1];
                ++s.shapes[size_t(DealScript::shapeIndex(north.length(0), north.length(1), north.length(2)))];
                ++s.northPoints[size_t(north.highCardPoints())];
                ++s.southPoints[size_t(south.highCardPoints())];
                for (int seat = Deck::North; seat <= Deck::South; ++seat)
                    s.aceOfSpades[size_t(seat - 1)] += Deck::hasRank(h[size_t(seat - 1)][0], 1);
                return ++found < 20'000;
            });
        }
        return s;
    };
    const Sample first = sample(true, 1);
    // Different seeds keep the two samples independent.
    const Sample plain = sample(false, 2);
    auto compare = [](const char *what, const std::vector<qint64> &a, const std::vector<qint64> &b) {
        // Two samples of one size: each against their pooled shares.
        const std::vector<double> shares = pooledShares(a, b);
        for (const std::vector<qint64> *counts : {&a, &b}) {
            const auto [statistic, degrees] = chiSquare(*counts, shares);
            // A test with no degrees left, where everything pooled into one cell, would prove
            // nothing, so it fails.
            QVERIFY2(degrees > 0 && statistic < criticalValue(degrees),
                     qPrintable(QStringLiteral("%1: chi-square %2 with %3 degrees").arg(QLatin1String(what)).arg(statistic).arg(degrees)));
        }
    };
    compare("north's shapes", first.shapes, plain.shapes);
    compare("north's points", first.northPoints, plain.northPoints);
    compare("south's points", first.southPoints, plain.southPoints);
    compare("the ace of spades", first.aceOfSpades, plain.aceOfSpades);
}

QTEST_GUILESS_MAIN(TestDealScript)
#include "tst_dealscript.moc"
