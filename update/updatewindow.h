#pragma once

#include "updatefeed.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class Toolkit;

// Runs one update check from the moment it opens: fetches the update feed,
// compares the version it names with the running one and either confirms
// the running version, hands over to the upgrade offer or reports the
// failure. At most one is open; closing it abandons a request under way.
class updateWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int ContentWidth = 300;
    static constexpr int ContentHeight = 120;
    // A feed is a few hundred bytes; anything near this is not a feed.
    static constexpr qint64 MaxFeedBytes = 1024 * 1024;
    // The whole check, redirects and a server that sends a byte now and
    // then included, ends within this time.
    static constexpr int DefaultTimeoutMs = 30000;

    // The check starts when the window first shows: the feed fetched from
    // feedUrl, the whole check over within timeoutMs.
    updateWindow(Toolkit &toolkit, const QUrl &feedUrl, int timeoutMs);
    ~updateWindow() override;

    // Where the program fetches the feed from.
    static QUrl defaultFeedUrl();

    // The feed's elements as the window reads them; UpdateFeed does the work.
    static QString startTag(const QString &name) { return UpdateFeed::startTag(name); }
    static QString endTag(const QString &name) { return UpdateFeed::endTag(name); }
    static QString returnValue(const QString &source, const QString &name)
    {
        return UpdateFeed::returnValue(source, name);
    }

    void askUpgrade(const QString &versionText, const QString &descriptionText, const QString &downloadAddress,
                    bool isFree);

public slots:
    void PushButton1_Action();

signals:
    // The keyboard focus goes back to the main window: quietly when the
    // check starts, and activating it when a failed check has closed.
    void mainWindowFocusWanted(bool activate);
    // The check confirmed the running version or failed: the Self Test
    // window that started it has served.
    void checkOver();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Why the window ended a transfer itself.
    enum class Stop { None, TooLarge, Deadline, Redirect };

    void Event_Open();
    void hp_PageReceived(const UpdateFeed::Outcome &outcome);
    void hp_Error(const QString &message);
    void replyFinished();
    void watchSize(qint64 received, qint64 total);
    void checkRedirect(const QUrl &url);
    void stopTransfer(Stop why);
    void abandonRequest();

    Toolkit &m_toolkit;
    const QUrl m_feedUrl;
    const int m_timeoutMs;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QNetworkAccessManager *hp = nullptr;
    QPushButton *m_cancel = nullptr;
    QNetworkReply *m_reply = nullptr;
    QTimer m_deadline;
    Stop m_stopped = Stop::None;
    bool m_opened = false;
};
