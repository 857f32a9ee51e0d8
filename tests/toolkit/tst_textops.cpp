/*
 * Data-driven tests for TextOps. leadingNumber reads the number at the start of a text, and
 * nthField picks a field between separators, counting from 1. Each _data function lists rows of
 * input and expected result, and its paired slot runs once per row.
 */
#include "textops.h"

#include <QtTest>

class TestTextOps : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void nthField_data();
    void nthField();
};

void TestTextOps::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("digits") << "12" << 12.0;
    QTest::newRow("leading zeros") << "01" << 1.0;
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    QTest::newRow("letter") << "x" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("fraction") << "2.5" << 2.5;
    // Only the first dot counts as a decimal point, so reading stops at the second one and gives
    // 1.5.
    QTest::newRow("fraction then dot") << "1.5.2" << 1.5;
    QTest::newRow("trailing dot") << "7." << 7.0;
    QTest::newRow("dot first") << ".5" << 0.5;
    QTest::newRow("lone dot") << "." << 0.0;
    QTest::newRow("minus") << "-3" << -3.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    // A leading blank is skipped before the number.
    QTest::newRow("leading blank") << " 7" << 7.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // An exponent with no digits ends the number instead of spoiling it, so "4e" reads as 4.
    QTest::newRow("exponent without digits") << "4e" << 4.0;
    // A digit outside ASCII is not read, so the result is 0.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\xd9\xa3") << 0.0;
}

void TestTextOps::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(TextOps::leadingNumber(text), number);
}

void TestTextOps::nthField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("field");
    QTest::newRow("first") << "1.2.3" << 1 << "1";
    QTest::newRow("third") << "1.2.3" << 3 << "3";
    QTest::newRow("past the end") << "1.2" << 3 << "";
    // Two separators in a row enclose an empty field that still counts, so field 2 is empty and
    // field 3 is "0".
    QTest::newRow("empty piece counts") << "1..0" << 2 << "";
    QTest::newRow("after empty piece") << "1..0" << 3 << "0";
    QTest::newRow("no separator") << "2" << 1 << "2";
    QTest::newRow("empty text") << "" << 1 << "";
    // Field numbers start at 1, so 0 gives an empty text.
    QTest::newRow("zero") << "1.2" << 0 << "";
}

void TestTextOps::nthField()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, field);
    QCOMPARE(TextOps::nthField(text, QStringLiteral("."), n), field);
}

// Only string functions are tested, so no application object is needed.
QTEST_APPLESS_MAIN(TestTextOps)
#include "tst_textops.moc"
