// tetrahand-solver: reads one deal in PBN on standard input, writes its
// double-dummy table and par as an encoded answer on standard output. The
// program starts it for each analysis; see DoubleDummy::analyse.
#include "pbn.h"
#include "solverlibrary.h"

#include <QFile>

int main()
{
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly))
        return 2;
    const Pbn::ParseResult parsed = Pbn::parseDeal(QString::fromLatin1(in.readAll()));
    DoubleDummy::Analysis analysis;
    if (parsed.ok())
        analysis = DoubleDummy::solveWithLibrary(parsed.deal);
    else
        analysis.error = parsed.error;
    const QByteArray answer = DoubleDummy::encodeAnalysis(analysis);
    return out.write(answer) == answer.size() && out.flush() ? 0 : 2;
}
