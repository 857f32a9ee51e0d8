#include "help.h"
#include "helpprinter.h"
#include "printedpages.h"
#include "onewindow.h"
#include "openwindows.h"
#include "testmain.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using TestSupport::closeWindows;
using TestSupport::kit;
using TestSupport::openWindows;

namespace {

// Under United States English the fixed test time reads like this.
const QString Stamp = QStringLiteral("2:05 PM, 12/12/26");
// Where the text blocks stand on the page, in points.
constexpr qreal BlockTop = 36, BlockBottom = 36 + 672;

// The lines of text in the text blocks, all pages in a row.
QStringList bodyLines(const QList<PrintedPage> &pages)
{
    QStringList lines;
    for (const PrintedPage &page : pages)
        lines += page.lines(BlockTop, BlockBottom);
    return lines;
}

// The printer as a PDF writer whose coordinates are the page points.
void toPdf(QPrinter &printer, const QString &file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Line%1").arg(i, 3, 10, QLatin1Char('0'));
    return lines.join(QLatin1Char('\n'));
}

}

class TestHelpPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void helpTextOnOnePage();
    void editedTextOnSeveralPages();
    void blockBoundary_data();
    void blockBoundary();
    void emptyText();
    void lineTallerThanBlock();
    void sameLayoutAtAnyResolution_data();
    void sameLayoutAtAnyResolution();
    void cancelPrintsNothing();
    void jobThatCannotStart();

private:
    // Prints through the command with the dialog confirmed; the pages read
    // back, each checked for its footer.
    QList<PrintedPage> print(QPrinter::PrinterMode mode = QPrinter::HighResolution);
    void verifyFooters(const QList<PrintedPage> &pages);
    QString pdfFile() const { return m_dir.filePath(QStringLiteral("help.pdf")); }

    QTemporaryDir m_dir;
    OneWindow<Help> m_help{[] { return new Help; }};
};

void TestHelpPrint::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestHelpPrint::init()
{
    kit().clear();
    QFile::remove(pdfFile());
}

void TestHelpPrint::cleanup()
{
    closeWindows<Help>();
}

QList<PrintedPage> TestHelpPrint::print(QPrinter::PrinterMode mode)
{
    QPrinter printer(mode);
    toPdf(printer, pdfFile());
    kit().printAnswers = {true};
    if (!HelpPrinter::_FilePrintHelp_Action(kit(), printer, m_help)) {
        qWarning("the command did not report itself handled");
        return {};
    }
    QString error;
    const QList<PrintedPage> pages = readPrintedPages(pdfFile(), &error);
    if (pages.isEmpty())
        qWarning("%s", qPrintable(error));
    return pages;
}

void TestHelpPrint::verifyFooters(const QList<PrintedPage> &pages)
{
    static const QRegularExpression footer(QStringLiteral("^page (\\d+) (.+)$"));
    for (int i = 0; i < pages.size(); ++i) {
        const QStringList lines = pages[i].lines(BlockBottom, 1e6);
        QCOMPARE(lines.size(), 1);
        const auto match = footer.match(lines.first());
        QVERIFY2(match.hasMatch(), qPrintable(lines.first()));
        QCOMPARE(match.captured(1).toInt(), i + 1);
        QCOMPARE(match.captured(2), Stamp);
    }
}

void TestHelpPrint::helpTextOnOnePage()
{
    QVERIFY(openWindows<Help>().isEmpty());
    const QList<PrintedPage> pages = print();
    QCOMPARE(pages.size(), 1);
    verifyFooters(pages);
    // The help window was opened to be printed, and stays open.
    QCOMPARE(openWindows<Help>().size(), 1);
    const QStringList lines = bodyLines(pages);
    QVERIFY(lines.first().startsWith(QStringLiteral("The purpose of Tetrahand is")));
    QVERIFY(lines.last().endsWith(QStringLiteral("four suit symbols.")));
    // The time is taken before the dialog opens.
    QCOMPARE(kit().calls, QStringList({QStringLiteral("now"), QStringLiteral("printDialog")}));
    QVERIFY(kit().messages.isEmpty());
}

// Text typed into the open window is printed, and no word is lost or printed
// twice where one page ends and the next begins, also inside a paragraph.
void TestHelpPrint::editedTextOnSeveralPages()
{
    QStringList words, paragraphs;
    for (int i = 1; i <= 1200; ++i) {
        words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 60 == 0)
            paragraphs << words.mid(i - 60).join(QLatin1Char(' '));
    }
    Help *help = m_help.instance();
    help->textArea()->setPlainText(paragraphs.join(QLatin1Char('\n')));

    const QList<PrintedPage> pages = print();
    QVERIFY(pages.size() >= 2);
    verifyFooters(pages);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QCOMPARE(bodyLines(pages).join(QLatin1Char(' ')).split(blanks), words);
    QCOMPARE(openWindows<Help>(), QList<Help *>{help});
}

// Lines of a fixed height of 12 points: 56 of them fill a 672-point block to
// the last point.
void TestHelpPrint::blockBoundary_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::newRow("one block exactly") << 56 << 1;
    QTest::newRow("one line more") << 57 << 2;
    QTest::newRow("two blocks exactly") << 112 << 2;
    QTest::newRow("two blocks and a line") << 113 << 3;
}

void TestHelpPrint::blockBoundary()
{
    QFETCH(int, lines);
    QFETCH(int, pages);

    QTextEdit *area = m_help.instance()->textArea();
    area->setPlainText(numberedLines(lines));
    QTextCursor cursor(area->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat fixed;
    fixed.setLineHeight(16, QTextBlockFormat::FixedHeight); // 16 pixels at 96 per inch
    cursor.mergeBlockFormat(fixed);

    const QList<PrintedPage> printed = print();
    QCOMPARE(printed.size(), pages);
    verifyFooters(printed);
    QCOMPARE(bodyLines(printed), numberedLines(lines).split(QLatin1Char('\n')));
    for (int i = 0; i + 1 < printed.size(); ++i)
        QCOMPARE(printed[i].lines(BlockTop, BlockBottom).size(), 56);
}

void TestHelpPrint::emptyText()
{
    m_help.instance()->textArea()->clear();
    const QList<PrintedPage> pages = print();
    QCOMPARE(pages.size(), 1);
    verifyFooters(pages);
    QCOMPARE(pages[0].lines(0, BlockBottom), QStringList());
}

// A line taller than a block cannot stop the printing: it is cut off at the
// block's bottom and the text after it still comes out.
void TestHelpPrint::lineTallerThanBlock()
{
    m_help.instance()->textArea()->setHtml(
        QStringLiteral("<p>Before</p><p style=\"font-size:900pt\">W</p><p>After</p>"));
    const QList<PrintedPage> pages = print();
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages.size() <= 4);
    verifyFooters(pages);
    const QStringList lines = bodyLines(pages);
    QCOMPARE(lines.count(QStringLiteral("Before")), 1);
    QCOMPARE(lines.count(QStringLiteral("After")), 1);
}

// Positions are page points whatever the printer's resolution: the text at
// (36, 36) and no wider than 492, the footers at 40 and 100 on the 720 line.
void TestHelpPrint::sameLayoutAtAnyResolution_data()
{
    QTest::addColumn<QPrinter::PrinterMode>("mode");
    QTest::newRow("high resolution") << QPrinter::HighResolution;
    QTest::newRow("screen resolution") << QPrinter::ScreenResolution;
}

void TestHelpPrint::sameLayoutAtAnyResolution()
{
    QFETCH(QPrinter::PrinterMode, mode);
    const QList<PrintedPage> pages = print(mode);
    QCOMPARE(pages.size(), 1);
    const PrintedPage &page = pages[0];
    const QRectF first = page.words.first().box;
    QVERIFY2(qAbs(first.left() - 36) < 0.5 && qAbs(first.top() - 36) < 1, qPrintable(QString::number(first.top())));
    for (const PrintedWord &word : page.words) {
        if (word.box.bottom() < BlockBottom)
            QVERIFY2(word.box.right() <= 36 + 492 + 0.5, qPrintable(word.text));
    }

    const PrintedWord *pageWord = page.word(QStringLiteral("page"));
    const PrintedWord *time = page.word(Stamp.section(QLatin1Char(' '), 0, 0));
    QVERIFY(pageWord && time);
    QVERIFY(qAbs(pageWord->box.left() - 40) < 0.5);
    QVERIFY(qAbs(time->box.left() - 100) < 0.5);
    for (const PrintedWord *word : {pageWord, time})
        QVERIFY2(word->box.top() < 720 && word->box.bottom() > 720 && word->box.bottom() < 723,
                 qPrintable(QString::number(word->box.bottom())));
}

void TestHelpPrint::cancelPrintsNothing()
{
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, pdfFile());
    QVERIFY(HelpPrinter::_FilePrintHelp_Action(kit(), printer, m_help));
    QCOMPARE(kit().calls, QStringList({QStringLiteral("now"), QStringLiteral("printDialog")}));
    QVERIFY(!QFile::exists(pdfFile()));
    QVERIFY(openWindows<Help>().isEmpty());
}

// A job that cannot start is said so rather than passed over in silence.
void TestHelpPrint::jobThatCannotStart()
{
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, m_dir.filePath(QStringLiteral("no such folder/help.pdf")));
    kit().printAnswers = {true};
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(HelpPrinter::_FilePrintHelp_Action(kit(), printer, m_help));
    QCOMPARE(kit().messages, QStringList{QStringLiteral("The help could not be printed.")});
}

TETRAHAND_TEST_MAIN(TestHelpPrint)
#include "tst_helpprint.moc"
