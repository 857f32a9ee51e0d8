// The Play window: a board played card by card against a contract, every
// card the player to move may play marked with the tricks declarer takes
// if it is played and both sides play perfectly from then on.
//
// Each card played is a command on an undo stack, so Undo, Redo and going
// back to a trick are moves along one line of play; a board's recorded play
// is loaded onto that line and Redo steps through it. The values come from
// the solver process, one position at a time, the newest only: a position
// left before its values came never shows them. The board's auction, when
// it has one, stands beside the table as the diagrams draw it.
#pragma once

#include "cardplay.h"
#include "handrecord.h"
#include "playreview.h"
#include "solverclient.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <optional>

class Announcer;
class AuctionPanel;
class ContractPicker;
class QGroupBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QToolButton;
class QUndoStack;

class PlayWindow : public QWidget {
    Q_OBJECT
public:
    // Solves through the connection.
    explicit PlayWindow(DoubleDummy::SolverConnection &solver, QWidget *parent = nullptr);
    ~PlayWindow() override;

    // Starts on the board: its deal, the contract it records (else its par
    // contract, else 3NT by South until par is known) and its recorded
    // play, ready to be stepped through from the opening lead.
    void setBoard(const RecordBoard &board);
    // Plays against another contract, from the opening lead.
    void setContract(const Contract &contract);

    const CardPlay &play() const { return m_play; }
    Contract contract() const { return m_contract; }
    QUndoStack *undoStack() const { return m_undo; }
    // The values for the position on show; nothing while they are on their way.
    std::optional<DoubleDummy::PlayValues> values() const;
    // What the window last said in its status line.
    QString status() const;

    // The window's commands, as its buttons and keys give them.
    bool playCard(int card);
    void playBestCard();
    void playToTheEnd();
    void goToFirstMistake();
    void claimTheRest();
    void goToTrick(int trick);
    // The play so far as a PBN section, and the hand viewer's link to it.
    QString pbnPlay() const;
    QString handviewerLink() const;

signals:
    // The values of the position on show have come, or why they have not.
    void valuesShown();
    // The recorded play has been looked through.
    void reviewFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class PlayCardCommand;
    class TrickList;

    QLayout *buildFacts();
    QLayout *buildTable();
    QLayout *buildTricksList();
    QLayout *buildButtons();
    void connectCommands();
    void connectSolvers();
    // Undo or Redo: one card back or forward along the line.
    void step(bool forward);
    void buildHands();
    // Plays against the contract, the board's play with it when it is the
    // contract the board was played in.
    void playAgainst(const Contract &contract);
    void restart(const Contract &contract, const QList<int> &line);
    // Says the contract and who leads.
    void announceContract();
    void sayContract(QString spoken);
    // The position changed: values asked for and everything shown again.
    void positionChanged();
    void valuesArrived(quint64 request, const DoubleDummy::PlayValues &values);
    void tableArrived(quint64 request, const DoubleDummy::Analysis &analysis);
    void showPosition();
    void showCards();
    void showTrick();
    void showTricksList();
    void afterValues();
    void say(const QString &text);
    void setStatus(const QString &text);
    void focusCard(int step);
    QString cardSpoken(int card) const;
    // "4♥ by North: declarer needs 10 tricks."; in letters, as spoken.
    QString contractText(SuitStyle style) const;
    // "Declarer took 11 tricks: 4♥ by North made with an overtrick: +450."
    QString endText(SuitStyle style) const;
    // The values of a position already met, by its cards.
    const DoubleDummy::PlayValues *knownValues(const QList<int> &played) const;
    // The line of play on the undo stack: every card of it, those undone
    // too, in order.
    int cardAt(int index) const;
    CardPlay wholeLine() const;
    // The line with the values known before each card, up to the first
    // position whose values are not known yet.
    DoubleDummy::PlayReport report() const;

    RecordBoard m_board;
    Contract m_contract;
    CardPlay m_play;
    QList<int> m_recorded;                      // the board's own play, when it is against m_contract
    bool m_userPickedContract = false;
    // Why the board's own contract is not the one played, when it cannot be
    // read: said until a contract is chosen.
    QString m_contractNote;
    // The contract, to be said once the values of the cards are in.
    QString m_contractToSay;
    QHash<QString, DoubleDummy::PlayValues> m_known;   // by the cards played
    quint64 m_request = 0;
    quint64 m_tableRequest = 0;
    bool m_wantBest = false;
    bool m_toTheEnd = false;
    bool m_wantClaim = false;
    bool m_wantMistake = false;
    // Commands move the play without showing each step: a jump shows once.
    bool m_moving = false;
    QString m_typed;                            // keys typed towards a card's name
    std::optional<DoubleDummy::PlayReport> m_review;

    QUndoStack *m_undo = nullptr;
    ContractPicker *m_pickers = nullptr;
    QLabel *m_contractLine = nullptr;
    QLabel *m_score = nullptr;
    std::array<QGroupBox *, Deck::South + 1> m_hands{};
    std::array<QToolButton *, Deck::CardCount + 1> m_cards{};
    std::array<QLabel *, Deck::South + 1> m_trickCards{};
    QLabel *m_trickCaption = nullptr;
    AuctionPanel *m_auction = nullptr;
    TrickList *m_tricks = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_best = nullptr;
    QPushButton *m_toEnd = nullptr;
    QPushButton *m_undoButton = nullptr;
    QPushButton *m_redoButton = nullptr;
    QPushButton *m_mistake = nullptr;
    QPushButton *m_claim = nullptr;
    QPushButton *m_copyPbn = nullptr;
    QPushButton *m_copyLink = nullptr;
    Announcer *m_announcer = nullptr;
    DoubleDummy::SolverConnection &m_connection;
    DoubleDummy::PlayReview m_reviewer{m_connection};
    // Last, so that their requests stop before anything else goes.
    DoubleDummy::SolverClient m_tableSolver{m_connection};
    DoubleDummy::SolverClient m_solver{m_connection};
};
