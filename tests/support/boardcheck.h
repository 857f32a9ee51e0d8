#pragma once

#include "cards.h"
#include "module1.h"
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

// The board as it is right after start-up or Reset All: the deal is back to
// selecting with nothing ticked. Callers check QTest::currentTestFailed().
inline void verifyClearedBoard(const Window1 *w)
{
    for (int box = 1; box <= Deck::BoxCount; ++box) {
        QVERIFY2(!w->checkBox(box)->isChecked(), qPrintable(QStringLiteral("box %1 ticked").arg(box)));
        QVERIFY2(w->checkBox(box)->isEnabled(), qPrintable(QStringLiteral("box %1 disabled").arg(box)));
    }
    for (int seat = Deck::North; seat <= Deck::South; ++seat) {
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            QCOMPARE(w->handField(seat, suit)->text(), QString());
    }
    QCOMPARE(control<QLineEdit>(w, "TextField1")->text(), QStringLiteral("0"));
    QVERIFY(!control(w, "GenerateHand")->isEnabled());
    QVERIFY(!control(w, "Screenshot")->isEnabled());
    QVERIFY(control(w, "ResetAll")->isEnabled());
    QVERIFY(!Module1::ErrorFlag);
    QVERIFY(!Module1::HandsDisplayed);
    for (int card = 1; card <= Deck::CardCount; ++card)
        QCOMPARE(Module1::Cards[card], 1);
}

// The rules that hold between any two user actions: a card ticked for at
// most one seat and closed to the other two exactly then, Cards in step with
// the ticks, the count, Show Hands at exactly 39, Screenshot exactly while
// the hands are shown, the error flag exactly while a hand is over 13, and
// the hand fields empty while the hands are not shown.
inline void verifyInvariants(const Window1 *w)
{
    int total = 0;
    int perSeat[4] = {0, 0, 0, 0};
    for (int card = 1; card <= Deck::CardCount; ++card) {
        int ticked = 0;
        for (int seat = Deck::North; seat <= Deck::East; ++seat) {
            if (w->checkBox(Deck::boxIndex(seat, card))->isChecked()) {
                ++ticked;
                ++perSeat[seat];
            }
        }
        QVERIFY2(ticked <= 1, qPrintable(QStringLiteral("card %1 ticked twice").arg(card)));
        for (int seat = Deck::North; seat <= Deck::East; ++seat) {
            const QCheckBox *box = w->checkBox(Deck::boxIndex(seat, card));
            QCOMPARE(box->isEnabled(), ticked == 0 || box->isChecked());
        }
        QCOMPARE(Module1::Cards[card], ticked == 0 ? 1 : 0);
        total += ticked;
    }
    QCOMPARE(control<QLineEdit>(w, "TextField1")->text(), QString::number(total));
    QCOMPARE(control(w, "GenerateHand")->isEnabled(), total == Deck::FullEntry);
    QCOMPARE(control(w, "Screenshot")->isEnabled(), Module1::HandsDisplayed);
    QCOMPARE(Module1::ErrorFlag, perSeat[1] > 13 || perSeat[2] > 13 || perSeat[3] > 13);
    if (!Module1::HandsDisplayed) {
        for (int seat = Deck::North; seat <= Deck::South; ++seat) {
            for (int suit = 0; suit < Deck::SuitCount; ++suit)
                QCOMPARE(w->handField(seat, suit)->text(), QString());
        }
    }
}

// Everything a person or the deal engine can see of the board.
struct BoardState {
    QList<bool> ticked;
    QList<bool> enabled;
    QStringList fields;
    QString count;
    bool showHands = false;
    bool screenshot = false;
    bool errorFlag = false;
    bool handsDisplayed = false;
    QList<int> cards;

    bool operator==(const BoardState &o) const
    {
        return ticked == o.ticked && enabled == o.enabled && fields == o.fields && count == o.count
            && showHands == o.showHands && screenshot == o.screenshot && errorFlag == o.errorFlag
            && handsDisplayed == o.handsDisplayed && cards == o.cards;
    }
};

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
    s.errorFlag = Module1::ErrorFlag;
    s.handsDisplayed = Module1::HandsDisplayed;
    for (int card = 1; card <= Deck::CardCount; ++card)
        s.cards << Module1::Cards[card];
    return s;
}

}
