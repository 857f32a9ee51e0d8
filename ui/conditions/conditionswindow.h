#pragma once

#include "conditionsrun.h"
#include "dealscript.h"
#include "handrecord.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class Announcer;
class QComboBox;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class ScriptEditor;
class SimulatePanel;
class Toolkit;

// Deal to Conditions: a script in the dealing language, checked as it is
// typed (the line of a problem marked, its message below the editor), the
// number of boards and a seed, and Deal, which deals in the background with
// a running count of the deals tried and accepted and hands the boards to a
// new hand record (boardsDealt). The script's averages and frequencies show
// as a table once dealing ends. Beside dealing, the Simulate tab asks one
// question of many deals to the script, each solved double dummy. The
// language, the dealing and the simulating are DealScript's, ConditionsRun's
// and Simulation's; the window only wires.
class ConditionsWindow : public QWidget {
    Q_OBJECT
public:
    // Its dialogs go through the toolkit; a script that asks for tricks is
    // solved through the solver connection.
    ConditionsWindow(Toolkit &toolkit, DoubleDummy::SolverConnection &solver, QWidget *parent = nullptr);
    ~ConditionsWindow() override;

    // The script of the window when it last dealt, simulated or closed, kept
    // in the settings from one session to the next; empty when there has
    // been none.
    static QString lastScript();

    ScriptEditor *editor() const { return m_editor; }
    void setScriptText(const QString &text);
    QString scriptText() const;
    // Compiles the script now rather than once typing pauses; the script
    // when it is sound.
    std::shared_ptr<const DealScript::Script> compileNow();
    const DealScript::Problem &problem() const { return m_problem; }

    // The example scripts offered, by name; each is a resource.
    static QStringList exampleNames();
    static QString exampleText(const QString &name);
    void loadExample(const QString &name);

    // File buttons; false when nothing was read or written.
    bool openScript();
    bool saveScriptAs();
    // The script's file; empty until it has one.
    QString filePath() const { return m_path; }

    void setBoardCount(int count);
    int boardCount() const;
    void setSeedText(const QString &text);

    // Deal and Cancel.
    void deal();
    void cancel();
    bool running() const { return m_run.running(); }
    QString statusText() const;

    // The Simulate tab; Run there, or Ctrl+Enter while it shows.
    SimulatePanel *simulatePanel() const { return m_simulate; }
    void showSimulate();
    void simulate();

signals:
    // Dealing found these boards, numbered from 1, with the script's dealer
    // and vulnerability or the standard cycle's.
    void boardsDealt(const HandRecord &record);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildScriptArea(QVBoxLayout *layout);
    QWidget *buildDealPage();
    QWidget *buildTabs();
    void setTabOrders();
    void addShortcuts();
    void connectScript();
    // Starts a predeal line for the seat at the top of the script, for the
    // person to type its cards.
    void startPredeal(int seat);
    // Compiles the script; when it has a problem, puts the cursor on it and
    // tells `tell` which line it is on.
    bool scriptIsSound(const std::function<void(const QString &)> &tell);
    void showProblem();
    void showProgress(quint64 tries, qint64 accepted);
    void finish(const ConditionsOutcome &outcome);
    void showStatistics(const QList<StatisticRow> &rows);
    void setStatus(const QString &text);
    // Sets the status and has it spoken.
    void say(const QString &text);
    void enableButtons();
    void updateTitle();
    // Keeps the script in the settings (see lastScript).
    void keepScript() const;

    ScriptEditor *m_editor = nullptr;
    QComboBox *m_examples = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_problemLabel = nullptr;
    QSpinBox *m_count = nullptr;
    QLineEdit *m_seed = nullptr;
    QPushButton *m_deal = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QTableWidget *m_statistics = nullptr;
    QTabWidget *m_tabs = nullptr;
    SimulatePanel *m_simulate = nullptr;
    Announcer *m_announcer = nullptr;

    Toolkit &m_toolkit;
    DoubleDummy::SolverConnection &m_solver;
    QTimer m_compileTimer;
    ConditionsRun m_run{m_solver};
    std::shared_ptr<const DealScript::Script> m_script;   // the last sound compile
    Simulation::DealingJob m_dealing;   // the run under way, or the last
    DealScript::Problem m_problem;
    QString m_path;
    // Set once the person chooses the number of boards: the script's
    // produce no longer decides it.
    bool m_countChosen = false;
    bool m_settingCount = false;
    // The status says what a problem of the script stopped.
    bool m_statusTellsProblem = false;
};
