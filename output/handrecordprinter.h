// A hand record on paper or in a PDF: a few whole boards on each page, under
// a title line and "page N of M", as large as the page lets them be; or the
// pages a teacher hands out: bidding sheets, lead problems and declarer
// problems, the problems followed by their answers.
#pragma once

#include "boardfacts.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>

class QPagedPaintDevice;

class HandRecordPrinter {
public:
    enum class Layout {
        Boards,             // whole boards
        BiddingSheets,      // North's hands on their pages, South's on theirs
        LeadProblems,       // the leader's hand and the auction; answers at the end
        DeclarerProblems,   // declarer's and dummy's hands, the contract and the lead; answers at the end
    };
    static QList<Layout> layouts()
    {
        return {Layout::Boards, Layout::BiddingSheets, Layout::LeadProblems, Layout::DeclarerProblems};
    }
    // "boards", "bidding-sheets", "lead-problems", "declarer-problems": as
    // the command line names them.
    static QString layoutName(Layout layout);
    static std::optional<Layout> layoutOfName(const QString &name);
    // "Whole boards", "Bidding sheets", ...: as a menu names them.
    static QString layoutCaption(Layout layout);
    // Whether the layout's answer pages want the solver's answers.
    static bool hasAnswers(Layout layout) { return layout == Layout::LeadProblems || layout == Layout::DeclarerProblems; }
    // The seat that leads against the board's contract, or declares it; 0
    // when the board has no contract to play (none, or passed out).
    static int leaderOf(const RecordBoard &board);
    static int declarerOf(const RecordBoard &board);

    // The layouts on offer: one board a page, two above each other, or two
    // columns of two or three.
    static QList<int> perPageChoices() { return {1, 2, 4, 6}; }
    static constexpr int DefaultPerPage = 4;
    // Letter where the system measures in inches, else A4.
    static QPageSize::PageSizeId defaultPaper();
    // The page a layout is printed on: the paper, upright or on its side as
    // the layout's boards fill it best, within the margins.
    static QPageLayout pageLayout(QPageSize::PageSizeId paper, int perPage);

    HandRecordPrinter(QList<RecordBoard> boards, QString title, int perPage = DefaultPerPage,
                      DiagramOptions options = {}, Layout layout = Layout::Boards);

    // The lines of each board's answer page, by the board's index: the
    // solver's findings, worded (ProblemAnswers). A board without them has
    // its answer page all the same, the whole board.
    void setAnswers(QList<QStringList> answers);

    Layout layout() const { return m_layout; }
    int pageCount() const { return int(m_pages.size()); }
    // The boards on a page, from 0.
    QList<RecordBoard> boardsOnPage(int page) const;
    // The indexes of the boards a problem layout leaves out, as they have
    // no contract to lead against or play.
    QList<int> leftOut() const { return m_leftOut; }

    // Paints every page onto the device (a PDF writer or a printer), within
    // its margins. Empty on success, else what went wrong.
    QString print(QPagedPaintDevice &device) const;
    // Writes a PDF of the pages on the paper, replacing the file only once
    // it is complete. Empty on success, else what went wrong.
    QString writePdf(const QString &path, QPageSize::PageSizeId paper) const;

private:
    // One board on a page, drawn as the page wants it.
    struct Item {
        int board = 0;          // index in m_boards
        DiagramOptions options;
        bool answer = false;    // on an answer page: the answer's lines under it
        QStringList lines;      // under the diagram, besides the answer
    };
    struct Page {
        QString heading;        // after the title: "North", "Answers"
        QList<Item> items;
        int perPage = 1;
    };
    void paginate();
    void addPages(const QList<Item> &items, const QString &heading, int perPage);

    QList<RecordBoard> m_boards;
    QString m_title;
    int m_perPage;
    DiagramOptions m_options;
    Layout m_layout;
    QList<QStringList> m_answers;
    QList<Page> m_pages;
    QList<int> m_leftOut;
};
