// Drop-downs a screen reader names with their label and their choice.
// On Linux a drop-down's accessible name is its current choice and its
// label comes only through the "labelled by" relation; Orca reads one or
// the other ("Vulnerable: combo box", "hearts combo box"), never both.
#pragma once

#include <QString>

class QComboBox;

// From now on the box is read as "Label: choice", and says so again as the
// choice changes. A buddy label still gives the box its shortcut letter.
void speakWithLabel(QComboBox *box, const QString &label);
