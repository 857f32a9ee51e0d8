#pragma once

#include <QPlainTextEdit>

// A plain-text editor for dealing scripts: line numbers in a margin on the
// left, and one line that can be marked as the place of a problem. Tab moves
// the focus on, as in the other fields of a window, so that a keyboard user
// can leave the editor.
class ScriptEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ScriptEditor(QWidget *parent = nullptr);

    // Marks the line (from 1); 0 takes the mark away.
    void markLine(int line);
    int markedLine() const { return m_markedLine; }

    // Replaces the whole text as one step that Undo takes back.
    void replaceText(const QString &text);

    int lineNumberWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class LineNumberArea;
    void paintLineNumbers(QPaintEvent *event);
    void updateMargin();
    void showMark();

    QWidget *m_lineNumbers = nullptr;
    int m_markedLine = 0;
};
