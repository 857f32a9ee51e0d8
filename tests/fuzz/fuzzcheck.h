// What a fuzzer does when one of its promises does not hold: it says which,
// and stops, so that libFuzzer keeps the input that broke it.
#pragma once

#include "pbnfile.h"
#include "printable.h"

#include <cstdio>

inline void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", what);
        __builtin_trap();
    }
}

// What a problem quotes of the file is short and printable.
inline void checkProblems(const QList<PbnFile::Problem> &problems)
{
    for (const PbnFile::Problem &problem : problems) {
        check(problem.text.size() < 300, "a problem's text is long");
        check(printable(problem.text) == problem.text, "a problem's text is not printable");
    }
}
