#pragma once

#include "recordingtoolkit.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace TestSupport {

// The toolkit double of this test executable, handed to what it tests.
RecordingToolkit &kit();

// Points HOME and the XDG folders at a fresh temporary folder for the whole
// run, so no test ever writes into the real home folder.
class IsolatedHome {
public:
    IsolatedHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// The isolated home of this run.
QString home();

}

// Like QTEST_MAIN, with the home folder isolated before Qt starts and the
// offscreen platform unless told otherwise.
#define TETRAHAND_TEST_MAIN(TestObject)                                            \
    int main(int argc, char *argv[])                                               \
    {                                                                              \
        TestSupport::IsolatedHome isolatedHome;                                    \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                               \
        QApplication app(argc, argv);                                              \
        QApplication::setQuitOnLastWindowClosed(false);                            \
        TestObject tc;                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                 \
        return QTest::qExec(&tc, argc, argv);                                      \
    }
