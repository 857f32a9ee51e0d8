#include "heappeak.h"

#include <QFile>

#include <algorithm>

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

qint64 residentPeakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

qint64 baseKib = -1;

}

bool reset()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return false;
    baseKib = residentPeakKib();
    return baseKib >= 0;
}

qint64 kibSinceReset()
{
    // The kernel brings its counts up to date now and then, so a peak read
    // soon after the reset may lag it by a few pages.
    const qint64 now = residentPeakKib();
    return now < 0 || baseKib < 0 ? -1 : std::max<qint64>(0, now - baseKib);
}

const char *method()
{
    return "peak resident size";
}

#endif

}
