/*
 * Free functions behind the diagram and hand-record commands: copy a board's diagram, save it as
 * an image, and print, preview or export a record as PDF. Every prompt goes through the Toolkit.
 * Each function returns quietly when the user cancels and shows the error string the writer
 * returns. prepare sets a printer's page layout and names, and pagesOf builds the pages with the
 * settings' answers.
 */
#include "diagramcommands.h"

#include "diagramimage.h"
#include "handrecordprinter.h"
#include "toolkit.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>

namespace DiagramCommands {

namespace {

const QString ImageFilter = QStringLiteral("PNG image (*.png);;SVG image (*.svg)");
const QString PdfFilter = QStringLiteral("PDF document (*.pdf)");

void prepare(QPrinter &printer, const QString &title, const PrintSettings &settings)
{
    printer.setPageLayout(HandRecordPrinter::pageLayout(settings.paper, settings.perPage));
    printer.setDocName(title);
    printer.setCreator(QStringLiteral("Tetrahand"));
}

HandRecordPrinter pagesOf(const HandRecord &record, const QString &title, const PrintSettings &settings)
{
    HandRecordPrinter pages(record.boards, title, settings.perPage, settings.diagram, settings.layout);
    // Whether answers are printed comes from the settings.
    pages.setAnswers(settings.answers);
    return pages;
}

}

void copyDiagram(const RecordBoard &board)
{
    // Copies at the default resolution, with no prompt.
    QGuiApplication::clipboard()->setMimeData(DiagramImage::mimeData(board, {}, DiagramImage::defaultDpi()));
}

void saveDiagramAs(Toolkit &toolkit, RecordBoard board, const QString &suggestedName)
{
    QString path = toolkit.saveFileName(QStringLiteral("Save Diagram As"), suggestedName, ImageFilter);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Any other suffix, or none, gets ".png" appended: "deal.jpg" becomes "deal.jpg.png".
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        path += QStringLiteral(".png");
    qreal dpi = DiagramImage::defaultDpi();
    // Only raster files ask for a resolution, from 36 to 1200, starting at the default; SVG keeps
    // the default, and cancelling the question saves nothing.
    if (!path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        const auto chosen = toolkit.askInteger(QStringLiteral("Save Diagram As"),
                                                 QStringLiteral("Resolution in dots per inch:"), qRound(dpi), 36, 1200);
        if (!chosen)
            return;
        dpi = *chosen;
    }
    const QString error = DiagramImage::save(path, board, {}, dpi);
    if (!error.isEmpty())
        toolkit.messageBox(QStringLiteral("The diagram could not be saved to \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(path), error));
}

void printRecord(Toolkit &toolkit, HandRecord record, const QString &title, const PrintSettings &settings, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, title, settings);
    if (!toolkit.printDialog(printer, parent))
        return;
    const QString error = pagesOf(record, title, settings).print(printer);
    if (!error.isEmpty())
        toolkit.messageBox(QStringLiteral("The hand record could not be printed: %1").arg(error));
}

void previewRecord(Toolkit &toolkit, HandRecord record, const QString &title, const std::function<PrintSettings()> &settings,
                   const std::function<QWidget *(QWidget *parent, std::function<void()> redraw)> &controls,
                   QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, title, settings());
    QString error;
    PrintPreviewRequest request;
    request.title = QStringLiteral("Print Preview");
    // paint reads settings() anew each time it draws, so choices made in the controls reach the
    // pages. error is captured by reference, so only the last drawing's error is shown, after the
    // preview closes.
    request.paint = [&](QPrinter &pages) {
        const PrintSettings now = settings();
        pages.setPageLayout(HandRecordPrinter::pageLayout(now.paper, now.perPage));
        error = pagesOf(record, title, now).print(pages);
    };
    request.controls = controls;
    toolkit.printPreview(printer, parent, request);
    if (!error.isEmpty())
        toolkit.messageBox(QStringLiteral("The hand record could not be printed: %1").arg(error));
}

void exportPdf(Toolkit &toolkit, HandRecord record, const QString &title, const QString &suggestedPath, const PrintSettings &settings)
{
    QString path = toolkit.saveFileName(QStringLiteral("Export PDF"), suggestedPath, PdfFilter);
    if (path.isEmpty())
        return;
    // A name with no suffix gets ".pdf"; any other suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    const QString error = pagesOf(record, title, settings).writePdf(path, settings.paper);
    if (!error.isEmpty())
        toolkit.messageBox(QStringLiteral("The hand record could not be exported to \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(path), error));
}

}
