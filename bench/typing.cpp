// Typing a whole deal into Type Deal, one key at a time: each keystroke from
// the key event to the dialog painted again with its new counts. Prints the
// slowest, the 99th percentile and the median keystroke over several deals
// typed afresh (TETRAHAND_BENCH_TRACE=1 lists every keystroke on stderr).
#include "silenttoolkit.h"
#include "toolkit.h"
#include "typedealdialog.h"
#include "window1.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QtTest>
#include <algorithm>

namespace {

// A hand record's deal as a person types it, West left to fill itself.
const char *const Lines[3] = {"S AKQ2 H T98 D 765 C 432", "JT9.AKQJ.432.765", "876 765 akqj 1098"};

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SilentToolkit kit;
    const int deals = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 20;

    Window1 main(kit);
    Window1 *window = &main;
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;

    QList<qint64> times;
    for (int round = 0; round < deals; ++round) {
        TypeDealDialog *dialog = TypeDealDialog::ask(window, Deal{}, nullptr);
        if (!QTest::qWaitForWindowExposed(dialog))
            return 1;
        for (int line = 0; line < 3; ++line) {
            QLineEdit *edit = dialog->lineEdit(line);
            for (const char c : QByteArray(Lines[line])) {
                QElapsedTimer timer;
                timer.start();
                QTest::keyClick(edit, c);
                // Paint what the keystroke made dirty, as Qt does before the
                // next event.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                dialog->repaint();
                times << timer.nsecsElapsed();
            }
        }
        if (!dialog->result().ok())
            return 1;
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (qEnvironmentVariableIsSet("TETRAHAND_BENCH_TRACE")) {
        for (int i = 0; i < times.size(); ++i)
            fprintf(stderr, "%d %.3f\n", i, times[i] / 1e6);
    }
    std::sort(times.begin(), times.end());
    printf("typing a deal into Type Deal: %d deals, %lld keystrokes; slowest keystroke %.3f ms, "
           "99th percentile %.3f ms, median %.3f ms\n",
           deals, qint64(times.size()), times.last() / 1e6, times.at(times.size() * 99 / 100) / 1e6,
           times.at(times.size() / 2) / 1e6);
    return 0;
}
