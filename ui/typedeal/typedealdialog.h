#pragma once

#include "typeddeal.h"

#include <QDialog>
#include <functional>

class Announcer;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Type Deal: one line per seat, answered at every keystroke with the counts,
// the cards still unplaced and what is wrong, line by line, without a
// message box. OK takes only a whole, valid deal. The reading and checking
// are TypedDeal's; the dialog only wires.
class TypeDealDialog : public QDialog {
    Q_OBJECT
public:
    explicit TypeDealDialog(QWidget *parent = nullptr);

    // Opens the dialog over the window with every line empty, and returns at
    // once: the dialog blocks only that window. "Start from the Board" fills
    // the lines with the board's hands (seats with no cards stay empty). The
    // deal typed is handed to accepted when the user presses OK; the dialog
    // then goes.
    static TypeDealDialog *ask(QWidget *window, const Deal &start,
                               std::function<void(const Deal &deal)> accepted);

    void setLines(const std::array<QString, TypedDeal::LineCount> &lines);
    QLineEdit *lineEdit(int line) const { return m_lines.at(line); }
    const TypedDeal::Check &result() const { return m_check; }

private:
    void recheck(int editedLine);
    // Shows the check; a line typed in has what changed on it spoken.
    void showCheck(int editedLine);
    void growToFit();

    std::array<QLineEdit *, TypedDeal::LineCount> m_lines{};
    std::array<QLabel *, TypedDeal::LineCount> m_counts{};
    std::array<QLabel *, TypedDeal::LineCount> m_messages{};
    QLabel *m_unplaced = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QPushButton *m_fromBoard = nullptr;
    Announcer *m_announcer = nullptr;
    int m_filledNow = -1;   // the line the last check filled, if it did
    std::array<int, TypedDeal::LineCount> m_spokenCounts{};   // each line's count as last said
    std::array<QString, TypedDeal::LineCount> m_board;   // the lines of the board's deal
    TypedDeal::Check m_check;
};
