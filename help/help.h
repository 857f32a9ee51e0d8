#pragma once

#include "menuhandlers.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QTextEdit;

// The help text as the program carries it: eight paragraphs, lines broken by
// carriage returns, an empty line between paragraphs, no break at the end.
QString helpText();

// The help window: one editable, scrolling text area holding the help text.
// There is at most one; closing it throws away any edits, and the next one
// starts again from the help text. Printing the help prints what it shows.
class Help : public QWidget, public MenuTarget {
    Q_OBJECT
public:
    static constexpr int ContentWidth = 550;
    static constexpr int ContentHeight = 339;

    Help();


    QTextEdit *textArea() const { return TextArea1; }
    // What the text area holds, with its line breaks written as carriage
    // returns the way the help text stores them.
    QString text() const;

    // The application's current menu bar, where the window's handlers find
    // the items they claim; none by default.
    void setApplicationMenuBar(RoutedMenuBar *bar) { m_menuBar = bar; }

    bool _EditCopy_Action();
    bool _EditSelectAll_Action();

private:
    void AddMenuHandlers();
    // The window's own handlers claim their item: it stays enabled and the
    // command counts as handled.
    bool claimItem(const QString &itemName);

    QTextEdit *TextArea1 = nullptr;
    QPointer<RoutedMenuBar> m_menuBar;
};
