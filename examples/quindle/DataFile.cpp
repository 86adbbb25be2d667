#include "DataFile.h"

#include "rtl/Zor.Data.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.GivenFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The signals that end the tool by default and that it can catch: from a terminal, a shell or a
// process manager, and from the limits a run can meet (SIGXFSZ, as the copy grows).
constexpr int EndingSignals[] = { SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2,
    SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF };

// The file a signal removes, encoded before any signal can come: a handler may only call what is
// safe in a signal, which excludes encoding a QString.
char gRemoved[PATH_MAX];
volatile sig_atomic_t gArmed = 0;

extern "C" void RemoveAndEnd(int signal)
{
    if (gArmed)
        ::unlink(gRemoved);
    // Ended as the signal says: the shell sees the tool killed by it.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// While it lives, a signal that would end the tool removes the file first, then ends it as that
// signal does. A signal the tool was started ignoring (SIGHUP under nohup) or handles otherwise
// keeps what it had. One at a time.
class TRemovedOnSignal {
public:
    explicit TRemovedOnSignal(const QByteArray& name)
    {
        std::memcpy(gRemoved, name.constData(), size_t(name.size()) + 1);
        gArmed = 1;
        struct sigaction removal { };
        removal.sa_handler = RemoveAndEnd;
        sigemptyset(&removal.sa_mask);
        for (const int signal : EndingSignals) {
            struct sigaction before { };
            if (::sigaction(signal, nullptr, &before) == 0 && !(before.sa_flags & SA_SIGINFO)
                && before.sa_handler == SIG_DFL && ::sigaction(signal, &removal, nullptr) == 0)
                fReplaced.push_back({ signal, before });
        }
    }
    ~TRemovedOnSignal()
    {
        for (const auto& [signal, before] : fReplaced)
            ::sigaction(signal, &before, nullptr);
        gArmed = 0;
    }
    TRemovedOnSignal(const TRemovedOnSignal&) = delete;
    TRemovedOnSignal& operator=(const TRemovedOnSignal&) = delete;

private:
    struct TReplaced {
        int signal;
        struct sigaction before;
    };
    std::vector<TReplaced> fReplaced;
};

// While it lives, the signals that end the tool wait: one that comes meanwhile is delivered when it
// ends. The tool has one thread while it reads its data, so holding them in it holds them.
class TEndingSignalsHeld {
public:
    TEndingSignalsHeld()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : EndingSignals)
            sigaddset(&ending, signal);
        ::pthread_sigmask(SIG_BLOCK, &ending, &fBefore);
    }
    ~TEndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &fBefore, nullptr); }
    TEndingSignalsHeld(const TEndingSignalsHeld&) = delete;
    TEndingSignalsHeld& operator=(const TEndingSignalsHeld&) = delete;

private:
    sigset_t fBefore;
};

// The name that opens the open file anew, through /proc; empty where there is no /proc (a chroot,
// a sandbox) or the name leads elsewhere.
QString ReopenName(int fd)
{
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(fd);
    const int again = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (again < 0)
        return {};
    struct stat opened { };
    struct stat reopened { };
    const bool same = ::fstat(fd, &opened) == 0 && ::fstat(again, &reopened) == 0
        && opened.st_dev == reopened.st_dev && opened.st_ino == reopened.st_ino;
    ::close(again);
    return same ? QString::fromLatin1(name) : QString();
}

// True when the name leads to the tool's standard input and that is a socket, which no open
// reads (ENXIO): a process manager hands a socket as standard input, where a shell hands a pipe.
bool IsStandardInputSocket(const QString& name)
{
    struct stat named { };
    struct stat input { };
    return ::fstat(STDIN_FILENO, &input) == 0 && S_ISSOCK(input.st_mode)
        && ::stat(QFile::encodeName(name).constData(), &named) == 0 && named.st_dev == input.st_dev
        && named.st_ino == input.st_ino;
}

// Waits until the descriptor has bytes, or its writer has gone.
void AwaitBytes(int fd)
{
    pollfd first { fd, POLLIN, 0 };
    while (::poll(&first, 1, -1) < 0 && errno == EINTR) { }
}

} // namespace

namespace zor::tool {

// The private copy of data that can be read once. It has no name: it is made without one
// (O_TMPFILE) and the run opens it anew through /proc (/proc/self/fd/N), so that nothing of it
// stays however the tool ends, SIGKILL included. Where that cannot be (no /proc, a temporary
// folder whose file system makes no file without a name) the copy is named in the temporary
// folder and removed when it is no longer needed, and by any signal that ends the tool first.
class TSpool {
public:
    explicit TSpool(const QString& given)
        : fGiven(given)
    {
        const QByteArray folder = QFile::encodeName(QDir::tempPath());
        fFd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fFd >= 0) {
            fPath = ReopenName(fFd);
            if (!fPath.isEmpty())
                return;
            ::close(fFd);
        }
        QByteArray name = folder + "/quindle-data-XXXXXX.csv";
        // A signal that comes between the making of the copy and the arming of its removal waits
        // for the arming.
        const TEndingSignalsHeld held;
        fFd = ::mkostemps(name.data(), 4, O_CLOEXEC);
        if (fFd < 0)
            throw Unkept();
        fRemoval.emplace(name);
        fName = name;
        fPath = QFile::decodeName(name);
    }
    ~TSpool()
    {
        ::close(fFd);
        if (!fName.isEmpty())
            ::unlink(fName.constData());
    }
    TSpool(const TSpool&) = delete;
    TSpool& operator=(const TSpool&) = delete;

    const QString& Path() const { return fPath; }

    // Copies what the source gives until it ends.
    void Fill(int source)
    {
        // A FIFO opened before its writer reads as ended: wait for its first bytes, or for its
        // writer to come and go. A descriptor handed over as non-blocking is waited on as well.
        AwaitBytes(source);
        std::vector<char> block(SpoolBlock);
        for (;;) {
            const ssize_t n = ::read(source, block.data(), block.size());
            if (n == 0)
                return;
            if (n > 0)
                Write(block.data(), size_t(n));
            else if (errno == EAGAIN || errno == EWOULDBLOCK)
                AwaitBytes(source);
            else if (errno != EINTR)
                throw EZORError(
                    QStringLiteral("Cannot read the data \"%1\": %2").arg(fGiven, qt_error_string(errno)));
        }
    }

private:
    static constexpr size_t SpoolBlock = 64 * 1024;

    EZORError Unkept() const
    {
        return EZORError(QStringLiteral("The data \"%1\" cannot be kept for the run: %2")
                             .arg(fGiven, qt_error_string(errno)));
    }
    void Write(const char* bytes, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::write(fFd, bytes, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw Unkept();
            bytes += n;
            size -= size_t(n);
        }
    }

    QString fGiven;
    int fFd = -1;
    QString fPath;
    QByteArray fName; // the named copy's, removed with this
    std::optional<TRemovedOnSignal> fRemoval;
};

TDataFile::TDataFile(const QString& given)
    : fGiven(zor::AbsoluteName(given))
    , fPath(fGiven)
{
    zor::TOpenedFile opened = zor::OpenGivenFile(fGiven, zor::TReadable::FilesAndPipes);
    if (opened.fault == zor::TOpenFault::NotAFile)
        throw EZORError(QStringLiteral("The data \"%1\" is neither a file nor a pipe (a folder or a device)")
                            .arg(fGiven));
    if (opened.fault == zor::TOpenFault::Unopened && IsStandardInputSocket(fGiven)) {
        Spool(STDIN_FILENO);
        return;
    }
    const std::unique_ptr<QFile> file = zor::OpenedOrRaise(fGiven, std::move(opened));
    if (file->isSequential())
        Spool(file->handle());
}

TDataFile::~TDataFile() = default;

QString TDataFile::Named(QString message) const
{
    return fSpool ? message.replace(fPath, fGiven) : message;
}

void TDataFile::Spool(int source)
{
    fSpool = std::make_unique<TSpool>(fGiven);
    fPath = fSpool->Path();
    fSpool->Fill(source);
}

} // namespace zor::tool
