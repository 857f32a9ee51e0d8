#include "handrecordwindow.h"

#include "analysistags.h"
#include "boarddiagram.h"
#include "boardfacts.h"
#include "boardlistmodel.h"
#include "folders.h"
#include "handrecordprinter.h"
#include "leadspanel.h"
#include "lin.h"
#include "pbnfile.h"
#include "recordfile.h"
#include "randomdeal.h"
#include "safefile.h"
#include "toolkit.h"
#include "typedealdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUndoCommand>
#include <QVBoxLayout>

namespace {

const QString PbnFilter = QStringLiteral("Portable Bridge Notation (*.pbn);;All files (*)");
// Problems beyond these are counted, not listed: the message must fit.
constexpr int ListedProblems = 20;

// Dealer and vulnerability are chosen from a list, not typed.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    ChoiceDelegate(QStringList choices, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_choices(std::move(choices))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->addItems(m_choices);
        // A choice is the whole edit: it takes effect as it is made. Qt
        // makes the editor in a const function; its signals are not const.
        auto *self = const_cast<ChoiceDelegate *>(this);
        connect(combo, &QComboBox::activated, self, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList m_choices;
};

int g_untitled = 0;

}

// The diagram of the selected board.
class DiagramView : public QWidget {
public:
    explicit DiagramView(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("Diagram"));
        setAccessibleName(QStringLiteral("Board diagram"));
        // Reached with Tab after the list, so that a screen reader reads the
        // board's hands in words (its description).
        setFocusPolicy(Qt::TabFocus);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        setPalette(pal);
        // A board of short suits at the size of the window's own text.
        const QSizeF usual = BoardDiagram(RecordBoard::fresh(1, Deal())).size() * logicalDpiX()
            / BoardDiagram::UnitsPerInch;
        setMinimumSize(usual.toSize() + QSize(24, 24));
    }
    void setBoard(const std::optional<RecordBoard> &board)
    {
        m_board = board;
        setAccessibleDescription(board ? BoardFacts::spokenText(*board) : QStringLiteral("No board is selected."));
        update();
    }
    const std::optional<RecordBoard> &board() const { return m_board; }
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_board)
            return;
        QPainter painter(this);
        BoardDiagram(*m_board).paintCentred(painter, QRectF(rect()).adjusted(12, 12, -12, -12));
    }

private:
    std::optional<RecordBoard> m_board;
};

// One undoable change: the whole record before and after. Boards share
// their text with the copies, so a copy costs a pointer per board.
//
// The results of one analysis run arrive in many pieces; consecutive pieces
// of the same run make one step of undo.
class RecordChange : public QUndoCommand {
public:
    RecordChange(HandRecordWindow *window, const QString &what, HandRecord before, HandRecord after,
                 int selectBefore, int selectAfter, int analysisRun = 0)
        : QUndoCommand(what)
        , m_window(window)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_selectBefore(selectBefore)
        , m_selectAfter(selectAfter)
        , m_analysisRun(analysisRun)
    {
    }
    void undo() override { m_window->takeRecord(m_before, m_selectBefore); }
    void redo() override { m_window->takeRecord(m_after, m_selectAfter); }
    int id() const override { return m_analysisRun > 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *later = static_cast<const RecordChange *>(other);
        if (later->m_analysisRun != m_analysisRun)
            return false;
        m_after = later->m_after;
        m_selectAfter = later->m_selectAfter;
        return true;
    }

private:
    HandRecordWindow *m_window;
    HandRecord m_before;
    HandRecord m_after;
    int m_selectBefore;
    int m_selectAfter;
    int m_analysisRun;
};

HandRecordWindow::HandRecordWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_record(HandRecord::fresh())
{
    setObjectName(QStringLiteral("HandRecordWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing a hand record never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_model = new BoardListModel(this);
    m_model->setRecord(&m_record);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("BoardList"));
    m_list->setAccessibleName(QStringLiteral("Boards"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setItemDelegateForColumn(BoardListModel::Dealer,
                                     new ChoiceDelegate(BoardListModel::dealerChoices(), m_list));
    m_list->setItemDelegateForColumn(BoardListModel::Vulnerable,
                                     new ChoiceDelegate(BoardListModel::vulnerabilityChoices(), m_list));
    m_diagram = new DiagramView(this);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_list);
    splitter->addWidget(m_diagram);
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        showSelected();
        enableItems();
    });
    connect(m_model, &BoardListModel::editRequested, this, [this](int row, int column, int value) {
        switch (column) {
        case BoardListModel::Number: setBoardNumber(row, value); break;
        case BoardListModel::Dealer: setBoardDealer(row, value); break;
        case BoardListModel::Vulnerable: setBoardVulnerability(row, Deck::Vulnerability(value)); break;
        default: break;
        }
    });
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });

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
    connect(&m_batch, &DoubleDummy::BatchAnalysis::analysed, this,
            [this](int index, const DoubleDummy::Analysis &analysis) { takeAnalysis(index, analysis); });
    connect(&m_batch, &DoubleDummy::BatchAnalysis::progressed, this, [this] { showAnalysisProgress(); });
    connect(&m_batch, &DoubleDummy::BatchAnalysis::finished, this, [this] { endAnalysis(false); });

    buildMenus();
    g_untitled += 1;
    setWindowTitle(QStringLiteral("Untitled %1[*]").arg(g_untitled));
    resize(760, 420);
    enableItems();
}

HandRecordWindow::~HandRecordWindow()
{
    // The commands refer to this window; they go before it does.
    m_undo.clear();
}

void HandRecordWindow::buildMenus()
{
    auto add = [this](QMenu *menu, const char *name, const QString &caption, const QKeySequence &keys,
                      auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("HandRecordMenuBar"));

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    add(file, "RecordNew", QStringLiteral("&New"), QKeySequence::New, [this] { emit newRecordRequested(); });
    add(file, "RecordOpen", QStringLiteral("&Open..."), QKeySequence::Open, [this] { emit openRecordRequested(); });
    add(file, "RecordSave", QStringLiteral("&Save"), QKeySequence::Save, [this] { save(); });
    add(file, "RecordSaveAs", QStringLiteral("Save &As..."), QKeySequence::SaveAs, [this] { saveAs(); });
    addPrintItems(file);
    file->addSeparator();
    add(file, "RecordClose", QStringLiteral("&Close"), QKeySequence::Close, [this] { close(); });

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    QAction *undo = m_undo.createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("RecordUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_undo.createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("RecordRedo"));
    redo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    edit->addAction(undo);
    edit->addAction(redo);

    QMenu *analysis = bar->addMenu(QStringLiteral("&Analysis"));
    add(analysis, "RecordAnalyseAll", QStringLiteral("Analyse &All"), QKeySequence(QStringLiteral("Ctrl+Shift+A")),
        [this] { analyseAll(false); });
    m_boardActions << add(analysis, "RecordAnalyseBoard", QStringLiteral("Analyse &Board"),
                          QKeySequence(QStringLiteral("Ctrl+Shift+B")), [this] { analyseBoard(); });
    add(analysis, "RecordAnalyseAllAgain", QStringLiteral("Analyse All A&gain"), QKeySequence(),
        [this] { analyseAll(true); });
    analysis->addSeparator();
    add(analysis, "RecordCancelAnalysis", QStringLiteral("&Cancel Analysis"), QKeySequence(Qt::Key_Escape),
        [this] { cancelAnalysis(); });

    QMenu *board = bar->addMenu(QStringLiteral("&Board"));
    add(board, "RecordAddShownDeal", QStringLiteral("&Add the Deal Shown in the Main Window"), QKeySequence(),
        [this] { emit shownDealWanted(); });
    m_boardActions << add(board, "RecordShowBoard", QStringLiteral("&Show in the Main Window"), QKeySequence(),
                          [this] {
                              if (currentBoard() >= 0)
                                  emit showBoardRequested(m_record.boards.at(currentBoard()));
                          });
    add(board, "RecordDealRandom", QStringLiteral("Deal &Random Boards..."), QKeySequence(), [this] {
        if (const auto count = toolkit().askInteger(QStringLiteral("Deal Random Boards"),
                                                    QStringLiteral("How many boards?"), 16, 1, 10000))
            dealRandomBoards(*count);
    });
    m_boardActions << add(board, "RecordTypeDeal", QStringLiteral("&Type Deal..."),
                          QKeySequence(QStringLiteral("Ctrl+T")), [this] {
                              const int index = currentBoard();
                              if (index < 0)
                                  return;
                              const auto deal = m_record.boards.at(index).deal();
                              TypeDealDialog::ask(this, deal ? *deal : Deal{},
                                                  [this, index](const Deal &typed) { setBoardDeal(index, typed); });
                          });
    board->addSeparator();
    m_boardActions << add(board, "RecordDelete", QStringLiteral("&Delete"), QKeySequence::Delete,
                          [this] { deleteBoard(); });
    m_boardActions << add(board, "RecordMoveUp", QStringLiteral("Move &Up"), QKeySequence(QStringLiteral("Alt+Up")),
                          [this] { moveBoard(-1); });
    m_boardActions << add(board, "RecordMoveDown", QStringLiteral("Move Do&wn"),
                          QKeySequence(QStringLiteral("Alt+Down")), [this] { moveBoard(1); });
    addDiagramItems(board);
    board->addSeparator();
    add(board, "RecordOpeningLeads", QStringLiteral("&Opening Leads..."), QKeySequence(),
        [this] { openLeadsWindow(); });
    addLinActions(file, board);
}

void HandRecordWindow::addLinActions(QMenu *file, QMenu *board)
{
    // Export goes with the other ways of writing the record, above Close.
    auto *exportAction = new QAction(QStringLiteral("&Export LIN..."), this);
    exportAction->setObjectName(QStringLiteral("RecordExportLin"));
    connect(exportAction, &QAction::triggered, this, [this] { exportLin(); });
    const QList<QAction *> fileActions = file->actions();
    QAction *before = nullptr;
    for (qsizetype i = 0; i < fileActions.size(); ++i) {
        if (fileActions[i]->objectName() == QLatin1String("RecordClose"))
            before = i > 0 && fileActions[i - 1]->isSeparator() ? fileActions[i - 1] : fileActions[i];
    }
    file->insertAction(before, exportAction);

    board->addSeparator();
    auto copy = [this, board](const char *name, const QString &caption, auto text) {
        QAction *action = board->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, text] {
            const int index = currentBoard();
            if (index >= 0)
                QGuiApplication::clipboard()->setText(text(m_record.boards.at(index)));
        });
        m_boardActions << action;
    };
    copy("RecordCopyLin", QStringLiteral("Copy &LIN"), [](const RecordBoard &b) { return Lin::boardToLin(b); });
    copy("RecordCopyHandviewerLink", QStringLiteral("Copy &Handviewer Link"), [](const RecordBoard &b) {
        return QString::fromLatin1(Lin::handviewerUrl(b).toEncoded());
    });
}

bool HandRecordWindow::openFile(const QString &path)
{
    const RecordFile::ReadResult result = RecordFile::read(path);
    if (!result.ok()) {
        toolkit().messageBox(result.error);
        return false;
    }
    m_undo.clear();
    if (result.format == RecordFile::Format::Lin) {
        // The record is PBN now: saving it must not overwrite the LIN file.
        m_path.clear();
        m_importedFrom = QFileInfo(path).absoluteFilePath();
        setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*]"));
    } else {
        m_path = QFileInfo(path).absoluteFilePath();
        m_importedFrom.clear();
    }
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
    text += u'\n' + PbnFile::problemList(problems.mid(0, ListedProblems));
    if (count > ListedProblems)
        text += QStringLiteral("\n(and %1 more)").arg(count - ListedProblems);
    toolkit().messageBox(text);
}

int HandRecordWindow::currentBoard() const
{
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void HandRecordWindow::selectBoard(int index)
{
    if (index < 0 || index >= m_record.boards.size()) {
        m_list->selectionModel()->clearCurrentIndex();
        showSelected();
        enableItems();
        return;
    }
    m_list->selectionModel()->setCurrentIndex(m_model->index(index, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(m_model->index(index, 0));
}

void HandRecordWindow::takeRecord(const HandRecord &record, int select)
{
    m_record = record;
    m_model->refresh();
    selectBoard(select);
    showSelected();
    enableItems();
}

void HandRecordWindow::apply(const QString &what, const HandRecord &after, int selectAfter)
{
    m_undo.push(new RecordChange(this, what, m_record, after, currentBoard(), selectAfter));
}

void HandRecordWindow::updateTitle()
{
    const QString name = m_path.isEmpty() ? windowTitle().remove(QStringLiteral("[*]")) : QFileInfo(m_path).fileName();
    setWindowTitle(name + QStringLiteral("[*]"));
    setWindowFilePath(m_path);
    setWindowModified(!m_undo.isClean());
}

void HandRecordWindow::showSelected()
{
    const int index = currentBoard();
    m_diagram->setBoard(index >= 0 ? std::optional<RecordBoard>(m_record.boards.at(index)) : std::nullopt);
    showLeadsOfSelected();
}

void HandRecordWindow::enableItems()
{
    const int index = currentBoard();
    for (QAction *action : m_boardActions)
        action->setEnabled(index >= 0);
    for (QAction *action : m_recordActions)
        action->setEnabled(!m_record.boards.isEmpty());
    if (QAction *up = findChild<QAction *>(QStringLiteral("RecordMoveUp")))
        up->setEnabled(index > 0);
    if (QAction *down = findChild<QAction *>(QStringLiteral("RecordMoveDown")))
        down->setEnabled(index >= 0 && index + 1 < m_record.boards.size());
    if (QAction *cancel = findChild<QAction *>(QStringLiteral("RecordCancelAnalysis")))
        cancel->setEnabled(m_batch.running());
    if (QAction *show = findChild<QAction *>(QStringLiteral("RecordShowBoard"))) {
        const auto deal = index >= 0 ? m_record.boards.at(index).deal() : std::nullopt;
        show->setEnabled(deal && deal->isComplete());
    }
    if (QAction *leads = findChild<QAction *>(QStringLiteral("RecordOpeningLeads"))) {
        const auto deal = index >= 0 ? m_record.boards.at(index).deal() : std::nullopt;
        leads->setEnabled(deal && deal->isComplete());
    }
}

int HandRecordWindow::nextNumber() const
{
    int highest = 0;
    for (const RecordBoard &board : m_record.boards)
        highest = qMax(highest, board.number());
    return highest + 1;
}

void HandRecordWindow::addBoard(const Deal &deal)
{
    HandRecord after = m_record;
    after.append(RecordBoard::fresh(nextNumber(), deal, after.lineEnd()));
    apply(QStringLiteral("Add Board"), after, int(after.boards.size()) - 1);
}

void HandRecordWindow::dealRandomBoards(int count, std::optional<quint64> key)
{
    RandomDealer dealer(key);
    HandRecord after = m_record;
    int number = nextNumber();
    for (int i = 0; i < count; ++i)
        after.append(RecordBoard::fresh(number++, dealer.deal(), after.lineEnd()));
    apply(QStringLiteral("Deal Random Boards"), after, int(m_record.boards.size()));
}

void HandRecordWindow::deleteBoard()
{
    const int index = currentBoard();
    if (index < 0)
        return;
    HandRecord after = m_record;
    after.boards.removeAt(index);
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
    for (qsizetype i = 0; i + 1 < after.boards.size(); ++i)
        after.boards[i].endWithEmptyLine(after.lineEnd());
    apply(delta < 0 ? QStringLiteral("Move Up") : QStringLiteral("Move Down"), after, target);
}

void HandRecordWindow::setBoardNumber(int index, int number)
{
    if (index < 0 || index >= m_record.boards.size() || m_record.boards.at(index).number() == number)
        return;
    const int dealer = Deck::dealerOfBoard(number);
    const Deck::Vulnerability vulnerability = Deck::vulnerabilityOfBoard(number);
    const RecordBoard &before = m_record.boards.at(index);
    bool usual = false;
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
        usual = toolkit().messageDialog(request) == DialogButton::Action;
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
    if (index < 0 || index >= m_record.boards.size() || m_record.boards.at(index).dealer() == seat)
        return;
    HandRecord after = m_record;
    after.boards[index].setDealer(seat);
    apply(QStringLiteral("Dealer"), after, index);
}

void HandRecordWindow::setBoardVulnerability(int index, Deck::Vulnerability vulnerability)
{
    if (index < 0 || index >= m_record.boards.size() || m_record.boards.at(index).vulnerability() == vulnerability)
        return;
    HandRecord after = m_record;
    after.boards[index].setVulnerability(vulnerability);
    apply(QStringLiteral("Vulnerability"), after, index);
}

namespace {

std::optional<Deal> completeDeal(const RecordBoard &board)
{
    const std::optional<Deal> deal = board.deal();
    return deal && deal->isComplete() ? deal : std::nullopt;
}

QString timeText(double seconds)
{
    if (seconds < 0)
        return QString();
    if (seconds < 60)
        return QStringLiteral("about %1 s left").arg(qMax(1, qRound(seconds)));
    return QStringLiteral("about %1 min left").arg(qRound(seconds / 60));
}

}

void HandRecordWindow::analyseAll(bool again)
{
    QList<int> boards;
    for (int i = 0; i < m_record.boards.size(); ++i) {
        const RecordBoard &board = m_record.boards.at(i);
        if (!completeDeal(board))
            continue;
        const std::optional<BoardAnalysis> kept = AnalysisTags::read(board);
        if (again || !kept || !kept->hasPar())
            boards << i;
    }
    if (boards.isEmpty()) {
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
    if (!completeDeal(m_record.boards.at(index))) {
        statusBar()->showMessage(QStringLiteral("Board %1 does not have all four hands.")
                                     .arg(m_record.boards.at(index).number()));
        return;
    }
    startAnalysis({index});
}

void HandRecordWindow::startAnalysis(const QList<int> &boards)
{
    cancelAnalysis();
    m_analysed = boards;
    m_analysedDeals.clear();
    for (int index : boards)
        m_analysedDeals << *completeDeal(m_record.boards.at(index));
    m_answers.clear();
    m_analysisErrors.clear();
    ++m_analysisRun;
    m_progress->setRange(0, int(boards.size()));
    m_progress->setValue(0);
    m_timeLeft->clear();
    m_progress->show();
    m_timeLeft->show();
    m_cancel->show();
    statusBar()->clearMessage();
    m_batch.start(m_analysedDeals);
    enableItems();
}

void HandRecordWindow::takeAnalysis(int index, const DoubleDummy::Analysis &analysis)
{
    if (!analysis.ok()) {
        m_analysisErrors << analysis.error;
        return;
    }
    m_answers.insert(index, analysis);
    // Answers come in batches: they are kept together, once the batch's
    // signals have all been handled.
    if (m_answers.size() == 1)
        QMetaObject::invokeMethod(this, [this] { keepAnalyses(); }, Qt::QueuedConnection);
}

void HandRecordWindow::keepAnalyses()
{
    if (m_answers.isEmpty())
        return;
    HandRecord after = m_record;
    bool changed = false;
    for (auto answer = m_answers.cbegin(); answer != m_answers.cend(); ++answer) {
        const Deal &deal = m_analysedDeals.at(answer.key());
        // The boards may have moved meanwhile: the figures go to the board
        // with the deal that was solved.
        int index = m_analysed.at(answer.key());
        auto holds = [&](int i) {
            return i >= 0 && i < after.boards.size() && completeDeal(after.boards.at(i)) == deal;
        };
        if (!holds(index)) {
            index = -1;
            for (int i = 0; i < after.boards.size() && index < 0; ++i) {
                if (holds(i))
                    index = i;
            }
        }
        if (index < 0)
            continue;
        RecordBoard &board = after.boards[index];
        AnalysisTags::write(board, DoubleDummy::boardAnalysis(answer.value(), board.conditions()));
        changed = true;
    }
    m_answers.clear();
    if (changed) {
        const int current = currentBoard();
        m_undo.push(new RecordChange(this, QStringLiteral("Analysis"), m_record, after, current, current,
                                     m_analysisRun));
    }
}

void HandRecordWindow::showAnalysisProgress()
{
    m_progress->setValue(m_batch.done());
    m_timeLeft->setText(timeText(m_batch.secondsLeft()));
}

void HandRecordWindow::cancelAnalysis()
{
    if (!m_batch.running())
        return;
    m_batch.cancel();
    endAnalysis(true);
}

void HandRecordWindow::endAnalysis(bool cancelled)
{
    keepAnalyses();
    m_progress->hide();
    m_timeLeft->hide();
    m_cancel->hide();
    const int done = m_batch.done();
    const int total = int(m_analysed.size());
    const int failed = int(m_analysisErrors.size());
    QString message = cancelled ? QStringLiteral("Analysis cancelled: %1 of %2 boards analysed.").arg(done - failed).arg(total)
                                : QStringLiteral("%1 of %2 boards analysed.").arg(done - failed).arg(total);
    statusBar()->showMessage(message);
    enableItems();
    if (failed > 0) {
        toolkit().messageBox(QStringLiteral("%1 could not be analysed: %2")
                                 .arg(failed == 1 ? QStringLiteral("One board") : QStringLiteral("%1 boards").arg(failed),
                                      m_analysisErrors.first()));
    }
}

void HandRecordWindow::openLeadsWindow()
{
    if (!m_leads) {
        auto *window = new QWidget(this, Qt::Window);
        window->setObjectName(QStringLiteral("OpeningLeadsWindow"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setAttribute(Qt::WA_QuitOnClose, false);
        m_leads = new LeadsPanel(window);
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(m_leads);
        showLeadsOfSelected();
    }
    QWidget *window = m_leads->window();
    window->show();
    window->raise();
    window->activateWindow();
}

void HandRecordWindow::showLeadsOfSelected()
{
    if (!m_leads)
        return;
    const int index = currentBoard();
    const RecordBoard *board = index >= 0 ? &m_record.boards.at(index) : nullptr;
    const auto deal = board ? board->deal() : std::nullopt;
    m_leads->window()->setWindowTitle(board ? QStringLiteral("Opening Leads \u2013 Board %1").arg(board->number())
                                            : QStringLiteral("Opening Leads"));
    if (!deal) {
        m_leads->clear();
        return;
    }
    // Boards may share a deal and still differ in their par: each suggests its own.
    OpeningLeads::Contract suggested;
    if (const auto analysis = AnalysisTags::read(*board); analysis && analysis->hasPar())
        suggested = OpeningLeads::defaultContract(*analysis);
    m_leads->showDeal(*deal, suggested);
}

void HandRecordWindow::setBoardDeal(int index, const Deal &deal)
{
    if (index < 0 || index >= m_record.boards.size() || m_record.boards.at(index).deal() == deal)
        return;
    HandRecord after = m_record;
    after.boards[index].setDeal(deal);
    apply(QStringLiteral("Type Deal"), after, index);
}

bool HandRecordWindow::writeTo(const QString &path)
{
    const QString error = PbnFile::saveFile(path, m_record);
    if (!error.isEmpty()) {
        toolkit().messageBox(error);
        return false;
    }
    m_path = QFileInfo(path).absoluteFilePath();
    m_undo.setClean();
    updateTitle();
    return true;
}

bool HandRecordWindow::save()
{
    return m_path.isEmpty() ? saveAs() : writeTo(m_path);
}

bool HandRecordWindow::saveAs()
{
    const QString suggested = m_path.isEmpty() ? suggestedPath(QStringLiteral(".pbn")) : m_path;
    const QString path = toolkit().saveFileName(QStringLiteral("Save Hand Record As"), suggested, PbnFilter);
    return !path.isEmpty() && writeTo(path);
}

QString HandRecordWindow::suggestedPath(const QString &extension) const
{
    const QString source = !m_path.isEmpty() ? m_path : m_importedFrom;
    if (source.isEmpty())
        return QDir(Folders::documentsFolder()).filePath(windowTitle().remove(QStringLiteral("[*]")) + extension);
    const QFileInfo info(source);
    return info.dir().filePath(info.completeBaseName() + extension);
}

bool HandRecordWindow::exportLin()
{
    const QString path = toolkit().saveFileName(QStringLiteral("Export LIN"), suggestedPath(QStringLiteral(".lin")),
                                                QStringLiteral("LIN (*.lin);;All files (*)"));
    if (path.isEmpty())
        return false;
    const QString error = SafeFile::write(path, Lin::handRecordToLin(m_record).toUtf8());
    if (!error.isEmpty()) {
        toolkit().messageBox(QStringLiteral("The hand record could not be exported to \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    return true;
}

void HandRecordWindow::closeEvent(QCloseEvent *event)
{
    if (m_undo.isClean()) {
        event->accept();
        return;
    }
    MessageDialogRequest request;
    request.title = QStringLiteral("Unsaved Changes");
    request.message = QStringLiteral("Do you want to save the changes to \"%1\"?")
                          .arg(windowTitle().remove(QStringLiteral("[*]")));
    request.explanation = QStringLiteral("Your changes are lost if you do not save them.");
    request.icon = MessageDialogRequest::Icon::Caution;
    request.actionCaption = QStringLiteral("Save");
    request.alternateCaption = QStringLiteral("Discard");
    request.alternateVisible = true;
    request.cancelVisible = true;
    switch (toolkit().messageDialog(request)) {
    case DialogButton::Action:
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

void HandRecordWindow::addPrintItems(QMenu *file)
{
    m_printSettings.paper = HandRecordPrinter::defaultPaper();
    file->addSeparator();
    auto add = [this](QMenu *menu, const char *name, const QString &caption, auto handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    m_recordActions << add(file, "RecordPrint", QStringLiteral("&Print..."), [this] {
        DiagramCommands::printRecord(m_record, printTitle(), m_printSettings, this);
    });
    m_recordActions << add(file, "RecordExportPdf", QStringLiteral("&Export PDF..."), [this] {
        const QString base = m_path.isEmpty() ? QDir(Folders::documentsFolder()).filePath(printTitle())
                                              : QFileInfo(m_path).path() + u'/' + QFileInfo(m_path).completeBaseName();
        DiagramCommands::exportPdf(m_record, printTitle(), base + QStringLiteral(".pdf"), m_printSettings);
    });

    QMenu *layout = file->addMenu(QStringLiteral("Print &Layout"));
    layout->setObjectName(QStringLiteral("RecordPrintLayout"));
    auto *perPage = new QActionGroup(layout);
    for (int count : HandRecordPrinter::perPageChoices()) {
        QAction *action = layout->addAction(count == 1 ? QStringLiteral("1 Board per Page")
                                                       : QStringLiteral("%1 Boards per Page").arg(count));
        action->setObjectName(QStringLiteral("RecordPerPage%1").arg(count));
        action->setCheckable(true);
        action->setChecked(count == m_printSettings.perPage);
        perPage->addAction(action);
        connect(action, &QAction::triggered, this, [this, count] { m_printSettings.perPage = count; });
    }
    layout->addSeparator();
    auto *paper = new QActionGroup(layout);
    const std::pair<const char *, QPageSize::PageSizeId> papers[] = {{"A4", QPageSize::A4},
                                                                     {"Letter", QPageSize::Letter}};
    for (const auto &[name, id] : papers) {
        QAction *action = layout->addAction(QString::fromLatin1(name));
        action->setObjectName(QStringLiteral("RecordPaper") + QString::fromLatin1(name));
        action->setCheckable(true);
        action->setChecked(id == m_printSettings.paper);
        paper->addAction(action);
        connect(action, &QAction::triggered, this, [this, id = id] { m_printSettings.paper = id; });
    }
    layout->addSeparator();
    QAction *mono = layout->addAction(QStringLiteral("&Black and White"));
    mono->setObjectName(QStringLiteral("RecordBlackAndWhite"));
    mono->setCheckable(true);
    connect(mono, &QAction::toggled, this, [this](bool on) {
        m_printSettings.diagram.suits = on ? SuitStyle::Outline : SuitStyle::Colour;
    });
}

void HandRecordWindow::addDiagramItems(QMenu *board)
{
    board->addSeparator();
    auto add = [this, board](const char *name, const QString &caption, auto handler) {
        QAction *action = board->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, handler] {
            if (currentBoard() >= 0)
                handler(m_record.boards.at(currentBoard()));
        });
        m_boardActions << action;
    };
    add("RecordCopyDiagram", QStringLiteral("&Copy Diagram"), [](const RecordBoard &b) {
        DiagramCommands::copyDiagram(b);
    });
    add("RecordSaveDiagramAs", QStringLiteral("Save Diagram &As..."), [this](const RecordBoard &b) {
        const QString name = b.number() > 0 ? QStringLiteral("board-%1.png").arg(b.number()) : QStringLiteral("board.png");
        const QString folder = m_path.isEmpty() ? Folders::documentsFolder() : QFileInfo(m_path).path();
        DiagramCommands::saveDiagramAs(b, QDir(folder).filePath(name));
    });
}

QString HandRecordWindow::printTitle() const
{
    const QString name = m_path.isEmpty() ? QString(windowTitle()).remove(QStringLiteral("[*]")) : QFileInfo(m_path).fileName();
    return BoardFacts::recordTitle(m_record, name);
}
