#include "boardcheck.h"
#include "testmain.h"

class TestDealRules : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

TETRAHAND_TEST_MAIN(TestDealRules)
#include "tst_dealrules.moc"
