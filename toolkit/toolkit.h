// Every operation that waits for a person or leaves the program goes through
// Toolkit: the program hands QtToolkit to its windows, the tests hand them a
// recording double, so nothing under test ever blocks on a modal window.
#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

// The three-button message dialog: the action button is the default one.
struct MessageDialogRequest {
    QString title;
    QString message;
    QString explanation;
    enum class Icon { None = 0, Note = 1, Caution = 2, Stop = 3, Question = 4 };
    Icon icon = Icon::None;
    QString actionCaption;        // empty: the toolkit's "OK"
    QString alternateCaption;
    bool alternateVisible = false;
    QString cancelCaption;        // empty: the toolkit's "Cancel"
    bool cancelVisible = false;
};

enum class DialogButton { Action, Alternate, Cancel };

// A print preview: pages drawn on the printer whenever the preview needs
// them, and controls shown beside them.
struct PrintPreviewRequest {
    QString title;
    // Draws every page; it may set the printer's page layout first.
    std::function<void(QPrinter &printer)> paint;
    // Makes the controls (the layout choices); the preview owns them. They
    // call redraw after a change, to have the pages drawn again. May be
    // empty.
    std::function<QWidget *(QWidget *parent, std::function<void()> redraw)> controls;
};

class Toolkit {
public:
    virtual ~Toolkit() = default;

    // Modal message box with one button; returns once it is dismissed.
    virtual void messageBox(const QString &text) = 0;
    // Modal three-button dialog; returns the button pressed.
    virtual DialogButton messageDialog(const MessageDialogRequest &request) = 0;
    // The system print dialog; false when the user cancels.
    virtual bool printDialog(QPrinter &printer, QWidget *parent) = 0;
    // The print preview, modal; true when the user printed from it.
    virtual bool printPreview(QPrinter &printer, QWidget *parent, const PrintPreviewRequest &request) = 0;
    // Hands the address to the user's browser or mail program; false when
    // there is none to take it.
    virtual bool openUrl(const QUrl &url) = 0;
    virtual void beep() = 0;
    virtual QDateTime now() = 0;
    // The file dialogs; an empty path when the user cancels. filter is in
    // Qt's form, "Deals (*.pbn)".
    virtual QString openFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) = 0;
    // Asks for a whole number from minimum to maximum; nothing when the
    // user cancels.
    virtual std::optional<int> askInteger(const QString &title, const QString &label, int value, int minimum,
                                          int maximum) = 0;
    // Ends the event loop with the given exit code.
    virtual void quit(int exitCode) = 0;
};

// Opens the address; when no program takes it, tells the user the address
// so that they can use it themselves.
void openUrlOrTell(Toolkit &toolkit, const QUrl &url);

// The text of that message.
QString unopenedUrlMessage(const QUrl &url);
