// The opening leads against a contract the user picks: each card of the
// opening leader with the tricks the defence takes after it, best first. The
// Analysis window and the hand record's Opening Leads window show it, and the
// command line prints it.
#pragma once

#include "openingleads.h"
#include "pbn.h"
#include "solverclient.h"

#include <QString>
#include <QWidget>
#include <optional>

class ContractPicker;
class QLabel;
class QProgressBar;
class QTreeWidget;

// The picker of a contract above the opening leader's cards, best leads
// first. Changing the strain or the declarer solves again; the level only
// changes what makes and what goes down. A newer request replaces the one
// under way.
class LeadsPanel : public QWidget {
    Q_OBJECT
public:
    // Solves through the connection.
    explicit LeadsPanel(DoubleDummy::SolverConnection &solver, QWidget *parent = nullptr);

    // The deal to show the leads of. A new deal takes the suggested contract
    // (3NT by South without one); for the same deal, the suggestion applies
    // unless the user has picked a contract, and a failed solve is tried again.
    void showDeal(const Deal &deal, const std::optional<Contract> &suggested = std::nullopt);
    // A better default for the deal on show, as when par changes with the
    // vulnerability; the user's own pick stays.
    void suggestContract(const Contract &contract);
    // No deal: nothing to pick, nothing shown, the solve stopped.
    void clear();

    // The user's pick, as if made with the pickers.
    void setContract(const Contract &contract);
    Contract contract() const { return m_contract; }
    bool isWorking() const { return m_request != 0; }
    // The leads on show (or their error); nothing while working or without a deal.
    const std::optional<DoubleDummy::Leads> &leads() const { return m_leads; }

signals:
    // The leads for the current deal and contract are on show, or their error is.
    void leadsShown();

private:
    // Shows the contract in the pickers, and nothing else.
    void takeContract(const Contract &contract);
    // Takes the contract, solving again only when the leads differ.
    void change(const Contract &contract);
    void solve();
    void leadsDone(quint64 request, const DoubleDummy::Leads &leads);
    void showLeads();

    ContractPicker *m_pickers = nullptr;
    QLabel *m_leader = nullptr;
    QTreeWidget *m_list = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_busy = nullptr;

    std::optional<Deal> m_deal;
    Contract m_contract = OpeningLeads::FallbackContract;
    bool m_userPicked = false;
    quint64 m_request = 0;
    std::optional<DoubleDummy::Leads> m_leads;
    // Last, so that it goes first: no answer reaches a panel half gone.
    DoubleDummy::SolverClient m_solver;
};
