// zor::TStaging: files written beside their targets and put in place with one rename each; the
// locks that tell writers apart and order them, with or without the system's file locks.

#include "Zor.Msg.h"
#include "Zor.Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

using zor::TStaging;

namespace {

using namespace std::chrono_literals;

// How long a lock whose writer cannot be judged by a lock or a process (on another machine, in
// another PID namespace, on a file system without locks) lives without being refreshed. A writer
// refreshes its lock file at each file it stages and each step of a commit, and the folder's
// commit lock at each step of the commit, which are short.
constexpr std::chrono::seconds WriterStale = 24h;
constexpr std::chrono::seconds CommitStale = 1min;
// The longest pause between two looks at a commit lock whose writer holds no lock to wait on.
constexpr int LongestPauseMs = 64;

[[noreturn]] void WriteFailed(const QString& fileName, const QString& reason)
{
    throw zor::Error(QStringLiteral("FileWrite"), fileName, reason);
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
// in place ("list") or put back ("back"), or a numbered file: a staged one, an old file kept
// while its set is put in place, a list being written. It does not grow with the target's name,
// so any name a plain create takes can be staged.
const QRegularExpression& StagingName()
{
    static const QRegularExpression name(
        QStringLiteral(R"(^\.stage-([0-9a-f]{16})\.(lock|list|back|\d{1,9})$)"));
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

// The folder's commit lock: one writer at a time puts files in place in a folder.
QByteArray CommitLockPath(const QString& folder)
{
    return Native(QDir(folder).filePath(QStringLiteral(".stage-commit")));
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

// The folder part of a path as written, and its last name. The folder is left for the system to
// resolve: a ".." after a link climbs from where the link leads, which cleaning the text would not.
std::pair<QString, QString> SplitLast(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return { QStringLiteral("."), path };
    return { slash == 0 ? QStringLiteral("/") : path.first(slash), path.sliced(slash + 1) };
}

TTarget Resolve(const QString& target)
{
    zor::CheckFileTarget(target);
    QString file = target;
    struct stat named { };
    if (lstat(Native(target).constData(), &named) == 0 && S_ISLNK(named.st_mode))
        file = RealPath(target, target, QStringLiteral("the symbolic link leads to no file"));
    const auto [folder, name] = SplitLast(QDir::fromNativeSeparators(file));
    TTarget t;
    t.folder = RealPath(folder, target, {});
    t.file = QDir(t.folder).filePath(name);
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

// Whether the file open as fd is the one of that name.
bool SameFile(int fd, const QByteArray& name)
{
    struct stat held { };
    struct stat named { };
    return fstat(fd, &held) == 0 && stat(name.constData(), &named) == 0 && held.st_ino == named.st_ino
        && held.st_dev == named.st_dev;
}

// The start of a small file, a system one (/proc) too; empty when it cannot be read.
QByteArray ReadStart(int fd)
{
    char buffer[512];
    const ssize_t n = fd >= 0 ? pread(fd, buffer, sizeof buffer, 0) : -1;
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
}

QByteArray ReadStart(const QByteArray& path)
{
    const TFd fd(open(path.constData(), O_RDONLY | O_CLOEXEC));
    return ReadStart(fd.Get());
}

// ---------------------------------------------------------------------------------------------
// Locks
//
// A lock file holds the lock of its writer (flock) for as long as the writer lives, and a record
// of the writer for judges that cannot take it: a file system without locks (an NFS mount
// without its lock manager, ENOLCK; EOPNOTSUPP elsewhere), or a judge that may only read it.

// Where this process runs: the boot of its kernel and its PID namespace; empty without /proc.
struct THost {
    QByteArray boot;
    QByteArray ns;
};

const THost& Host()
{
    static const THost host = [] {
        struct stat ns { };
        const QByteArray boot = ReadStart(QByteArrayLiteral("/proc/sys/kernel/random/boot_id")).trimmed();
        if (boot.isEmpty() || stat("/proc/self/ns/pid", &ns) != 0)
            return THost {};
        return THost { boot, QByteArray::number(quint64(ns.st_ino)) };
    }();
    return host;
}

// What /proc tells of a process: its state letter and its start (clock ticks after the boot).
struct TProcess {
    char state = 0;
    QByteArray start;
};

TProcess ProcessOf(qint64 pid)
{
    const QByteArray stat = ReadStart("/proc/" + QByteArray::number(pid) + "/stat");
    const qsizetype name = stat.lastIndexOf(')');
    const QList<QByteArray> fields = stat.mid(name + 2).split(' '); // from the state on
    if (name < 0 || fields.size() < 20 || fields[0].isEmpty())
        return {};
    return { fields[0][0], fields[19] };
}

// The record of this writer: whether it holds its lock, its kernel's boot, its PID namespace,
// its process ID and its start ("1 <boot> <namespace> <pid> <start>\n").
QByteArray Record(bool locked)
{
    const THost& host = Host();
    const qint64 pid = getpid();
    const QByteArray start = host.boot.isEmpty() ? QByteArray() : ProcessOf(pid).start;
    const auto field = [](const QByteArray& value) { return value.isEmpty() ? QByteArray("-") : value; };
    return QByteArray::number(int(locked)) + ' ' + field(host.boot) + ' ' + field(host.ns) + ' '
        + QByteArray::number(pid) + ' ' + field(start) + '\n';
}

// Whether the process a record names still runs: it is gone when there is no process of its
// number, or the process of that number is a zombie or started at another time.
bool Running(qint64 pid, const QByteArray& start)
{
    if (pid <= 0 || (kill(pid_t(pid), 0) != 0 && errno == ESRCH))
        return false;
    const TProcess process = ProcessOf(pid);
    if (process.start.isEmpty())
        return true; // it is there, but /proc does not show it (hidepid): leave it be
    return process.start == start && process.state != 'Z' && process.state != 'X';
}

std::chrono::nanoseconds ChangedAt(const struct stat& st)
{
    return std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
}

// Whether the lock file open as fd was last refreshed longer than stale ago. The time now is
// that of own, a lock file of this writer's in the folder, refreshed for the purpose: both times
// come from the clock that dated the files (the server's, on a network file system).
bool Unrefreshed(int fd, int own, std::chrono::seconds stale)
{
    struct stat judged { };
    struct stat now { };
    futimens(own, nullptr);
    return fstat(fd, &judged) == 0 && fstat(own, &now) == 0 && ChangedAt(now) - ChangedAt(judged) > stale;
}

// What a judge finds of the writer of a lock file.
enum class TWriter {
    Gone, // the file is missing, or the record says the writer is gone
    Taken, // gone: the judge took its lock, which it now holds
    Held, // lives: it holds its lock, which the judge may wait for
    Live, // lives as far as its record tells
};

bool IsGone(TWriter writer)
{
    return writer == TWriter::Gone || writer == TWriter::Taken;
}

// Judges the writer of a lock file; held keeps the file open (and its lock, when taken) while
// what it left is dealt with. A writer that holds its lock (its record says so, or a file made
// before records were) is gone when the lock can be taken: the system drops it when the process
// ends, however it ends, whatever its PID namespace or container. Otherwise the record tells: a
// writer of this kernel and PID namespace is gone when its process is; any other, when its file
// was not refreshed for stale. A file that cannot be read or judged is taken for a live writer's:
// leaving its files is the safe side.
TWriter Judge(const QByteArray& path, TFd& held, int own, std::chrono::seconds stale)
{
    // Open for writing where the judge may: an exclusive lock over NFS needs it.
    held = TFd(open(path.constData(), O_RDWR | O_CLOEXEC));
    if (!held && (errno == EACCES || errno == EPERM || errno == EROFS))
        held = TFd(open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!held)
        return errno == ENOENT ? TWriter::Gone : TWriter::Live;
    const QByteArray record = ReadStart(held.Get());
    const QList<QByteArray> fields = record.trimmed().split(' ');
    const bool recorded = record.endsWith('\n') && fields.size() == 5;
    if (!recorded || fields[0] == "1") {
        if (flock(held.Get(), LOCK_EX | LOCK_NB) == 0)
            return TWriter::Taken;
        if (errno == EWOULDBLOCK)
            return TWriter::Held;
    }
    const THost& host = Host();
    const bool here = recorded && !host.boot.isEmpty() && fields[1] == host.boot && fields[2] == host.ns;
    if (here)
        return Running(fields[3].toLongLong(), fields[4]) ? TWriter::Live : TWriter::Gone;
    return Unrefreshed(held.Get(), own, stale) ? TWriter::Gone : TWriter::Live;
}

// Takes the lock file that this writer just made (fd): its lock where the system has locks,
// and its record; readable by every user, whatever the umask, so that another user's sweep can
// judge it. False when the file is no longer the one of that name, or a judge holds it: it took
// the file for a gone writer's in the moment before the lock, and removes it.
bool Take(int fd, const QByteArray& path, const QString& target)
{
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!locked && errno == EWOULDBLOCK)
        return false;
    const QByteArray record = Record(locked);
    if (write(fd, record.constData(), record.size()) != record.size()) {
        const int error = errno;
        unlink(path.constData());
        errno = error;
        SystemFailed(target);
    }
    fchmod(fd, 0644);
    return SameFile(fd, path);
}

// ---------------------------------------------------------------------------------------------
// Sets and the sweep

// One file of a set's list: the staged file, its target, and the old file kept while the set is
// put in place: a staging name, nothing for a target that was new, or "." for an old file that
// could not be kept.
struct TListed {
    QByteArray staged;
    QByteArray target;
    QByteArray kept;
};

const QByteArray NotKept = QByteArrayLiteral(".");

// Whether a name of a list is one of the writer's numbered staging names.
bool Numbered(const QByteArray& name, const QString& prefix)
{
    const QRegularExpressionMatch match = StagingName().match(QFile::decodeName(name));
    return name.startsWith(Native(prefix)) && match.hasMatch() && match.captured(2).front().isDigit();
}

// The files of a set's list: names inside the folder, the staged and kept ones the writer's own.
// A list is renamed in only once it is whole and synced, so one that does not read so is not ours
// and is not acted on.
std::vector<TListed> ReadList(const QString& path, const QString& prefix)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> names = file.readAll().split('\0');
    if (names.size() % 3 != 1 || !names.last().isEmpty())
        return {};
    std::vector<TListed> listed;
    for (qsizetype i = 0; i + 2 < names.size(); i += 3) {
        const TListed l { names[i], names[i + 1], names[i + 2] };
        const bool inside
            = !l.target.isEmpty() && !l.target.contains('/') && l.target != "." && l.target != "..";
        const bool kept = l.kept.isEmpty() || l.kept == NotKept || Numbered(l.kept, prefix);
        if (!Numbered(l.staged, prefix) || !inside || !kept)
            return {};
        listed.push_back(l);
    }
    return listed;
}

// Carries a set's list out in the folder: forward, each file still staged goes over its target;
// back, each old file kept goes back over its target (a file not yet replaced is that file
// already) and each target that was new goes. Either may be carried out again after a kill.
// False when a file that is still staged cannot go in place.
bool Carry(const QByteArray& folder, const std::vector<TListed>& listed, bool back)
{
    bool whole = true;
    for (const TListed& l : listed) {
        const QByteArray target = folder + l.target;
        if (!back)
            whole = (rename((folder + l.staged).constData(), target.constData()) == 0 || errno == ENOENT)
                && whole;
        else if (l.kept.isEmpty())
            unlink(target.constData());
        else if (l.kept != NotKept)
            rename((folder + l.kept).constData(), target.constData());
    }
    return whole;
}

QString NewToken()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

QStringList StagingNames(const QDir& folder, const QString& pattern)
{
    return folder.entryList(QStringList { pattern }, QDir::Files | QDir::Hidden | QDir::System);
}

// Deals with what a gone writer left. A set it was putting in place (its list there as "list")
// had every file it names whole and synced, and is completed; one that cannot be (a target
// refuses its file) or that it was putting back (its list renamed to "back") is put back. That
// is done by a writer that holds the folder's commit lock (sets), so that it comes before any
// set put in place after it; a sweep without that lock leaves such a writer's files alone. Then
// its files go, the lock file last. The writer is gone, so nothing of its own appears after the
// look at its lists. The sweep is housekeeping: what the system refuses here (another user's
// file in a sticky folder) is left for a later sweep and never fails the write that sweeps.
void Recover(const QDir& folder, const QString& token, bool sets)
{
    const QString prefix = StagingPrefix(token);
    const QString list = StagingPath(folder.path(), token, QStringLiteral("list"));
    const QString back = StagingPath(folder.path(), token, QStringLiteral("back"));
    const bool forward = QFileInfo::exists(list);
    if ((forward || QFileInfo::exists(back)) && !sets)
        return;
    const QByteArray path = Native(folder.path()) + '/';
    const std::vector<TListed> listed = ReadList(forward ? list : back, prefix);
    if (!listed.empty()) {
        if (!forward || !Carry(path, listed, false))
            Carry(path, listed, true);
        SyncFolder(folder.path());
    }
    for (const QString& name : StagingNames(folder, prefix + u'*'))
        if (!name.endsWith(QStringLiteral(".lock")))
            unlink(Native(folder.filePath(name)).constData());
    unlink(Native(StagingPath(folder.path(), token, QStringLiteral("lock"))).constData());
}

// Deals with the staging files of the writers gone from the folder, all but own's (its lock
// file open as ownLock); their sets too when this writer holds the folder's commit lock.
void Sweep(const QString& path, const QString& own, int ownLock, bool sets)
{
    const QDir folder(path);
    QStringList tokens;
    for (const QString& name : StagingNames(folder, QStringLiteral(".stage-*"))) {
        const QString token = StagingName().match(name).captured(1);
        if (!token.isEmpty() && token != own && !tokens.contains(token))
            tokens.append(token);
    }
    for (const QString& token : tokens) {
        TFd held;
        if (IsGone(
                Judge(Native(StagingPath(path, token, QStringLiteral("lock"))), held, ownLock, WriterStale)))
            Recover(folder, token, sets);
    }
}

// Writes the bytes to a staged file, raising with the system's reason.
void WriteBytes(QFileDevice& file, const QByteArray& bytes, const QString& target)
{
    if (!zor::WriteAll(file, bytes.constData(), bytes.size()))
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

QString Quoted(const QStringList& files)
{
    QStringList quoted;
    for (const QString& file : files)
        quoted << u'"' + file + u'"';
    return quoted.join(QStringLiteral(", "));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TStaging

// A writer's place in one folder: the token of its staging names and the lock that tells other
// writers it lives, and while it commits, the folder's commit lock.
struct TStaging::TData {
    struct TFolder {
        QString path;
        QString token;
        QString target; // the first staged there, named by the errors of the folder's steps
        TFd lock;
        TFd commit;
        int staged = 0; // the files numbered so far
        int files = 0; // those of them that are targets' (not lists or old files kept)
        QString Name(const QString& suffix) const { return StagingPath(path, token, suffix); }
        QString Next() { return Name(QString::number(++staged)); }
    };
    struct TEntry {
        QString target;
        QString file;
        QString staged;
        size_t folder;
        bool existed = false; // the target was there when the commit began
        QString kept; // the old file, kept under a staging name until the set is in place
    };

    std::mutex mutex;
    std::vector<TFolder> folders;
    std::vector<TEntry> entries;

    size_t FolderOf(const QString& path, const QString& target);
    TFd Create(TFolder& folder, QString& staged);
    void LockCommits();
    void LockCommit(TFolder& folder);
    void BreakCommit(TFolder& folder, const TFd& held, TWriter writer);
    void KeepOld();
    void List(TFolder& folder, const std::function<void()>& step);
    void PutInPlace(const std::function<void()>& step);
    QString PutBack(size_t done, const std::function<void()>& step);
    void Refresh() const;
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
        TFolder f { path, NewToken(), target, TFd(), TFd(), 0, 0 };
        const QByteArray lock = Native(f.Name(QStringLiteral("lock")));
        f.lock = TFd(open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (!f.lock && errno != EEXIST)
            SystemFailed(target);
        if (!f.lock || !Take(f.lock.Get(), lock, target))
            continue;
        Sweep(path, f.token, f.lock.Get(), false);
        folders.push_back(std::move(f));
        return folders.size() - 1;
    }
    WriteFailed(target, QStringLiteral("no free staging name"));
}

// A new staging file of the folder, empty, created as a plain create makes a file (0666 less
// the umask).
TFd TStaging::TData::Create(TFolder& folder, QString& staged)
{
    staged = folder.Next();
    TFd fd(open(Native(staged).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd)
        SystemFailed(folder.target);
    return fd;
}

// Takes the commit locks of the writer's folders, in the order of their paths so that two
// writers of the same folders cannot wait for each other, and carries out in each the sets that
// gone writers left.
void TStaging::TData::LockCommits()
{
    std::vector<TFolder*> order;
    for (TFolder& f : folders)
        order.push_back(&f);
    std::sort(
        order.begin(), order.end(), [](const TFolder* a, const TFolder* b) { return a->path < b->path; });
    for (TFolder* f : order) {
        LockCommit(*f);
        Sweep(f->path, f->token, f->lock.Get(), true);
    }
}

// The commit lock is a lock file like a writer's, ".stage-commit", made by the writer that takes
// it and removed when it lets it go. A writer that finds it waits: on its lock where the holder
// holds one, otherwise by looking again after a pause; and removes it when its writer is gone.
void TStaging::TData::LockCommit(TFolder& folder)
{
    const QByteArray path = CommitLockPath(folder.path);
    for (int pause = 1;; pause = std::min(2 * pause, LongestPauseMs)) {
        TFd fd(open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (fd && Take(fd.Get(), path, folder.target)) {
            folder.commit = std::move(fd);
            return;
        }
        if (fd)
            continue;
        if (errno != EEXIST)
            SystemFailed(folder.target);
        TFd held;
        TWriter writer = Judge(path, held, folder.lock.Get(), CommitStale);
        if (!held && writer == TWriter::Live)
            WriteFailed(folder.target,
                QStringLiteral("the commit lock \"%1\" cannot be read: %2")
                    .arg(QFile::decodeName(path), qt_error_string(errno)));
        // Waits until the holder lets the lock go (it removes the file first) or ends.
        if (writer == TWriter::Held && flock(held.Get(), LOCK_EX) == 0)
            writer = TWriter::Taken;
        if (IsGone(writer) && held)
            BreakCommit(folder, held, writer);
        else if (writer == TWriter::Live)
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

// Removes the commit lock of a gone writer (open as held). A judge that holds its lock is the
// only one that may remove it, and does while the name is still that file's. Without locks the
// judge moves the file aside under a name of its own and looks whether it moved that file: a
// lock another writer took in the meantime goes back. A third writer that takes the free name in
// that moment is not stopped: the limit of a folder without locks, after a writer was killed.
void TStaging::TData::BreakCommit(TFolder& folder, const TFd& held, TWriter writer)
{
    const QByteArray path = CommitLockPath(folder.path);
    const auto failed = [&] {
        WriteFailed(folder.target,
            QStringLiteral("the commit lock \"%1\" of a writer that is gone cannot be removed: %2")
                .arg(QFile::decodeName(path), qt_error_string(errno)));
    };
    if (writer == TWriter::Taken) {
        if (SameFile(held.Get(), path) && unlink(path.constData()) != 0)
            failed();
        return;
    }
    const QByteArray aside = Native(folder.Next());
    if (rename(path.constData(), aside.constData()) != 0) {
        if (errno != ENOENT)
            failed();
        return;
    }
    if (!SameFile(held.Get(), aside))
        std::ignore = link(aside.constData(), path.constData());
    unlink(aside.constData());
}

// Keeps each old file of a set under a staging name (a second link to it) until the set is in
// place, so that a set whose commit fails can be put back. A file system without hard links
// keeps none, and a failure then says which files could not be put back.
void TStaging::TData::KeepOld()
{
    if (entries.size() < 2)
        return; // one rename is done or not
    for (TEntry& e : entries) {
        struct stat old { };
        e.existed = lstat(Native(e.file).constData(), &old) == 0;
        if (!e.existed)
            continue;
        const QString kept = folders[e.folder].Next();
        if (link(Native(e.file).constData(), Native(kept).constData()) == 0)
            e.kept = kept;
    }
}

// The list of the folder's set, when it puts more than one file in place: written and synced
// under a staging name, then renamed in, so that a list in place is always whole. A sweep that
// finds the list of a gone writer completes the set, or puts it back; without one it drops the
// staged files.
void TStaging::TData::List(TFolder& folder, const std::function<void()>& step)
{
    if (folder.files < 2)
        return;
    const size_t index = size_t(&folder - folders.data());
    const auto name = [](const QString& path) { return Native(QFileInfo(path).fileName()); };
    QByteArray listed;
    for (const TEntry& e : entries) {
        if (e.folder != index)
            continue;
        const QByteArray kept = e.kept.isEmpty() ? (e.existed ? NotKept : QByteArray()) : name(e.kept);
        listed += name(e.staged) + '\0' + name(e.file) + '\0' + kept + '\0';
    }
    QString staged;
    QFile file;
    file.open(Create(folder, staged).Release(), QIODevice::WriteOnly | QIODevice::Unbuffered,
        QFileDevice::AutoCloseHandle);
    WriteBytes(file, listed, folder.target);
    Sync(file, folder.target);
    file.close();
    step();
    if (rename(Native(staged).constData(), Native(folder.Name(QStringLiteral("list"))).constData()) != 0
        || !SyncFolder(folder.path))
        SystemFailed(folder.target);
    step();
}

// Renames each staged file over its target. A rename the system refuses puts back what the
// renames before it replaced, and the error says whether the set is as it was.
void TStaging::TData::PutInPlace(const std::function<void()>& step)
{
    for (size_t done = 0; done < entries.size(); ++done) {
        const TEntry& e = entries[done];
        if (rename(Native(e.staged).constData(), Native(e.file).constData()) != 0) {
            const QString reason = qt_error_string(errno);
            WriteFailed(e.target, reason + PutBack(done, step));
        }
        step();
    }
    for (const TFolder& folder : folders)
        if (!SyncFolder(folder.path)) {
            const QString reason = qt_error_string(errno);
            WriteFailed(folder.target,
                reason
                    + (entries.size() < 2 ? QStringLiteral("; the new file is in place")
                                          : QStringLiteral("; every file of the set is in place, new")));
        }
    step();
}

// Puts back the first done files of the set: each old file kept goes back over its target and a
// target that was new goes. The folders' lists are renamed to "back" first, so that a writer
// killed on the way is carried on back by the next sweep (one killed before finds its list
// carried forward, which the same refusal turns back). What it tells the error: nothing when no
// file was replaced, otherwise that the set is as it was or which files are left new.
QString TStaging::TData::PutBack(size_t done, const std::function<void()>& step)
{
    if (done == 0)
        return {};
    for (const TFolder& folder : folders)
        if (folder.files > 1)
            rename(Native(folder.Name(QStringLiteral("list"))).constData(),
                Native(folder.Name(QStringLiteral("back"))).constData());
    for (const TFolder& folder : folders)
        SyncFolder(folder.path);
    step();
    QStringList left;
    for (size_t i = done; i-- > 0;) {
        const TEntry& e = entries[i];
        const QByteArray file = Native(e.file);
        const bool back = e.existed
            ? !e.kept.isEmpty() && rename(Native(e.kept).constData(), file.constData()) == 0
            : unlink(file.constData()) == 0 || errno == ENOENT;
        if (!back)
            left.prepend(e.target);
        step();
    }
    for (const TFolder& folder : folders)
        SyncFolder(folder.path);
    if (left.isEmpty())
        return QStringLiteral("; the files put in place before it were put back: the set is as it was");
    return QStringLiteral("; the set is left part new: %1 could not be put back").arg(Quoted(left));
}

// Tells judges without locks that the writer lives.
void TStaging::TData::Refresh() const
{
    for (const TFolder& f : folders)
        for (const int fd : { f.lock.Get(), f.commit.Get() })
            if (fd >= 0)
                futimens(fd, nullptr);
}

// Removes what is staged and not in place (the names are the writer's own, so a name already
// renamed away is simply missing) and the old files kept, then the lists, then lets the commit
// lock go, and removes the lock file last.
void TStaging::TData::Clear()
{
    for (TFolder& f : folders) {
        for (int i = 1; i <= f.staged; ++i)
            unlink(Native(f.Name(QString::number(i))).constData());
        unlink(Native(f.Name(QStringLiteral("list"))).constData());
        unlink(Native(f.Name(QStringLiteral("back"))).constData());
        const QByteArray commit = CommitLockPath(f.path);
        if (f.commit && SameFile(f.commit.Get(), commit))
            unlink(commit.constData());
        f.commit = TFd();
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
        d->entries.push_back({ target, t.file, staged, index, false, {} });
        d->Refresh();
    }
    write(file);
    if (t.exists)
        KeepMode(file.handle(), t.old, target);
    Sync(file, target);
}

void TStaging::Commit(const std::function<void()>& between)
{
    const auto step = [&] {
        d->Refresh();
        if (between)
            between();
    };
    const std::lock_guard lock(d->mutex);
    try {
        step();
        d->LockCommits();
        d->KeepOld();
        for (TData::TFolder& folder : d->folders)
            d->List(folder, step);
        d->PutInPlace(step);
    } catch (...) {
        d->Clear();
        throw;
    }
    d->Clear();
}

bool zor::NamesAFolder(const QString& name)
{
    const QStringView last = QStringView(name).sliced(name.lastIndexOf(u'/') + 1);
    return !name.isEmpty() && (last.isEmpty() || last == u"." || last == u"..");
}

void zor::CheckFileTarget(const QString& target)
{
    if (NamesAFolder(target))
        WriteFailed(target, QStringLiteral("the name is a folder's (it ends in \"/\", \".\" or \"..\")"));
}

void zor::SaveFileBytes(const QString& path, const QByteArray& bytes)
{
    TStaging staging;
    staging.Stage(path, [&](QFileDevice& file) { WriteBytes(file, bytes, path); });
    staging.Commit();
}
