/*
 * Checks how PbnDate reads a date typed by a user into the Date tag's form, and how it prints a
 * tag value for a locale. Each test is data-driven: its _data function lists rows and the slot
 * compares one call per row. fromTyped returns an optional, and an empty expected tag stands for a
 * refusal. localText prints whole dates in the locale's long form and a year alone as the year. It
 * gives other shapes back as written and gives nothing for fully unknown or "#".
 */
#include "pbndate.h"

#include <QTest>

// Dates of the Date tag: as typed on the command line or in the window, and
// as the printed page writes them for the reader's locale.
class TestPbnDate : public QObject {
    Q_OBJECT
private slots:
    void fromTyped_data();
    void fromTyped();
    void localText_data();
    void localText();
};

void TestPbnDate::fromTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tag");   // empty: refused
    QTest::newRow("dashes") << "2026-12-17" << "2026.12.17";
    QTest::newRow("dots") << "2026.12.17" << "2026.12.17";
    // Single-digit fields are accepted and padded to two digits.
    QTest::newRow("one digit") << "2026-1-5" << "2026.01.05";
    QTest::newRow("spaces around") << " 2026-12-17 " << "2026.12.17";
    // Question marks stand only for a whole field; the "one question mark" row is refused.
    QTest::newRow("day unknown") << "2026-12-??" << "2026.12.??";
    QTest::newRow("all unknown") << "????.??.??" << "????.??.??";
    QTest::newRow("leap day") << "2028-02-29" << "2028.02.29";
    // 2026 is not a leap year, so February 29 exists only in the 2028 row.
    QTest::newRow("no such day") << "2026-02-29" << "";
    QTest::newRow("month 13") << "2026-13-01" << "";
    QTest::newRow("day 0") << "2026-12-00" << "";
    QTest::newRow("year 0") << "0000-12-01" << "";
    QTest::newRow("mixed separators") << "2026.12-17" << "";
    QTest::newRow("day first") << "17.12.2026" << "";
    QTest::newRow("short year") << "26-12-17" << "";
    QTest::newRow("one question mark") << "2026-12-?" << "";
    QTest::newRow("words") << "next Tuesday" << "";
    QTest::newRow("empty") << "" << "";
}

void TestPbnDate::fromTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, tag);
    // value_or(QString()) turns a refusal into the empty string that the refused rows expect.
    QCOMPARE(PbnDate::fromTyped(typed).value_or(QString()), tag);
}

void TestPbnDate::localText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("whole, US") << "2026.12.17" << us << "Thursday, December 17, 2026";
    QTest::newRow("whole, German") << "2026.12.17" << german << "Donnerstag, 17. Dezember 2026";
    // Reading accepts one-digit fields, although fromTyped always writes two.
    QTest::newRow("one digit read") << "2026.1.5" << us << "Monday, January 5, 2026";
    // With month and day unknown, only the year is printed, in any locale.
    QTest::newRow("year alone") << "2026.??.??" << german << "2026";
    QTest::newRow("day unknown, as written") << "2026.12.??" << us << "2026.12.??";
    QTest::newRow("year unknown, as written") << "????.12.17" << us << "????.12.17";
    // A fully unknown date and a "#" repeat both print as nothing.
    QTest::newRow("unknown") << "????.??.??" << us << "";
    QTest::newRow("inherited") << "#" << us << "";
    QTest::newRow("no such day, as written") << "2026.02.30" << us << "2026.02.30";
    QTest::newRow("dashes, as written") << "2026-12-17" << us << "2026-12-17";
    // Free text is printed trimmed of its outer blanks.
    QTest::newRow("free text") << " Spring 2026 " << us << "Spring 2026";
}

void TestPbnDate::localText()
{
    QFETCH(QString, value);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(PbnDate::localText(value, locale), text);
}

QTEST_GUILESS_MAIN(TestPbnDate)
#include "tst_pbndate.moc"
