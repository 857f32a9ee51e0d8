#include "typedealdialog.h"

#include "announcer.h"
#include "cards.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A hand typed twice gives thirteen messages on each line: the first few
// say what is wrong, the rest would only push the dialog off the screen.
constexpr int ShownMessages = 3;

const char *const LineCaptions[TypedDeal::LineCount] = {"&North:", "&East:", "&South:", "&West:"};

// "1 card", "7 cards".
QString cardsText(int count)
{
    return count == 1 ? QStringLiteral("1 card") : QStringLiteral("%1 cards").arg(count);
}

QString countsText(const TypedDeal::Hand &hand)
{
    QStringList lengths;
    for (int suit = 0; suit < Deck::SuitCount; ++suit)
        lengths << QStringLiteral("%1 %2").arg(Deck::suitSymbol(suit)).arg(hand.length(suit));
    return cardsText(hand.cardCount()) + QStringLiteral("   ") + lengths.join(QStringLiteral("  "));
}

QString messagesText(const QStringList &messages)
{
    QStringList shown = messages.mid(0, ShownMessages);
    if (messages.size() > ShownMessages)
        shown << QStringLiteral("(and %1 more)").arg(messages.size() - ShownMessages);
    return shown.join(u'\n');
}

}

TypeDealDialog::TypeDealDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TypeDealDialog"));
    setWindowTitle(QStringLiteral("Type Deal"));
    const QString help = QStringLiteral(
        "One hand a line, spades, hearts, diamonds, clubs: AKQ2 T98 765 432, AKQ2.T98.765.432 "
        "or S AKQ2 H T98 D 765 C 432. T or 10 for the ten, a dash (-) for a void. "
        "When three hands hold 13 cards, the fourth fills itself.");
    // The help is on show, and a screen reader reads it with the dialog:
    // the dialog's own description only says what to do.
    setAccessibleDescription(QStringLiteral("Type each hand on its line."));
    m_announcer = new Announcer(this);

    auto *helpLabel = new QLabel(help, this);
    helpLabel->setObjectName(QStringLiteral("TypeDealHelp"));
    helpLabel->setWordWrap(true);

    auto *grid = new QGridLayout;
    QPalette messagePalette = palette();
    messagePalette.setColor(QPalette::WindowText, QColor(0xb0, 0, 0));
    for (int line = 0; line < TypedDeal::LineCount; ++line) {
        const QString seat = Deck::seatName(TypedDeal::LineSeats[line]);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("TypeDeal") + seat);
        edit->setAccessibleName(QStringLiteral("%1's hand").arg(seat));
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("S AKQJ H AKQ D AKQ C AKQ  ")));
        auto *caption = new QLabel(QString::fromLatin1(LineCaptions[line]), this);
        caption->setBuddy(edit);
        auto *counts = new QLabel(this);
        counts->setObjectName(QStringLiteral("TypeDealCounts") + seat);
        counts->setMinimumWidth(counts->fontMetrics().horizontalAdvance(QStringLiteral("13 cards   \u2660 13  \u2665 13  \u2666 13  \u2663 13")));
        auto *message = new QLabel(this);
        message->setObjectName(QStringLiteral("TypeDealMessage") + seat);
        // Each message on a line of its own.
        message->setWordWrap(false);
        message->setPalette(messagePalette);
        grid->addWidget(caption, line * 2, 0);
        grid->addWidget(edit, line * 2, 1);
        grid->addWidget(counts, line * 2, 2);
        // Under the hand's line alone: a grid gives an item spanning
        // columns too little height, and the lines of the messages were
        // drawn over each other.
        grid->addWidget(message, line * 2 + 1, 1);
        m_lines[line] = edit;
        m_counts[line] = counts;
        m_messages[line] = message;
        connect(edit, &QLineEdit::textEdited, this, [this, line] { recheck(line); });
        // Enter goes on to the next hand until the deal is whole; then it is
        // the dialog's, which presses OK.
        connect(edit, &QLineEdit::returnPressed, this, [this, line] {
            if (!m_check.ok())
                m_lines[(line + 1) % TypedDeal::LineCount]->setFocus(Qt::TabFocusReason);
        });
    }

    m_unplaced = new QLabel(this);
    m_unplaced->setObjectName(QStringLiteral("TypeDealUnplaced"));
    m_unplaced->setWordWrap(true);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_fromBoard = m_buttons->addButton(QStringLiteral("Start from the &Board"), QDialogButtonBox::ActionRole);
    m_fromBoard->setObjectName(QStringLiteral("TypeDealFromBoard"));
    m_fromBoard->setAccessibleDescription(QStringLiteral("Fills the lines with the hands of the deal on the board."));
    connect(m_fromBoard, &QPushButton::clicked, this, [this] {
        setLines(m_board);
        m_announcer->announce(QStringLiteral("The board's hands are on the lines."));
    });
    QPushButton *clear = m_buttons->addButton(QStringLiteral("C&lear"), QDialogButtonBox::ResetRole);
    clear->setObjectName(QStringLiteral("TypeDealClear"));
    connect(clear, &QPushButton::clicked, this, [this] {
        setLines({});
        m_lines[0]->setFocus(Qt::TabFocusReason);
        m_announcer->announce(QStringLiteral("Every line is empty."));
    });
    m_buttons->button(QDialogButtonBox::Ok)->setAccessibleDescription(
        QStringLiteral("Puts the deal on the board; available once every hand holds 13 cards and nothing is wrong."));
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_check.ok())
            accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(helpLabel);
    layout->addLayout(grid);
    layout->addWidget(m_unplaced);
    layout->addWidget(m_buttons);

    for (int line = 1; line < TypedDeal::LineCount; ++line)
        QWidget::setTabOrder(m_lines[line - 1], m_lines[line]);
    QWidget::setTabOrder(m_lines[TypedDeal::LineCount - 1], m_buttons);
    recheck(-1);
}

TypeDealDialog *TypeDealDialog::ask(QWidget *window, const Deal &start,
                                    std::function<void(const Deal &deal)> accepted)
{
    auto *dialog = new TypeDealDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Typing over an old deal left its fourth hand behind, in conflict with
    // the three new ones: the lines start empty, the board a button away.
    dialog->m_board = TypedDeal::linesOf(start);
    dialog->m_fromBoard->setEnabled(start != Deal());
    connect(dialog, &QDialog::accepted, dialog, [dialog, accepted = std::move(accepted)] {
        if (dialog->result().deal && accepted)
            accepted(*dialog->result().deal);
    });
    // open(), not exec(): nothing waits here, so no caller and no test is
    // held up while the person types.
    dialog->open();
    dialog->lineEdit(0)->setFocus(Qt::TabFocusReason);
    return dialog;
}

void TypeDealDialog::setLines(const std::array<QString, TypedDeal::LineCount> &lines)
{
    for (int line = 0; line < TypedDeal::LineCount; ++line)
        m_lines[line]->setText(lines[line]);
    recheck(-1);
}

void TypeDealDialog::recheck(int editedLine)
{
    std::array<QString, TypedDeal::LineCount> lines;
    for (int line = 0; line < TypedDeal::LineCount; ++line)
        lines[line] = m_lines[line]->text();
    m_check = TypedDeal::check(lines, editedLine);
    m_filledNow = -1;
    if (m_check.filledLine >= 0 && m_lines[m_check.filledLine]->text() != m_check.lines[m_check.filledLine]) {
        m_lines[m_check.filledLine]->setText(m_check.lines[m_check.filledLine]);
        m_filledNow = m_check.filledLine;
    }
    showCheck(editedLine);
}

void TypeDealDialog::showCheck(int editedLine)
{
    QStringList said;        // the edited line's count, then what is wrong
    QStringList problems;
    for (int line = 0; line < TypedDeal::LineCount; ++line) {
        const TypedDeal::Hand &hand = m_check.hands[line];
        const QStringList &messages = m_check.messages[line];
        const QString seat = Deck::seatName(TypedDeal::LineSeats[line]);
        const QString spoken = TypedDeal::spokenCounts(hand);
        // Labels and descriptions are set only when they change: each
        // change is an event a screen reader may speak.
        if (m_counts[line]->text() != countsText(hand)) {
            m_counts[line]->setText(countsText(hand));
            // Read with the dialog as it opens: four empty hands in few words.
            m_counts[line]->setAccessibleName(hand.cardCount() == 0 ? QStringLiteral("%1: no cards").arg(seat)
                                                                   : QStringLiteral("%1: %2").arg(seat, spoken));
        }
        const QString shown = messagesText(messages);
        if (line == editedLine) {
            const int count = hand.cardCount();
            if (m_spokenCounts[line] != count)
                said << cardsText(count);
            m_spokenCounts[line] = count;
        }
        if (m_messages[line]->text() != shown) {
            m_messages[line]->setText(shown);
            for (const QString &message : messages.mid(0, ShownMessages)) {
                // A card in two hands is said on both lines; once is enough.
                if (!problems.contains(message))
                    problems << message;
            }
        }
        QString description = spoken + u'.';
        if (!messages.isEmpty())
            description += u' ' + messages.join(u' ');
        if (m_lines[line]->accessibleDescription() != description)
            m_lines[line]->setAccessibleDescription(description);
    }
    const QString unplaced = TypedDeal::unplacedText(m_check.unplaced);
    m_unplaced->setText(unplaced.isEmpty() ? QStringLiteral("Every card is placed.")
                                           : QStringLiteral("Unplaced (%1):   %2").arg(m_check.unplaced.size()).arg(unplaced));
    // A list of fifty cards said aloud helps nobody; a hand's worth does.
    const qsizetype left = m_check.unplaced.size();
    m_unplaced->setAccessibleName(unplaced.isEmpty() ? QStringLiteral("Every card is placed.")
                                  : left > Deck::HandSize ? QStringLiteral("%1 cards unplaced").arg(left)
                                                          : TypedDeal::spokenUnplaced(m_check.unplaced));
    said << problems;
    const bool wasOk = m_buttons->button(QDialogButtonBox::Ok)->isEnabled();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_check.ok());
    if (editedLine >= 0 && m_filledNow >= 0)
        said << QStringLiteral("%1's hand is filled in").arg(Deck::seatName(TypedDeal::LineSeats[m_filledNow]));
    if (editedLine >= 0 && m_check.ok() && !wasOk)
        said << QStringLiteral("Every card is placed; Enter puts the deal on the board");
    growToFit();
    for (QString &sentence : said) {
        if (sentence.endsWith(u'.'))
            sentence.chop(1);
    }
    if (!said.isEmpty())
        m_announcer->announce(said.join(QStringLiteral(". ")) + u'.');
}

void TypeDealDialog::growToFit()
{
    // The help wraps, so the height the dialog needs depends on its width;
    // a layout's minimum size does not allow for that, and the lines of the
    // messages were drawn over each other. The dialog grows to fit; it
    // never shrinks under the user.
    QLayout *box = layout();
    if (!box || !isVisible())
        return;
    box->activate();
    int needed = box->totalHeightForWidth(width());
    if (needed < 0)
        needed = box->totalMinimumSize().height();
    if (needed > height())
        resize(width(), needed);
}
