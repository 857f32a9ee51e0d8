// The most memory a piece of code had in use at once. In an ordinary build
// that is the process's peak resident size. Under the address sanitizer,
// which holds freed blocks back to catch late reads, it is the peak of the
// bytes allocated and not yet freed, counted by the sanitizer's hooks.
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
