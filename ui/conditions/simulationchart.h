// A simulation's figures as a picture: for contracts, the histogram of
// declarer's tricks, one bar a contract at each number of tricks, the
// tricks that make drawn strong and those that fail pale; for the opening
// leads, how often each lead beats the contract, with its 95% interval,
// the best leads each on a row and the rest on one.
// The same painting goes to the window, a PNG and an SVG file.
#pragma once

#include "simulation.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

namespace SimulationChart {

// Paints the chart in `area`, in the painter's font.
void paint(QPainter &painter, const QRectF &area, const Simulation::Results &results);

// The size a saved picture has, in points.
inline constexpr QSize PictureSize{800, 500};

// The picture's bytes; empty, and why in `error`, when it cannot be made.
QByteArray png(const Simulation::Results &results, const QFont &font, QString *error);
QByteArray svg(const Simulation::Results &results, const QFont &font, QString *error);

}

// The chart in a window, repainted whenever the figures change.
class SimulationChartView : public QWidget {
public:
    explicit SimulationChartView(QWidget *parent = nullptr);
    void showResults(const Simulation::Results &results);
    const Simulation::Results &results() const { return m_results; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Simulation::Results m_results;
};
