/*
 * Builds and drives the analysis window: hand facts, the double-dummy trick table, par with its
 * dealer and vulnerability choices, a status line with a busy bar, and the opening-leads panel.
 * showDeal starts a solve through m_solver unless that deal's figures are already on show or
 * coming. The answer comes back in analysisDone, which drops any reply whose request number is not
 * m_request. Each show* method redraws its part from the shared state (m_deal, m_request,
 * m_analysis, m_stale and the two combos), so it can be called again at any time. The build*
 * methods must all run before the first show* call.
 */
#include "analysiswindow.h"

#include "announcer.h"
#include "figuretable.h"
#include "leadspanel.h"
#include "spokencombo.h"
#include "suitink.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QPushButton>
#include <QVBoxLayout>

using DoubleDummy::Vulnerability;


namespace {

// Rows of both tables, in the order bridge players read a hand record.
const auto &RowSeats = Deck::SidesOrder;
// Columns of the trick table: notrump first, then the suits.
const auto &ColumnStrains = Deck::TableStrains;

QLabel *headerLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The label shows the suit symbol in the suit's colour, but a screen reader speaks the suit's name
// rather than the symbol.
QLabel *suitHeader(int suit, QWidget *parent)
{
    QLabel *label = headerLabel(Deck::suitSymbol(suit), parent);
    label->setStyleSheet(suitInkStyle(suit));
    label->setAccessibleName(Deck::suitName(suit));
    return label;
}

// Each cell is at least as wide as "000", so three digits fit and the grid keeps its width while
// the cells are empty. The object name lets a cell be found by seat and column.
QLabel *figureLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    return label;
}

// A top-level widget is a "filler" to a screen reader unless told it is a
// window.
QAccessibleInterface *windowFactory(const QString &className, QObject *object)
{
    // Any other class, or an object that is not a widget, gets null here, which leaves Qt's
    // default interface in place.
    if (className == QLatin1String("AnalysisWindow") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

}

// With no par contract the deal is said to be passed out; two contracts A and B come out as "A, or
// B".
QString spokenContracts(const DoubleDummy::Par &par)
{
    QStringList contracts;
    for (const DoubleDummy::ParContract &contract : par.contracts)
        contracts << Deck::spokenContractText(contract.text());
    return contracts.isEmpty() ? QStringLiteral("passed out") : contracts.join(QStringLiteral(", or "));
}

QString spokenPar(const DoubleDummy::Par &par)
{
    // A zero score is said as the plain digit rather than passed through the contract wording.
    const QString score = par.score == 0 ? QStringLiteral("0") : Deck::spokenContractText(par.scoreText());
    return QStringLiteral("Par %1: %2.").arg(score, spokenContracts(par));
}

AnalysisWindow::AnalysisWindow(DoubleDummy::SolverConnection &solver, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_solver(solver)
{
    // A function-local static runs the lambda once per process, so the factory is installed by the
    // first window only, however many are made.
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(QStringLiteral("Double Dummy Analysis"));
    // Closing this window never ends the program, and it never keeps it open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // With WA_DeleteOnClose, closing destroys the window; m_solver, the last member, is destroyed
    // first, which stops its solve.
    setAttribute(Qt::WA_DeleteOnClose);

    // Order matters: buildPar's call to setBoard runs showPar and showLeads, so the par widgets
    // must exist by then. showLeads returns early because m_leads is not yet made, and showStatus
    // needs every box to exist.
    buildFacts();
    buildTable();
    m_announcer = new Announcer(this);
    buildPar();
    buildStatus();
    buildLeads();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_factsBox);
    layout->addWidget(m_tableBox);
    layout->addWidget(m_parBox);
    layout->addWidget(m_status);
    layout->addWidget(m_busy);
    layout->addWidget(m_leadsBox);
    layout->addWidget(m_play, 0, Qt::AlignLeft);
    layout->addStretch(1);

    // The connection carries answers to any request; analysisDone keeps only the one matching
    // m_request.
    connect(&m_solver, &DoubleDummy::SolverClient::answered, this,
            [this](quint64 request, const DoubleDummy::Analysis &analysis) { analysisDone(request, analysis); });
    showFacts();
    showTable();
    showPar();
    showStatus();
}

// Par, with the dealer and vulnerability it is for.
void AnalysisWindow::buildPar()
{
    m_parBox = new QGroupBox(QStringLiteral("Par"), this);
    m_vulnerability = new QComboBox(m_parBox);
    m_vulnerability->setObjectName(QStringLiteral("Vulnerability"));
    // Before its items: a reader's view of the box is made with the first.
    speakWithLabel(m_vulnerability, QStringLiteral("Vulnerable"));
    // vulnerability() casts the current index straight to Vulnerability, so the order of these
    // items must match that enum's values.
    m_vulnerability->addItems({QStringLiteral("None"), QStringLiteral("NS"), QStringLiteral("EW"),
                               QStringLiteral("All")});
    m_parScore = new QLabel(m_parBox);
    m_parScore->setObjectName(QStringLiteral("ParScore"));
    m_parContracts = new QLabel(m_parBox);
    m_parContracts->setObjectName(QStringLiteral("ParContracts"));
    // Par is read where it is: Tab stops on it as on the tables.
    for (QLabel *label : {m_parScore, m_parContracts}) {
        label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        label->setFocusPolicy(Qt::StrongFocus);
    }
    m_dealerChoice = new QComboBox(m_parBox);
    m_dealerChoice->setObjectName(QStringLiteral("Dealer"));
    speakWithLabel(m_dealerChoice, QStringLiteral("Dealer"));
    for (int seat : Deck::Clockwise)
        m_dealerChoice->addItem(Deck::seatName(seat), seat);
    auto *parLayout = new QGridLayout(m_parBox);
    auto *dealerLabel = new QLabel(QStringLiteral("&Dealer:"), m_parBox);
    dealerLabel->setBuddy(m_dealerChoice);
    auto *vulnerabilityLabel = new QLabel(QStringLiteral("&Vulnerable:"), m_parBox);
    vulnerabilityLabel->setBuddy(m_vulnerability);
    // This sets the default North with no vulnerability before connectParChoices runs, so no
    // handler fires for these first settings.
    setBoard(Deck::North, Vulnerability::None);
    parLayout->addWidget(dealerLabel, 0, 0);
    parLayout->addWidget(m_dealerChoice, 0, 1, Qt::AlignLeft);
    parLayout->addWidget(vulnerabilityLabel, 1, 0);
    parLayout->addWidget(m_vulnerability, 1, 1, Qt::AlignLeft);
    parLayout->addWidget(new QLabel(QStringLiteral("Score:"), m_parBox), 2, 0);
    parLayout->addWidget(m_parScore, 2, 1);
    parLayout->addWidget(new QLabel(QStringLiteral("Contract:"), m_parBox), 3, 0, Qt::AlignTop);
    parLayout->addWidget(m_parContracts, 3, 1);
    parLayout->setColumnStretch(1, 1);
    connectParChoices();
}

void AnalysisWindow::connectParChoices()
{
    // setVulnerability also triggers this handler, since it is not signal-blocked, so a
    // vulnerability set from code refreshes par and leads as well.
    connect(m_vulnerability, &QComboBox::currentIndexChanged, this, [this] {
        showPar();
        showLeads();
    });
    connect(m_dealerChoice, &QComboBox::currentIndexChanged, this, [this] {
        m_dealer = m_dealerChoice->currentData().toInt();
        showPar();
        showLeads();
    });
    // Only the user's own choices go back to the board.
    for (QComboBox *choice : {m_dealerChoice, m_vulnerability}) {
        // activated fires only on user interaction, not on setCurrentIndex, so setBoard and
        // setVulnerability never send conditionsChosen back.
        connect(choice, &QComboBox::activated, this,
                [this] { emit conditionsChosen(BoardConditions{m_dealer, vulnerability()}); });
    }
}

void AnalysisWindow::buildStatus()
{
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("Busy"));
    // A range of 0 to 0 makes the bar an indeterminate busy indicator; its height is capped at one
    // line of text.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setMaximumHeight(m_busy->fontMetrics().height());
}

// The opening leads, and playing the deal against their contract.
void AnalysisWindow::buildLeads()
{
    m_leadsBox = new QGroupBox(QStringLiteral("Opening Leads"), this);
    // The panel gets the same connection and makes its own client, so a leads solve and a table
    // solve can run at once.
    m_leads = new LeadsPanel(m_solver.connection(), m_leadsBox);
    auto *leadsLayout = new QVBoxLayout(m_leadsBox);
    leadsLayout->addWidget(m_leads);
    m_play = new QPushButton(QStringLiteral("&Play the Deal..."), this);
    m_play->setObjectName(QStringLiteral("PlayTheDeal"));
    m_play->setToolTip(QStringLiteral("Plays the deal card by card against the contract of the opening leads."));
    // The signal carries whatever contract the panel holds when clicked, whether the user picked
    // it or it came from par.
    connect(m_play, &QPushButton::clicked, this, [this] { emit playRequested(m_leads->contract()); });
}

// The group box holds the table alone, so that it looks as a grid laid
// straight into the box would.
static FigureTable *tableIn(QGroupBox *box, FigureTable::Phrase phrase)
{
    auto *table = new FigureTable(box->title(), std::move(phrase), box);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(table);
    return table;
}

void AnalysisWindow::buildFacts()
{
    m_factsBox = new QGroupBox(QStringLiteral("Hands"), this);
    // The phrase builds what a reader hears for a cell. With seat "North", column "spades" and
    // figure "1" it gives "North, spades, 1 card"; in the points column with "12" it gives "North,
    // 12 high-card points"; with an empty figure it gives "North, spades".
    FigureTable *table = tableIn(m_factsBox, [](const QString &seat, const QString &column, const QString &figure) {
        if (figure.isEmpty())
            return QStringLiteral("%1, %2").arg(seat, column);
        if (column == QLatin1String("high-card points"))
            return QStringLiteral("%1, %2 high-card points").arg(seat, figure);
        return QStringLiteral("%1, %2, %3 %4")
            .arg(seat, column, figure, figure == QLatin1String("1") ? QStringLiteral("card") : QStringLiteral("cards"));
    });
    table->setObjectName(QStringLiteral("HandsTable"));
    table->addColumn(headerLabel(QStringLiteral("HCP"), table), QStringLiteral("high-card points"));
    for (int suit = 0; suit < Deck::SuitCount; ++suit)
        table->addColumn(suitHeader(suit, table), Deck::suitName(suit));
    for (int row = 0; row < 4; ++row) {
        const int seat = RowSeats[row];
        table->addRow(new QLabel(Deck::seatName(seat), table), Deck::seatName(seat));
        m_points[row] = figureLabel(QStringLiteral("Points_") + Deck::seatLetter(seat), table);
        // Column 0 holds the points, so the suit columns start at 1.
        table->setCell(row, 0, m_points[row]);
        for (int suit = 0; suit < Deck::SuitCount; ++suit) {
            m_lengths[row][suit] =
                figureLabel(QStringLiteral("Length_%1_%2").arg(Deck::seatLetter(seat), Deck::strainText(suit)), table);
            table->setCell(row, 1 + suit, m_lengths[row][suit]);
        }
    }
}

void AnalysisWindow::buildTable()
{
    m_tableBox = new QGroupBox(QStringLiteral("Double-dummy tricks"), this);
    FigureTable *table = tableIn(m_tableBox, [](const QString &seat, const QString &strain, const QString &figure) {
        if (figure.isEmpty())
            return QStringLiteral("%1, %2").arg(seat, strain);
        return QStringLiteral("%1, %2, %3 %4")
            .arg(seat, strain, figure, figure == QLatin1String("1") ? QStringLiteral("trick") : QStringLiteral("tricks"));
    });
    table->setObjectName(QStringLiteral("TricksTable"));
    for (int column = 0; column < Deck::StrainCount; ++column) {
        const int strain = ColumnStrains[column];
        QLabel *header = strain == Deck::NoTrump ? headerLabel(Deck::strainText(strain), table)
                                                 : suitHeader(strain, table);
        table->addColumn(header, Deck::strainName(strain));
    }
    for (int row = 0; row < 4; ++row) {
        const int seat = RowSeats[row];
        table->addRow(new QLabel(Deck::seatName(seat), table), Deck::seatName(seat));
        for (int column = 0; column < Deck::StrainCount; ++column) {
            const int strain = ColumnStrains[column];
            // m_tricks is indexed by strain value, not by column position, so showTable can look
            // it up by strain while the cell goes in its display column.
            m_tricks[row][strain] =
                figureLabel(QStringLiteral("Tricks_%1_%2").arg(Deck::seatLetter(seat), Deck::strainText(strain)), table);
            table->setCell(row, column, m_tricks[row][strain]);
        }
    }
}

void AnalysisWindow::showDeal(const Deal &deal)
{
    // Clearing the stale mark first lets showStatus drop the "previous deal" message and re-enable
    // the boxes.
    m_stale = false;
    const bool sameDeal = m_deal && *m_deal == deal;
    const bool figuresShownOrComing = isWorking() || (m_analysis && m_analysis->ok());
    // A new deal always starts a solve. The same deal is solved again only when nothing is running
    // and no successful analysis is held, for example after a failure. Otherwise only the leads
    // are refreshed, since dealer or vulnerability may have changed.
    if (!sameDeal || !figuresShownOrComing)
        startAnalysis(deal);
    else
        showLeads();
    showFacts();
    showStatus();
}

void AnalysisWindow::setBoard(int dealer, Vulnerability vulnerability)
{
    m_dealer = dealer;
    {
        // Blocking signals keeps the combo's handler from running a second refresh; m_dealer is
        // set directly above instead.
        const QSignalBlocker quiet(m_dealerChoice);
        m_dealerChoice->setCurrentIndex(m_dealerChoice->findData(dealer));
    }
    setVulnerability(vulnerability);
    showPar();
    showLeads();
}

void AnalysisWindow::markStale()
{
    // Nothing to mark before the first deal, and marking twice changes nothing.
    if (!m_deal || m_stale)
        return;
    m_stale = true;
    showStatus();
}

bool AnalysisWindow::isWorking() const
{
    return m_request != 0;
}

Vulnerability AnalysisWindow::vulnerability() const
{
    return Vulnerability(m_vulnerability->currentIndex());
}

void AnalysisWindow::setVulnerability(Vulnerability vulnerability)
{
    m_vulnerability->setCurrentIndex(int(vulnerability));
}

std::optional<BoardAnalysis> AnalysisWindow::boardAnalysisOf(const Deal &deal) const
{
    // An analysis is given only if it is for exactly this deal, is not stale, and succeeded; a
    // solve still under way also yields nullopt, since m_analysis is reset when it starts.
    if (!m_deal || *m_deal != deal || m_stale || !m_analysis || !m_analysis->ok())
        return std::nullopt;
    return DoubleDummy::boardAnalysis(*m_analysis, BoardConditions{m_dealer, vulnerability()});
}

void AnalysisWindow::startAnalysis(const Deal &deal)
{
    m_deal = deal;
    // Resetting the analysis and setting m_request before the redraws makes showTable and showPar
    // show empty cells while the solve runs.
    m_analysis.reset();
    // Replaces the solve under way, if any: its process is killed.
    m_request = m_solver.solve(deal);
    showTable();
    showPar();
    // The leads wait for the table, which gives their default contract.
    m_leads->clear();
}

void AnalysisWindow::analysisDone(quint64 request, const DoubleDummy::Analysis &analysis)
{
    if (request != m_request)
        return;
    // The request is cleared before the redraws so that isWorking is false: the busy bar hides and
    // showLeads no longer returns early.
    m_request = 0;
    m_analysis = analysis;
    showTable();
    showPar();
    showStatus();
    showLeads();
    // The figures arrive while the reader is elsewhere in the window, or in
    // another: they are said as they come.
    if (m_analysis->ok()) {
        m_announcer->announce(QStringLiteral("Double-dummy analysis done. ")
                              + spokenPar(m_analysis->parFor(vulnerability(), m_dealer)));
    } else {
        m_announcer->announce(m_analysis->error);
    }
    emit analysisFinished();
}

void AnalysisWindow::showFacts()
{
    for (int row = 0; row < 4; ++row) {
        const int seat = RowSeats[row];
        // With no deal, a default Hand is still used to get lengths, but every text is set empty.
        const Hand hand = m_deal ? m_deal->hand(seat) : Hand();
        m_points[row]->setText(m_deal ? QString::number(hand.highCardPoints()) : QString());
        const auto lengths = hand.suitLengths();
        for (int suit = 0; suit < Deck::SuitCount; ++suit)
            m_lengths[row][suit]->setText(m_deal ? QString::number(lengths[suit]) : QString());
    }
}

void AnalysisWindow::showTable()
{
    const bool known = m_analysis && m_analysis->ok();
    for (int row = 0; row < 4; ++row) {
        for (int strain = 0; strain < Deck::StrainCount; ++strain) {
            m_tricks[row][strain]->setText(
                known ? QString::number(m_analysis->table.at(strain, RowSeats[row])) : QString());
        }
    }
}

void AnalysisWindow::showPar()
{
    if (m_analysis && m_analysis->ok()) {
        const DoubleDummy::Par &par = m_analysis->parFor(vulnerability(), m_dealer);
        m_parScore->setText(par.scoreText());
        m_parContracts->setText(par.contractsText());
        // Read aloud, the score is the whole of par in one sentence, in
        // words; the contracts follow in words too.
        const QString spoken = spokenPar(par);
        m_parScore->setAccessibleName(spoken);
        m_parContracts->setAccessibleName(spokenContracts(par));
        // The box's description repeats the full sentence, so a reader entering the group hears
        // par without visiting each label.
        m_parBox->setAccessibleDescription(spoken);
    } else {
        m_parScore->clear();
        m_parContracts->clear();
        m_parScore->setAccessibleName(QString());
        m_parContracts->setAccessibleName(QString());
        m_parBox->setAccessibleDescription(QString());
    }
}

void AnalysisWindow::showStatus()
{
    QString text;
    // The checks run in priority order: no deal, then stale, then working, then a solver error. A
    // successful analysis leaves the text empty and the label hidden.
    if (!m_deal)
        text = QStringLiteral("Show the hands to analyse the deal.");
    else if (m_stale)
        text = QStringLiteral("These figures belong to the previous deal. Show the hands to analyse the new one.");
    else if (isWorking())
        text = QStringLiteral("Working: solving the deal double dummy\u2026");
    else if (m_analysis && !m_analysis->ok())
        text = m_analysis->error;
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
    // The busy bar stays hidden while stale even if a solve is running, since its result would be
    // for the deal already marked old.
    m_busy->setVisible(isWorking() && !m_stale);
    for (QGroupBox *box : {m_factsBox, m_tableBox, m_parBox, m_leadsBox})
        box->setEnabled(!m_stale);
    // The null check covers any call made before buildLeads has created the button; the deal must
    // be complete to be played.
    if (m_play)
        m_play->setEnabled(!m_stale && m_deal && m_deal->isComplete());
}

void AnalysisWindow::showLeads()
{
    // setBoard runs before the panel is made. Par's contract is the default.
    if (!m_leads || !m_deal || isWorking())
        return;
    std::optional<Contract> suggested;
    // Without a successful analysis, suggested stays empty and the panel falls back to its own
    // default contract for a new deal.
    if (m_analysis && m_analysis->ok())
        suggested = OpeningLeads::defaultContract(*m_analysis, vulnerability(), m_dealer);
    m_leads->showDeal(*m_deal, suggested);
}
