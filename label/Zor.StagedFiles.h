#pragma once

#include "rtl/Zor.Stream.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <vector>

class QFileDevice;

namespace zor {

// Raises the error of a file that could not be written ("FileWrite"), naming it and the reason.
[[noreturn]] void WriteFailed(const QString& fileName, const QString& reason);

// Gathers the writes into blocks for an unbuffered file and remembers a short one: a writer
// that does not look at what its writes return (the PDF writer) must not commit a cut file
// when the disk fills up. Flush writes the last block.
class TCheckedDevice : public QIODevice {
public:
    explicit TCheckedDevice(QFileDevice& file);
    bool Failed() const { return fFailed; }
    // False when a write failed, now or before.
    bool Flush();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    static constexpr size_t BlockSize = size_t(1) << 16;

    QFileDevice& fFile;
    std::vector<char> fBlock;
    bool fFailed = false;
};

// Files written beside their targets under hidden staging names and put in place together
// (zor::TStaging): the files of one folder all or none, even across a kill, and of two exports
// of one set the whole set of one after the whole set of the other. A staged file is made
// as a plain create makes it (its mode from the umask), or with the mode of the target it
// replaces; a symbolic link is written through. Staging files the object leaves (a write that
// failed, an export stopped) go when it is destroyed; those of a process that was killed go at
// the next staging into their folder. Staging is safe from several threads.
class TStagedFiles {
public:
    // between, when given, runs between the steps of the commit: a test stops the writer there.
    explicit TStagedFiles(std::function<void()> between = {});

    // Writes the target's staging file through write. Raises EZORError naming the target.
    void Stage(const QString& target, const std::function<void(QIODevice&)>& write);
    // Puts every staged file in place. Raises EZORError naming the target, and when files of the
    // set were already in place, saying whether they were put back.
    void Commit();

private:
    TStaging fStaging;
    std::function<void()> fBetween;
};

} // namespace zor
