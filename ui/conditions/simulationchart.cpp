/*
 * Draws a simulation's results with a QPainter, either as grouped bars of declarer's tricks for
 * each contract or as horizontal bars of how often each opening lead beats one contract. paint
 * chooses the chart, fills a white ground and leaves a margin. paintContracts and paintLeads each
 * lay out from the top down by shrinking a local copy of the area, and paintTitle moves that
 * area's top past the title. shareScale picks the grid for both charts. png, svg and the widget
 * all run the same paint, on an image, an SVG generator or the widget's own rectangle.
 */
#include "simulationchart.h"
#include "suitink.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>

namespace SimulationChart {

namespace {

// The contracts' colours, in the order given; the pale tint of each marks
// the tricks on which it fails, and its outline keeps the bar apart from
// the next one in black and white.
const QColor ContractColours[] = {QColor(0x1f, 0x5f, 0xa8), QColor(0xc0, 0x39, 0x2b), QColor(0x2e, 0x8b, 0x57),
                                  QColor(0x8e, 0x44, 0xad), QColor(0xb7, 0x86, 0x0b), QColor(0x55, 0x55, 0x55)};

// The index wraps modulo the six colours, so a seventh contract takes the first colour again.
QColor contractColour(qsizetype index)
{
    return ContractColours[index % std::size(ContractColours)];
}

QColor pale(const QColor &colour)
{
    // Keeps the hue, cuts the saturation to 30% and sets the value close to white, so the tint
    // still reads as the same contract, only lighter.
    return QColor::fromHsvF(colour.hsvHueF(), colour.hsvSaturationF() * 0.3, 0.97);
}

// A step for the grid of shares that gives no more than about six lines up
// to `highest`, and the top of the axis.
std::pair<double, double> shareScale(double highest)
{
    // The steps are tried smallest first, and the first that needs no more than six lines to reach
    // `highest` wins; 0.25 stays when none does. For highest 0.37, steps of 0.01, 0.02 and 0.05
    // need 37, 18.5 and 7.4 lines, which is too many, while 0.1 needs 3.7, so the step is 0.1.
    static const double Steps[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.25};
    double step = 0.25;
    for (const double candidate : Steps) {
        if (highest / candidate <= 6) {
            step = candidate;
            break;
        }
    }
    // The top is the next whole step at or above `highest`, at least one step and never past 100%,
    // so 0.37 with step 0.1 gives 0.4. The 1e-9 stops a quotient that floating point puts a hair
    // above a whole number from rounding up to one step too many. With highest 0 the step is 0.01
    // and the top 0.01, so the axis never has zero height.
    const double top = qMin(1.0, qMax(step, std::ceil(highest / step - 1e-9) * step));
    return {step, top};
}

QString wholePercent(double share)
{
    // A share of 0.25 reads "25%". No decimals are shown, which suits the grid, since its steps
    // are 1% or more.
    return QStringLiteral("%1%").arg(share * 100, 0, 'f', 0);
}

// `area` is taken by reference: its top moves down by 1.4 bold lines, so the caller's layout goes
// on below the title. The font is saved and restored around the bold text, so later text keeps the
// caller's font.
void paintTitle(QPainter &painter, QRectF &area, const QString &title)
{
    QFont bold = painter.font();
    bold.setBold(true);
    painter.save();
    painter.setFont(bold);
    const qreal height = QFontMetricsF(bold).height();
    painter.drawText(QRectF(area.left(), area.top(), area.width(), height), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.restore();
    area.setTop(area.top() + height * 1.4);
}

// `area` is a copy. The legend rows move its top down one at a time, and the plot takes what is
// left, less 2.4 lines at the bottom for the trick numbers and the caption.
void paintContracts(QPainter &painter, QRectF area, const Simulation::Results &results)
{
    const QFontMetricsF metrics(painter.font());
    const qreal line = metrics.height();
    paintTitle(painter, area, QStringLiteral("Declarer's tricks on %L1 deals").arg(results.deals));

    // The legend: each contract with how often it makes.
    const qsizetype count = results.contracts.size();
    // Each legend row is 1.2 lines high and holds a swatch of the contract's colour, then its
    // share of making with the interval.
    for (qsizetype index = 0; index < count; ++index) {
        const SimStats::ContractTally &tally = results.contracts.at(index);
        const SimStats::Share make = tally.make();
        const QRectF swatch(area.left(), area.top() + line * 0.2, line * 0.8, line * 0.6);
        painter.fillRect(swatch, contractColour(index));
        const QString text = QStringLiteral("%1: makes %2 (95% interval %3)")
                                 .arg(Deck::contractText(tally.contract, SuitStyle::Colour),
                                      Simulation::percentText(make.value), Simulation::intervalText(make));
        painter.drawText(QRectF(area.left() + line * 1.2, area.top(), area.width() - line * 1.2, line),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        area.setTop(area.top() + line * 1.2);
    }
    area.setTop(area.top() + line * 0.5);

    // The highest share of deals at any number of tricks, over every contract, sets the axis. A
    // contract with no deals counts as 0 rather than dividing by zero.
    double highest = 0;
    for (const SimStats::ContractTally &tally : results.contracts) {
        const qint64 deals = tally.deals();
        for (const qint64 n : tally.histogram)
            highest = qMax(highest, deals > 0 ? double(n) / double(deals) : 0.0);
    }
    const auto [step, top] = shareScale(highest);

    // The label column is as wide as "100%", the widest label the axis can have, plus half a line.
    const qreal labelWidth = metrics.horizontalAdvance(QStringLiteral("100%")) + line * 0.5;
    const QRectF plot(area.left() + labelWidth, area.top(), area.width() - labelWidth,
                      area.height() - line * 2.4);
    // When the widget is too small for any plot below the legend, drawing stops after the legend.
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    // Share 0 maps to the plot's bottom and `top` to its top edge; the axis top is copied into the
    // lambda by an init-capture.
    auto yOf = [&plot, top = top](double share) { return plot.bottom() - plot.height() * share / top; };

    // The grid of shares.
    painter.save();
    // One line is drawn for each step from 0 to the top; the 1e-9 lets the last line through when
    // i * step lands a hair above top. The base line is black, the rest light grey, and each is
    // labelled in whole percents.
    for (int i = 0; i * step <= top + 1e-9; ++i) {
        const double share = i * step;
        const qreal y = yOf(share);
        painter.setPen(QPen(i == 0 ? Qt::black : QColor(0xd8, 0xd8, 0xd8), 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - line / 2, labelWidth - line * 0.3, line),
                         Qt::AlignRight | Qt::AlignVCenter, wholePercent(share));
    }
    painter.restore();

    // Bars: at each number of tricks, one a contract side by side.
    const int columns = Deck::HandSize + 1;
    // There is one group for each trick count from 0 to HandSize. Each group's bars fill its
    // middle 80%, leaving 10% on either side: a group 50 wide with three contracts gives bars 40 /
    // 3 ≈ 13.3 wide, the first starting 5 into the group.
    const qreal group = plot.width() / columns;
    const qreal bar = count > 0 ? group * 0.8 / qreal(count) : 0;
    // histogram[tricks] is read for every trick count up to HandSize, so each tally's histogram
    // must hold HandSize + 1 entries.
    for (int tricks = 0; tricks < columns; ++tricks) {
        const qreal left = plot.left() + group * tricks + group * 0.1;
        for (qsizetype index = 0; index < count; ++index) {
            const SimStats::ContractTally &tally = results.contracts.at(index);
            const qint64 deals = tally.deals();
            const double share = deals > 0 ? double(tally.histogram[tricks]) / double(deals) : 0.0;
            // A zero share draws nothing, rather than a flat line on the axis.
            if (share <= 0)
                continue;
            const QRectF rect(QPointF(left + bar * index, yOf(share)), QPointF(left + bar * (index + 1), plot.bottom()));
            const QColor colour = contractColour(index);
            // A trick count at or above what the contract needs fills with the full colour, and
            // one below it with the pale tint. The outline is the full colour either way, which
            // keeps neighbouring bars apart.
            const bool makes = tricks >= tally.contract.tricksNeeded();
            painter.setPen(QPen(colour, 1));
            painter.setBrush(makes ? colour : pale(colour));
            painter.drawRect(rect);
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(plot.left() + group * tricks, plot.bottom() + line * 0.2, group, line), Qt::AlignCenter,
                         QString::number(tricks));
    }
    painter.drawText(QRectF(plot.left(), plot.bottom() + line * 1.3, plot.width(), line), Qt::AlignCenter,
                     QStringLiteral("Declarer's tricks (pale: the contract fails)"));
}

// At most this many leads get a bar of their own; the rest share one row.
constexpr int MostLeadBars = 12;

// `results.leads` is dereferenced without a check: paint calls this only when it is set. Like
// paintContracts, it lays out from a local copy of the area.
void paintLeads(QPainter &painter, QRectF area, const Simulation::Results &results)
{
    const QFontMetricsF metrics(painter.font());
    const qreal line = metrics.height();
    paintTitle(painter, area,
               QStringLiteral("How often each lead beats %1, on %L2 deals")
                   .arg(Deck::contractText(results.leads->contract, SuitStyle::Colour))
                   .arg(results.deals));
    // As many bars as stay readable in the room there is, the best leads
    // first.
    const qreal plotHeight = area.height() - line * 2.4;
    // Rows are 1.4 lines high; one row is kept back for the other leads, and the result is held
    // between 3 and MostLeadBars. A plot of 300 points with 15-point lines gives 300 / 21 → 14
    // rows, less one is 13, bounded to 12.
    const int room = qBound(3, int(plotHeight / (line * 1.4)) - 1, MostLeadBars);
    const Simulation::LeadChart chart = Simulation::leadChart(*results.leads, room);
    if (chart.best.isEmpty())
        return;
    // With no other leads both texts stay empty and measure zero wide, so they never widen the
    // columns.
    const QString othersText = chart.others > 0 ? QStringLiteral("%1 other leads").arg(chart.others) : QString();
    const QString othersTricks = chart.others > 0 ? QStringLiteral("%1\u2013%2 tricks")
                                                        .arg(QString::number(chart.othersFewestTricks, 'f', 2),
                                                             QString::number(chart.othersMostTricks, 'f', 2))
                                                  : QString();
    // The lead column fits the widest label, the other leads' label included, plus one line. The
    // tricks column fits "00.00 tricks" or the others' range, whichever is wider.
    qreal leadWidth = metrics.horizontalAdvance(othersText);
    for (const SimStats::LeadGroup &group : chart.best)
        leadWidth = qMax(leadWidth, metrics.horizontalAdvance(group.text(SuitStyle::Colour)));
    leadWidth += line;
    const qreal tricksWidth = qMax(metrics.horizontalAdvance(QStringLiteral("00.00 tricks")),
                                   metrics.horizontalAdvance(othersTricks)) + line;
    const QRectF plot(area.left() + leadWidth, area.top(), area.width() - leadWidth - tricksWidth, plotHeight);
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    // Against a sound contract every lead beats it rarely: the axis goes
    // as far as the widest interval, so that the leads stay apart.
    double highest = chart.others > 0 ? chart.othersHighest.high : 0;
    for (const SimStats::LeadGroup &group : chart.best)
        highest = qMax(highest, group.figures.beat().high);
    const auto [step, top] = shareScale(highest);
    // Shares past the axis top are held to it, so no bar or whisker runs beyond the plot's right
    // edge.
    auto xOf = [&plot, top = top](double share) { return plot.left() + plot.width() * qMin(share, top) / top; };

    painter.save();
    // The vertical grid uses the same steps and 1e-9 tolerance as the contracts' grid, with its
    // labels centred below the plot.
    for (int i = 0; i * step <= top + 1e-9; ++i) {
        const qreal x = xOf(i * step);
        painter.setPen(QPen(i == 0 ? Qt::black : QColor(0xd8, 0xd8, 0xd8), 1));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x - line * 2, plot.bottom() + line * 0.2, line * 4, line), Qt::AlignCenter,
                         wholePercent(i * step));
    }
    painter.restore();

    // There is one row for each listed lead plus one for the others. The plot's height is shared
    // among them, but no row is taller than two lines, so a few leads do not stretch into tall
    // bands.
    const qsizetype rows = chart.best.size() + (chart.others > 0 ? 1 : 0);
    const qreal row = qMin(plot.height() / qreal(rows), line * 2);
    const QColor colour = contractColour(0);
    for (qsizetype index = 0; index < chart.best.size(); ++index) {
        const SimStats::LeadGroup &group = chart.best.at(index);
        const SimStats::Share beat = group.figures.beat();
        // Here `top` is the row's top edge and hides the axis top; xOf keeps its own copy of the
        // axis top, so the mapping is unchanged.
        const qreal top = plot.top() + row * index;
        const qreal middle = top + row / 2;
        // The label takes the ink of the suit of the group's first card.
        painter.setPen(suitInk(Deck::suitOfCard(group.cards.value(0))));
        painter.drawText(QRectF(area.left(), top, leadWidth - line * 0.5, row), Qt::AlignRight | Qt::AlignVCenter,
                         group.text(SuitStyle::Colour));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(plot.right() + line * 0.5, top, tricksWidth - line * 0.5, row),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1 tricks").arg(group.figures.averageTricks(), 0, 'f', 2));
        painter.setPen(QPen(colour, 1));
        painter.setBrush(pale(colour).darker(115));
        // The bar runs from share 0 to the lead's beating share and fills the middle 60% of the
        // row's height.
        painter.drawRect(QRectF(QPointF(xOf(0), top + row * 0.2), QPointF(xOf(beat.value), top + row * 0.8)));
        // The 95% interval as a whisker across the bar's end.
        painter.setPen(QPen(Qt::black, 1.5));
        painter.drawLine(QPointF(xOf(beat.low), middle), QPointF(xOf(beat.high), middle));
        for (const double end : {beat.low, beat.high})
            painter.drawLine(QPointF(xOf(end), middle - row * 0.2), QPointF(xOf(end), middle + row * 0.2));
    }
    if (chart.others > 0) {
        // The rest in one row: a hatched band from the lowest of them to
        // the highest.
        const qreal top = plot.top() + row * qreal(chart.best.size());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), top, leadWidth - line * 0.5, row), Qt::AlignRight | Qt::AlignVCenter,
                         othersText);
        painter.drawText(QRectF(plot.right() + line * 0.5, top, tricksWidth - line * 0.5, row),
                         Qt::AlignLeft | Qt::AlignVCenter, othersTricks);
        painter.setPen(QPen(colour, 1));
        painter.setBrush(QBrush(colour, Qt::BDiagPattern));
        // The band spans from the lowest of the other leads' shares to the highest. It is at least
        // 2 points wide, so a range of a single value still shows.
        painter.drawRect(QRectF(QPointF(xOf(chart.othersLowest.value), top + row * 0.2),
                                QPointF(qMax(xOf(chart.othersHighest.value), xOf(chart.othersLowest.value) + 2),
                                        top + row * 0.8)));
    }
    painter.setPen(Qt::black);
    painter.drawText(QRectF(plot.left(), plot.bottom() + line * 1.3, plot.width(), line), Qt::AlignCenter,
                     chart.others > 0 ? QStringLiteral("Deals the lead beats the contract on (95% interval); "
                                                       "hatched: the other leads' range")
                                      : QStringLiteral("Deals on which the lead beats the contract, with the 95% "
                                                       "interval"));
}

}

// A result with no deals gets a message. One with lead figures gets the leads chart, and any other
// the contracts chart. The painter's state is saved and restored around all of it, so the caller's
// pen, font and render hints come back unchanged.
void paint(QPainter &painter, const QRectF &area, const Simulation::Results &results)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);
    const qreal margin = QFontMetricsF(painter.font()).height() * 0.6;
    const QRectF inside = area.adjusted(margin, margin, -margin, -margin);
    if (results.deals == 0) {
        painter.drawText(inside, Qt::AlignCenter, QStringLiteral("No deals solved yet."));
    } else if (results.leads) {
        paintLeads(painter, inside, results);
    } else {
        paintContracts(painter, inside, results);
    }
    painter.restore();
}

// `error` is written without a check, so callers pass a non-null pointer. On failure the bytes
// returned are empty.
QByteArray png(const Simulation::Results &results, const QFont &font, QString *error)
{
    // Twice the points in pixels, so that the picture stays sharp on a
    // page or a fine screen.
    constexpr int Scale = 2;
    // The image is PictureSize times two in pixels, with a device pixel ratio of 2. paint still
    // works in points, and each point gets two pixels each way.
    QImage image(PictureSize * Scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(Scale);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // writer reads it.
        QPainter painter(&image);
        painter.setFont(font);
        paint(painter, QRectF(QPointF(0, 0), QSizeF(PictureSize)), results);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        *error = writer.errorString();
        return {};
    }
    return bytes;
}

// As with png, `error` must be non-null. The view box equals the size, one SVG unit to a point, so
// the layout matches the PNG's.
QByteArray svg(const Simulation::Results &results, const QFont &font, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(PictureSize);
    generator.setViewBox(QRect(QPoint(0, 0), PictureSize));
    generator.setTitle(QStringLiteral("Simulation"));
    QPainter painter;
    if (!painter.begin(&generator)) {
        *error = QStringLiteral("the picture could not be drawn.");
        return {};
    }
    painter.setFont(font);
    paint(painter, QRectF(QPointF(0, 0), QSizeF(PictureSize)), results);
    // The painter is ended before the bytes are returned, so the generator has written the whole
    // document into the buffer.
    painter.end();
    return bytes;
}

}

SimulationChartView::SimulationChartView(QWidget *parent)
    : QWidget(parent)
{
    // The minimum leaves room for a legend and a small plot; the expanding policy lets the view
    // take whatever space its layout gives.
    setMinimumSize(360, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SimulationChartView::showResults(const Simulation::Results &results)
{
    // The figures are copied, so the caller's results may change or go away. update() schedules a
    // repaint rather than painting at once.
    m_results = results;
    update();
}

void SimulationChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The chart fills the whole widget and uses the widget's font, which the painter takes on.
    SimulationChart::paint(painter, QRectF(rect()), m_results);
}
