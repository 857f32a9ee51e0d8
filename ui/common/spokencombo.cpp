#include "spokencombo.h"

#include "announcer.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QVariant>

namespace {

const char SpokenLabel[] = "spokenLabel";

class SpokenComboAccessible : public QAccessibleWidget {
public:
    explicit SpokenComboAccessible(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return QStringLiteral("%1: %2").arg(box()->property(SpokenLabel).toString(), box()->currentText());
        case QAccessible::Value:
            return box()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    // The label is in the name already; told as a relation too, the reader
    // would read it in place of the name and leave the choice out.
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override
    {
        auto all = QAccessibleWidget::relations(match);
        all.removeIf([](const auto &relation) { return relation.second & QAccessible::Label; });
        return all;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view() && box()->view()->isVisible();
        return s;
    }
};

QAccessibleInterface *spokenComboFactory(const QString &, QObject *object)
{
    auto *box = qobject_cast<QComboBox *>(object);
    if (box && box->property(SpokenLabel).isValid())
        return new SpokenComboAccessible(box);
    return nullptr;
}

}

void speakWithLabel(QComboBox *box, const QString &label)
{
    static const bool installed = [] {
        QAccessible::installFactory(spokenComboFactory);
        return true;
    }();
    Q_UNUSED(installed);
    box->setProperty(SpokenLabel, label);
    box->setAccessibleName(label);
    // Qt tells a change of choice as a change of name, which Orca leaves
    // unsaid: the new choice is announced.
    // Announced from the box's window: inside a group box, the reader would
    // take the group's title for the announcement's label and say that.
    QObject::connect(box, &QComboBox::activated, box, [box] {
        auto *announcer = box->window()->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly);
        if (!announcer)
            announcer = new Announcer(box->window());
        announcer->announce(box->currentText());
    });
}
