#include "handrecordprinter.h"

#include "auctiontable.h"
#include "boarddiagram.h"
#include "safefile.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <limits>

namespace {

// Space below the title line, and between boards, in diagram units: each
// board's hands stand apart already, so that little tells one from the next.
constexpr qreal Gutter = 240;
constexpr qreal BoardGap = 160;
constexpr qreal MarginMillimetres = 15;
// An answer page holds one board: at most this large, so that its lines
// read as text, not as a poster.
constexpr qreal MostAnswerScale = 1.6;

// A board is wider than it is tall, about four to three: one board, and
// four in two rows of two, fill a page on its side; two above each other and
// six in three rows of two fill it upright.
struct Grid {
    int columns;
    int rows;
    QPageLayout::Orientation orientation;
};

Grid gridFor(int perPage)
{
    switch (perPage) {
    case 1: return {1, 1, QPageLayout::Landscape};
    case 2: return {1, 2, QPageLayout::Portrait};
    case 4: return {2, 2, QPageLayout::Landscape};
    default: return {2, 3, QPageLayout::Portrait};
    }
}

SeatSet allBut(std::initializer_list<int> shown)
{
    SeatSet hidden = 0;
    for (int seat : Deck::Clockwise)
        hidden |= seatBit(seat);
    for (int seat : shown)
        hidden &= ~seatBit(seat);
    return hidden;
}

}

QString HandRecordPrinter::layoutName(Layout layout)
{
    switch (layout) {
    case Layout::Boards: return QStringLiteral("boards");
    case Layout::BiddingSheets: return QStringLiteral("bidding-sheets");
    case Layout::LeadProblems: return QStringLiteral("lead-problems");
    case Layout::DeclarerProblems: return QStringLiteral("declarer-problems");
    }
    return {};
}

std::optional<HandRecordPrinter::Layout> HandRecordPrinter::layoutOfName(const QString &name)
{
    for (Layout layout : layouts()) {
        if (layoutName(layout).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return layout;
    }
    return std::nullopt;
}

QString HandRecordPrinter::layoutCaption(Layout layout)
{
    switch (layout) {
    case Layout::Boards: return QStringLiteral("Whole boards");
    case Layout::BiddingSheets: return QStringLiteral("Bidding sheets");
    case Layout::LeadProblems: return QStringLiteral("Lead problems");
    case Layout::DeclarerProblems: return QStringLiteral("Declarer problems");
    }
    return {};
}

int HandRecordPrinter::declarerOf(const RecordBoard &board)
{
    const std::optional<Contract> contract = AuctionTable::boardContract(board);
    return contract && !contract->passedOut() ? contract->declarer : 0;
}

int HandRecordPrinter::leaderOf(const RecordBoard &board)
{
    return Deck::leftHandOpponent(declarerOf(board));
}

QPageSize::PageSizeId HandRecordPrinter::defaultPaper()
{
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

QPageLayout HandRecordPrinter::pageLayout(QPageSize::PageSizeId paper, int perPage)
{
    return QPageLayout(QPageSize(paper), gridFor(perPage).orientation,
                       QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres, MarginMillimetres),
                       QPageLayout::Millimeter);
}

HandRecordPrinter::HandRecordPrinter(QList<RecordBoard> boards, QString title, int perPage, DiagramOptions options,
                                     Layout layout)
    : m_boards(std::move(boards))
    , m_title(std::move(title))
    , m_perPage(perPageChoices().contains(perPage) ? perPage : DefaultPerPage)
    , m_options(options)
    , m_layout(layout)
{
    paginate();
}

void HandRecordPrinter::setAnswers(QList<QStringList> answers)
{
    m_answers = std::move(answers);
    paginate();
}

void HandRecordPrinter::addPages(const QList<Item> &items, const QString &heading, int perPage)
{
    for (qsizetype at = 0; at < items.size(); at += perPage)
        m_pages.append(Page{heading, items.mid(at, perPage), perPage});
}

void HandRecordPrinter::paginate()
{
    m_pages.clear();
    m_leftOut.clear();
    QList<Item> items;
    if (m_layout == Layout::Boards) {
        for (int i = 0; i < m_boards.size(); ++i)
            items.append(Item{i, m_options, false, {}});
        addPages(items, {}, m_perPage);
        return;
    }
    if (m_layout == Layout::BiddingSheets) {
        // Each partner's hand alone, nothing of the auction to give the
        // bidding away; the boards in the same order on both sides' pages.
        for (int seat : {Deck::North, Deck::South}) {
            items.clear();
            for (int i = 0; i < m_boards.size(); ++i) {
                DiagramOptions options = m_options;
                options.hidden |= allBut({seat});
                options.auction = false;
                options.commentary = false;
                items.append(Item{i, options, false, {}});
            }
            addPages(items, Deck::seatName(seat), m_perPage);
        }
        return;
    }

    const bool leads = m_layout == Layout::LeadProblems;
    QList<int> problems;
    for (int i = 0; i < m_boards.size(); ++i) {
        const int declarer = declarerOf(m_boards.at(i));
        if (!declarer) {
            m_leftOut.append(i);
            continue;
        }
        problems.append(i);
        DiagramOptions options = m_options;
        options.commentary = false;
        QStringList lines;
        if (leads) {
            options.hidden |= allBut({Deck::leftHandOpponent(declarer)});
        } else {
            // The contract and the lead, not the auction that got there.
            options.hidden |= allBut({declarer, Deck::partner(declarer)});
            options.auction = false;
            lines << AuctionTable::contractLine(m_boards.at(i), m_options.suits);
            const QStringList answer = m_answers.value(i);
            // The answer's first line, when the solver gave one, names the
            // lead the problem is set against.
            if (!answer.isEmpty() && answer.first().startsWith(QLatin1String("Opening lead:")))
                lines << answer.first();
        }
        items.append(Item{i, options, false, lines});
    }
    addPages(items, leads ? QStringLiteral("Lead problems") : QStringLiteral("Declarer problems"), m_perPage);
    items.clear();
    for (int i : std::as_const(problems))
        items.append(Item{i, m_options, true, {}});
    addPages(items, QStringLiteral("Answers"), 1);
}

QList<RecordBoard> HandRecordPrinter::boardsOnPage(int page) const
{
    QList<RecordBoard> boards;
    for (const Item &item : m_pages.value(page).items)
        boards.append(m_boards.at(item.board));
    return boards;
}

QString HandRecordPrinter::print(QPagedPaintDevice &device) const
{
    if (m_boards.isEmpty())
        return QStringLiteral("There are no boards to print.");
    if (m_pages.isEmpty())
        return QStringLiteral("None of the boards has a contract to set a problem on.");
    QPainter painter;
    // The print system gives no reason of its own when a job cannot start
    // (an output file that cannot be written, a printer gone away).
    if (!painter.begin(&device))
        return QStringLiteral("The printer could not be started.");

    // The page in diagram units, so that the title and the boards share
    // one scale whatever the device's resolution.
    const qreal toUnits = BoardDiagram::UnitsPerInch / device.logicalDpiX();
    const QRect printable = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QSizeF page(printable.width() * toUnits, printable.height() * toUnits);
    painter.scale(1 / toUnits, 1 / toUnits);

    QFont titleFont(QStringLiteral("Liberation Sans"));
    titleFont.setPixelSize(110);
    titleFont.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF titleMetrics(titleFont);
    const qreal top = titleMetrics.lineSpacing() + Gutter;
    const int pages = pageCount();
    for (int p = 0; p < pages; ++p) {
        const Page &sheet = m_pages.at(p);
        const Grid grid = gridFor(sheet.perPage);
        const QSizeF cell((page.width() - BoardGap * (grid.columns - 1)) / grid.columns,
                          (page.height() - top - BoardGap * (grid.rows - 1)) / grid.rows);
        const QString title = sheet.heading.isEmpty() ? m_title : QStringLiteral("%1: %2").arg(m_title, sheet.heading);
        if (p > 0 && !device.newPage()) {
            painter.end();
            return QStringLiteral("The printer could not start page %1.").arg(p + 1);
        }
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        const QRectF titleLine(0, 0, page.width(), titleMetrics.lineSpacing());
        const QString pageText = QStringLiteral("page %1 of %2").arg(QString::number(p + 1), QString::number(pages));
        const qreal pageTextWidth = titleMetrics.horizontalAdvance(pageText);
        painter.drawText(titleLine.adjusted(0, 0, -pageTextWidth - Gutter, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(title, Qt::ElideRight, page.width() - pageTextWidth - Gutter));
        painter.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter, pageText);
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 4));
        painter.drawLine(QPointF(0, titleLine.bottom() + Gutter / 3), QPointF(page.width(), titleLine.bottom() + Gutter / 3));

        // The boards of a page share one scale, the largest at which each
        // fits its cell, so that they read alike.
        QList<BoardDiagram> diagrams;
        qreal scale = std::numeric_limits<qreal>::max();
        bool answers = false;
        for (const Item &item : sheet.items) {
            const RecordBoard &board = m_boards.at(item.board);
            QStringList lines = item.lines;
            if (item.answer) {
                answers = true;
                // The solver's findings tell of every hand: none is given
                // where a hand is hidden.
                if (BoardFacts::hiddenSeats(board, item.options))
                    lines << QStringLiteral("The analysis is left out, as a hand is hidden.");
                else
                    lines << m_answers.value(item.board);
            }
            diagrams.append(BoardDiagram(board, item.options, lines));
            scale = qMin(scale, diagrams.last().scaleToFit(cell));
        }
        if (answers)
            scale = qMin(scale, MostAnswerScale);
        // Each board starts in its cell's top-left corner, so that the boards
        // of a column share their left edge and those of a row their top,
        // and spreads its hands over the room its cell has left.
        for (int i = 0; i < diagrams.size(); ++i) {
            const int column = i % grid.columns;
            const int row = i / grid.columns;
            const QPointF corner(column * (cell.width() + BoardGap), top + row * (cell.height() + BoardGap));
            diagrams.at(i).paintSpread(painter, QRectF(corner, cell), scale);
        }
    }
    if (!painter.end())
        return QStringLiteral("The printer could not finish.");
    return {};
}

QString HandRecordPrinter::writePdf(const QString &path, QPageSize::PageSizeId paper) const
{
    SafeFile::Writer file(path);
    if (const QString error = file.begin(); !error.isEmpty())
        return error;
    QString error;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Tetrahand"));
        writer.setTitle(m_title);
        writer.setPageLayout(pageLayout(paper, m_perPage));
        error = print(writer);
    }
    if (!error.isEmpty()) {
        // A full disk stops the printer too; the disk's reason is the one to give.
        const QString failure = file.failure();
        file.cancel();
        return failure.isEmpty() ? error : failure;
    }
    return file.commit();
}
