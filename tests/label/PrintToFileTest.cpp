// Printing into a file writes it as saves and exports write theirs: a job that cannot write the
// whole document (a full file system, a file-size limit) ends Failed saying why and leaves the
// file that was there byte for byte; past a file-size limit the process goes on, where the
// system would end it with SIGXFSZ.

#include "common/SmallDisk.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Documents.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Print.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using namespace zor::test;

constexpr int Sheets = 40;

// A run of Sheets labels of 60 x 40 mm, one a sheet, each with a count and a line of text:
// its PDF takes far more than the few kilobytes the tests leave it.
void MakeRun(TZORLabelVCL& label)
{
    TZORMeasure& m = label.Measure();
    m.SetPaperWidth(60000);
    m.SetPaperHeight(40000);
    m.SetWidth(60000);
    m.SetHeight(40000);
    m.SetLabelName(QStringLiteral("Run"));
    label.PrintInfo().SetLabs(Sheets);
    ASSERT_NE(label.Data().AddCounter(QStringLiteral("n")), nullptr);
    TZORText* number = label.AddBaseText(5000, 5000);
    number->SetFillType(2);
    number->SetFillName(QStringLiteral("n"));
    label.AddBaseText(5000, 20000)->SetText(QStringLiteral("The quick brown fox jumps over the lazy dog"));
}

// What was in the file before the job: 20,000 bytes that are no PDF.
QByteArray OldFile()
{
    QByteArray bytes(20000, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes;
}

struct TProgramRun {
    int exitCode = -1;
    bool crashed = true; // ended by a signal
    QString out;
    QString err;
};

class PrintToFile : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        MakeRun(label);
    }
    // The files of the test's folder, hidden ones (staging files) too.
    QStringList Files() const { return QDir(DirPath()).entryList(QDir::Files | QDir::Hidden); }
    // A program built beside the tests, or by its path from there (the tool).
    static QString Program(const char* relative)
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(relative));
    }
    // Runs program with args, its files no larger than fileLimit bytes and SIGXFSZ as the system
    // leaves it (it ends the process), as a user's ulimit -f does.
    static TProgramRun RunLimited(const QString& program, const QStringList& args, rlim_t fileLimit)
    {
        QProcess p;
        p.setChildProcessModifier([fileLimit] {
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = fileLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, SIG_DFL);
        });
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return { p.exitCode(), p.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()) };
    }

    TZORLabelVCL label;
};

// Under a file-size limit the job cannot write the document: it fails, saying why, and the file
// stays as it was, without a staging file beside it; without the limit the next job writes it.
TEST_F(PrintToFile, AJobThatCannotWriteTheFileKeepsTheOldOneAndSaysWhy)
{
    const QString pdf = Path(QStringLiteral("print.pdf"));
    ASSERT_TRUE(WriteFile(pdf, OldFile()));
    label.SetPrintFileName(pdf);
    {
        const FileSizeLimit limit(8192);
        label.Print();
        label.WaitForPrint();
    }
    const TZORPrintOutcome outcome = label.GetLastPrintOutcome();
    EXPECT_EQ(outcome.status, TZORPrintStatus::Failed);
    EXPECT_EQ(outcome.error,
        QStringLiteral("Cannot save the file \"%1\"").arg(pdf) + FileSizeLimit::ReasonEnding());
    EXPECT_EQ(ReadFile(pdf), OldFile());
    EXPECT_EQ(Files(), QStringList { QStringLiteral("print.pdf") });

    label.Print();
    label.WaitForPrint();
    EXPECT_EQ(label.GetLastPrintOutcome().status, TZORPrintStatus::Printed);
    EXPECT_EQ(PdfPageCount(pdf), Sheets);
    EXPECT_TRUE(PdfText(pdf, Sheets).contains(QStringLiteral("quick brown fox")));
    EXPECT_EQ(Files(), QStringList { QStringLiteral("print.pdf") });
}

// A PDF writer that refuses a step of the document fails the job as the file's error, no printer
// taking part; the pages of a printer keep the printer's refusals.
TEST_F(PrintToFile, AStepTheWriterRefusesIsTheFilesError)
{
    const QString pdf = Path(QStringLiteral("refused.pdf"));
    QPdfWriter writer(pdf);
    const zor::TPagedPages printer(writer);
    const zor::TPdfFilePages file(writer, pdf);
    const struct {
        zor::TPageStep step;
        const char* printer;
        const char* file;
    } steps[] = {
        { zor::TPageStep::Begin, "The printer refused the job", "the PDF writer cannot start the document" },
        { zor::TPageStep::NewPage, "The printer refused a new page", "the PDF writer cannot add a page" },
        { zor::TPageStep::End, "The printer did not take the job",
            "the PDF writer cannot finish the document" },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.printer);
        EXPECT_EQ(printer.Refused(s.step).Message(), QString::fromUtf8(s.printer));
        EXPECT_EQ(file.Refused(s.step).Message(),
            QStringLiteral("Cannot save the file \"%1\": %2").arg(pdf, QString::fromUtf8(s.file)));
    }

    // A writer that cannot open its file refuses to start the document.
    const QString unwritable = Path(QStringLiteral("no folder/print.pdf"));
    QPdfWriter cannot(unwritable);
    zor::TPdfFilePages pages(cannot, unwritable);
    label.CheckPrintData();
    EXPECT_EQ(ErrorOf([&] { zor::PrintSheets(label, pages); }),
        QStringLiteral("Cannot save the file \"%1\": the PDF writer cannot start the document")
            .arg(unwritable));
    EXPECT_FALSE(QFileInfo::exists(unwritable));
}

// A file system that fills up during the job, in a mount namespace of its own: the job fails
// with the system's reason and the old file is there byte for byte, nothing beside it.
TEST_F(PrintToFile, AFullFileSystemKeepsTheOldFile)
{
    const QString program = Program("quindle_save_label");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "not built: " << program.toStdString();
    const QString labelFile = Path(QStringLiteral("run.json"));
    label.SaveToFile(labelFile, TZORExt::Json);
    const QString old = Path(QStringLiteral("old.pdf"));
    ASSERT_TRUE(WriteFile(old, OldFile()));
    const QString small = Path(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(small));
    const zor::test::TSmallDiskRun run = zor::test::RunOnASmallDisk(small, 48,
        QStringLiteral("cp \"$4\" \"$1/print.pdf\"; \"$2\" \"$3\" \"$1/print.pdf\"; echo \"exit $?\"; "
                       "ls -A \"$1\"; cmp -s \"$4\" \"$1/print.pdf\" && echo same"),
        { program, labelFile, old });
    if (!run.ran)
        GTEST_SKIP() << "no mount namespace here: " << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("exit 1\nprint.pdf\nsame\n")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("Cannot save the file \"%1/print.pdf\": No space left on device").arg(small)))
        << run.err.toStdString();
}

// Past a file-size limit (ulimit -f) the system would end the process with SIGXFSZ: the print
// job and the export fail instead, saying why, the process exits as it does for any failure, and
// the old file stays.
TEST_F(PrintToFile, PastAFileSizeLimitTheProcessGoesOn)
{
    const QString labelFile = Path(QStringLiteral("run.json"));
    label.SaveToFile(labelFile, TZORExt::Json);
    const QString pdf = Path(QStringLiteral("print.pdf"));
    const struct {
        const char* program;
        QStringList args;
    } runs[] = {
        { "quindle_save_label", { labelFile, pdf } },
        { "../examples/quindle", { QStringLiteral("export"), labelFile, QStringLiteral("-o"), pdf } },
    };
    for (const auto& run : runs)
        if (!QFileInfo::exists(Program(run.program)))
            GTEST_SKIP() << "not built: " << Program(run.program).toStdString();
    for (const auto& run : runs) {
        SCOPED_TRACE(run.program);
        ASSERT_TRUE(WriteFile(pdf, OldFile()));
        const TProgramRun ran = RunLimited(Program(run.program), run.args, 8192);
        EXPECT_FALSE(ran.crashed) << "ended by a signal";
        EXPECT_EQ(ran.exitCode, 1) << ran.err.toStdString();
        EXPECT_TRUE(ran.err.contains(
            QStringLiteral("Cannot save the file \"%1\"").arg(pdf) + FileSizeLimit::ReasonEnding()))
            << ran.err.toStdString();
        EXPECT_EQ(ReadFile(pdf), OldFile());
        EXPECT_EQ(Files(), (QStringList { QStringLiteral("print.pdf"), QStringLiteral("run.json") }));
    }
}

} // namespace
