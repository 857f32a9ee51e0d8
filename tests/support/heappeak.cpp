#include "heappeak.h"

#include <algorithm>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define TETRAHAND_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TETRAHAND_ASAN 1
#endif
#endif

#ifdef TETRAHAND_ASAN
#include <sanitizer/allocator_interface.h>

#include <atomic>
#endif

namespace HeapPeak {

#ifdef TETRAHAND_ASAN

namespace {

std::atomic<qint64> live{0};
std::atomic<qint64> peak{0};
std::atomic<qint64> base{0};

void onMalloc(const volatile void *, size_t size)
{
    const qint64 now = live += qint64(size);
    qint64 seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}

// Runs before the block is given back, while its size is still known.
void onFree(const volatile void *pointer)
{
    if (pointer)
        live -= qint64(__sanitizer_get_allocated_size(const_cast<const void *>(pointer)));
}

}

bool reset()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    if (!installed)
        return false;
    base = live.load();
    peak = live.load();
    return true;
}

qint64 kibSinceReset()
{
    return (peak.load() - base.load()) / 1024;
}

const char *method()
{
    return "live heap, counted by the address sanitizer";
}

#else

namespace {

// The C library counts the bytes it has handed out and not had back; it
// keeps no peak, so this build measures what is held once reading is done.
qint64 inUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

qint64 base = 0;

}

bool reset()
{
    base = inUse();
    return true;
}

qint64 kibSinceReset()
{
    return std::max<qint64>(0, inUse() - base) / 1024;
}

const char *method()
{
    return "heap held, counted by the C library";
}

#endif

}
