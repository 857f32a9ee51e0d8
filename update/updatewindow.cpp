#include "updatewindow.h"

#include "selftest.h"
#include "tetrahand_site.h"
#include "tetrahand_version.h"
#include "textops.h"
#include "toolkit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

Q_LOGGING_CATEGORY(lcUpdate, "tetrahand.update")

namespace {

QUrl g_feedUrl = QUrl(QString::fromLatin1(Site::FeedUrl));
int g_timeoutMs = updateWindow::DefaultTimeoutMs;

const QString NotAFeed =
    QStringLiteral("The website did not send usable update information. Please try again later.");

}

updateWindow::updateWindow()
    : QWidget(nullptr)
{
    OneWindowSetup::setUpFixed(this, QStringLiteral("updateWindow"), QStringLiteral("Update"),
                               QSize(ContentWidth, ContentHeight), true, Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);

    m_status = new QLabel(QStringLiteral("Checking for update..."), this);
    m_status->setObjectName(QStringLiteral("StaticText1"));
    m_status->setGeometry(20, 19, 266, 20);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(QFont(QStringLiteral("Arial"), 12));
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    m_status->setPalette(pal);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setGeometry(20, 46, 260, 12);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    hp = new QNetworkAccessManager(this);
    hp->setObjectName(QStringLiteral("hp"));

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("PushButton1"));
    m_cancel->setGeometry(208, 80, 72, 20);
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &updateWindow::PushButton1_Action);

    // Cancel is both the default and the cancel button. This is not a
    // QDialog, whose Escape would only hide the window, so the keys are
    // wired to the button.
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Escape)}) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, m_cancel, &QPushButton::click);
    }

    QWidget::setTabOrder(m_status, m_progress);
    QWidget::setTabOrder(m_progress, m_cancel);
}

updateWindow::~updateWindow()
{
    // Also when the program ends with the window open: the manager's
    // teardown must not report to a half-destroyed window.
    abandonRequest();
}

updateWindow *updateWindow::sharedInstance()
{
    return OneWindow<updateWindow>::show();
}

updateWindow *updateWindow::openInstance()
{
    return OneWindow<updateWindow>::open();
}

void updateWindow::closeShared()
{
    OneWindow<updateWindow>::close();
}

void updateWindow::setFeedUrl(const QUrl &url)
{
    g_feedUrl = url;
}

QUrl updateWindow::feedUrl()
{
    return g_feedUrl;
}

void updateWindow::setTimeoutMs(int ms)
{
    g_timeoutMs = ms;
}

QString updateWindow::startTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString updateWindow::endTag(const QString &name)
{
    return QStringLiteral("</") + name + QLatin1Char('>');
}

QString updateWindow::returnValue(const QString &source, const QString &name)
{
    const QString start = startTag(name);
    const qsizetype p = source.indexOf(start, 0, Qt::CaseInsensitive);
    if (p < 0)
        return {};
    const qsizetype s = p + start.size();
    const qsizetype e = source.indexOf(endTag(name), s, Qt::CaseInsensitive);
    if (e < 0)
        return {};
    return source.mid(s, e - s);
}

bool updateWindow::isCurrentVersion(const QString &versionText, int major, int minor, int bugFix)
{
    const QString dot = QStringLiteral(".");
    const int running[3] = {major, minor, bugFix};
    for (int field = 1; field <= 3; ++field) {
        if (TextOps::leadingNumber(TextOps::nthField(versionText, dot, field)) != double(running[field - 1]))
            return false;
    }
    return true;
}

QString updateWindow::upgradeMessage(const QString &versionText, const QString &runningVersion, bool isFree)
{
    QString message = QStringLiteral("Version ") + versionText + QStringLiteral(" is now available. ");
    message += QStringLiteral("(You are using version ") + runningVersion + QStringLiteral(".) ");
    message += isFree ? QStringLiteral("This is a free upgrade. ") : QStringLiteral("This is a paid upgrade. ");
    message += QStringLiteral("Would you like to automatically download ");
    message += isFree ? QStringLiteral("this update (using your web browser)?")
                      : QStringLiteral("the trial version (using your web browser)?");
    return message;
}

QString updateWindow::communicationErrorMessage(int code)
{
    return QStringLiteral("There was a communication error ") + QStringLiteral("with the website. Please try ")
        + QStringLiteral("again later. (Code: ") + QString::number(code) + QLatin1Char(')');
}

void updateWindow::askUpgrade(const QString &versionText, const QString &descriptionText,
                              const QString &downloadAddress, bool isFree)
{
    MessageDialogRequest request;
    request.title = QStringLiteral("New version available!");
    request.message = upgradeMessage(versionText, QString::fromLatin1(AppVersion::ShortText), isFree);
    request.explanation = descriptionText;
    request.cancelVisible = true;
    request.alternateCaption = QStringLiteral("Go to Website");
    request.alternateVisible = true;
    request.icon = MessageDialogRequest::Icon::Question;

    switch (toolkit().messageDialog(request)) {
    case DialogButton::Cancel:
        close();
        break;
    case DialogButton::Action:
        openUrlOrTell(QUrl(downloadAddress));
        close();
        break;
    case DialogButton::Alternate:
        openUrlOrTell(QUrl(QString::fromLatin1(Site::WebSiteUrl)));
        break;
    }
}

void updateWindow::PushButton1_Action()
{
    close();
}

void updateWindow::Event_Open()
{
    m_progress->setMaximum(0);

    QNetworkRequest request(g_feedUrl);
    request.setTransferTimeout(g_timeoutMs);
    m_reply = hp->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &updateWindow::watchSize);
    connect(m_reply, &QNetworkReply::finished, this, &updateWindow::replyFinished);

    // Only where the focus goes back to: this modal window stays active.
    emit mainWindowFocusWanted(false);
}

void updateWindow::watchSize(qint64 received, qint64 total)
{
    if (m_reply && (received > MaxFeedBytes || total > MaxFeedBytes)) {
        m_tooLarge = true;
        m_reply->abort();
    }
}

void updateWindow::replyFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // Exactly one outcome per check: nothing the reply does later gets here.
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();

    if (m_tooLarge) {
        qCWarning(lcUpdate, "update feed over %lld bytes, abandoned", MaxFeedBytes);
        failCheck(NotAFeed);
        return;
    }
    // A 404 page or a portal's login page is no feed, whatever it contains.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        const int code = status.toInt();
        if (code < 200 || code > 299) {
            qCWarning(lcUpdate, "update feed: HTTP status %d", code);
            hp_Error(code);
            return;
        }
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcUpdate, "update feed: %s", qPrintable(reply->errorString()));
        // Qt ends a transfer that outlives its time-out as cancelled; nothing
        // else cancels a request that still reports here.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError;
        hp_Error(timedOut ? QNetworkReply::TimeoutError : reply->error());
        return;
    }
    hp_PageReceived(QString::fromUtf8(reply->readAll()));
}

void updateWindow::hp_PageReceived(const QString &content)
{
    if (content.isEmpty()) {
        close();
        return;
    }
    // Without the version there is nothing to compare, and cutting one out
    // of unrelated text would offer a version that does not exist.
    const QString versionName = QStringLiteral("CurrentVersion");
    if (!content.contains(startTag(versionName), Qt::CaseInsensitive)) {
        failCheck(NotAFeed);
        return;
    }
    const QString versionText = returnValue(content, versionName);
    const QString descriptionText = returnValue(content, QStringLiteral("Description"));
    const bool isFree =
        returnValue(content, QStringLiteral("Free")).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;

    m_progress->hide();

    if (isCurrentVersion(versionText, AppVersion::Major, AppVersion::Minor, AppVersion::BugFix)) {
        m_status->setText(QStringLiteral("This version is current."));
        m_status->repaint();
        toolkit().messageBox(QStringLiteral("You are using the current version. No update is available."));
        close();
        selfTest::closeShared();
        return;
    }
    askUpgrade(versionText, descriptionText, QString::fromLatin1(Site::DownloadUrl), isFree);
}

void updateWindow::hp_Error(int code)
{
    failCheck(communicationErrorMessage(code));
}

void updateWindow::failCheck(const QString &message)
{
    toolkit().beep();
    toolkit().messageBox(message);
    close();
    selfTest::closeShared();
    emit mainWindowFocusWanted(true);
}

void updateWindow::abandonRequest()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void updateWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void updateWindow::closeEvent(QCloseEvent *event)
{
    // The window may live on until the event loop deletes it; its request
    // must not outlive the close.
    abandonRequest();
    event->accept();
}
