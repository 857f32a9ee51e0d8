#include "dealscript.h"

#include <QtTest>

class TestDealScript : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TestDealScript)
#include "tst_dealscript.moc"
