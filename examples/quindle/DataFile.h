#pragma once

#include <QString>

#include <memory>

// The CSV file that `--data` names, as the run reads it.
namespace zor::tool {

class TSpool;

// A regular file is read in place. A pipe (standard input, a FIFO, a shell's <(…)) or a socket
// handed to the tool as its standard input is read once, in blocks, into a private copy in the
// temporary folder: the run reads the data more than once (its fields, then its records), and a
// pipe gives its bytes once. Nothing of the copy stays once the tool has ended, however it ends
// (TSpool). Messages name the data as it was given.
class TDataFile {
public:
    // Raises EZORError for a name that is neither a file nor a pipe (a folder, a device), and for
    // a pipe that cannot be read or kept.
    explicit TDataFile(const QString& given);
    ~TDataFile();
    TDataFile(const TDataFile&) = delete;
    TDataFile& operator=(const TDataFile&) = delete;

    // The name the run opens the data by.
    const QString& Path() const { return fPath; }
    // The message with the data named as it was given.
    QString Named(QString message) const;

private:
    void Spool(int source);

    QString fGiven;
    QString fPath;
    std::unique_ptr<TSpool> fSpool;
};

} // namespace zor::tool
