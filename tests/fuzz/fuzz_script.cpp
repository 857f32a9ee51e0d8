// Feeds arbitrary bytes, as a script file, through the script compiler, and
// the scripts it compiles through the evaluator and the actions, checking
// what the compiler promises:
//  - it ends, and neither crashes nor runs out of stack, however the script
//    nests;
//  - a problem is placed on a line of the file, at a column of that line or
//    just past its end, and says what is wrong in a short, printable text;
//  - a compiled script judges deals and prints its actions without failing
//    (but for tricks(), which needs the solver), its variables included.
#include "dealscript.h"
#include "printable.h"
#include "scriptactions.h"
#include "scriptevaluator.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        __builtin_trap();
    }
}

void checkPlace(const QString &text, const DealScript::Problem &problem)
{
    check(problem.line >= 1 && problem.column >= 1, "a problem without its place");
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    check(problem.line <= qMax<qsizetype>(lines.size(), 1), "a problem on a line the script does not have");
    const qsizetype length = lines.isEmpty() ? 0 : lines.at(problem.line - 1).size();
    check(problem.column <= length + 1, "a problem past the end of its line");
    check(!problem.text.isEmpty() && problem.text.size() < 300, "a problem's text is empty or long");
    check(printable(problem.text) == problem.text, "a problem's text is not printable");
}

// Two deals to judge: the cards dealt round in turn, and in blocks.
DealScript::Holdings dealt(bool blocks)
{
    Deal deal;
    for (int card = 1; card <= Deck::CardCount; ++card)
        deal.seatOfCard[card] = blocks ? (card - 1) / Deck::HandSize + 1 : (card - 1) % Deck::SeatCount + 1;
    return DealScript::holdingsOf(deal);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    DealScript::Problem problem;
    const std::optional<QString> text = DealScript::scriptText(bytes, &problem);
    if (!text) {
        check(problem.line >= 1 && problem.column >= 1, "a file refused without a place");
        return 0;
    }
    const DealScript::Compiled compiled = DealScript::compile(*text);
    if (!compiled.ok()) {
        checkPlace(*text, compiled.problem);
        return 0;
    }
    const DealScript::Script &script = *compiled.script;
    if (script.usesTricks)
        return 0;
    DealScript::Evaluator evaluator(compiled.script);
    DealScript::ActionPrinter printer(compiled.script, QStringLiteral("fuzz%1.dl"), 1);
    qint64 number = 0;
    for (bool blocks : {false, true}) {
        evaluator.setDeal(dealt(blocks));
        evaluator.accepts();
        for (int root : script.variables)
            evaluator.value(root);
        QByteArray written;
        printer.write(evaluator, ++number, written);
        printer.count(evaluator, number);
        check(evaluator.failure().isEmpty(), "a script failed without tricks()");
    }
    printer.finish();
    return 0;
}
