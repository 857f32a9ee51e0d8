// The double dummy solver library itself, used by the solver process only.
#pragma once

#include "doubledummy.h"

#include <functional>

namespace DoubleDummy {

// The table and par for every dealer and vulnerability, from the
// solver library in this process.
Analysis solveWithLibrary(const Pbn::Deal &deal);

// Par from a table for a vulnerability and a dealer (one of our seats).
Par parFromTable(const Table &table, Vulnerability vulnerability, int dealer, QString *error = nullptr);

// The life of a solver process: reads one deal in PBN, a line, on standard
// input, solves it and writes the encoded answer on standard output; the
// exit code is 0 when the answer was written. The process ends at once
// when standard input closes, whether before the deal or during the solve:
// the program that started it has gone or wants no answer. It also ends
// with the thread that started it.
int runSolverProcess(const std::function<Analysis(const Pbn::Deal &)> &solve = solveWithLibrary);

}
