// zor::TStaging: files written beside their targets and put in place with one rename each.

#include "Zor.Msg.h"
#include "Zor.Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

using zor::Error;
using zor::TStaging;
using zor::WriteAll;

namespace {

[[noreturn]] void WriteFailed(const QString& fileName, const QString& reason)
{
    throw Error(QStringLiteral("FileWrite"), fileName, reason);
}

[[noreturn]] void SystemFailed(const QString& fileName)
{
    WriteFailed(fileName, qt_error_string(errno));
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// A file descriptor, closed with its owner.
class TFd {
public:
    explicit TFd(int fd = -1)
        : fFd(fd)
    {
    }
    TFd(TFd&& other) noexcept
        : fFd(std::exchange(other.fFd, -1))
    {
    }
    TFd& operator=(TFd&& other) noexcept
    {
        std::swap(fFd, other.fFd);
        return *this;
    }
    ~TFd()
    {
        if (fFd >= 0)
            close(fFd);
    }
    int Get() const { return fFd; }
    int Release() { return std::exchange(fFd, -1); }
    explicit operator bool() const { return fFd >= 0; }

private:
    int fFd;
};

// A staging name: ".stage-<token>." and the writer's lock ("lock"), the list of a set being put
// in place ("list") or a staged file's number. It does not grow with the target's name, so any
// name a plain create takes can be staged.
const QRegularExpression& StagingName()
{
    static const QRegularExpression name(QStringLiteral(R"(^\.stage-([0-9a-f]{16})\.(lock|list|\d{1,9})$)"));
    return name;
}

QString StagingPrefix(const QString& token)
{
    return QStringLiteral(".stage-%1.").arg(token);
}

QString StagingPath(const QString& folder, const QString& token, const QString& suffix)
{
    return QDir(folder).filePath(StagingPrefix(token) + suffix);
}

// The file a target names, and the folder it is staged in: the folder canonical, so that every
// target of one folder shares its lock and its list, and a symbolic link followed to its file,
// so that the link stays a link and the rename stays on one file system.
struct TTarget {
    QString folder;
    QString file;
    bool exists = false;
    struct stat old { };
};

QString RealPath(const QString& path, const QString& target, const QString& dangling)
{
    char real[PATH_MAX];
    if (realpath(Native(path).constData(), real))
        return QFile::decodeName(real);
    if (errno == ENOENT && !dangling.isEmpty())
        WriteFailed(target, dangling);
    SystemFailed(target);
}

TTarget Resolve(const QString& target)
{
    QString file = target;
    struct stat named { };
    if (lstat(Native(target).constData(), &named) == 0 && S_ISLNK(named.st_mode))
        file = RealPath(target, target, QStringLiteral("the symbolic link leads to no file"));
    const QFileInfo info(file);
    TTarget t;
    t.folder = RealPath(info.absolutePath(), target, {});
    t.file = QDir(t.folder).filePath(info.fileName());
    t.exists = stat(Native(t.file).constData(), &t.old) == 0;
    if (t.exists && S_ISDIR(t.old.st_mode))
        WriteFailed(target, QStringLiteral("it is a folder"));
    if (t.exists && !S_ISREG(t.old.st_mode))
        WriteFailed(target, QStringLiteral("it is not a regular file"));
    return t;
}

// Makes the renames in the folder last through a power cut. A file system that cannot sync a
// folder (EINVAL) keeps its renames as it does.
bool SyncFolder(const QString& folder)
{
    const TFd fd(open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd && (fsync(fd.Get()) == 0 || errno == EINVAL);
}

// The pairs (staged name, target name) of a set's list: names inside the folder, the staged
// ones the writer's own. A list is renamed in only once it is whole and synced, so one that
// does not read as pairs is not ours and is not acted on.
std::vector<std::pair<QByteArray, QByteArray>> ReadList(const QString& path, const QString& prefix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> names = file.readAll().split('\0');
    if (names.size() % 2 != 1 || !names.last().isEmpty())
        return {};
    std::vector<std::pair<QByteArray, QByteArray>> pairs;
    for (qsizetype i = 0; i + 1 < names.size(); i += 2) {
        const QByteArray &staged = names[i], &target = names[i + 1];
        const QRegularExpressionMatch name = StagingName().match(QFile::decodeName(staged));
        const bool ours
            = staged.startsWith(Native(prefix)) && name.hasMatch() && name.captured(2).front().isDigit();
        const bool inside = !target.isEmpty() && !target.contains('/') && target != "." && target != "..";
        if (!ours || !inside)
            return {};
        pairs.emplace_back(staged, target);
    }
    return pairs;
}

QString NewToken()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

// Whether this writer holds the lock of the file open as fd, the file still being the one of
// that name.
bool Holds(int fd, const QByteArray& name)
{
    struct stat held { };
    struct stat named { };
    return flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && stat(name.constData(), &named) == 0
        && held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

// Whether the writer of a lock file is gone: the file is missing (a writer removes it last), or
// its lock can be taken (the system drops the lock when the writer's process ends, however it
// ends, whatever its PID namespace or container). held keeps the lock while its files are dealt
// with. A lock file that cannot be opened or locked (another user's with no read right, a file
// system without locks) is taken for a live writer: leaving its files is the safe side.
bool Gone(const QString& lock, TFd& held)
{
    held = TFd(open(Native(lock).constData(), O_RDONLY | O_CLOEXEC));
    if (!held)
        return errno == ENOENT;
    return flock(held.Get(), LOCK_EX | LOCK_NB) == 0;
}

// Finishes what a gone writer left: a set whose list is in place had every file whole and
// synced, so each file it names that is still staged is put in place; then its files go, the
// lock last. The sweep is housekeeping: what the system refuses here (another user's file in a
// sticky folder) is left for a later sweep and never fails the write that sweeps.
void Recover(const QDir& folder, const QString& token, const QStringList& names)
{
    const QString prefix = StagingPrefix(token);
    const QByteArray path = Native(folder.path()) + '/';
    for (const auto& [staged, target] :
        ReadList(StagingPath(folder.path(), token, QStringLiteral("list")), prefix))
        rename((path + staged).constData(), (path + target).constData());
    SyncFolder(folder.path());
    for (const QString& name : names)
        if (name.startsWith(prefix) && !name.endsWith(QStringLiteral(".lock")))
            unlink(Native(folder.filePath(name)).constData());
    unlink(Native(StagingPath(folder.path(), token, QStringLiteral("lock"))).constData());
}

// Deals with the staging files of the writers gone from the folder, all but own's.
void Sweep(const QString& path, const QString& own)
{
    const QDir folder(path);
    const QStringList names = folder.entryList(
        QStringList { QStringLiteral(".stage-*") }, QDir::Files | QDir::Hidden | QDir::System);
    QStringList tokens;
    for (const QString& name : names) {
        const QString token = StagingName().match(name).captured(1);
        if (!token.isEmpty() && token != own && !tokens.contains(token))
            tokens.append(token);
    }
    for (const QString& token : tokens) {
        TFd held;
        if (Gone(StagingPath(path, token, QStringLiteral("lock")), held))
            Recover(folder, token, names);
    }
}

// Writes the bytes to a staged file, raising with the system's reason.
void WriteBytes(QFileDevice& file, const QByteArray& bytes, const QString& target)
{
    if (!WriteAll(file, bytes.constData(), bytes.size()))
        WriteFailed(target, file.errorString());
}

// Syncs a staged file's data to the disk: a power cut after the rename that puts it in place
// must not leave an empty file there.
void Sync(const QFileDevice& file, const QString& target)
{
    if (fsync(file.handle()) != 0)
        SystemFailed(target);
}

// Gives the staged file what the file it replaces had. The mode bits come from stat (Qt's
// permissions fold the caller's rights into the owner's: root made a 0444 file 0644) and are
// set once the data is written, so a read-only target does not stop the write. The owner and
// group are kept where the system lets this writer (root; a group of the caller's own), and
// otherwise stay the writer's: an export is not refused for an owner it cannot give. chown goes
// first, since it clears the set-user-ID bits.
void KeepMode(int fd, const struct stat& old, const QString& target)
{
    struct stat now { };
    if (fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        && fchown(fd, old.st_uid, old.st_gid) != 0)
        std::ignore = fchown(fd, uid_t(-1), old.st_gid);
    if (fchmod(fd, old.st_mode & 07777) != 0)
        SystemFailed(target);
}

} // namespace

// A writer's place in one folder: the token of its staging names and the lock that tells other
// writers it lives.
struct TStaging::TData {
    struct TFolder {
        QString path;
        QString token;
        QString target; // the first staged there, named by the errors of the folder's steps
        TFd lock;
        int staged = 0; // the files numbered so far
        int files = 0; // those of them that are targets' (not the list)
        QString Name(const QString& suffix) const { return StagingPath(path, token, suffix); }
    };
    struct TEntry {
        QString target;
        QString file;
        QString staged;
        size_t folder;
    };

    std::mutex mutex;
    std::vector<TFolder> folders;
    std::vector<TEntry> entries;

    size_t FolderOf(const QString& path, const QString& target);
    TFd Create(TFolder& folder, QString& staged);
    void List(TFolder& folder, const std::function<void()>& step);
    void Clear();
};

// Takes a lock file of a new token in the folder, then sweeps what the gone writers left there.
// The lock is taken before anything else of the token exists; a sweeper may still take the new
// file for a gone writer's in the moment before it is locked and remove it, which the check of
// the name after the lock sees: the writer then takes another token.
size_t TStaging::TData::FolderOf(const QString& path, const QString& target)
{
    for (size_t i = 0; i < folders.size(); ++i)
        if (folders[i].path == path)
            return i;
    constexpr int Tries = 16;
    for (int i = 0; i < Tries; ++i) {
        TFolder f { path, NewToken(), target, TFd(), 0, 0 };
        const QByteArray lock = Native(f.Name(QStringLiteral("lock")));
        f.lock = TFd(open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0444));
        if (!f.lock && errno != EEXIST)
            SystemFailed(target);
        if (!f.lock || !Holds(f.lock.Get(), lock))
            continue;
        // Readable by every user, whatever the umask, so that another user's sweep can judge
        // the lock; where that fails, such a sweep leaves this writer's files (see Gone).
        fchmod(f.lock.Get(), 0444);
        Sweep(path, f.token);
        folders.push_back(std::move(f));
        return folders.size() - 1;
    }
    WriteFailed(target, QStringLiteral("no free staging name"));
}

// A new staging file of the folder, empty, created as a plain create makes a file (0666 less
// the umask).
TFd TStaging::TData::Create(TFolder& folder, QString& staged)
{
    staged = folder.Name(QString::number(++folder.staged));
    TFd fd(open(Native(staged).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd)
        SystemFailed(folder.target);
    return fd;
}

// The list of the folder's files, when it puts more than one in place: written and synced
// under a staging name, then renamed in, so that a list in place is always whole. A sweep that
// finds the list of a gone writer completes the set; without one it drops the staged files.
void TStaging::TData::List(TFolder& folder, const std::function<void()>& step)
{
    if (folder.files < 2)
        return;
    const size_t index = size_t(&folder - folders.data());
    QByteArray pairs;
    for (const TEntry& e : entries)
        if (e.folder == index)
            pairs += Native(QFileInfo(e.staged).fileName()) + '\0' + Native(QFileInfo(e.file).fileName())
                + '\0';
    QString staged;
    QFile file;
    file.open(Create(folder, staged).Release(), QIODevice::WriteOnly | QIODevice::Unbuffered,
        QFileDevice::AutoCloseHandle);
    WriteBytes(file, pairs, folder.target);
    Sync(file, folder.target);
    file.close();
    step();
    if (rename(Native(staged).constData(), Native(folder.Name(QStringLiteral("list"))).constData()) != 0
        || !SyncFolder(folder.path))
        SystemFailed(folder.target);
    step();
}

// Removes what is staged and not in place (the names are the writer's own, so a name already
// renamed away is simply missing), then the lists and the locks.
void TStaging::TData::Clear()
{
    for (TFolder& f : folders) {
        for (int i = 1; i <= f.staged; ++i)
            unlink(Native(f.Name(QString::number(i))).constData());
        unlink(Native(f.Name(QStringLiteral("list"))).constData());
        unlink(Native(f.Name(QStringLiteral("lock"))).constData());
    }
    folders.clear();
    entries.clear();
}

TStaging::TStaging()
    : d(std::make_unique<TData>())
{
}

TStaging::~TStaging()
{
    d->Clear();
}

void TStaging::Stage(const QString& target, const std::function<void(QFileDevice&)>& write)
{
    const TTarget t = Resolve(target);
    QFile file;
    {
        const std::lock_guard lock(d->mutex);
        const size_t index = d->FolderOf(t.folder, target);
        TData::TFolder& folder = d->folders[index];
        QString staged;
        // Unbuffered: a disk filling up shows at the write that fails.
        file.open(d->Create(folder, staged).Release(), QIODevice::ReadWrite | QIODevice::Unbuffered,
            QFileDevice::AutoCloseHandle);
        ++folder.files;
        d->entries.push_back({ target, t.file, staged, index });
    }
    write(file);
    if (t.exists)
        KeepMode(file.handle(), t.old, target);
    Sync(file, target);
}

void TStaging::Commit(const std::function<void()>& between)
{
    const auto step = [&between] {
        if (between)
            between();
    };
    const std::lock_guard lock(d->mutex);
    step();
    for (TData::TFolder& folder : d->folders)
        d->List(folder, step);
    for (const TData::TEntry& e : d->entries) {
        if (rename(Native(e.staged).constData(), Native(e.file).constData()) != 0)
            SystemFailed(e.target);
        step();
    }
    for (const TData::TFolder& folder : d->folders)
        if (!SyncFolder(folder.path))
            SystemFailed(folder.target);
    step();
    d->Clear();
}

void zor::SaveFileBytes(const QString& path, const QByteArray& bytes)
{
    TStaging staging;
    staging.Stage(path, [&](QFileDevice& file) { WriteBytes(file, bytes, path); });
    staging.Commit();
}
