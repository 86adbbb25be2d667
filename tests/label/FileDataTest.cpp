// The data of a label file, bound as the file names it when the library loads it: the CSV file
// counted from the label file's folder, the fields from its header, its records run.
#include "common/WorkingElsewhere.h"
#include "kit/Fifo.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Json.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using zor::test::ReadFile;
using zor::test::WriteFile;

// A test that runs in a working folder of its own, which holds no label and no data.
class FileData : public zor::test::WorkingElsewhere {
protected:
    // Copies a bundled sample and its CSV into the folder "labels" of the test.
    QString CopySample(const char* name)
    {
        const QString folder = Path(QStringLiteral("labels"));
        QDir().mkpath(folder);
        for (const char* file : { name, "products.csv" })
            QFile::copy(Sample(file), QDir(folder).filePath(QString::fromLatin1(file)));
        return QDir(folder).filePath(QString::fromLatin1(name));
    }
};

} // namespace

// The QR sample names its CSV file and no data set, and its fields only through the CSV's header;
// the products sample names the CSV as its data set. Both run every record, read from beside the
// label, whatever the working folder.
TEST_F(FileData, TheSamplesRunEveryRecordOfTheirCsvFromAnyWorkingFolder)
{
    for (const char* name : { "qr.json", "products.json" }) {
        SCOPED_TRACE(name);
        TZORLabelVCL label;
        label.LoadFromFile(Sample(name));
        EXPECT_FALSE(label.GetModified());
        const TZORData& data = label.Data();
        EXPECT_EQ(data.GetCsvFile(), QStringLiteral("products.csv"));
        EXPECT_EQ(QFileInfo(data.CsvPath()), QFileInfo(Sample("products.csv")));
        label.CheckPrintData();
        EXPECT_EQ(label.PrintRun().labelCount, 40);
        EXPECT_EQ(label.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("Apple juice #1"));
        EXPECT_EQ(label.DataValue(QStringLiteral("code"), QString(), 1), QStringLiteral("QD-10001"));
    }
}

// The CSV keeps the name the file gives it: saved beside it again, the label names it as before,
// and reads it from there.
TEST_F(FileData, TheCsvFileKeepsItsRelativeName)
{
    const QString file = CopySample("qr.json");
    TZORLabelVCL label;
    label.LoadFromFile(file);
    label.SaveToFile(file, TZORExt::Json);
    const zor::TJsonObject saved = zor::TJsonObject::Parse(ReadFile(file));
    EXPECT_EQ(saved.O("Data").S("CsvFile"), QStringLiteral("products.csv"));
    TZORLabelVCL again;
    again.LoadFromFile(file);
    again.CheckPrintData();
    EXPECT_EQ(again.PrintRun().labelCount, 40);
}

// A CSV file that is not there does not stop the label from loading: the load tells why it is
// not bound, and the run says which file it looked for.
TEST_F(FileData, AMissingCsvFileLoadsAndTheRunNamesIt)
{
    const QString file = CopySample("qr.json");
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("labels/products.csv"))));
    TZORLabelVCL label;
    QStringList told;
    label.OnInfoMsg = [&told](TZORBaseLabel&, const QString& message) { told << message; };
    label.LoadFromFile(file);
    EXPECT_EQ(label.GetItemsCount(), 4);
    EXPECT_EQ(told,
        QStringList {
            QStringLiteral("The label's CSV file cannot be read: Cannot open the file \"%1\": No such "
                           "file or directory.")
                .arg(QDir(Path(QStringLiteral("labels"))).filePath(QStringLiteral("products.csv"))) });
    const QString message = zor::test::ErrorOf([&] { label.CheckPrintData(); });
    EXPECT_TRUE(message.contains(QStringLiteral("Cannot open the file"))) << message.toStdString();
    EXPECT_TRUE(message.contains(Path(QStringLiteral("labels/products.csv")))) << message.toStdString();
}

// An image bound to a field of the label file's CSV prints each record's picture, found as the CSV
// is: beside the label file, whatever the working folder, or in the image folder when the label
// names one, the root folder too. A record whose picture is not there is told, naming the element
// and the label.
TEST_F(FileData, BoundPicturesComeFromTheLabelFilesFolderOrItsImageFolder)
{
    const QString labels = Path(QStringLiteral("labels")), art = Path(QStringLiteral("art"));
    ASSERT_TRUE(QDir().mkpath(labels) && QDir().mkpath(art));
    const auto picture = [](const QString& file, Qt::GlobalColor colour) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        return image.save(file);
    };
    ASSERT_TRUE(picture(labels + QStringLiteral("/pic1.png"), Qt::red));
    ASSERT_TRUE(picture(labels + QStringLiteral("/pic2.png"), Qt::blue));
    ASSERT_TRUE(picture(art + QStringLiteral("/pic1.png"), Qt::green));
    // Two labels of 20 mm side by side, each with the picture of its record in (2, 2)-(18, 18).
    const QString file = labels + QStringLiteral("/pics.json");
    const auto write = [&](const QString& imageFolder) {
        return WriteFile(file,
            QStringLiteral(R"({"ImageFolder": "%1", "Measure": {"PaperWidth": 40000, "PaperHeight": 20000,
                "Width": 20000, "Height": 20000, "NuHor": 1, "NuVer": 2},
                "Data": {"CsvFile": "pics.csv", "Header": true, "Separator": 2},
                "Items": [{"Type": 16, "Points": [[2000, 2000], [18000, 18000]], "FillType": 1,
                "FillName": "image"}]})")
                .arg(imageFolder)
                .toUtf8());
    };
    // The records name the pictures relative to the image folder; the root folder, as a service
    // runs from, holds every picture.
    const QString fromRoot = QDir(labels).canonicalPath().mid(1) + u'/';
    const struct {
        QString imageFolder;
        QString names; // before each record's file name
        QColor first, second;
        QStringList told;
    } cases[] = {
        { QString(), QString(), Qt::red, Qt::blue, {} },
        { art, QString(), Qt::green, Qt::white,
            { QStringLiteral("The picture of element 1 on label 2 cannot be drawn: there is no file \"%1\".")
                    .arg(QDir(art).canonicalPath() + QStringLiteral("/pic2.png")) } },
        { QStringLiteral("/"), fromRoot, Qt::red, Qt::blue, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imageFolder.toStdString());
        ASSERT_TRUE(WriteFile(labels + QStringLiteral("/pics.csv"),
            QStringLiteral("image\n%1pic1.png\n%1pic2.png\n").arg(c.names).toUtf8()));
        ASSERT_TRUE(write(c.imageFolder));
        TZORLabelVCL label;
        label.LoadFromFile(file);
        QStringList told;
        label.OnInfoMsg = [&told](TZORBaseLabel&, const QString& message) { told << message; };
        label.CheckPrintData();
        zor::TExportOptions o;
        o.fileName = Path(QStringLiteral("pics.png"));
        zor::ExportLabel(label, o);
        const QImage page(o.fileName);
        ASSERT_EQ(page.size(), QSize(151, 76)); // 40 × 20 mm at 96 dpi
        EXPECT_EQ(page.pixelColor(38, 38), c.first);
        EXPECT_EQ(page.pixelColor(113, 38), c.second);
        EXPECT_EQ(told, c.told);
    }
}

// A CSV file the label names that is no regular file (a FIFO without a writer, a folder, a device)
// is refused at once, never waited on: the label loads, the load tells why, and the run refuses
// with the reason. A host that binds data of its own leaves the label's CSV file unread.
TEST_F(FileData, ACsvFileThatIsNoFileIsRefusedAtOnce)
{
    const QString labels = Path(QStringLiteral("labels"));
    ASSERT_TRUE(QDir().mkpath(labels + QStringLiteral("/folder.csv")));
    zor::test::TFifo fifo(labels + QStringLiteral("/pipe.csv"));
    const QString file = labels + QStringLiteral("/data.json");
    const struct {
        const char* named; // as the label names it
        QString path;
    } cases[] = {
        { "pipe.csv", fifo.Path() },
        { "folder.csv", labels + QStringLiteral("/folder.csv") },
        { "/dev/null", QStringLiteral("/dev/null") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        ASSERT_TRUE(WriteFile(file,
            QStringLiteral(
                R"({"Data": {"CsvFile": "%1", "Header": true, "Separator": 2}, "Items": [{"Type": 10,
                "Points": [[1000, 1000], [1000, 1000]], "FillType": 1, "FillName": "name"}]})")
                .arg(QLatin1String(c.named))
                .toUtf8()));
        const QString refusal
            = QStringLiteral("\"%1\" is not a file (a folder, a pipe or a device)").arg(c.path);
        TZORLabelVCL label;
        QStringList told;
        label.OnInfoMsg = [&told](TZORBaseLabel&, const QString& message) { told << message; };
        label.LoadFromFile(file);
        EXPECT_EQ(
            told, QStringList { QStringLiteral("The label's CSV file cannot be read: %1.").arg(refusal) });
        EXPECT_EQ(zor::test::ErrorOf([&] { label.CheckPrintData(); }), refusal);
        told.clear();
        TZORLabelVCL left;
        left.OnInfoMsg = [&told](TZORBaseLabel&, const QString& message) { told << message; };
        left.LoadFromFile(file, TZORFileData::Leave);
        EXPECT_EQ(told, QStringList());
        EXPECT_EQ(left.Data().GetCsvFile(), label.Data().GetCsvFile());
    }
    EXPECT_FALSE(fifo.Waited());
}
