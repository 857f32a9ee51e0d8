/*
 * Runs one simulation question at a time and keeps its controls, chart, tables and spoken messages
 * in step with the run. run() checks the typed contracts and seed, builds a Simulation::Job,
 * resets the kept hand record and starts m_run. The run's signals then drive the panel: progressed
 * redraws everything from results(), dealSolved adds boards to m_kept while keeping is on, and
 * finished writes the closing status and hands the kept deals on. m_job must be set before the run
 * starts, because the progress text, the kept boards and the closing status all read its key.
 */
#include "simulatepanel.h"

#include "announcer.h"
#include "cardplay.h"
#include "conditionsrun.h"
#include "folders.h"
#include "runcontrols.h"
#include "safefile.h"
#include "simulationchart.h"
#include "spokencombo.h"
#include "toolkit.h"
#include "suitink.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The deal count's spin box runs from 1 to MaxDeals, so a job never asks for zero deals;
// DefaultDeals is only its starting value.
constexpr int MaxDeals = 1'000'000;
constexpr int DefaultDeals = 1000;

// saveChart picks the format by the file name's suffix, not by which of these filters was chosen.
const QString ChartFilter = QStringLiteral("PNG image (*.png);;SVG image (*.svg)");

// Builds a read-only table that selects whole rows and has no row numbers; columns fit their
// contents and the last one takes the spare width.
QTableWidget *figureTable(const QString &objectName, const QString &accessibleName, QWidget *parent)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(objectName);
    table->setAccessibleName(accessibleName);
    table->verticalHeader()->hide();
    // Each row is the font's line height plus 6 pixels, so a 16-pixel line gives 22-pixel rows.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The arrows move in the table; Tab goes on to the next control.
    table->setTabKeyNavigation(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Fills a table row by row, keeping the items already there so that a
// screen reader on a cell is not thrown off by each update. `spoken` is
// what a screen reader says for each row's first cell, in words rather than
// suit symbols.
void setRows(QTableWidget *table, const QStringList &columns, const QList<QStringList> &rows, const QStringList &spoken)
{
    // The headers are rebuilt only when the layout differs, judged by the column count and the
    // first header's text. Going from the contracts layout (four columns, "Contract") to the lead
    // layout (five, "Lead") rebuilds. clear() also drops every item, so the loop below creates
    // them all again.
    if (table->columnCount() != columns.size() || table->horizontalHeaderItem(0) == nullptr
        || table->horizontalHeaderItem(0)->text() != columns.first()) {
        table->clear();
        table->setColumnCount(int(columns.size()));
        table->setHorizontalHeaderLabels(columns);
    }
    // Drops rows past the new count, or adds empty ones that the loop then fills.
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < columns.size(); ++column) {
            // value() gives an empty string when a row has fewer cells than there are columns.
            const QString text = rows.at(row).value(column);
            QTableWidgetItem *item = table->item(row, column);
            if (item == nullptr) {
                item = new QTableWidgetItem(text);
                table->setItem(row, column, item);
            } else if (item->text() != text) {
                item->setText(text);
            }
            // spoken.value() gives an empty string for a row with no spoken text.
            if (column == 0)
                item->setData(Qt::AccessibleTextRole, spoken.value(row));
        }
    }
}

// Writes the contract with suit letters, then turns that text into words, so a screen reader is
// not handed suit symbols.
QString spokenContract(const Contract &contract)
{
    return Deck::spokenContractText(Deck::contractText(contract, SuitStyle::Letters));
}

}

// The run is built on the solver connection; the controls are then made from top to bottom in the
// order they appear.
SimulatePanel::SimulatePanel(Toolkit &toolkit, DoubleDummy::SolverConnection &solver, QWidget *parent)
    : QWidget(parent)
    , m_toolkit(toolkit)
    , m_run(solver)
{
    setObjectName(QStringLiteral("SimulatePanel"));
    // The announcer speaks problems, cancellations and closing results; progress is never
    // announced.
    m_announcer = new Announcer(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildQuestionRow());
    layout->addLayout(buildRunRow());
    m_keep = new QCheckBox(QStringLiteral("&Keep the deals in a hand record"), this);
    m_keep->setObjectName(QStringLiteral("SimulateKeep"));
    m_keep->setAccessibleDescription(
        QStringLiteral("Opens the deals with what each gave as a hand record once the run ends."));
    layout->addWidget(m_keep);
    buildAnswer(layout);
    layout->addWidget(buildFigures(), 1);
    layout->addLayout(buildOutputButtons());

    // As read: the question, then the run's row, then what it gave.
    const QList<QWidget *> order = {m_asking, m_contracts, m_count, m_seed, m_vulnerability, m_runButton, m_cancel,
                                    m_keep, m_answer, m_predeal, m_table, m_comparisons, m_copy, m_saveChart};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // askingChanged fills in the contracts label, which is created empty. enableButtons sets Run,
    // Cancel, Copy and Save Chart from the state the panel starts in.
    connectRun();
    askingChanged();
    enableButtons();
}

QLayout *SimulatePanel::buildQuestionRow()
{
    // Item 0 asks about contracts and item 1 about the lead; askingChanged, run and setQuestion
    // all rely on that order.
    m_asking = new QComboBox(this);
    m_asking->setObjectName(QStringLiteral("SimulateQuestion"));
    // Before its items: a reader's view of the box is made with the first.
    speakWithLabel(m_asking, QStringLiteral("Question"));
    m_asking->addItem(QStringLiteral("How often contracts make, and which pays best"));
    m_asking->addItem(QStringLiteral("Which opening lead is best"));
    auto *askingLabel = new QLabel(QStringLiteral("&Question:"), this);
    askingLabel->setBuddy(m_asking);
    connect(m_asking, &QComboBox::currentIndexChanged, this, [this] { askingChanged(); });

    m_contracts = new QLineEdit(QStringLiteral("4SS, 3NS"), this);
    m_contracts->setObjectName(QStringLiteral("SimulateContracts"));
    quietFirstFocus(m_contracts);
    // The label's text and mnemonic come from askingChanged, because they depend on the question.
    m_contractsLabel = new QLabel(this);
    m_contractsLabel->setBuddy(m_contracts);

    auto *question = new QHBoxLayout;
    question->addWidget(askingLabel);
    question->addWidget(m_asking);
    question->addSpacing(12);
    question->addWidget(m_contractsLabel);
    question->addWidget(m_contracts, 1);
    return question;
}

QLayout *SimulatePanel::buildRunRow()
{
    m_count = new QSpinBox(this);
    m_count->setObjectName(QStringLiteral("SimulateDeals"));
    m_count->setAccessibleName(QStringLiteral("Number of deals"));
    m_count->setRange(1, MaxDeals);
    m_count->setGroupSeparatorShown(true);
    m_count->setValue(DefaultDeals);
    auto *countLabel = new QLabel(QStringLiteral("&Deals:"), this);
    countLabel->setBuddy(m_count);

    m_seed = newSeedField(QStringLiteral("SimulateSeed"),
                          QStringLiteral("A whole number: the same seed deals the same hands, here and on the command "
                                         "line. Empty for new deals each time."),
                          this);
    auto *seedLabel = new QLabel(QStringLiteral("S&eed:"), this);
    seedLabel->setBuddy(m_seed);

    // Each item stores its vulnerability as an int; setVulnerability looks it up with findData,
    // and run casts it back.
    m_vulnerability = new QComboBox(this);
    m_vulnerability->setObjectName(QStringLiteral("SimulateVulnerability"));
    speakWithLabel(m_vulnerability, QStringLiteral("Vulnerable"));
    for (const Deck::Vulnerability vulnerability :
         {Deck::Vulnerability::None, Deck::Vulnerability::NS, Deck::Vulnerability::EW, Deck::Vulnerability::All})
        m_vulnerability->addItem(Deck::vulnerabilityText(vulnerability), int(vulnerability));
    auto *vulnerabilityLabel = new QLabel(QStringLiteral("&Vulnerable:"), this);
    vulnerabilityLabel->setBuddy(m_vulnerability);

    m_runButton = new QPushButton(QStringLiteral("&Run"), this);
    m_runButton->setObjectName(QStringLiteral("SimulateRun"));
    m_runButton->setAccessibleDescription(QStringLiteral("Deals and solves the deals (Ctrl+Enter)."));
    // Run does not start anything by itself: the window answers runAsked by calling run() with its
    // current script.
    connect(m_runButton, &QPushButton::clicked, this, [this] { emit runAsked(); });
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("SimulateCancel"));
    m_cancel->setAccessibleDescription(QStringLiteral("Stops the run; the figures stay those of the deals solved (Escape)."));
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });

    auto *run = new QHBoxLayout;
    run->addWidget(countLabel);
    run->addWidget(m_count);
    run->addSpacing(12);
    run->addWidget(seedLabel);
    run->addWidget(m_seed, 1);
    run->addSpacing(12);
    run->addWidget(vulnerabilityLabel);
    run->addWidget(m_vulnerability);
    run->addSpacing(12);
    run->addWidget(m_runButton);
    run->addWidget(m_cancel);
    return run;
}

// The count, the status, the answer in sentences, and the offer to predeal
// the leader's hand.
void SimulatePanel::buildAnswer(QVBoxLayout *layout)
{
    // Read by a screen reader when asked, count and all; the count is
    // never announced as it changes with every batch.
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("SimulateProgress"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("SimulateStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The answer is bold, reachable by Tab and selectable by keyboard, so it can be read without a
    // mouse. It stays hidden until showResults has an answer to show.
    m_answer = new QLabel(this);
    m_answer->setObjectName(QStringLiteral("SimulateAnswer"));
    m_answer->setWordWrap(true);
    m_answer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_answer->setFocusPolicy(Qt::TabFocus);
    QFont bold = m_answer->font();
    bold.setBold(true);
    m_answer->setFont(bold);
    m_answer->hide();

    // The note and its button stay hidden until offerPredeal finds that the leader's hand is not
    // fully predealt.
    m_predealNote = new QLabel(this);
    m_predealNote->setObjectName(QStringLiteral("SimulatePredealNote"));
    m_predealNote->setWordWrap(true);
    m_predeal = new QPushButton(this);
    m_predeal->setObjectName(QStringLiteral("SimulatePredeal"));
    // Sends the seat worked out by the most recent offerPredeal.
    connect(m_predeal, &QPushButton::clicked, this, [this] { emit predealAsked(m_leader); });
    auto *predeal = new QHBoxLayout;
    predeal->addWidget(m_predealNote, 1);
    predeal->addWidget(m_predeal);
    m_predealNote->hide();
    m_predeal->hide();

    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(m_answer);
    layout->addLayout(predeal);
}

// The chart above the tables of figures.
QWidget *SimulatePanel::buildFigures()
{
    // The splitter gives the chart three parts of the height and the tables two; neither side can
    // be collapsed. Within the tables, the figures get twice the space of the comparisons, which
    // stay hidden until there is something to compare.
    m_chart = new SimulationChartView(this);
    m_chart->setObjectName(QStringLiteral("SimulateChart"));
    m_chart->setAccessibleName(QStringLiteral("Chart of the figures"));
    m_table = figureTable(QStringLiteral("SimulateFigures"), QStringLiteral("Figures"), this);
    m_comparisons = figureTable(QStringLiteral("SimulateComparisons"), QStringLiteral("Contracts compared board by board"), this);
    m_comparisons->hide();

    auto *tables = new QWidget(this);
    auto *tablesLayout = new QVBoxLayout(tables);
    tablesLayout->setContentsMargins(0, 0, 0, 0);
    tablesLayout->addWidget(m_table, 2);
    tablesLayout->addWidget(m_comparisons, 1);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->setChildrenCollapsible(false);
    split->addWidget(m_chart);
    split->addWidget(tables);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    return split;
}

QLayout *SimulatePanel::buildOutputButtons()
{
    m_copy = new QPushButton(QStringLiteral("Co&py as Text"), this);
    m_copy->setObjectName(QStringLiteral("SimulateCopy"));
    m_copy->setAccessibleDescription(QStringLiteral("Puts the report on the clipboard, as the command line writes it."));
    connect(m_copy, &QPushButton::clicked, this, [this] { copyReport(); });
    m_saveChart = new QPushButton(QStringLiteral("Save C&hart..."), this);
    m_saveChart->setObjectName(QStringLiteral("SimulateSaveChart"));
    m_saveChart->setAccessibleDescription(QStringLiteral("Saves the chart as a PNG or SVG picture."));
    connect(m_saveChart, &QPushButton::clicked, this, [this] { saveChart(); });
    auto *output = new QHBoxLayout;
    output->addWidget(m_copy);
    output->addWidget(m_saveChart);
    output->addStretch(1);
    return output;
}

void SimulatePanel::connectRun()
{
    // Fires repeatedly during a run; each time the panel redraws the whole view from results().
    connect(&m_run, &Simulation::Run::progressed, this, [this] { showResults(); });
    // Boards are numbered from the count already kept plus one, so the first deal of a run is
    // board 1. Each board is tagged with m_job.key, which is why run() sets m_job before it starts
    // the run.
    connect(&m_run, &Simulation::Run::dealSolved, this,
            [this](const Deal &deal, const QList<std::pair<int, int>> &figures) {
                if (!m_keeping)
                    return;
                const int number = int(m_kept.boards.size()) + 1;
                m_kept.append(Simulation::keptBoard(number, deal, m_job.key, figures));
            });
    // Each finished signal passes its error text, which is empty when the run completed.
    connect(&m_run, &Simulation::Run::finished, this, &SimulatePanel::finish);
}

SimulatePanel::~SimulatePanel() = default;

void SimulatePanel::askingChanged()
{
    // In lead mode, for example, the label reads "Contract led against:" with "3NS" as the
    // placeholder; otherwise it invites a list of contracts.
    const bool lead = m_asking->currentIndex() == 1;
    m_contractsLabel->setText(lead ? QStringLiteral("Co&ntract led against:") : QStringLiteral("Co&ntracts:"));
    m_contracts->setAccessibleName(lead ? QStringLiteral("Contract led against") : QStringLiteral("Contracts"));
    m_contracts->setPlaceholderText(lead ? QStringLiteral("3NS") : QStringLiteral("4SS, 3NS"));
    m_contracts->setAccessibleDescription(
        lead ? QStringLiteral("One contract with its declarer's letter last, as 3NS for 3NT by South.")
             : QStringLiteral("Contracts with their declarers' letters last, as 4SS, 3NS for 4 spades and 3NT by "
                              "South; two or more are also compared in IMPs and matchpoints."));
}

void SimulatePanel::focusFirstControl()
{
    m_asking->setFocus(Qt::TabFocusReason);
}

void SimulatePanel::setQuestion(Asking asking, const QString &contracts)
{
    // Changing the index fires currentIndexChanged, so askingChanged updates the contracts label
    // to match.
    m_asking->setCurrentIndex(asking == Asking::Lead ? 1 : 0);
    m_contracts->setText(contracts);
}

void SimulatePanel::setDealCount(int count)
{
    m_count->setValue(count);
}

void SimulatePanel::setSeedText(const QString &text)
{
    m_seed->setText(text);
}

void SimulatePanel::setVulnerability(Deck::Vulnerability vulnerability)
{
    m_vulnerability->setCurrentIndex(m_vulnerability->findData(int(vulnerability)));
}

void SimulatePanel::setKeepDeals(bool keep)
{
    m_keep->setChecked(keep);
}

void SimulatePanel::setStatus(const QString &text)
{
    // Any plain status replaces a problem, so a later clearProblemStatus will not wipe it out.
    m_statusTellsProblem = false;
    if (m_status->text() != text)
        m_status->setText(text);
}

void SimulatePanel::tellProblem(const QString &text)
{
    // setStatus clears the flag, so the flag has to be set after it.
    setStatus(text);
    m_statusTellsProblem = true;
    m_announcer->announce(text);
}

void SimulatePanel::clearProblemStatus()
{
    // Clears the status only when it still holds the last problem that was told.
    if (m_statusTellsProblem)
        setStatus(QString());
}

void SimulatePanel::offerPredeal(const DealScript::Script &script, const Contract &contract)
{
    // The opening leader is the declarer's left-hand opponent. Cards are indexed from 1 to
    // CardCount, and the loop counts how many are predealt to that seat.
    m_leader = Deck::leftHandOpponent(contract.declarer);
    int predealt = 0;
    for (int card = 1; card <= Deck::CardCount; ++card)
        predealt += script.predeal.seatOfCard[card] == m_leader ? 1 : 0;
    // A leader whose hand is left to chance holds every kind of hand over
    // the deals: the figures say which lead is best on average, not with
    // the hand a person has in mind.
    const bool random = predealt < Deck::HandSize;
    // With a full hand of 13 predealt cards nothing is offered. With 5, the note says the hand is
    // only partly predealt; with 0, it says the hand is dealt at random.
    if (random) {
        const QString leader = Deck::seatName(m_leader);
        m_predealNote->setText(
            predealt == 0 ? QStringLiteral("%1's hand is dealt at random: the figures mix every hand %1 may hold. "
                                           "Predeal it to see the leads of one hand.")
                                .arg(leader)
                          : QStringLiteral("%1's hand is only partly predealt: the figures mix the hands %1 may hold. "
                                           "Predeal all of it to see the leads of one hand.")
                                .arg(leader));
        m_predeal->setText(QStringLiteral("Predeal %1's &Hand").arg(leader));
    }
    // Both are hidden when the leader's hand is fully predealt.
    m_predealNote->setVisible(random);
    m_predeal->setVisible(random);
}

QString SimulatePanel::statusText() const
{
    return m_status->text();
}

QString SimulatePanel::progressText() const
{
    return m_progress->text();
}

void SimulatePanel::enableButtons()
{
    enableRunButtons(m_runButton, m_cancel, m_run.running());
    // Copy and Save Chart are enabled only once at least one deal has been solved.
    const bool figures = results().deals > 0;
    m_copy->setEnabled(figures);
    m_saveChart->setEnabled(figures);
}

void SimulatePanel::run(std::shared_ptr<const DealScript::Script> script, const QString &scriptText)
{
    // A run already under way, or a missing script, returns without any message.
    if (m_run.running() || !script)
        return;
    const bool lead = m_asking->currentIndex() == 1;
    const auto contracts = Simulation::parseContracts(m_contracts->text());
    // Lead mode needs exactly one contract, so "4SS, 3NS" is refused there. Each refusal writes
    // the status, moves focus to the field at fault and leaves m_job and the figures as they were.
    if (!contracts || (lead && contracts->size() != 1)) {
        setStatus(lead ? QStringLiteral("Type one contract with its declarer, as 3NS for 3NT by South; nothing was "
                                        "simulated.")
                       : QStringLiteral("Type contracts with their declarers, as 4SS, 3NS for 4 spades and 3NT by "
                                        "South; nothing was simulated."));
        m_contracts->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The bounds the command line keeps: a dozen contracts, each once.
    if (QString problem = Simulation::contractsProblem(*contracts); !problem.isEmpty()) {
        // The problem text becomes the start of a sentence, so its first letter is capitalised; it
        // is not empty at this point, so index 0 exists.
        problem[0] = problem.at(0).toUpper();
        setStatus(problem + QStringLiteral(" Nothing was simulated."));
        m_contracts->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<quint64> seed = seedOfText(m_seed->text());
    if (!seed) {
        setStatus(seedProblemText() + QStringLiteral("; nothing was simulated."));
        m_seed->setFocus(Qt::OtherFocusReason);
        return;
    }
    const Simulation::Question question{lead ? Simulation::Question::Kind::Lead : Simulation::Question::Kind::Contracts,
                                        *contracts};
    const auto vulnerability = Deck::Vulnerability(m_vulnerability->currentData().toInt());
    // The predeal offer is worked out from the one contract led against; in contracts mode any
    // earlier offer is hidden.
    if (lead) {
        offerPredeal(*script, contracts->first());
    } else {
        m_predealNote->hide();
        m_predeal->hide();
    }
    // The script pointer is moved into the job and must not be used after this line; the script
    // text goes in as UTF-8.
    m_job = Simulation::Job::of(std::move(script), scriptText.toUtf8(), *seed, quint64(m_count->value()), vulnerability,
                                question);
    // Whether to keep the deals is read once, at the start, so ticking the box during a run
    // changes nothing. m_kept is emptied before the run starts so that board numbers begin at 1.
    m_keeping = m_keep->isChecked();
    m_kept = HandRecord::fresh();
    m_run.start(m_job);
    // Redraws at once, so the progress line shows the new job's total.
    showResults();
    setStatus(QStringLiteral("Solving..."));
    enableButtons();
}

void SimulatePanel::cancel()
{
    if (!m_run.running())
        return;
    // Whether Cancel held focus is noted before the run stops, so focus can be put on Run
    // afterwards.
    const bool onCancel = m_cancel->hasFocus();
    m_run.cancel();
    // Deals kept so far are dropped: a cancelled run never hands on a hand record.
    m_kept = HandRecord::fresh();
    enableButtons();
    if (onCancel)
        m_runButton->setFocus(Qt::OtherFocusReason);
    const QString text = QStringLiteral("Cancelled after %L1 of %L2 deals; the figures are those of the deals solved.")
                             .arg(results().deals)
                             .arg(m_job.key.deals);
    setStatus(text);
    m_announcer->announce(text);
}

void SimulatePanel::showResults()
{
    // The progress line is only updated, never announced; %L adds group separators, as in "Deals
    // solved: 1,200 of 5,000".
    m_progress->setText(QStringLiteral("Deals solved: %L1 of %L2").arg(results().deals).arg(m_job.key.deals));
    m_chart->showResults(results());
    QList<QStringList> rows;
    QStringList spoken;
    // Lead results take the five-column table and contract results the four-column one; setRows
    // rebuilds the headers when the layout changes.
    if (results().leads) {
        // The best first: with fifty leads, the ones that matter are on top.
        const QList<SimStats::LeadGroup> groups = results().leads->bestFirst();
        for (const SimStats::LeadGroup &group : groups) {
            QStringList cards;
            // The spoken text for a lead row lists each card's name, separated by commas.
            for (const int card : group.cards)
                cards << Deck::cardName(card);
            spoken << cards.join(QStringLiteral(", "));
            const SimStats::Share beat = group.figures.beat();
            rows << QStringList{group.text(SuitStyle::Colour), QString::number(group.figures.averageTricks(), 'f', 2),
                                Simulation::percentText(beat.value), Simulation::intervalText(beat), QString::number(group.figures.deals)};
        }
        setRows(m_table,
                {QStringLiteral("Lead"), QStringLiteral("Defence's tricks"), QStringLiteral("Beats the contract"),
                 QStringLiteral("95% interval"), QStringLiteral("Deals")},
                rows, spoken);
        // Each lead's first cell is coloured by the suit of the first card in its group.
        for (int row = 0; row < groups.size(); ++row)
            m_table->item(row, 0)->setForeground(suitInk(Deck::suitOfCard(groups.at(row).cards.value(0))));
    } else {
        for (const SimStats::ContractTally &tally : results().contracts) {
            spoken << spokenContract(tally.contract);
            const SimStats::Share make = tally.make();
            rows << QStringList{Deck::contractText(tally.contract, SuitStyle::Colour), Simulation::percentText(make.value),
                                Simulation::intervalText(make), QString::number(tally.averageScore(), 'f', 1)};
        }
        setRows(m_table,
                {QStringLiteral("Contract"), QStringLiteral("Makes"), QStringLiteral("95% interval"),
                 QStringLiteral("Average score")},
                rows, spoken);
    }
    QList<QStringList> compared;
    QStringList comparedSpoken;
    // Each comparison gives one row: the two contracts, then mean IMPs to two places and mean
    // matchpoints to three.
    for (const SimStats::Comparison &comparison : results().comparisons) {
        comparedSpoken << QStringLiteral("%1 against %2")
                              .arg(spokenContract(comparison.first), spokenContract(comparison.second));
        compared << QStringList{QStringLiteral("%1 against %2")
                                    .arg(Deck::contractText(comparison.first, SuitStyle::Colour),
                                         Deck::contractText(comparison.second, SuitStyle::Colour)),
                                Simulation::meanText(comparison.averageImps(), 2), Simulation::meanText(comparison.averageMatchpoints(), 3)};
    }
    setRows(m_comparisons,
            {QStringLiteral("Contracts"), QStringLiteral("IMPs a board"), QStringLiteral("Matchpoints a board")},
            compared, comparedSpoken);
    // The comparisons table is hidden when the results hold no comparisons.
    m_comparisons->setVisible(!compared.isEmpty());
    // The answer is shown with suit symbols, one sentence per line. Its accessible name is built
    // from the letters version, joined by spaces and turned into words. Both are rebuilt only when
    // the shown text changes.
    const QString answer = Simulation::answerText(results(), SuitStyle::Colour).join(u'\n');
    if (m_answer->text() != answer) {
        m_answer->setText(answer);
        m_answer->setAccessibleName(Deck::spokenContractText(
            Simulation::answerText(results(), SuitStyle::Letters).join(u' ')));
    }
    m_answer->setVisible(!answer.isEmpty());
    enableButtons();
}

void SimulatePanel::finish(const QString &error)
{
    // Focus on Cancel is noted before the redraw, so it can be moved to Run once the run has
    // ended.
    const bool onCancel = m_cancel->hasFocus();
    showResults();
    if (onCancel)
        m_runButton->setFocus(Qt::OtherFocusReason);
    QString text;
    // With an error, the status gives how far the run got and why it stopped; otherwise it gives
    // the count and the seed, so the deals can be dealt again.
    if (!error.isEmpty()) {
        text = QStringLiteral("Stopped after %L1 of %L2 deals: %3").arg(results().deals).arg(m_job.key.deals).arg(error);
    } else {
        text = QStringLiteral("%L1 deals solved (seed %2).").arg(results().deals).arg(m_job.key.seed);
        if (m_keeping && !m_kept.boards.isEmpty())
            text += QStringLiteral(" The deals are in a new hand record.");
    }
    setStatus(text);
    // The closing status is spoken together with the answer, in words.
    m_announcer->announce(text + u' ' + m_answer->accessibleName());
    // The hand record is handed on only when the run had no error, keeping was on, and at least
    // one board was kept. m_kept is emptied afterwards in every case.
    if (error.isEmpty() && m_keeping && !m_kept.boards.isEmpty())
        emit dealsKept(m_kept);
    m_kept = HandRecord::fresh();
}

QString SimulatePanel::reportText() const
{
    return Simulation::reportText(results(), SuitStyle::Colour);
}

void SimulatePanel::copyReport()
{
    // Does nothing while no deal has been solved.
    if (results().deals == 0)
        return;
    QGuiApplication::clipboard()->setText(reportText());
    setStatus(QStringLiteral("The report of %L1 deals is on the clipboard.").arg(results().deals));
}

bool SimulatePanel::saveChart()
{
    if (results().deals == 0)
        return false;
    // The suggested name is simulation.png in the documents folder; an empty path means the dialog
    // was closed, and nothing is written.
    const QString suggested = QDir(Folders::documentsFolder()).filePath(QStringLiteral("simulation.png"));
    QString path = m_toolkit.saveFileName(QStringLiteral("Save Chart"), suggested, ChartFilter);
    if (path.isEmpty())
        return false;
    // A name with no suffix gets ".png": "chart" becomes "chart.png". "chart.SVG" is saved as SVG,
    // since the comparison ignores case, and any other suffix gets PNG bytes.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".png");
    QString error;
    const bool svg = QFileInfo(path).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0;
    const QByteArray bytes = svg ? SimulationChart::svg(results(), font(), &error)
                                 : SimulationChart::png(results(), font(), &error);
    // The file is written only when the chart rendered without an error; any error is shown in a
    // message box that gives just the file's name.
    if (error.isEmpty())
        error = SafeFile::write(path, bytes);
    if (!error.isEmpty()) {
        m_toolkit.messageBox(QStringLiteral("\"%1\" could not be saved: %2").arg(QFileInfo(path).fileName(), error));
        return false;
    }
    setStatus(QStringLiteral("The chart is saved as \"%1\".").arg(QFileInfo(path).fileName()));
    return true;
}
