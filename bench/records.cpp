// Hand records at size: opening and saving a file of 10,000 boards, and
// dealing 100,000 random boards to a file with the command line.
//   bench_records PROGRAM [RUNS]   (PROGRAM: the tetrahand executable)
// Prints "name value unit" lines; times are medians of RUNS (default 5).
#include "childrun.h"
#include "handrecord.h"
#include "pbnfile.h"
#include "recordfile.h"
#include "randomdeal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // A child of this bench that only opens the file, for its peak memory.
    if (arguments.value(1) == QLatin1String("--idle"))
        return 0;
    if (arguments.value(1) == QLatin1String("--make")) {
        HandRecord record = HandRecord::fresh();
        RandomDealer dealer(1);
        for (int n = 1; n <= 10000; ++n)
            record.append(RecordBoard::fresh(n, dealer.deal()));
        return PbnFile::saveFile(arguments.value(2), record).isEmpty() ? 0 : 1;
    }
    if (arguments.value(1) == QLatin1String("--open")) {
        const RecordFile::ReadResult read = RecordFile::read(arguments.value(2));
        return read.ok() && read.record.boards.size() == 10000 ? 0 : 1;
    }
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: bench_records PROGRAM [RUNS]\n");
        return 2;
    }
    const std::string program = arguments.at(1).toStdString();
    const int runs = qMax(1, arguments.value(2, QStringLiteral("5")).toInt());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("boards.pbn"));

    // Every child is started while this process is still small: a child's
    // peak memory counts the memory of the process it was started from.
    double ms = 0;
    long kib = 0, openKib = 0, idleKib = 0;
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    if (!runCommand({self, "--make", path.toStdString()}, &ms, &kib))
        return 1;
    // The same process doing nothing tells what the file itself costs.
    if (!runCommand({self, "--open", path.toStdString()}, &ms, &openKib) || !runCommand({self, "--idle"}, &ms, &idleKib))
        return 1;
    std::vector<double> deals;
    long dealKib = 0;
    for (int i = 0; i < runs; ++i) {
        const std::string out = dir.filePath(QStringLiteral("dealt.pbn")).toStdString();
        if (!runCommand({program, "deal", "-n", "100000", "-o", out}, &ms, &dealKib))
            return 1;
        deals.push_back(ms);
    }

    std::vector<double> opens, saves;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const RecordFile::ReadResult read = RecordFile::read(path);
        opens.push_back(clock.nsecsElapsed() / 1e6);
        if (read.record.boards.size() != 10000)
            return 1;
        clock.restart();
        if (!PbnFile::saveFile(dir.filePath(QStringLiteral("saved.pbn")), read.record).isEmpty())
            return 1;
        saves.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("open_10000_boards %.1f ms\n", median(opens));
    std::printf("save_10000_boards %.1f ms\n", median(saves));
    std::printf("open_10000_boards_peak_memory %ld KiB (%ld KiB more than an idle process)\n", openKib,
                openKib - idleKib);
    std::printf("deal_100000_boards %.0f ms\n", median(deals));
    std::printf("deal_100000_boards_peak_memory %ld KiB\n", dealKib);
    std::printf("file_size_10000_boards %lld KiB\n", QFileInfo(path).size() / 1024);
    return 0;
}
