/*
 * Presents CountField to assistive technology as a read-only number through its own accessible
 * interface, and announces each change of that number. The first CountField built installs
 * countFactory, once per process. Qt then asks that factory for the interface of each object. It
 * answers only for CountField objects, with a CountAccessible that reads everything from the line
 * edit's text. setCount is the path for changes: it sets the text and sends a value-change event,
 * but only when the text differs.
 */
#include "countfield.h"

#include "cards.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// interface_cast hands out this one object as a widget, value or text interface, as asked.
class CountAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public QAccessibleTextInterface {
public:
    explicit CountAccessible(CountField *field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {
    }

    // The constructor takes only a CountField, which is a QLineEdit, so the cast matches the
    // widget it was given.
    QLineEdit *field() const { return static_cast<QLineEdit *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The flags are forced whatever the base reports, so the field is never offered for typing.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(t);
    }

    // Value
    QVariant currentValue() const override { return field()->text().toInt(); }
    // Writes are ignored; the value changes only through CountField::setCount.
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return Deck::BoxCount; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    // Text: the number, read but never changed.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    // No selection is ever reported, and the calls that would change one do nothing.
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        // Takes endOffset minus startOffset characters; for the text "42", offsets 0 and 1 give
        // "4".
        return field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->text().size()); }
    // Every character is placed on the whole widget's rectangle.
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }
};

QAccessibleInterface *countFactory(const QString &, QObject *object)
{
    // For any other object, nullptr leaves the choice to Qt's other factories and its default
    // interface.
    if (auto *field = dynamic_cast<CountField *>(object))
        return new CountAccessible(field);
    return nullptr;
}

}

CountField::CountField(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{
    // Before any interface of a field can have been asked for.
    static const bool installed = [] {
        // A function-local static is initialised once, so the factory is installed only once
        // however many fields are built.
        QAccessible::installFactory(countFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void CountField::setCount(const QString &text)
{
    // Equal text returns early, so a repeated count is not announced twice.
    if (text == this->text())
        return;
    setText(text);
    // The event carries text.toInt(), which is 0 for text that is not a number.
    QAccessibleValueChangeEvent event(this, text.toInt());
    QAccessible::updateAccessibility(&event);
}
