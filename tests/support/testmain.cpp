/*
 * Sets up the test environment for a whole run: one recording toolkit per executable, and a
 * temporary home that HOME and every XDG folder variable point into. home() reports that home's
 * path.
 */
#include "testmain.h"

#include <QDir>

namespace TestSupport {

namespace {
// Holds the home's path; it stays empty until an IsolatedHome has been built.
QString g_home;
}

RecordingToolkit &kit()
{
    static RecordingToolkit instance;
    return instance;
}

IsolatedHome::IsolatedHome()
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary home folder: %s", qPrintable(m_dir.errorString()));
    const QString root = m_dir.path();
    g_home = root;
    qputenv("HOME", QFile::encodeName(root));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/.cache")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(root + QStringLiteral("/.local/state")));
    const QString runtime = root + QStringLiteral("/.runtime");
    QDir().mkpath(runtime);
    // Only the owner may read, write and enter the runtime folder, as the XDG rules require of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    kit().printToFile = root + QStringLiteral("/printed.pdf");
}

QString home()
{
    return g_home;
}

}
