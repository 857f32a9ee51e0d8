#pragma once

#include "onewindow.h"
#include "updatefeed.h"

#include <QTimer>
#include <QUrl>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;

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

    // The open Update window brought to the front, or a new one, shown, which
    // starts a check.
    static updateWindow *sharedInstance();
    ~updateWindow() override;
    // The open Update window, or null; never creates one.
    static updateWindow *openInstance();
    // Closes the open Update window; nothing happens when none is open.
    static void closeShared();

    // Where the feed is fetched from and how long the whole check may take.
    // The program keeps the built-in values; tests point the check at a
    // server of their own. Both apply to windows opened afterwards.
    static void setFeedUrl(const QUrl &url);
    static QUrl feedUrl();
    static void setTimeoutMs(int ms);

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

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    updateWindow();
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

    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QNetworkAccessManager *hp = nullptr;
    QPushButton *m_cancel = nullptr;
    QNetworkReply *m_reply = nullptr;
    QTimer m_deadline;
    Stop m_stopped = Stop::None;
    bool m_opened = false;

    friend class OneWindow<updateWindow>;
};
