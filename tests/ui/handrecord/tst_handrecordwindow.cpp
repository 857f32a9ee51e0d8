/*
 * Drives a HandRecordWindow end to end through its actions, board list model, dialogs and undo
 * stack, and checks what reaches the file on disk and what the test kit records. init writes the
 * two-board Monday PBN text to a fixed path, and most tests open it through openMonday. Tests then
 * trigger QActions found by object name or call the window's methods directly. The kit answers for
 * the user: a test queues dialogAnswers, fileAnswers or previewAnswers before the action that
 * asks, then reads back messages, dialogs and calls. cleanup deletes whatever window a test left.
 */
#include "analysistags.h"
#include "boardfacts.h"
#include "boardlistmodel.h"
#include "handrecordwindow.h"
#include "lin.h"
#include "leadspanel.h"
#include "pbnfile.h"
#include "printedpages.h"
#include "printlayoutcontrols.h"
#include "randomboards.h"
#include "recorddialogs.h"
#include "recordfile.h"
#include "testfiles.h"
#include "testmain.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QTableView>

using TestSupport::kit;

namespace {

// Board 1 carries Event, Dealer, Vulnerable, an auction and a comment. Board 2 has Event "#" and
// no Dealer or Vulnerable tags, yet the tests read it as dealer East, N-S vulnerable and event
// Monday Pairs. North holds every ace, king and queen plus the spade jack: 10 + 9 + 9 + 9 = 37
// points. Saving unchanged must give these bytes back exactly.
const QByteArray Monday =
    "% PBN 2.1\n"
    "% EXPORT\n"
    "\n"
    "[Event \"Monday Pairs\"]\n"
    "[Board \"1\"]\n"
    "[Dealer \"N\"]\n"
    "[Vulnerable \"None\"]\n"
    "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432\"]\n"
    "[Auction \"N\"]\n"
    "7NT Pass Pass Pass\n"
    "{ A grand slam. }\n"
    "\n"
    "[Event \"#\"]\n"
    "[Board \"2\"]\n"
    "[Deal \"E:T98.JT9.JT9.JT98 765.8765.8765.76 432.432.432.5432 AKQJ.AKQ.AKQ.AKQ\"]\n"
    "\n";

using TestSupport::contents;
using TestSupport::writeFile;

}

class TestHandRecordWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test. It clears what the kit recorded and rewrites monday.pbn, because
    // several tests overwrite that file.
    void init();
    void cleanup();
    void openStepEditUndoSaveReopen();
    void savingUnchangedGivesTheSameFile();
    void closingWithUnsavedChanges_data();
    void closingWithUnsavedChanges();
    void newNumberOffersTheCycle_data();
    void newNumberOffersTheCycle();
    void problemsAreListedByLine();
    void randomBoardsDeleteAndMove();
    void linFileOpensAsANewRecord();
    void exportLinAndCopyBoards();
    void openingLeadsFollowTheSelection();
    void readByAScreenReader();
    void propertiesSetEventSiteAndDate();
    void randomBoardsFromANumberAndSeed();
    void parColumnAndRepeatedNumbers();
    void everyItemHasItsOwnLetter();
    void printPreviewWithTheLayoutBeside();

private:
    // Leaves the new window in window even when opening fails, so cleanup still deletes it.
    HandRecordWindow *openMonday();
    // Precondition: an action with this object name exists under the window. findChild returns
    // null otherwise.
    void trigger(const char *action) { window->findChild<QAction *>(QString::fromLatin1(action))->trigger(); }
    // The board list's model, reached through the table's object name. The tests read and edit
    // cells through it as the view would.
    QAbstractItemModel *model() { return window->findChild<QTableView *>(QStringLiteral("BoardList"))->model(); }

    // One connection is passed to every window the tests make. Only the opening-leads test sets a
    // solver program on it.
    DoubleDummy::SolverConnection m_connection;
    // One temporary folder serves the whole run. monday.pbn, LIN files and the PDF are written
    // there.
    QTemporaryDir dir;
    QString path;
    // A QPointer, so it reads null once the window is deleted, whether by a test or by cleanup.
    QPointer<HandRecordWindow> window;
};

void TestHandRecordWindow::init()
{
    kit().clear();
    path = dir.filePath(QStringLiteral("monday.pbn"));
    QVERIFY(writeFile(path, Monday));
}

// If a test already deleted the window, data() is null and the delete does nothing.
void TestHandRecordWindow::cleanup()
{
    delete window.data();
}

// The list reads as a table of boards in words, and the diagram after it
// as the board's facts and the four hands clockwise from North.
void TestHandRecordWindow::readByAScreenReader()
{
    // Row 1 is board 2, whose dealer and vulnerability come from no tag of its own.
    QVERIFY(openMonday());
    window->selectBoard(1);
    auto *list = window->findChild<QTableView *>(QStringLiteral("BoardList"));
    // Goes through the accessibility interface rather than the model, so the test checks the text
    // a screen reader is given.
    QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(list)->tableInterface();
    QVERIFY(table);
    QStringList row;
    // Collects the Name of every cell in row 1, one per BoardListModel column.
    for (int column = 0; column < BoardListModel::ColumnCount; ++column)
        row << table->cellAt(1, column)->text(QAccessible::Name);
    // North's 37 counts AKQJ as 10 and each AKQ as 9. East's 3 is the three jacks. The Par column
    // names the missing analysis in words instead of leaving it blank.
    QCOMPARE(row, (QStringList{"Board 2", "Dealer East", "North-South vulnerable", "North, 37 points", "East, 3 points",
                               "South, 0 points", "West, 0 points", "Not analysed"}));
    // The header row, as the table's children give it. (Not through a cell's
    // columnHeaderCells(): Qt 6.4 leaks the header cell it makes there.)
    QAccessibleInterface *listInterface = QAccessible::queryAccessibleInterface(list);
    // Keeps only the children whose role is ColumnHeader. Cells and other children of the table
    // interface are skipped.
    QStringList headers;
    for (int i = 0; i < listInterface->childCount(); ++i) {
        if (listInterface->child(i)->role() == QAccessible::ColumnHeader)
            headers << listInterface->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(headers, (QStringList{"Board", "Dealer", "Vulnerable", "North's points", "East's points", "South's points",
                                   "West's points", "Par"}));

    // TabFocus lets the keyboard reach the diagram, while a click does not give it focus.
    QWidget *diagram = window->findChild<QWidget *>(QStringLiteral("Diagram"));
    QCOMPARE(diagram->focusPolicy(), Qt::TabFocus);
    // Steps past the list's own descendants in the focus chain, so the check is on the first
    // widget after the list as a whole.
    QWidget *next = list->nextInFocusChain();
    while (list->isAncestorOf(next))
        next = next->nextInFocusChain();
    QCOMPARE(next, diagram);
    const QString description = QAccessible::queryAccessibleInterface(diagram)->text(QAccessible::Description);
    QVERIFY2(description.startsWith(QStringLiteral(
                 "Board 2, dealer East, vulnerable: North-South. North, 37 points: spades A K Q J; hearts A K Q; "
                 "diamonds A K Q; clubs A K Q. East, 3 points: spades 10 9 8;")),
             qPrintable(description));
    QVERIFY(description.endsWith(QStringLiteral("West, 0 points: spades 4 3 2; hearts 4 3 2; diamonds 4 3 2; clubs 5 4 3 2.")));
    // Tab itself leaves the list once it has boards; the arrows move in it.
    window->activateWindow();
    // Key clicks only move focus once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    list->setFocus(Qt::OtherFocusReason);
    // Board 2 was selected, so Up moves the current row to 0 and focus stays in the list.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentIndex().row(), 0);
    QVERIFY(list->hasFocus());
    // An item view's own Tab handling would move between cells. Here Tab must land on the diagram
    // instead.
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY(diagram->hasFocus());
    QTest::keyClick(diagram, Qt::Key_Backtab);
    QVERIFY(list->hasFocus());
}

// Event, Site and Date as one step on every board: only what the user
// changed, only those tags, the page title from them.
void TestHandRecordWindow::propertiesSetEventSiteAndDate()
{
    QVERIFY(openMonday());
    // Snapshot of the serialized record, used to prove that one undo restores it byte for byte.
    const QByteArray before = PbnFile::serialize(window->record());
    trigger("RecordProperties");
    auto *dialog = window->findChild<RecordPropertiesDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->eventEdit()->text(), QStringLiteral("Monday Pairs"));
    // Monday has no Site or Date tags, so both fields start empty.
    QCOMPARE(dialog->siteEdit()->text(), QString());
    QCOMPARE(dialog->dateEdit()->text(), QString());
    QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    // February has no 30th, so OK stays disabled and the label shows the expected format instead
    // of a date.
    dialog->dateEdit()->setText(QStringLiteral("2026-02-30"));
    QVERIFY(!ok->isEnabled());
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("RecordDateText"))->text().contains(QStringLiteral("YYYY-MM-DD")));
    dialog->dateEdit()->setText(QStringLiteral("2026-12-17"));
    QVERIFY(ok->isEnabled());
    // A valid date is echoed in the locale's long form. The same string later ends the page title.
    const QString longDate = QLocale().toString(QDate(2026, 12, 17), QLocale::LongFormat);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("RecordDateText"))->text(), longDate);
    dialog->eventEdit()->setText(QStringLiteral("Tuesday Pairs"));
    // Taken after the edits, so the count shows that the whole dialog adds exactly one step.
    const int steps = window->undoStack().count();
    ok->click();

    QCOMPARE(window->undoStack().count(), steps + 1);
    QVERIFY(window->isWindowModified());
    for (const RecordBoard &board : window->record().boards) {
        QCOMPARE(board.value(QStringLiteral("Event")), QStringLiteral("Tuesday Pairs"));
        // Typed as 2026-12-17 and stored with dots, 2026.12.17, on every board.
        QCOMPARE(board.value(QStringLiteral("Date")), QStringLiteral("2026.12.17"));
        // Left empty and not there before: not added.
        QVERIFY(!board.hasTag(QStringLiteral("Site")));
    }
    // Changing tags leaves the board's auction and comment text as they were.
    QVERIFY(window->record().boards.at(0).text().contains(QStringLiteral("7NT Pass Pass Pass\n{ A grand slam. }\n")));
    // Because the event is set, the title is built from event and date, not from the file name
    // passed in.
    QCOMPARE(BoardFacts::recordTitle(window->record(), QStringLiteral("monday.pbn")),
             QStringLiteral("Tuesday Pairs, ") + longDate);

    // Unchanged, the dialog makes no step.
    trigger("RecordProperties");
    // Earlier dialogs may still be children of the window, so the newest one is taken.
    dialog = window->findChildren<RecordPropertiesDialog *>().last();
    // The dialog shows the stored dotted form, and accepting it unchanged counts as no change.
    QCOMPARE(dialog->dateEdit()->text(), QStringLiteral("2026.12.17"));
    dialog->accept();
    QCOMPARE(window->undoStack().count(), steps + 1);

    // One undo reverses all three tags on both boards and returns to the saved state, so the
    // modified mark clears.
    window->undoStack().undo();
    QCOMPARE(PbnFile::serialize(window->record()), before);
    QVERIFY(!window->isWindowModified());
}

// The dialog deals from the number and seed given, the same boards the deal
// command deals for them.
void TestHandRecordWindow::randomBoardsFromANumberAndSeed()
{
    QVERIFY(openMonday());
    trigger("RecordDealRandom");
    auto *dialog = window->findChild<DealRandomDialog *>();
    QVERIFY(dialog);
    // Proposes 3, the number after the record's last board, 2.
    QCOMPARE(dialog->firstBoardBox()->value(), 3);
    QCOMPARE(dialog->seedEdit()->text(), QString());
    QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    // A negative seed is refused before anything is dealt.
    dialog->seedEdit()->setText(QStringLiteral("-1"));
    QVERIFY(!ok->isEnabled());
    dialog->seedEdit()->setText(QStringLiteral("42"));
    dialog->countBox()->setValue(3);
    dialog->firstBoardBox()->setValue(9);
    ok->click();

    // The record keeps its 2 boards and appends the 3 new ones.
    QCOMPARE(window->record().boards.size(), 5);
    // A RandomBoards made from the same seed and first number must reproduce the dialog's deals in
    // order.
    RandomBoards command(42, 9);
    for (int i = 2; i < 5; ++i) {
        const RecordBoard &board = window->record().boards.at(i);
        const RecordBoard dealt = command.next();
        // Rows 2, 3 and 4 are numbered 9, 10 and 11.
        QCOMPARE(board.number(), 9 + i - 2);
        QCOMPARE(board.dealer(), Deck::dealerOfBoard(board.number()));
        QCOMPARE(board.deal(), dealt.deal());
        // The record's event goes with its new boards.
        QCOMPARE(board.value(QStringLiteral("Event")), QStringLiteral("Monday Pairs"));
        // New boards get Site "?", even though the Monday boards have no Site tag.
        QCOMPARE(board.value(QStringLiteral("Site")), QStringLiteral("?"));
    }
    QCOMPARE(window->undoStack().undoText(), QStringLiteral("Deal Random Boards"));
}

// Par shows once a board is analysed; a number two boards carry is marked
// in the list and told on saving, which still saves.
void TestHandRecordWindow::parColumnAndRepeatedNumbers()
{
    // Builds the file in memory: two boards numbered 1, the second carrying analysis tags, then a
    // board 2. It is written over monday.pbn so openMonday opens it.
    HandRecord record = HandRecord::fresh();
    // Reuses board 1's deal from Monday for all three boards, since only numbers and tags matter
    // here.
    const Deal deal = *RecordFile::parseAs(RecordFile::Format::Pbn, Monday).record.boards.at(0).deal();
    record.append(RecordBoard::fresh(1, deal));
    RecordBoard analysed = RecordBoard::fresh(1, deal);
    BoardAnalysis analysis;
    analysis.optimumScore = QStringLiteral("NS 2220");
    analysis.parContract = QStringLiteral("NS 7NT");
    AnalysisTags::write(analysed, analysis);
    record.append(analysed);
    record.append(RecordBoard::fresh(2, deal));
    QVERIFY(writeFile(path, PbnFile::serialize(record)));
    QVERIFY(openMonday());

    auto cell = [this](int row, int column, int role) {
        return model()->data(model()->index(row, column), role);
    };
    // An unanalysed board shows nothing, but a screen reader still hears "Not analysed".
    QCOMPARE(cell(0, BoardListModel::Par, Qt::DisplayRole).toString(), QString());
    QCOMPARE(cell(0, BoardListModel::Par, Qt::AccessibleTextRole).toString(), QStringLiteral("Not analysed"));
    // Contract first, then the optimum score in parentheses. The accessible text adds the word Par
    // in front.
    QCOMPARE(cell(1, BoardListModel::Par, Qt::DisplayRole).toString(), QStringLiteral("NS 7NT (NS 2220)"));
    QCOMPARE(cell(1, BoardListModel::Par, Qt::AccessibleTextRole).toString(), QStringLiteral("Par NS 7NT (NS 2220)"));
    QCOMPARE(model()->headerData(BoardListModel::Par, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Par"));
    // Both boards numbered 1 carry the warning as tooltip and accessible description, plus an
    // icon.
    for (int row : {0, 1}) {
        QCOMPARE(cell(row, BoardListModel::Number, Qt::ToolTipRole).toString(),
                 QStringLiteral("Another board has the number 1 too."));
        QCOMPARE(cell(row, BoardListModel::Number, Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("Another board has the number 1 too."));
        QVERIFY(!cell(row, BoardListModel::Number, Qt::DecorationRole).isNull());
    }
    // Board 2's number is unique, so it has no tooltip and no icon.
    QVERIFY(cell(2, BoardListModel::Number, Qt::ToolTipRole).isNull());
    QVERIFY(cell(2, BoardListModel::Number, Qt::DecorationRole).isNull());

    window->setBoardNumber(2, 1);   // "Keep" the dealer and vulnerability
    QVERIFY(window->save());
    // Three boards now share number 1, yet exactly one message is given and the save still goes
    // ahead.
    QCOMPARE(kit().messages,
             QStringList{"More than one board has the number 1. The hand record is saved as it is; renumber a board in "
                         "the list if it should have a number of its own."});
    // The file holds the record as it stands, repeated numbers included.
    QCOMPARE(contents(path), PbnFile::serialize(window->record()));

    kit().clear();
    // Rows 1 and 2 move to 5 and 6, leaving row 0 as the only board 1, so every warning goes.
    window->setBoardNumber(1, 5);
    window->setBoardNumber(2, 6);
    for (int row : {0, 1, 2})
        QVERIFY(cell(row, BoardListModel::Number, Qt::ToolTipRole).isNull());
    QVERIFY(window->save());
    QCOMPARE(kit().messages, QStringList());
}

// Alt and a letter reach every item: no two items of a menu share one.
void TestHandRecordWindow::everyItemHasItsOwnLetter()
{
    // No file is needed; only the menu bar is examined.
    window = new HandRecordWindow(kit(), m_connection);
    QList<QMenu *> menus;
    for (QAction *top : window->menuBar()->actions())
        menus << top->menu();
    // Indexed rather than range-based, because submenus found inside the loop are appended to
    // menus and checked in later passes.
    for (qsizetype i = 0; i < menus.size(); ++i) {
        QMenu *menu = menus.at(i);
        // Letters are checked per menu. The same letter in two different menus is allowed.
        QHash<QChar, QString> taken;
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            if (item->menu())
                menus << item->menu();
            static const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
            // Removes escaped "&&" first, so a literal ampersand is not taken as a mnemonic. For
            // example, "&Save" yields S.
            const QRegularExpressionMatch match = mnemonic.match(QString(item->text()).remove(QStringLiteral("&&")));
            QVERIFY2(match.hasMatch(), qPrintable(menu->title() + u'/' + item->text()));
            // Lower-cased so that S and s count as the same letter.
            const QChar letter = match.captured(1).at(0).toLower();
            QVERIFY2(!taken.contains(letter),
                     qPrintable(QStringLiteral("%1: %2 and %3").arg(menu->title(), taken.value(letter), item->text())));
            // The item's text is kept so a later clash can name both items.
            taken.insert(letter, item->text());
        }
    }
}

// The preview shows the pages with the layout choices beside them: a choice
// made there draws the pages again and is the menu's too, and printing from
// the preview prints that layout.
void TestHandRecordWindow::printPreviewWithTheLayoutBeside()
{
    QVERIFY(openMonday());
    const QString pdf = dir.filePath(QStringLiteral("preview.pdf"));
    // The answer is Alternate, which the flow treats as printing without analysis.
    kit().dialogAnswers = {DialogButton::Alternate};   // print without analysis
    // True means the preview prints, to the file given in printToFile.
    kit().previewAnswers = {true};
    kit().printToFile = pdf;
    bool shown = false;
    // Runs while the preview is open, so the layout controls can be changed before it prints.
    kit().onDialog = [&](const QString &call) {
        if (call != QLatin1String("printPreview: Print Preview"))
            return;
        shown = true;
        auto *controls = qobject_cast<PrintLayoutControls *>(kit().previewControls);
        QVERIFY(controls);
        // Four boards per page is the layout in use before any change here.
        QCOMPARE(controls->perPageBox()->currentText(), QStringLiteral("4"));
        controls->perPageBox()->setCurrentIndex(controls->perPageBox()->findText(QStringLiteral("1")));
        controls->paperBox()->setCurrentIndex(controls->paperBox()->findText(QStringLiteral("Letter")));
        controls->blackAndWhiteBox()->setChecked(true);
        // Three changes, three redraws: each choice draws the pages again.
        QCOMPARE(kit().previewRedraws, 3);
    };
    trigger("RecordPrintPreview");
    kit().onDialog = nullptr;
    QVERIFY(shown);
    QCOMPARE(kit().dialogs.size(), 1);
    // Neither Monday board is analysed, hence the question about 2 boards.
    QCOMPARE(kit().dialogs.first().message, QStringLiteral("Analyse 2 boards first?"));
    auto checked = [this](const char *name) { return window->findChild<QAction *>(QString::fromLatin1(name))->isChecked(); };
    // The choices made in the preview are now also checked in the menu's layout actions.
    QVERIFY(checked("RecordPerPage1"));
    QVERIFY(!checked("RecordPerPage4"));
    QVERIFY(checked("RecordPaperLetter"));
    QVERIFY(checked("RecordBlackAndWhite"));
    // One board per page and two boards make 2 pages.
    QCOMPARE(pdfInfoField(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    QCOMPARE(pdfInfoField(pdf, QStringLiteral("Page size")), QStringLiteral("792 x 612 pts (letter)"));
    QCOMPARE(kit().messages, QStringList());

    // Not printed from the preview, nothing is.
    QFile::remove(pdf);
    // Nothing is queued in previewAnswers for this run, so the preview closes without printing.
    kit().clear();
    kit().dialogAnswers = {DialogButton::Alternate};
    trigger("RecordPrintPreview");
    QVERIFY(kit().calls.contains(QStringLiteral("printPreview: Print Preview")));
    QVERIFY(!QFile::exists(pdf));
}

// Shown first, since several tests need focus or visible child windows.
HandRecordWindow *TestHandRecordWindow::openMonday()
{
    window = new HandRecordWindow(kit(), m_connection);
    window->show();
    // On failure this returns null, so QVERIFY(openMonday()) fails the test.
    if (!window->openFile(path))
        return nullptr;
    return window;
}

void TestHandRecordWindow::openStepEditUndoSaveReopen()
{
    QVERIFY(openMonday());
    // "[*]" is Qt's placeholder for the modified mark, so the title carries the file name alone.
    QCOMPARE(window->windowTitle(), QStringLiteral("monday.pbn[*]"));
    QVERIFY(!window->isWindowModified());
    QCOMPARE(model()->rowCount(), 2);
    QCOMPARE(model()->index(0, BoardListModel::NorthPoints).data().toString(), QStringLiteral("37"));
    QCOMPARE(model()->index(1, BoardListModel::Dealer).data().toString(), QStringLiteral("East"));
    // The list shows the short form N-S, while the accessible text spells it out.
    QCOMPARE(model()->index(1, BoardListModel::Vulnerable).data().toString(), QStringLiteral("N-S"));

    // Step to the second board and make West the dealer, as the list's
    // editor does.
    window->selectBoard(1);
    QCOMPARE(window->currentBoard(), 1);
    // Passing the dealer as a name goes through the same path as the list's editor.
    QVERIFY(model()->setData(model()->index(1, BoardListModel::Dealer), QStringLiteral("West"), Qt::EditRole));
    QCOMPARE(window->record().boards[1].dealer(), int(Deck::West));
    QVERIFY(window->isWindowModified());
    // Undoing back to the opened state clears the modified mark.
    window->undoStack().undo();
    QCOMPARE(window->record().boards[1].dealer(), int(Deck::East));
    QVERIFY(!window->isWindowModified());
    // Redo puts West back, so the save below writes it.
    window->undoStack().redo();

    trigger("RecordSave");
    QVERIFY(kit().messages.isEmpty());
    QVERIFY(!window->isWindowModified());
    QByteArray expected = Monday;
    // Saving adds only a Dealer tag under board 2. Every other byte of the file is unchanged.
    expected.replace("[Board \"2\"]\n", "[Board \"2\"]\n[Dealer \"W\"]\n");
    QCOMPARE(contents(path), expected);

    // Reopens from disk so the dealer is read back, not kept in memory.
    delete window.data();
    QVERIFY(openMonday());
    QCOMPARE(window->record().boards[1].dealer(), int(Deck::West));
    // Board 2's "#" Event still reads as the event of the board before it.
    QCOMPARE(window->record().boards[1].value(QStringLiteral("Event")), QStringLiteral("Monday Pairs"));
}

void TestHandRecordWindow::savingUnchangedGivesTheSameFile()
{
    QVERIFY(openMonday());
    QVERIFY(window->save());
    // A save with no edits reproduces the original bytes exactly.
    QCOMPARE(contents(path), Monday);
}

void TestHandRecordWindow::closingWithUnsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    // Action saves, Alternate discards, and Cancel keeps the window open without writing anything.
    QTest::newRow("Save") << int(DialogButton::Action) << true << true;
    QTest::newRow("Discard") << int(DialogButton::Alternate) << true << false;
    QTest::newRow("Cancel") << int(DialogButton::Cancel) << false << false;
}

void TestHandRecordWindow::closingWithUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    QVERIFY(openMonday());
    // Any edit is enough to make close ask whether to save.
    window->setBoardVulnerability(0, Deck::Vulnerability::All);
    kit().dialogAnswers = {DialogButton(answer)};
    // close() returns false when Cancel keeps the window open.
    QCOMPARE(window->close(), closes);
    QCOMPARE(kit().dialogs.size(), 1);
    QCOMPARE(kit().dialogs.first().message, QStringLiteral("Do you want to save the changes to \"monday.pbn\"?"));
    QCOMPARE(contents(path).contains("[Vulnerable \"All\"]"), saved);
    // The file is touched only when the answer was Save.
    QCOMPARE(contents(path) == Monday, !saved);
}

void TestHandRecordWindow::newNumberOffersTheCycle_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("dealer");
    QTest::addColumn<int>("vulnerability");
    // In the board cycle, board 6 has East dealing with E-W vulnerable.
    QTest::newRow("set by the cycle") << int(DialogButton::Action) << int(Deck::East) << int(Deck::Vulnerability::EW);
    // Cancel keeps board 1's own Dealer N and Vulnerable None tags.
    QTest::newRow("kept") << int(DialogButton::Cancel) << int(Deck::North) << int(Deck::Vulnerability::None);
}

void TestHandRecordWindow::newNumberOffersTheCycle()
{
    QFETCH(int, answer);
    QFETCH(int, dealer);
    QFETCH(int, vulnerability);
    QVERIFY(openMonday());
    kit().dialogAnswers = {DialogButton(answer)};
    // Renumbering asks exactly one question, whether to take the dealer and vulnerability of the
    // new number.
    QVERIFY(model()->setData(model()->index(0, BoardListModel::Number), 6, Qt::EditRole));
    QCOMPARE(kit().dialogs.size(), 1);
    const RecordBoard &board = window->record().boards[0];
    QCOMPARE(board.number(), 6);
    QCOMPARE(board.dealer(), dealer);
    QCOMPARE(int(board.vulnerability()), vulnerability);
    // One step undoes the number and what came with it.
    window->undoStack().undo();
    // The board's whole text matches the file again after a single undo.
    QCOMPARE(window->record().boards[0].text(), RecordFile::parseAs(RecordFile::Format::Pbn, Monday).record.boards[0].text());
}

void TestHandRecordWindow::problemsAreListedByLine()
{
    QByteArray broken = Monday;
    broken.replace("JT9.JT98 765", "JT9.JT98 AKQ");
    QVERIFY(writeFile(path, broken));
    QVERIFY(openMonday());
    // Both boards are still kept, and the problems are given in one message.
    QCOMPARE(window->record().boards.size(), 2);
    QCOMPARE(kit().messages.size(), 1);
    QVERIFY2(kit().messages.first().contains(QStringLiteral("line 8: ")), qPrintable(kit().messages.first()));
    // Reporting problems does not mark the record as modified.
    QVERIFY(!window->isWindowModified());

    kit().clear();
    delete window.data();
    window = new HandRecordWindow(kit(), m_connection);
    // A missing file fails to open, gives one message and leaves the record empty.
    QVERIFY(!window->openFile(dir.filePath(QStringLiteral("missing.pbn"))));
    QCOMPARE(kit().messages.size(), 1);
    QCOMPARE(window->record().boards.size(), 0);
}

void TestHandRecordWindow::randomBoardsDeleteAndMove()
{
    // A new, empty window has no boards, so the dialog proposes board 1.
    window = new HandRecordWindow(kit(), m_connection);
    window->show();
    trigger("RecordDealRandom");
    auto *dialog = window->findChild<DealRandomDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->firstBoardBox()->value(), 1);
    dialog->countBox()->setValue(4);
    dialog->accept();
    const HandRecord &record = window->record();
    QCOMPARE(record.boards.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(record.boards[i].number(), i + 1);
        QCOMPARE(record.boards[i].dealer(), Deck::dealerOfBoard(i + 1));
        // Every random board gets a complete deal for all four hands.
        QVERIFY(record.boards[i].deal()->isComplete());
    }
    QVERIFY(window->isWindowModified());

    window->selectBoard(3);
    // Board 4 at row 3 moves to row 2, and the selection moves with it.
    trigger("RecordMoveUp");
    QCOMPARE(window->currentBoard(), 2);
    QCOMPARE(window->record().boards[2].number(), 4);
    // Deletes the selected board 4, which leaves board 3 at row 2.
    trigger("RecordDelete");
    QCOMPARE(window->record().boards.size(), 3);
    QCOMPARE(window->record().boards[2].number(), 3);
    // What is written reads back as the same boards.
    const RecordFile::ReadResult back = RecordFile::parseAs(RecordFile::Format::Pbn, PbnFile::serialize(window->record()));
    QVERIFY(back.problems.isEmpty());
    QCOMPARE(back.record.boards.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(back.record.boards[i].deal(), window->record().boards[i].deal());

    // Three steps, in reverse order: the delete, the move and the deal.
    for (int step = 0; step < 3; ++step)
        window->undoStack().undo();
    QCOMPARE(window->record().boards.size(), 0);
    // Back to the empty record the window opened with, so the modified mark clears.
    QVERIFY(!window->isWindowModified());
    kit().dialogAnswers = {};
}

// A LIN file is read into a new record; saving it never writes PBN over
// the LIN file, but asks for a PBN file's name beside it.
void TestHandRecordWindow::linFileOpensAsANewRecord()
{
    const QString linPath = dir.filePath(QStringLiteral("match.lin"));
    QVERIFY(writeFile(linPath, "pn|Sue,Walt,Nora,Ed|md|3S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,|"
                               "ah|Board 5|sv|b|\nmd|4SAKQJHAKQDAKQ|ah|Board 6|\n"));
    window = new HandRecordWindow(kit(), m_connection);
    window->show();
    QVERIFY(window->openFile(linPath));
    QCOMPARE(window->windowTitle(), QStringLiteral("match.lin[*]"));
    QVERIFY(!window->isWindowModified());
    // No file path: saving must not write to the LIN file.
    QCOMPARE(window->filePath(), QString());
    QCOMPARE(model()->rowCount(), 2);
    // The model shows the first board as vulnerable both ways.
    QCOMPARE(model()->index(0, BoardListModel::Vulnerable).data().toString(), QStringLiteral("Both"));
    QCOMPARE(window->record().boards[0].value(QStringLiteral("South")), QStringLiteral("Sue"));
    // The second board's deal is broken: told by line, the board kept.
    QCOMPARE(kit().messages.size(), 1);
    QVERIFY2(kit().messages.first().contains(QStringLiteral("\"match.lin\" has a problem")), qPrintable(kit().messages.first()));
    QVERIFY2(kit().messages.first().contains(QStringLiteral("line 2: ")), qPrintable(kit().messages.first()));

    const QString pbnPath = dir.filePath(QStringLiteral("match.pbn"));
    kit().fileAnswers = {pbnPath};
    trigger("RecordSave");
    // Save asks for a PBN name, as Save As would, because the record has no file yet.
    QCOMPARE(kit().calls.last(), QStringLiteral("saveFileName: Save Hand Record As"));
    QCOMPARE(window->windowTitle(), QStringLiteral("match.pbn[*]"));
    QCOMPARE(contents(pbnPath), PbnFile::serialize(window->record()));
    // The LIN file is left as it was.
    QVERIFY(contents(linPath).startsWith("pn|Sue"));
    const RecordFile::ReadResult saved = RecordFile::read(pbnPath);
    QCOMPARE(saved.record.boards.size(), 2);
    // The number 5 comes from the "Board 5" header of the LIN line.
    QCOMPARE(saved.record.boards[0].number(), 5);
    QCOMPARE(saved.record.boards[0].deal(), window->record().boards[0].deal());
}

void TestHandRecordWindow::exportLinAndCopyBoards()
{
    QVERIFY(openMonday());
    // Export sits with the other ways of writing the record, above Close.
    const QList<QAction *> file = window->menuBar()->actions().first()->menu()->actions();
    QStringList names;
    for (QAction *action : file)
        names << action->objectName();
    QVERIFY(names.indexOf(QStringLiteral("RecordExportLin")) > names.indexOf(QStringLiteral("RecordSaveAs")));
    // Export must be exactly two items above Close.
    QCOMPARE(names.indexOf(QStringLiteral("RecordExportLin")), names.indexOf(QStringLiteral("RecordClose")) - 2);

    const QString linPath = dir.filePath(QStringLiteral("monday.lin"));
    kit().fileAnswers = {linPath};
    trigger("RecordExportLin");
    QVERIFY(kit().messages.isEmpty());
    const QByteArray lin = contents(linPath);
    QCOMPARE(lin, Lin::handRecordToLin(window->record()).toUtf8());
    // Board 1 in LIN: the deal, a "Board 1" header, no vulnerability, then the auction 7N and
    // three passes.
    QVERIFY2(lin.startsWith("md|3S765H8765D8765C76,S432H432D432C5432,SAKQJHAKQDAKQCAKQ,ST98HJT9DJT9CJT98|ah|Board 1|sv|o|"
                            "mb|7N|mb|p|mb|p|mb|p|\n"),
             lin.constData());
    const RecordFile::ReadResult back = RecordFile::read(linPath);
    QCOMPARE(back.record.boards.size(), 2);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(back.record.boards[i].deal(), window->record().boards[i].deal());
    // Exporting changes neither the file path nor the modified mark.
    QVERIFY(!window->isWindowModified());

    // A folder that does not exist makes the write fail, which gives a single message.
    kit().fileAnswers = {dir.filePath(QStringLiteral("no-such-folder/monday.lin"))};
    trigger("RecordExportLin");
    QCOMPARE(kit().messages.size(), 1);
    QVERIFY2(kit().messages.first().startsWith(QStringLiteral("The hand record could not be exported to \"")),
             qPrintable(kit().messages.first()));

    window->selectBoard(1);
    trigger("RecordCopyLin");
    // Copies the selected board, board 2, not the whole record.
    QCOMPARE(QGuiApplication::clipboard()->text(), Lin::boardToLin(window->record().boards[1]));
    trigger("RecordCopyHandviewerLink");
    const QString link = QGuiApplication::clipboard()->text();
    QVERIFY2(link.startsWith(QStringLiteral("https://www.bridgebase.com/tools/handviewer.html?lin=md%7C4")), qPrintable(link));
    // Everything after '=' is the board's LIN, percent-encoded; decoding it gives the same LIN.
    QCOMPARE(QUrl::fromPercentEncoding(link.section(u'=', 1).toLatin1()), Lin::boardToLin(window->record().boards[1]));

    // Without a selected board there is nothing to copy.
    window->selectBoard(-1);
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("RecordCopyLin"))->isEnabled());
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("RecordCopyHandviewerLink"))->isEnabled());
}

// Board > Opening Leads... shows the leads of the selected board against
// the par contract its tags name, else 3NT by South, and follows the list.
void TestHandRecordWindow::openingLeadsFollowTheSelection()
{
    // The leads are worked out by a real solver program chosen for tests.
    m_connection.setProgram(QStringLiteral(TETRAHAND_TEST_SOLVER));
    RecordFile::ReadResult read = RecordFile::parseAs(RecordFile::Format::Pbn, Monday);
    QVERIFY(read.ok());
    BoardAnalysis analysis;
    // Both North and South take all 13 tricks in notrump, matching the par contract written with
    // them.
    analysis.tricks[Deck::NoTrump][Deck::North] = 13;
    analysis.tricks[Deck::NoTrump][Deck::South] = 13;
    analysis.optimumScore = QStringLiteral("NS 1520");
    analysis.parContract = QStringLiteral("NS 7NT");
    AnalysisTags::write(read.record.boards[0], analysis);
    // An empty return from saveFile means the file was written.
    QVERIFY(PbnFile::saveFile(path, read.record).isEmpty());
    QVERIFY(openMonday());

    auto *action = window->findChild<QAction *>(QStringLiteral("RecordOpeningLeads"));
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    trigger("RecordOpeningLeads");
    auto *leadsWindow = window->findChild<QWidget *>(QStringLiteral("OpeningLeadsWindow"));
    QVERIFY(leadsWindow);
    QVERIFY(leadsWindow->isVisible());
    QCOMPARE(leadsWindow->windowTitle(), QStringLiteral("Opening Leads \u2013 Board 1"));
    auto *panel = leadsWindow->findChild<LeadsPanel *>(QStringLiteral("LeadsPanel"));
    QVERIFY(panel);
    // Par "NS 7NT" is played by North here.
    QVERIFY(panel->contract() == (Contract{7, Deck::NoTrump, Deck::North}));
    // North holds every ace, king and queen: no lead of East's beats 7NT.
    QVERIFY(QTest::qWaitFor([panel] { return !panel->isWorking() && panel->leads(); }, 20000));
    QVERIFY2(panel->leads()->ok(), qPrintable(panel->leads()->error));
    auto *list = panel->findChild<QTreeWidget *>(QStringLiteral("LeadsList"));
    // East leads, so there is one row for each of East's 13 cards.
    QCOMPARE(list->topLevelItemCount(), 13);
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("makes"));

    // The second board has the same cards, and no tags.
    window->selectBoard(1);
    QCOMPARE(leadsWindow->windowTitle(), QStringLiteral("Opening Leads \u2013 Board 2"));
    // Board 2 has no analysis tags, so the panel falls back to its default contract.
    QVERIFY(panel->contract() == OpeningLeads::FallbackContract);
    QVERIFY(QTest::qWaitFor([panel] { return !panel->isWorking() && panel->leads(); }, 20000));
    QCOMPARE(panel->leads()->declarer, int(Deck::South));

    // Asked again, the one window comes back.
    trigger("RecordOpeningLeads");
    // Triggering again brings back the existing window instead of making a second panel.
    QCOMPARE(window->findChildren<LeadsPanel *>().size(), 1);
    window->selectBoard(-1);
    QVERIFY(!action->isEnabled());
    // With no board selected the action turns off and the panel holds no leads.
    QVERIFY(!panel->leads());
}

TETRAHAND_TEST_MAIN(TestHandRecordWindow)
#include "tst_handrecordwindow.moc"
