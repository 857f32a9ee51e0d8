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

}
