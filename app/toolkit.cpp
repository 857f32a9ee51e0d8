/*
 * Keeps the installed toolkit; setToolkit must precede any toolkit() call.
 */
#include "toolkit.h"

#include <QtGlobal>

namespace {
Toolkit *g_toolkit = nullptr;
}

Toolkit &toolkit()
{
    Q_ASSERT_X(g_toolkit, "toolkit()", "no toolkit installed");
    return *g_toolkit;
}

void setToolkit(Toolkit *kit)
{
    g_toolkit = kit;
}
