#pragma once

#include "pbn.h"

#include <QString>

namespace SampleDeals {

// The solver's own three sample deals; their tables and par are published
// with it.
inline const QString Sample1 = QStringLiteral(
    "N:QJ6.K652.J85.T98 873.J97.AT764.Q4 K5.T83.KQ9.A7652 AT942.AQ4.32.KJ3");
inline const QString Sample2 = QStringLiteral(
    "E:QJT5432.T.6.QJ82 .J97543.K7532.94 87.A62.QJT4.AT75 AK96.KQ8.A98.K63");
inline const QString Sample3 = QStringLiteral(
    "N:73.QJT.AQ54.T752 QT6.876.KJ9.AQ84 5.A95432.7632.K6 AKJ9842.K.T8.J93");
// Each side holds two whole suits: whoever holds the trumps ruffs every
// lead, and in notrump the opening leader runs a thirteen-card suit.
inline const QString OneSuitEach = QStringLiteral(
    "N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432");
inline const QString Ladder = QStringLiteral(
    "N:AKQJ.T98.765.432 T98.765.432.AKQJ 765.432.AKQJ.T98 432.AKQJ.T98.765");

inline Deal deal(const QString &value)
{
    const Pbn::ParseResult result = Pbn::parseDeal(value);
    if (!result.ok())
        qFatal("bad deal in the test: %s", qPrintable(result.error));
    return result.deal;
}

}
