/*
 * Shows the opening leads of one deal against one contract, and keeps them current as the deal or
 * contract changes. showDeal, suggestContract and setContract all go through change or
 * takeContract, and those call solve when the strain or declarer differs. solve either stops,
 * records a local error for an incomplete deal, or sends a request whose number it keeps in
 * m_request. leadsDone accepts only the matching answer, and showLeads redraws everything from
 * m_deal, m_contract, m_request and m_leads.
 */
#include "leadspanel.h"

#include "contractpicker.h"
#include "suitink.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>

LeadsPanel::LeadsPanel(DoubleDummy::SolverConnection &solver, QWidget *parent)
    : QWidget(parent)
    , m_solver(solver)
{
    setObjectName(QStringLiteral("LeadsPanel"));

    m_pickers = new ContractPicker(QStringLiteral("Leads"), this);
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
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setMaximumHeight(m_busy->fontMetrics().height());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pickers);
    layout->addWidget(m_leader);
    layout->addWidget(m_list);
    layout->addWidget(m_status);
    layout->addWidget(m_busy);

    connect(m_pickers, &ContractPicker::picked, this, &LeadsPanel::setContract);
    connect(&m_solver, &DoubleDummy::SolverClient::leadsAnswered, this,
            [this](quint64 request, const DoubleDummy::Leads &leads) { leadsDone(request, leads); });
    // With no deal yet, showLeads disables the pickers and leaves the list and status empty.
    takeContract(OpeningLeads::FallbackContract);
    showLeads();
}

void LeadsPanel::showDeal(const Deal &deal, const std::optional<Contract> &suggested)
{
    if (m_deal && *m_deal == deal) {
        // A suggestion only moves the contract when the user has not picked one; change then
        // decides whether a new solve is needed.
        if (suggested && !m_userPicked && *suggested != m_contract) {
            suggestContract(*suggested);
            return;
        }
        // The leads on show or on their way stay; a failure is tried again.
        if (!isWorking() && !(m_leads && m_leads->ok()))
            solve();
        return;
    }
    m_deal = deal;
    // A new deal forgets the user's earlier pick, so the suggestion or the fallback applies again.
    m_userPicked = false;
    takeContract(suggested.value_or(OpeningLeads::FallbackContract));
    solve();
}

void LeadsPanel::suggestContract(const Contract &contract)
{
    if (!m_userPicked)
        change(contract);
}

void LeadsPanel::clear()
{
    m_solver.stop();
    // Zeroing the request drops any answer still on its way, even if stop does not prevent it
    // arriving.
    m_request = 0;
    m_deal.reset();
    m_leads.reset();
    m_userPicked = false;
    showLeads();
}

void LeadsPanel::setContract(const Contract &contract)
{
    m_userPicked = true;
    change(contract);
}

void LeadsPanel::change(const Contract &contract)
{
    // For example, going from 3NT by South to 4NT by South keeps the same leads, while 4 spades by
    // South needs a new solve.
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
    m_pickers->showContract(contract);
    m_contract = contract;
}

void LeadsPanel::solve()
{
    // Resetting both first means any earlier answer is ignored, and the list shows nothing until
    // new leads arrive.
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
        // An incomplete deal is never sent to the solver: the error is built here, carrying the
        // contract's declarer and strain.
        m_leads = failed;
    } else {
        // Replaces the request under way, whose answer is then dropped.
        m_request = m_solver.solveLeads(*m_deal, m_contract.declarer, m_contract.strain);
    }
    showLeads();
    // leadsShown is emitted now only for that local error; a sent request emits it later, in
    // leadsDone.
    if (m_leads)
        emit leadsShown();
}

void LeadsPanel::leadsDone(quint64 request, const DoubleDummy::Leads &leads)
{
    if (request != m_request)
        return;
    m_request = 0;
    m_leads = leads;
    showLeads();
    emit leadsShown();
}

void LeadsPanel::showLeads()
{
    m_pickers->setEnabled(m_deal.has_value());
    m_leader->setText(m_deal ? OpeningLeads::leaderText(m_contract, SuitStyle::Colour) : QString());

    m_list->clear();
    if (m_leads && m_leads->ok()) {
        for (const DoubleDummy::Lead &lead : m_leads->leads) {
            auto *item = new QTreeWidgetItem(m_list);
            item->setText(0, Deck::cardText(lead.card, SuitStyle::Colour));
            item->setText(1, QString::number(lead.tricks));
            item->setText(2, OpeningLeads::resultText(m_contract.level, lead.tricks));
            item->setTextAlignment(1, Qt::AlignCenter);
            // Only red suits get an explicit colour; black cards keep the list's default text
            // colour.
            if (Deck::isRedSuit(Deck::suitOfCard(lead.card)))
                item->setForeground(0, suitInk(Deck::suitOfCard(lead.card)));
            // A screen reader hears the card's name instead of its short text.
            item->setData(0, Qt::AccessibleTextRole, Deck::cardName(lead.card));
        }
    }

    QString status;
    if (isWorking())
        status = QStringLiteral("Working: solving the opening leads\u2026");
    else if (m_leads && !m_leads->ok())
        status = m_leads->error;
    m_status->setText(status);
    m_status->setVisible(!status.isEmpty());
    m_busy->setVisible(isWorking());
}
