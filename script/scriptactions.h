// A script's action section: what it prints for each deal it accepts, and
// at the end (the pages of print, averages, frequency tables), in the
// layouts players' pipelines already read.
#pragma once

#include "dealscript.h"
#include "pbnboard.h"
#include "scriptevaluator.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace DealScript {

// A hand as the actions write it: "K 3 2 " one suit a line, "- " for a
// void; compact, "K32.AKQJ96.53.K7".
QString spacedHolding(Deck::RankSet ranks);
QString compactHand(const std::array<Deck::RankSet, Deck::SuitCount> &hand);

class ActionPrinter {
public:
    // file and seed name the run in printpbn's Event tag.
    ActionPrinter(std::shared_ptr<const Script> script, const QString &file, quint64 seed);

    // What the actions print for an accepted deal, the evaluator holding
    // it, appended to out; number counts the accepted deals from 1. It
    // changes nothing here, so several threads may write the texts of
    // different deals, each with an evaluator of its own.
    void write(Evaluator &evaluator, qint64 number, QByteArray &out) const;
    // Counts the deal in the statistics and the pages of print: each deal
    // in order, on one thread.
    void count(Evaluator &evaluator, qint64 number);
    // Whether count() has anything to do.
    bool counts() const { return !m_statistics.isEmpty() || !m_pages.isEmpty(); }
    // What the actions print once dealing is over.
    QByteArray finish() const;

    // The averages and frequencies, for a window to show as a table: one
    // entry an action, in the script's order.
    struct Statistic {
        const Action *action = nullptr;
        qint64 count = 0;            // deals counted
        double sum = 0;              // average
        // A frequency's table, (rows + 2) x (columns + 2), low and high
        // included, row after row: made at the first deal counted.
        std::vector<qint64> cells;
        qint64 cell(qint64 index) const { return cells.empty() ? 0 : cells[size_t(index)]; }
    };
    const QList<Statistic> &statistics() const { return m_statistics; }

private:
    struct Page {
        const Action *action = nullptr;
        QList<std::pair<qint64, Holdings>> deals;
    };

    std::shared_ptr<const Script> m_script;
    QList<Action> m_actions;
    PbnBoard::Roster m_roster;   // printpbn's tags
    QList<Statistic> m_statistics;
    QList<Page> m_pages;
};

}
