#include "Zor.GivenFile.h"

#include "Zor.Msg.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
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

// What a path inside the canonical folder root begins with. The root folder "/" already ends in
// the separator that every other folder is followed by.
QString FolderPrefix(const QString& root)
{
    return root.endsWith(u'/') ? root : root + u'/';
}

// True when path names something inside the canonical folder root (not root itself).
bool Within(const QString& root, const QString& path)
{
    const QString prefix = FolderPrefix(root);
    return path.size() > prefix.size() && path.startsWith(prefix);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file at `below` (a canonical path relative to the folder root), reached from root through
// folders alone: a folder of the path swapped for a link since it was resolved is not followed,
// nor is a last name that has become a link, so what is found lies inside root.
bool StatBelow(const QString& root, const QString& below, struct stat& st)
{
    const QStringList names = below.split(u'/');
    int folder = ::open(QFile::encodeName(root).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0; folder >= 0 && i + 1 < names.size(); ++i) {
        const int next = ::openat(
            folder, QFile::encodeName(names[i]).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(folder);
        folder = next;
    }
    if (folder < 0)
        return false;
    const bool found
        = ::fstatat(folder, QFile::encodeName(names.last()).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(folder);
    return found;
}

// The most a file read whole may weigh, by its kind (zor::TWholeFile), and the catalogue's words
// that refuse a larger one. docs/DESIGN.md ("Failed reads") weighs the real files of each kind.
struct TWholeBound {
    int64_t bytes;
    const char* tooLarge;
};
constexpr TWholeBound WholeBounds[] = {
    { int64_t(1) << 30, "LabelFileTooLarge" }, // TWholeFile::Label
    { int64_t(1) << 30, "JsonFileTooLarge" }, // TWholeFile::Json: a label file is JSON too
    { int64_t(16) << 20, "LanguageFileTooLarge" }, // TWholeFile::Language
    { int64_t(256) << 20, "LibraryFileTooLarge" }, // TWholeFile::Library
    { int64_t(64) << 20, "DiagramFileTooLarge" }, // TWholeFile::Diagram
};

EZORError TooLarge(const QString& name, zor::TWholeFile kind)
{
    const TWholeBound& bound = WholeBounds[size_t(kind)];
    return zor::Error(QString::fromLatin1(bound.tooLarge), name, QString::number(bound.bytes >> 20));
}

EZORError ReadsOn(const QString& name, int64_t told)
{
    return zor::Error(QStringLiteral("FileReadsOn"), name, QString::number(told),
        QString::number(zor::MaxBytesPastSize >> 20));
}

// A file whose size does not tell is read in blocks of this many bytes.
constexpr int64_t ReadBlock = int64_t(1) << 20;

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

zor::TOpenedPlace zor::OpenedPlace(
    const QFile& file, const QString& named, const QString& root, const QString& opened)
{
    if (!opened.isEmpty())
        return Within(root, opened) ? TOpenedPlace::Inside : TOpenedPlace::Outside;
    // The system does not tell (no /proc): the place the name leads to now, resolved by walking
    // its links (realpath needs no /proc), holds the file opened or the name was swapped since.
    const QString resolved = QFileInfo(named).canonicalFilePath();
    struct stat held { };
    struct stat there { };
    if (resolved.isEmpty() || ::fstat(file.handle(), &held) != 0)
        return TOpenedPlace::Untold;
    if (!Within(root, resolved)) {
        const bool same
            = ::stat(QFile::encodeName(resolved).constData(), &there) == 0 && SameFile(held, there);
        return same ? TOpenedPlace::Outside : TOpenedPlace::Untold;
    }
    const bool same
        = StatBelow(root, resolved.mid(FolderPrefix(root).size()), there) && SameFile(held, there);
    return same ? TOpenedPlace::Inside : TOpenedPlace::Untold;
}

int64_t zor::MaxFileBytes(TWholeFile kind)
{
    return WholeBounds[size_t(kind)].bytes;
}

void zor::CheckFileSize(const QFile& file, const QString& name, TWholeFile kind)
{
    if (file.size() - file.pos() > WholeBounds[size_t(kind)].bytes)
        throw TooLarge(name, kind);
}

QByteArray zor::ReadRest(QFile& file, const QString& name, TWholeFile kind)
{
    const TWholeBound& bound = WholeBounds[size_t(kind)];
    // The descriptor's size refuses a file too large before a byte of it is read.
    CheckFileSize(file, name, kind);
    const int64_t told = file.size() - file.pos();
    const int64_t most = std::min(bound.bytes, told + MaxBytesPastSize);
    // The size told and a byte more, which finds the end, in one read. Where the size does not
    // tell (a /proc file says 0 and reads on for ever) or the file grows while it is read, a
    // block at a time, read into the array's end as it grows, until the bound is passed or the
    // reads go too far past the size.
    QByteArray bytes;
    for (;;) {
        const qsizetype at = bytes.size();
        const int64_t room = std::min(at < told ? told - at + 1 : ReadBlock, most + 1 - at);
        bytes.resize(at + qsizetype(room));
        const qint64 got = file.read(bytes.data() + at, room);
        if (got < 0)
            throw Error(QStringLiteral("FileRead"), name, file.errorString());
        bytes.resize(at + qsizetype(got));
        if (bytes.size() > bound.bytes)
            throw TooLarge(name, kind);
        if (bytes.size() > most)
            throw ReadsOn(name, told);
        // A file's read gives less than it was asked for only at the file's end.
        if (got < room)
            return bytes;
    }
}

QByteArray zor::ReadFileWhole(const QString& name, TWholeFile kind)
{
    return ReadRest(*OpenFileToRead(name), name, kind);
}
