#include "dealcommands.h"

#include "board.h"
#include "conditionsrun.h"
#include "dealload.h"
#include "folders.h"
#include "module1.h"
#include "pbn.h"
#include "randomdeal.h"
#include "recordfile.h"
#include "toolkit.h"
#include "typedealdialog.h"
#include "window1.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QGuiApplication>
#include <QtConcurrent>

namespace DealCommands {

namespace {

const QString PbnFilter = QStringLiteral("Portable Bridge Notation (*.pbn);;All files (*)");

void load(Window1 &window, const RecordFile::FirstDeal &found)
{
    if (!found.parsed.ok()) {
        window.toolkit().messageBox(found.parsed.error);
        return;
    }
    window.putDeal(found.parsed.deal, found.conditions);
}

}

void pasteDeal(Window1 &window)
{
    load(window, RecordFile::firstDealOfText(QGuiApplication::clipboard()->text()));
}

void openDeal(Window1 &window, std::function<void(const QString &path)> openAsHandRecord)
{
    const QString path = window.toolkit().openFileName(QStringLiteral("Open Deal"), Folders::documentsFolder(), PbnFilter);
    if (path.isEmpty())
        return;
    // The reader touches nothing but the file; the board and the toolkit
    // are used only in the continuation, which runs in the window's thread.
    auto show = [&window, path, openAsHandRecord = std::move(openAsHandRecord)](const RecordFile::FirstDeal &found) {
        if (found.parsed.ok() && found.boards > 1) {
            MessageDialogRequest request;
            request.title = QStringLiteral("Open Deal");
            request.message = QStringLiteral("\"%1\" holds %2 boards.")
                                  .arg(QFileInfo(path).fileName(), QString::number(found.boards));
            request.explanation =
                QStringLiteral("Open it as a hand record to work with every board, or show its first board here.");
            request.icon = MessageDialogRequest::Icon::Question;
            request.actionCaption = QStringLiteral("Open as Hand Record");
            request.alternateCaption = QStringLiteral("Show the First Board");
            request.alternateVisible = true;
            request.cancelVisible = true;
            switch (window.toolkit().messageDialog(request)) {
            case DialogButton::Action:
                if (openAsHandRecord)
                    openAsHandRecord(path);
                return;
            case DialogButton::Alternate:
                break;
            case DialogButton::Cancel:
                return;
            }
        }
        load(window, found);
    };
    QtConcurrent::run([path] { return RecordFile::firstDeal(path); }).then(&window, std::move(show));
}

bool copyDeal(const Window1 &window)
{
    if (const auto shown = window.shownDeal())
        QGuiApplication::clipboard()->setText(Pbn::exportPbn(*shown));
    return true;
}

bool saveDealAs(const Window1 &window)
{
    const auto shown = window.shownDeal();
    if (!shown)
        return true;
    // Start where a person keeps documents, not wherever the program was
    // started from.
    const QString suggested = QDir(Folders::documentsFolder()).filePath(QStringLiteral("deal.pbn"));
    const QString path = window.toolkit().saveFileName(QStringLiteral("Save Deal As"), suggested, PbnFilter);
    if (path.isEmpty())
        return true;
    const QString error = Pbn::savePbnFile(path, Pbn::exportPbn(*shown));
    if (!error.isEmpty())
        window.toolkit().messageBox(error);
    return true;
}

void typeDeal(Window1 &window)
{
    const auto shown = window.shownDeal();
    // A typed deal comes from no board, like a pasted bare deal: dealer
    // North, nobody vulnerable.
    TypeDealDialog::ask(&window, shown ? *shown : DealLoad::tickedCards(window.module1()), [&window](const Deal &deal) {
        window.putDeal(deal, {});
        window.announce(QStringLiteral("The deal is on the board."));
    });
}

void dealRestAtRandom(Window1 &window)
{
    const Deal ticked = DealLoad::tickedCards(window.module1());
    for (int seat = Deck::North; seat <= Deck::East; ++seat) {
        if (ticked.cardCount(seat) > Deck::HandSize) {
            window.toolkit().messageBox(reportText(tooManyCards(seat)));
            return;
        }
    }
    // Only the entered seats are filled; South takes what is left, as Show
    // Hands gives it. The board stays the one it was.
    window.putDeal(*RandomDealer().complete(ticked), window.conditions());
}

namespace {

// The run of Deal the Rest to Conditions, found again when it is chosen
// while it searches.
const QString RestRunName = QStringLiteral("DealRestToConditionsRun");

QString noDealText(quint64 tries)
{
    return QStringLiteral("No deal found: none of the %L1 deals tried satisfies the script.").arg(tries);
}

// No deal with the cards ticked: the script alone, searched as long, tells
// whether the ticked cards are what rules its deals out.
void tellNoDeal(Window1 &window, DoubleDummy::SolverConnection &solver,
                const std::shared_ptr<const DealScript::Script> &script, const Deal &ticked, quint64 tries)
{
    if (ticked == Deal()) {
        window.toolkit().messageBox(noDealText(tries));
        return;
    }
    auto *check = new ConditionsRun(solver, &window);
    check->setObjectName(RestRunName);
    window.setCursor(Qt::BusyCursor);
    QObject::connect(check, &ConditionsRun::finished, &window, [&window, check, tries](const ConditionsOutcome &outcome) {
        check->deleteLater();
        window.unsetCursor();
        if (outcome.cancelled)
            return;
        if (outcome.deals.isEmpty()) {
            window.toolkit().messageBox(noDealText(tries));
            return;
        }
        window.toolkit().messageBox(QStringLiteral("No deal found with the cards ticked: none of the %L1 deals tried "
                                            "satisfies the script, which other deals do. The cards ticked rule out "
                                            "every deal it accepts.")
                                 .arg(tries));
    });
    check->start(Simulation::DealingJob::of(script, std::nullopt, 1));
}

}

}

namespace DealCommands {

void dealRestToConditions(Window1 &window, const QString &script, DoubleDummy::SolverConnection &solver,
                          const std::function<void()> &showConditionsWindow)
{
    // Chosen again while it searches, it stops: a script whose condition
    // hardly ever holds may search for a long time.
    if (auto *searching = window.findChild<ConditionsRun *>(RestRunName)) {
        searching->cancel();
        return;
    }
    const DealScript::Compiled compiled = DealScript::compile(script);
    if (script.trimmed().isEmpty() || !compiled.ok()) {
        // The window shows the script's problem, or where to write one.
        showConditionsWindow();
        return;
    }
    const Deal ticked = DealLoad::tickedCards(window.module1());
    const DealScript::Compiled merged = DealScript::withPredeal(compiled.script, ticked);
    if (!merged.ok()) {
        QString message = merged.problem.text;
        message[0] = message.at(0).toUpper();
        window.toolkit().messageBox(message);
        return;
    }
    auto *run = new ConditionsRun(solver, &window);
    run->setObjectName(RestRunName);
    window.setCursor(Qt::BusyCursor);
    QObject::connect(run, &ConditionsRun::finished, &window,
                     [&window, &solver, run, ticked, script = merged.script, alone = compiled.script](const ConditionsOutcome &outcome) {
                         run->deleteLater();
                         window.unsetCursor();
                         if (outcome.cancelled)
                             return;
                         if (!outcome.failure.isEmpty()) {
                             window.toolkit().messageBox(outcome.failure);
                             return;
                         }
                         if (outcome.deals.isEmpty()) {
                             tellNoDeal(window, solver, alone, ticked, outcome.tries);
                             return;
                         }
                         // The person has ticked other cards meanwhile: the
                         // deal answers a question nobody asks any more.
                         if (DealLoad::tickedCards(window.module1()) != ticked)
                             return;
                         window.putDeal(outcome.deals.constFirst(), script->boardConditions(window.conditions()));
                     });
    run->start(Simulation::DealingJob::of(merged.script, std::nullopt, 1));
}

}
