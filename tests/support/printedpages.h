#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A printed PDF read back through poppler's pdftotext: every word of a page
// with its box in points from the page's top-left corner.
struct PrintedWord {
    QString text;
    QRectF box;
};

struct PrintedPage {
    QList<PrintedWord> words;

    // The first word reading text, or null.
    const PrintedWord *word(const QString &text) const;
    // The lines of the words standing between top and bottom, top first,
    // their words left to right and one blank apart. Text drawn but clipped
    // away outside its area is in the file too; reading an area leaves it out.
    QStringList lines(qreal top, qreal bottom) const;
};

// Empty, with error set, when the file cannot be read back.
QList<PrintedPage> readPrintedPages(const QString &pdfFile, QString *error);

// A field of poppler's pdfinfo for the file ("Pages", "Title", "Page size"),
// its value trimmed; empty when pdfinfo does not give it.
QString pdfInfoField(const QString &pdfFile, const QString &field);
