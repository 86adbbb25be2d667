// The command-line tool says what it wrote, and takes only the options that change what it
// writes: each other one is refused as a mistake in the call.

#include "kit/Documents.h"
#include "kit/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zor::test;

// One run of the tool: the exit code starts at -1 so a run that never reported one cannot pass a
// check for 0, 1 or 2, and out and err hold standard output and standard error decoded as UTF-8.
struct TToolRun {
    int exitCode = -1;
    QString out, err;
};

// Each test gets its own temporary directory from TempDirTest. SetUp finds the built tool and the
// sample folder, Tool runs one command line, and Written lists what ended up in the directory, so
// a test can prove what a run wrote and what it did not.
class ToolOptions : public TempDirTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that DirPath and Path already name this test's directory
        // before any file is written there.
        TempDirTest::SetUp();
        const QDir build(QCoreApplication::applicationDirPath());
        // The tool is looked for relative to the test binary's folder, one level up under
        // examples, so the test binary and the tool must come from the same build tree.
        fTool = build.filePath(QStringLiteral("../examples/quindle"));
        // ASSERT ends the test here and names the path tried, so a missing build is not reported
        // as wrong output.
        ASSERT_TRUE(QFileInfo::exists(fTool)) << "the tool is not built: " << fTool.toStdString();
        // The samples are found from this source file's own location through __FILE__, and the
        // path keeps its trailing slash because Sample appends a bare file name to it.
        fSample
            = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../examples/sample/"));
    }
    // The bundled sample label "products.json", or another file of the samples.
    QString Sample(const char* name = "products.json") const { return fSample + QString::fromLatin1(name); }
    // Runs the tool without a shell, so arguments such as paths need no quoting, and waits at most
    // 60 seconds. A timeout is counted as a failure, but the exit code and output read so far are
    // still returned.
    TToolRun Tool(const QStringList& args) const
    {
        QProcess p;
        p.start(fTool, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError()) };
    }
    // Hidden files are listed too, so any extra file a run leaves in the directory makes a
    // comparison of this list fail.
    QStringList Written() const { return QDir(DirPath()).entryList(QDir::Files | QDir::Hidden); }

private:
    QString fTool, fSample;
};

// Data that makes no labels (a CSV file of its header alone) writes nothing: the tool says why
// and exits with 1, as for any data the work cannot use, for every form of export and for print.
TEST_F(ToolOptions, DataWithoutRecordsWritesNothingAndSaysWhy)
{
    const QString header = Path(QStringLiteral("header.csv"));
    // A file with only the header line is valid CSV but holds no records, so the sample label gets
    // no labels from it.
    ASSERT_TRUE(WriteFile(header, "name,price,code\n"));
    const QString x = QStringLiteral("export");
    // The calls cover PDF, PNG one file per sheet, fitted PNG, and XPS of one sheet. The --data
    // option is added to each of them below.
    const std::vector<QStringList> calls = {
        { x, Sample(), QStringLiteral("-o"), Path(QStringLiteral("none.pdf")) },
        { x, Sample(), QStringLiteral("-o"), Path(QStringLiteral("none.png")) },
        { x, Sample(), QStringLiteral("-o"), Path(QStringLiteral("none.png")), QStringLiteral("--fit") },
        { x, Sample(), QStringLiteral("-o"), Path(QStringLiteral("none.xps")), QStringLiteral("--sheet"),
            QStringLiteral("1") },
    };
    for (const QStringList& call : calls) {
        SCOPED_TRACE(call.join(QLatin1Char(' ')).toStdString());
        const TToolRun run = Tool(call + QStringList { QStringLiteral("--data"), header });
        // The run must exit with 1, put the reason on standard error with the data file's path
        // filled in, and print nothing on standard output.
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
        EXPECT_EQ(run.err,
            QStringLiteral(
                "quindle: error: The run has no labels: the data set \"CSV file\" (%1) has no records.\n")
                .arg(header));
        EXPECT_EQ(run.out, QString());
    }
    // Only the header file is left, so no call wrote an output file, not even an empty one.
    EXPECT_EQ(Written(), QStringList { QStringLiteral("header.csv") });
}

// What the tool says it wrote: the files, and the labels in them, one label said as one.
TEST_F(ToolOptions, TheCountsSayWhatWasWritten)
{
    const QString one = Path(QStringLiteral("one.json"));
    // A label of one item whose two points coincide, used for the singular "1 label".
    ASSERT_TRUE(WriteFile(
        one, R"({ "Items": [ { "Type": 10, "Text": "Hello", "Points": [[5000, 5000], [5000, 5000]] } ] })"));
    // The sample makes 40 labels. With --dpi 20, s.png is split into s-1.png and s-2.png for its 2
    // sheets, and --sheet 2 writes only the second sheet, which holds 16 of them.
    const struct {
        QStringList args;
        QString says;
    } table[] = {
        { { Sample(), QStringLiteral("-o"), Path(QStringLiteral("all.pdf")) },
            QStringLiteral("wrote %1, 40 labels\n").arg(Path(QStringLiteral("all.pdf"))) },
        { { Sample(), QStringLiteral("-o"), Path(QStringLiteral("s.png")), QStringLiteral("--dpi"),
              QStringLiteral("20") },
            QStringLiteral("wrote %1 to %2 (2 sheets), 40 labels\n")
                .arg(Path(QStringLiteral("s-1.png")), Path(QStringLiteral("s-2.png"))) },
        { { Sample(), QStringLiteral("-o"), Path(QStringLiteral("two.gif")), QStringLiteral("--sheet"),
              QStringLiteral("2"), QStringLiteral("--dpi"), QStringLiteral("20") },
            QStringLiteral("wrote %1, 16 labels\n").arg(Path(QStringLiteral("two.gif"))) },
        { { one, QStringLiteral("-o"), Path(QStringLiteral("one.pdf")) },
            QStringLiteral("wrote %1, 1 label\n").arg(Path(QStringLiteral("one.pdf"))) },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // Every row is an export, so the command name is put in front of its arguments here.
        const TToolRun run = Tool(QStringList { QStringLiteral("export") } + c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, c.says);
    }
}

// An option that would change nothing in what the command writes is a mistake in the call (exit
// 2, nothing written), as --dpi for a document already was; the options of the format are taken.
TEST_F(ToolOptions, AnOptionThatChangesNothingIsRefused)
{
    // The --separator case shows that acceptance depends on the label: with this file the option
    // is refused, while with the sample it is taken further down.
    const QString plain = Path(QStringLiteral("plain.json"));
    ASSERT_TRUE(WriteFile(plain,
        R"({ "Items": [ { "Type": 10, "Text": "Hello", "Points": [[5000, 5000], [5000, 5000]] } ] })"));
    const QString x = QStringLiteral("export");
    const QString o = QStringLiteral("-o");
    const QString p = QStringLiteral("print");
    const struct {
        QStringList args;
        const char* says;
    } refused[] = {
        { { x, Sample(), o, Path(QStringLiteral("t.pdf")), QStringLiteral("--transparent") },
            "--transparent is for PNG and GIF images" },
        { { x, Sample(), o, Path(QStringLiteral("t.jpg")), QStringLiteral("--transparent") },
            "--transparent is for PNG and GIF images" },
        { { x, Sample(), o, Path(QStringLiteral("t.bmp")), QStringLiteral("--transparent") },
            "--transparent is for PNG and GIF images" },
        { { x, Sample(), o, Path(QStringLiteral("q.pdf")), QStringLiteral("--quality"),
              QStringLiteral("50") },
            "--quality is for JPEG images" },
        { { x, Sample(), o, Path(QStringLiteral("q.png")), QStringLiteral("--quality"),
              QStringLiteral("50") },
            "--quality is for JPEG images" },
        { { x, plain, o, Path(QStringLiteral("s.pdf")), QStringLiteral("--separator"), QStringLiteral(";") },
            "--separator: the label" },
        { { x, Sample(), o, Path(QStringLiteral("r.pdf")), QStringLiteral("--printer"),
              QStringLiteral("any") },
            "--printer is for print" },
        { { x, Sample(), o, Path(QStringLiteral("r.pdf")), QStringLiteral("--reference") },
            "--reference is for fields" },
        { { p, Sample(), QStringLiteral("-p"), QStringLiteral("any"), QStringLiteral("--sheet"),
              QStringLiteral("2") },
            "--sheet is for export" },
        { { p, Sample(), QStringLiteral("-p"), QStringLiteral("any"), o, Path(QStringLiteral("p.pdf")) },
            "--output is for export" },
        { { QStringLiteral("printers"), QStringLiteral("--data"), Path(QStringLiteral("d.csv")) },
            "--data is for export and print" },
        { { QStringLiteral("fields"), QStringLiteral("Arc"), QStringLiteral("--fit") },
            "--fit is for export" },
        { { QStringLiteral("--dpi"), QStringLiteral("300") }, "--dpi is for export" },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TToolRun run = Tool(c.args);
        // A refused call exits with 2, and its message starts with the tool's name and then the
        // reason, so the check compares only that prefix.
        EXPECT_EQ(run.exitCode, 2) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("quindle: ") + QString::fromUtf8(c.says)))
            << run.err.toStdString();
    }
    // Only plain.json is left, so none of the refused calls wrote anything before refusing.
    EXPECT_EQ(Written(), QStringList { QStringLiteral("plain.json") });

    // Where they serve, the same options are taken.
    const std::vector<QStringList> taken = {
        { x, plain, o, Path(QStringLiteral("t.png")), QStringLiteral("--transparent") },
        { x, plain, o, Path(QStringLiteral("t.gif")), QStringLiteral("--transparent") },
        { x, plain, o, Path(QStringLiteral("q.jpg")), QStringLiteral("--quality"), QStringLiteral("50") },
        { x, Sample(), o, Path(QStringLiteral("s.pdf")), QStringLiteral("--separator"), QStringLiteral(",") },
    };
    for (const QStringList& args : taken) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const TToolRun run = Tool(args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // In every taken call the arguments are the command, the label, -o and the output path, so
        // args[3] is the file that must now exist.
        EXPECT_TRUE(QFileInfo::exists(args[3]));
    }
    // The transparent white is in the file.
    EXPECT_EQ(QImage(Path(QStringLiteral("t.png"))).pixelColor(0, 0).alpha(), 0);
}

} // namespace
