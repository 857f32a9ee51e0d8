#include "testmain.h"
#include "updatewindow.h"

class TestUpdateFeed : public QObject {
    Q_OBJECT
private slots:
    void returnValue_data();
    void returnValue();
    void isCurrentVersion_data();
    void isCurrentVersion();
    void upgradeMessage_data();
    void upgradeMessage();
    void communicationErrorMessage_data();
    void communicationErrorMessage();
};

void TestUpdateFeed::returnValue_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    const QString feed = QStringLiteral("<?xml version=\"1.0\"?>\n<Update><CurrentVersion>1.2.0</CurrentVersion>"
                                        "<Description>Faster deals</Description><Free>Yes</Free></Update>");
    QTest::newRow("element") << feed << "CurrentVersion" << "1.2.0";
    QTest::newRow("another element") << feed << "Description" << "Faster deals";
    QTest::newRow("first wins") << "<V>1</V><V>2</V>" << "V" << "1";
    QTest::newRow("nested ends at first end tag") << "<V>a<V>b</V>c</V>" << "V" << "a<V>b";
    QTest::newRow("tags in other case") << "<currentversion>1.1</CURRENTVERSION>" << "CurrentVersion" << "1.1";
    QTest::newRow("empty element") << "<Free></Free>" << "Free" << "";
    QTest::newRow("blanks and breaks kept") << "<D>\n  two lines \n</D>" << "D" << "\n  two lines \n";
    QTest::newRow("entity undecoded") << "<D>Fish &amp; chips</D>" << "D" << "Fish &amp; chips";
    QTest::newRow("CDATA kept") << "<D><![CDATA[x]]></D>" << "D" << "<![CDATA[x]]>";
    QTest::newRow("attributes hide the tag") << "<V id=\"1\">2</V>" << "V" << "";
    QTest::newRow("missing start tag") << "abc</V>" << "V" << "";
    QTest::newRow("missing start tag, text before end tag") << "0123456789</Free>" << "Free" << "";
    QTest::newRow("missing end tag") << "<V>1.0.0" << "V" << "";
    QTest::newRow("end tag only before start tag") << "</V><V>1" << "V" << "";
    QTest::newRow("end tag after a missing one") << "<V>1</W></V>" << "V" << "1</W>";
    QTest::newRow("empty source") << "" << "V" << "";
}

void TestUpdateFeed::returnValue()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QString value = updateWindow::returnValue(source, name);
    QCOMPARE(value, expected);
}

void TestUpdateFeed::isCurrentVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("bugFix");
    QTest::addColumn<bool>("current");

    QTest::newRow("same") << "1.0.0" << 1 << 0 << 0 << true;
    QTest::newRow("missing third field") << "1.0" << 1 << 0 << 0 << true;
    QTest::newRow("major only") << "2" << 2 << 0 << 0 << true;
    QTest::newRow("fourth field ignored") << "1.0.0.7" << 1 << 0 << 0 << true;
    QTest::newRow("leading zeros") << "01.00.00" << 1 << 0 << 0 << true;
    QTest::newRow("letters read as 0") << "1.x.0" << 1 << 0 << 0 << true;
    QTest::newRow("trailing text") << "1.0.0b2" << 1 << 0 << 0 << true;
    QTest::newRow("empty piece") << "1..0" << 1 << 0 << 0 << true;
    QTest::newRow("empty text against 0.0.0") << "" << 0 << 0 << 0 << true;
    QTest::newRow("blank before number") << " 1.0.0" << 1 << 0 << 0 << true;
    QTest::newRow("newer minor") << "1.1.0" << 1 << 0 << 0 << false;
    QTest::newRow("older") << "0.9.0" << 1 << 0 << 0 << false;
    QTest::newRow("newer bug-fix") << "1.0.1" << 1 << 0 << 0 << false;
    QTest::newRow("newer major") << "2.0.0" << 1 << 0 << 0 << false;
    QTest::newRow("empty text") << "" << 1 << 0 << 0 << false;
    QTest::newRow("not a version") << "Page not found" << 1 << 0 << 0 << false;
    QTest::newRow("minor differs, third equal") << "1.2.3" << 1 << 3 << 3 << false;
    QTest::newRow("two digit fields") << "12.10.11" << 12 << 10 << 11 << true;
}

void TestUpdateFeed::isCurrentVersion()
{
    QFETCH(QString, version);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, bugFix);
    QFETCH(bool, current);
    QCOMPARE(updateWindow::isCurrentVersion(version, major, minor, bugFix), current);
}

void TestUpdateFeed::upgradeMessage_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("isFree");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free") << "1.2.0" << true
                          << "Version 1.2.0 is now available. (You are using version 1.0.0.) This is a free "
                             "upgrade. Would you like to automatically download this update (using your web browser)?";
    QTest::newRow("paid") << "1.2.0" << false
                          << "Version 1.2.0 is now available. (You are using version 1.0.0.) This is a paid "
                             "upgrade. Would you like to automatically download the trial version (using your web "
                             "browser)?";
    QTest::newRow("empty version") << "" << false
                                   << "Version  is now available. (You are using version 1.0.0.) This is a paid "
                                      "upgrade. Would you like to automatically download the trial version (using "
                                      "your web browser)?";
}

void TestUpdateFeed::upgradeMessage()
{
    QFETCH(QString, version);
    QFETCH(bool, isFree);
    QFETCH(QString, expected);
    QCOMPARE(updateWindow::upgradeMessage(version, QStringLiteral("1.0.0"), isFree), expected);
}

void TestUpdateFeed::communicationErrorMessage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("102") << 102
                         << "There was a communication error with the website. Please try again later. (Code: 102)";
    QTest::newRow("negative") << -7
                              << "There was a communication error with the website. Please try again later. (Code: -7)";
    QTest::newRow("no grouping") << 100000
                                 << "There was a communication error with the website. Please try again later. "
                                    "(Code: 100000)";
}

void TestUpdateFeed::communicationErrorMessage()
{
    QFETCH(int, code);
    QFETCH(QString, expected);
    QCOMPARE(updateWindow::communicationErrorMessage(code), expected);
}

TETRAHAND_TEST_MAIN(TestUpdateFeed)
#include "tst_updatefeed.moc"
