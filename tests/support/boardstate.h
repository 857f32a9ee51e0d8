#pragma once

#include "cards.h"

#include <QList>
#include <QStringList>
#include <QtTest>

namespace TestSupport {

// Everything a person or the rules can see of the board.
struct BoardState {
    QList<bool> ticked;     // boxes 1 to 156
    QList<bool> enabled;
    QStringList fields;     // 16 hand fields, North S H D C first
    QString count;
    bool showHands = false;
    bool screenshot = false;
    bool errorFlag = false;
    bool handsDisplayed = false;
    QList<int> cards;       // Cards(1) to Cards(52)

    bool isTicked(int box) const { return ticked.at(box - 1); }
    bool isEnabled(int box) const { return enabled.at(box - 1); }
    QString field(int seat, int suit) const { return fields.at((seat - 1) * Deck::SuitCount + suit); }
    int card(int card) const { return cards.at(card - 1); }

    bool operator==(const BoardState &o) const
    {
        return ticked == o.ticked && enabled == o.enabled && fields == o.fields && count == o.count
            && showHands == o.showHands && screenshot == o.screenshot && errorFlag == o.errorFlag
            && handsDisplayed == o.handsDisplayed && cards == o.cards;
    }
};

// The board as it is right after start-up or Reset All: the deal is back to
// selecting with nothing ticked. Callers check QTest::currentTestFailed().
inline void verifyClearedBoard(const BoardState &s)
{
    for (int box = 1; box <= Deck::BoxCount; ++box) {
        QVERIFY2(!s.isTicked(box), qPrintable(QStringLiteral("box %1 ticked").arg(box)));
        QVERIFY2(s.isEnabled(box), qPrintable(QStringLiteral("box %1 disabled").arg(box)));
    }
    QCOMPARE(s.fields, QStringList(16, QString()));
    QCOMPARE(s.count, QStringLiteral("0"));
    QVERIFY(!s.showHands);
    QVERIFY(!s.screenshot);
    QVERIFY(!s.errorFlag);
    QVERIFY(!s.handsDisplayed);
    QCOMPARE(s.cards, QList<int>(Deck::CardCount, 1));
}

// The rules that hold between any two user actions: a card ticked for at
// most one seat and closed to the other two exactly then, Cards in step with
// the ticks, the count, Show Hands at exactly 39, Screenshot exactly while
// the hands are shown, the error flag exactly while a hand is over 13, and
// the hand fields empty while the hands are not shown.
inline void verifyInvariants(const BoardState &s)
{
    int total = 0;
    int perSeat[4] = {0, 0, 0, 0};
    for (int card = 1; card <= Deck::CardCount; ++card) {
        int ticked = 0;
        for (int seat = Deck::North; seat <= Deck::East; ++seat) {
            if (s.isTicked(Deck::boxIndex(seat, card))) {
                ++ticked;
                ++perSeat[seat];
            }
        }
        QVERIFY2(ticked <= 1, qPrintable(QStringLiteral("card %1 ticked twice").arg(card)));
        for (int seat = Deck::North; seat <= Deck::East; ++seat) {
            const int box = Deck::boxIndex(seat, card);
            QCOMPARE(s.isEnabled(box), ticked == 0 || s.isTicked(box));
        }
        QCOMPARE(s.card(card), ticked == 0 ? 1 : 0);
        total += ticked;
    }
    QCOMPARE(s.count, QString::number(total));
    QCOMPARE(s.showHands, total == Deck::FullEntry);
    QCOMPARE(s.screenshot, s.handsDisplayed);
    QCOMPARE(s.errorFlag, perSeat[1] > 13 || perSeat[2] > 13 || perSeat[3] > 13);
    if (!s.handsDisplayed)
        QCOMPARE(s.fields, QStringList(16, QString()));
}

}
