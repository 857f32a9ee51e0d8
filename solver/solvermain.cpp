// tetrahand-solver: the program's double-dummy solver, one process for the
// whole session; see solverprotocol.h for what it is told and answers.
//   tetrahand-solver [--threads N]   N: how many threads the solver library
//                                    may use; all the machine has when not given
#include "solverlibrary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    int threads = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            char *end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end == '\0' && n >= 1 && n <= 1024) {
                threads = int(n);
                continue;
            }
        }
        std::fprintf(stderr, "usage: tetrahand-solver [--threads N]\n");
        return 2;
    }
    return DoubleDummy::runSolverProcess({}, threads);
}
