#pragma once

#include "analysistags.h"
#include "board.h"
#include "handrecord.h"
#include "module1.h"
#include "menuhandlers.h"
#include "pbn.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class CountField;
class Toolkit;

// The main window: the card grid of North, West and East, the count and the
// buttons, and the table-top view of the four hands. Controls are placed at
// fixed positions and carry their names as object names; the 156 card boxes
// share the name "CheckBox1" and are told apart by their "index" property.
// The rules of the deal are its Module1, which reaches the controls through
// the Board interface; the window runs them on its controls' events and shows
// in a message box what they report. The screenshot's two halves are the
// window's own.
class Announcer;

class Window1 : public QMainWindow, public Board, public MenuTarget {
    Q_OBJECT
public:
    static constexpr int ContentWidth = 590;
    static constexpr int ContentHeight = 714;

    // Everything that waits for the person goes through the toolkit.
    explicit Window1(Toolkit &toolkit, QWidget *parent = nullptr);
    ~Window1() override;

    Toolkit &toolkit() const { return m_toolkit; }
    // Asked before the window closes, which ends the program: false keeps
    // it open. Without one the answer is yes.
    void setQuitGuard(std::function<bool()> guard) { m_quitGuard = std::move(guard); }
    // Where the figures of the Analysis window are found for shownBoard;
    // without one the board has only those of its source board.
    using AnalysisLookup = std::function<std::optional<BoardAnalysis>(const Deal &deal)>;
    void setAnalysisLookup(AnalysisLookup lookup) { m_analysisLookup = std::move(lookup); }

    // The rules and the state of the deal on this window's board.
    Module1 &module1() { return m_module1; }
    const Module1 &module1() const { return m_module1; }
    // Device pixels per point of the main screen, read at start-up: the
    // screenshot is taken at this scale.
    qint32 ScaleFactor = 1;

    // The deal on show, read back from the board; nothing while the hands
    // are not shown.
    std::optional<Deal> shownDeal() const;
    // Puts a whole deal on the board and shows the hands, as Paste Deal
    // does; a deal that is not whole is told and leaves the board alone.
    bool putDeal(const Deal &deal, const BoardConditions &conditions = {});
    // The dealer and vulnerability of the board the deal came from.
    const BoardConditions &conditions() const { return m_conditions; }
    // Another dealer or vulnerability for the deal on show.
    void setConditions(const BoardConditions &conditions) { m_conditions = conditions; }
    // The hand-record board the deal on show was taken from: its number and
    // its table go with the deal for as long as the deal stays the same.
    void setSourceBoard(const RecordBoard &board) { m_sourceBoard = board; }
    // The deal on show as a board, for the diagram and the link: the source
    // board's number and tags when it is still that board's deal, the
    // dealer and vulnerability on show, and the table and par the Analysis
    // window has for it when the board has none. Nothing without a deal.
    std::optional<RecordBoard> shownBoard() const;

    QCheckBox *checkBox(int index) const { return m_boxes.at(index); }
    QLineEdit *handField(int seat, int suit) const { return m_hands.at((seat - 1) * 4 + suit); }
    QWidget *content() const { return m_content; }
    // Has a screen reader speak the text wherever the focus is.
    void announce(const QString &text);

    // Board
    bool isTicked(int box) const override;
    void setTicked(int box, bool ticked) override;
    bool isBoxEnabled(int box) const override;
    void setBoxEnabled(int box, bool enabled) override;
    void setHandText(int seat, int suit, const QString &text) override;
    void setCountText(const QString &text) override;
    void setShowHandsEnabled(bool enabled) override;
    void setScreenshotEnabled(bool enabled) override;
    void focusParking() override;
    void repaintNow() override;
    void report(Report report) override;

    void ShowHand1();
    void ShowHand2();
    void ShowHand3();

public slots:
    void CheckBox1_Action(QCheckBox *box);
    void GenerateHand_Action();
    void ResetAll_Action();
    void Screenshot_Action();
    void Timer1_Action();

signals:
    // The board changed: a tick, Reset All, Show Hands or a deal put on it.
    void boardChanged();
    // The four hands are on show, holding this deal.
    void handsShown(const Deal &deal, const BoardConditions &conditions);
    // Deal > Double Dummy Analysis was chosen for the deal on show.
    void analysisRequested(const Deal &deal, const BoardConditions &conditions);
    // Deal > Play: the board on show, to be played card by card.
    void playRequested(const RecordBoard &board);
    // Deal > Bid...: the board on show, to be bid.
    void bidRequested(const RecordBoard &board);
    // Open Deal was given a file of several boards, to open as a hand record.
    void handRecordFileRequested(const QString &path);
    // Deal > New Hand Record and Open Hand Record...
    void newHandRecordRequested();
    void openHandRecordRequested();
    // Deal > Deal to Conditions... and Deal the Rest to Conditions.
    void conditionsWindowRequested();
    void dealRestToConditionsRequested();
    // Help > Show Help, About and Check for Update.
    void helpRequested();
    void aboutRequested();
    void updateCheckRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Event_Open();
    void AddMenuHandlers();
    // Tells the rest of the program what the last command did to the board.
    void announceBoard();
    void buildCardGrid();
    void buildMiddleBand();
    void buildTableTop();
    void setTabOrder();
    QLabel *addLabel(const char *name, int left, int top, int width, const QString &text);
    QLabel *addSuitLabel(const char *name, int left, int top, int suit);
    QLineEdit *addHandField(int seat, int suit, int left, int top);

    Toolkit &m_toolkit;
    std::function<bool()> m_quitGuard;
    AnalysisLookup m_analysisLookup;
    QWidget *m_content = nullptr;
    std::array<QCheckBox *, 157> m_boxes{};
    std::array<QLineEdit *, 16> m_hands{};
    QLabel *m_countLabel = nullptr;
    CountField *m_count = nullptr;
    Announcer *m_announcer = nullptr;
    QPushButton *m_generateHand = nullptr;
    QPushButton *m_resetAll = nullptr;
    QPushButton *m_screenshot = nullptr;
    QLineEdit *m_myFocus = nullptr;
    QTimer *m_timer = nullptr;
    // Hidden while a screenshot is taken, in this order.
    std::array<QWidget *, 5> m_hiddenDuringCapture{};
    bool m_opened = false;
    // Why the Desktop folder could not be made at the last Screenshot press.
    QString m_folderError;
    BoardConditions m_conditions;
    std::optional<RecordBoard> m_sourceBoard;
    Module1 m_module1{*this};
};
