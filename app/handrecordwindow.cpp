/*
 * Edits a hand record, a list of boards, in a window that holds a table of the boards and a
 * diagram of the selected one. Every edit copies m_record, changes the copy and hands it to apply.
 * apply pushes a RecordChange, and the undo stack's redo installs the copy with takeRecord.
 * takeRecord refreshes the model, the selection, the diagram and the enabled actions. The undo
 * stack's clean state marks the saved record: it drives the title's modified mark and the question
 * asked on close. Opening or saving a file resets that state.
 */
#include "handrecordwindow.h"

#include "boarddiagram.h"
#include "boardlistmodel.h"
#include "folders.h"
#include "pbnfile.h"
#include "randomdeal.h"
#include "toolkit.h"
#include "typedealdialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUndoCommand>

namespace {

// Offered in the file dialogs: PBN files first, all files second.
const QString PbnFilter = QStringLiteral("Portable Bridge Notation (*.pbn);;All files (*)");
// Problems beyond these are counted, not listed: the message must fit.
constexpr int ListedProblems = 20;

// Dealer and vulnerability are chosen from a list, not typed.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    // The same choices fill each editor this delegate creates.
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
        // activated fires only on a choice the user makes, not on setEditorData's setCurrentText.
        // The value is therefore committed and the editor closed only when someone picks an item.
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
        // The chosen text goes to the model in the edit role. The model turns it into the value it
        // stores or reports.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList m_choices;
};

// Counts the windows built in this process, giving Untitled 1, 2, 3 and so on. It is never
// decreased, so a closed window's number is not used again.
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
        // Twelve pixels are left on each side, matching the inset that paintEvent draws in.
        setMinimumSize(BoardDiagram::preferredSize(font()).toSize() + QSize(24, 24));
    }
    // The description is rewritten with each board, so a screen reader reaching the diagram hears
    // the hands now shown.
    void setBoard(const std::optional<RecordBoard> &board)
    {
        m_board = board;
        setAccessibleDescription(board ? BoardDiagram::spokenText(*board) : QStringLiteral("No board is selected."));
        update();
    }
    const std::optional<RecordBoard> &board() const { return m_board; }
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Without a board only the white background is filled.
        if (!m_board)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        BoardDiagram::paint(painter, QRectF(rect()).adjusted(12, 12, -12, -12), *m_board);
    }

private:
    std::optional<RecordBoard> m_board;
};

// One undoable change: the whole record before and after. Boards share
// their text with the copies, so a copy costs a pointer per board.
class RecordChange : public QUndoCommand {
public:
    // The window is not owned. The window's destructor clears the stack, so no command outlives
    // it.
    RecordChange(HandRecordWindow *window, const QString &what, HandRecord before, HandRecord after,
                 int selectBefore, int selectAfter)
        : QUndoCommand(what)
        , m_window(window)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_selectBefore(selectBefore)
        , m_selectAfter(selectAfter)
    {
    }
    // Each step puts back the whole record and the board that was selected with it.
    void undo() override { m_window->takeRecord(m_before, m_selectBefore); }
    void redo() override { m_window->takeRecord(m_after, m_selectAfter); }

private:
    HandRecordWindow *m_window;
    HandRecord m_before;
    HandRecord m_after;
    int m_selectBefore;
    int m_selectAfter;
};

HandRecordWindow::HandRecordWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_record(HandRecord::fresh())
{
    setObjectName(QStringLiteral("HandRecordWindow"));
    // The window deletes itself when closed, and its undo history goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing a hand record never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_model = new BoardListModel(this);
    // The model gets the address of m_record, not a copy. That is why takeRecord refreshes the
    // model after replacing the record.
    m_model->setRecord(&m_record);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("BoardList"));
    m_list->setAccessibleName(QStringLiteral("Boards"));
    m_list->setModel(m_model);
    // One whole row is selected at a time. currentBoard reads the row of the current index.
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The list owns both delegates; the other columns keep the default editor.
    m_list->setItemDelegateForColumn(BoardListModel::Dealer,
                                     new ChoiceDelegate(BoardListModel::dealerChoices(), m_list));
    m_list->setItemDelegateForColumn(BoardListModel::Vulnerable,
                                     new ChoiceDelegate(BoardListModel::vulnerabilityChoices(), m_list));
    m_diagram = new DiagramView(this);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_list);
    splitter->addWidget(m_diagram);
    // Extra width goes to the diagram, not the list.
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);

    // A change of row, by the user or by selectBoard, updates the diagram and which actions apply.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        showSelected();
        enableItems();
    });
    // Each edit made in the table arrives here as a row, a column and a value. It then goes
    // through the set functions, so it becomes an undo step.
    connect(m_model, &BoardListModel::editRequested, this, [this](int row, int column, int value) {
        switch (column) {
        case BoardListModel::Number: setBoardNumber(row, value); break;
        case BoardListModel::Dealer: setBoardDealer(row, value); break;
        case BoardListModel::Vulnerable: setBoardVulnerability(row, Deck::Vulnerability(value)); break;
        default: break;
        }
    });
    // Undoing back to the saved state, or leaving it, changes the modified mark.
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });

    buildMenus();
    g_untitled += 1;
    // The [*] placeholder shows the modified mark when setWindowModified is set; the third window
    // is titled "Untitled 3[*]".
    setWindowTitle(QStringLiteral("Untitled %1[*]").arg(g_untitled));
    resize(760, 420);
    // No board is selected yet, so the board actions start disabled.
    enableItems();
}

// Clearing the stack deletes the commands, which hold a pointer to this window.
HandRecordWindow::~HandRecordWindow()
{
    // The commands refer to this window; they go before it does.
    m_undo.clear();
}

void HandRecordWindow::buildMenus()
{
    // Connecting each action in this window's context ends its handler with the window. The action
    // is returned so that the board actions can be collected.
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
    // New and Open only emit signals; whoever listens creates or fills the window.
    add(file, "RecordNew", QStringLiteral("&New"), QKeySequence::New, [this] { emit newRecordRequested(); });
    add(file, "RecordOpen", QStringLiteral("&Open..."), QKeySequence::Open, [this] { emit openRecordRequested(); });
    add(file, "RecordSave", QStringLiteral("&Save"), QKeySequence::Save, [this] { save(); });
    add(file, "RecordSaveAs", QStringLiteral("Save &As..."), QKeySequence::SaveAs, [this] { saveAs(); });
    file->addSeparator();
    add(file, "RecordClose", QStringLiteral("&Close"), QKeySequence::Close, [this] { close(); });

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    // The stack keeps these actions' text and enabled state up to date with its own commands.
    QAction *undo = m_undo.createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("RecordUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_undo.createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("RecordRedo"));
    redo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    edit->addAction(undo);
    edit->addAction(redo);

    QMenu *board = bar->addMenu(QStringLiteral("&Board"));
    add(board, "RecordAddShownDeal", QStringLiteral("&Add the Deal Shown in the Main Window"), QKeySequence(),
        [this] { emit shownDealWanted(); });
    // Every action in m_boardActions needs a selected board; enableItems switches them together.
    m_boardActions << add(board, "RecordShowBoard", QStringLiteral("&Show in the Main Window"), QKeySequence(),
                          [this] {
                              if (currentBoard() >= 0)
                                  emit showBoardRequested(m_record.boards.at(currentBoard()));
                          });
    add(board, "RecordDealRandom", QStringLiteral("Deal &Random Boards..."), QKeySequence(), [this] {
        // The user is offered 16 boards by default, from 1 to 10000. Nothing is dealt when no
        // number comes back.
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
                              // The callback keeps the index from when the dialog opened, so the
                              // typed deal goes to that board. A board without a deal starts from
                              // an empty Pbn::Deal.
                              TypeDealDialog::ask(this, deal ? *deal : Pbn::Deal{},
                                                  [this, index](const Pbn::Deal &typed) { setBoardDeal(index, typed); });
                          });
    board->addSeparator();
    m_boardActions << add(board, "RecordDelete", QStringLiteral("&Delete"), QKeySequence::Delete,
                          [this] { deleteBoard(); });
    m_boardActions << add(board, "RecordMoveUp", QStringLiteral("Move &Up"), QKeySequence(QStringLiteral("Alt+Up")),
                          [this] { moveBoard(-1); });
    m_boardActions << add(board, "RecordMoveDown", QStringLiteral("Move Do&wn"),
                          QKeySequence(QStringLiteral("Alt+Down")), [this] { moveBoard(1); });
}

// A file that cannot be read leaves the record, the path and the history as they were, and returns
// false.
bool HandRecordWindow::openFile(const QString &path)
{
    const PbnFile::ReadResult result = PbnFile::readFile(path);
    if (!result.ok()) {
        toolkit().messageBox(result.error);
        return false;
    }
    // The history is cleared first, and the record taken directly rather than through apply.
    // Loading is thus no undo step, and nothing can undo back into the previous record.
    m_undo.clear();
    m_path = QFileInfo(path).absoluteFilePath();
    // The first board is selected, or none when the file has no boards.
    takeRecord(result.record, result.record.boards.isEmpty() ? -1 : 0);
    m_undo.setClean();
    updateTitle();
    if (!result.problems.isEmpty()) {
        const qsizetype count = result.problems.size();
        QString text = QStringLiteral("\"%1\" has %2; every board that could be read is shown.")
                           .arg(QFileInfo(path).fileName(),
                                count == 1 ? QStringLiteral("a problem") : QStringLiteral("%1 problems").arg(count));
        // At most ListedProblems are listed. With 25 problems, 20 are listed, followed by "(and 5
        // more)".
        text += u'\n' + PbnFile::problemList(result.problems.mid(0, ListedProblems));
        if (result.problems.size() > ListedProblems)
            text += QStringLiteral("\n(and %1 more)").arg(result.problems.size() - ListedProblems);
        toolkit().messageBox(text);
    }
    return true;
}

int HandRecordWindow::currentBoard() const
{
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// An index out of range clears the current row. The diagram and the actions are then refreshed
// here directly.
void HandRecordWindow::selectBoard(int index)
{
    if (index < 0 || index >= m_record.boards.size()) {
        m_list->selectionModel()->clearCurrentIndex();
        showSelected();
        enableItems();
        return;
    }
    // The whole row is selected and scrolled into view. The row change then updates the diagram
    // through the currentRowChanged connection.
    m_list->selectionModel()->setCurrentIndex(m_model->index(index, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(m_model->index(index, 0));
}

// The model is refreshed before the selection, so the new index is valid. When an edit keeps the
// same row current, no row change fires, so the diagram and actions are updated again here.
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
    // Pushing runs the command's redo, which installs after at once. The current row is kept so
    // that undo brings it back.
    m_undo.push(new RecordChange(this, what, m_record, after, currentBoard(), selectAfter));
}

void HandRecordWindow::updateTitle()
{
    // An untitled window keeps its own name without the placeholder; a saved one shows its file's
    // name.
    const QString name = m_path.isEmpty() ? windowTitle().remove(QStringLiteral("[*]")) : QFileInfo(m_path).fileName();
    setWindowTitle(name + QStringLiteral("[*]"));
    setWindowFilePath(m_path);
    setWindowModified(!m_undo.isClean());
}

void HandRecordWindow::showSelected()
{
    const int index = currentBoard();
    // The diagram gets its own copy of the board.
    m_diagram->setBoard(index >= 0 ? std::optional<RecordBoard>(m_record.boards.at(index)) : std::nullopt);
}

// Any selection enables the board actions, then three are narrowed. With 3 boards and index 2,
// Move Up is on and Move Down off, because 2 + 1 < 3 fails. Show needs a complete deal.
void HandRecordWindow::enableItems()
{
    const int index = currentBoard();
    for (QAction *action : m_boardActions)
        action->setEnabled(index >= 0);
    if (QAction *up = findChild<QAction *>(QStringLiteral("RecordMoveUp")))
        up->setEnabled(index > 0);
    if (QAction *down = findChild<QAction *>(QStringLiteral("RecordMoveDown")))
        down->setEnabled(index >= 0 && index + 1 < m_record.boards.size());
    if (QAction *show = findChild<QAction *>(QStringLiteral("RecordShowBoard"))) {
        const auto deal = index >= 0 ? m_record.boards.at(index).deal() : std::nullopt;
        show->setEnabled(deal && deal->isComplete());
    }
}

// One past the highest number, not the count. Boards 1 and 5 give 6, and an empty record gives 1.
int HandRecordWindow::nextNumber() const
{
    int highest = 0;
    for (const RecordBoard &board : m_record.boards)
        highest = qMax(highest, board.number());
    return highest + 1;
}

void HandRecordWindow::addBoard(const Pbn::Deal &deal)
{
    HandRecord after = m_record;
    after.append(RecordBoard::fresh(nextNumber(), deal, after.lineEnd()));
    // The new board is last, and it becomes the selection.
    apply(QStringLiteral("Add Board"), after, int(after.boards.size()) - 1);
}

void HandRecordWindow::dealRandomBoards(int count, std::optional<quint64> key)
{
    RandomDealer dealer(key);
    HandRecord after = m_record;
    int number = nextNumber();
    for (int i = 0; i < count; ++i)
        after.append(RecordBoard::fresh(number++, dealer.deal(), after.lineEnd()));
    // The boards are numbered on from nextNumber. The first new one is selected: with 4 boards
    // before, that is index 4.
    apply(QStringLiteral("Deal Random Boards"), after, int(m_record.boards.size()));
}

void HandRecordWindow::deleteBoard()
{
    const int index = currentBoard();
    if (index < 0)
        return;
    HandRecord after = m_record;
    after.boards.removeAt(index);
    // The board now at the same index is selected, or the last one. Deleting index 2 of 3 selects
    // index 1; deleting the only board selects none.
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
    // The loop stops before the last board, so each board that now has a successor ends in an
    // empty line.
    for (qsizetype i = 0; i + 1 < after.boards.size(); ++i)
        after.boards[i].endWithEmptyLine(after.lineEnd());
    // The selection follows the moved board.
    apply(delta < 0 ? QStringLiteral("Move Up") : QStringLiteral("Move Down"), after, target);
}

void HandRecordWindow::setBoardNumber(int index, int number)
{
    // An unchanged number returns early, so no empty undo step is pushed.
    if (index < 0 || index >= m_record.boards.size() || m_record.boards.at(index).number() == number)
        return;
    HandRecord after = m_record;
    RecordBoard &board = after.boards[index];
    board.setNumber(number);
    const int dealer = Deck::dealerOfBoard(number);
    const Deck::Vulnerability vulnerability = Deck::vulnerabilityOfBoard(number);
    // The user is asked only when the board's dealer or vulnerability differs from the usual ones
    // for the new number. Choosing Keep still changes the number, and either answer makes one undo
    // step.
    if (board.dealer() != dealer || board.vulnerability() != vulnerability) {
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
        if (toolkit().messageDialog(request) == DialogButton::Action) {
            board.setDealer(dealer);
            board.setVulnerability(vulnerability);
        }
    }
    apply(QStringLiteral("Board Number"), after, index);
}

void HandRecordWindow::setBoardDealer(int index, int seat)
{
    // As with the number, a choice equal to the current one pushes nothing.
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

void HandRecordWindow::setBoardDeal(int index, const Pbn::Deal &deal)
{
    // An identical deal makes no undo step.
    if (index < 0 || index >= m_record.boards.size() || m_record.boards.at(index).deal() == deal)
        return;
    HandRecord after = m_record;
    after.boards[index].setDeal(deal);
    apply(QStringLiteral("Type Deal"), after, index);
}

// Only a successful write adopts the path and marks the record saved. After a failure, the title
// and modified state stay as they were.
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
    // An untitled record has no path yet, so it asks for one.
    return m_path.isEmpty() ? saveAs() : writeTo(m_path);
}

bool HandRecordWindow::saveAs()
{
    // An untitled record is offered its title in the documents folder, such as "Untitled 2.pbn".
    // Otherwise its current path is offered.
    const QString suggested = m_path.isEmpty()
        ? QDir(Folders::documentsFolder()).filePath(windowTitle().remove(QStringLiteral("[*]")) + QStringLiteral(".pbn"))
        : m_path;
    const QString path = toolkit().saveFileName(QStringLiteral("Save Hand Record As"), suggested, PbnFilter);
    // Cancelling the dialog returns false without writing.
    return !path.isEmpty() && writeTo(path);
}

// A clean record closes at once. Otherwise Save closes only if the save succeeds, Discard closes
// and Cancel keeps the window open.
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
