#include "Zor.GivenFile.h"

#include "Zor.Msg.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool KindTaken(mode_t mode, zor::TReadable kinds)
{
    return S_ISREG(mode) || (kinds == zor::TReadable::FilesAndPipes && S_ISFIFO(mode));
}

// Closes what the open found and answers why it is not read; reason is taken before the close.
zor::TOpenedFile NotOpened(int fd, zor::TOpenFault fault, const QString& reason = {})
{
    ::close(fd);
    return { nullptr, fault, reason };
}

} // namespace

zor::TOpenedFile zor::OpenGivenFile(const QString& name, TReadable kinds)
{
    // Without O_NONBLOCK the open of a FIFO waits for its writer, and a device's may never
    // return; O_NOCTTY keeps a terminal named here from becoming the program's.
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return { nullptr, error == ENOENT ? TOpenFault::Missing : TOpenFault::Unopened,
            qt_error_string(error) };
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        return NotOpened(fd, TOpenFault::Unopened, qt_error_string(errno));
    if (!KindTaken(st.st_mode, kinds))
        return NotOpened(fd, TOpenFault::NotAFile);
    // What was opened is a file (or a pipe asked for): its reads may wait for their bytes.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return NotOpened(fd, TOpenFault::Unopened, qt_error_string(errno));
    auto file = std::make_unique<QFile>(name);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return NotOpened(fd, TOpenFault::Unopened, file->errorString());
    return { std::move(file), TOpenFault::None, {} };
}

std::unique_ptr<QFile> zor::OpenedOrRaise(const QString& name, TOpenedFile opened)
{
    switch (opened.fault) {
    case TOpenFault::None:
        break;
    case TOpenFault::NotAFile:
        throw Error(QStringLiteral("FileNotAFile"), name);
    case TOpenFault::Missing:
    case TOpenFault::Unopened:
        throw Error(QStringLiteral("FileOpen"), name, opened.reason);
    }
    return std::move(opened.file);
}

std::unique_ptr<QFile> zor::OpenFileToRead(const QString& name)
{
    return OpenedOrRaise(name, OpenGivenFile(name));
}

QString zor::OpenedPath(const QFile& file)
{
    char place[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(file.handle());
    const ssize_t size = ::readlink(link.constData(), place, sizeof place);
    if (size <= 0 || size_t(size) >= sizeof place)
        return {};
    return QFile::decodeName(QByteArray(place, size));
}

QByteArray zor::ReadRest(QFile& file, const QString& name)
{
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("FileRead"), name, file.errorString());
    return bytes;
}

QByteArray zor::ReadFileWhole(const QString& name)
{
    return ReadRest(*OpenFileToRead(name), name);
}
