// A hand record on paper or in a PDF: a few whole boards on each page, under
// a title line and "page N of M", as large as the page lets them be.
#pragma once

#include "boardfacts.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;

class HandRecordPrinter {
public:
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
                      DiagramOptions options = {});

    int pageCount() const;
    // The boards on a page, from 0.
    QList<RecordBoard> boardsOnPage(int page) const;

    // Paints every page onto the device (a PDF writer or a printer), within
    // its margins. Empty on success, else what went wrong.
    QString print(QPagedPaintDevice &device) const;
    // Writes a PDF of the pages on the paper, replacing the file only once
    // it is complete. Empty on success, else what went wrong.
    QString writePdf(const QString &path, QPageSize::PageSizeId paper) const;

private:
    QList<RecordBoard> m_boards;
    QString m_title;
    int m_perPage;
    DiagramOptions m_options;
};
