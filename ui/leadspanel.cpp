/*
 * Shows, for one deal and one contract, the double-dummy result of each opening lead. Three
 * pickers choose level, strain and declarer; a request goes to the solver, and its answer fills a
 * list of leads with the defence's tricks and the contract's result. m_request holds the latest
 * request's id, and leadsDone drops any answer that does not match it. The contract comes from the
 * deal's suggestion, from the user's picks, or from the fallback, and m_userPicked keeps a user's
 * pick from being overwritten by later suggestions. showLeads redraws everything from this state
 * after each change.
 */
#include "leadspanel.h"

#include "spokencombo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The pickers' order: notrump first as on the trick table, seats clockwise.
const auto &PickerStrains = Deck::TableStrains;
const auto &PickerSeats = Deck::Clockwise;

// The strains by name, so that typing S, H, D, C or N chooses one and a
// screen reader says "hearts"; on screen, the symbols.
class StrainBox : public QComboBox {
public:
    // Each item's text is the strain's name and its data the strain number, which findData in
    // takeContract looks up. Red suits carry a dark red foreground role, which paintEvent applies
    // to the closed box and the item delegate applies in the popup.
    explicit StrainBox(QWidget *parent)
        : QComboBox(parent)
    {
        speakWithLabel(this, QStringLiteral("Strain"));
        setItemDelegate(new SymbolDelegate(this));
        for (int strain : PickerStrains) {
            addItem(Deck::strainName(strain), strain);
            if (strain != Deck::NoTrump && Deck::isRedSuit(strain))
                setItemData(count() - 1, QColor(0xc0, 0, 0), Qt::ForegroundRole);
        }
    }

protected:
    // Draws the current strain's symbol instead of its name. The frame is drawn first with the
    // unchanged palette, then ButtonText is recoloured to the item's red when it has one, so only
    // the label takes the colour.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText = symbolOf(currentIndex());
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (itemData(currentIndex(), Qt::ForegroundRole).isValid())
            option.palette.setColor(QPalette::ButtonText, itemData(currentIndex(), Qt::ForegroundRole).value<QColor>());
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

private:
    // With no selection (index -1) this gives an empty string, so an empty box draws no symbol.
    QString symbolOf(int index) const
    {
        const int strain = itemData(index).toInt();
        return index < 0 ? QString() : Deck::strainText(strain, SuitStyle::Colour);
    }

    // Shows symbols in the popup list while the item text stays the name, so keyboard search and
    // the accessible text still use names.
    class SymbolDelegate : public QStyledItemDelegate {
    public:
        explicit SymbolDelegate(StrainBox *box)
            : QStyledItemDelegate(box)
        {
        }
        QString displayText(const QVariant &value, const QLocale &) const override
        {
            // The name's first letter is what strainOfText parses; text whose letter names no
            // strain is shown unchanged.
            const int strain = Deck::strainOfText(value.toString().left(1));
            return Deck::isStrain(strain) ? Deck::strainText(strain, SuitStyle::Colour) : value.toString();
        }
    };
};

}


// The pickers are connected before takeContract sets them to the fallback, and m_settingPickers
// keeps that from counting as the user's pick. With no deal yet, showLeads leaves the pickers
// disabled and the list empty.
LeadsPanel::LeadsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LeadsPanel"));

    m_level = new QComboBox(this);
    m_level->setObjectName(QStringLiteral("LeadsLevel"));
    speakWithLabel(m_level, QStringLiteral("Contract level"));
    // Item data is the level number, so findData(contract.level) finds levels 1 to 7.
    for (int level = 1; level <= 7; ++level)
        m_level->addItem(QString::number(level), level);
    m_strain = new StrainBox(this);
    m_strain->setObjectName(QStringLiteral("LeadsStrain"));
    m_declarer = new QComboBox(this);
    m_declarer->setObjectName(QStringLiteral("LeadsDeclarer"));
    speakWithLabel(m_declarer, QStringLiteral("Declarer"));
    for (int seat : PickerSeats)
        m_declarer->addItem(Deck::seatName(seat), seat);

    auto *contractLabel = new QLabel(QStringLiteral("&Contract:"), this);
    contractLabel->setBuddy(m_level);
    auto *pickers = new QHBoxLayout;
    pickers->addWidget(contractLabel);
    pickers->addWidget(m_level);
    pickers->addWidget(m_strain);
    pickers->addWidget(new QLabel(QStringLiteral("by"), this));
    pickers->addWidget(m_declarer);
    pickers->addStretch(1);

    m_leader = new QLabel(this);
    m_leader->setObjectName(QStringLiteral("LeadsLeader"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("LeadsList"));
    m_list->setAccessibleName(QStringLiteral("Opening leads"));
    m_list->setHeaderLabels({QStringLiteral("Lead"), QStringLiteral("Defence tricks"), QStringLiteral("Result")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    // All thirteen cards without scrolling.
    m_list->setMinimumHeight(m_list->fontMetrics().height() * 17);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LeadsStatus"));
    m_status->setWordWrap(true);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("LeadsBusy"));
    // A range of 0 to 0 makes the bar an indeterminate busy indicator rather than a percentage.
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setMaximumHeight(m_busy->fontMetrics().height());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(pickers);
    layout->addWidget(m_leader);
    layout->addWidget(m_list);
    layout->addWidget(m_status);
    layout->addWidget(m_busy);

    // Any picker change goes through pickersChanged, which reads all three pickers together.
    for (QComboBox *picker : {m_level, m_strain, m_declarer})
        connect(picker, &QComboBox::currentIndexChanged, this, [this] { pickersChanged(); });
    connect(&m_solver, &DoubleDummy::SolverClient::leadsAnswered, this,
            [this](quint64 request, const DoubleDummy::Leads &leads) { leadsDone(request, leads); });
    takeContract(OpeningLeads::FallbackContract);
    showLeads();
}

void LeadsPanel::showDeal(const Deal &deal, const std::optional<Contract> &suggested)
{
    if (m_deal && *m_deal == deal) {
        // A suggestion is applied only while the user has not picked and only if it differs from
        // the contract on show; change then decides whether to solve again.
        if (suggested && !m_userPicked && *suggested != m_contract) {
            suggestContract(*suggested);
            return;
        }
        // The leads on show or on their way stay; a failure is tried again.
        if (!isWorking() && !(m_leads && m_leads->ok()))
            solve();
        return;
    }
    // A new deal clears m_userPicked before taking the suggestion, so a pick made for the previous
    // deal does not carry over.
    m_deal = deal;
    m_userPicked = false;
    takeContract(suggested.value_or(OpeningLeads::FallbackContract));
    solve();
}

void LeadsPanel::suggestContract(const Contract &contract)
{
    if (!m_userPicked)
        change(contract);
}

// Stops the solver and zeroes m_request, so a late answer matches no request. With no deal,
// showLeads disables the pickers and empties the list.
void LeadsPanel::clear()
{
    m_solver.stop();
    m_request = 0;
    m_deal.reset();
    m_leads.reset();
    m_userPicked = false;
    showLeads();
}

// Marks the contract as the user's, so showDeal and suggestContract ignore later suggestions until
// a new deal or clear.
void LeadsPanel::setContract(const Contract &contract)
{
    m_userPicked = true;
    change(contract);
}

void LeadsPanel::change(const Contract &contract)
{
    // Example: 3NT by South to 5NT by South keeps the leads, and only the result column is
    // redrawn. 3NT to 4S, or South to North, solves again.
    const bool sameLeads = contract.strain == m_contract.strain && contract.declarer == m_contract.declarer;
    takeContract(contract);
    // The tricks do not depend on the level: only the results change.
    if (sameLeads && (isWorking() || m_leads))
        showLeads();
    else
        solve();
}

void LeadsPanel::takeContract(const Contract &contract)
{
    // Each setCurrentIndex emits currentIndexChanged, so the flag is raised around all three to
    // keep pickersChanged from taking them as the user's choice.
    m_settingPickers = true;
    m_level->setCurrentIndex(m_level->findData(contract.level));
    m_strain->setCurrentIndex(m_strain->findData(contract.strain));
    m_declarer->setCurrentIndex(m_declarer->findData(contract.declarer));
    m_settingPickers = false;
    m_contract = contract;
}

void LeadsPanel::pickersChanged()
{
    if (m_settingPickers)
        return;
    setContract({m_level->currentData().toInt(), m_strain->currentData().toInt(),
                 m_declarer->currentData().toInt()});
}

void LeadsPanel::solve()
{
    // The old leads and the old request id go first, so nothing from the previous contract shows
    // while the new one is pending.
    m_leads.reset();
    m_request = 0;
    if (!m_deal) {
        m_solver.stop();
    } else if (!m_deal->isComplete()) {
        m_solver.stop();
        DoubleDummy::Leads failed;
        failed.error = Pbn::incompleteDealError();
        failed.declarer = m_contract.declarer;
        failed.strain = m_contract.strain;
        m_leads = failed;
    } else {
        // Replaces the request under way, whose answer is then dropped.
        m_request = m_solver.solveLeads(*m_deal, m_contract.declarer, m_contract.strain);
    }
    showLeads();
    // Only an immediate result is announced here; a pending request is announced from leadsDone
    // when its answer arrives.
    if (m_leads)
        emit leadsShown();
}

void LeadsPanel::leadsDone(quint64 request, const DoubleDummy::Leads &leads)
{
    // Answers from replaced requests, or arriving after clear, carry an id other than m_request
    // and are ignored.
    if (request != m_request)
        return;
    m_request = 0;
    m_leads = leads;
    showLeads();
    emit leadsShown();
}

void LeadsPanel::showLeads()
{
    // The pickers are usable only while a deal is shown.
    for (QComboBox *picker : {m_level, m_strain, m_declarer})
        picker->setEnabled(m_deal.has_value());
    m_leader->setText(m_deal ? OpeningLeads::leaderText(m_contract, SuitStyle::Colour) : QString());

    m_list->clear();
    // A failed answer leaves the list empty and shows its error in the status line instead.
    if (m_leads && m_leads->ok()) {
        for (const DoubleDummy::Lead &lead : m_leads->leads) {
            auto *item = new QTreeWidgetItem(m_list);
            item->setText(0, Deck::cardText(lead.card, SuitStyle::Colour));
            item->setText(1, QString::number(lead.tricks));
            // resultText turns the defence's tricks into the result at the picked level; this is
            // the only column a level change alters.
            item->setText(2, OpeningLeads::resultText(m_contract.level, lead.tricks));
            item->setTextAlignment(1, Qt::AlignCenter);
            if (Deck::isRedSuit(Deck::suitOfCard(lead.card)))
                item->setForeground(0, QColor(0xc0, 0, 0));
            // A screen reader hears the rank and suit names rather than the symbol text.
            item->setData(0, Qt::AccessibleTextRole,
                          QStringLiteral("%1 of %2").arg(Deck::rankName(Deck::rankOfCard(lead.card)),
                                                         Deck::suitName(Deck::suitOfCard(lead.card))));
        }
    }

    QString status;
    // The busy message takes precedence over an error. The status line and the busy bar hide when
    // there is nothing to say.
    if (isWorking())
        status = QStringLiteral("Working: solving the opening leads\u2026");
    else if (m_leads && !m_leads->ok())
        status = m_leads->error;
    m_status->setText(status);
    m_status->setVisible(!status.isEmpty());
    m_busy->setVisible(isWorking());
}
