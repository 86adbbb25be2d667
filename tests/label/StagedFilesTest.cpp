// Files put in place across a kill: a writer (programs/StageAndStop.h) stopped at each point of
// a replace and killed leaves the old file whole or the new one complete, and a set of files all
// old or all new once the next staging into the folder has swept; a writer that lives keeps its
// files, in another PID namespace too; a user replaces a read-only file of their own as mv would.

#include "kit/TempDir.h"
#include "label/Zor.StagedFiles.h"
#include "label/programs/StageAndStop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace zor::test;
using namespace Qt::StringLiterals;

// A run of a program in a process group of its own, its standard output and error a pipe: the
// writer, or a program that runs it as another user or in another namespace. A run the test
// leaves is killed.
class TRun {
public:
    explicit TRun(const QStringList& args)
    {
        std::vector<QByteArray> native;
        for (const QString& arg : args)
            native.push_back(QFile::encodeName(arg));
        std::vector<char*> argv;
        for (QByteArray& arg : native)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int ends[2];
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
        fPid = fork();
        // Both sides make the group, so that it is there before either goes on.
        setpgid(fPid, fPid);
        if (fPid == 0) {
            dup2(ends[1], STDOUT_FILENO);
            dup2(ends[1], STDERR_FILENO);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(ends[1]);
        fOut = ends[0];
    }
    ~TRun()
    {
        if (fPid > 0 && !fEnded) {
            kill(-fPid, SIGKILL);
            waitpid(fPid, nullptr, 0);
        }
        close(fOut);
    }
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;

    // Waits until the program stops itself or ends: true when it stopped.
    bool Stopped()
    {
        int status = 0;
        EXPECT_EQ(waitpid(fPid, &status, WUNTRACED), fPid);
        if (WIFSTOPPED(status))
            return true;
        End(status);
        return false;
    }
    // Kills the program, which is to stop first.
    void Kill()
    {
        kill(-fPid, SIGKILL);
        int status = 0;
        EXPECT_EQ(waitpid(fPid, &status, 0), fPid);
        fEnded = true;
    }
    // Lets the program that stopped go on.
    void Continue() { kill(-fPid, SIGCONT); }
    // Waits for the program's end: its exit status, -1 when a signal ended it.
    int Exit()
    {
        int status = 0;
        if (!fEnded && waitpid(fPid, &status, 0) == fPid)
            End(status);
        return fExit;
    }
    // Reads what the program wrote until it stops itself (the writer's one byte) or ends.
    QByteArray Read(qsizetype bytes)
    {
        QByteArray out;
        char buffer[4096];
        for (ssize_t n = 0; out.size() < bytes && (n = read(fOut, buffer, sizeof buffer)) > 0;)
            out.append(buffer, n);
        return out;
    }

private:
    void End(int status)
    {
        fEnded = true;
        fExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t fPid = -1;
    int fOut = -1;
    bool fEnded = false;
    int fExit = -1;
};

QStringList Writer(int stop, const QStringList& files)
{
    return QStringList { QStringLiteral(QUINDLE_STAGE_AND_STOP), QString::number(stop) } + files;
}

QByteArray OldContent(const QString& file)
{
    return "old " + file.toUtf8();
}

class StagedFiles : public TempDirTest {
protected:
    QStringList Paths(const QStringList& names) const
    {
        QStringList paths;
        for (const QString& name : names)
            paths << Path(name);
        return paths;
    }
    // The hidden files of the folder: staging files left behind.
    QStringList Hidden() const { return QDir(DirPath()).entryList({ u".*"_s }, QDir::Files | QDir::Hidden); }
    // How many of the files are new; fails the test for a file neither old whole nor new complete.
    int NewOnes(const QStringList& files) const
    {
        int fresh = 0;
        for (const QString& file : files) {
            const QByteArray content = ReadFile(file);
            EXPECT_TRUE(content == OldContent(file) || content == NewContent(file))
                << file.toStdString() << ": " << content.size() << " bytes";
            fresh += content == NewContent(file);
        }
        return fresh;
    }
    // The next export into the folder, which sweeps what a killed writer left.
    void StageAnother()
    {
        zor::TStagedFiles another;
        another.Stage(Path(u"another.png"_s), [](QIODevice& device) { device.write("another"); });
        another.Commit();
    }
    void SetOwner(const QString& path, mode_t mode)
    {
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), Nobody, Nobody), 0);
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
    }

    static constexpr uid_t Nobody = 65534;
};

} // namespace

// The writer replaces one file, then a set of three, and is killed at each point it stops at in
// turn (half of a file written, each step of the commit) until it runs to its end. Every file is
// always whole, old or new; once the next staging has swept, the set is all old or all new and
// no staging file is left.
TEST_F(StagedFiles, AWriterKilledAnywhereLeavesTheOldFilesOrTheNew)
{
    for (const QStringList& names :
        { QStringList { u"one.png"_s }, { u"s-1.png"_s, u"s-2.png"_s, u"s-3.png"_s } }) {
        const QStringList files = Paths(names);
        bool ended = false;
        for (int stop = 1; !ended; ++stop) {
            SCOPED_TRACE(testing::Message() << files.size() << " files, stopped at " << stop);
            for (const QString& file : files)
                ASSERT_TRUE(WriteFile(file, OldContent(file)));
            TRun writer(Writer(stop, files));
            ended = !writer.Stopped();
            if (ended)
                ASSERT_EQ(writer.Exit(), 0);
            else
                writer.Kill();
            NewOnes(files); // whole, old or new, before any sweep
            StageAnother();
            const int fresh = NewOnes(files);
            EXPECT_TRUE(fresh == 0 || fresh == files.size()) << fresh;
            EXPECT_TRUE(!ended || fresh == files.size()) << fresh;
            EXPECT_EQ(Hidden(), QStringList());
            ASSERT_LT(stop, 100) << "the writer never ran to its end";
        }
    }
}

// A writer in another PID namespace (another container sharing the folder) whose process ID is
// no process here keeps its staging files while another writer stages into the folder; let go
// on, it puts its files in place.
TEST_F(StagedFiles, AWriterInAnotherPidNamespaceKeepsItsFiles)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a PID namespace of its own needs root";
    pid_t unused = 300;
    while (unused < 32768 && (kill(unused, 0) == 0 || errno != ESRCH))
        ++unused;
    const QStringList files = Paths({ u"a.png"_s, u"b.png"_s });
    // The namespace's next process (the writer) gets the ID unused; it sees its own namespace in
    // /proc (as a sanitizer's leak check reads it).
    TRun run(QStringList { u"unshare"_s, u"--pid"_s, u"--fork"_s, u"--mount-proc"_s, u"sh"_s, u"-c"_s,
                 u"echo \"$1\" > /proc/sys/kernel/ns_last_pid && shift && \"$@\"; exit $?"_s, u"sh"_s,
                 QString::number(unused - 1) }
        + Writer(files.size() + 1, files));
    const QByteArray told = run.Read(1);
    if (told.startsWith("unshare:"))
        GTEST_SKIP() << "no PID namespace here: " << told.toStdString();
    ASSERT_EQ(told, "s") << run.Read(4096).toStdString();
    const QStringList staged = Hidden();
    ASSERT_FALSE(staged.isEmpty());

    StageAnother();
    EXPECT_EQ(Hidden(), staged);
    run.Continue();
    EXPECT_EQ(run.Exit(), 0) << run.Read(4096).toStdString();
    EXPECT_EQ(NewOnes(files), files.size());
    EXPECT_EQ(Hidden(), QStringList());
}

// Run as a normal user (nobody): a read-only file of their own is replaced, as mv would, and
// stays read-only; a file in a folder they may not write is refused, naming it and why.
TEST_F(StagedFiles, AUserReplacesTheirReadOnlyFileAndIsToldWhatIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "running the writer as another user needs root";
    ASSERT_EQ(chmod(QFile::encodeName(DirPath()).constData(), 0755), 0);
    const QString folder = Path(u"theirs"_s), file = folder + u"/label.png"_s;
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(WriteFile(file, OldContent(file)));
    SetOwner(folder, 0755);
    SetOwner(file, 0444);
    const QStringList asNobody { u"setpriv"_s, u"--reuid=%1"_s.arg(Nobody), u"--regid=%1"_s.arg(Nobody),
        u"--clear-groups"_s };

    TRun replace(asNobody + Writer(0, { file }));
    EXPECT_EQ(replace.Exit(), 0) << replace.Read(4096).toStdString();
    EXPECT_EQ(ReadFile(file), NewContent(file));
    struct stat st { };
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0444));

    const QString refused = Path(u"root.png"_s);
    TRun write(asNobody + Writer(0, { refused }));
    EXPECT_EQ(write.Exit(), 1);
    const QString error = QString::fromLocal8Bit(write.Read(4096));
    EXPECT_TRUE(error.contains(refused) && error.contains(qt_error_string(EACCES))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(refused));
    EXPECT_EQ(Hidden(), QStringList());
}
