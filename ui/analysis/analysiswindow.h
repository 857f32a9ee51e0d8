#pragma once

#include "analysistags.h"
#include "boardconditions.h"
#include "doubledummy.h"
#include "pbn.h"
#include "solverclient.h"

#include <QWidget>
#include <array>
#include <optional>

class Announcer;
class LeadsPanel;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// Par as one sentence in words, as a screen reader says it: "Par East-West
// plus 300: 5 hearts doubled by North-South, 2 down."
QString spokenPar(const DoubleDummy::Par &par);
// The par contracts alone in words: "5 hearts doubled by North-South, 2 down".
QString spokenContracts(const DoubleDummy::Par &par);

// The Analysis window: for the deal on show, each hand's high-card points and
// suit lengths, the double-dummy table and the par score for a chosen
// vulnerability and the board's dealer, and below them the opening leads
// against a contract, the par contract until the user picks another. The solver runs in a process of its own;
// the window shows that it is working and the program stays responsive. A
// newer deal replaces the one being solved, whose solve stops. The
// application keeps one open and tells it about the board; closing it
// throws it away and stops its solve.
class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    // Solves through the connection.
    explicit AnalysisWindow(DoubleDummy::SolverConnection &solver, QWidget *parent = nullptr);

    // Shows the figures of the deal, analysing it unless they are already
    // on show or on their way; after a failure it tries again. The window
    // is not raised: the application decides that.
    void showDeal(const Deal &deal);
    // The board's dealer and vulnerability, which par depends on; both stay
    // the user's to change.
    void setBoard(int dealer, DoubleDummy::Vulnerability vulnerability);
    int dealer() const { return m_dealer; }
    // Says that the figures belong to the previous deal.
    void markStale();

    bool isWorking() const;
    bool isStale() const { return m_stale; }
    DoubleDummy::Vulnerability vulnerability() const;
    void setVulnerability(DoubleDummy::Vulnerability vulnerability);
    // The table and par of the deal, when they are on show for it.
    std::optional<BoardAnalysis> boardAnalysisOf(const Deal &deal) const;

signals:
    // The figures for the current deal are on show (or its error is).
    void analysisFinished();
    // The user chose another dealer or vulnerability for the board.
    void conditionsChosen(const BoardConditions &conditions);
    // The user asked to play the deal on show against the contract.
    void playRequested(const Contract &contract);

private:
    void buildFacts();
    void buildTable();
    void buildPar();
    void connectParChoices();
    void buildStatus();
    void buildLeads();
    void startAnalysis(const Deal &deal);
    void analysisDone(quint64 request, const DoubleDummy::Analysis &analysis);
    void showFacts();
    void showTable();
    void showPar();
    void showStatus();
    void showLeads();

    QGroupBox *m_factsBox = nullptr;
    QGroupBox *m_tableBox = nullptr;
    QGroupBox *m_parBox = nullptr;
    // [row][column]: rows North, South, East, West.
    std::array<QLabel *, 4> m_points{};
    std::array<std::array<QLabel *, Deck::SuitCount>, 4> m_lengths{};
    std::array<std::array<QLabel *, Deck::StrainCount>, 4> m_tricks{};
    QComboBox *m_vulnerability = nullptr;
    QComboBox *m_dealerChoice = nullptr;
    int m_dealer = Deck::North;
    QLabel *m_parScore = nullptr;
    QLabel *m_parContracts = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_busy = nullptr;
    QGroupBox *m_leadsBox = nullptr;
    LeadsPanel *m_leads = nullptr;
    QPushButton *m_play = nullptr;
    Announcer *m_announcer = nullptr;

    std::optional<Deal> m_deal;         // the deal the figures are for
    // The request solving m_deal, from its start until its answer has been
    // taken in here; 0 when none.
    quint64 m_request = 0;
    std::optional<DoubleDummy::Analysis> m_analysis;
    bool m_stale = false;
    // Last, so that it goes first: its solve stops before anything else of
    // the window goes, and no answer can reach a window half gone.
    DoubleDummy::SolverClient m_solver;
};
