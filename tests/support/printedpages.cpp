#include "printedpages.h"

#include <QMap>
#include <QProcess>
#include <QXmlStreamReader>
#include <algorithm>

const PrintedWord *PrintedPage::word(const QString &text) const
{
    for (const PrintedWord &w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

QStringList PrintedPage::lines(qreal top, qreal bottom) const
{
    // Words of one line share their top to well under a point.
    QMap<int, QList<PrintedWord>> rows;
    for (const PrintedWord &w : words) {
        const qreal middle = w.box.center().y();
        if (middle >= top && middle < bottom)
            rows[qRound(w.box.top() * 4)].append(w);
    }
    QStringList result;
    for (QList<PrintedWord> &row : rows) {
        std::sort(row.begin(), row.end(),
                  [](const PrintedWord &a, const PrintedWord &b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const PrintedWord &w : row)
            texts << w.text;
        result << texts.join(QLatin1Char(' '));
    }
    return result;
}

QList<PrintedPage> readPrintedPages(const QString &pdfFile, QString *error)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfFile, QStringLiteral("-")});
    if (!process.waitForFinished(60000)) {
        *error = QStringLiteral("pdftotext: ") + process.errorString();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }

    QList<PrintedPage> pages;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append(PrintedPage());
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const auto a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                      a.value(QLatin1String("yMax")).toDouble());
            pages.last().words.append({xml.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    if (xml.hasError()) {
        *error = QStringLiteral("pdftotext -bbox: ") + xml.errorString();
        return {};
    }
    if (pages.isEmpty())
        *error = QStringLiteral("no pages in ") + pdfFile;
    return pages;
}

QString pdfInfoField(const QString &pdfFile, const QString &field)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdfFile});
    if (!process.waitForFinished(60000))
        return {};
    const QString prefix = field + u':';
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}
