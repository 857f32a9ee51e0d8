#include "dealcommands.h"

#include "dealload.h"
#include "engine.h"
#include "folders.h"
#include "module1.h"
#include "pbn.h"
#include "randomdeal.h"
#include "toolkit.h"

#include <QClipboard>
#include <QDir>
#include <QFuture>
#include <QGuiApplication>
#include <QtConcurrent>

namespace DealCommands {

namespace {

const QString PbnFilter = QStringLiteral("Portable Bridge Notation (*.pbn);;All files (*)");

bool load(const Pbn::ParseResult &parsed)
{
    if (!parsed.ok()) {
        toolkit().messageBox(parsed.error);
        return false;
    }
    const QString error = DealLoad::loadDeal(parsed.deal);
    if (!error.isEmpty()) {
        toolkit().messageBox(error);
        return false;
    }
    return true;
}

}

bool dealShown()
{
    return Module1::HandsDisplayed;
}

bool pasteDeal()
{
    return load(Pbn::parseDeal(QGuiApplication::clipboard()->text()));
}

void openDeal(QObject *context, std::function<void(bool boardChanged)> done)
{
    const QString path = toolkit().openFileName(QStringLiteral("Open Deal"), Folders::documentsFolder(), PbnFilter);
    if (path.isEmpty())
        return;
    // The reader touches nothing but the file; the board and the toolkit
    // are used only in the continuation, which runs in context's thread.
    QtConcurrent::run([path] { return Pbn::readPbnFile(path); })
        .then(context, [done = std::move(done)](const Pbn::ParseResult &parsed) {
            const bool changed = load(parsed);
            if (done)
                done(changed);
        });
}

bool copyDeal()
{
    if (const auto shown = DealLoad::shownDeal())
        QGuiApplication::clipboard()->setText(Pbn::exportPbn(*shown));
    return true;
}

bool saveDealAs()
{
    const auto shown = DealLoad::shownDeal();
    if (!shown)
        return true;
    // Start where a person keeps documents, not wherever the program was
    // started from.
    const QString suggested = QDir(Folders::documentsFolder()).filePath(QStringLiteral("deal.pbn"));
    const QString path = toolkit().saveFileName(QStringLiteral("Save Deal As"), suggested, PbnFilter);
    if (path.isEmpty())
        return true;
    const QString error = Pbn::savePbnFile(path, Pbn::exportPbn(*shown));
    if (!error.isEmpty())
        toolkit().messageBox(error);
    return true;
}

bool dealRestAtRandom()
{
    const Pbn::Deal ticked = DealLoad::tickedCards();
    for (int seat = Deck::North; seat <= Deck::East; ++seat) {
        if (ticked.cardCount(seat) > Deck::HandSize) {
            toolkit().messageBox(QString::fromLatin1(DealEngine::TooManyCards[seat - 1]));
            return false;
        }
    }
    // Only the entered seats are filled; South takes what is left, as Show
    // Hands gives it.
    const std::optional<Pbn::Deal> dealt = RandomDealer().complete(ticked);
    const QString error = DealLoad::loadDeal(*dealt);
    if (!error.isEmpty()) {
        toolkit().messageBox(error);
        return false;
    }
    return true;
}

}
