/*
 * Sizes the sheet images of an export and how many may be drawn at once. UsableCpus and
 * ImageBudget read the machine's limits, SheetImageBytes measures one image at 4 bytes a pixel,
 * and ExportWorkers combines them: it raises an error when one image alone exceeds the budget,
 * else takes the asked count (or one per CPU) cut to the number of sheets and to how many images
 * fit the budget.
 */
#include "Zor.ExportBudget.h"

#include "rtl/Zor.Msg.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using zor::Error;
using zor::SheetImageBytes;
using zor::SheetImageSize;
using zor::UsableCpus;

namespace {

constexpr int64_t BytesPerPixel = 4;
constexpr int BudgetShare = 4; // the images take a quarter of the memory
constexpr double MegaByte = 1024.0 * 1024.0;

// A side of at most 2^30 pixels: the bytes of two such sides stay below 2^63. Exports check
// their pages against far smaller bounds before they ask.
int64_t Side(double pixels)
{
    constexpr double Longest = double(int64_t(1) << 30);
    // NaN, negative and sub-pixel sizes fail the test and become 1; otherwise the size is rounded,
    // so 2.6 gives 3 and 0.4 gives 1.
    return pixels >= 1.0 ? std::llround(std::min(pixels, Longest)) : 1;
}

QString Megabytes(int64_t bytes)
{
    // Rounds up in the C locale, so no group separators appear and a single byte reads as "1".
    return QLocale::c().toString(std::ceil(double(bytes) / MegaByte), 'f', 0);
}

} // namespace

int zor::UsableCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    // The affinity query failed; hardware_concurrency may answer 0, hence the floor of 1.
    return std::max(1, int(std::thread::hardware_concurrency()));
}

int64_t zor::ImageBudget()
{
    int64_t memory = int64_t(sysconf(_SC_PHYS_PAGES)) * int64_t(sysconf(_SC_PAGESIZE));
    rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        memory = std::min(memory, int64_t(limit.rlim_cur));
    // For example, 16 GiB of memory under no address space limit gives a 4 GiB budget.
    return std::max<int64_t>(memory, 0) / BudgetShare;
}

int64_t zor::SheetImageBytes(const QSizeF& pixels)
{
    return Side(pixels.width()) * Side(pixels.height()) * BytesPerPixel;
}

QString zor::SheetImageSize(const QSizeF& pixels)
{
    return QStringLiteral("%1 \u00D7 %2 pixels (%3 MB)")
        .arg(Side(pixels.width()))
        .arg(Side(pixels.height()))
        .arg(Megabytes(SheetImageBytes(pixels)));
}

int zor::ExportWorkers(
    const QString& fileName, const QSizeF& pixels, int64_t sheets, int asked, int64_t budget)
{
    const int64_t bytes = SheetImageBytes(pixels);
    if (bytes > budget)
        throw Error(QStringLiteral("FileWrite"), fileName,
            QStringLiteral("the sheet image of %1 is more than the %2 MB the images of an export may take")
                .arg(SheetImageSize(pixels), Megabytes(budget)));
    const int64_t wanted = asked > 0 ? asked : UsableCpus();
    // Example: 8 wanted, 3 sheets and room for 5 images gives 3. With 0 sheets the clamp still
    // answers 1. budget / bytes is at least 1 here, since bytes is never 0 and the throw above
    // ensures bytes <= budget.
    return int(std::clamp<int64_t>(std::min({ wanted, sheets, budget / bytes }), 1, wanted));
}
