// What a print job could not draw is told as an export tells it: the job's outcome lists the same
// messages, each once, and the label's OnInfoMsg hears each of them once too; the job prints the
// rest.

#include "elements/text/Zor.Vcl.Codes.h"
#include "kit/Documents.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.Print.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace zor::test;

class PrintUndrawn : public TempDirTest {
protected:
    // A run of 8 labels of 20 mm, four across and two down, from a CSV: an EAN-13 and a picture
    // each. Label 4's code is "ABC", label 6 names a picture that is not there.
    void SetUp() override
    {
        TempDirTest::SetUp();
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(Path(QStringLiteral("red.png"))));
        QByteArray csv = "ean,image\n";
        for (int i = 1; i <= 8; ++i)
            csv += (i == 4 ? QByteArray("ABC") : QByteArray("590123412345")) + ','
                + (i == 6 ? QByteArray("none.png") : QByteArray("red.png")) + '\n';
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("run.csv")), csv));
        ASSERT_TRUE(
            WriteFile(File(), R"({"Measure": {"PaperWidth": 80000, "PaperHeight": 40000, "Width": 20000,
            "Height": 20000, "NuHor": 2, "NuVer": 4}, "Data": {"CsvFile": "run.csv", "Header": true,
            "Separator": 2}, "Items": [
            {"Type": 12, "Points": [[1000, 1000]], "BarWidth": 0.15, "BarHeight": 6, "FillType": 1, "FillName": "ean"},
            {"Type": 16, "Points": [[2000, 12000], [8000, 18000]], "FillType": 1, "FillName": "image"}]})"));
        label.LoadFromFile(File());
        label.OnInfoMsg = [this](TZORBaseLabel&, const QString& message) { heard << message; };
    }

    QString File() const { return Path(QStringLiteral("run.json")); }

    TZORLabelVCL label;
    QStringList heard;
};

TEST_F(PrintUndrawn, TheJobListsWhatItCouldNotDrawAsTheExportDoes)
{
    label.CheckPrintData();
    const std::unique_ptr<TZORLabelVCL> exported = label.Snapshot();
    QStringList exportTold;
    exported->OnInfoMsg = [&](TZORBaseLabel&, const QString& message) {
        if (!exportTold.contains(message))
            exportTold << message;
    };
    zor::TExportOptions options;
    options.kind = TZORExport::PDF;
    options.fileName = Path(QStringLiteral("export.pdf"));
    zor::ExportLabel(*exported, options);
    ASSERT_EQ(exportTold.size(), 2) << exportTold.join(QLatin1Char('\n')).toStdString();

    const QString pdf = Path(QStringLiteral("print.pdf"));
    label.SetPrintFileName(pdf);
    label.Print();
    label.WaitForPrint();
    const TZORPrintOutcome outcome = label.GetLastPrintOutcome();
    EXPECT_EQ(outcome.status, TZORPrintStatus::Printed);
    EXPECT_TRUE(outcome.error.isEmpty());
    EXPECT_EQ(outcome.undrawn, exportTold);
    EXPECT_TRUE(outcome.undrawn.value(0).startsWith(
        QStringLiteral("The code of element 1 on label 4 cannot be drawn")))
        << outcome.undrawn.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(outcome.undrawn.value(1).startsWith(
        QStringLiteral("The picture of element 2 on label 6 cannot be drawn")))
        << outcome.undrawn.join(QLatin1Char('\n')).toStdString();
    // The label hears them on its own thread as well.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(heard, exportTold);
    // The rest is printed: the picture of label 5 (row 2, column 1), none on label 6 beside it.
    const QImage page = PdfPage(pdf, 1, 100);
    EXPECT_TRUE(ColourNear(page, { int(5 * 100 / 25.4), int(35 * 100 / 25.4) }, Qt::red, 40));
    EXPECT_TRUE(ColourNear(page, { int(25 * 100 / 25.4), int(35 * 100 / 25.4) }, Qt::white, 40));
}

// A static code that does not encode is drawn on each of the sheet's 8 labels: every job tells
// the label of it once, as it tells each message, and lists it once.
TEST_F(PrintUndrawn, EachJobTellsTheLabelEachMessageOnce)
{
    TZORBarcode* code = TZORFactory::AddBaseBarcode(label, 1000, 9000, "ABC", TZORBarType::EAN13);
    ASSERT_NE(code, nullptr);
    const QStringList expected = {
        QStringLiteral("The code of element %1 cannot be drawn: \"ABC\" does not encode as EAN-13.")
            .arg(code->GetID()),
        QStringLiteral(
            "The code of element 1 on label 4 cannot be drawn: \"ABC\" does not encode as EAN-13."),
        QStringLiteral("The picture of element 2 on label 6 cannot be drawn: there is no file \"%1\".")
            .arg(QDir(QDir(DirPath()).canonicalPath()).filePath(QStringLiteral("none.png"))),
    };
    label.SetPrintFileName(Path(QStringLiteral("print.pdf")));
    for (int job = 1; job <= 2; ++job) {
        SCOPED_TRACE(job);
        heard.clear();
        label.CheckPrintData();
        ASSERT_EQ(label.PrintRun().sheetCount, 1);
        label.Print();
        label.WaitForPrint();
        QCoreApplication::sendPostedEvents();
        const TZORPrintOutcome outcome = label.GetLastPrintOutcome();
        EXPECT_EQ(outcome.status, TZORPrintStatus::Printed) << outcome.error.toStdString();
        EXPECT_EQ(outcome.undrawn, expected) << outcome.undrawn.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(heard, expected) << heard.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(heard.count(expected[0]), 1);
    }
}

// The command-line tool's print names them on standard error and exits with 3, as its export
// does. It prints on the loopback printer of scripts/print-setup.sh (QUINDLE_TEST_PRINTER).
TEST_F(PrintUndrawn, TheToolsPrintNamesThemAndExitsWith3)
{
    const QString queue = qEnvironmentVariable("QUINDLE_TEST_PRINTER");
    const QString tool
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../examples/quindle"));
    if (queue.isEmpty() || !QFileInfo::exists(tool))
        GTEST_SKIP() << "needs the test printer (scripts/print-setup.sh) and the tool";
    const QString folder = QDir(DirPath()).canonicalPath();
    const QString warned = QStringLiteral("quindle: warning: The code of element 1 on label 4 cannot be "
                                          "drawn: \"ABC\" does not encode as EAN-13.\n"
                                          "quindle: warning: The picture of element 2 on label 6 cannot be "
                                          "drawn: there is no file \"%1/none.png\".\n")
                               .arg(folder);
    const QStringList runs[] = {
        { QStringLiteral("print"), File(), QStringLiteral("-p"), queue },
        { QStringLiteral("export"), File(), QStringLiteral("-o"), Path(QStringLiteral("run.pdf")) },
    };
    for (const QStringList& args : runs) {
        SCOPED_TRACE(args[0].toStdString());
        QProcess p;
        p.start(tool, args);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 3) << err.toStdString();
        // The tool's own lines (a sanitizer build adds its report).
        const QStringList told
            = err.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^quindle: ")));
        EXPECT_EQ(told.join(QLatin1Char('\n')).toStdString(), warned.trimmed().toStdString());
    }
}

} // namespace
