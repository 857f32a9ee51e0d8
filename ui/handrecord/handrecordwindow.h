#pragma once

#include "diagramcommands.h"
#include "handrecord.h"
#include "handrecordprinter.h"
#include "menuhandlers.h"
#include "pbnfile.h"
#include "recordanalysisbatch.h"
#include "solverclient.h"

#include <QMainWindow>
#include <QPointer>
#include <QUndoStack>
#include <memory>
#include <optional>

class Auction;
class BiddingBox;
class BoardListModel;
namespace DoubleDummy::ProblemAnswers {
class Solver;
}
class DiagramView;
class OpeningLeadsWindow;
class PlayWindow;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class Toolkit;

// A hand record in a window of its own: the list of boards beside the
// diagram of the selected one, with its own menu bar, whose items go by name
// to the window's menu handlers and then to the application's. Every change
// goes through the undo stack; the window knows nothing of the main window
// and asks the application for what it needs from there.
class HandRecordWindow : public QMainWindow, public MenuTarget {
    Q_OBJECT
public:
    // A new, empty record, called "Untitled" and the number until it is
    // saved. Its dialogs go through the toolkit, its analysis, leads and
    // play through the solver connection.
    HandRecordWindow(Toolkit &toolkit, DoubleDummy::SolverConnection &solver, int untitledNumber = 1,
                     QWidget *parent = nullptr);
    ~HandRecordWindow() override;

    // Reads the file into the window. A file that cannot be read is told
    // and leaves the window as it was; problems in a file that could be read
    // are told in one message after its boards are shown. A LIN file is
    // read into a new hand record: saving it asks for a PBN file's name.
    bool openFile(const QString &path);
    const HandRecord &record() const { return m_record; }
    // The PBN file the record is kept in; empty until it has one.
    QString filePath() const { return m_path; }
    // What the title bar calls the record: its file's name, the LIN file's it
    // was read from, or "Untitled" and the number.
    QString displayName() const;

    int currentBoard() const;
    void selectBoard(int index);
    QUndoStack &undoStack() { return m_undo; }
    // The window's own menu bar, and its items by name.
    RoutedMenuBar *routedMenuBar() const { return m_menuBar; }

    // File > Save and Save As...; false when nothing was saved.
    bool save();
    bool saveAs();
    // File > Export LIN...: the whole record, one line a board.
    bool exportLin();

    // Board commands, each one step of undo.
    void addBoard(const Deal &deal);
    // Numbered on from firstNumber, else from after the highest number.
    void dealRandomBoards(int count, std::optional<quint64> key = std::nullopt,
                          std::optional<int> firstNumber = std::nullopt);
    // File > Properties...: tags (Event, Site, Date) set on every board, as
    // one step; only those tags' text changes.
    void setRecordTags(const QList<std::pair<QString, QString>> &tags);
    // Boards made elsewhere (dealt to conditions), added at the end as they
    // are, numbers included, as one step called `what`.
    void appendBoards(const QList<RecordBoard> &boards, const QString &what);
    void deleteBoard();
    void moveBoard(int delta);
    void setBoardNumber(int index, int number);
    void setBoardDealer(int index, int seat);
    void setBoardVulnerability(int index, Deck::Vulnerability vulnerability);
    void setBoardDeal(int index, const Deal &deal);
    // The board's auction as the bidding box left it: [Auction], its notes,
    // [Contract] and [Declarer] rewritten, as one step called `what`.
    void setBoardAuction(int index, const Auction &auction, const QString &what);
    BiddingBox *biddingBox() const { return m_bidding; }
    // Board > Rotate and Record > Rotate: the boards turned so that the seat
    // sits South (0: each board's declarer; a board without one stays as it
    // is), as one step called `what`.
    void rotateBoards(const QList<int> &indexes, int south, const QString &what);

    // Analysis > Analyse All, Analyse All Again and Analyse Board: the
    // double-dummy table and par of boards with all four hands, solved in
    // the background and kept in the boards' tags as they come. Boards whose
    // tags already hold a table and par are left alone unless `again`.
    void analyseAll(bool again = false);
    void analyseBoard();
    void cancelAnalysis();
    bool isAnalysing() const { return m_batch.running(); }
    // Deals per solver request (see BatchAnalysis).
    void setAnalysisBatchSize(int deals) { m_batch.setBatchSize(deals); }

signals:
    // Board > Add the Deal Shown in the Main Window.
    void shownDealWanted();
    // Board > Show in the Main Window.
    void showBoardRequested(const RecordBoard &board);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void AddMenuHandlers();
    void apply(const QString &what, const HandRecord &after, int selectAfter);
    void takeRecord(const HandRecord &record, int select);
    void updateTitle();
    void showSelected();
    void enableItems();
    // The selected board; null when none is.
    const RecordBoard *selectedBoard() const;
    // The selected board's deal, if it has all four hands.
    std::optional<Deal> selectedCompleteDeal() const;
    int nextNumber() const;
    // The record's Event, Site and Date, for the boards added to it.
    QList<std::pair<QString, QString>> recordTags() const;
    bool writeTo(const QString &path);
    void startAnalysis(const QList<int> &boards);
    void takeAnalysis(int index, const DoubleDummy::Analysis &analysis);
    void keepAnalyses();
    void showAnalysisProgress();
    void endAnalysis(bool cancelled);
    void tellProblems(const QString &path, const QList<PbnFile::Problem> &problems);
    // A name for a file beside the record's own, with this extension.
    QString suggestedPath(const QString &extension) const;
    // Board > Opening Leads...: a window of its own that follows the selection.
    void openLeadsWindow();
    void openPlayWindow();
    // File > Print..., Export PDF... and their layout; Board > Copy Diagram
    // and Save Diagram As...
    void exportPdf();
    void saveDiagramAs();
    // Print and Export PDF first offer to analyse the boards that have no
    // table and par; Analyse prints once the analysis has finished.
    enum class Output { None, Print, Pdf, Preview };
    void output(Output what);
    void produce(Output what);
    // A problem layout's answers come from the solver first: worked out in
    // the background, then the output goes on.
    void solveProblems(Output what);
    // The layout chosen, with the answers when they are those of the record
    // as it is.
    DiagramCommands::PrintSettings outputSettings() const;
    bool answersReady() const;
    void askProperties();
    // The layout chosen beside the print preview, shown in the menu too.
    void setPrintSettings(const DiagramCommands::PrintSettings &settings);
    QString printTitle() const;

    Toolkit &m_toolkit;
    DoubleDummy::SolverConnection &m_solver;
    HandRecord m_record;
    QString m_path;                    // the PBN file the record is kept in
    QString m_importedFrom;            // the LIN file the record was read from
    int m_untitledNumber;
    QUndoStack m_undo;
    RoutedMenuBar *m_menuBar = nullptr;
    BoardListModel *m_model = nullptr;
    QTableView *m_list = nullptr;
    DiagramView *m_diagram = nullptr;
    BiddingBox *m_bidding = nullptr;

    DoubleDummy::BatchAnalysis m_batch{m_solver};
    RecordAnalysisBatch m_analysis;
    QProgressBar *m_progress = nullptr;
    QLabel *m_timeLeft = nullptr;
    QPushButton *m_cancel = nullptr;
    QPointer<OpeningLeadsWindow> m_leads;
    QPointer<PlayWindow> m_play;
    DiagramCommands::PrintSettings m_printSettings;
    Output m_afterAnalysis = Output::None;   // waiting for the analysis to end
    // Each record put on show has a number of its own, so that answers
    // worked out for one are never printed with another.
    quint64 m_recordVersion = 0;
    struct SolvedProblems {
        HandRecordPrinter::Layout layout;
        quint64 recordVersion;
        QList<QStringList> answers;
    };
    std::optional<SolvedProblems> m_solved;
    std::unique_ptr<DoubleDummy::ProblemAnswers::Solver> m_problems;
};
