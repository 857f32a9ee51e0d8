/*
 * Wraps a LeadsPanel in its own deletable window and feeds it the deal of a hand-record board,
 * suggesting the par contract from the board's analysis tags when they hold par.
 */
#include "openingleadswindow.h"

#include "analysistags.h"
#include "leadspanel.h"

#include <QVBoxLayout>

OpeningLeadsWindow::OpeningLeadsWindow(DoubleDummy::SolverConnection &solver, QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("OpeningLeadsWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    m_panel = new LeadsPanel(solver, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    setWindowTitle(QStringLiteral("Opening Leads"));
}

void OpeningLeadsWindow::showBoard(const RecordBoard *board)
{
    setWindowTitle(board ? QStringLiteral("Opening Leads \u2013 Board %1").arg(board->number())
                         : QStringLiteral("Opening Leads"));
    // No board and a board without a deal are treated alike: the panel is cleared.
    const auto deal = board ? board->deal() : std::nullopt;
    if (!deal) {
        m_panel->clear();
        return;
    }
    Contract suggested = OpeningLeads::FallbackContract;
    // Without tags that include par, the fallback contract is suggested.
    if (const auto analysis = AnalysisTags::read(*board); analysis && analysis->hasPar())
        suggested = OpeningLeads::defaultContract(*analysis);
    m_panel->showDeal(*deal, suggested);
}
