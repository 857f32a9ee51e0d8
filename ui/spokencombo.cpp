/*
 * Makes a screen reader speak a combo box as its label joined to its current choice.
 * speakWithLabel stores the label in a dynamic property and installs an accessibility factory once
 * per process. The factory supplies the custom interface only for combo boxes that carry that
 * property, so other widgets keep Qt's own interfaces. The interface reports Name as "label:
 * choice", Value as the choice, and marks the box expanded while its drop-down list is visible.
 */
#include "spokencombo.h"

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
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view() && box()->view()->isVisible();
        return s;
    }
};

// Returning nullptr leaves the object to Qt's other factories and built-in interfaces.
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
    // A function-local static runs its initializer once, so calling this for many boxes installs
    // the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(spokenComboFactory);
        return true;
    }();
    Q_UNUSED(installed);
    box->setProperty(SpokenLabel, label);
    // A change of choice is told as a change of name, which the reader
    // speaks for the box in focus: Qt does so for every drop-down.
    box->setAccessibleName(label);
}
