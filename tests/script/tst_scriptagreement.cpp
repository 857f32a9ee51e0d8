// Our scripts against the classic dealing program, where it is installed:
// the same figures on its deals, the same verdict on given deals, and every
// deal it deals for its own example scripts satisfying them for us too.
#include "dealscript.h"
#include "scriptactions.h"
#include "scriptdealer.h"
#include "scripttesting.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using namespace ScriptTesting;

namespace {

// Figures the classic program prints, one per line, for each deal.
const QStringList &figures()
{
    // Our scripts are checked against the classic dealing program, which is run as an outside
    // process. initTestCase has it deal 3000 deals with seed 7, each followed by every figure
    // below, and keeps them in m_deals for figuresAgree, which evaluates each figure with our
    // Evaluator on every stored deal. verdictsAgree gives the classic program 80 or fewer deals of
    // ours one at a time as a full predeal and compares its accept or reject with ours.
    // examplesDealsSatisfyUs has it deal from each installed example's conditions and requires
    // that we accept each printed deal. Tests skip when the program or its examples are absent.
    static const QStringList list = {
        QStringLiteral("hcp(north)"),          QStringLiteral("hcp(east, hearts)"),
        QStringLiteral("spades(south)"),       QStringLiteral("hearts(west)"),
        QStringLiteral("diamonds(north)"),     QStringLiteral("clubs(east)"),
        QStringLiteral("control(north)"),      QStringLiteral("controls(south, clubs)"),
        QStringLiteral("loser(north)"),        QStringLiteral("losers(west, diamonds)"),
        QStringLiteral("cccc(north)"),         QStringLiteral("cccc(east)"),
        QStringLiteral("cccc(south)"),         QStringLiteral("cccc(west)"),
        QStringLiteral("quality(north, spades)"), QStringLiteral("quality(east, hearts)"),
        QStringLiteral("quality(south, diamonds)"), QStringLiteral("quality(west, clubs)"),
        QStringLiteral("tens(north)"),         QStringLiteral("jacks(east, spades)"),
        QStringLiteral("queens(south)"),       QStringLiteral("kings(west, hearts)"),
        QStringLiteral("aces(north)"),         QStringLiteral("top2(east)"),
        QStringLiteral("top3(south, diamonds)"), QStringLiteral("top4(west)"),
        QStringLiteral("top5(north, clubs)"),  QStringLiteral("c13(east)"),
        QStringLiteral("pt9(south, spades)"),  QStringLiteral("pt1(west)"),
        QStringLiteral("shape(north, any 4333 + any 4432 + any 5332 - 5xxx - x5xx)"),
        QStringLiteral("shape(east, 5xxx + x5xx - any 0xxx)"),
        QStringLiteral("shape(south, xx6x + xx7x - any 4xxx - any 5xxx)"),
        QStringLiteral("shape(west, any 5521 + 4xxx)"),
        QStringLiteral("hascard(west, AS)"),   QStringLiteral("hascard(north, TC)"),
        QStringLiteral("hascard(east, 2D)"),
        QStringLiteral("imps(hcp(north) * 10 - hcp(south) * 10)"),
        QStringLiteral("score(nv, x4H, 7 + hearts(north) / 2)"),
        QStringLiteral("score(vul, x6N, 13 - spades(east))"),
        QStringLiteral("score(vul, x2C, 12 - clubs(west))"),
        QStringLiteral("(hcp(north) - 20) / 3 - (hcp(south) - 9) % 4 * hcp(east) / 3"),
        QStringLiteral("hcp(north) > 11 ? hcp(south) : hcp(west) - 20"),
        QStringLiteral("not hcp(north) > 10 or spades(north) >= 4 and hearts(south) < 3"),
    };
    return list;
}

// One deal read back from the classic program; values keeps its order, so values[k] is the figure
// at figures()[k].
struct ClassicDeal {
    DealScript::Holdings holdings;
    QList<qint64> values;
};

// A given deal as the classic program's predeal writes it.
QString predealOf(const DealScript::Holdings &holdings)
{
    // Seats are written in N E S W order, each as its lowercased name and then its non-empty suits
    // as suit letter plus cards, joined by ", ".
    QString text = QStringLiteral("predeal");
    const int seats[] = {Deck::North, Deck::East, Deck::South, Deck::West};
    for (int seat : seats) {
        QStringList suits;
        for (int suit = 0; suit < Deck::SuitCount; ++suit) {
            // The suit's cards go in the first slot of an otherwise empty hand, so the text before
            // the first '.' of compactHand is just that suit; holdings is indexed by seat minus
            // one.
            const QString cards = DealScript::compactHand({holdings[size_t(seat - 1)][size_t(suit)], 0, 0, 0}).section(u'.', 0, 0);
            if (!cards.isEmpty())
                suits << Deck::suitLetter(suit) + cards;
        }
        text += QStringLiteral(" %1 %2").arg(Deck::seatName(seat).toLower(), suits.join(QStringLiteral(", ")));
    }
    // The closing newline puts the condition that verdictsAgree appends right after it on a line
    // of its own.
    return text + u'\n';
}

}

class TestScriptAgreement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void figuresAgree_data();
    void figuresAgree();
    void verdictsAgree_data();
    void verdictsAgree();
    void examplesDealsSatisfyUs_data();
    void examplesDealsSatisfyUs();

private:
    // Filled once by initTestCase and read by every figuresAgree row.
    QList<ClassicDeal> m_deals;
};

void TestScriptAgreement::initTestCase()
{
    if (classicProgram().isEmpty())
        QSKIP("the classic dealer program is not installed (scripts/setup --all installs it)");
    // Its deals, each followed by the figures, a line each.
    QString script = QStringLiteral("produce 3000\naction printoneline, printes(");
    for (const QString &figure : figures())
        script += figure + QStringLiteral(", \"\\n\", ").replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    // Drops the final ", " so the argument list ends with the quoted newline.
    script.chop(2);
    script += QStringLiteral(")\n");
    const QStringList lines = QString::fromUtf8(runClassic(script, {QStringLiteral("-s"), QStringLiteral("7")})).split(u'\n');
    // A line that parses as a deal opens a record, the next figures().size() lines are its values,
    // and i skips past them; the bound makes sure all those lines exist, and non-deal lines are
    // passed over. Unparsable value text reads as 0.
    for (qsizetype i = 0; i + qsizetype(figures().size()) < lines.size(); ++i) {
        const std::optional<DealScript::Holdings> holdings = holdingsOfLine(lines.at(i));
        if (!holdings)
            continue;
        ClassicDeal deal{*holdings, {}};
        for (qsizetype k = 1; k <= figures().size(); ++k)
            deal.values << lines.at(i + k).toLongLong();
        m_deals << deal;
        i += figures().size();
    }
    // Exactly 3000 complete records show that the output was read in step with the script.
    QCOMPARE(m_deals.size(), 3000);
}

void TestScriptAgreement::figuresAgree_data()
{
    QTest::addColumn<int>("index");
    for (qsizetype i = 0; i < figures().size(); ++i)
        QTest::newRow(qPrintable(figures().at(i))) << int(i);
}

void TestScriptAgreement::figuresAgree()
{
    QFETCH(int, index);
    // Each figure becomes the only variable of a one-line script, read back below through
    // variables.front().
    const DealScript::Compiled compiled = DealScript::compile(QStringLiteral("x = %1\n").arg(figures().at(index)));
    QVERIFY2(compiled.ok(), qPrintable(compiled.problem.text));
    DealScript::Evaluator evaluator(compiled.script);
    for (const ClassicDeal &deal : std::as_const(m_deals)) {
        evaluator.setDeal(deal.holdings);
        const qint64 ours = evaluator.value(compiled.script->variables.front());
        // The first mismatch fails the row, showing the four hands and both values.
        if (ours != deal.values.at(index)) {
            QString line;
            for (int seat : {Deck::North, Deck::East, Deck::South, Deck::West})
                line += DealScript::compactHand(deal.holdings[size_t(seat - 1)]) + u' ';
            QFAIL(qPrintable(QStringLiteral("%1 on N E S W %2: ours %3, the classic program's %4")
                                 .arg(figures().at(index), line)
                                 .arg(ours)
                                 .arg(deal.values.at(index))));
        }
    }
}

void TestScriptAgreement::verdictsAgree_data()
{
    QTest::addColumn<QString>("condition");
    // The classic program reads a bare condition after predeal as more of
    // predeal: the conditions here say "condition".
    QTest::newRow("1NT opener") << "condition shape(south, any 4333 + any 4432 + any 5332) && hcp(south) >= 15 && hcp(south) <= 17";
    QTest::newRow("weak two") << "condition shape(north, 6xxx - any 0xxx) and hcp(north) >= 5 and hcp(north) <= 11 and "
                                 "hcp(north, spades) >= hcp(north) / 2";
    QTest::newRow("fit and points") << "condition spades(north) + spades(south) >= 8 && hcp(north) + hcp(south) >= 20";
    QTest::newRow("variables") << "a = hcp(east) > 9\nb = losers(east) < 8 || controls(east) > 3\ncondition a and b";
    QTest::newRow("choice") << "condition (hearts(west) > spades(west) ? hearts(west) : spades(west)) >= 5";
    // Three ways of real scripts: a definition ended by a condition in
    // parentheses, a shape list with a '+' left out, and rnd().
    QTest::newRow("a definition, then a condition in parentheses")
        << "strong = hcp(north) > 11\nopening = strong\n# the opening\n"
           "(spades(north) >= 5 or hearts(north) >= 5) and hcp(north) > 11";
    QTest::newRow("a definition, then a condition in parentheses, twice")
        << "a = hcp(south)\nb = a (a > 9) (shape(south, any 4432) or b > 12)";
    QTest::newRow("shapes without +") << "condition shape(north, any 4333 + any 4432 any 5332) or "
                                         "shape(south, 5xxx - any 5431 x5xx)";
    QTest::newRow("rnd") << "condition rnd(1) == 0 and rnd(13) < 13 and rnd(13) >= 0 and rnd(-4) <= 0 and hcp(north) > 9";
}

void TestScriptAgreement::verdictsAgree()
{
    QFETCH(QString, condition);
    // Deals of our own, each given whole to the classic program.
    const DealScript::Compiled any = DealScript::compile(QStringLiteral("1"));
    DealScript::ScriptDealer dealer(any.script, 11);
    QList<DealScript::Holdings> deals;
    dealer.runBlock(0, 40, [&](quint64) {
        deals << dealer.evaluator().holdings();
        return true;
    });
    // Half of them made to satisfy the condition, so that both verdicts
    // are tried.
    const DealScript::Compiled compiled = DealScript::compile(condition);
    QVERIFY2(compiled.ok(), qPrintable(compiled.problem.text));
    DealScript::ScriptDealer matching(compiled.script, 12);
    // Up to 1024 tries with seed 12 add deals the condition itself accepts; returning false stops
    // once there are 80 deals in all, and a rare condition can leave fewer.
    matching.runBlock(0, 1024, [&](quint64) {
        deals << matching.evaluator().holdings();
        return deals.size() < 80;
    });
    DealScript::Evaluator evaluator(compiled.script);
    for (const DealScript::Holdings &deal : std::as_const(deals)) {
        // With every card given by predeal, one generated deal is the given one; the classic
        // program accepts it exactly when it reports producing 1 hand.
        const QString script = QStringLiteral("generate 1\nproduce 1\n") + predealOf(deal) + condition
            + QStringLiteral("\naction printoneline\n");
        const bool classic = runClassic(script, {}).contains("Produced 1 hands");
        evaluator.setDeal(deal);
        // The whole script is shown when the verdicts differ.
        QVERIFY2(evaluator.accepts() == classic, qPrintable(script));
    }
}

void TestScriptAgreement::examplesDealsSatisfyUs_data()
{
    QTest::addColumn<QString>("path");
    // Example files named Descr.* in this fixed directory, one row each, sorted by name.
    const QDir examples(QStringLiteral("/usr/share/doc/dealer/examples"));
    const QStringList names = examples.entryList({QStringLiteral("Descr.*")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << examples.filePath(name);
    // An empty path row makes the test skip rather than have no rows.
    if (names.isEmpty())
        QTest::newRow("none") << QString();
}

void TestScriptAgreement::examplesDealsSatisfyUs()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("the classic program's examples are not installed");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const DealScript::Compiled ours = DealScript::compile(text);
    QVERIFY2(ours.ok(), qPrintable(ours.problem.located(path)));
    // The example's conditions with an action that prints its deals.
    QString conditions = text;
    // Only the generate or produce keyword and its count are removed, so the produce 25 appended
    // below sets how many deals are printed.
    conditions.remove(QRegularExpression(QStringLiteral("^\\s*(generate|produce)\\s+\\d+"),
                                         QRegularExpression::MultilineOption));
    const qsizetype action = conditions.indexOf(QRegularExpression(QStringLiteral("^\\s*action\\b"),
                                                                   QRegularExpression::MultilineOption));
    // Everything from the first action line on is cut, so printoneline is the only action.
    if (action >= 0)
        conditions.truncate(action);
    // Seed 3 and 25 deals, each printed on one line.
    const QStringList lines = QString::fromUtf8(runClassic(conditions + QStringLiteral("\nproduce 25\naction printoneline\n"),
                                                           {QStringLiteral("-s"), QStringLiteral("3")}))
                                  .split(u'\n');
    DealScript::Evaluator evaluator(ours.script);
    int dealt = 0;
    // Lines that do not parse as a deal, such as the program's summary, are skipped.
    for (const QString &line : lines) {
        const std::optional<DealScript::Holdings> deal = holdingsOfLine(line);
        if (!deal)
            continue;
        ++dealt;
        evaluator.setDeal(*deal);
        QVERIFY2(evaluator.accepts(), qPrintable(line));
    }
    // At least one deal must have been read, or the check above proved nothing.
    QVERIFY(dealt > 0);
}

QTEST_GUILESS_MAIN(TestScriptAgreement)
#include "tst_scriptagreement.moc"
