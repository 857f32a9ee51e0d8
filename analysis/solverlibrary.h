// The double dummy solver library itself, used by the solver process only.
#pragma once

#include "doubledummy.h"

namespace DoubleDummy {

// The table and par for the four vulnerabilities, dealer North, from the
// solver library in this process.
Analysis solveWithLibrary(const Pbn::Deal &deal);

// Par from a table for a vulnerability and a dealer (one of our seats).
Par parFromTable(const Table &table, Vulnerability vulnerability, int dealer, QString *error = nullptr);

}
