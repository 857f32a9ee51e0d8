#pragma once

#include <QString>

// The controls that hold a deal while it is entered, as the deal engine sees
// them. The main window implements it with its widgets; the ticks of the
// boxes are the only record of the three entered hands.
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
};
