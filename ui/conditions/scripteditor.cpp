/*
 * ScriptEditor is a plain text editor in the system's fixed font, with no wrapping and with Tab
 * moving the focus. Its gutter of line numbers is a child LineNumberArea that hands its size and
 * painting back to the editor. The viewport's left margin follows the gutter width as lines come
 * and go. Each updateRequest scrolls or repaints the gutter with the text. One line at a time can
 * be marked: a full-width tint behind its text and a darker band with a bold red number in the
 * gutter; 0 marks none.
 */
#include "scripteditor.h"

#include <QPainter>
#include <QTextBlock>

class LineNumberArea : public QWidget {
public:
    explicit LineNumberArea(ScriptEditor *editor)
        : QWidget(editor)
        , m_editor(editor)
    {
    }
    QSize sizeHint() const override { return {m_editor->lineNumberWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { m_editor->paintLineNumbers(event); }

private:
    ScriptEditor *m_editor;
};

namespace {

QColor markColor()
{
    return QColor(0xff, 0xd0, 0xd0);
}

}

ScriptEditor::ScriptEditor(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_lineNumbers(new LineNumberArea(this))
{
    setObjectName(QStringLiteral("ScriptEditor"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(fixed);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateMargin(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy)
            m_lineNumbers->scroll(0, dy);
        else
            m_lineNumbers->update(0, rect.y(), m_lineNumbers->width(), rect.height());
    });
    updateMargin();
}

int ScriptEditor::lineNumberWidth() const
{
    int digits = 1;
    // Counts digits: 42 lines give 2 digits but room for 3; 1234 lines give 4, so the margin then
    // widens by one digit's advance.
    for (int count = qMax(1, blockCount()); count >= 10; count /= 10)
        ++digits;
    // Room for at least three digits, so the text does not move as a script
    // grows past nine lines.
    return 8 + fontMetrics().horizontalAdvance(u'9') * qMax(3, digits);
}

void ScriptEditor::updateMargin()
{
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
}

void ScriptEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    m_lineNumbers->setGeometry(QRect(area.left(), area.top(), lineNumberWidth(), area.height()));
}

void ScriptEditor::paintLineNumbers(QPaintEvent *event)
{
    QPainter painter(m_lineNumbers);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    QTextBlock block = firstVisibleBlock();
    // Block positions are taken in viewport coordinates, so the numbers line up with the scrolled
    // text.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    const int width = m_lineNumbers->width() - 4;
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int line = block.blockNumber() + 1;
            const bool marked = line == m_markedLine;
            if (marked)
                painter.fillRect(0, top, m_lineNumbers->width(), fontMetrics().height(), markColor().darker(115));
            QFont font = painter.font();
            font.setBold(marked);
            painter.setFont(font);
            painter.setPen(marked ? QColor(0xa0, 0, 0) : palette().color(QPalette::PlaceholderText));
            painter.drawText(0, top, width, fontMetrics().height(), Qt::AlignRight, QString::number(line));
        }
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}

void ScriptEditor::markLine(int line)
{
    if (line == m_markedLine)
        return;
    m_markedLine = line;
    showMark();
    m_lineNumbers->update();
}

void ScriptEditor::showMark()
{
    QList<QTextEdit::ExtraSelection> selections;
    // For 0 the number is -1, which gives an invalid block, so both tests pass only for a real
    // line.
    const QTextBlock block = document()->findBlockByNumber(m_markedLine - 1);
    if (m_markedLine > 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(markColor());
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        selections << mark;
    }
    setExtraSelections(selections);
}

void ScriptEditor::replaceText(const QString &text)
{
    QTextCursor cursor(document());
    // One edit block makes the whole replacement a single undo step; setPlainText would instead
    // drop the undo history.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    moveCursor(QTextCursor::Start);
}
