/*
 * Two dialogs that do not block: the record's Event, Site and Date, and dealing random boards with
 * a count, first number and optional seed. Each ask builds its dialog, fills it from the start
 * values, opens it over the window, deletes it when closed and calls accepted only when the fields
 * read as valid values. The OK button is enabled by the same values() or choice() that is read on
 * acceptance, so OK is clickable only while acceptance would succeed.
 */
#include "recorddialogs.h"

#include "pbndate.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The PBN marks for a value not known.
const QString UnknownText = QStringLiteral("?");
const QString UnknownDate = QStringLiteral("????.??.??");

// What the user sees of a tag value: nothing for one not known.
QString shown(const QString &value, const QString &unknown)
{
    // Both the unknown mark and "#" show as an empty field; the test trims, but any other value is
    // returned untrimmed, so " ? " shows empty.
    return value.trimmed() == unknown || value.trimmed() == QLatin1String("#") ? QString() : value;
}

QString tagValue(const QString &text, const QString &unknown)
{
    // An empty field is written back as the unknown mark.
    return text.trimmed().isEmpty() ? unknown : text.trimmed();
}

// Shows the dialog over the window without waiting for it, the first field
// ready for typing.
void openOver(QDialog *dialog, QWidget *first)
{
    // open() shows the dialog window-modal and returns at once; the attribute frees it once
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    first->setFocus(Qt::TabFocusReason);
}

}

RecordPropertiesDialog::RecordPropertiesDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RecordPropertiesDialog"));
    setWindowTitle(QStringLiteral("Hand Record Properties"));
    m_event = new QLineEdit(this);
    m_event->setObjectName(QStringLiteral("RecordEvent"));
    m_site = new QLineEdit(this);
    m_site->setObjectName(QStringLiteral("RecordSite"));
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("RecordDate"));
    m_date->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    m_dateText = new QLabel(this);
    m_dateText->setObjectName(QStringLiteral("RecordDateText"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Event:"), m_event);
    form->addRow(QStringLiteral("&Site:"), m_site);
    form->addRow(QStringLiteral("&Date:"), m_date);
    // An unlabelled row under the date shows how the typed date reads, or how to type it.
    form->addRow(QString(), m_dateText);
    auto *note = new QLabel(QStringLiteral("Written into every board; the printed pages are headed by the event "
                                           "and date."),
                            this);
    note->setWordWrap(true);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_date, &QLineEdit::textChanged, this, [this] { showDate(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(m_buttons);
    // Sets the hint and OK for the empty field; setValues later changes the text, which calls
    // showDate again.
    showDate();
}

RecordPropertiesDialog *RecordPropertiesDialog::ask(QWidget *window, const Values &start,
                                                    std::function<void(const Values &values)> accepted)
{
    auto *dialog = new RecordPropertiesDialog(window);
    dialog->setValues(start);
    // The dialog is the connection's context, so the handler ends with it; the values are read
    // again at acceptance, and a null callback is skipped.
    connect(dialog, &QDialog::accepted, dialog, [dialog, accepted = std::move(accepted)] {
        if (const std::optional<Values> values = dialog->values(); values && accepted)
            accepted(*values);
    });
    openOver(dialog, dialog->m_event);
    dialog->m_event->selectAll();
    return dialog;
}

void RecordPropertiesDialog::setValues(const Values &values)
{
    m_event->setText(shown(values.event, UnknownText));
    m_site->setText(shown(values.site, UnknownText));
    m_date->setText(shown(values.date, UnknownDate));
    // Kept raw, so a date from the file that cannot be typed back can be returned unchanged.
    m_startDate = values.date;
}

std::optional<RecordPropertiesDialog::Values> RecordPropertiesDialog::values() const
{
    // A date no person would type, kept from the file, may stay as it is.
    std::optional<QString> date = m_date->text().trimmed().isEmpty() ? UnknownDate : PbnDate::fromTyped(m_date->text());
    // Only text identical to the starting date is kept; a single edit makes it be read as typed.
    if (!date && m_date->text() == m_startDate)
        date = m_startDate;
    if (!date)
        return std::nullopt;
    return Values{tagValue(m_event->text(), UnknownText), tagValue(m_site->text(), UnknownText), *date};
}

void RecordPropertiesDialog::showDate()
{
    const std::optional<Values> typed = values();
    // With no readable date the OK button is disabled and the hint replaces the date's reading,
    // for screen readers too.
    const QString text = !typed ? QStringLiteral("Type the date as YYYY-MM-DD; ?? for a part not known.")
                                : PbnDate::localText(typed->date);
    m_dateText->setText(text);
    m_date->setAccessibleDescription(text);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(typed.has_value());
}

DealRandomDialog::DealRandomDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DealRandomDialog"));
    setWindowTitle(QStringLiteral("Deal Random Boards"));
    m_count = new QSpinBox(this);
    m_count->setObjectName(QStringLiteral("DealRandomCount"));
    // Spin boxes stay inside their ranges, so only the seed can make the choice invalid.
    m_count->setRange(1, 10000);
    m_first = new QSpinBox(this);
    m_first->setObjectName(QStringLiteral("DealRandomFirstBoard"));
    m_first->setRange(1, 999999);
    m_seed = new QLineEdit(this);
    m_seed->setObjectName(QStringLiteral("DealRandomSeed"));
    m_seed->setPlaceholderText(QStringLiteral("none: new boards"));
    m_seed->setAccessibleDescription(QStringLiteral("The same seed deals the same boards again, here and with "
                                                    "tetrahand deal --seed. Empty for new boards."));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&How many boards:"), m_count);
    form->addRow(QStringLiteral("&First board number:"), m_first);
    form->addRow(QStringLiteral("&Seed (optional):"), m_seed);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // That is why only the seed's text drives the OK button.
    connect(m_seed, &QLineEdit::textChanged, this,
            [this] { m_buttons->button(QDialogButtonBox::Ok)->setEnabled(choice().has_value()); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
}

DealRandomDialog *DealRandomDialog::ask(QWidget *window, const Choice &start,
                                        std::function<void(const Choice &choice)> accepted)
{
    auto *dialog = new DealRandomDialog(window);
    dialog->setChoice(start);
    connect(dialog, &QDialog::accepted, dialog, [dialog, accepted = std::move(accepted)] {
        if (const std::optional<Choice> choice = dialog->choice(); choice && accepted)
            accepted(*choice);
    });
    openOver(dialog, dialog->m_count);
    dialog->m_count->selectAll();
    return dialog;
}

void DealRandomDialog::setChoice(const Choice &choice)
{
    m_count->setValue(choice.count);
    m_first->setValue(choice.firstBoard);
    // No seed shows as an empty field, which choice() reads back as no seed.
    m_seed->setText(choice.seed ? QString::number(*choice.seed) : QString());
}

std::optional<DealRandomDialog::Choice> DealRandomDialog::choice() const
{
    Choice choice{m_count->value(), m_first->value(), std::nullopt};
    const QString seed = m_seed->text().trimmed();
    if (!seed.isEmpty()) {
        bool ok = false;
        // Text that is not an unsigned number, such as "12a", sets ok false and the whole choice
        // is refused.
        choice.seed = seed.toULongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    return choice;
}
