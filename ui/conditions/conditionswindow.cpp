/*
 * Builds the Deal to Conditions window: the script area on top and the Deal and Simulate tabs
 * below. It wires the shortcuts and a pause timer, then loads the last kept script and compiles
 * it. Each edit restarts a single-shot timer whose timeout calls compileNow. compileNow keeps the
 * last sound script or its problem, marks and announces the problem's line, and sets the board
 * count from the script's produce until the person picks a count. Deal and Simulate both recheck
 * the script through scriptIsSound and keep it in the settings. Deal starts m_run, whose
 * progressed and finished signals drive showProgress and finish, which builds a hand record and
 * emits boardsDealt.
 */
#include "conditionswindow.h"

#include "announcer.h"
#include "folders.h"
#include "runcontrols.h"
#include "safefile.h"
#include "scripteditor.h"
#include "simulatepanel.h"
#include "toolkit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTextBlock>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shared by the Open and Save As dialogs; the first filter offered is the two script extensions.
const QString ScriptFilter = QStringLiteral("Dealing scripts (*.dl *.dlr);;All files (*)");

// The examples in the order offered, with their resources.
struct Example {
    const char *name;
    const char *resource;
};
// The combo box lists these after its prompt item, so item i + 1 is Examples[i]. exampleText takes
// the first entry whose name matches, so a duplicate name would always load the earlier resource.
const Example Examples[] = {
    {"1NT opener", ":/examples/notrump.dl"},
    {"Weak two", ":/examples/weaktwo.dl"},
    {"Jacoby 2NT", ":/examples/jacoby.dl"},
    {"You hold (predeal)", ":/examples/youhold.dl"},
    {"Rare shape: eight cards and a void", ":/examples/rareshape.dl"},
    {"Averages and frequencies", ":/examples/statistics.dl"},
};

// Bounds both the spin box and the clamp of a script's produce in compileNow.
constexpr int MaxBoards = 100000;
// Typing pauses this long before the script is checked.
constexpr int CompileDelay = 300;

// Where the settings keep the script of the window, for the next session
// and for Deal the Rest to Conditions while the window is closed.
constexpr char LastScriptKey[] = "conditions/lastScript";

}

ConditionsWindow::ConditionsWindow(Toolkit &toolkit, DoubleDummy::SolverConnection &solver, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_toolkit(toolkit)
    , m_solver(solver)
{
    setObjectName(QStringLiteral("ConditionsWindow"));
    // Closing this window never ends the program, and it never keeps it open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Closing deletes the window, so closeEvent and then the destructor both keep the script.
    setAttribute(Qt::WA_DeleteOnClose);
    m_announcer = new Announcer(this);

    auto *layout = new QVBoxLayout(this);
    buildScriptArea(layout);
    layout->addWidget(buildTabs(), 3);
    setTabOrders();
    addShortcuts();
    connectScript();

    // setPlainText emits textChanged and so starts the compile timer; compileNow just below stops
    // it and compiles at once.
    m_editor->setPlainText(lastScript());
    compileNow();
    updateTitle();
    enableButtons();
    resize(760, 860);
    m_editor->setFocus(Qt::OtherFocusReason);
}

// The examples and the file buttons, the script and its problem.
void ConditionsWindow::buildScriptArea(QVBoxLayout *layout)
{
    m_examples = new QComboBox(this);
    m_examples->setObjectName(QStringLiteral("ConditionsExamples"));
    m_examples->setAccessibleName(QStringLiteral("Example scripts"));
    m_examples->addItem(QStringLiteral("Start from an example..."));
    m_examples->addItems(exampleNames());
    auto *examplesLabel = new QLabel(QStringLiteral("E&xamples:"), this);
    examplesLabel->setBuddy(m_examples);
    // Index 0 is the prompt and loads nothing; resetting to it after each choice keeps the prompt
    // showing.
    connect(m_examples, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            loadExample(m_examples->itemText(index));
        m_examples->setCurrentIndex(0);
    });
    m_open = new QPushButton(QStringLiteral("&Open..."), this);
    m_open->setObjectName(QStringLiteral("ConditionsOpen"));
    m_open->setAccessibleName(QStringLiteral("Open a script"));
    connect(m_open, &QPushButton::clicked, this, [this] { openScript(); });
    m_save = new QPushButton(QStringLiteral("Save &As..."), this);
    m_save->setObjectName(QStringLiteral("ConditionsSaveAs"));
    m_save->setAccessibleName(QStringLiteral("Save the script as"));
    connect(m_save, &QPushButton::clicked, this, [this] { saveScriptAs(); });

    m_editor = new ScriptEditor(this);
    m_editor->setAccessibleName(QStringLiteral("Script"));
    m_editor->setPlaceholderText(QStringLiteral("Conditions in the dealing language, for example\n"
                                                "hcp(south) >= 15 && hcp(south) <= 17 && shape(south, any 4333 + any 4432 + any 5332)"));
    auto *scriptLabel = new QLabel(QStringLiteral("&Script:"), this);
    scriptLabel->setBuddy(m_editor);

    m_problemLabel = new QLabel(this);
    m_problemLabel->setObjectName(QStringLiteral("ConditionsProblem"));
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A copy of the window's palette with dark red text, used only by the problem label.
    QPalette problemPalette = palette();
    problemPalette.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    m_problemLabel->setPalette(problemPalette);

    auto *top = new QHBoxLayout;
    top->addWidget(examplesLabel);
    top->addWidget(m_examples, 1);
    top->addWidget(m_open);
    top->addWidget(m_save);
    layout->addLayout(top);
    layout->addWidget(scriptLabel);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_problemLabel);
}

// The number of boards, the seed, Deal and Cancel, and what dealing gave.
QWidget *ConditionsWindow::buildDealPage()
{
    auto *page = new QWidget(this);
    m_count = new QSpinBox(page);
    m_count->setObjectName(QStringLiteral("ConditionsBoards"));
    m_count->setAccessibleName(QStringLiteral("Number of boards"));
    m_count->setRange(1, MaxBoards);
    m_count->setValue(int(DealScript::DefaultBoards));
    // m_settingCount is raised while compileNow sets the count from the script, so only other
    // changes, by the person or through setBoardCount, mark the count as chosen; from then on the
    // script's produce no longer overrides it.
    connect(m_count, &QSpinBox::valueChanged, this, [this] {
        if (!m_settingCount)
            m_countChosen = true;
    });
    auto *countLabel = new QLabel(QStringLiteral("&Boards:"), page);
    countLabel->setBuddy(m_count);

    m_seed = newSeedField(QStringLiteral("ConditionsSeed"),
                          QStringLiteral("A whole number: the same seed deals the same boards. Empty for new boards each time."),
                          page);
    auto *seedLabel = new QLabel(QStringLiteral("S&eed:"), page);
    seedLabel->setBuddy(m_seed);

    m_deal = new QPushButton(QStringLiteral("&Deal"), page);
    m_deal->setObjectName(QStringLiteral("ConditionsDeal"));
    m_deal->setAccessibleDescription(QStringLiteral("Deals the boards into a new hand record (Ctrl+Enter)."));
    // Enter in the page's controls presses Deal.
    m_deal->setDefault(true);
    connect(m_deal, &QPushButton::clicked, this, [this] { deal(); });
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), page);
    m_cancel->setObjectName(QStringLiteral("ConditionsCancel"));
    m_cancel->setAccessibleDescription(QStringLiteral("Stops dealing (Escape)."));
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });

    // Read by a screen reader when asked, count and all; the counts are
    // never announced as they change many times a second.
    m_progress = new QLabel(page);
    m_progress->setObjectName(QStringLiteral("ConditionsProgress"));
    m_status = new QLabel(page);
    m_status->setObjectName(QStringLiteral("ConditionsStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The three columns take StatisticRow's statistic, value and count in showStatistics; the
    // table stays hidden until a run gives rows.
    m_statistics = new QTableWidget(0, 3, page);
    m_statistics->setObjectName(QStringLiteral("ConditionsStatistics"));
    m_statistics->setAccessibleName(QStringLiteral("Averages and frequencies"));
    m_statistics->setHorizontalHeaderLabels({QStringLiteral("Statistic"), QStringLiteral("Value"), QStringLiteral("Deals")});
    m_statistics->verticalHeader()->hide();
    // Rows a little taller than one line of the table's font.
    m_statistics->verticalHeader()->setDefaultSectionSize(m_statistics->fontMetrics().height() + 6);
    m_statistics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_statistics->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The arrows move in the table; Tab goes on to the next control.
    m_statistics->setTabKeyNavigation(false);
    m_statistics->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_statistics->horizontalHeader()->setStretchLastSection(true);
    m_statistics->hide();

    auto *run = new QHBoxLayout;
    run->addWidget(countLabel);
    run->addWidget(m_count);
    run->addSpacing(12);
    run->addWidget(seedLabel);
    run->addWidget(m_seed, 1);
    run->addSpacing(12);
    run->addWidget(m_deal);
    run->addWidget(m_cancel);
    auto *dealLayout = new QVBoxLayout(page);
    dealLayout->addLayout(run);
    dealLayout->addWidget(m_progress);
    dealLayout->addWidget(m_status);
    dealLayout->addWidget(m_statistics, 1);
    dealLayout->addStretch(0);
    return page;
}

QWidget *ConditionsWindow::buildTabs()
{
    // The Deal tab's controls first: when a tab hides the one with the
    // focus, the focus goes on along the order the controls were made in.
    QWidget *dealPage = buildDealPage();
    // runAsked goes through simulate() so that the script is recompiled and checked first; kept
    // deals leave the window through the same boardsDealt signal as dealt boards.
    m_simulate = new SimulatePanel(m_toolkit, m_solver, this);
    connect(m_simulate, &SimulatePanel::runAsked, this, [this] { simulate(); });
    connect(m_simulate, &SimulatePanel::dealsKept, this, &ConditionsWindow::boardsDealt);
    connect(m_simulate, &SimulatePanel::predealAsked, this, &ConditionsWindow::startPredeal);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("ConditionsTabs"));
    m_tabs->setAccessibleName(QStringLiteral("Deal or simulate"));
    m_tabs->addTab(dealPage, QStringLiteral("Dea&l"));
    m_tabs->addTab(m_simulate, QStringLiteral("Si&mulate"));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        // A tab chosen by its letter from outside the tabs takes the focus
        // to its first control, which a screen reader then names; from the
        // tab bar the focus stays there to go on choosing.
        QWidget *focus = QApplication::focusWidget();
        // Leaves the focus alone when nothing has it, when it is already inside the tabs (tab bar
        // or a page), or when it is outside this window; only focus elsewhere in the window, such
        // as the editor, is moved.
        if (!focus || m_tabs->isAncestorOf(focus) || !isAncestorOf(focus))
            return;
        if (m_tabs->currentWidget() == m_simulate)
            m_simulate->focusFirstControl();
        else
            m_count->setFocus(Qt::TabFocusReason);
    });
    return m_tabs;
}

void ConditionsWindow::setTabOrders()
{
    // Each neighbouring pair is linked in turn (examples to Open, Open to Save As, and so on),
    // which puts the tab bar between the editor and the Deal page's first control.
    const QList<QWidget *> order = {m_examples, m_open, m_save, m_editor, m_tabs, m_count, m_seed, m_deal, m_cancel,
                                    m_statistics};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Ctrl+Enter deals or simulates, as the tab shown does, from anywhere in
// the window, the editor included; Escape stops the tab's run.
void ConditionsWindow::addShortcuts()
{
    // Ctrl with either Return or the keypad Enter.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_tabs->currentWidget() == m_simulate)
                simulate();
            else
                deal();
        });
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_tabs->currentWidget() == m_simulate)
            m_simulate->cancel();
        else
            cancel();
    });
}

void ConditionsWindow::connectScript()
{
    // Restarted on every edit, so a compile waits for a pause: keys typed 100 ms apart compile
    // once, 300 ms after the last.
    m_compileTimer.setSingleShot(true);
    m_compileTimer.setInterval(CompileDelay);
    connect(&m_compileTimer, &QTimer::timeout, this, [this] { compileNow(); });
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_compileTimer.start(); });
    // Only dealing reports through m_run; the Simulate tab runs on its own.
    connect(&m_run, &ConditionsRun::progressed, this, &ConditionsWindow::showProgress);
    connect(&m_run, &ConditionsRun::finished, this, &ConditionsWindow::finish);
}

ConditionsWindow::~ConditionsWindow()
{
    // Also reached after closeEvent, since the window is deleted on close.
    keepScript();
}

QString ConditionsWindow::lastScript()
{
    // The same user-scope settings that keepScript writes; with no stored value the result is an
    // empty string.
    const QSettings settings(QSettings::UserScope, QCoreApplication::applicationName());
    return settings.value(QLatin1String(LastScriptKey)).toString();
}

void ConditionsWindow::keepScript() const
{
    QSettings settings(QSettings::UserScope, QCoreApplication::applicationName());
    settings.setValue(QLatin1String(LastScriptKey), scriptText());
    // Written out now, so that status() below reports a failed write.
    settings.sync();
    // Only the next session's starting script is lost: nothing to ask the
    // person, but whoever reads the log learns why.
    if (settings.status() != QSettings::NoError)
        qWarning("the script could not be kept in the settings file %s", qPrintable(settings.fileName()));
}

QStringList ConditionsWindow::exampleNames()
{
    QStringList names;
    for (const Example &example : Examples)
        names << QString::fromLatin1(example.name);
    return names;
}

QString ConditionsWindow::exampleText(const QString &name)
{
    for (const Example &example : Examples) {
        if (name != QLatin1String(example.name))
            continue;
        // An unreadable resource, like an unknown name, gives an empty string, which loadExample
        // puts in the editor as is.
        QFile file(QString::fromLatin1(example.resource));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }
    return QString();
}

void ConditionsWindow::loadExample(const QString &name)
{
    // replaceText leaves the script as one undo step with the cursor at the start; an example has
    // no file, so the title drops the file name and Save As suggests the documents folder.
    m_editor->replaceText(exampleText(name));
    m_path.clear();
    updateTitle();
    compileNow();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void ConditionsWindow::setScriptText(const QString &text)
{
    m_editor->setPlainText(text);
}

QString ConditionsWindow::scriptText() const
{
    return m_editor->toPlainText();
}

std::shared_ptr<const DealScript::Script> ConditionsWindow::compileNow()
{
    m_compileTimer.stop();
    // On a problem the compiled script is null, so m_script drops the last sound script too;
    // callers test the returned pointer.
    const DealScript::Compiled compiled = DealScript::compile(scriptText());
    m_script = compiled.script;
    m_problem = compiled.problem;
    showProblem();
    if (m_script && !m_countChosen) {
        m_settingCount = true;
        // A produce of 250000 gives a count of 100000 and a produce of 0 gives 1; a script with no
        // produce gives DefaultBoards.
        m_count->setValue(int(qBound<qint64>(1, m_script->produce.value_or(DealScript::DefaultBoards), qint64(MaxBoards))));
        m_settingCount = false;
    }
    enableButtons();
    return m_script;
}

void ConditionsWindow::showProblem()
{
    // 0 stands for no problem; markLine(0) clears the mark, as the editor marks only lines above
    // 0.
    const int line = m_problem.isEmpty() ? 0 : m_problem.line;
    const int lineBefore = m_editor->markedLine();
    m_editor->markLine(line);
    const QString text = m_problem.isEmpty()
        ? QString()
        : QStringLiteral("Line %1, column %2: %3").arg(m_problem.line).arg(m_problem.column).arg(m_problem.text);
    // Set only when different, so a recompile with the same problem leaves the label and
    // description as they are.
    if (m_problemLabel->text() != text)
        m_problemLabel->setText(text);
    if (m_editor->accessibleDescription() != text)
        m_editor->setAccessibleDescription(text);
    // Said while typing only when a problem comes, goes or moves to
    // another line: the message under the editor is away from the focus,
    // and a reader would not say it.
    if (line != lineBefore)
        m_announcer->announce(text.isEmpty() ? QStringLiteral("The script has no problem now.") : text);
    // What a run refused for the problem is over once it is mended.
    if (m_problem.isEmpty() && m_statusTellsProblem)
        setStatus(QString());
    // The Simulate tab's problem message is cleared on every sound compile, whatever its status
    // says.
    if (m_problem.isEmpty())
        m_simulate->clearProblemStatus();
}

void ConditionsWindow::setBoardCount(int count)
{
    m_count->setValue(count);
}

int ConditionsWindow::boardCount() const
{
    return m_count->value();
}

void ConditionsWindow::setSeedText(const QString &text)
{
    m_seed->setText(text);
}

QString ConditionsWindow::statusText() const
{
    return m_status->text();
}

void ConditionsWindow::setStatus(const QString &text)
{
    // Any new status stops telling of a script problem; deal's problem handler raises the flag
    // again after say.
    m_statusTellsProblem = false;
    if (m_status->text() != text)
        m_status->setText(text);
}

void ConditionsWindow::say(const QString &text)
{
    setStatus(text);
    m_announcer->announce(text);
}

void ConditionsWindow::enableButtons()
{
    enableRunButtons(m_deal, m_cancel, m_run.running());
}

void ConditionsWindow::updateTitle()
{
    setWindowTitle(m_path.isEmpty() ? QStringLiteral("Deal to Conditions")
                                    : QStringLiteral("Deal to Conditions - %1").arg(QFileInfo(m_path).fileName()));
}

bool ConditionsWindow::scriptIsSound(const std::function<void(const QString &)> &tell)
{
    if (compileNow())
        return true;
    tell(QStringLiteral("The script has a problem at line %1").arg(m_problem.line));
    QTextCursor at(m_editor->document()->findBlockByNumber(m_problem.line - 1));
    at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, qMax(0, m_problem.column - 1));
    m_editor->setTextCursor(at);
    m_editor->setFocus(Qt::OtherFocusReason);
    return false;
}

void ConditionsWindow::deal()
{
    // m_dealing must not change under a run, since showProgress and finish read it.
    if (m_run.running())
        return;
    if (!scriptIsSound([this](const QString &problem) {
            say(problem + QStringLiteral("; nothing was dealt."));
            // Raised after say, because setStatus inside say clears it; showProblem empties the
            // status once the script compiles.
            m_statusTellsProblem = true;
        }))
        return;
    // No value means the seed text was refused; the focus goes to the field to mend it.
    const std::optional<quint64> seed = seedOfText(m_seed->text());
    if (!seed) {
        say(seedProblemText() + QStringLiteral("; nothing was dealt."));
        m_seed->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Kept before the run starts, so lastScript holds the script that was dealt even if the run
    // fails.
    keepScript();
    // Stays after the run: finish numbers and builds the boards from it, and the progress line
    // shows its board count.
    m_dealing = Simulation::DealingJob::of(m_script, *seed, m_count->value());
    // Empties and hides the last run's table.
    showStatistics({});
    setStatus(QStringLiteral("Dealing..."));
    m_run.start(m_dealing);
    enableButtons();
}

void ConditionsWindow::simulate()
{
    // The tab is shown even when a simulation is already running or the script is refused, so its
    // status is in view.
    showSimulate();
    if (m_simulate->running())
        return;
    if (!scriptIsSound([this](const QString &problem) {
            m_simulate->tellProblem(problem + QStringLiteral("; nothing was simulated."));
        }))
        return;
    keepScript();
    m_simulate->run(m_script, scriptText());
}

void ConditionsWindow::showSimulate()
{
    m_tabs->setCurrentWidget(m_simulate);
}

void ConditionsWindow::startPredeal(int seat)
{
    // A line of its own at the top, where predeal lines go, the cursor at
    // its end for the cards.
    const QString line = QStringLiteral("predeal %1 ").arg(Deck::seatName(seat).toLower());
    QTextCursor at(m_editor->document());
    at.movePosition(QTextCursor::Start);
    // The old first line moves down by one; the edit restarts the compile timer.
    at.insertText(line + u'\n');
    at.movePosition(QTextCursor::Start);
    // After Start, EndOfLine puts the cursor after the trailing space of the new line.
    at.movePosition(QTextCursor::EndOfLine);
    m_editor->setTextCursor(at);
    m_editor->setFocus(Qt::OtherFocusReason);
    m_announcer->announce(QStringLiteral("The script's first line is now %1: type %2's cards after it, as SKQ3, "
                                         "HA92, DK4, CQ762.")
                              .arg(line.trimmed(), Deck::seatName(seat)));
}

void ConditionsWindow::cancel()
{
    m_run.cancel();
}

void ConditionsWindow::showProgress(quint64 tries, qint64 accepted)
{
    // %L groups digits by locale; the last number is the board count asked for when the run
    // started.
    m_progress->setText(QStringLiteral("Deals tried: %L1    accepted: %L2 of %L3").arg(tries).arg(accepted).arg(m_dealing.boards));
}

void ConditionsWindow::finish(const ConditionsOutcome &outcome)
{
    // The focus stays where the person left it, unless on Cancel, now
    // of no use.
    const bool onCancel = m_cancel->hasFocus();
    enableButtons();
    if (onCancel)
        m_deal->setFocus(Qt::OtherFocusReason);
    showStatistics(outcome.statistics);
    const qint64 found = outcome.deals.size();
    // Cancellation and failure return before any record is built, so boards found before them are
    // dropped.
    if (outcome.cancelled) {
        say(QStringLiteral("Cancelled after %L1 deals tried; no boards were dealt.").arg(outcome.tries));
        return;
    }
    if (!outcome.failure.isEmpty()) {
        say(QStringLiteral("Dealing stopped after %L1 deals: %2").arg(outcome.tries).arg(outcome.failure));
        return;
    }
    // Compared with the board count the run was started with, not the spin box, which may have
    // changed since.
    const qint64 wanted = qint64(m_dealing.boards);
    // Giving up still hands over whatever boards were found, as success does.
    if (outcome.gaveUp(wanted)) {
        say(QStringLiteral("Gave up after %L1 deals, the script's limit (generate), with %L2 of the %L3 boards "
                                 "found%4")
                      .arg(outcome.tries)
                      .arg(found)
                      .arg(wanted)
                      .arg(found > 0 ? QStringLiteral("; they are in a new hand record.") : QStringLiteral(".")));
    } else {
        say(QStringLiteral("%L1 boards dealt from %L2 deals tried (seed %3).")
                      .arg(found)
                      .arg(outcome.tries)
                      .arg(outcome.seed));
    }
    if (found == 0)
        return;
    // Boards are numbered from 1 in the order the run found them.
    HandRecord record = HandRecord::fresh();
    for (qint64 i = 0; i < found; ++i)
        record.append(m_dealing.board(i + 1, outcome.deals.at(i), record.lineEnd()));
    emit boardsDealt(record);
}

void ConditionsWindow::showStatistics(const QList<StatisticRow> &rows)
{
    // Rows left over from a longer earlier result are removed; each cell gets a new item, which
    // the table takes.
    m_statistics->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const StatisticRow &r = rows.at(row);
        m_statistics->setItem(row, 0, new QTableWidgetItem(r.statistic));
        m_statistics->setItem(row, 1, new QTableWidgetItem(r.value));
        m_statistics->setItem(row, 2, new QTableWidgetItem(r.count));
    }
    m_statistics->setVisible(!rows.isEmpty());
}

bool ConditionsWindow::openScript()
{
    // The dialog starts in the folder of the script's file, or in the documents folder before it
    // has one.
    const QString folder = m_path.isEmpty() ? Folders::documentsFolder() : QFileInfo(m_path).absolutePath();
    const QString path = m_toolkit.openFileName(QStringLiteral("Open Script"), folder, ScriptFilter);
    if (path.isEmpty())
        return false;
    QFile file(path);
    const SafeFile::Opened opened = SafeFile::openRegular(path, file);
    QString error;
    QByteArray bytes;
    switch (opened.problem) {
    case SafeFile::Opened::Problem::None:
        // Never more than a little past the limit, whatever the file holds.
        bytes = file.read(DealScript::MaxScriptBytes + 1);
        if (file.error() != QFileDevice::NoError)
            error = file.errorString();
        break;
    case SafeFile::Opened::Problem::NotRegular:
        error = QStringLiteral("it is not a file.");
        break;
    case SafeFile::Opened::Problem::CannotOpen:
    case SafeFile::Opened::Problem::CannotRead:
        error = opened.error;
        break;
    }
    DealScript::Problem problem;
    std::optional<QString> text;
    if (error.isEmpty()) {
        // Turns the bytes into text; when it cannot, its problem text becomes the error shown.
        text = DealScript::scriptText(bytes, &problem);
        if (!text)
            error = problem.text;
    }
    // On any failure the editor, the file path and the title stay as they were.
    if (!text) {
        m_toolkit.messageBox(QStringLiteral("\"%1\" could not be opened: %2").arg(QFileInfo(path).fileName(), error));
        return false;
    }
    m_editor->replaceText(*text);
    m_path = path;
    updateTitle();
    // A count chosen earlier still holds: m_countChosen is never reset, so a new file's produce
    // does not change it.
    compileNow();
    return true;
}

bool ConditionsWindow::saveScriptAs()
{
    // A file already open is offered again under its own name.
    const QString suggested = m_path.isEmpty() ? QDir(Folders::documentsFolder()).filePath(QStringLiteral("conditions.dl"))
                                               : m_path;
    const QString path = m_toolkit.saveFileName(QStringLiteral("Save Script As"), suggested, ScriptFilter);
    if (path.isEmpty())
        return false;
    // An empty string means the write succeeded.
    const QString error = SafeFile::write(path, scriptText().toUtf8());
    if (!error.isEmpty()) {
        m_toolkit.messageBox(QStringLiteral("\"%1\" could not be saved: %2").arg(QFileInfo(path).fileName(), error));
        return false;
    }
    // The path changes only after a successful write.
    m_path = path;
    updateTitle();
    return true;
}

void ConditionsWindow::closeEvent(QCloseEvent *event)
{
    keepScript();
    // Both runs are told to stop before the window is deleted.
    m_run.cancel();
    m_simulate->cancel();
    QWidget::closeEvent(event);
}
