/*
 * Three drop-downs pick a contract's level, strain and declarer, and contract() reads them back
 * together. The strain box keeps strain numbers as item data and names as item text, so typing a
 * letter chooses a strain and a screen reader says its name, while the closed box and its list
 * draw suit symbols. showContract sets all three under m_showing, so picked is emitted only for
 * changes the user makes.
 */
#include "contractpicker.h"

#include "spokencombo.h"
#include "suitink.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// The pickers' order: notrump first as on the trick table, seats clockwise.
const auto &PickerStrains = Deck::TableStrains;
const auto &PickerSeats = Deck::Clockwise;

// The strains by name, so that typing S, H, D, C or N chooses one and a
// screen reader says "hearts"; on screen, the symbols.
class StrainBox : public QComboBox {
public:
    explicit StrainBox(QWidget *parent)
        : QComboBox(parent)
    {
        speakWithLabel(this, QStringLiteral("Strain"));
        setItemDelegate(new SymbolDelegate(this));
        // Red suits get their ink as ForegroundRole data, which both the list and paintEvent read.
        for (int strain : PickerStrains) {
            addItem(Deck::strainName(strain), strain);
            if (strain != Deck::NoTrump && Deck::isRedSuit(strain))
                setItemData(count() - 1, suitInk(strain), Qt::ForegroundRole);
        }
    }

protected:
    // The frame is drawn with the symbol as its current text; the label is then drawn with
    // ButtonText set to the red ink when the item has one.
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
    QString symbolOf(int index) const
    {
        const int strain = itemData(index).toInt();
        // Index -1, no choice, gives empty text.
        return index < 0 ? QString() : Deck::strainText(strain, SuitStyle::Colour);
    }

    class SymbolDelegate : public QStyledItemDelegate {
    public:
        explicit SymbolDelegate(StrainBox *box)
            : QStyledItemDelegate(box)
        {
        }
        QString displayText(const QVariant &value, const QLocale &) const override
        {
            // The first letter of the name is looked up as a strain; text that is no strain is
            // shown as it is.
            const int strain = Deck::strainOfText(value.toString().left(1));
            return Deck::isStrain(strain) ? Deck::strainText(strain, SuitStyle::Colour) : value.toString();
        }
    };
};

}


ContractPicker::ContractPicker(const QString &prefix, QWidget *parent)
    : QWidget(parent)
{
    m_level = new QComboBox(this);
    m_level->setObjectName(prefix + QStringLiteral("Level"));
    speakWithLabel(m_level, QStringLiteral("Contract level"));
    for (int level = 1; level <= 7; ++level)
        m_level->addItem(QString::number(level), level);
    m_strain = new StrainBox(this);
    m_strain->setObjectName(prefix + QStringLiteral("Strain"));
    m_declarer = new QComboBox(this);
    m_declarer->setObjectName(prefix + QStringLiteral("Declarer"));
    speakWithLabel(m_declarer, QStringLiteral("Declarer"));
    for (int seat : PickerSeats)
        m_declarer->addItem(Deck::seatName(seat), seat);

    auto *contractLabel = new QLabel(QStringLiteral("&Contract:"), this);
    contractLabel->setBuddy(m_level);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(contractLabel);
    layout->addWidget(m_level);
    layout->addWidget(m_strain);
    layout->addWidget(new QLabel(QStringLiteral("by"), this));
    layout->addWidget(m_declarer);
    layout->addStretch(1);

    for (QComboBox *picker : {m_level, m_strain, m_declarer}) {
        // One handler serves all three boxes and sends the whole contract.
        connect(picker, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_showing)
                emit picked(contract());
        });
    }
}

Contract ContractPicker::contract() const
{
    // Each part is read from item data, not from the index, so the pickers' order need not match
    // the numbering.
    return Contract{m_level->currentData().toInt(), m_strain->currentData().toInt(), m_declarer->currentData().toInt()};
}

void ContractPicker::showContract(const Contract &contract)
{
    m_showing = true;
    // findData gives -1 for a value not in the list, which leaves that box with no choice.
    m_level->setCurrentIndex(m_level->findData(contract.level));
    m_strain->setCurrentIndex(m_strain->findData(contract.strain));
    m_declarer->setCurrentIndex(m_declarer->findData(contract.declarer));
    m_showing = false;
}
