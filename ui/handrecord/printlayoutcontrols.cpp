/*
 * Builds the print layout controls from a starting PrintSettings and keeps a copy of them that
 * each change of a control rewrites and sends out with changed. Every combo box and check box
 * leads to take(), which reads all the controls, not just the one that changed, so the settings
 * always match what is shown. The combo boxes carry their values as item data: the layout and
 * paper as their enum values cast to int, boards per page as the count itself.
 */
#include "printlayoutcontrols.h"

#include "handrecordprinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>

PrintLayoutControls::PrintLayoutControls(const DiagramCommands::PrintSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("PrintLayoutControls"));
    m_layout = new QComboBox(this);
    m_layout->setObjectName(QStringLiteral("PrintLayout"));
    for (HandRecordPrinter::Layout layout : HandRecordPrinter::layouts())
        m_layout->addItem(HandRecordPrinter::layoutCaption(layout), int(layout));
    // A layout not among the choices finds -1, which leaves the box with no item chosen.
    m_layout->setCurrentIndex(m_layout->findData(int(settings.layout)));
    m_perPage = new QComboBox(this);
    m_perPage->setObjectName(QStringLiteral("PrintPerPage"));
    for (int count : HandRecordPrinter::perPageChoices())
        m_perPage->addItem(QString::number(count), count);
    m_perPage->setCurrentIndex(m_perPage->findData(settings.perPage));
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("PrintPaper"));
    m_paper->addItem(QStringLiteral("A4"), int(QPageSize::A4));
    m_paper->addItem(QStringLiteral("Letter"), int(QPageSize::Letter));
    m_paper->setCurrentIndex(m_paper->findData(int(settings.paper)));
    m_blackAndWhite = new QCheckBox(QStringLiteral("Black and &white"), this);
    m_blackAndWhite->setObjectName(QStringLiteral("PrintBlackAndWhite"));
    // Checked only for outline suits; any other suit style shows unchecked, and take() writes
    // Colour back when the box is unchecked.
    m_blackAndWhite->setChecked(settings.diagram.suits == SuitStyle::Outline);

    // The hands a student must not see, on every board; a board's own
    // [Hidden] tag hides its hands besides.
    auto *hide = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("&North"), QStringLiteral("&East"), QStringLiteral("&South"),
                                QStringLiteral("Wes&t")};
    // The boxes go into m_hide in this loop's order, and hideBox looks them up by clockwiseIndex,
    // so the two agree only while Deck::Clockwise runs in that index order.
    for (int seat : Deck::Clockwise) {
        auto *box = new QCheckBox(captions[Deck::clockwiseIndex(seat)], this);
        box->setObjectName(QStringLiteral("PrintHide") + Deck::seatLetter(seat));
        box->setAccessibleName(QStringLiteral("Hide %1's hand").arg(Deck::seatName(seat)));
        // Hidden hands are a bit mask with one seatBit per seat; the box starts checked when its
        // seat's bit is set.
        box->setChecked(settings.diagram.hidden & seatBit(seat));
        // Connected after setChecked, so the starting state emits no changed signal.
        connect(box, &QCheckBox::toggled, this, [this] { take(); });
        hide->addWidget(box);
        m_hide << box;
    }

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("La&yout:"), m_layout);
    form->addRow(QStringLiteral("&Boards per page:"), m_perPage);
    form->addRow(QStringLiteral("&Paper:"), m_paper);
    form->addRow(m_blackAndWhite);
    form->addRow(QStringLiteral("Hide hands:"), hide);

    // Connected only after every control has its starting value, so building the controls emits
    // nothing.
    connect(m_layout, &QComboBox::currentIndexChanged, this, [this] { take(); });
    connect(m_perPage, &QComboBox::currentIndexChanged, this, [this] { take(); });
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this] { take(); });
    connect(m_blackAndWhite, &QCheckBox::toggled, this, [this] { take(); });
}

// Fields without a control keep the values they had at construction.
void PrintLayoutControls::take()
{
    m_settings.layout = HandRecordPrinter::Layout(m_layout->currentData().toInt());
    m_settings.perPage = m_perPage->currentData().toInt();
    m_settings.paper = QPageSize::PageSizeId(m_paper->currentData().toInt());
    m_settings.diagram.suits = m_blackAndWhite->isChecked() ? SuitStyle::Outline : SuitStyle::Colour;
    // Cleared first and then built from the checked boxes, so unchecking a box drops its bit:
    // North and South checked give seatBit(North) | seatBit(South).
    m_settings.diagram.hidden = 0;
    for (int seat : Deck::Clockwise) {
        if (hideBox(seat)->isChecked())
            m_settings.diagram.hidden |= seatBit(seat);
    }
    emit changed(m_settings);
}
