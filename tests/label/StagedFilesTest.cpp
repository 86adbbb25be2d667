// Files put in place across a kill: a writer (programs/StageAndStop.h) stopped at each point of
// a replace and killed leaves the old file whole or the new one complete, and a set of files all
// old or all new once the next staging into the folder has swept; a writer that lives keeps its
// files, in another PID namespace too; a user replaces a read-only file of their own as mv would.
// Each with the system's file locks and with a flock that fails, as on a file system without
// locks; two writers of one set put their sets in place one after the other; a set whose
// renames fail half-way is put back.

#include "kit/TempDir.h"
#include "label/Zor.StagedFiles.h"
#include "label/Zor.Vcl.h"
#include "label/programs/StageAndStop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace zor::test;
using namespace Qt::StringLiterals;

// A run of a program in a process group of its own, its standard output and error a pipe: the
// writer, or a program that runs it as another user or in another namespace. A run the test
// leaves is killed.
class TWriterRun {
public:
    // environment: variables ("NAME=value") set for the program on top of this process's.
    explicit TWriterRun(const QStringList& args, const QStringList& environment = {})
    {
        std::vector<QByteArray> native;
        for (const QString& arg : args)
            native.push_back(QFile::encodeName(arg));
        std::vector<char*> argv;
        for (QByteArray& arg : native)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
        for (const QString& variable : environment)
            system.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        std::vector<QByteArray> variables;
        for (const QString& variable : system.toStringList())
            variables.push_back(variable.toLocal8Bit());
        std::vector<char*> envp;
        for (QByteArray& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        int ends[2];
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
        fPid = fork();
        // Both sides make the group, so that it is there before either goes on.
        setpgid(fPid, fPid);
        if (fPid == 0) {
            dup2(ends[1], STDOUT_FILENO);
            dup2(ends[1], STDERR_FILENO);
            execvpe(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(ends[1]);
        fOut = ends[0];
    }
    ~TWriterRun()
    {
        if (fPid > 0 && !fEnded) {
            kill(-fPid, SIGKILL);
            waitpid(fPid, nullptr, 0);
        }
        close(fOut);
    }
    TWriterRun(const TWriterRun&) = delete;
    TWriterRun& operator=(const TWriterRun&) = delete;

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
    // Whether the program ends within the time given (it runs on, it is not stopped for it).
    bool EndsWithin(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        int status = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(fPid, &status, WNOHANG) == fPid) {
                End(status);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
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

// The writer's command line: stops, the points it stops at ("0" for none, "7,9" at two), and tag,
// what tells its files from another writer's.
QStringList Writer(const QString& stops, const QStringList& files, const QString& tag = {})
{
    const QStringList tagged = tag.isEmpty() ? QStringList() : QStringList { u"--tag"_s, tag };
    return QStringList { QStringLiteral(QUINDLE_STAGE_AND_STOP) } + tagged + QStringList { stops } + files;
}

QStringList Writer(int stop, const QStringList& files, const QString& tag = {})
{
    return Writer(QString::number(stop), files, tag);
}

// The locks a writer runs with: the system's, or a flock that fails as on a file system without
// locks (an NFS mount without its lock manager, ENOLCK; EOPNOTSUPP elsewhere).
struct TLocking {
    const char* name;
    QStringList environment; // for the programs the test runs
};

const TLocking Lockings[] = {
    { "flock", {} },
    { "ENOLCK", { QStringLiteral("LD_PRELOAD=" QUINDLE_NO_FLOCK) } },
    { "EOPNOTSUPP", { QStringLiteral("LD_PRELOAD=" QUINDLE_NO_FLOCK), u"QUINDLE_FLOCK_ERROR=EOPNOTSUPP"_s } },
};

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
    // Whose each file is: "old", the tag of the writer whose new file it is, "missing", "folder",
    // or "cut" for anything else (a file cut short, put in another's place).
    QStringList Whose(const QStringList& files, const QStringList& tags = { QString() }) const
    {
        QStringList whose;
        for (const QString& file : files) {
            const QFileInfo info(file);
            QString state = !info.exists() ? u"missing"_s : info.isDir() ? u"folder"_s : u"cut"_s;
            const QByteArray content = info.isFile() ? ReadFile(file) : QByteArray();
            if (info.isFile() && content == OldContent(file))
                state = u"old"_s;
            for (const QString& tag : tags)
                if (info.isFile() && content == NewContent(file, tag.toUtf8()))
                    state = tag;
            whose << state;
        }
        return whose;
    }
    void WriteOld(const QStringList& files)
    {
        for (const QString& file : files)
            ASSERT_TRUE(WriteFile(file, OldContent(file)));
    }
    // The next export into the folder, which sweeps what a killed writer left: with the system's
    // locks in this process, without them in a program of its own.
    void StageAnother(const TLocking& locking = Lockings[0])
    {
        if (!locking.environment.isEmpty()) {
            TWriterRun another(Writer(0, { Path(u"another.png"_s) }), locking.environment);
            EXPECT_EQ(another.Exit(), 0) << another.Read(4096).toStdString();
            return;
        }
        zor::TStagedFiles another;
        another.Stage(Path(u"another.png"_s), [](QIODevice& device) { device.write("another"); });
        another.Commit();
    }
    // Sets each file back to what Whose said it was: "old", or "missing".
    void SetBack(const QStringList& files, const QStringList& whose)
    {
        for (qsizetype i = 0; i < files.size(); ++i)
            if (whose[i] == u"old"_s)
                WriteOld({ files[i] });
            else
                QFile::remove(files[i]);
    }
    // A writer of the files tagged tag stopped at stops and then at the point where it has put the
    // first of them in place and no other; that point. The writers stopped before are killed, and
    // their files swept and set back as they were.
    std::pair<std::unique_ptr<TWriterRun>, int> StopAtFirstRename(
        const QStringList& files, const QString& tag, const TLocking& locking)
    {
        const QStringList before = Whose(files, { tag });
        QStringList first = before;
        first[0] = tag;
        for (int stop = 1; stop < 100; ++stop) {
            auto writer = std::make_unique<TWriterRun>(Writer(stop, files, tag), locking.environment);
            if (!writer->Stopped())
                break;
            if (Whose(files, { tag }) == first)
                return { std::move(writer), stop };
            writer->Kill();
            StageAnother(locking);
            SetBack(files, before);
        }
        ADD_FAILURE() << "the writer never stopped with its first file in place";
        return {};
    }
    // The old file a writer keeps while it puts the file in place: the hidden one that holds it.
    QString Kept(const QString& file) const
    {
        for (const QString& name : Hidden())
            if (ReadFile(Path(name)) == OldContent(file))
                return Path(name);
        return {};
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
// no staging file is left. So with locks and without: the sweep then judges a writer by the
// process its lock file names.
TEST_F(StagedFiles, AWriterKilledAnywhereLeavesTheOldFilesOrTheNew)
{
    for (const TLocking& locking : Lockings) {
        for (const QStringList& names :
            { QStringList { u"one.png"_s }, { u"s-1.png"_s, u"s-2.png"_s, u"s-3.png"_s } }) {
            const QStringList files = Paths(names);
            bool ended = false;
            for (int stop = 1; !ended; ++stop) {
                SCOPED_TRACE(testing::Message()
                    << locking.name << ", " << files.size() << " files, stopped at " << stop);
                WriteOld(files);
                TWriterRun writer(Writer(stop, files), locking.environment);
                ended = !writer.Stopped();
                if (ended)
                    ASSERT_EQ(writer.Exit(), 0) << writer.Read(4096).toStdString();
                else
                    writer.Kill();
                NewOnes(files); // whole, old or new, before any sweep
                StageAnother(locking);
                const int fresh = NewOnes(files);
                EXPECT_TRUE(fresh == 0 || fresh == files.size()) << fresh;
                EXPECT_TRUE(!ended || fresh == files.size()) << fresh;
                EXPECT_EQ(Hidden(), QStringList());
                ASSERT_LT(stop, 100) << "the writer never ran to its end";
            }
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
    TWriterRun run(QStringList { u"unshare"_s, u"--pid"_s, u"--fork"_s, u"--mount-proc"_s, u"sh"_s, u"-c"_s,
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

    TWriterRun replace(asNobody + Writer(0, { file }));
    EXPECT_EQ(replace.Exit(), 0) << replace.Read(4096).toStdString();
    EXPECT_EQ(ReadFile(file), NewContent(file));
    struct stat st { };
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, Nobody);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0444));

    const QString refused = Path(u"root.png"_s);
    TWriterRun write(asNobody + Writer(0, { refused }));
    EXPECT_EQ(write.Exit(), 1);
    const QString error = QString::fromLocal8Bit(write.Read(4096));
    EXPECT_TRUE(error.contains(refused) && error.contains(qt_error_string(EACCES))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(refused));
    EXPECT_EQ(Hidden(), QStringList());
}

// Where flock fails, labels are saved in both forms, over the files they replace too, and a run
// of images and a document are exported, as with locks; nothing is left beside them.
TEST_F(StagedFiles, WithoutLocksLabelsSaveAndRunsExportAndNothingIsLeft)
{
    const QString sample
        = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(u"../../examples/sample/products.json"_s);
    TZORLabelVCL original;
    original.LoadFromFile(sample);
    for (const TLocking& locking : Lockings) {
        SCOPED_TRACE(locking.name);
        const QStringList labels { Path(u"saved.json"_s), Path(u"saved.eti"_s) };
        const QStringList outputs { Path(u"run.png"_s), Path(u"run.pdf"_s) };
        for (int time = 1; time <= 2; ++time) { // a new file, then one replaced
            TWriterRun save(
                QStringList { QStringLiteral(QUINDLE_SAVE_LABEL), sample } + labels, locking.environment);
            EXPECT_EQ(save.Exit(), 0) << save.Read(4096).toStdString();
            for (const QString& output : outputs) {
                TWriterRun tool(QStringList { QStringLiteral(QUINDLE_TOOL), u"export"_s, sample, u"-q"_s,
                                    u"--scale"_s, u"0.2"_s, u"-o"_s, output },
                    locking.environment);
                EXPECT_EQ(tool.Exit(), 0) << tool.Read(4096).toStdString();
            }
        }
        for (const auto& [file, form] :
            { std::pair { labels[0], TZORExt::Json }, { labels[1], TZORExt::Binary } }) {
            const QString expected = Path(u"expected"_s);
            original.SaveToFile(expected, form);
            EXPECT_EQ(ReadFile(file), ReadFile(expected)) << file.toStdString();
            TZORLabelVCL saved;
            saved.LoadFromFile(file);
            EXPECT_EQ(saved.GetItemsCount(), original.GetItemsCount()) << file.toStdString();
        }
        for (const QString& sheet : { u"run-1.png"_s, u"run-2.png"_s })
            EXPECT_TRUE(QImageReader(Path(sheet)).canRead()) << sheet.toStdString();
        EXPECT_TRUE(ReadFile(Path(u"run.pdf"_s)).startsWith("%PDF"));
        EXPECT_EQ(Hidden(), QStringList());
    }
}

// Two writers of one set: the second, started while the first is stopped with one file of its
// set in place, waits for the first to finish its set, and then puts its own whole set in place
// over it. With locks and without.
TEST_F(StagedFiles, TwoWritersOfOneSetPutTheirSetsInPlaceOneAfterTheOther)
{
    const QStringList files = Paths({ u"t-1.png"_s, u"t-2.png"_s, u"t-3.png"_s });
    const QStringList tags { u"a"_s, u"b"_s };
    for (const TLocking& locking : Lockings) {
        SCOPED_TRACE(locking.name);
        WriteOld(files);
        const std::unique_ptr<TWriterRun> first = StopAtFirstRename(files, u"a"_s, locking).first;
        ASSERT_TRUE(first);
        TWriterRun second(Writer(0, files, u"b"_s), locking.environment);
        EXPECT_FALSE(second.EndsWithin(std::chrono::seconds(1))) << second.Read(4096).toStdString();
        EXPECT_EQ(Whose(files, tags), (QStringList { u"a"_s, u"old"_s, u"old"_s }));
        first->Continue();
        EXPECT_EQ(first->Exit(), 0);
        EXPECT_EQ(second.Exit(), 0) << second.Read(4096).toStdString();
        EXPECT_EQ(Whose(files, tags), (QStringList { u"b"_s, u"b"_s, u"b"_s }));
        EXPECT_EQ(Hidden(), QStringList());
    }
}

// A rename refused in the middle of a set (the second target turned into a folder while the
// writer is stopped with the first file in place): the first file is put back and the third,
// which was new, goes; the error names the file refused and says that the set is as it was.
// Without the old file it kept, the writer cannot put the first back and names it. Killed at any
// point after the refusal, the writer leaves the set to the next sweep, which puts it back.
TEST_F(StagedFiles, ARenameRefusedInTheMiddleOfASetPutsTheSetBack)
{
    const QStringList files = Paths({ u"u-1.png"_s, u"u-2.png"_s, u"u-3.png"_s });
    const QStringList before { u"old"_s, u"old"_s, u"missing"_s };
    const QStringList old { u"old"_s, u"folder"_s, u"missing"_s };
    const auto refuse = [&] {
        EXPECT_TRUE(QFile::remove(files[1]) && QDir().mkdir(files[1]));
        EXPECT_TRUE(WriteFile(files[1] + u"/keep"_s, "keep"));
    };
    const auto reset = [&] {
        ASSERT_TRUE(QDir(files[1]).removeRecursively());
        SetBack(files, before);
    };
    const struct {
        bool keptLost;
        QStringList whose;
        const char* said;
        int named;
    } cases[] = {
        { false, old, "put back: the set is as it was", 1 },
        { true, { u"a"_s, u"folder"_s, u"missing"_s }, "could not be put back", 0 },
    };
    for (const TLocking& locking : Lockings) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << locking.name << ", " << c.said);
            reset();
            const std::unique_ptr<TWriterRun> writer = StopAtFirstRename(files, u"a"_s, locking).first;
            ASSERT_TRUE(writer);
            refuse();
            if (c.keptLost) {
                EXPECT_TRUE(QFile::remove(Kept(files[0])));
            }
            writer->Continue();
            EXPECT_EQ(writer->Exit(), 1);
            const QString error = QString::fromLocal8Bit(writer->Read(4096));
            EXPECT_TRUE(error.contains(files[1]) && error.contains(QString::fromLatin1(c.said))
                && error.contains(u'"' + files[c.named] + u'"'))
                << error.toStdString();
            EXPECT_EQ(Whose(files, { u"a"_s }), c.whose);
            EXPECT_EQ(Hidden(), QStringList());
        }
        reset();
        const auto [probe, refused] = StopAtFirstRename(files, u"a"_s, locking);
        ASSERT_TRUE(probe);
        probe->Kill();
        StageAnother(locking);
        bool ended = false;
        for (int stop = refused + 1; !ended; ++stop) {
            SCOPED_TRACE(testing::Message() << locking.name << ", killed at " << stop);
            reset();
            TWriterRun writer(Writer(u"%1,%2"_s.arg(refused).arg(stop), files, u"a"_s), locking.environment);
            ASSERT_TRUE(writer.Stopped());
            refuse();
            writer.Continue();
            ended = !writer.Stopped();
            if (ended)
                EXPECT_EQ(writer.Exit(), 1);
            else
                writer.Kill();
            StageAnother(locking);
            EXPECT_EQ(Whose(files, { u"a"_s }), old);
            EXPECT_EQ(Hidden(), QStringList());
            ASSERT_LT(stop, refused + 100) << "the writer never ran to its end";
        }
    }
}

// Without locks, a sweep judges a writer by the record in its lock file: one of this kernel and
// PID namespace by its process (gone when no process has its number, or one that started at
// another time), any other by the age of its lock file, which a live writer keeps refreshing.
// The folder's commit lock of a gone writer is taken over the same way.
TEST_F(StagedFiles, WithoutLocksASweepJudgesAWriterByItsRecord)
{
    const QByteArray boot = ReadFile(u"/proc/sys/kernel/random/boot_id"_s).trimmed();
    struct stat ns { };
    ASSERT_EQ(stat("/proc/self/ns/pid", &ns), 0);
    const QByteArray here = boot + ' ' + QByteArray::number(quint64(ns.st_ino)) + ' ';
    const QByteArray self = ReadFile(u"/proc/self/stat"_s);
    const QByteArray start = self.mid(self.lastIndexOf(')') + 2).split(' ').value(19);
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const QByteArray pid = QByteArray::number(getpid());
    const QByteArray elsewhere = "0 0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0 4026531836 1 1\n";
    constexpr int Day = 86400;
    const struct {
        const char* what;
        QByteArray record;
        int age; // seconds
        bool swept;
    } cases[] = {
        { "a process of this kernel that is gone", "0 " + here + QByteArray::number(gone) + " 1\n", 0, true },
        { "a process of this kernel that runs", "0 " + here + pid + ' ' + start + '\n', 2 * Day, false },
        { "another process of the same number", "0 " + here + pid + " 1\n", 0, true },
        { "a writer elsewhere, refreshed", elsewhere, 60, false },
        { "a writer elsewhere, not refreshed for two days", elsewhere, 2 * Day, true },
        { "another PID namespace, refreshed", "0 " + boot + " 1 1 1\n", 0, false },
    };
    const QString token = u".stage-0123456789abcdef."_s;
    const QStringList files { token + u"1"_s, token + u"lock"_s };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(Path(files[0]), "staged"));
        ASSERT_TRUE(WriteFile(Path(files[1]), c.record));
        // A gone writer holding the folder's commit lock too (a live one would be waited for).
        const QString lock = u".stage-commit"_s;
        if (c.swept) {
            ASSERT_TRUE(WriteFile(Path(lock), c.record));
        }
        for (const QString& name : { files[1], lock }) {
            const timespec times[2] = { { 0, UTIME_OMIT }, { time(nullptr) - c.age, 0 } };
            utimensat(AT_FDCWD, QFile::encodeName(Path(name)).constData(), times, 0);
        }
        StageAnother();
        EXPECT_EQ(Hidden(), c.swept ? QStringList() : files);
        for (const QString& name : files)
            QFile::remove(Path(name));
    }
}
