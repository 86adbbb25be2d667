#include "common/EveryMember.h"
#include "common/SmallDisk.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Barcodes.h"
#include "kit/Documents.h"
#include "kit/Fifo.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Barcode.h"
#include "rtl/Zor.Measure.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The command-line tool of examples/, run as the README runs it on the bundled samples.
namespace {

using namespace zor::test;

struct TRun {
    int exitCode = -1;
    QString out, err;
};

class ExportTool : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        fTool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../examples/quindle"));
        if (!QFileInfo::exists(fTool))
            GTEST_SKIP() << "the tool is not built: " << fTool.toStdString();
    }
    static QString Sample(const char* name = "products.json")
    {
        return QFileInfo(QStringLiteral(__FILE__))
            .dir()
            .filePath(QStringLiteral("../../examples/sample/") + QString::fromLatin1(name));
    }
    // fileLimit: the tool's files cannot grow past so many bytes (a disk that fills up).
    TRun Run(const QStringList& args, rlim_t fileLimit = RLIM_INFINITY,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) const
    {
        QProcess p;
        p.setProcessEnvironment(environment);
        if (fileLimit != RLIM_INFINITY)
            p.setChildProcessModifier([fileLimit] {
                rlimit limit {};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = fileLimit;
                setrlimit(RLIMIT_FSIZE, &limit);
                signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the tool
            });
        if (!fWorkingFolder.isEmpty())
            p.setWorkingDirectory(fWorkingFolder);
        p.start(fTool, args);
        if (!fInput.isEmpty()) {
            p.write(fInput);
            p.closeWriteChannel();
        }
        EXPECT_TRUE(p.waitForFinished(60000));
        return { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError()) };
    }

    // A label of one text bound to "name" on a page of its own, whose own CSV file is not there:
    // its data comes with --data.
    QString NamesLabel() const
    {
        const QString label = Path(QStringLiteral("names.json"));
        EXPECT_TRUE(
            WriteFile(label, R"({"Measure": {"PaperWidth": 40000, "PaperHeight": 20000, "Width": 40000,
        "Height": 20000, "NuHor": 1, "NuVer": 1}, "Data": {"CsvFile": "none.csv", "Header": true, "Separator": 2},
        "Items": [{"Type": 10, "Points": [[2000, 8000], [2000, 8000]], "FillType": 1, "FillName": "name"}]})"));
        return label;
    }
    // The data of NamesLabel: its header and that many records, "Record1" on.
    static QByteArray Names(int records)
    {
        QByteArray data = "name\n";
        for (int i = 1; i <= records; ++i)
            data += "Record" + QByteArray::number(i) + "\n";
        return data;
    }
    // The environment of runs whose temporary folder, made here, holds what the run keeps there
    // alone: the runtime folder is elsewhere.
    QProcessEnvironment OwnTemporaryFolder(const QString& temporary) const
    {
        EXPECT_TRUE(QDir().mkpath(temporary));
        const QString runtime = Path(QStringLiteral("runtime"));
        EXPECT_TRUE(QDir().mkpath(runtime));
        EXPECT_TRUE(QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return environment;
    }
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QString fTool;
    QString fWorkingFolder; // where the tool runs; empty: where the test runs
    QByteArray fInput; // what the tool reads on its standard input, a pipe; empty: nothing
};

// A 20 mm square label of one image from (2, 2) to (18, 18) mm with these members, and of its
// own layers when they are given (a JSON object).
QByteArray PictureLabel(const char* image, const char* layer = nullptr)
{
    return QStringLiteral(R"({"Measure": {"PaperWidth": 20000, "PaperHeight": 20000, "Width": 20000,
        "Height": 20000, "NuHor": 1, "NuVer": 1}, %1
        "Items": [{"Type": 16, "Points": [[2000, 2000], [18000, 18000]], %2}]})")
        .arg(layer ? QStringLiteral(R"("Layers": [%1],)").arg(QLatin1String(layer)) : QString(),
            QLatin1String(image))
        .toUtf8();
}

// True once the tool has made its copy of the data in folder: a file there, or a file there
// without a name that a descriptor of the tool holds (/proc/PID/fd).
bool CopyMade(qint64 tool, const QString& folder)
{
    if (!QDir(folder).isEmpty(QDir::Files | QDir::Hidden))
        return true;
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(tool));
    for (const QFileInfo& fd :
        descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget().startsWith(folder + u'/'))
            return true;
    return false;
}

// Sends the tool the signal once it has made its copy of the data in folder; success when the tool
// then ends killed by that signal.
::testing::AssertionResult EndsBySignalWhileCopying(QProcess& tool, int signal, const QString& folder)
{
    if (!tool.waitForStarted())
        return ::testing::AssertionFailure() << "the tool did not start";
    for (int wait = 0; !CopyMade(tool.processId(), folder); ++wait) {
        if (wait == 1000 || tool.state() != QProcess::Running) {
            tool.kill();
            tool.waitForFinished();
            return ::testing::AssertionFailure()
                << "no copy was made: " << tool.readAllStandardError().toStdString();
        }
        tool.waitForReadyRead(20); // and writes on what the test has for it
    }
    ::kill(pid_t(tool.processId()), signal);
    if (!tool.waitForFinished(20000))
        return ::testing::AssertionFailure() << "the tool did not end";
    if (tool.exitStatus() != QProcess::CrashExit || tool.exitCode() != signal)
        return ::testing::AssertionFailure()
            << (tool.exitStatus() == QProcess::CrashExit ? "killed by signal " : "exit ") << tool.exitCode()
            << ": " << tool.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

// A child process modifier: the signal as the tool gets it from a shell, neither ignored nor
// blocked (whatever the test inherited).
std::function<void()> DefaultSignal(int signal)
{
    return [signal] {
        ::signal(signal, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    };
}

} // namespace

TEST_F(ExportTool, ExportsTheSampleRunToAPdfOfA4SheetsWithEveryRecord)
{
    const QString pdf = Path(QStringLiteral("products.pdf"));
    const TRun run = Run({ QStringLiteral("export"), Sample(), QStringLiteral("--output"), pdf });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("40 labels"))) << run.out.toStdString();
    ASSERT_EQ(PdfPageCount(pdf), 2); // 24 labels a sheet
    EXPECT_NEAR(PdfPageSize(pdf).width(), 595, 1);
    const std::vector<QImage> pages = PdfPages(pdf, 200);
    std::vector<QString> codes;
    for (const QImage& page : pages)
        for (const Decoded& d : DecodeBarcodes(page, { ZXing::BarcodeFormat::Code128, {}, 0, true }))
            codes.push_back(d.text);
    std::sort(codes.begin(), codes.end());
    ASSERT_EQ(codes.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(codes[size_t(i)], QStringLiteral("QD-%1").arg(10001 + i));
}

TEST_F(ExportTool, WritesOneImagePerSheetOrTheSheetAsked)
{
    ASSERT_EQ(Run({ QStringLiteral("export"), Sample(), QStringLiteral("-o"), Path(QStringLiteral("s.png")),
                      QStringLiteral("-q") })
                  .exitCode,
        0);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("s-1.png"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("s-2.png"))));
    ASSERT_EQ(Run({ QStringLiteral("export"), Sample(), QStringLiteral("-o"), Path(QStringLiteral("two.gif")),
                      QStringLiteral("--sheet"), QStringLiteral("2") })
                  .exitCode,
        0);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("two.gif"))));
}

TEST_F(ExportTool, BadInputGivesAClearErrorAndNoFile)
{
    const QString out = Path(QStringLiteral("out.pdf"));
    const QString x = QStringLiteral("export");
    const struct {
        QStringList args;
        int exitCode;
        const char* says;
    } table[] = {
        { { x, Path(QStringLiteral("none.json")), QStringLiteral("-o"), out }, 1, "does not exist" },
        { { x, Sample(), QStringLiteral("-o"), Path(QStringLiteral("out.doc")) }, 2,
            "extension names the format" },
        { { x, Sample(), QStringLiteral("-o"), out, QStringLiteral("--scale"), QStringLiteral("9") }, 2,
            "--scale" },
        { { x, Sample(), QStringLiteral("-o"), out, QStringLiteral("--dpi"), QStringLiteral("300") }, 2,
            "--dpi is for images" },
        { { x, Sample(), QStringLiteral("-o"), Path(QStringLiteral("o.png")), QStringLiteral("--dpi"),
              QStringLiteral("600") },
            2, "--dpi takes a number from 19.2 to 480" },
        { { x, Sample(), QStringLiteral("-o"), Path(QStringLiteral("o.png")), QStringLiteral("--dpi"),
              QStringLiteral("300"), QStringLiteral("--scale"), QStringLiteral("2") },
            2, "--dpi or --scale, not both" },
        { { x, Sample(), QStringLiteral("-o"), Path(QStringLiteral("no/out.pdf")) }, 1, "Cannot save" },
        { { x, Sample() }, 2, "--output FILE" },
        { { Sample() }, 2, "unknown command" },
        { { QStringLiteral("print"), Sample(), QStringLiteral("-p"),
              QStringLiteral("no printer of this name") },
            1, "No printer is called" },
        { { x, Sample(), QStringLiteral("-o"), out, QStringLiteral("-d"), Path(QStringLiteral("none.csv")) },
            1, "Cannot open the file" },
        { { QStringLiteral("fields"), QStringLiteral("Circles") }, 2,
            "no element kind is called \"Circles\"" },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
    }
    EXPECT_EQ(QDir(DirPath()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The mistakes a new user makes with a label of their own: each refused with what went wrong and
// what to do, and nothing written.
TEST_F(ExportTool, ALabelAndItsDataThatDoNotMatchAreExplained)
{
    // The sample's sheet with four columns of its 70 mm labels: 280 mm on 210.
    QByteArray wide = ReadFile(Sample());
    wide.replace("\"NuVer\": 3", "\"NuVer\": 4");
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("wide.json")), wide));
    ASSERT_TRUE(QFile::copy(Sample("products.csv"), Path(QStringLiteral("products.csv"))));
    // The sample's CSV with semicolons, where the label expects commas. Unquoted: a quoted field
    // followed by a semicolon is refused as it is read, naming the line, before any binding.
    QByteArray semicolons = ReadFile(Sample("products.csv"));
    semicolons.replace(',', ';');
    semicolons.replace('"', "");
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("semicolons.csv")), semicolons));
    // A label that takes nothing from data.
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("plain.json")),
        R"({ "Items": [ { "Type": 10, "Text": "Hello", "Points": [[5000, 5000], [5000, 5000]] } ] })"));
    // A count of labels that no run prints.
    ASSERT_TRUE(
        WriteFile(Path(QStringLiteral("labs.json")), R"({ "PrintInfo": { "Labs": -5 }, "Items": [] })"));
    const QString png = Path(QStringLiteral("out.png"));
    const QString x = QStringLiteral("export");
    const struct {
        QStringList args;
        int exitCode;
        std::vector<const char*> says;
    } table[] = {
        { { x, Path(QStringLiteral("wide.json")), QStringLiteral("-o"), png }, 1,
            { "The labels do not fit on the paper: 4 labels across of 70 mm", "need 280 mm",
                "the paper is 210 mm wide" } },
        { { x, Sample(), QStringLiteral("-o"), png, QStringLiteral("-d"),
              Path(QStringLiteral("semicolons.csv")) },
            1,
            { "The data field \"name\" does not exist", "was read with the separator \",\"",
                "has the fields \"name;price;code\"", "give --separator" } },
        { { x, Path(QStringLiteral("plain.json")), QStringLiteral("-o"), png, QStringLiteral("-d"),
              Path(QStringLiteral("semicolons.csv")) },
            2, { "has no data source" } },
        { { x, Path(QStringLiteral("labs.json")), QStringLiteral("-o"), png }, 1,
            { "The value -5 of \"Labs\" is out of range: it may be from 1 to 2147483647" } },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        for (const char* part : c.says)
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(part))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(png));
    }
    // The separator named, the same data serves.
    const TRun fixed
        = Run({ x, Sample(), QStringLiteral("-o"), Path(QStringLiteral("ok.pdf")), QStringLiteral("-d"),
            Path(QStringLiteral("semicolons.csv")), QStringLiteral("--separator"), QStringLiteral(";") });
    EXPECT_EQ(fixed.exitCode, 0) << fixed.err.toStdString();
    EXPECT_TRUE(fixed.out.contains(QStringLiteral("40 labels"))) << fixed.out.toStdString();
    // The plain label exports without data.
    EXPECT_EQ(Run({ x, Path(QStringLiteral("plain.json")), QStringLiteral("-o"), png }).exitCode, 0);
}

// An error line ends as a sentence, with one full stop: a message of several lines gets it after
// its last line (the separator's hint, whose first sentence ends too; the reasons the print module
// did not load), and a usage error stays as it is, with the usage after it.
TEST_F(ExportTool, AnErrorEndsWithOneFullStop)
{
    QByteArray semicolons = ReadFile(Sample("products.csv"));
    semicolons.replace(',', ';');
    semicolons.replace('"', "");
    const QString csv = Path(QStringLiteral("semicolons.csv"));
    ASSERT_TRUE(WriteFile(csv, semicolons));
    const TRun hint = Run({ QStringLiteral("export"), Sample(), QStringLiteral("-o"),
        Path(QStringLiteral("out.png")), QStringLiteral("-d"), csv });
    EXPECT_EQ(hint.exitCode, 1);
    EXPECT_EQ(hint.err.toStdString(),
        QStringLiteral(
            "quindle: error: The data field \"name\" does not exist.\nThe CSV file %1 was read with "
            "the separator \",\" and has the fields \"name;price;code\"; if it uses another "
            "separator, give --separator (; , tab or space).\n")
            .arg(csv)
            .toStdString());

    // The tool alone, without its print module beside it.
    const QString alone = Path(QStringLiteral("alone/quindle"));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("alone"))));
    ASSERT_TRUE(QFile::copy(fTool, alone));
    fTool = alone;
    const TRun printers = Run({ QStringLiteral("printers") });
    EXPECT_EQ(printers.exitCode, 1);
    const QStringList lines = printers.err.split(u'\n');
    ASSERT_EQ(lines.size(), 4) << printers.err.toStdString();
    EXPECT_EQ(lines[0].toStdString(), "quindle: error: Printing is not available:");
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  ")) && !lines[1].endsWith(u'.'))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("No such file or directory."))) << lines[2].toStdString();
    EXPECT_EQ(lines[3].toStdString(), "");

    const TRun usage = Run({ QStringLiteral("export"), Sample() });
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_TRUE(
        usage.err.startsWith(QStringLiteral("quindle: give the file to write: --output FILE\nusage: ")))
        << usage.err.toStdString();
}

// --dpi sets the images' resolution, and the files state it.
TEST_F(ExportTool, ImagesHaveTheResolutionAsked)
{
    const struct {
        QStringList options;
        int dpi;
    } table[] = {
        { {}, 96 },
        { { QStringLiteral("--dpi"), QStringLiteral("300") }, 300 },
        { { QStringLiteral("--scale"), QStringLiteral("2") }, 192 },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        const QString png = Path(QStringLiteral("r.png"));
        const TRun run = Run(QStringList { QStringLiteral("export"), Sample(), QStringLiteral("-o"), png,
                                 QStringLiteral("--sheet"), QStringLiteral("1") }
            + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("24 labels"))) << run.out.toStdString();
        const QImage image(png);
        EXPECT_EQ(image.width(), int(std::lround(210 * c.dpi / 25.4)));
        EXPECT_EQ(int(std::lround(image.dotsPerMeterX() * 0.0254)), c.dpi);
    }
}

// The QR sample beside the products: every code on the sheet decodes to its record.
// A host builds a label in code with the creators and setters alone and exports it: the page is
// the one the tool writes for the same label saved to a file.
TEST_F(ExportTool, ALabelBuiltInCodeExportsAsTheToolExportsItsFile)
{
    TZORLabelVCL label;
    label.Measure().SetPaperWidth(100000);
    label.Measure().SetPaperHeight(50000);
    label.Measure().SetWidth(100000);
    label.Measure().SetHeight(50000);
    TZORText* text = label.AddBaseText(10000, 8000);
    text->SetText(QStringLiteral("Built in code"));
    text->SetFontHeight(5.0f);
    text->SetPenWidth(0.4f);
    label.AddBaseBarcode(10000, 20000, QByteArrayLiteral("HOST-42"), TZORBarType::Code128);

    zor::TExportOptions o;
    o.kind = TZORExport::PNG;
    o.scale = 2.0f;
    o.fileName = Path(QStringLiteral("host.png"));
    zor::ExportLabel(label, o);
    const QString saved = Path(QStringLiteral("host.json"));
    label.SaveToFile(saved, TZORExt::Json);
    const QString tool = Path(QStringLiteral("tool.png"));
    const TRun run = Run({ QStringLiteral("export"), saved, QStringLiteral("-o"), tool,
        QStringLiteral("--scale"), QStringLiteral("2") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QImage host = QImage(o.fileName).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(host == QImage(tool).convertToFormat(QImage::Format_ARGB32))
        << "the host's page differs from the tool's";
    const auto found = DecodeBarcodes(host, { ZXing::BarcodeFormat::Code128, {}, 0, true });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, QStringLiteral("HOST-42"));
    // The text's frame is a box round its text, not a line above it.
    EXPECT_GT(text->GetBounds().Bottom - text->GetBounds().Top, 4000);
}

TEST_F(ExportTool, TheQrSampleExportsEveryCode)
{
    const QString png = Path(QStringLiteral("qr.png"));
    const TRun run = Run({ QStringLiteral("export"), Sample("qr.json"), QStringLiteral("-o"), png,
        QStringLiteral("--sheet"), QStringLiteral("1"), QStringLiteral("--dpi"), QStringLiteral("300") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage page(png);
    // 3 columns by 8 rows of 70 x 37 mm labels, 0.5 mm from the top; records row by row.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 3; ++column) {
            const QRect cell(int(column * 70 * 300 / 25.4), int((0.5 + row * 37) * 300 / 25.4),
                int(70 * 300 / 25.4), int(37 * 300 / 25.4));
            const auto found = DecodeBarcodes(page, { ZXing::BarcodeFormat::QRCode, cell, 0, true });
            ASSERT_EQ(found.size(), 1u) << row << " " << column;
            EXPECT_EQ(found[0].text, QStringLiteral("QD-%1").arg(10001 + row * 3 + column));
        }
}

// A disk that fills up during a run of images: the error says so, and neither a new image nor a
// temporary is left, while an image of an earlier run stays as it was. Run in a mount namespace
// of its own on a small memory file system.
TEST_F(ExportTool, AFullDiskSaysNoSpaceAndLeavesTheFolderAsItWas)
{
    const QString folder = Path(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const zor::test::TSmallDiskRun run = zor::test::RunOnASmallDisk(folder, 96,
        QStringLiteral("echo old > \"$1/s-1.png\"; \"$2\" export \"$3\" -o \"$1/s.png\" --dpi 150 -q; "
                       "echo \"exit $?\"; ls -A \"$1\"; cat \"$1/s-1.png\""),
        { fTool, Sample() });
    if (!run.ran)
        GTEST_SKIP() << "no mount namespace here: " << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("exit 1\ns-1.png\nold\n")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("No space left on device"))) << run.err.toStdString();
}

// The tool describes the label file: the kinds, and a kind's fields with their units.
TEST_F(ExportTool, FieldsOfAKindWithTheirUnits)
{
    const TRun kinds = Run({ QStringLiteral("fields") });
    ASSERT_EQ(kinds.exitCode, 0) << kinds.err.toStdString();
    EXPECT_TRUE(kinds.out.contains(QStringLiteral("15  QRCode"))) << kinds.out.toStdString();
    EXPECT_TRUE(kinds.out.contains(QStringLiteral("29  RichText"))) << kinds.out.toStdString();
    for (const QString& kind : { QStringLiteral("qrcode"), QStringLiteral("15") }) {
        const TRun run = Run({ QStringLiteral("fields"), kind });
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("QRCode (Type 15)"))) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("BarWidth +number +millimetres"))))
            << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("Code +text"))))
            << run.out.toStdString();
    }
}

// Each way of calling the tool, with the exit status --help states (0 done, 1 the work failed, 2 a
// usage error) and what it says.
TEST_F(ExportTool, ExitStatusAndMessageOfEachCall)
{
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("broken.json")), "{ \"Items\": [ "));
    const QString out = Path(QStringLiteral("out.pdf"));
    const QString png = Path(QStringLiteral("out.png"));
    const QString x = QStringLiteral("export");
    const QString o = QStringLiteral("-o");
    const struct {
        QStringList args;
        int exitCode;
        const char* says; // on standard output or standard error
    } table[] = {
        { { QStringLiteral("--version") }, 0, "quindle " },
        { { QStringLiteral("--help") }, 0, "Exit status: 0 done, 1 the work failed" },
        { { QStringLiteral("--no-such-option") }, 2, "Unknown option 'no-such-option'" },
        { { x, Sample(), o }, 2, "Missing value after '-o'" },
        { { x, Sample(), o, out, QStringLiteral("--sheet"), QStringLiteral("nan") }, 2,
            "--sheet takes a number from 1 to 2, not \"nan\"" },
        { { x, Sample(), o, out, QStringLiteral("--sheet"), QStringLiteral("inf") }, 2,
            "--sheet takes a number" },
        { { x, Sample(), o, png, QStringLiteral("--dpi"), QStringLiteral("nan") }, 2,
            "--dpi takes a number" },
        { { x, Sample(), o, png, QStringLiteral("--dpi"), QStringLiteral("-inf") }, 2,
            "--dpi takes a number" },
        { { x, Sample(), o, out, QStringLiteral("--scale"), QStringLiteral("inf") }, 2,
            "--scale takes a number" },
        { { x, Sample(), o, Path(QStringLiteral("out.jpg")), QStringLiteral("--quality"),
              QStringLiteral("nan") },
            2, "--quality takes a number" },
        { { x, Path(QStringLiteral("broken.json")), o, out }, 1, "broken.json" },
        { { QStringLiteral("fields"), Path(QStringLiteral("broken.json")) }, 1, "broken.json" },
        { { QStringLiteral("fields"), Path(QStringLiteral("none.json")) }, 1, "does not exist" },
        { { QStringLiteral("fields"), Sample() }, 0, "12  Barcode (1)" },
        { { QStringLiteral("fields"), QStringLiteral("Arc"), QStringLiteral("Line") }, 2,
            "one kind or label file" },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TRun run = Run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE((run.out + run.err).contains(QString::fromUtf8(c.says)))
            << run.out.toStdString() << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_FALSE(QFileInfo::exists(png));
}

// The progress bar is for a terminal: a run whose standard error is a pipe says nothing there,
// also where there is no runtime folder (cron, a container), of which Qt would speak. Without a
// printer, `printers` says so.
TEST_F(ExportTool, ProgressOnlyOnATerminalAndNoPrinterSaidSo)
{
    QProcessEnvironment noSession = QProcessEnvironment::systemEnvironment();
    noSession.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    noSession.insert(QStringLiteral("TMPDIR"), DirPath());
    const TRun run
        = Run({ QStringLiteral("export"), Sample(), QStringLiteral("-o"), Path(QStringLiteral("s.png")) },
            RLIM_INFINITY, noSession);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("s-2.png"))));
    const TRun printers = Run({ QStringLiteral("printers") });
    EXPECT_EQ(printers.exitCode, 0);
    if (printers.out.trimmed().isEmpty()) {
        EXPECT_EQ(printers.err, QStringLiteral("quindle: there is no printer\n"));
    }
}

// A picture that cannot be drawn (a file missing, bytes no decoder reads, an absolute name, a
// name outside the image folder) leaves its label without it: the file is written, each picture
// is named on standard error, and the exit status says that something is missing.
TEST_F(ExportTool, APictureThatCannotBeDrawnIsNamedAndTheExitSaysSo)
{
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("bad.png")), "not a picture"));
    const QString folder = QFileInfo(DirPath()).canonicalFilePath();
    const struct {
        QString picture, reason;
    } pictures[] = {
        { QStringLiteral("none.png"),
            QStringLiteral("there is no file \"%1\"").arg(Path(QStringLiteral("none.png"))) },
        { QStringLiteral("bad.png"), QStringLiteral("Unsupported image format") },
        // Never read: an absolute name, even of a file inside the image folder, and one that climbs
        // out of it.
        { Path(QStringLiteral("bad.png")),
            QStringLiteral("\"%1\" is an absolute name, which is not read: name the picture relative to the "
                           "image folder \"%2\"")
                .arg(Path(QStringLiteral("bad.png")), folder) },
        { QStringLiteral("../bad.png"),
            QStringLiteral("\"../bad.png\" is outside the image folder \"%1\"").arg(folder) },
    };
    for (const auto& picture : pictures)
        for (const char* extension : { "png", "pdf" }) {
            SCOPED_TRACE(picture.picture.toStdString() + " " + extension);
            const QString label = Path(QStringLiteral("picture.json"));
            ASSERT_TRUE(WriteFile(label,
                QStringLiteral(R"({"ImageFolder": "%1", "Measure": {"PaperWidth": 50000, "PaperHeight": 50000,
                    "Width": 50000, "Height": 50000}, "Items": [{"Type": 16, "Points": [[1000, 1000],
                    [20000, 20000]], "FileName": "%2"}]})")
                    .arg(DirPath(), picture.picture)
                    .toUtf8()));
            const QString out = Path(QStringLiteral("out.") + QLatin1String(extension));
            const TRun run = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), out });
            EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
            EXPECT_EQ(run.err,
                QStringLiteral("quindle: warning: The picture of element 1 cannot be drawn: %1.\n")
                    .arg(picture.reason));
            EXPECT_TRUE(QFileInfo(out).size() > 0);
        }
    EXPECT_TRUE(Run({ QStringLiteral("--help") }).out.contains(QStringLiteral("3 done,")));
}

// A picture or a background named out of its folder is refused with the folder named as the user
// knows it: the image folder the label sets, or, when it sets none, the label's own folder.
TEST_F(ExportTool, APictureOutOfItsFolderNamesTheFolderAsTheLabelSetsIt)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("images"))));
    const QString folder = QFileInfo(DirPath()).canonicalFilePath();
    const QString images = folder + QStringLiteral("/images");
    const QString outside = QStringLiteral("\"../x.png\" is outside the %1 \"%2\"");
    const QString absolute = QStringLiteral(
        "\"/x.png\" is an absolute name, which is not read: name the picture relative to the %1 \"%2\"");
    const QString picture = QStringLiteral("The picture of element 1 cannot be drawn: ");
    const QString background = QStringLiteral("The background of layer \"Base\" cannot be drawn: ");
    const struct {
        const char* name;
        QByteArray label;
        bool imageFolder;
        QString told;
    } cases[] = {
        { "picture", PictureLabel(R"("FileName": "../x.png")"), false,
            picture + outside.arg(QStringLiteral("label's folder"), folder) },
        { "picture", PictureLabel(R"("FileName": "../x.png")"), true,
            picture + outside.arg(QStringLiteral("image folder"), images) },
        { "absolute picture", PictureLabel(R"("FileName": "/x.png")"), false,
            picture + absolute.arg(QStringLiteral("label's folder"), folder) },
        { "background",
            PictureLabel(R"("FileName": "")", R"({"Name": "Base", "Options": 303, "FileImg": "../x.png"})"),
            false, background + outside.arg(QStringLiteral("label's folder"), folder) },
        { "background",
            PictureLabel(R"("FileName": "")", R"({"Name": "Base", "Options": 303, "FileImg": "../x.png"})"),
            true, background + outside.arg(QStringLiteral("image folder"), images) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.imageFolder ? " with an image folder" : " without one"));
        const QString label = Path(QStringLiteral("out-of-folder.json"));
        const QByteArray folderMember
            = c.imageFolder ? QByteArray(R"("ImageFolder": "images", )") : QByteArray();
        ASSERT_TRUE(WriteFile(label, "{" + folderMember + c.label.mid(1)));
        const TRun run
            = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), Path(QStringLiteral("out.png")) });
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        EXPECT_EQ(run.err, QStringLiteral("quindle: warning: %1.\n").arg(c.told));
    }
}

// An image that embeds its picture and holds no bytes yet takes the picture beside its label
// file as the file is read, whatever the working folder holds: nothing of that name, or another
// picture of it. Nothing is told: the picture is there.
TEST_F(ExportTool, APictureEmbeddedAsTheLabelIsReadIsTheOneBesideIt)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("lab"))));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("lab/pic.png")), PlainPng(Qt::red)));
    const QString label = Path(QStringLiteral("lab/l.json"));
    ASSERT_TRUE(WriteFile(label, PictureLabel(R"("FileName": "pic.png", "EmbedImage": true)")));
    fWorkingFolder = Path(QStringLiteral("elsewhere"));
    for (const bool another : { false, true }) {
        SCOPED_TRACE(another ? "another pic.png where the tool runs" : "no pic.png where the tool runs");
        if (another) {
            ASSERT_TRUE(WriteFile(Path(QStringLiteral("elsewhere/pic.png")), PlainPng(Qt::blue)));
        }
        const QString out = Path(QStringLiteral("out.png"));
        const TRun run = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), out });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        EXPECT_TRUE(ColourNear(QImage(out), { 37, 37 }, Qt::red, 4));
    }
}

// A picture file that is a FIFO is refused at once with the reader's reason, never waited on:
// an image's picture, one it embeds as the label is read, and a layer's background. The label
// is exported without it, the picture named on standard error, and the exit says so.
TEST_F(ExportTool, APictureThatIsAFifoIsRefusedAtOnce)
{
    const QString pipe = Path(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        const char* name;
        QByteArray label;
        const char* told; // %1: the FIFO
    } cases[] = {
        { "picture", PictureLabel(R"("FileName": "pipe.png")"),
            "The picture of element 1 cannot be drawn: \"%1\" is not a file (a folder, a pipe or a "
            "device)." },
        { "embedded", PictureLabel(R"("FileName": "pipe.png", "EmbedImage": true)"),
            "The picture of element 1 cannot be drawn: \"%1\" is not a file (a folder, a pipe or a "
            "device)." },
        { "background",
            PictureLabel(R"("FileName": "")", R"({"Name": "Base", "Options": 303, "FileImg": "pipe.png"})"),
            "The background of layer \"Base\" cannot be drawn: \"%1\" is not a file (a folder, a pipe or a "
            "device)." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString label = Path(QStringLiteral("pipe.json"));
        ASSERT_TRUE(WriteFile(label, c.label));
        const QString out = Path(QStringLiteral("out.png"));
        QFile::remove(out);
        const TRun run = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), out });
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        EXPECT_EQ(
            run.err, QStringLiteral("quindle: warning: ") + QString::fromUtf8(c.told).arg(pipe) + u'\n');
        EXPECT_TRUE(QFileInfo(out).size() > 0);
    }
}

// A label's CSV file that is no regular file (a FIFO without a writer) is refused at once, never
// waited on: `fields` lists the label's kinds and warns why its data cannot be read, `export`
// fails saying why, and data given with --data takes its place unread.
TEST_F(ExportTool, ALabelsCsvFileThatIsAFifoIsRefusedAtOnce)
{
    zor::test::TFifo fifo(Path(QStringLiteral("pipe.csv")));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("good.csv")), "name\nA\nB\n"));
    const QString label = Path(QStringLiteral("fifo.json"));
    ASSERT_TRUE(WriteFile(label, R"({"Data": {"CsvFile": "pipe.csv", "Header": true, "Separator": 2},
        "Items": [{"Type": 10, "Points": [[1000, 1000], [1000, 1000]], "FillType": 1, "FillName": "name"}]})"));
    const QString refusal
        = QStringLiteral("\"%1\" is not a file (a folder, a pipe or a device)").arg(fifo.Path());
    const TRun fields = Run({ QStringLiteral("fields"), label });
    EXPECT_EQ(fields.exitCode, 0) << fields.err.toStdString();
    EXPECT_TRUE(fields.out.endsWith(QStringLiteral("  10  Text (1)\n"))) << fields.out.toStdString();
    EXPECT_EQ(fields.err,
        QStringLiteral("quindle: warning: The label's CSV file cannot be read: %1.\n").arg(refusal));
    const QString pdf = Path(QStringLiteral("out.pdf"));
    const TRun run = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), pdf });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("quindle: error: %1.\n").arg(refusal));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    const TRun other = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), pdf,
        QStringLiteral("--data"), Path(QStringLiteral("good.csv")) });
    EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
    EXPECT_EQ(other.err, QString());
    EXPECT_EQ(PdfPageCount(pdf), 2);
    EXPECT_FALSE(fifo.Waited());
}

// The label's own CSV file that cannot be read (missing, a FIFO) fails a run that reads the CSV
// data set, chosen by the label or, as it chooses none, for it. A run that reads another data set
// (the label's JSON) is whole without it: every label is written, the reason is told as a
// warning, and the exit status is 0. Print decides as export does; it runs on the loopback
// printer of scripts/print-setup.sh (QUINDLE_TEST_PRINTER) where there is one.
TEST_F(ExportTool, TheLabelsUnreadCsvFileFailsOnlyARunThatReadsIt)
{
    zor::test::TFifo fifo(Path(QStringLiteral("pipe.csv")));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("good.csv")), "code\nC\nD\nE\n"));
    const QString missing = Path(QStringLiteral("none.csv"));
    const QString cannotOpen
        = QStringLiteral("Cannot open the file \"%1\": No such file or directory").arg(missing);
    const QString notAFile
        = QStringLiteral("\"%1\" is not a file (a folder, a pipe or a device)").arg(fifo.Path());
    const QString unread = QStringLiteral("quindle: warning: The label's CSV file cannot be read: %1.\n");
    const QString failed = QStringLiteral("quindle: error: %1.\n");
    const struct {
        const char* runs; // the label's "DataSel" member
        const char* csv;
        int exitCode;
        const char* labels; // written, a page each; none: no file
        QString err;
    } cases[] = {
        { R"("DataSel": "CSV file",)", "good.csv", 0, "C D E", {} },
        { R"("DataSel": "CSV file",)", "none.csv", 1, nullptr, failed.arg(cannotOpen) },
        { R"("DataSel": "CSV file",)", "pipe.csv", 1, nullptr, failed.arg(notAFile) },
        { R"("DataSel": "Products",)", "good.csv", 0, "A B", {} },
        { R"("DataSel": "Products",)", "none.csv", 0, "A B", unread.arg(cannotOpen) },
        { R"("DataSel": "Products",)", "pipe.csv", 0, "A B", unread.arg(notAFile) },
        { "", "good.csv", 0, "C D E", {} },
        { "", "none.csv", 1, nullptr, failed.arg(cannotOpen) },
        { "", "pipe.csv", 1, nullptr, failed.arg(notAFile) },
    };
    const QString label = Path(QStringLiteral("sets.json"));
    const QString pdf = Path(QStringLiteral("sets.pdf"));
    const QString printer = qEnvironmentVariable("QUINDLE_TEST_PRINTER");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.runs) + " " + c.csv);
        ASSERT_TRUE(WriteFile(label,
            QStringLiteral(R"({"Measure": {"PaperWidth": 20000, "PaperHeight": 20000, "Width": 20000,
            "Height": 20000, "NuHor": 1, "NuVer": 1}, "Data": {%1 "SaveJson": true,
            "Json": "{\"Products\": [{\"code\": \"A\"}, {\"code\": \"B\"}]}", "CsvFile": "%2",
            "Header": true, "Separator": 2}, "Items": [{"Type": 10, "Points": [[1000, 5000], [1000, 5000]],
            "FillType": 1, "FillName": "code"}]})")
                .arg(QLatin1String(c.runs), QLatin1String(c.csv))
                .toUtf8()));
        QFile::remove(pdf);
        const TRun run = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), pdf });
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_EQ(run.err.toStdString(), c.err.toStdString());
        const QString labels = QString::fromLatin1(c.labels);
        ASSERT_EQ(QFileInfo::exists(pdf), c.labels != nullptr);
        if (c.labels) {
            EXPECT_EQ(PdfText(pdf).simplified().toStdString(), c.labels);
        }
        if (printer.isEmpty())
            continue;
        const TRun print = Run({ QStringLiteral("print"), label, QStringLiteral("-p"), printer });
        EXPECT_EQ(print.exitCode, c.exitCode) << print.err.toStdString();
        // The tool's own lines: a sanitizer's build adds its summary of the print system's
        // suppressed leaks.
        const QStringList said
            = print.err.split(u'\n').filter(QRegularExpression(QStringLiteral("^quindle: ")));
        EXPECT_EQ(said, c.err.split(u'\n', Qt::SkipEmptyParts));
        EXPECT_EQ(print.out.toStdString(),
            c.labels ? QStringLiteral("printed %1 labels on %2\n")
                           .arg(labels.count(u' ') + 1)
                           .arg(printer)
                           .toStdString()
                     : std::string());
    }
    EXPECT_FALSE(fifo.Waited());
}

// Data given as a pipe (--data /dev/stdin) is read once into a private temporary file, removed
// when the run ends, so that every record is exported; what is said of the data names it as it
// was given. A --data that is a device or a folder is refused.
TEST_F(ExportTool, DataFromAPipeExportsEveryRecord)
{
    const QString label = NamesLabel();
    const QString temporary = Path(QStringLiteral("tmp"));
    const QProcessEnvironment environment = OwnTemporaryFolder(temporary);
    constexpr int Records = 30;
    fInput = Names(Records);
    const QString pdf = Path(QStringLiteral("names.pdf"));
    const QString stdinName = QStringLiteral("/dev/stdin");
    const TRun run = Run(
        { QStringLiteral("export"), label, QStringLiteral("-o"), pdf, QStringLiteral("--data"), stdinName },
        RLIM_INFINITY, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_TRUE(run.out.endsWith(QStringLiteral(", 30 labels\n"))) << run.out.toStdString();
    ASSERT_EQ(PdfPageCount(pdf), Records);
    for (int i = 1; i <= Records; ++i)
        EXPECT_EQ(PdfText(pdf, i).trimmed(), QStringLiteral("Record%1").arg(i));
    EXPECT_EQ(Entries(temporary), QStringList());

    fInput = "name,more\nRecord1\n";
    const TRun ragged = Run(
        { QStringLiteral("export"), label, QStringLiteral("-o"), pdf, QStringLiteral("--data"), stdinName },
        RLIM_INFINITY, environment);
    EXPECT_EQ(ragged.exitCode, 1);
    EXPECT_EQ(ragged.err,
        QStringLiteral("quindle: error: \"/dev/stdin\", line 2: 1 fields where the header has 2.\n"));
    EXPECT_EQ(Entries(temporary), QStringList());
    fInput.clear();
    for (const QString& neither : { QStringLiteral("/dev/null"), temporary }) {
        SCOPED_TRACE(neither.toStdString());
        const TRun refused = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), pdf,
            QStringLiteral("--data"), neither });
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err,
            QStringLiteral(
                "quindle: error: The data \"%1\" is neither a file nor a pipe (a folder or a device).\n")
                .arg(neither));
    }
}

// The copy of piped data does not outlive the tool: a signal that ends it while it copies
// (SIGINT from Ctrl+C, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGKILL too) leaves nothing in the
// temporary folder, and the tool ends as that signal says. The pipe gives some records, then stays
// open.
TEST_F(ExportTool, APipesCopyDoesNotOutliveASignal)
{
    const QString label = NamesLabel();
    const QString temporary = Path(QStringLiteral("tmp"));
    const QProcessEnvironment environment = OwnTemporaryFolder(temporary);
    for (const int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGKILL }) {
        SCOPED_TRACE(::strsignal(signal));
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.setChildProcessModifier(DefaultSignal(signal));
        tool.start(fTool,
            { QStringLiteral("export"), label, QStringLiteral("-o"), Path(QStringLiteral("names.pdf")),
                QStringLiteral("--data"), QStringLiteral("/dev/stdin") });
        tool.write(Names(20000));
        EXPECT_TRUE(EndsBySignalWhileCopying(tool, signal, temporary));
        EXPECT_EQ(Entries(temporary).join(u' ').toStdString(), "");
    }
}

// Where there is no /proc (a chroot, a sandbox; here a mount namespace that hides it), the copy
// has a name in the temporary folder: each signal that ends the tool removes it first, whether it
// comes while the tool copies or the instant the copy has its name (a preloaded mkostemps raises
// it). The data is a FIFO (/dev/stdin leads through /proc), which gives some records, then stays
// open.
TEST_F(ExportTool, WithoutProcASignalRemovesTheNamedCopy)
{
    const QString hideProc = QStringLiteral("mount -t tmpfs none /proc && exec \"$0\" \"$@\"");
    if (QProcess::execute(QStringLiteral("unshare"),
            { QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"), hideProc,
                QStringLiteral("true") })
        != 0)
        GTEST_SKIP() << "no mount namespace here";
    const QString label = NamesLabel();
    const QString temporary = Path(QStringLiteral("tmp"));
    const QProcessEnvironment environment = OwnTemporaryFolder(temporary);
    const QString fifo = Path(QStringLiteral("names.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Open at both ends, it never ends, and no open of it waits.
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const QByteArray names = Names(100);
    // Run as the command given: the tool, or env preloading into the tool alone.
    const auto start = [&](QProcess& tool, int signal, const QStringList& command) {
        tool.setProcessEnvironment(environment);
        tool.setChildProcessModifier(DefaultSignal(signal));
        tool.start(QStringLiteral("unshare"),
            QStringList { QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"), hideProc }
                << command
                << QStringList { QStringLiteral("export"), label, QStringLiteral("-o"),
                       Path(QStringLiteral("names.pdf")), QStringLiteral("--data"), fifo });
    };
    for (const int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE }) {
        SCOPED_TRACE(::strsignal(signal));
        QProcess copying;
        start(copying, signal, { fTool });
        ASSERT_EQ(::write(writer, names.constData(), size_t(names.size())), names.size());
        EXPECT_TRUE(EndsBySignalWhileCopying(copying, signal, temporary));
        EXPECT_EQ(Entries(temporary).join(u' ').toStdString(), "");

        QProcess named;
        start(named, signal,
            { QStringLiteral("env"), QStringLiteral("LD_PRELOAD=" QUINDLE_SIGNAL_AT_NAMING),
                QStringLiteral("QUINDLE_NAMING_SIGNAL=%1").arg(signal), fTool });
        EXPECT_TRUE(named.waitForFinished(20000));
        EXPECT_EQ(named.exitStatus(), QProcess::CrashExit) << named.readAllStandardError().toStdString();
        EXPECT_EQ(named.exitCode(), signal);
        EXPECT_EQ(Entries(temporary).join(u' ').toStdString(), "");
    }
    ::close(writer);
}

// Data handed to the tool as a socket on its standard input (as a process manager hands it: a
// socketpair, which no open of /dev/stdin reads) is read from standard input itself, every record
// exported, and its copy removed.
TEST_F(ExportTool, DataFromASocketOnStandardInputExportsEveryRecord)
{
    const QString label = NamesLabel();
    const QString temporary = Path(QStringLiteral("tmp"));
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    QProcess tool;
    tool.setProcessEnvironment(OwnTemporaryFolder(temporary));
    tool.setChildProcessModifier([input = ends[1]] { ::dup2(input, STDIN_FILENO); });
    const QString pdf = Path(QStringLiteral("names.pdf"));
    tool.start(fTool,
        { QStringLiteral("export"), label, QStringLiteral("-o"), pdf, QStringLiteral("--data"),
            QStringLiteral("/dev/stdin") });
    ::close(ends[1]);
    constexpr int Records = 30;
    const QByteArray names = Names(Records);
    EXPECT_EQ(::write(ends[0], names.constData(), size_t(names.size())), names.size());
    ::shutdown(ends[0], SHUT_WR);
    ASSERT_TRUE(tool.waitForFinished(60000));
    ::close(ends[0]);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    ASSERT_EQ(tool.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(err.toStdString(), "");
    EXPECT_TRUE(QString::fromUtf8(tool.readAllStandardOutput()).endsWith(QStringLiteral(", 30 labels\n")));
    ASSERT_EQ(PdfPageCount(pdf), Records);
    for (int i = 1; i <= Records; ++i)
        EXPECT_EQ(PdfText(pdf, i).trimmed(), QStringLiteral("Record%1").arg(i));
    EXPECT_EQ(Entries(temporary).join(u' ').toStdString(), "");
}

// An image bound to the label's CSV prints each record's picture from the label file's folder,
// whatever the working folder. A record whose picture cannot be drawn (a file missing, bytes no
// decoder reads, a name outside the folder) leaves its label without it: the file is written, each
// picture is named with its label on standard error, and the exit status says that something is
// missing.
TEST_F(ExportTool, ABoundPictureThatCannotBeDrawnIsNamedWithItsLabel)
{
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(Path(QStringLiteral("pic1.png"))));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("bad.png")), "not a picture"));
    ASSERT_TRUE(
        WriteFile(Path(QStringLiteral("pics.csv")), "image\npic1.png\nnone.png\nbad.png\n../pic1.png\n"));
    // Four labels of 20 mm side by side, each with the picture of its record in (2, 2)-(18, 18).
    const QString label = Path(QStringLiteral("pics.json"));
    ASSERT_TRUE(WriteFile(label, R"({"Measure": {"PaperWidth": 80000, "PaperHeight": 20000, "Width": 20000,
        "Height": 20000, "NuHor": 1, "NuVer": 4}, "Data": {"CsvFile": "pics.csv", "Header": true,
        "Separator": 2}, "Items": [{"Type": 16, "Points": [[2000, 2000], [18000, 18000]], "FillType": 1,
        "FillName": "image"}]})"));
    const QString folder = QDir(DirPath()).canonicalPath();
    const QString told = QStringLiteral(
        "quindle: warning: The picture of element 1 on label 2 cannot be drawn: there is no file "
        "\"%1/none.png\".\n"
        "quindle: warning: The picture of element 1 on label 3 cannot be drawn: Unsupported image format.\n"
        "quindle: warning: The picture of element 1 on label 4 cannot be drawn: \"../pic1.png\" is outside "
        "the label's folder \"%1\".\n")
                             .arg(folder);
    for (const char* extension : { "png", "pdf" }) {
        SCOPED_TRACE(extension);
        const QString out = Path(QStringLiteral("out.") + QLatin1String(extension));
        const TRun run = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), out });
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        EXPECT_EQ(run.err, told);
        const QImage page
            = QLatin1String(extension) == QLatin1String("png") ? QImage(out) : PdfPage(out, 1, 96);
        ASSERT_FALSE(page.isNull());
        EXPECT_TRUE(ColourNear(page, { 38, 38 }, Qt::red, 4));
        for (const int x : { 113, 189, 265 })
            EXPECT_TRUE(ColourNear(page, { x, 38 }, Qt::white, 4)) << x;
    }
}

// A code whose record does not encode (EAN-13 of letters or of three digits, Code 128 of 300
// digits) prints as it did, blank, and is named with its label and value; the other codes of the
// run print their records.
TEST_F(ExportTool, ACodeThatDoesNotEncodeIsNamedWithItsLabel)
{
    const QByteArray digits = QByteArray("1234567890").repeated(30);
    ASSERT_TRUE(WriteFile(
        Path(QStringLiteral("codes.csv")), "ean,code\n590123412345,QD-1\nABC,QD-2\n123," + digits + "\n"));
    // Three labels of 30 mm side by side: the EAN-13 above, the Code 128 below.
    const QString label = Path(QStringLiteral("codes.json"));
    ASSERT_TRUE(WriteFile(label, R"({"Measure": {"PaperWidth": 90000, "PaperHeight": 30000, "Width": 30000,
        "Height": 30000, "NuHor": 1, "NuVer": 3}, "Data": {"CsvFile": "codes.csv", "Header": true,
        "Separator": 2}, "Items": [
        {"Type": 12, "Points": [[2000, 2000]], "BarWidth": 0.25, "BarHeight": 8, "FillType": 1, "FillName": "ean"},
        {"Type": 12, "CodeType": 11, "Points": [[2000, 16000]], "BarWidth": 0.25, "BarHeight": 8, "FillType": 1,
         "FillName": "code"}]})"));
    const QString pdf = Path(QStringLiteral("codes.pdf"));
    const TRun run = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), pdf });
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_EQ(run.err,
        QStringLiteral("quindle: warning: The code of element 1 on label 2 cannot be drawn: \"ABC\" does not "
                       "encode as EAN-13.\n"
                       "quindle: warning: The code of element 1 on label 3 cannot be drawn: \"123\" does not "
                       "encode as EAN-13.\n"
                       "quindle: warning: The code of element 2 on label 3 cannot be drawn: \"%1\u2026\" "
                       "(300 characters) does "
                       "not encode as Code 128.\n")
            .arg(QLatin1String(digits.left(40))));
    QStringList read;
    for (const Decoded& d : DecodeBarcodes(PdfPage(pdf, 1, 300)))
        read << d.format + QLatin1Char(' ') + d.text;
    read.sort();
    EXPECT_EQ(
        read.join(QStringLiteral(", ")), QStringLiteral("Code128 QD-1, Code128 QD-2, EAN-13 5901234123457"));
}

// A poly text whose joined code does not encode is named as a code element is: a linear code bound
// to the run's records with its label, a DataMatrix of its own items without one. The labels
// show none of its bars, and the exit status says that something is missing.
TEST_F(ExportTool, APolyTextWhoseCodeDoesNotEncodeIsNamed)
{
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("poly.csv")), "v\n590123412345\nABC\n"));
    // Two labels of 30 mm side by side, each with the linear code at the top.
    const QString label = Path(QStringLiteral("poly.json"));
    const QString x5000(5000, u'x');
    ASSERT_TRUE(WriteFile(label,
        QStringLiteral(R"({"Measure": {"PaperWidth": 60000, "PaperHeight": 30000, "Width": 30000,
        "Height": 30000, "NuHor": 1, "NuVer": 2}, "Data": {"CsvFile": "poly.csv", "Header": true,
        "Separator": 2}, "Items": [
        {"Type": 20, "Points": [[2000, 2000]], "Output": 1, "CodeType": 0, "BarWidth": 0.25, "BarHeight": 8,
         "Items": [{"Text": "", "FillType": 1, "FillName": "v"}]},
        {"Type": 20, "Points": [[2000, 20000]], "Output": 3, "Items": [{"Text": "%1"}]}]})")
            .arg(x5000)
            .toUtf8()));
    const QString pdf = Path(QStringLiteral("poly.pdf"));
    const TRun run = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), pdf });
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_EQ(run.err,
        QStringLiteral(
            "quindle: warning: The code of element 2 cannot be drawn: \"%1\u2026\" (5000 characters) "
            "does not encode as Data Matrix.\n"
            "quindle: warning: The code of element 1 on label 2 cannot be drawn: \"ABC\" does not "
            "encode as EAN-13.\n")
            .arg(x5000.left(40)));
    const QImage page = PdfPage(pdf, 1, 300);
    ASSERT_FALSE(page.isNull());
    QStringList read;
    for (const Decoded& d : DecodeBarcodes(page))
        read << d.format + QLatin1Char(' ') + d.text;
    EXPECT_EQ(read, QStringList { QStringLiteral("EAN-13 5901234123457") });
    // The second label's linear code (from 2 mm, 8 mm of bars and the digits) is blank.
    const auto px = [](double mm) { return int(std::lround(mm * 300 / 25.4)); };
    EXPECT_EQ(InkCount(page, {}, QRect(QPoint(px(30), 0), QPoint(px(60) - 1, px(16)))), 0);
    EXPECT_GT(InkCount(page, {}, QRect(QPoint(0, 0), QPoint(px(30) - 1, px(16)))), 0);
}

// Elements of kinds this version does not know are kept but not drawn: the file is written, the
// tool says what it leaves out, and the exit status says that something is missing. The fields
// command lists them by the Type their file gives.
TEST_F(ExportTool, ElementsOfKindsNotKnownHereAreNamedAndTheExitSaysSo)
{
    const QString label = Path(QStringLiteral("later.json"));
    ASSERT_TRUE(WriteFile(label,
        R"({"Measure": {"PaperWidth": 50000, "PaperHeight": 50000, "Width": 50000, "Height": 50000},
        "Items": [{"Type": 99, "Text": "later"}, {"Type": 6, "Points": [[1000, 1000], [20000, 20000]]},
        {"Type": 30}, {"Type": 99}]})"));
    for (const char* extension : { "png", "pdf" }) {
        const QString out = Path(QStringLiteral("later.") + QLatin1String(extension));
        const TRun run = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), out });
        EXPECT_EQ(run.exitCode, 3) << extension;
        EXPECT_EQ(run.err,
            QStringLiteral(
                "quindle: warning: 3 elements of kinds this version does not know (30, 99) are kept "
                "but not shown.\n"));
        EXPECT_TRUE(QFileInfo(out).size() > 0);
    }
    const TRun fields = Run({ QStringLiteral("fields"), label });
    EXPECT_EQ(fields.exitCode, 0) << fields.err.toStdString();
    EXPECT_TRUE(fields.out.endsWith(QStringLiteral("   6  Rectangle (1)\n  30  not known here (1)\n"
                                                   "  99  not known here (2)\n")))
        << fields.out.toStdString();
}

// Members this version does not know are read past: the file is written, the tool says what a
// save of the label would leave out, and the exit status says that something is missing.
TEST_F(ExportTool, MembersNotKnownHereAreNamedAndTheExitSaysSo)
{
    const QString label = Path(QStringLiteral("later.json"));
    ASSERT_TRUE(WriteFile(label,
        R"({"Measure": {"PaperWidth": 50000, "PaperHeight": 50000, "Width": 50000, "Height": 50000},
        "Items": [{"Type": 6, "Points": [[1000, 1000], [20000, 20000]], "Glow": 2}]})"));
    const QString out = Path(QStringLiteral("later.png"));
    const TRun run = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), out });
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err,
        QStringLiteral(
            "quindle: warning: This version does not know, and a save leaves out: element 1 \"Glow\".\n"));
    EXPECT_TRUE(QFileInfo(out).size() > 0);
}

// A file that writes every member this version knows, each at its default (as a program writes it
// that writes every member), is read whole: nothing is told and the tool ends with 0. The same
// file with one member no reader knows is told, with the exit status that says so.
TEST_F(ExportTool, EveryKnownMemberAtItsDefaultIsNotTold)
{
    TZORLabelVCL source;
    zor::TJsonObject document = zor::test::EveryMemberDocument(source);
    // The codes hold values they encode, so that every element draws.
    const zor::TJsonArray items = document.A("Items");
    const int32_t ean13 = int32_t(TZORItemType::Barcode) - 1;
    items.O(ean13).SetS("Code", QStringLiteral("5901234123457"));
    for (const TZORItemType code : { TZORItemType::PDF417, TZORItemType::DataMatrix, TZORItemType::QRCode })
        items.O(int32_t(code) - 1).SetS("Code", QStringLiteral("quindle"));
    const QString label = Path(QStringLiteral("every.json"));
    const QString out = Path(QStringLiteral("every.png"));
    ASSERT_TRUE(WriteFile(label, document.ToUtf8JSON(false)));
    const TRun run = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), out });
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());

    document.A("Items").O(0).SetI("Glow", 2);
    ASSERT_TRUE(WriteFile(label, document.ToUtf8JSON(false)));
    const TRun unknown = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), out });
    EXPECT_EQ(unknown.exitCode, 3);
    EXPECT_EQ(unknown.err,
        QStringLiteral(
            "quindle: warning: This version does not know, and a save leaves out: element 1 \"Glow\".\n"));
}

// An element at the farthest place an element may lie makes a cropped page far larger than any
// paper: refused with what is too large, nothing written, where the image's bytes wrapped through
// zero and ended the tool with a division by zero.
TEST_F(ExportTool, ACroppedPageLargerThanAnyPaperIsRefused)
{
    const QString label = Path(QStringLiteral("far.json"));
    ASSERT_TRUE(
        WriteFile(label, R"({"Items": [{"Type": 2, "Points": [[0, 0], [1000000000000, 1000000000000]]}]})"));
    for (const char* extension : { "png", "pdf" }) {
        const QString out = Path(QStringLiteral("far.") + QLatin1String(extension));
        const TRun run
            = Run({ QStringLiteral("export"), label, QStringLiteral("-o"), out, QStringLiteral("--fit") });
        EXPECT_EQ(run.exitCode, 1) << extension;
        EXPECT_TRUE(run.err.contains(QStringLiteral("more than the largest paper"))) << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}
