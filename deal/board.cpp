#include "board.h"

QString reportText(Report report)
{
    switch (report) {
    case Report::NorthTooMany:
        return QStringLiteral("North has too many cards!");
    case Report::WestTooMany:
        return QStringLiteral("West has too many cards!");
    case Report::EastTooMany:
        return QStringLiteral("East has too many cards!");
    case Report::FixSelectionFirst:
        return QStringLiteral("First, you must fix card selection error!");
    }
    return QString();
}
