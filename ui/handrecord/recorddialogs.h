// The small questions of the Hand Record window: the record's event, site
// and date, and how to deal random boards. Each opens over the window and
// returns at once (the dialog blocks only that window); the answer is handed
// to a function when the user presses OK, and the dialog then goes.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// File > Properties...: the Event, Site and Date tags every board carries.
class RecordPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // Tag values: "?" and "????.??.??" for what is not known.
    struct Values {
        QString event;
        QString site;
        QString date;
    };

    explicit RecordPropertiesDialog(QWidget *parent = nullptr);

    // Starts from the values given (unknown ones as empty fields).
    static RecordPropertiesDialog *ask(QWidget *window, const Values &start,
                                       std::function<void(const Values &values)> accepted);

    void setValues(const Values &values);
    // The fields as tag values; nothing while the date is no date.
    std::optional<Values> values() const;
    QLineEdit *eventEdit() const { return m_event; }
    QLineEdit *siteEdit() const { return m_site; }
    QLineEdit *dateEdit() const { return m_date; }

private:
    void showDate();

    QLineEdit *m_event = nullptr;
    QLineEdit *m_site = nullptr;
    QLineEdit *m_date = nullptr;
    QLabel *m_dateText = nullptr;
    QString m_startDate;
    QDialogButtonBox *m_buttons = nullptr;
};

// Board > Deal Random Boards...: how many, the first board's number, and a
// seed for boards that can be dealt again (the deal command's --seed).
class DealRandomDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        int count = 16;
        int firstBoard = 1;
        std::optional<quint64> seed;   // none: boards never dealt before
    };

    explicit DealRandomDialog(QWidget *parent = nullptr);

    static DealRandomDialog *ask(QWidget *window, const Choice &start,
                                 std::function<void(const Choice &choice)> accepted);

    void setChoice(const Choice &choice);
    // Nothing while the seed is no whole number.
    std::optional<Choice> choice() const;
    QSpinBox *countBox() const { return m_count; }
    QSpinBox *firstBoardBox() const { return m_first; }
    QLineEdit *seedEdit() const { return m_seed; }

private:
    QSpinBox *m_count = nullptr;
    QSpinBox *m_first = nullptr;
    QLineEdit *m_seed = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
