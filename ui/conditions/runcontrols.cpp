#include "runcontrols.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <limits>

QLineEdit *newSeedField(const QString &objectName, const QString &description, QWidget *parent)
{
    auto *seed = new QLineEdit(parent);
    seed->setObjectName(objectName);
    seed->setAccessibleName(QStringLiteral("Seed"));
    seed->setAccessibleDescription(description);
    seed->setPlaceholderText(QStringLiteral("random"));
    seed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,20}")), seed));
    quietFirstFocus(seed);
    return seed;
}

void quietFirstFocus(QLineEdit *field)
{
    // A field places its caret the first time it takes the focus, and says
    // so before it says it has the focus; Orca then takes the field for
    // one already announced and says nothing of it. Placed now, the caret
    // does not move then.
    field->setCursorPosition(0);
}

QString seedProblemText()
{
    return QStringLiteral("The seed is a whole number up to %1").arg(std::numeric_limits<quint64>::max());
}

void enableRunButtons(QPushButton *start, QPushButton *cancel, bool running)
{
    // The button coming on first, so that the focus of the one going off
    // moves to it.
    QPushButton *on = running ? cancel : start;
    QPushButton *off = running ? start : cancel;
    on->setEnabled(true);
    off->setEnabled(false);
}
