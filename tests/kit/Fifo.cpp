#include "kit/Fifo.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zor::test {

namespace {

// Long enough for any reader that refuses the FIFO to have done so on a loaded machine.
constexpr auto ReaderLetGoAfter = std::chrono::seconds(30);
// How often a waiting reader is looked for once that time is up.
constexpr auto ReaderLookEvery = std::chrono::milliseconds(50);

} // namespace

TFifo::TFifo(const QString& path)
    : fPath(path)
{
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
    fGuard = std::thread([this] { Guard(); });
}

TFifo::~TFifo()
{
    {
        const std::lock_guard lock(fMutex);
        fDone = true;
    }
    fWake.notify_all();
    fGuard.join();
}

void TFifo::Guard()
{
    std::unique_lock lock(fMutex);
    if (fWake.wait_for(lock, ReaderLetGoAfter, [this] { return fDone; }))
        return;
    // The writing end opens without waiting only while a reader waits on the other one.
    while (!fWake.wait_for(lock, ReaderLookEvery, [this] { return fDone; })) {
        const int fd = ::open(QFile::encodeName(fPath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fWaited = true;
            ::close(fd);
        }
    }
}

} // namespace zor::test
