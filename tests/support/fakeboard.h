#pragma once

#include "board.h"
#include "boardstate.h"
#include "module1.h"

#include <array>
#include <functional>

namespace TestSupport {

// The main window's rules on a board of plain values: 156 ticks and enabled
// states, 16 hand texts, the count and the two buttons. The person's actions
// behave as the window's controls do: a disabled box or button takes no
// click, and a click changes the box before the rules run.
class FakeBoard final : public Board {
public:
    FakeBoard() { enabled.fill(true); }

    std::array<bool, 157> ticked{};       // by box index; 0 unused
    std::array<bool, 157> enabled{};
    std::array<QString, 16> hands;        // North S H D C first
    QString count = QStringLiteral("0");
    bool showHandsEnabled = false;
    bool screenshotEnabled = false;
    int focusParkings = 0;
    int repaints = 0;
    QStringList reports;                  // the words of each report, in order
    // Runs while a report is being shown, to look at the board then.
    std::function<void()> onReport;

    Module1 rules{*this};

    void click(int box)
    {
        if (!enabled.at(box))
            return;
        ticked.at(box) = !ticked.at(box);
        rules.cardClicked(box);
    }
    void pressShowHands()
    {
        if (showHandsEnabled)
            rules.showHands();
    }
    QString hand(int seat, int suit) const { return hands.at((seat - 1) * Deck::SuitCount + suit); }

    BoardState state() const
    {
        BoardState s;
        for (int box = 1; box <= Deck::BoxCount; ++box) {
            s.ticked << ticked[box];
            s.enabled << enabled[box];
        }
        for (const QString &text : hands)
            s.fields << text;
        s.count = count;
        s.showHands = showHandsEnabled;
        s.screenshot = screenshotEnabled;
        s.errorFlag = rules.ErrorFlag;
        s.handsDisplayed = rules.HandsDisplayed;
        for (int card = 1; card <= Deck::CardCount; ++card)
            s.cards << rules.Cards[card];
        return s;
    }

    // Board
    bool isTicked(int box) const override { return ticked.at(box); }
    void setTicked(int box, bool on) override { ticked.at(box) = on; }
    bool isBoxEnabled(int box) const override { return enabled.at(box); }
    void setBoxEnabled(int box, bool on) override { enabled.at(box) = on; }
    void setHandText(int seat, int suit, const QString &text) override
    {
        hands.at((seat - 1) * Deck::SuitCount + suit) = text;
    }
    void setCountText(const QString &text) override { count = text; }
    void setShowHandsEnabled(bool on) override { showHandsEnabled = on; }
    void setScreenshotEnabled(bool on) override { screenshotEnabled = on; }
    void focusParking() override { ++focusParkings; }
    void repaintNow() override { ++repaints; }
    void report(Report report) override
    {
        reports << reportText(report);
        if (onReport)
            onReport();
    }
};

}
