#pragma once

#include <QString>

// What the rules found that the person at the board has to be told. The
// board shows each as it is reported, and the rules go on only after that.
enum class Report {
    NorthTooMany = 1,   // by seat number, see tooManyCards()
    WestTooMany = 2,
    EastTooMany = 3,
    FixSelectionFirst,  // Show Hands pressed while a hand is over 13
};

// The report of an entered seat (1 to 3) holding more than 13 ticks.
constexpr Report tooManyCards(int seat) { return Report(seat); }
// The words that tell it: "North has too many cards!" ...
QString reportText(Report report);

// The controls that hold a deal while it is entered, as the rules see them.
// The main window implements it with its widgets; the ticks of the boxes are
// the only record of the three entered hands.
class Board {
public:
    virtual ~Board() = default;

    virtual bool isTicked(int box) const = 0;
    // A tick set by the program: it is not a click and runs no handler.
    virtual void setTicked(int box, bool ticked) = 0;
    virtual bool isBoxEnabled(int box) const = 0;
    virtual void setBoxEnabled(int box, bool enabled) = 0;

    virtual void setHandText(int seat, int suit, const QString &text) = 0;
    virtual void setCountText(const QString &text) = 0;
    virtual void setShowHandsEnabled(bool enabled) = 0;
    virtual void setScreenshotEnabled(bool enabled) = 0;

    // Parks the keyboard focus where no visible control shows it.
    virtual void focusParking() = 0;
    virtual void repaintNow() = 0;

    // Tells the person what a rule found, and returns once they have seen it.
    virtual void report(Report report) = 0;
};
