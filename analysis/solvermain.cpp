// tetrahand-solver: reads one deal in PBN on standard input, writes its
// double-dummy table and par as an encoded answer on standard output, and
// ends as soon as its standard input closes. The program starts one for
// each analysis; see DoubleDummy::SolverClient.
#include "solverlibrary.h"

int main()
{
    return DoubleDummy::runSolverProcess();
}
