#pragma once

#include "doubledummy.h"
#include "pbn.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;

// The Analysis window: for the deal on show, each hand's high-card points and
// suit lengths, the double-dummy table and the par score for a chosen
// vulnerability (dealer North). The solver runs on a worker thread; the
// window shows that it is working and the program stays responsive. The
// application keeps one open and tells it about the board; closing it
// throws it away.
class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    using Solver = DoubleDummy::Solver;

    explicit AnalysisWindow(QWidget *parent = nullptr);
    ~AnalysisWindow() override;

    // Shows the figures of the deal, analysing it unless they are already
    // on show. The window is not raised: the application decides that.
    void showDeal(const Pbn::Deal &deal);
    // Says that the figures belong to the previous deal.
    void markStale();

    bool isWorking() const;
    bool isStale() const { return m_stale; }
    DoubleDummy::Vulnerability vulnerability() const;
    void setVulnerability(DoubleDummy::Vulnerability vulnerability);

    // Stands in for the solver in tests; an empty function restores it.
    static void setSolverForTesting(Solver solver);

signals:
    // The figures for the current deal are on show (or its error is).
    void analysisFinished();

private:
    void buildFacts();
    void buildTable();
    void startAnalysis(const Pbn::Deal &deal);
    void analysisDone();
    void showFacts();
    void showTable();
    void showPar();
    void showStatus();

    QGroupBox *m_factsBox = nullptr;
    QGroupBox *m_tableBox = nullptr;
    QGroupBox *m_parBox = nullptr;
    // [row][column]: rows North, South, East, West.
    std::array<QLabel *, 4> m_points{};
    std::array<std::array<QLabel *, Deck::SuitCount>, 4> m_lengths{};
    std::array<std::array<QLabel *, DoubleDummy::StrainCount>, 4> m_tricks{};
    QComboBox *m_vulnerability = nullptr;
    QLabel *m_parScore = nullptr;
    QLabel *m_parContracts = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_busy = nullptr;

    QFutureWatcher<DoubleDummy::Analysis> m_watcher;
    std::optional<Pbn::Deal> m_deal;         // the deal the figures are for
    std::optional<Pbn::Deal> m_pending;      // asked for while another runs
    // From a solve's start until its result has been taken in here; the
    // watcher stops "running" a moment before its finished signal arrives.
    bool m_solving = false;
    std::optional<DoubleDummy::Analysis> m_analysis;
    bool m_stale = false;
};
