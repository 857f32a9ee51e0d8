// Printing a teacher's set: 32 boards, each with an auction (an alert and
// its explanation on half of them), to PDF with the command line, as whole
// boards and as lead and declarer problems with their answer pages, the
// answers worked out by the solver on the way.
//   bench_printing PROGRAM [RUNS]   (PROGRAM: the tetrahand executable)
// Prints "name wall_ms cpu_ms" lines, medians of RUNS (default 5); the
// processor time is the command's and its solver's, user and system.
#include "boardauction.h"
#include "childrun.h"
#include "handrecord.h"
#include "pbnfile.h"
#include "randomdeal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// 32 boards, each opened 1NT by its dealer and raised to 3NT; on the even
// boards the dealer opens 1C, alerted and explained, and rebids 3NT.
HandRecord lessons()
{
    HandRecord record = HandRecord::fresh();
    RandomDealer dealer(31);
    for (int number = 1; number <= 32; ++number) {
        RecordBoard board = RecordBoard::fresh(number, dealer.deal());
        Auction auction(board.dealer());
        const MadeCall pass{Call{}, false, {}};
        const MadeCall oneNotrump{Call::bid(1, Deck::NoTrump), false, {}};
        const MadeCall threeNotrump{Call::bid(3, Deck::NoTrump), false, {}};
        const QList<MadeCall> calls =
            number % 2 ? QList<MadeCall>{oneNotrump, pass, threeNotrump, pass, pass, pass}
                       : QList<MadeCall>{{Call::bid(1, 3), true, QStringLiteral("could be short")}, pass, oneNotrump,
                                         pass, threeNotrump, pass, pass, pass};
        for (const MadeCall &call : calls)
            auction.add(call);
        BoardAuction::write(board, auction);
        record.append(board);
    }
    return record;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: bench_printing PROGRAM [RUNS]\n");
        return 2;
    }
    const std::string program = arguments.at(1).toStdString();
    const int runs = qMax(1, arguments.value(2, QStringLiteral("5")).toInt());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lessons.pbn"));
    if (!PbnFile::saveFile(path, lessons()).isEmpty())
        return 1;
    const std::string out = dir.filePath(QStringLiteral("out.pdf")).toStdString();
    for (const char *layout : {"boards", "lead-problems", "declarer-problems"}) {
        std::vector<double> walls, cpus;
        for (int i = 0; i < runs; ++i) {
            double wall = 0, cpu = 0;
            long peak = 0;
            if (!runCommand({program, "print", path.toStdString(), "-o", out, "--layout", layout}, &wall, &peak, &cpu)) {
                std::fprintf(stderr, "print --layout %s failed\n", layout);
                return 1;
            }
            walls.push_back(wall);
            cpus.push_back(cpu);
        }
        std::printf("print_32_boards_%s %.0f ms wall, %.0f ms processor\n", layout, median(walls), median(cpus));
    }
    return 0;
}
