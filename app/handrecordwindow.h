#pragma once

#include "handrecord.h"

#include <QMainWindow>
#include <QUndoStack>
#include <optional>

class BoardListModel;
class QTableView;
class DiagramView;

// A hand record in a window of its own: the list of boards beside the
// diagram of the selected one, with its own menus. Every change goes through
// the undo stack; the window knows nothing of the main window and asks the
// application for what it needs from there.
class HandRecordWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HandRecordWindow(QWidget *parent = nullptr);
    ~HandRecordWindow() override;

    // Reads the file into the window. A file that cannot be read is told
    // and leaves the window as it was; problems in a file that could be read
    // are told in one message after its boards are shown.
    bool openFile(const QString &path);
    const HandRecord &record() const { return m_record; }
    QString filePath() const { return m_path; }

    int currentBoard() const;
    void selectBoard(int index);
    QUndoStack &undoStack() { return m_undo; }

    // File > Save and Save As...; false when nothing was saved.
    bool save();
    bool saveAs();

    // Board commands, each one step of undo.
    void addBoard(const Pbn::Deal &deal);
    void dealRandomBoards(int count, std::optional<quint64> key = std::nullopt);
    void deleteBoard();
    void moveBoard(int delta);
    void setBoardNumber(int index, int number);
    void setBoardDealer(int index, int seat);
    void setBoardVulnerability(int index, Deck::Vulnerability vulnerability);
    void setBoardDeal(int index, const Pbn::Deal &deal);

signals:
    void newRecordRequested();
    void openRecordRequested();
    // Board > Add the Deal Shown in the Main Window.
    void shownDealWanted();
    // Board > Show in the Main Window.
    void showBoardRequested(const RecordBoard &board);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class RecordChange;
    void buildMenus();
    void apply(const QString &what, const HandRecord &after, int selectAfter);
    void takeRecord(const HandRecord &record, int select);
    void updateTitle();
    void showSelected();
    void enableItems();
    int nextNumber() const;
    bool writeTo(const QString &path);

    HandRecord m_record;
    QString m_path;
    QUndoStack m_undo;
    BoardListModel *m_model = nullptr;
    QTableView *m_list = nullptr;
    DiagramView *m_diagram = nullptr;
    QList<QAction *> m_boardActions;   // need a selected board
};
