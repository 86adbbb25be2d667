/*
 * Writes each staged file through a TCheckedDevice, which gathers small writes into 64 KiB blocks
 * for the unbuffered file and remembers a failed write so that every later write returns -1. Stage
 * lends the caller's writer the staging file that fStaging opens, then flushes the last block and
 * raises "FileWrite" with the file's own error if any write failed. Commit hands the between hook
 * to the staging commit.
 */
#include "Zor.StagedFiles.h"

#include "rtl/Zor.Msg.h"

#include <QFileDevice>

#include <utility>

namespace zor {

void WriteFailed(const QString& fileName, const QString& reason)
{
    throw Error(QStringLiteral("FileWrite"), fileName, reason);
}

TCheckedDevice::TCheckedDevice(QFileDevice& file)
    : fFile(file)
{
    fBlock.reserve(BlockSize);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool TCheckedDevice::Flush()
{
    fFailed = fFailed || !WriteAll(fFile, fBlock.data(), qint64(fBlock.size()));
    fBlock.clear(); // keeps its room
    return !fFailed;
}

qint64 TCheckedDevice::writeData(const char* data, qint64 length)
{
    if (fFailed)
        return -1;
    // A write that would overflow the block first flushes what is gathered, so bytes reach the
    // file in order: 60000 bytes held plus 10000 new is over 65536, so the 60000 go first.
    if (qint64(fBlock.size()) + length > qint64(BlockSize) && !Flush())
        return -1;
    // The block is empty here, so a large write goes straight to the file without copying.
    if (length >= qint64(BlockSize))
        fFailed = !WriteAll(fFile, data, length);
    else
        fBlock.insert(fBlock.end(), data, data + length);
    return fFailed ? -1 : length;
}

TStagedFiles::TStagedFiles(std::function<void()> between)
    : fBetween(std::move(between))
{
}

void TStagedFiles::Stage(const QString& target, const std::function<void(QIODevice&)>& write)
{
    fStaging.Stage(target, [&](QFileDevice& file) {
        TCheckedDevice device(file);
        try {
            write(device);
        } catch (const EZORError&) {
            // Once the device failed, the writer's error is dropped for the FileWrite error below,
            // which carries the file's reason.
            if (!device.Failed())
                throw;
        }
        // The last block is still unwritten until this flush.
        if (!device.Flush())
            WriteFailed(target, file.errorString());
    });
}

void TStagedFiles::Commit()
{
    fStaging.Commit(fBetween);
}

} // namespace zor
