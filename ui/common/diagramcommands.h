#pragma once

#include "boardfacts.h"
#include "handrecordprinter.h"

#include <QPageSize>
#include <QString>
#include <functional>

class QWidget;
class Toolkit;

// A board or a whole hand record leaving the program as a picture: on the
// clipboard, in an image file, on paper or in a PDF. Every failure is told
// in one message; a cancelled dialog does nothing. The commands that ask
// first take their board or record by value: a dialog runs the event loop,
// and a background analysis may replace the caller's record meanwhile.
namespace DiagramCommands {

// The clipboard gets the picture and, as text, the text diagram.
void copyDiagram(const RecordBoard &board);
// Asks for a file name, a PNG or an SVG by its ending (a PNG without one),
// and for a PNG the resolution.
void saveDiagramAs(Toolkit &toolkit, RecordBoard board, const QString &suggestedName);

// How a hand record is printed.
struct PrintSettings {
    int perPage = 4;
    QPageSize::PageSizeId paper = QPageSize::A4;
    DiagramOptions diagram;     // hands hidden for the whole record among them
    HandRecordPrinter::Layout layout = HandRecordPrinter::Layout::Boards;
    // The solver's lines for a problem layout's answer pages, by board
    // (HandRecordPrinter::setAnswers); without them an answer page shows
    // the whole board alone.
    QList<QStringList> answers;
};
// Through the system's print dialog.
void printRecord(Toolkit &toolkit, HandRecord record, const QString &title, const PrintSettings &settings, QWidget *parent);
// Through the print preview, the pages drawn with the settings as they are
// each time (the controls beside the pages may change them).
void previewRecord(Toolkit &toolkit, HandRecord record, const QString &title, const std::function<PrintSettings()> &settings,
                   const std::function<QWidget *(QWidget *parent, std::function<void()> redraw)> &controls,
                   QWidget *parent);
// To a PDF file the user names.
void exportPdf(Toolkit &toolkit, HandRecord record, const QString &title, const QString &suggestedPath, const PrintSettings &settings);

}
