#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A FIFO in the file system, for the readers that must refuse it at once. A reader that opened
// it as it opens a file would wait for a writer for ever; after a generous while the FIFO lets
// such a reader go (it opens its writing end and closes it again, so that the reader sees an
// empty stream), and Waited() tells it: a regression fails the test instead of hanging it.
namespace zor::test {

class TFifo {
public:
    // Makes the FIFO at path; a FIFO that cannot be made fails the running test.
    explicit TFifo(const QString& path);
    ~TFifo();
    TFifo(const TFifo&) = delete;
    TFifo& operator=(const TFifo&) = delete;

    const QString& Path() const { return fPath; }
    // True when a reader waited on the FIFO so long that it had to be let go.
    bool Waited() const { return fWaited; }

private:
    void Guard();

    QString fPath;
    std::mutex fMutex;
    std::condition_variable fWake;
    bool fDone = false;
    std::atomic<bool> fWaited = false;
    std::thread fGuard;
};

} // namespace zor::test
