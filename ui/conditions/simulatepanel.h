#pragma once

#include "handrecord.h"
#include "simulationrun.h"

#include <QWidget>
#include <memory>

class Announcer;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QVBoxLayout;
class SimulationChartView;
class Toolkit;

// The Simulate tab of Deal to Conditions: one question (how often contracts
// make, compared board by board, or which opening lead is best) asked of
// many deals to the window's script, each solved double dummy. The chart
// and the tables follow the figures as the deals are solved; the report
// copies as the command line writes it, and the chart saves as a picture.
// The simulating is Simulation::Run's; the panel only wires.
class SimulatePanel : public QWidget {
    Q_OBJECT
public:
    // Its dialogs go through the toolkit, its deals to the solver connection.
    SimulatePanel(Toolkit &toolkit, DoubleDummy::SolverConnection &solver, QWidget *parent = nullptr);
    ~SimulatePanel() override;

    enum class Asking { Contracts, Lead };
    void setQuestion(Asking asking, const QString &contracts);
    void setDealCount(int count);
    void setSeedText(const QString &text);
    void setVulnerability(Deck::Vulnerability vulnerability);
    void setKeepDeals(bool keep);
    void focusFirstControl();

    // Asks the question of the script, whose text (as typed) names the job;
    // says why in the status when the question cannot be asked. Nothing
    // while a run is under way.
    void run(std::shared_ptr<const DealScript::Script> script, const QString &scriptText);
    void cancel();
    bool running() const { return m_run.running(); }

    void setStatus(const QString &text);
    // The status says what a problem of the script stopped, and is
    // spoken; clearProblemStatus takes it away once the script is mended.
    void tellProblem(const QString &text);
    void clearProblemStatus();
    QString statusText() const;
    QString progressText() const;
    const Simulation::Results &results() const { return m_run.results(); }
    // The report as `simulate --symbols` writes it.
    QString reportText() const;
    void copyReport();
    // Asks where, and saves the chart as PNG or SVG by the name's suffix;
    // false when nothing was written.
    bool saveChart();

signals:
    // Run was pressed: the window answers with run() and its script.
    void runAsked();
    // The deals of a finished run, when they were to be kept, with what
    // each gave.
    void dealsKept(const HandRecord &record);
    // The person wants to predeal the seat's hand in the script.
    void predealAsked(int seat);

private:
    QLayout *buildQuestionRow();
    QLayout *buildRunRow();
    void buildAnswer(QVBoxLayout *layout);
    QWidget *buildFigures();
    QLayout *buildOutputButtons();
    void connectRun();
    // Offers to predeal the opening leader's hand when the script leaves
    // any of it to chance.
    void offerPredeal(const DealScript::Script &script, const Contract &contract);
    void askingChanged();
    void showResults();
    void finish(const QString &error);
    void enableButtons();

    QComboBox *m_asking = nullptr;
    QLabel *m_contractsLabel = nullptr;
    QLineEdit *m_contracts = nullptr;
    QSpinBox *m_count = nullptr;
    QLineEdit *m_seed = nullptr;
    QComboBox *m_vulnerability = nullptr;
    QCheckBox *m_keep = nullptr;
    QPushButton *m_runButton = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_answer = nullptr;
    QLabel *m_predealNote = nullptr;
    QPushButton *m_predeal = nullptr;
    SimulationChartView *m_chart = nullptr;
    QTableWidget *m_table = nullptr;
    QTableWidget *m_comparisons = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_saveChart = nullptr;
    Announcer *m_announcer = nullptr;

    Toolkit &m_toolkit;
    Simulation::Run m_run;
    Simulation::Job m_job;
    HandRecord m_kept;
    bool m_keeping = false;
    bool m_statusTellsProblem = false;
    int m_leader = Deck::West;
};
