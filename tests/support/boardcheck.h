#pragma once

#include "boardstate.h"
#include "window1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace TestSupport {

template<typename T = QWidget>
T *control(const Window1 *w, const char *name)
{
    T *found = w->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

// What the main window's controls and its Module1 show.
inline BoardState snapshot(const Window1 *w)
{
    BoardState s;
    for (int box = 1; box <= Deck::BoxCount; ++box) {
        s.ticked << w->checkBox(box)->isChecked();
        s.enabled << w->checkBox(box)->isEnabled();
    }
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            s.fields << w->handField(seat, suit)->text();
    }
    s.count = control<QLineEdit>(w, "TextField1")->text();
    s.showHands = control(w, "GenerateHand")->isEnabled();
    s.screenshot = control(w, "Screenshot")->isEnabled();
    s.errorFlag = w->module1().ErrorFlag;
    s.handsDisplayed = w->module1().HandsDisplayed;
    for (int card = 1; card <= Deck::CardCount; ++card)
        s.cards << w->module1().Cards[card];
    return s;
}

// The window right after start-up or Reset All. Callers check
// QTest::currentTestFailed().
inline void verifyClearedBoard(const Window1 *w)
{
    verifyClearedBoard(snapshot(w));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(control(w, "ResetAll")->isEnabled());
}

inline void verifyInvariants(const Window1 *w)
{
    verifyInvariants(snapshot(w));
}

}
