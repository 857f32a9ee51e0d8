/*
 * The main window for editing one hand record: a board list, and beside it the selected board's
 * diagram and bidding box. Every change is made on a whole copy of the record and pushed through
 * apply as a RecordChange on the undo stack. The command hands its record to takeRecord, which
 * swaps it in, refreshes only the changed rows and bumps m_recordVersion. buildMenus creates named
 * menu items, and AddMenuHandlers binds handlers under the same names. Double-dummy analysis runs
 * in m_batch and enters the record as undoable steps, and printing may first wait for that
 * analysis and for the problem answers.
 */
#include "handrecordwindow.h"

#include "biddingbox.h"
#include "boardfacts.h"
#include "boardlistmodel.h"
#include "diagramview.h"
#include "folders.h"
#include "handrecordprinter.h"
#include "lin.h"
#include "auctiontable.h"
#include "openingleadswindow.h"
#include "playwindow.h"
#include "printlayoutcontrols.h"
#include "problemanswers.h"
#include "randomboards.h"
#include "rotation.h"
#include "recordchange.h"
#include "recorddialogs.h"
#include "recordedplay.h"
#include "recordfile.h"
#include "recordviews.h"
#include "safefile.h"
#include "toolkit.h"
#include "typedealdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

namespace {

const QString PbnFilter = QStringLiteral("Portable Bridge Notation (*.pbn);;All files (*)");
// File > Print Layout's items for whole boards and the pages a teacher
// hands out.
const std::tuple<HandRecordPrinter::Layout, const char *, QString> LayoutItems[] = {
    {HandRecordPrinter::Layout::Boards, "RecordLayoutBoards", QStringLiteral("&Whole Boards")},
    {HandRecordPrinter::Layout::BiddingSheets, "RecordLayoutBiddingSheets", QStringLiteral("Bidding &Sheets")},
    {HandRecordPrinter::Layout::LeadProblems, "RecordLayoutLeadProblems", QStringLiteral("Lea&d Problems")},
    {HandRecordPrinter::Layout::DeclarerProblems, "RecordLayoutDeclarerProblems",
     QStringLiteral("De&clarer Problems")},
};

// Board > Rotate and Record > Rotate: who is to sit South, by the items'
// names; "Declarer" is each board's own.
const std::pair<const char *, QString> RotateChoices[] = {
    {"West", QStringLiteral("&West Sits South")},
    {"North", QStringLiteral("&North Sits South")},
    {"East", QStringLiteral("&East Sits South")},
    {"Declarer", QStringLiteral("&Declarer Sits South")},
};

// Problems beyond these are counted, not listed: the message must fit.
constexpr int ListedProblems = 20;

// A negative estimate gives no text. Under a minute, at least "1 s" is shown, so 0.3 seconds still
// reads "about 1 s left"; 150 seconds rounds 2.5 up to "about 3 min left".
QString timeText(double seconds)
{
    if (seconds < 0)
        return QString();
    if (seconds < 60)
        return QStringLiteral("about %1 s left").arg(qMax(1, qRound(seconds)));
    return QStringLiteral("about %1 min left").arg(qRound(seconds / 60));
}

}

HandRecordWindow::HandRecordWindow(Toolkit &toolkit, DoubleDummy::SolverConnection &solver, int untitledNumber,
                                   QWidget *parent)
    : QMainWindow(parent)
    , m_toolkit(toolkit)
    , m_solver(solver)
    , m_record(HandRecord::fresh())
    , m_untitledNumber(untitledNumber)
{
    setObjectName(QStringLiteral("HandRecordWindow"));
    // The window deletes itself when closed, and its undo stack and child windows go with it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing a hand record never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_model = new BoardListModel(this);
    // The model keeps a pointer to m_record, a member that lives as long as the window, and reads
    // every change through it.
    m_model->setRecord(&m_record);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("BoardList"));
    m_list->setAccessibleName(QStringLiteral("Boards"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a cell starts editing it, as do a double-click and the platform's edit key.
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    // Tab leaves the list for the diagram and the other controls; the
    // arrow keys move from cell to cell.
    m_list->setTabKeyNavigation(false);
    m_list->verticalHeader()->hide();
    // Sizing columns to their contents makes the view ask for every row; the model's row cache
    // keeps that cheap.
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The delegates offer the same lists that setData matches the chosen text against, so any
    // choice made maps back to a seat or vulnerability.
    m_list->setItemDelegateForColumn(BoardListModel::Dealer,
                                     new ChoiceDelegate(BoardListModel::dealerChoices(), m_list));
    m_list->setItemDelegateForColumn(BoardListModel::Vulnerable,
                                     new ChoiceDelegate(BoardListModel::vulnerabilityChoices(), m_list));
    m_diagram = new DiagramView(this);
    // The selected board's auction is entered below its diagram; Tab goes
    // from the diagram to the box's call line.
    m_bidding = new BiddingBox(this);
    auto *board = new QWidget(this);
    auto *boardLayout = new QVBoxLayout(board);
    boardLayout->setContentsMargins(0, 0, 0, 0);
    boardLayout->addWidget(m_diagram, 1);
    boardLayout->addWidget(m_bidding);
    // An auction edited in the box becomes an undoable change to whichever board is current.
    connect(m_bidding, &BiddingBox::auctionEdited, this, [this](const Auction &after, const QString &what) {
        setBoardAuction(currentBoard(), after, what);
    });

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_list);
    splitter->addWidget(board);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    // A new current row shows its board and re-evaluates which menu items are enabled.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        showSelected();
        enableItems();
    });
    // The model only asks for edits. Here each is routed by column to the setter that makes it an
    // undoable step; a vulnerability arrives as an int and is cast back.
    connect(m_model, &BoardListModel::editRequested, this, [this](int row, int column, int value) {
        switch (column) {
        case BoardListModel::Number: setBoardNumber(row, value); break;
        case BoardListModel::Dealer: setBoardDealer(row, value); break;
        case BoardListModel::Vulnerable: setBoardVulnerability(row, Deck::Vulnerability(value)); break;
        default: break;
        }
    });
    // Reaching or leaving the saved state toggles the title's modified mark.
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });
    // Every undo, redo or push can change what Undo, Redo and the board items allow, so the items
    // are re-evaluated.
    connect(&m_undo, &QUndoStack::indexChanged, this, [this] { enableItems(); });

    // The analysis's progress lives in the status bar, shown while it runs.
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("AnalysisProgress"));
    m_progress->setAccessibleName(QStringLiteral("Boards analysed"));
    m_progress->setFormat(QStringLiteral("%v of %m boards"));
    m_timeLeft = new QLabel(this);
    m_timeLeft->setObjectName(QStringLiteral("AnalysisTimeLeft"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("AnalysisCancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelAnalysis(); });
    statusBar()->addPermanentWidget(m_timeLeft);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_cancel);
    m_progress->hide();
    m_timeLeft->hide();
    m_cancel->hide();
    // Each solved board is handed to takeAnalysis, progress updates the status bar, and a batch
    // that finishes by itself ends without counting as cancelled.
    connect(&m_batch, &DoubleDummy::BatchAnalysis::analysed, this,
            [this](int index, const DoubleDummy::Analysis &analysis) { takeAnalysis(index, analysis); });
    connect(&m_batch, &DoubleDummy::BatchAnalysis::progressed, this, [this] { showAnalysisProgress(); });
    connect(&m_batch, &DoubleDummy::BatchAnalysis::finished, this, [this] { endAnalysis(false); });

    // buildMenus checks the paper items against m_printSettings, so the default paper is set
    // first.
    m_printSettings.paper = HandRecordPrinter::defaultPaper();
    buildMenus();
    AddMenuHandlers();
    updateTitle();
    resize(760, 720);
    enableItems();
}

HandRecordWindow::~HandRecordWindow()
{
    // The commands refer to this window; they go before it does.
    m_undo.clear();
}

void HandRecordWindow::buildMenus()
{
    // Items are created under names that AddMenuHandlers, setPrintSettings and the handlers look
    // up later, so a name changed here must change in all of them.
    m_menuBar = new RoutedMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("HandRecordMenuBar"));
    setMenuBar(m_menuBar);
    RoutedMenuBar *bar = m_menuBar;
    auto add = [bar](QMenu *menu, const char *name, const QString &caption, const QKeySequence &keys = {}) {
        return bar->addItem(menu, QString::fromLatin1(name), caption, keys);
    };

    QMenu *file = bar->addNamedMenu(QStringLiteral("RecordFileMenu"), QStringLiteral("&File"));
    add(file, "RecordNew", QStringLiteral("&New"), QKeySequence::New);
    add(file, "RecordOpen", QStringLiteral("&Open..."), QKeySequence::Open);
    add(file, "RecordSave", QStringLiteral("&Save"), QKeySequence::Save);
    add(file, "RecordSaveAs", QStringLiteral("Save &As..."), QKeySequence::SaveAs);
    add(file, "RecordProperties", QStringLiteral("Proper&ties..."));
    file->addSeparator();
    add(file, "RecordPrint", QStringLiteral("&Print..."));
    add(file, "RecordPrintPreview", QStringLiteral("Print Pre&view..."));
    add(file, "RecordExportPdf", QStringLiteral("Export PD&F..."));
    QMenu *layout = file->addMenu(QStringLiteral("Print &Layout"));
    layout->setObjectName(QStringLiteral("RecordPrintLayout"));
    auto *perPage = new QActionGroup(layout);
    for (int count : HandRecordPrinter::perPageChoices()) {
        // Each choice is named "RecordPerPage" followed by its count, the same name its handler
        // and setPrintSettings use; the action group keeps only one checked.
        QAction *action = bar->addItem(layout, QStringLiteral("RecordPerPage%1").arg(count),
                                       count == 1 ? QStringLiteral("&1 Board per Page")
                                                  : QStringLiteral("&%1 Boards per Page").arg(count));
        action->setCheckable(true);
        action->setChecked(count == m_printSettings.perPage);
        perPage->addAction(action);
    }
    layout->addSeparator();
    auto *paper = new QActionGroup(layout);
    // The names come out as "RecordPaperA4" and "RecordPaperLetter", which the next two lines and
    // setPrintSettings look up.
    for (const char *name : {"A4", "Letter"}) {
        QAction *action = bar->addItem(layout, QStringLiteral("RecordPaper") + QLatin1String(name),
                                       u'&' + QLatin1String(name));
        action->setCheckable(true);
        paper->addAction(action);
    }
    bar->item(QStringLiteral("RecordPaperA4"))->setChecked(m_printSettings.paper == QPageSize::A4);
    bar->item(QStringLiteral("RecordPaperLetter"))->setChecked(m_printSettings.paper == QPageSize::Letter);
    layout->addSeparator();
    add(layout, "RecordBlackAndWhite", QStringLiteral("&Black and White"))->setCheckable(true);
    layout->addSeparator();
    auto *kinds = new QActionGroup(layout);
    // Each layout item is checkable within one group, so exactly one layout shows as chosen,
    // starting from m_printSettings.layout.
    for (const auto &[kind, name, caption] : LayoutItems) {
        QAction *action = bar->addItem(layout, QLatin1String(name), caption);
        action->setCheckable(true);
        action->setChecked(kind == m_printSettings.layout);
        kinds->addAction(action);
    }
    QMenu *hide = layout->addMenu(QStringLiteral("&Hide Hands"));
    hide->setObjectName(QStringLiteral("RecordHideHands"));
    // The seats' hide items are in no group, so any number of hands can be hidden together.
    for (int seat : Deck::Clockwise) {
        bar->addItem(hide, QStringLiteral("RecordHide") + Deck::seatLetter(seat), u'&' + Deck::seatName(seat))
            ->setCheckable(true);
    }
    // Export goes with the other ways of writing the record, above Close.
    add(file, "RecordExportLin", QStringLiteral("Export L&IN..."));
    file->addSeparator();
    add(file, "RecordClose", QStringLiteral("&Close"), QKeySequence::Close);

    QMenu *edit = bar->addNamedMenu(QStringLiteral("RecordEditMenu"), QStringLiteral("&Edit"));
    QAction *undo = add(edit, "RecordUndo", QStringLiteral("&Undo"), QKeySequence::Undo);
    QAction *redo = add(edit, "RecordRedo", QStringLiteral("&Redo"), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    // The items say what they undo and redo, as the stack names its steps.
    connect(&m_undo, &QUndoStack::undoTextChanged, undo, [undo](const QString &what) {
        undo->setText(what.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo %1").arg(what));
    });
    connect(&m_undo, &QUndoStack::redoTextChanged, redo, [redo](const QString &what) {
        redo->setText(what.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo %1").arg(what));
    });

    QMenu *record = bar->addNamedMenu(QStringLiteral("RecordRecordMenu"), QStringLiteral("&Record"));
    QMenu *rotateAll = record->addMenu(QStringLiteral("&Rotate"));
    rotateAll->setObjectName(QStringLiteral("RecordRotateMenu"));

    QMenu *analysis = bar->addNamedMenu(QStringLiteral("RecordAnalysisMenu"), QStringLiteral("&Analysis"));
    add(analysis, "RecordAnalyseAll", QStringLiteral("Analyse &All"), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    add(analysis, "RecordAnalyseBoard", QStringLiteral("Analyse &Board"), QKeySequence(QStringLiteral("Ctrl+Shift+B")));
    add(analysis, "RecordAnalyseAllAgain", QStringLiteral("Analyse All A&gain"));
    analysis->addSeparator();
    add(analysis, "RecordCancelAnalysis", QStringLiteral("&Cancel Analysis"), QKeySequence(Qt::Key_Escape));

    QMenu *board = bar->addNamedMenu(QStringLiteral("RecordBoardMenu"), QStringLiteral("&Board"));
    add(board, "RecordAddShownDeal", QStringLiteral("&Add the Deal Shown in the Main Window"));
    add(board, "RecordShowBoard", QStringLiteral("&Show in the Main Window"));
    add(board, "RecordDealRandom", QStringLiteral("Deal &Random Boards..."));
    add(board, "RecordTypeDeal", QStringLiteral("&Type Deal..."), QKeySequence(QStringLiteral("Ctrl+T")));
    board->addSeparator();
    add(board, "RecordDelete", QStringLiteral("&Delete"), QKeySequence::Delete);
    add(board, "RecordMoveUp", QStringLiteral("Move &Up"), QKeySequence(QStringLiteral("Alt+Up")));
    add(board, "RecordMoveDown", QStringLiteral("Move Do&wn"), QKeySequence(QStringLiteral("Alt+Down")));
    board->addSeparator();
    add(board, "RecordCopyDiagram", QStringLiteral("&Copy Diagram"));
    add(board, "RecordSaveDiagramAs", QStringLiteral("Sa&ve Diagram As..."));
    board->addSeparator();
    add(board, "RecordOpeningLeads", QStringLiteral("&Opening Leads..."));
    add(board, "RecordPlay", QStringLiteral("&Play..."), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    board->addSeparator();
    QMenu *rotate = board->addMenu(QStringLiteral("Rotat&e"));
    rotate->setObjectName(QStringLiteral("RecordBoardRotateMenu"));
    board->addSeparator();
    add(board, "RecordCopyLin", QStringLiteral("Copy &LIN"));
    add(board, "RecordCopyHandviewerLink", QStringLiteral("Copy &Handviewer Link"));

    // The seat to sit South, for the selected board or every board.
    for (const auto &[suffix, caption] : RotateChoices) {
        bar->addItem(rotate, QStringLiteral("RecordBoardRotate") + QLatin1String(suffix), caption);
        bar->addItem(rotateAll, QStringLiteral("RecordRotate") + QLatin1String(suffix), caption);
    }
}

// New and Open are the application's: it makes the windows.
void HandRecordWindow::AddMenuHandlers()
{
    MenuHandlers &handlers = menuHandlers();
    // Commands return nothing, so each is wrapped in a handler that reports it handled the item.
    // The condition goes with it as given.
    auto add = [&handlers](const char *name, auto command, MenuHandlers::Handler condition = nullptr) {
        handlers.add(
            QString::fromLatin1(name),
            [command] {
                command();
                return true;
            },
            std::move(condition));
    };
    // These conditions are shared by several items below: a selected board, a non-empty record,
    // and a selected board with a complete deal.
    const auto boardSelected = [this] { return currentBoard() >= 0; };
    const auto hasBoards = [this] { return !m_record.boards.isEmpty(); };
    const auto completeDeal = [this] { return selectedCompleteDeal().has_value(); };
    // The selected board's text, put on the clipboard.
    auto copy = [this](QString (*text)(const RecordBoard &)) {
        return [this, text] {
            if (const RecordBoard *board = selectedBoard())
                QGuiApplication::clipboard()->setText(text(*board));
        };
    };

    add("RecordSave", [this] { save(); });
    add("RecordSaveAs", [this] { saveAs(); });
    add("RecordProperties", [this] { askProperties(); });
    add("RecordPrint", [this] { output(Output::Print); }, hasBoards);
    add("RecordExportPdf", [this] { output(Output::Pdf); }, hasBoards);
    add("RecordPrintPreview", [this] { output(Output::Preview); }, hasBoards);
    for (int count : HandRecordPrinter::perPageChoices()) {
        // The handler only records the count; the action group moves the check mark.
        handlers.add(QStringLiteral("RecordPerPage%1").arg(count), [this, count] {
            m_printSettings.perPage = count;
            return true;
        });
    }
    add("RecordPaperA4", [this] { m_printSettings.paper = QPageSize::A4; });
    add("RecordPaperLetter", [this] { m_printSettings.paper = QPageSize::Letter; });
    add("RecordBlackAndWhite", [this] {
        // Black and white takes its style from the item's check mark as it stands when the handler
        // runs: outline suits when checked, coloured ones when not.
        const bool mono = m_menuBar->item(QStringLiteral("RecordBlackAndWhite"))->isChecked();
        m_printSettings.diagram.suits = mono ? SuitStyle::Outline : SuitStyle::Colour;
    });
    for (const auto &item : LayoutItems) {
        const HandRecordPrinter::Layout kind = std::get<0>(item);
        handlers.add(QLatin1String(std::get<1>(item)), [this, kind] {
            m_printSettings.layout = kind;
            return true;
        });
    }
    for (int seat : Deck::Clockwise) {
        const QString name = QStringLiteral("RecordHide") + Deck::seatLetter(seat);
        // Each seat's item sets or clears that seat's bit in the hidden hands, following its check
        // mark.
        handlers.add(name, [this, seat, name] {
            if (m_menuBar->item(name)->isChecked())
                m_printSettings.diagram.hidden |= seatBit(seat);
            else
                m_printSettings.diagram.hidden &= ~seatBit(seat);
            return true;
        });
    }
    add("RecordExportLin", [this] { exportLin(); });
    add("RecordClose", [this] { close(); });

    // Bidding, the box is where the focus stays: what an undo did to the
    // auction is said there.
    auto bidding = [this] { return m_bidding->isAncestorOf(QApplication::focusWidget()); };
    add("RecordUndo", [this, bidding] {
        // The undo text is read before undo(), since afterwards the stack names the step before
        // it.
        const QString what = m_undo.undoText();
        m_undo.undo();
        if (bidding())
            m_bidding->announceTurn(QStringLiteral("Undone: %1.").arg(what));
    }, [this] { return m_undo.canUndo(); });
    add("RecordRedo", [this, bidding] {
        const QString what = m_undo.redoText();
        m_undo.redo();
        if (bidding())
            m_bidding->announceTurn(QStringLiteral("Redone: %1.").arg(what));
    }, [this] { return m_undo.canRedo(); });

    add("RecordAnalyseAll", [this] { analyseAll(false); });
    add("RecordAnalyseBoard", [this] { analyseBoard(); }, boardSelected);
    add("RecordAnalyseAllAgain", [this] { analyseAll(true); });
    // Cancel is offered only while a batch runs.
    add("RecordCancelAnalysis", [this] { cancelAnalysis(); }, [this] { return m_batch.running(); });

    add("RecordAddShownDeal", [this] { emit shownDealWanted(); });
    add(
        "RecordShowBoard",
        [this] {
            // A copy: whoever shows it may ask the user first.
            if (const RecordBoard *board = selectedBoard())
                emit showBoardRequested(RecordBoard(*board));
        },
        completeDeal);
    add("RecordDealRandom", [this] {
        DealRandomDialog::Choice start;
        // The dialog proposes the number after the highest in the record as the first board's
        // number.
        start.firstBoard = nextNumber();
        DealRandomDialog::ask(this, start, [this](const DealRandomDialog::Choice &choice) {
            dealRandomBoards(choice.count, choice.seed, choice.firstBoard);
        });
    });
    add(
        "RecordTypeDeal",
        [this] {
            const int index = currentBoard();
            if (index < 0)
                return;
            const auto deal = m_record.boards.at(index).deal();
            // The index is fixed when the dialog opens; setBoardDeal checks it against the record
            // again when the deal comes back. A board without a deal starts from an empty Deal.
            TypeDealDialog::ask(this, deal ? *deal : Deal{}, [this, index](const Deal &typed) { setBoardDeal(index, typed); });
        },
        boardSelected);
    add("RecordDelete", [this] { deleteBoard(); }, boardSelected);
    // Move Up needs a board above the current one, and Move Down one below it.
    add("RecordMoveUp", [this] { moveBoard(-1); }, [this] { return currentBoard() > 0; });
    add("RecordMoveDown", [this] { moveBoard(1); },
        [this] { return currentBoard() >= 0 && currentBoard() + 1 < m_record.boards.size(); });
    add(
        "RecordCopyDiagram",
        [this] {
            if (const RecordBoard *board = selectedBoard())
                DiagramCommands::copyDiagram(*board);
        },
        boardSelected);
    add("RecordSaveDiagramAs", [this] { saveDiagramAs(); }, boardSelected);
    add("RecordOpeningLeads", [this] { openLeadsWindow(); }, completeDeal);
    add("RecordPlay", [this] { openPlayWindow(); }, completeDeal);
    for (const auto &choice : RotateChoices) {
        const QString name = QLatin1String(choice.first);
        // The seat's letter names it; 0 for each board's declarer.
        const int seat = name == QLatin1String("Declarer") ? 0 : Deck::seatOfLetter(name.left(1));
        handlers.add(
            QStringLiteral("RecordBoardRotate") + name,
            [this, seat] {
                // The board item rotates just the current board. The record item below lists every
                // index and rotates them all in one undoable step.
                rotateBoards({currentBoard()}, seat, QStringLiteral("Rotate Board"));
                return true;
            },
            boardSelected);
        handlers.add(
            QStringLiteral("RecordRotate") + name,
            [this, seat] {
                QList<int> all;
                for (int i = 0; i < m_record.boards.size(); ++i)
                    all << i;
                rotateBoards(all, seat, QStringLiteral("Rotate Record"));
                return true;
            },
            hasBoards);
    }
    add("RecordCopyLin", copy([](const RecordBoard &board) { return Lin::boardToLin(board); }), boardSelected);
    add("RecordCopyHandviewerLink", copy([](const RecordBoard &board) {
            // The link is copied in its encoded form, as it would be pasted into a browser.
            return QString::fromLatin1(Lin::handviewerUrl(board).toEncoded());
        }),
        boardSelected);
}

QString HandRecordWindow::displayName() const
{
    // A record with no file of its own but imported from LIN is named after the LIN file; with
    // neither, it gets the window's "Untitled n" number.
    const QString file = !m_path.isEmpty() ? m_path : m_importedFrom;
    return file.isEmpty() ? QStringLiteral("Untitled %1").arg(m_untitledNumber) : QFileInfo(file).fileName();
}

const RecordBoard *HandRecordWindow::selectedBoard() const
{
    const int index = currentBoard();
    // The pointer is into m_record's boards, so it is used at once and not kept past the next
    // change of the record.
    return index >= 0 ? &m_record.boards.at(index) : nullptr;
}

std::optional<Deal> HandRecordWindow::selectedCompleteDeal() const
{
    const RecordBoard *board = selectedBoard();
    // No selection gives nullopt, as does a board for which completeDeal finds no full deal.
    return board ? RecordAnalysisBatch::completeDeal(*board) : std::nullopt;
}

void HandRecordWindow::apply(const QString &what, const HandRecord &after, int selectAfter)
{
    // QUndoStack::push calls the command's redo at once, so the record changes here. The command
    // holds the records before and after and the selection for each, and the callback hands a
    // record to takeRecord.
    m_undo.push(new RecordChange([this](const HandRecord &record, int select) { takeRecord(record, select); }, what,
                                 m_record, after, currentBoard(), selectAfter));
}

void HandRecordWindow::updateTitle()
{
    // "[*]" is where Qt puts the modified mark, which is shown whenever the stack is not at its
    // clean index.
    setWindowTitle(displayName() + QStringLiteral("[*]"));
    setWindowFilePath(m_path);
    setWindowModified(!m_undo.isClean());
}

void HandRecordWindow::showSelected()
{
    const RecordBoard *board = selectedBoard();
    // The diagram gets its own copy of the board, or nothing. The bidding box and an open leads
    // window get the pointer, or null.
    m_diagram->setBoard(board ? std::optional<RecordBoard>(*board) : std::nullopt);
    m_bidding->showBoard(board);
    if (m_leads)
        m_leads->showBoard(board);
}

void HandRecordWindow::enableItems()
{
    m_menuBar->enableItems();
}

bool HandRecordWindow::openFile(const QString &path)
{
    const RecordFile::ReadResult result = RecordFile::read(path);
    // A failed read leaves the open record, its path and its undo history as they were.
    if (!result.ok()) {
        m_toolkit.messageBox(result.error);
        return false;
    }
    // The history is cleared before the new record goes in, and the stack is marked clean after,
    // so the loaded record is neither undoable nor shown as modified.
    m_undo.clear();
    if (result.format == RecordFile::Format::Lin) {
        // The record is PBN now: saving it must not overwrite the LIN file.
        m_path.clear();
        m_importedFrom = QFileInfo(path).absoluteFilePath();
    } else {
        m_path = QFileInfo(path).absoluteFilePath();
        m_importedFrom.clear();
    }
    // The first board is selected, or none when the file has no boards.
    takeRecord(result.record, result.record.boards.isEmpty() ? -1 : 0);
    m_undo.setClean();
    updateTitle();
    tellProblems(path, result.problems);
    return true;
}

void HandRecordWindow::tellProblems(const QString &path, const QList<PbnFile::Problem> &problems)
{
    if (problems.isEmpty())
        return;
    const qsizetype count = problems.size();
    QString text = QStringLiteral("\"%1\" has %2; every board that could be read is shown.")
                       .arg(QFileInfo(path).fileName(),
                            count == 1 ? QStringLiteral("a problem") : QStringLiteral("%1 problems").arg(count));
    // With 25 problems the first 20 are listed, followed by "(and 5 more)".
    text += u'\n' + PbnFile::problemList(problems.mid(0, ListedProblems));
    if (count > ListedProblems)
        text += QStringLiteral("\n(and %1 more)").arg(count - ListedProblems);
    m_toolkit.messageBox(text);
}

int HandRecordWindow::currentBoard() const
{
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    // -1 when the list has no current index, which every "board selected" condition tests for.
    return current.isValid() ? current.row() : -1;
}

void HandRecordWindow::selectBoard(int index)
{
    // An index out of range clears the current row and updates the views and items here.
    if (index < 0 || index >= m_record.boards.size()) {
        m_list->selectionModel()->clearCurrentIndex();
        showSelected();
        enableItems();
        return;
    }
    // Selecting the whole row keeps the single-row selection in step with the current index, and
    // the row is scrolled into view.
    m_list->selectionModel()->setCurrentIndex(m_model->index(index, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(m_model->index(index, 0));
}

void HandRecordWindow::takeRecord(const HandRecord &record, int select)
{
    // Most steps change one board: only its row is read again, which keeps
    // a call in a long record within a frame.
    int first = 0;
    int last = -1;
    // With an equal number of boards, first and last bracket the boards that differ: only board 4
    // of 10 changed gives 4 to 4. With none changed, first stays at the count and last at -1, so
    // refresh reads nothing. A different count keeps 0 to -1, and every row is read again.
    if (record.boards.size() == m_record.boards.size()) {
        first = int(record.boards.size());
        for (int i = 0; i < record.boards.size(); ++i) {
            if (!(record.boards.at(i) == m_record.boards.at(i))) {
                first = qMin(first, i);
                last = i;
            }
        }
    }
    // The record is replaced before refresh, since the model reads through its pointer to
    // m_record.
    m_record = record;
    // The version moves with every record taken, so problem answers worked out for an older record
    // stop counting as ready.
    ++m_recordVersion;
    m_model->refresh(first, last);
    selectBoard(select);
    showSelected();
    enableItems();
}

int HandRecordWindow::nextNumber() const
{
    int highest = 0;
    for (const RecordBoard &board : m_record.boards)
        highest = qMax(highest, board.number());
    // An empty record, or one whose boards all have numbers of 0 or less, starts at 1.
    return highest + 1;
}

QList<std::pair<QString, QString>> HandRecordWindow::recordTags() const
{
    QList<std::pair<QString, QString>> tags;
    // Only Event, Site and Date are carried over, and only when recordValue gives a non-empty
    // value; new boards get these tags.
    for (const char *name : {"Event", "Site", "Date"}) {
        const QString value = BoardFacts::recordValue(m_record, QLatin1String(name));
        if (!value.isEmpty())
            tags.append({QLatin1String(name), value});
    }
    return tags;
}

void HandRecordWindow::addBoard(const Deal &deal)
{
    HandRecord after = m_record;
    RecordBoard board = RecordBoard::fresh(nextNumber(), deal, after.lineEnd());
    for (const auto &[name, value] : recordTags())
        board.setValue(name, value);
    after.append(board);
    // The new board is the last, so the selection moves to it.
    apply(QStringLiteral("Add Board"), after, int(after.boards.size()) - 1);
}

void HandRecordWindow::dealRandomBoards(int count, std::optional<quint64> key, std::optional<int> firstNumber)
{
    HandRecord after = m_record;
    // The key given is passed on unchanged, present or not. Numbering starts from the dialog's
    // first number, or the next free number when none is given.
    RandomBoards dealt(key, firstNumber.value_or(nextNumber()), recordTags(), after.lineEnd());
    for (int i = 0; i < count; ++i)
        after.append(dealt.next());
    // The first new board sits at the old board count, so it is the one selected.
    apply(QStringLiteral("Deal Random Boards"), after, int(m_record.boards.size()));
}

void HandRecordWindow::appendBoards(const QList<RecordBoard> &boards, const QString &what)
{
    // Nothing to add makes no undo step.
    if (boards.isEmpty())
        return;
    HandRecord after = m_record;
    for (const RecordBoard &board : boards)
        after.append(board);
    apply(what, after, int(m_record.boards.size()));
}

void HandRecordWindow::deleteBoard()
{
    const int index = currentBoard();
    if (index < 0)
        return;
    HandRecord after = m_record;
    after.boards.removeAt(index);
    // The same position stays selected, or the new last board when the last was deleted: deleting
    // index 4 of 5 selects 3. Deleting the only board gives -1, which clears the selection.
    apply(QStringLiteral("Delete Board"), after, qMin(index, int(after.boards.size()) - 1));
}

void HandRecordWindow::moveBoard(int delta)
{
    const int index = currentBoard();
    const int target = index + delta;
    if (index < 0 || target < 0 || target >= m_record.boards.size())
        return;
    HandRecord after = m_record;
    // The board that ends last must end in an empty line for the next one.
    after.boards.swapItemsAt(index, target);
    // Every board but the last is made to end in an empty line, whichever two boards were swapped.
    for (qsizetype i = 0; i + 1 < after.boards.size(); ++i)
        after.boards[i].endWithEmptyLine(after.lineEnd());
    apply(delta < 0 ? QStringLiteral("Move Up") : QStringLiteral("Move Down"), after, target);
}

void HandRecordWindow::setBoardNumber(int index, int number)
{
    // An index out of range, or a number the board already has, makes no step.
    if (index < 0 || index >= m_record.boards.size() || m_record.boards.at(index).number() == number)
        return;
    const int dealer = Deck::dealerOfBoard(number);
    const Deck::Vulnerability vulnerability = Deck::vulnerabilityOfBoard(number);
    const RecordBoard &before = m_record.boards.at(index);
    bool usual = false;
    // The question is asked only when the board's dealer or vulnerability differs from the usual
    // ones for the new number. Keep, or no question, leaves usual false, so only the number
    // changes.
    if (before.dealer() != dealer || before.vulnerability() != vulnerability) {
        MessageDialogRequest request;
        request.title = QStringLiteral("Board Number");
        request.message = QStringLiteral("Set the dealer and vulnerability of board %1 as usual for that number?")
                              .arg(number);
        request.explanation = QStringLiteral("Board %1 is dealt by %2, vulnerable: %3.")
                                  .arg(number)
                                  .arg(Deck::seatName(dealer), Deck::vulnerabilityText(vulnerability));
        request.icon = MessageDialogRequest::Icon::Question;
        request.actionCaption = QStringLiteral("Set");
        request.cancelCaption = QStringLiteral("Keep");
        request.cancelVisible = true;
        usual = m_toolkit.messageDialog(request) == DialogButton::Action;
    }
    // The change is made from the record as it is after the question: an
    // analysis may have kept its figures meanwhile.
    if (index >= m_record.boards.size())
        return;
    HandRecord after = m_record;
    RecordBoard &board = after.boards[index];
    board.setNumber(number);
    if (usual) {
        board.setDealer(dealer);
        board.setVulnerability(vulnerability);
    }
    apply(QStringLiteral("Board Number"), after, index);
}

void HandRecordWindow::setBoardDealer(int index, int seat)
{
    // Setting the dealer the board already has makes no undo step.
    if (index < 0 || index >= m_record.boards.size() || m_record.boards.at(index).dealer() == seat)
        return;
    HandRecord after = m_record;
    after.boards[index].setDealer(seat);
    apply(QStringLiteral("Dealer"), after, index);
}

void HandRecordWindow::setBoardVulnerability(int index, Deck::Vulnerability vulnerability)
{
    // An unchanged vulnerability makes no undo step.
    if (index < 0 || index >= m_record.boards.size() || m_record.boards.at(index).vulnerability() == vulnerability)
        return;
    HandRecord after = m_record;
    after.boards[index].setVulnerability(vulnerability);
    apply(QStringLiteral("Vulnerability"), after, index);
}

void HandRecordWindow::setBoardDeal(int index, const Deal &deal)
{
    // Typing in the deal the board already has makes no undo step.
    if (index < 0 || index >= m_record.boards.size() || m_record.boards.at(index).deal() == deal)
        return;
    HandRecord after = m_record;
    after.boards[index].setDeal(deal);
    apply(QStringLiteral("Type Deal"), after, index);
}

void HandRecordWindow::setBoardAuction(int index, const Auction &auction, const QString &what)
{
    if (index < 0 || index >= m_record.boards.size())
        return;
    HandRecord after = m_record;
    // The auction is written into the copy and then compared, so an edit that leaves the board as
    // it was makes no undo step.
    BiddingBox::writeAuction(after.boards[index], auction);
    if (after.boards.at(index) == m_record.boards.at(index))
        return;
    apply(what, after, index);
}

void HandRecordWindow::rotateBoards(const QList<int> &indexes, int south, const QString &what)
{
    // One entry per board, 0 meaning not turned. Indexes out of range are skipped.
    QList<int> turns(m_record.boards.size(), 0);
    int turned = 0;
    int withoutDeclarer = 0;
    for (int index : indexes) {
        if (index < 0 || index >= m_record.boards.size())
            continue;
        int seat = south;
        // South 0 means each board's declarer, taken from its recorded contract. A board with no
        // such contract is counted and left as it was.
        if (seat == 0) {
            const std::optional<Contract> contract = RecordedPlay::contract(m_record.boards.at(index));
            if (!contract) {
                ++withoutDeclarer;
                continue;
            }
            seat = contract->declarer;
        }
        turns[index] = Rotation::turnsToSouth(seat);
        if (turns[index] != 0)
            ++turned;
    }
    const QString who = south != 0 ? Deck::seatName(south) : QStringLiteral("declarer");
    QString said = turned == 0 ? QStringLiteral("No board needed turning for %1 to sit South.").arg(who)
        : turned == 1          ? QStringLiteral("1 board turned so that %1 sits South.").arg(who)
                               : QStringLiteral("%1 boards turned so that %2 sits South.").arg(QString::number(turned), who);
    if (withoutDeclarer == 1)
        said += QStringLiteral(" 1 board has no contract with a declarer and is as it was.");
    else if (withoutDeclarer > 1)
        said += QStringLiteral(" %1 boards have no contract with a declarer and are as they were.").arg(withoutDeclarer);
    // The status message is shown even when nothing turned; only then no undo step is made.
    statusBar()->showMessage(said);
    if (turned == 0)
        return;
    HandRecord after = m_record;
    Rotation::turnBoards(after.boards, turns);
    // The selection stays on the current board, whose hands are now turned.
    apply(what, after, currentBoard());
}

void HandRecordWindow::analyseAll(bool again)
{
    const QList<int> boards = RecordAnalysisBatch::boardsToAnalyse(m_record, again);
    if (boards.isEmpty()) {
        // An empty record and a record already fully analysed get different messages, and no batch
        // starts.
        statusBar()->showMessage(m_record.boards.isEmpty()
                                     ? QStringLiteral("There are no boards to analyse.")
                                     : QStringLiteral("Every board with four hands has its analysis already."));
        return;
    }
    startAnalysis(boards);
}

void HandRecordWindow::analyseBoard()
{
    const int index = currentBoard();
    if (index < 0)
        return;
    // A board without all four hands is refused with a message rather than sent to the solver.
    if (!selectedCompleteDeal()) {
        statusBar()->showMessage(QStringLiteral("Board %1 does not have all four hands.")
                                     .arg(m_record.boards.at(index).number()));
        return;
    }
    startAnalysis({index});
}

void HandRecordWindow::startAnalysis(const QList<int> &boards)
{
    // A running batch is cancelled first. That keeps the figures it already had and ends its
    // progress display before the new batch shows its own.
    cancelAnalysis();
    const QList<Deal> deals = m_analysis.start(m_record, boards);
    // The bar counts the deals that start returns, one per board.
    m_progress->setRange(0, int(deals.size()));
    m_progress->setValue(0);
    m_timeLeft->clear();
    m_progress->show();
    m_timeLeft->show();
    m_cancel->show();
    statusBar()->clearMessage();
    m_batch.start(deals);
    // Enables Cancel Analysis now that a batch is running.
    enableItems();
}

void HandRecordWindow::takeAnalysis(int index, const DoubleDummy::Analysis &analysis)
{
    // Answers come in bursts: they are kept together, once the batch's
    // signals have all been handled.
    if (m_analysis.take(index, analysis))
        QMetaObject::invokeMethod(this, [this] { keepAnalyses(); }, Qt::QueuedConnection);
}

void HandRecordWindow::keepAnalyses()
{
    const std::optional<HandRecord> after = m_analysis.keep(m_record);
    // When keep gives no record there is nothing to keep, and no undo step is made.
    if (!after)
        return;
    const int current = currentBoard();
    // The current board stays selected both before and after, so an analysis that lands while the
    // user works does not move the selection.
    m_undo.push(new RecordChange([this](const HandRecord &record, int select) { takeRecord(record, select); },
                                 QStringLiteral("Analysis"), m_record, *after, current, current, m_analysis.run()));
}

void HandRecordWindow::showAnalysisProgress()
{
    m_progress->setValue(m_batch.done());
    // A negative estimate leaves the label empty, as timeText gives.
    m_timeLeft->setText(timeText(m_batch.secondsLeft()));
}

void HandRecordWindow::cancelAnalysis()
{
    // Nothing runs, so nothing is cancelled and nothing is ended.
    if (!m_batch.running())
        return;
    m_batch.cancel();
    endAnalysis(true);
}

void HandRecordWindow::endAnalysis(bool cancelled)
{
    // Figures still waiting are kept first, so the end message and any print that follows see
    // them.
    keepAnalyses();
    m_progress->hide();
    m_timeLeft->hide();
    m_cancel->hide();
    statusBar()->showMessage(m_analysis.endText(m_batch.done(), cancelled));
    enableItems();
    const QString failures = m_analysis.failureMessage();
    if (!failures.isEmpty())
        m_toolkit.messageBox(failures);
    // A print waiting for its figures goes once they are all in; cancelled,
    // it is dropped with the analysis.
    const Output waiting = std::exchange(m_afterAnalysis, Output::None);
    if (!cancelled && waiting != Output::None)
        produce(waiting);
}

void HandRecordWindow::output(Output what)
{
    // Only whole boards print their tables and par.
    const QList<int> unanalysed = m_printSettings.layout == HandRecordPrinter::Layout::Boards
        ? RecordAnalysisBatch::boardsToAnalyse(m_record, false)
        : QList<int>();
    if (unanalysed.isEmpty()) {
        produce(what);
        return;
    }
    const qsizetype count = unanalysed.size();
    MessageDialogRequest request;
    request.title = what == Output::Pdf ? QStringLiteral("Export PDF") : QStringLiteral("Print");
    request.message = count == 1 ? QStringLiteral("Analyse 1 board first?")
                                 : QStringLiteral("Analyse %1 boards first?").arg(count);
    request.explanation = (count == 1 ? QStringLiteral("1 board has no double-dummy table and par yet; ")
                                      : QStringLiteral("%1 boards have no double-dummy table and par yet; ").arg(count))
                          + QStringLiteral("without analysis they are printed without them.");
    request.icon = MessageDialogRequest::Icon::Question;
    request.actionCaption = QStringLiteral("Analyse");
    request.alternateCaption = QStringLiteral("Print without");
    request.alternateVisible = true;
    request.cancelVisible = true;
    switch (m_toolkit.messageDialog(request)) {
    case DialogButton::Action:
        // startAnalysis cancels any running batch, which clears m_afterAnalysis, so the wish is
        // set only after the new batch starts.
        startAnalysis(unanalysed);
        m_afterAnalysis = what;
        break;
    case DialogButton::Alternate:
        produce(what);
        break;
    case DialogButton::Cancel:
        break;
    }
}

void HandRecordWindow::produce(Output what)
{
    // Layouts with answers need them worked out for the current record and layout first;
    // solveProblems calls produce again once they are.
    if (HandRecordPrinter::hasAnswers(m_printSettings.layout) && !answersReady()) {
        solveProblems(what);
        return;
    }
    switch (what) {
    case Output::Print:
        DiagramCommands::printRecord(m_toolkit, m_record, printTitle(), outputSettings(), this);
        break;
    case Output::Pdf:
        exportPdf();
        break;
    case Output::Preview:
        // The preview asks for settings through a function, so each redraw reads them as they are.
        // Its layout controls change them through setPrintSettings, which also keeps the menu's
        // check marks in step.
        DiagramCommands::previewRecord(
            m_toolkit, m_record, printTitle(), [this] { return outputSettings(); },
            [this](QWidget *parent, std::function<void()> redraw) {
                auto *controls = new PrintLayoutControls(m_printSettings, parent);
                connect(controls, &PrintLayoutControls::changed, this,
                        [this, redraw = std::move(redraw)](const DiagramCommands::PrintSettings &settings) {
                            setPrintSettings(settings);
                            redraw();
                        });
                return controls;
            },
            this);
        break;
    case Output::None:
        break;
    }
}

bool HandRecordWindow::answersReady() const
{
    // Answers count only when they were made for the layout now chosen and the record as it now
    // is.
    return m_solved && m_solved->layout == m_printSettings.layout && m_solved->recordVersion == m_recordVersion;
}

DiagramCommands::PrintSettings HandRecordWindow::outputSettings() const
{
    DiagramCommands::PrintSettings settings = m_printSettings;
    if (answersReady())
        settings.answers = m_solved->answers;
    return settings;
}

void HandRecordWindow::solveProblems(Output what)
{
    using namespace DoubleDummy::ProblemAnswers;
    // Only one set of problems is worked out at a time; a second print while it runs starts no
    // second solver.
    if (m_problems)
        return;   // the answers under way are printed when they come
    const HandRecordPrinter::Layout layout = m_printSettings.layout;
    const HandRecordPrinter printer(m_record.boards, QString(), m_printSettings.perPage, m_printSettings.diagram, layout);
    QList<int> indexes;
    QList<Problem> problems;
    for (int i = 0; i < m_record.boards.size(); ++i) {
        // Boards the printer leaves out set no problem. indexes keeps each problem's board, so
        // answer i goes back to board indexes[i].
        if (printer.leftOut().contains(i))
            continue;
        indexes << i;
        // The contract is dereferenced without a check, so every board the printer keeps is taken
        // to have one.
        problems << problemOf(m_record.boards.at(i), *AuctionTable::boardContract(m_record.boards.at(i)));
    }
    if (problems.isEmpty()) {
        // No board sets the problem: the pages say which are left out.
        m_solved = SolvedProblems{layout, m_recordVersion, {}};
        produce(what);
        return;
    }
    const Kind kind = layout == HandRecordPrinter::Layout::LeadProblems ? Kind::Leads : Kind::Declarer;
    m_problems = std::make_unique<Solver>(m_solver, kind, m_printSettings.diagram.suits);
    const quint64 version = m_recordVersion;
    // The layout, version and board indexes are captured as they were when the work began, so the
    // answers are filed against that record.
    connect(m_problems.get(), &Solver::finished, this, [this, what, layout, version, indexes] {
        // One answer list per board of the record as it is now; boards that set no problem keep
        // empty lists.
        QList<QStringList> answers(m_record.boards.size());
        for (int i = 0; i < indexes.size(); ++i)
            answers[indexes.at(i)] = m_problems->answers().value(i);
        const QString error = m_problems->error();
        // Deleted once its signal has been handled.
        m_problems.release()->deleteLater();
        statusBar()->clearMessage();
        if (!error.isEmpty())
            m_toolkit.messageBox(QStringLiteral("The solver could not answer every problem: %1").arg(error));
        // A problem the solver could not answer has its answer page all the same.
        m_solved = SolvedProblems{layout, version, answers};
        // If the record or layout changed meanwhile, the answers are kept but not printed, and the
        // user is told to print again.
        if (answersReady())
            produce(what);
        else
            statusBar()->showMessage(QStringLiteral("The hand record or its layout changed while the answers were "
                                                    "worked out: print again for the new answers."));
    });
    statusBar()->showMessage(problems.size() == 1 ? QStringLiteral("Working out the answer of 1 problem...")
                                                  : QStringLiteral("Working out the answers of %1 problems...")
                                                        .arg(problems.size()));
    m_problems->start(problems);
}

void HandRecordWindow::setPrintSettings(const DiagramCommands::PrintSettings &settings)
{
    // The settings come from the preview's controls, so the menu's check marks are set to match
    // them.
    m_printSettings = settings;
    m_menuBar->item(QStringLiteral("RecordPerPage%1").arg(settings.perPage))->setChecked(true);
    m_menuBar->item(settings.paper == QPageSize::Letter ? QStringLiteral("RecordPaperLetter")
                                                        : QStringLiteral("RecordPaperA4"))
        ->setChecked(true);
    m_menuBar->item(QStringLiteral("RecordBlackAndWhite"))->setChecked(settings.diagram.suits == SuitStyle::Outline);
    for (const auto &[kind, name, caption] : LayoutItems) {
        if (kind == settings.layout)
            m_menuBar->item(QLatin1String(name))->setChecked(true);
    }
    for (int seat : Deck::Clockwise)
        m_menuBar->item(QStringLiteral("RecordHide") + Deck::seatLetter(seat))->setChecked(settings.diagram.hidden & seatBit(seat));
}

void HandRecordWindow::askProperties()
{
    // What no board tells is the export's "not known", as the dialog gives it back.
    auto value = [this](const char *tag, const char *unknown) {
        const QString known = BoardFacts::recordValue(m_record, QLatin1String(tag));
        return known.isEmpty() ? QLatin1String(unknown) : known;
    };
    // Values no board gives start as the export's placeholders; since only changed fields are
    // written, an untouched placeholder is never written into the boards.
    const RecordPropertiesDialog::Values start{value("Event", "?"), value("Site", "?"), value("Date", "????.??.??")};
    RecordPropertiesDialog::ask(this, start, [this, start](const RecordPropertiesDialog::Values &values) {
        // Only what the user changed is written: boards of different days
        // keep their own dates when only the event is renamed.
        QList<std::pair<QString, QString>> tags;
        if (values.event != start.event)
            tags.append({QStringLiteral("Event"), values.event});
        if (values.site != start.site)
            tags.append({QStringLiteral("Site"), values.site});
        if (values.date != start.date)
            tags.append({QStringLiteral("Date"), values.date});
        setRecordTags(tags);
    });
}

void HandRecordWindow::setRecordTags(const QList<std::pair<QString, QString>> &tags)
{
    HandRecord after = m_record;
    bool changed = false;
    for (RecordBoard &board : after.boards) {
        for (const auto &[name, value] : tags) {
            // A board that lacks the tag gets it, even when its value would compare equal to the
            // new one.
            if (board.value(name) != value || !board.hasTag(name)) {
                board.setValue(name, value);
                changed = true;
            }
        }
    }
    // No board changed means no undo step.
    if (changed)
        apply(QStringLiteral("Properties"), after, currentBoard());
}

void HandRecordWindow::openLeadsWindow()
{
    // The window is made once, as a child of this one, and shown the selected board. Later
    // selections reach it through showSelected.
    if (!m_leads) {
        m_leads = new OpeningLeadsWindow(m_solver, this);
        m_leads->showBoard(selectedBoard());
    }
    m_leads->show();
    m_leads->raise();
    m_leads->activateWindow();
}

// The selected board, played in a window of its own; another board chosen
// later is played in the same window when asked for.
void HandRecordWindow::openPlayWindow()
{
    const RecordBoard *board = selectedBoard();
    if (!board)
        return;
    // The play window is made once and reused; the board is handed to it by reference each time.
    if (!m_play)
        m_play = new PlayWindow(m_solver, this);
    m_play->setBoard(*board);
    m_play->show();
    m_play->raise();
    m_play->activateWindow();
}

void HandRecordWindow::exportPdf()
{
    // An unsaved record goes to the documents folder under a file name made from its print title.
    // A saved one goes beside its file with the same base name, so club.pbn gives club.pdf.
    const QString base = m_path.isEmpty() ? QDir(Folders::documentsFolder()).filePath(BoardFacts::fileNameOf(printTitle()))
                                          : QFileInfo(m_path).path() + u'/' + QFileInfo(m_path).completeBaseName();
    DiagramCommands::exportPdf(m_toolkit, m_record, printTitle(), base + QStringLiteral(".pdf"), outputSettings());
}

void HandRecordWindow::saveDiagramAs()
{
    const RecordBoard *board = selectedBoard();
    if (!board)
        return;
    // Board 5 suggests "board-5.png"; a board without a number suggests "board.png".
    const QString name = board->number() > 0 ? QStringLiteral("board-%1.png").arg(board->number())
                                             : QStringLiteral("board.png");
    // Beside the record's file when it has one, otherwise in the documents folder.
    const QString folder = m_path.isEmpty() ? Folders::documentsFolder() : QFileInfo(m_path).path();
    // The command takes its own copy of the board before its dialogs open.
    DiagramCommands::saveDiagramAs(m_toolkit, *board, QDir(folder).filePath(name));
}

QString HandRecordWindow::printTitle() const
{
    return BoardFacts::recordTitle(m_record, displayName());
}

bool HandRecordWindow::writeTo(const QString &path)
{
    // Two boards of one number are often a typing slip; the file is saved
    // all the same, as the user may mean it.
    const QList<int> repeated = BoardListModel::repeatedNumbers(m_record);
    if (!repeated.isEmpty()) {
        QStringList numbers;
        for (int number : repeated)
            numbers << QString::number(number);
        m_toolkit.messageBox(
            (repeated.size() == 1 ? QStringLiteral("More than one board has the number %1.")
                                  : QStringLiteral("More than one board has each of the numbers %1."))
                .arg(numbers.join(QStringLiteral(", ")))
            + QStringLiteral(" The hand record is saved as it is; renumber a board in the list if it should "
                             "have a number of its own."));
    }
    // A failed write leaves the path and the modified state as they were, so the user can try
    // another place.
    const QString error = PbnFile::saveFile(path, m_record);
    if (!error.isEmpty()) {
        m_toolkit.messageBox(error);
        return false;
    }
    // Only after a successful write does the record take the new path and the saved state.
    m_path = QFileInfo(path).absoluteFilePath();
    m_undo.setClean();
    updateTitle();
    return true;
}

bool HandRecordWindow::save()
{
    // A record never saved, including one imported from LIN, asks for a name.
    return m_path.isEmpty() ? saveAs() : writeTo(m_path);
}

bool HandRecordWindow::saveAs()
{
    const QString suggested = m_path.isEmpty() ? suggestedPath(QStringLiteral(".pbn")) : m_path;
    const QString path = m_toolkit.saveFileName(QStringLiteral("Save Hand Record As"), suggested, PbnFilter);
    // A cancelled dialog gives an empty path and counts as not saved.
    return !path.isEmpty() && writeTo(path);
}

QString HandRecordWindow::suggestedPath(const QString &extension) const
{
    const QString source = !m_path.isEmpty() ? m_path : m_importedFrom;
    // An imported record suggests a name beside its source, so /x/club.lin gives /x/club.pbn.
    if (source.isEmpty())
        return QDir(Folders::documentsFolder()).filePath(displayName() + extension);
    const QFileInfo info(source);
    return info.dir().filePath(info.completeBaseName() + extension);
}

bool HandRecordWindow::exportLin()
{
    const QString path = m_toolkit.saveFileName(QStringLiteral("Export LIN"), suggestedPath(QStringLiteral(".lin")),
                                                QStringLiteral("LIN (*.lin);;All files (*)"));
    if (path.isEmpty())
        return false;
    // Exporting leaves the record's path and saved state alone: the LIN file is a copy, not where
    // the record lives.
    const QString error = SafeFile::write(path, Lin::handRecordToLin(m_record).toUtf8());
    if (!error.isEmpty()) {
        m_toolkit.messageBox(QStringLiteral("The hand record could not be exported to \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    return true;
}

void HandRecordWindow::closeEvent(QCloseEvent *event)
{
    // A record at its saved state closes without asking.
    if (m_undo.isClean()) {
        event->accept();
        return;
    }
    MessageDialogRequest request;
    request.title = QStringLiteral("Unsaved Changes");
    request.message = QStringLiteral("Do you want to save the changes to \"%1\"?").arg(displayName());
    request.explanation = QStringLiteral("Your changes are lost if you do not save them.");
    request.icon = MessageDialogRequest::Icon::Caution;
    request.actionCaption = QStringLiteral("Save");
    request.alternateCaption = QStringLiteral("Discard");
    request.alternateVisible = true;
    request.cancelVisible = true;
    switch (m_toolkit.messageDialog(request)) {
    case DialogButton::Action:
        // The window stays open if the save fails or its file dialog is cancelled.
        if (save())
            event->accept();
        else
            event->ignore();
        break;
    case DialogButton::Alternate:
        event->accept();
        break;
    case DialogButton::Cancel:
        event->ignore();
        break;
    }
}
