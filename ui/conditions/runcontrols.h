// The controls that Deal to Conditions' two tabs both start runs with.
#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// A seed field: a whole number of up to 20 digits, empty for new deals each
// time (seedOfText reads it).
QLineEdit *newSeedField(const QString &objectName, const QString &description, QWidget *parent);
// Keeps the field silent about its caret the first time it takes the focus,
// which would keep a screen reader from naming it.
void quietFirstFocus(QLineEdit *field);
// "The seed is a whole number up to ...": what a run refused for its seed
// says before what was not done.
QString seedProblemText();
// Start while nothing runs, Cancel while something does.
void enableRunButtons(QPushButton *start, QPushButton *cancel, bool running);
