// The command line: `tetrahand` alone, or with .pbn files to open, starts the
// window program; `tetrahand COMMAND ...` runs a command that needs no
// display and never starts the window system.
//
// Exit status: 0 success, 1 a failure of the work (messages on standard
// error as "tetrahand: FILE:LINE: what is wrong"), 2 a wrong command line
// (the usage follows on standard error).
#pragma once

#include <QStringList>
#include <optional>

namespace CommandLine {

// True when the arguments ask for a command (or --help, --version) rather
// than the window program. Looks at the words only; starts nothing.
bool isCommand(int argc, char **argv);

// Runs the command the arguments name and returns the exit status.
int run(int argc, char **argv);

}
