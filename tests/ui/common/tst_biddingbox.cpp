#include "accessibility.h"
#include "biddingbox.h"
#include "testmain.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// The calls as the command line writes them, alerts marked.
QString written(const Auction &auction)
{
    QStringList calls;
    for (const MadeCall &made : auction.calls())
        calls << Deck::callText(made.call) + (made.alerted ? QStringLiteral("!") : QString());
    return calls.join(u' ');
}

// Types a line into the box and presses Enter, as a person does.
void type(BiddingBox &box, const QString &text)
{
    QTest::keyClicks(box.callLine(), text);
    QTest::keyClick(box.callLine(), Qt::Key_Return);
}

Call call(const char *text)
{
    return *Deck::readCall(QString::fromLatin1(text));
}

}

class TestBiddingBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typedLines_data();
    void typedLines();
    void heardCallByCall();
    void backspaceTakesTheLastCallBack();
    void alertWithItsExplanation();
    void buttonsFollowTheRules();
    void keyboardReachesEverything();

private:
    std::unique_ptr<BiddingBox> m_box;
};

void TestBiddingBox::init()
{
    m_box = std::make_unique<BiddingBox>();
    m_box->setAuction(Auction(Deck::North), Deck::Vulnerability::NS);
    m_box->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    m_box->activateWindow();
    m_box->callLine()->setFocus();
}

void TestBiddingBox::cleanup()
{
    m_box.reset();
}

// Each line typed and entered in turn: the auction it leaves, the message
// under the box (the rule's sentence for a refused call) and the line's
// text afterwards (kept, selected, when refused).
void TestBiddingBox::typedLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("turn");

    QTest::newRow("short forms") << QStringList{"1n", "p", "2h", "x", "xx", "p", "p", "p"}
                                 << "1NT Pass 2H X XX Pass Pass Pass" << "" << "Contract: 2♥xx by South";
    QTest::newRow("long forms") << QStringList{"1nt", "pass", "3nt", "double", "redouble"}
                                << "1NT Pass 3NT X XX" << "" << "East to call";
    QTest::newRow("several calls on one line") << QStringList{"1c p 1s p 2s p p p"}
                                               << "1C Pass 1S Pass 2S Pass Pass Pass" << ""
                                               << "Contract: 2♠ by South";
    QTest::newRow("passed out") << QStringList{"p", "p", "p", "p"} << "Pass Pass Pass Pass" << ""
                                << "Passed out";
    QTest::newRow("not higher") << QStringList{"2h", "2c"} << "2H" << "2♣ is not higher than 2♥."
                                << "East to call";
    QTest::newRow("the partner's bid") << QStringList{"1s p x"} << "1S Pass"
                                       << "South cannot double: the last bid is his partner's." << "South to call";
    QTest::newRow("nothing doubled") << QStringList{"1s xx"} << "1S"
                                     << "East cannot redouble: nothing has been doubled." << "East to call";
    QTest::newRow("after the end") << QStringList{"p p p p", "1c"} << "Pass Pass Pass Pass"
                                   << "The auction is over: the board was passed out." << "Passed out";
    QTest::newRow("no call") << QStringList{"2z"} << "" << "" << "North to call";
    QTest::newRow("level eight") << QStringList{"8h"} << "" << "" << "North to call";
}

void TestBiddingBox::typedLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, calls);
    QFETCH(QString, message);
    QFETCH(QString, turn);

    for (const QString &line : lines)
        type(*m_box, line);
    QCOMPARE(written(m_box->auction()), calls);
    QCOMPARE(m_box->turnLabel()->text(), turn);
    if (calls.isEmpty()) {
        // Text that is no call is said to be none, and stays to be mended.
        QVERIFY(!m_box->messageLabel()->text().isEmpty());
        QCOMPARE(m_box->callLine()->text(), lines.last());
        QCOMPARE(m_box->callLine()->selectedText(), lines.last());
        return;
    }
    QCOMPARE(m_box->messageLabel()->text(), message);
    QCOMPARE(m_box->callLine()->text().isEmpty(), message.isEmpty());
}

// A screen reader hears each call with whose turn follows, a refused call's
// rule, and the contract at the end.
void TestBiddingBox::heardCallByCall()
{
    const TestSupport::Announcements announcements;
    QVERIFY(announcements.listening());
    QSignalSpy edits(m_box.get(), &BiddingBox::auctionEdited);
    m_box->setAuction(Auction(Deck::West), Deck::Vulnerability::EW);
    QCOMPARE(m_box->turnLabel()->accessibleName(), QStringLiteral("West to call."));
    QCOMPARE(m_box->callLine()->accessibleDescription(), QStringLiteral("West to call."));
    QCOMPARE(m_box->findChild<QLabel *>(QStringLiteral("BiddingVulnerable"))->accessibleName(),
             QStringLiteral("Vulnerable: East-West"));

    for (const char *line : {"1h", "1c", "p", "2h! transfer", "p", "2s", "p", "p", "p"})
        type(*m_box, QString::fromLatin1(line));
    const QStringList expected = {
        "West: one heart. North to call.",
        "one club is not higher than one heart.",
        "North: pass. East to call.",
        "East: two hearts, alerted: transfer. South to call.",
        "South: pass. West to call.",
        "West: two spades. North to call.",
        "North: pass. East to call.",
        "East: pass. South to call.",
        "South: pass. Contract: 2 spades by West.",
    };
    QCOMPARE(announcements.heard(), expected);
    // The refused call made no step.
    QCOMPARE(edits.size(), 8);
    QCOMPARE(edits.at(2).at(1).toString(), QStringLiteral("Call 2♥!"));
    QCOMPARE(m_box->callsLabel()->accessibleName(),
             QStringLiteral("West: one heart. North: pass. East: two hearts, alerted: transfer. South: pass. "
                            "West: two spades. North: pass. East: pass. South: pass."));
}

void TestBiddingBox::backspaceTakesTheLastCallBack()
{
    const TestSupport::Announcements announcements;
    QSignalSpy edits(m_box.get(), &BiddingBox::auctionEdited);
    type(*m_box, QStringLiteral("1n p 2c"));
    // Backspace first edits what is typed; on the empty line it takes back.
    QTest::keyClicks(m_box->callLine(), QStringLiteral("p"));
    QTest::keyClick(m_box->callLine(), Qt::Key_Backspace);
    QCOMPARE(written(m_box->auction()), QStringLiteral("1NT Pass 2C"));
    QTest::keyClick(m_box->callLine(), Qt::Key_Backspace);
    QCOMPARE(written(m_box->auction()), QStringLiteral("1NT Pass"));
    QCOMPARE(announcements.heard().last(), QStringLiteral("South's two clubs taken back. South to call."));
    QCOMPARE(edits.last().at(1).toString(), QStringLiteral("Take Back 2♣"));
    QTest::keyClick(m_box->callLine(), Qt::Key_Backspace);
    QTest::keyClick(m_box->callLine(), Qt::Key_Backspace);
    QVERIFY(m_box->auction().isEmpty());
    QVERIFY(!m_box->takeBackButton()->isEnabled());
    QTest::keyClick(m_box->callLine(), Qt::Key_Backspace);
    QCOMPARE(announcements.heard().last(), QStringLiteral("There is no call to take back."));
    QCOMPARE(edits.size(), 4);
}

// An alert typed with "!" or ticked in the box, with the explanation typed
// after the "!" or in its field; "!" alone alerts the call just made.
void TestBiddingBox::alertWithItsExplanation()
{
    const TestSupport::Announcements announcements;
    type(*m_box, QStringLiteral("1n p"));
    m_box->alertBox()->setChecked(true);
    QTest::keyClicks(m_box->explanationLine(), QStringLiteral("Stayman"));
    m_box->button(call("2C"))->click();
    QCOMPARE(m_box->auction().calls().last(), (MadeCall{call("2C"), true, QStringLiteral("Stayman")}));
    QCOMPARE(announcements.heard().last(), QStringLiteral("South: two clubs, alerted: Stayman. West to call."));
    // The box and the field are cleared for the next call.
    QVERIFY(!m_box->alertBox()->isChecked());
    QVERIFY(m_box->explanationLine()->text().isEmpty());

    type(*m_box, QStringLiteral("p 2d!no major"));
    QCOMPARE(m_box->auction().calls().last(), (MadeCall{call("2D"), true, QStringLiteral("no major")}));
    type(*m_box, QStringLiteral("p"));
    QTest::keyClicks(m_box->explanationLine(), QStringLiteral("puppet"));
    type(*m_box, QStringLiteral("!"));
    QCOMPARE(m_box->auction().calls().size(), 6);
    QCOMPARE(m_box->auction().calls().last(), (MadeCall{Call{}, true, QStringLiteral("puppet")}));
    QCOMPARE(announcements.heard().last(), QStringLiteral("East: pass, alerted: puppet. South to call."));
    QCOMPARE(written(m_box->auction()), QStringLiteral("1NT Pass 2C! Pass 2D! Pass!"));

    m_box->setAuction(Auction(Deck::North), Deck::Vulnerability::None);
    type(*m_box, QStringLiteral("!"));
    QCOMPARE(m_box->messageLabel()->text(), QStringLiteral("There is no call to alert yet."));
}

// What the rules refuse is greyed out; the rest can be clicked.
void TestBiddingBox::buttonsFollowTheRules()
{
    auto enabled = [this](const char *text) { return m_box->button(call(text))->isEnabled(); };
    QVERIFY(enabled("1C") && enabled("7NT") && enabled("Pass"));
    QVERIFY(!enabled("X") && !enabled("XX"));
    m_box->button(call("1H"))->click();
    QVERIFY(!enabled("1C") && !enabled("1H") && enabled("1S") && enabled("X") && !enabled("XX"));
    QCOMPARE(m_box->button(call("1H"))->accessibleName(), QStringLiteral("one heart"));
    m_box->button(call("X"))->click();
    QVERIFY(!enabled("X") && enabled("XX"));
    m_box->button(call("Pass"))->click();
    QVERIFY(!enabled("XX"));
    for (int i = 0; i < 3; ++i)
        m_box->button(call("Pass"))->click();
    QCOMPARE(m_box->turnLabel()->text(), QStringLiteral("Contract: 1♥x by North"));
    QVERIFY(!enabled("Pass") && !enabled("7NT"));

    // A refused heart or diamond bid greys as the others do: drawn in its
    // red it looked as open as before.
    auto hasRedInk = [this](const char *text) {
        const QImage image = m_box->button(call(text))->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.red() > 120 && pixel.green() < 60 && pixel.blue() < 60)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(!hasRedInk("2H") && !hasRedInk("7D"));
    m_box->setAuction(Auction(Deck::North), Deck::Vulnerability::NS);
    QVERIFY(hasRedInk("2H") && hasRedInk("7D"));
}

// Tab goes from the line to Take Back, the Alert box and its explanation;
// the call buttons, for the mouse, are no stops of their own.
void TestBiddingBox::keyboardReachesEverything()
{
    type(*m_box, QStringLiteral("1c"));
    QCOMPARE(QApplication::focusWidget(), m_box->callLine());
    QList<QWidget *> stops;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget();
    }
    QCOMPARE(stops, (QList<QWidget *>{m_box->takeBackButton(), m_box->alertBox(), m_box->explanationLine()}));
    QCOMPARE(m_box->button(call("2C"))->focusPolicy(), Qt::ClickFocus);
}

TETRAHAND_TEST_MAIN(TestBiddingBox)
#include "tst_biddingbox.moc"
