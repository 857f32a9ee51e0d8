#include "aboutbox.h"

#include "onewindow.h"
#include "tetrahand_site.h"
#include "tetrahand_version.h"
#include "toolkit.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Type sizes are in the window's own units, like its positions, so that the
// texts fill their labels as the layout drew them.
QFont arial(int size)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(size);
    font.setBold(true);
    return font;
}

}

AboutBox::AboutBox(Toolkit &toolkit)
    : QWidget(nullptr)
    , m_toolkit(toolkit)
{
    OneWindowSetup::setUpFixed(this, QStringLiteral("AboutBox"), QStringLiteral("About..."),
                       QSize(ContentWidth, ContentHeight));

    // Created in tab order: Email Author, then Visit Web Site.
    QPushButton *email = addButton("PushButton1", 188, QStringLiteral("Email Author"));
    connect(email, &QPushButton::clicked, this, &AboutBox::PushButton1_Action);
    QPushButton *site = addButton("PushButton2", 225, QStringLiteral("Visit Web Site"));
    connect(site, &QPushButton::clicked, this, &AboutBox::PushButton2_Action);

    QFont plain = font();
    plain.setBold(false);
    QLabel *credits = addLabel("StaticText2", QRect(93, 86, 104, 84),
                               QStringLiteral("Written for bridge players by the author of Tetrahand."), plain,
                               Qt::AlignHCenter | Qt::AlignTop);
    credits->setWordWrap(true);
    addLabel("StaticText1", QRect(20, 20, 251, 45), QStringLiteral("Tetrahand"), arial(30), Qt::AlignCenter);
    addLabel("StaticText3", QRect(85, 60, 51, 20), QStringLiteral("Version:"), arial(12),
             Qt::AlignLeft | Qt::AlignVCenter);
    StaticText4 = addLabel("StaticText4", QRect(142, 60, 63, 20), QString(), arial(12),
                           Qt::AlignRight | Qt::AlignVCenter);
    StaticText4_Open();
}

QPushButton *AboutBox::addButton(const char *name, int top, const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(85, top, 120, 21);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    // Return and Escape press neither button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel *AboutBox::addLabel(const char *name, const QRect &geometry, const QString &text, const QFont &font,
                           Qt::Alignment alignment)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    return label;
}

void AboutBox::StaticText4_Open()
{
    StaticText4->setText(QString::fromLatin1(AppVersion::LongText));
}

void AboutBox::PushButton1_Action()
{
    openUrlOrTell(m_toolkit, QUrl(QString::fromLatin1(Site::AuthorMail)));
}

void AboutBox::PushButton2_Action()
{
    openUrlOrTell(m_toolkit, QUrl(QString::fromLatin1(Site::WebSiteUrl)));
}
