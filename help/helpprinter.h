#pragma once

#include "onewindow.h"

#include <QDateTime>
#include <QString>

class Help;
class QPrinter;
class Toolkit;

namespace HelpPrinter {

// The footer's time stamp: short time, ", ", short date, in the user's
// format.
QString timeStamp(const QDateTime &moment);

// File > Print Help: asks for the print settings and prints the help
// window's text page by page onto printer, each page with a footer of its
// number and the time the command was chosen. Opens the help window when none
// is open, once the print goes ahead. Always handled, printed or not.
bool _FilePrintHelp_Action(Toolkit &toolkit, QPrinter &printer, OneWindow<Help> &helpWindow);

}
