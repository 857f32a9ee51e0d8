#pragma once

#include "handrecord.h"

#include <QWidget>

class LeadsPanel;
namespace DoubleDummy {
class SolverConnection;
}

// Board > Opening Leads... of a hand record: the leads of the board selected
// there, in a window of its own that the Hand Record window keeps in step
// with its selection and takes with it when it goes.
class OpeningLeadsWindow : public QWidget {
    Q_OBJECT
public:
    // A window of the owner's, deleted when closed or with the owner; it
    // solves through the connection.
    OpeningLeadsWindow(DoubleDummy::SolverConnection &solver, QWidget *owner);

    // The board's leads, against the par contract its tags name (boards may
    // share a deal and still differ in their par); empty for no board or a
    // board without a deal.
    void showBoard(const RecordBoard *board);
    LeadsPanel *panel() const { return m_panel; }

private:
    LeadsPanel *m_panel = nullptr;
};
