#pragma once

#include "diagramcommands.h"
#include "seat.h"

#include <QWidget>

class QCheckBox;
class QComboBox;

// The layout choices of File > Print Layout as controls, beside the pages
// of the print preview: whole boards or problem pages, boards per page,
// paper, black and white, and the hands hidden on every board.
class PrintLayoutControls : public QWidget {
    Q_OBJECT
public:
    explicit PrintLayoutControls(const DiagramCommands::PrintSettings &settings, QWidget *parent = nullptr);

    DiagramCommands::PrintSettings settings() const { return m_settings; }
    QComboBox *layoutBox() const { return m_layout; }
    QComboBox *perPageBox() const { return m_perPage; }
    QComboBox *paperBox() const { return m_paper; }
    QCheckBox *blackAndWhiteBox() const { return m_blackAndWhite; }
    // The box that hides the seat's hand.
    QCheckBox *hideBox(int seat) const { return m_hide.value(Deck::clockwiseIndex(seat)); }

signals:
    void changed(const DiagramCommands::PrintSettings &settings);

private:
    void take();

    DiagramCommands::PrintSettings m_settings;
    QComboBox *m_layout = nullptr;
    QComboBox *m_perPage = nullptr;
    QComboBox *m_paper = nullptr;
    QCheckBox *m_blackAndWhite = nullptr;
    QList<QCheckBox *> m_hide;   // clockwise from North
};
