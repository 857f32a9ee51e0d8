// The heap a piece of code uses. Under the address sanitizer it is the most
// that was allocated and not yet freed at once, counted by the sanitizer's
// hooks (its own quarantine of freed blocks left out). Elsewhere the C
// library keeps no peak, and it is what is still held.
#pragma once

#include <QtGlobal>

namespace HeapPeak {

// Starts counting afresh from what is in use now; false when the system
// cannot tell.
bool reset();
// KiB above what was in use at reset(); -1 when unknown.
qint64 kibSinceReset();
// How the figures are taken, for the test's message.
const char *method();

}
