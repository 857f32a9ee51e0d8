/*
 * Shows a fixed-size window with a version line and a "Check for Updates" button. The button
 * checks nothing itself: a click only emits updateCheckRequested for whatever is connected to it.
 * The version label starts with fixed text. The first time the window is shown, that text is
 * replaced by AppVersion::LongText, and m_opened keeps later shows from setting it again. Return
 * and Enter shortcuts click the button as well.
 */
#include "selftest.h"

#include "onewindow.h"
#include "tetrahand_version.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {

// Creates a bold, black, plain-text label at a fixed place; vertical centring is always added to
// the alignment passed in.
QLabel *boldLabel(QWidget *parent, const char *name, const QRect &place, const QString &text, Qt::Alignment align)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    return label;
}

}

selfTest::selfTest()
    : QWidget(nullptr)
{
    OneWindowSetup::setUpFixed(this, QStringLiteral("selfTest"), QStringLiteral("Self Test"),
                               QSize(ContentWidth, ContentHeight));

    boldLabel(this, "StaticText1", QRect(38, 20, 61, 20), QStringLiteral("Version:"), Qt::AlignLeft);
    m_versionLabel = boldLabel(this, "StaticText2", QRect(102, 20, 73, 20), QStringLiteral("1.0.0 Intel"), Qt::AlignRight);

    m_checkButton = new QPushButton(QStringLiteral("Check for Updates"), this);
    m_checkButton->setObjectName(QStringLiteral("PushButton1"));
    m_checkButton->setGeometry(28, 61, 157, 21);
    QFont bold = m_checkButton->font();
    bold.setBold(true);
    m_checkButton->setFont(bold);
    m_checkButton->setDefault(true);
    connect(m_checkButton, &QPushButton::clicked, this, &selfTest::PushButton1_Action);

    // Only dialogs give a default button the Return key; this is a plain window.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        // With QShortcut's default window context, these keys fire while this window is active,
        // whichever child has focus.
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, m_checkButton, &QPushButton::click);
    }
}

void selfTest::PushButton1_Action()
{
    emit updateCheckRequested();
}

void selfTest::StaticText2_Open()
{
    m_versionLabel->setText(QString::fromLatin1(AppVersion::LongText));
}

void selfTest::showEvent(QShowEvent *event)
{
    if (!m_opened) {
        m_opened = true;
        StaticText2_Open();
    }
    QWidget::showEvent(event);
}
