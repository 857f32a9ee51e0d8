// The pickers of a contract: its level, its strain and its declarer, each a
// drop-down that a screen reader names with its label and its choice. The
// Opening Leads panel and the Play window pick their contracts with it.
#pragma once

#include "contract.h"

#include <QString>
#include <QWidget>

class QComboBox;

class ContractPicker : public QWidget {
    Q_OBJECT
public:
    // The drop-downs are named for tests and styles: PREFIXLevel,
    // PREFIXStrain and PREFIXDeclarer.
    ContractPicker(const QString &prefix, QWidget *parent);
    Contract contract() const;
    // Shows the contract; nothing is told.
    void showContract(const Contract &contract);

signals:
    // The user chose another level, strain or declarer.
    void picked(const Contract &contract);

private:
    QComboBox *m_level = nullptr;
    QComboBox *m_strain = nullptr;
    QComboBox *m_declarer = nullptr;
    bool m_showing = false;
};
