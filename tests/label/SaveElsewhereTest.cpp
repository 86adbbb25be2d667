// A label saved under another name or into another folder keeps every link it had: the names it
// keeps relative to its folder (its CSV file, its folders, its pictures) lead to the same files
// from the new place, for the library, the tool, and the label's history alike.
#include "common/WorkingElsewhere.h"
#include "kit/Documents.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Json.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace {

using zor::test::ReadFile;
using zor::test::SameFile;
using zor::test::WriteFile;

constexpr TZORExt Forms[] = { TZORExt::Json, TZORExt::Binary };

QString Extension(TZORExt form)
{
    return form == TZORExt::Json ? QStringLiteral(".json") : QStringLiteral(".eti");
}

bool Picture(const QString& file, Qt::GlobalColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return QDir().mkpath(QFileInfo(file).absolutePath()) && image.save(file);
}

// The command-line tool's export of a label file to output, from the working folder: its exit
// status (0: written, nothing left out) and what it said.
std::pair<int, QString> ToolExport(const QString& label, const QString& output)
{
    QProcess tool;
    tool.start(
        QStringLiteral(QUINDLE_TOOL), { QStringLiteral("export"), label, QStringLiteral("-o"), output });
    if (!tool.waitForFinished(60000))
        return { -1, QStringLiteral("the tool did not end") };
    return { tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError()) };
}

// A test that runs in a working folder of its own, which holds no label, no data and no picture.
class SaveElsewhere : public zor::test::WorkingElsewhere {
protected:
    // Two labels of 30 x 20 mm side by side in "labels/pictures.json": a background over the
    // whole label (yellow), a picture of its own at (2, 2)-(12, 18) (green), and at
    // (16, 2)-(28, 18) the picture its record of "labels/pics.csv" names (red, then blue). The
    // pictures lie in imageFolder's place: "labels/" + imageFolder for a relative one.
    QString WritePicturesLabel(const QString& imageFolder)
    {
        const QString labels = Path(QStringLiteral("labels"));
        const QString art = QDir(labels).filePath(imageFolder);
        EXPECT_TRUE(Picture(art + QStringLiteral("/bg.png"), Qt::yellow));
        EXPECT_TRUE(Picture(art + QStringLiteral("/logo.png"), Qt::green));
        EXPECT_TRUE(Picture(art + QStringLiteral("/pic1.png"), Qt::red));
        EXPECT_TRUE(Picture(art + QStringLiteral("/pic2.png"), Qt::blue));
        EXPECT_TRUE(WriteFile(labels + QStringLiteral("/pics.csv"), "image\npic1.png\npic2.png\n"));
        const QString file = labels + QStringLiteral("/pictures.json");
        EXPECT_TRUE(WriteFile(file,
            QStringLiteral(R"({"ImageFolder": "%1", "OpenImgFolder": "art", "LibraryFolder": "symbols",
                "Measure": {"PaperWidth": 60000, "PaperHeight": 20000, "Width": 30000, "Height": 20000,
                "NuHor": 1, "NuVer": 2},
                "Layers": [{"Name": "0", "Options": 431, "FileImg": "bg.png"}],
                "Data": {"CsvFile": "pics.csv", "Header": true, "Separator": 2},
                "Items": [{"Type": 16, "Points": [[2000, 2000], [12000, 18000]], "FileName": "logo.png",
                           "KeepAspect": false},
                          {"Type": 16, "Points": [[16000, 2000], [28000, 18000]], "FillType": 1,
                           "FillName": "image", "KeepAspect": false}]})")
                .arg(imageFolder)
                .toUtf8()));
        return file;
    }

    // The label's sheet as a PNG at 96 dpi; what the drawing told goes to told.
    QImage Sheet(TZORLabelVCL& label, QStringList& told)
    {
        label.OnInfoMsg = [&told](TZORBaseLabel&, const QString& message) {
            if (!message.isEmpty())
                told << message;
        };
        label.CheckPrintData();
        zor::TExportOptions o;
        o.fileName = Path(QStringLiteral("sheet.png"));
        zor::ExportLabel(label, o);
        label.OnInfoMsg = nullptr;
        return QImage(o.fileName);
    }

    // The label file copy, read again into again and exported by the tool, draws the sheet
    // before, and nothing was told since told was empty.
    void ExpectTheCopyDraws(const QString& copy, const QImage& before, TZORLabelVCL& again, QStringList& told)
    {
        again.LoadFromFile(copy);
        EXPECT_EQ(Sheet(again, told), before) << "the copy read again";
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        const QString png = Path(QStringLiteral("tool.png"));
        const auto [status, said] = ToolExport(copy, png);
        EXPECT_EQ(status, 0) << said.toStdString();
        EXPECT_EQ(QImage(png), before) << "the copy exported by the tool";
    }

    // The sheet of WritePicturesLabel drawn whole: the background, the own picture and each
    // record's picture on both labels.
    static void ExpectPictures(const QImage& sheet)
    {
        ASSERT_EQ(sheet.size(), QSize(227, 76)); // 60 × 20 mm
        const struct {
            QPoint at;
            QColor colour;
        } probes[] = {
            { { 53, 38 }, Qt::yellow }, // between the pictures of label 1
            { { 26, 38 }, Qt::green },
            { { 83, 38 }, Qt::red },
            { { 166, 38 }, Qt::yellow },
            { { 139, 38 }, Qt::green },
            { { 196, 38 }, Qt::blue },
        };
        for (const auto& p : probes)
            EXPECT_EQ(sheet.pixelColor(p.at), p.colour) << p.at.x() << ", " << p.at.y();
    }
};

} // namespace

// The bundled sample saved unchanged into another folder (in both forms) still runs its 40
// records from there: read again by the library, and by the tool.
TEST_F(SaveElsewhere, TheSampleSavedIntoAnotherFolderExportsItsFortyLabelsFromThere)
{
    for (const TZORExt form : Forms) {
        SCOPED_TRACE(Extension(form).toStdString());
        const QString copy = Path(QStringLiteral("copies/one/products") + Extension(form));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
        {
            TZORLabelVCL label;
            label.LoadFromFile(Sample("products.json"));
            label.SaveToFile(copy, form);
            EXPECT_FALSE(label.GetModified());
            EXPECT_EQ(label.GetFileName(), copy);
            EXPECT_TRUE(SameFile(label.Data().CsvPath(), Sample("products.csv")));
        }
        TZORLabelVCL again;
        again.LoadFromFile(copy);
        EXPECT_TRUE(SameFile(QDir(QFileInfo(copy).absolutePath()).filePath(again.Data().GetCsvFile()),
            Sample("products.csv")));
        again.CheckPrintData();
        EXPECT_EQ(again.PrintRun().labelCount, 40);
        zor::TExportOptions o;
        o.kind = TZORExport::PDF;
        o.fileName = Path(QStringLiteral("library.pdf"));
        o.allSheets = true;
        zor::ExportLabel(again, o);
        EXPECT_EQ(zor::test::PdfPageCount(o.fileName), 2);
        EXPECT_TRUE(zor::test::PdfText(o.fileName, 2).contains(QStringLiteral("Lentils #40")));

        const QString pdf = Path(QStringLiteral("tool.pdf"));
        const auto [status, said] = ToolExport(copy, pdf);
        EXPECT_EQ(status, 0) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("40 labels"))) << said.toStdString();
        EXPECT_EQ(zor::test::PdfPageCount(pdf), 2);
    }
}

// Saved into another folder, a label with an image folder (relative or absolute), or with its
// pictures beside it, draws the same background, picture and record pictures from there, in the
// library and in the tool, and names every folder so that it leads to the same place: relative
// names climb to it, absolute ones stay. Without an image folder the copy takes the original
// folder as its image folder: a picture's name may not lead out of its folder.
TEST_F(SaveElsewhere, ALabelWithPicturesDrawsTheSameFromTheFolderItIsSavedTo)
{
    const QString absolute = Path(QStringLiteral("labels/absolute"));
    const struct {
        QString imageFolder, savedImageFolder;
    } cases[] = {
        { QStringLiteral("art"), QStringLiteral("../../labels/art") },
        { QString(), QStringLiteral("../../labels") },
        { absolute, absolute },
    };
    for (const auto& c : cases) {
        for (const TZORExt form : Forms) {
            SCOPED_TRACE((c.imageFolder + Extension(form)).toStdString());
            const QString file = WritePicturesLabel(c.imageFolder);
            TZORLabelVCL label;
            label.LoadFromFile(file);
            QStringList told;
            const QImage before = Sheet(label, told);
            ExpectPictures(before);
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();

            const QString copy = Path(QStringLiteral("copies/one/copy") + Extension(form));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
            label.SaveToFile(copy, form);
            EXPECT_EQ(label.GetImageFolder(), c.savedImageFolder);
            EXPECT_EQ(label.GetOpenImgFolder(), QStringLiteral("../../labels/art"));
            EXPECT_EQ(label.GetLibraryFolder(), QStringLiteral("../../labels/symbols"));
            EXPECT_EQ(label.Data().GetCsvFile(), QStringLiteral("../../labels/pics.csv"));
            EXPECT_EQ(Sheet(label, told), before) << "the label that moved";

            TZORLabelVCL again;
            ExpectTheCopyDraws(copy, before, again, told);
            EXPECT_EQ(again.GetImageFolder(), c.savedImageFolder);
        }
    }
}

// Saved under another name in its own folder, the label keeps every name as it was.
TEST_F(SaveElsewhere, ANewNameInTheSameFolderKeepsTheNames)
{
    const QString file = WritePicturesLabel(QString());
    TZORLabelVCL label;
    label.LoadFromFile(file);
    label.SaveToFile(Path(QStringLiteral("labels/renamed.json")), TZORExt::Json);
    const zor::TJsonObject saved
        = zor::TJsonObject::Parse(ReadFile(Path(QStringLiteral("labels/renamed.json"))));
    EXPECT_EQ(saved.S("ImageFolder"), QString());
    EXPECT_EQ(saved.S("OpenImgFolder"), QStringLiteral("art"));
    EXPECT_EQ(saved.O("Data").S("CsvFile"), QStringLiteral("pics.csv"));
}

// A save that fails moves nothing: the names, the file and the history stay, and the label
// stays modified.
TEST_F(SaveElsewhere, AFailedSaveLeavesTheNamesWhereTheyWere)
{
    const QString file = WritePicturesLabel(QString());
    TZORLabelVCL label;
    label.LoadFromFile(file);
    {
        const TZORUpdate edit(label);
        label.Measure().SetLabelName(QStringLiteral("edited"));
    }
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("plain")), "not a folder"));
    EXPECT_THROW(label.SaveToFile(Path(QStringLiteral("plain/copy.json")), TZORExt::Json), EZORError);
    EXPECT_EQ(label.GetFileName(), file);
    EXPECT_EQ(label.GetImageFolder(), QString());
    EXPECT_EQ(label.GetOpenImgFolder(), QStringLiteral("art"));
    EXPECT_EQ(label.Data().GetCsvFile(), QStringLiteral("pics.csv"));
    EXPECT_TRUE(SameFile(label.Data().CsvPath(), Path(QStringLiteral("labels/pics.csv"))));
    EXPECT_TRUE(label.GetModified());
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), 1);
}

// A Save As into another folder adds no step to the history, and the states before it lead to
// the same files: undone and redone, the label draws as it did, and it is marked saved where it
// was saved.
TEST_F(SaveElsewhere, UndoAndRedoAfterASaveElsewhereLeadToTheSameFiles)
{
    const QString file = WritePicturesLabel(QString());
    TZORLabelVCL label;
    label.LoadFromFile(file);
    QStringList told;
    const QImage before = Sheet(label, told);
    {
        const TZORUpdate edit(label);
        label.Measure().SetLabelName(QStringLiteral("edited"));
    }
    const QString copy = Path(QStringLiteral("copies/one/copy.json"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
    label.SaveToFile(copy, TZORExt::Json);
    EXPECT_FALSE(label.GetModified());
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), 1);
    // An empty step finds the label as the history holds it: the move is no edit.
    label.BeginUndoStep();
    label.EndUndoStep();
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), 1);

    ASSERT_TRUE(label.Undo());
    EXPECT_TRUE(label.Measure().GetLabelName().isEmpty());
    EXPECT_TRUE(label.GetModified());
    EXPECT_EQ(label.GetImageFolder(), QStringLiteral("../../labels"));
    EXPECT_EQ(label.Data().GetCsvFile(), QStringLiteral("../../labels/pics.csv"));
    EXPECT_EQ(Sheet(label, told), before) << "the state before the edit, undone after the move";
    // The state undone is held as it now reads: the next step takes no move for an edit, and
    // leaves the step to redo.
    label.BeginUndoStep();
    label.EndUndoStep();
    EXPECT_TRUE(label.CanRedo());

    ASSERT_TRUE(label.Redo());
    EXPECT_EQ(label.Measure().GetLabelName(), QStringLiteral("edited"));
    EXPECT_FALSE(label.GetModified()) << "back where it was saved";
    EXPECT_EQ(Sheet(label, told), before);
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();

    // What undo left reads back as it draws.
    ASSERT_TRUE(label.Undo());
    const QString third = Path(QStringLiteral("copies/two/third.eti"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(third).absolutePath()));
    label.SaveToFile(third, TZORExt::Binary);
    TZORLabelVCL again;
    again.LoadFromFile(third);
    EXPECT_EQ(Sheet(again, told), before);
}

// A new label, saved, counts from its file: a CSV file named beside it is read from there and
// the pictures its records name beside it draw, whatever the working folder. Before the save
// it counted from the working folder, which holds neither.
TEST_F(SaveElsewhere, ANewLabelCountsFromTheFileItIsSavedTo)
{
    const QString shelf = Path(QStringLiteral("shelf"));
    ASSERT_TRUE(Picture(shelf + QStringLiteral("/pic1.png"), Qt::red));
    ASSERT_TRUE(Picture(shelf + QStringLiteral("/pic2.png"), Qt::blue));
    ASSERT_TRUE(WriteFile(shelf + QStringLiteral("/prodpics.csv"), "image\npic1.png\npic2.png\n"));
    TZORLabelVCL label;
    label.LoadFromJson(
        zor::TJsonObject::Parse(QByteArray(R"({"Measure": {"PaperWidth": 60000, "PaperHeight": 20000,
        "Width": 30000, "Height": 20000, "NuHor": 1, "NuVer": 2},
        "Items": [{"Type": 16, "Points": [[16000, 2000], [28000, 18000]], "FillType": 1,
                   "FillName": "image", "KeepAspect": false}]})")));
    EXPECT_TRUE(label.GetFileName().isEmpty());
    QString why;
    EXPECT_FALSE(label.Data().SetCsvData(QStringLiteral("prodpics.csv"), true, 2, 0, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("prodpics.csv"))) << why.toStdString();

    label.SaveToFile(shelf + QStringLiteral("/shelf.json"), TZORExt::Json);
    ASSERT_TRUE(label.Data().SetCsvData(QStringLiteral("prodpics.csv"), true, 2, 0, &why))
        << why.toStdString();
    QStringList told;
    const QImage sheet = Sheet(label, told);
    EXPECT_EQ(sheet.pixelColor(83, 38), QColor(Qt::red));
    EXPECT_EQ(sheet.pixelColor(196, 38), QColor(Qt::blue));
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    // A print or export job's copy counts from the same folder.
    EXPECT_EQ(label.Snapshot()->PictureFolder(), shelf);
}

// Saved into a folder reached through a link (a Labels folder in a home folder that links to a
// data disk), the label keeps its data and pictures: a ".." climbs from where the link leads, so
// each name is written to lead to the same file from there. The label on screen draws as before,
// and the copy draws the same, read again and exported by the tool; a link of another depth, one
// to a folder outside, and a plain sibling alike, with the pictures beside the label or in an
// image folder that is itself a link.
TEST_F(SaveElsewhere, ALabelSavedIntoALinkedFolderKeepsItsDataAndPictures)
{
    QTemporaryDir disk;
    ASSERT_TRUE(disk.isValid());
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("real/x"))));
    ASSERT_TRUE(QDir().mkpath(disk.filePath(QStringLiteral("Labels"))));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("b"))));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("labels"))));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("real/x")), Path(QStringLiteral("ln"))));
    ASSERT_TRUE(QFile::link(disk.filePath(QStringLiteral("Labels")), Path(QStringLiteral("out"))));
    const struct {
        const char *imageFolder, *folder; // the folder saved into
        const char *csvFile, *savedImageFolder; // as saved; none: any name that leads there
    } cases[] = {
        { "", "ln", "../../labels/pics.csv", "../../labels" },
        { "", "out", nullptr, nullptr },
        { "", "b", "../labels/pics.csv", "../labels" },
        { "art", "ln", "../../labels/pics.csv", "../../labels/art" },
        { "art", "out", nullptr, nullptr },
    };
    for (const auto& c : cases) {
        for (const TZORExt form : Forms) {
            SCOPED_TRACE(std::string(c.imageFolder) + " into " + c.folder + Extension(form).toStdString());
            const QString imageFolder = QString::fromLatin1(c.imageFolder);
            const QString art = Path(QStringLiteral("labels/art"));
            if (!imageFolder.isEmpty() && !QFileInfo(art).isSymLink()) {
                // An image folder that is a link of its own: the copy names it through the link.
                ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("shelf"))));
                ASSERT_TRUE(QFile::link(Path(QStringLiteral("shelf")), art));
            }
            const QString file = WritePicturesLabel(imageFolder);
            TZORLabelVCL label;
            label.LoadFromFile(file);
            QStringList told;
            const QImage before = Sheet(label, told);
            ExpectPictures(before);

            const QString copy
                = Path(QString::fromLatin1(c.folder) + QStringLiteral("/copy") + Extension(form));
            label.SaveToFile(copy, form);
            EXPECT_TRUE(SameFile(label.Data().CsvPath(), Path(QStringLiteral("labels/pics.csv"))));
            EXPECT_TRUE(SameFile(
                label.PictureFolder(), imageFolder.isEmpty() ? Path(QStringLiteral("labels")) : art));
            if (c.csvFile) {
                EXPECT_EQ(label.Data().GetCsvFile(), QString::fromLatin1(c.csvFile));
                EXPECT_EQ(label.GetImageFolder(), QString::fromLatin1(c.savedImageFolder));
            }
            EXPECT_EQ(Sheet(label, told), before) << "the label on screen";

            TZORLabelVCL again;
            ExpectTheCopyDraws(copy, before, again, told);
        }
    }
}

// Saved as a name that passes a folder link and then climbs with "..", where both the folder the
// system reaches and the one the name reaches as written exist: the file is written where the
// system opens the name, the label calls that file its own and counts its names from its folder,
// and the copy, read again and exported by the tool by the name given, draws as the label did.
TEST_F(SaveElsewhere, ANameThatClimbsOutOfALinkIsOneFileForTheWriteTheLabelAndItsNames)
{
    for (const char* folder : { "p/q/r", "p/q/z", "z" })
        ASSERT_TRUE(QDir().mkpath(Path(QString::fromLatin1(folder))));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("p/q/r")), Path(QStringLiteral("ln"))));
    for (const TZORExt form : Forms) {
        SCOPED_TRACE(Extension(form).toStdString());
        TZORLabelVCL label;
        label.LoadFromFile(WritePicturesLabel(QString()));
        QStringList told;
        const QImage before = Sheet(label, told);
        ExpectPictures(before);

        const QString copy = Path(QStringLiteral("ln/../z/copy") + Extension(form));
        const QString opened = Path(QStringLiteral("p/q/z/copy") + Extension(form));
        label.SaveToFile(copy, form);
        EXPECT_TRUE(QFileInfo::exists(opened));
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("z/copy") + Extension(form))));
        EXPECT_TRUE(SameFile(label.GetFileName(), opened)) << label.GetFileName().toStdString();
        EXPECT_TRUE(SameFile(label.Data().CsvPath(), Path(QStringLiteral("labels/pics.csv"))));
        EXPECT_EQ(Sheet(label, told), before) << "the label on screen";

        TZORLabelVCL again;
        ExpectTheCopyDraws(copy, before, again, told);
    }
}

// A name that ends in "/", "/." or "/.." names a folder: a Save As to it is refused as the system
// refuses it, naming it as given, and writes nothing, over the label's own file or another
// neither. The label keeps its file and its names.
TEST_F(SaveElsewhere, ANameOfAFolderIsRefusedAndWritesNothing)
{
    const QString file = WritePicturesLabel(QString());
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("b"))));
    const QString other = Path(QStringLiteral("b/other.json"));
    ASSERT_TRUE(WriteFile(other, "{}"));
    const QByteArray own = ReadFile(file);
    const char* names[]
        = { "b/new.json/", "b/other.json/", "b/dot.json/.", "b/dd.json/..", "labels/pictures.json/" };
    for (const TZORExt form : Forms)
        for (const char* name : names) {
            SCOPED_TRACE(std::string(name) + Extension(form).toStdString());
            TZORLabelVCL label;
            label.LoadFromFile(file);
            const QString given = Path(QString::fromLatin1(name));
            try {
                label.SaveToFile(given, form);
                ADD_FAILURE() << "saved";
            } catch (const EZORError& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("\"%1\"").arg(given)))
                    << e.Message().toStdString();
            }
            EXPECT_EQ(label.GetFileName(), file);
            EXPECT_EQ(label.GetImageFolder(), QString());
            EXPECT_EQ(label.Data().GetCsvFile(), QStringLiteral("pics.csv"));
        }
    EXPECT_EQ(QDir(Path(QStringLiteral("b"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList { QStringLiteral("other.json") });
    EXPECT_EQ(ReadFile(other), "{}");
    EXPECT_EQ(ReadFile(file), own);
}

// A name that climbs above the root ("/../..") is the file the system writes: the label names it
// without the climb, and its names count from its folder.
TEST_F(SaveElsewhere, ANameThatClimbsAboveTheRootIsNamedAsTheSystemReadsIt)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("b"))));
    TZORLabelVCL label;
    label.LoadFromFile(WritePicturesLabel(QString()));
    const QString written = Path(QStringLiteral("b/root.json"));
    label.SaveToFile(QStringLiteral("/../..") + written, TZORExt::Json);
    EXPECT_EQ(label.GetFileName(), written);
    EXPECT_EQ(label.GetImageFolder(), QStringLiteral("../labels"));
    EXPECT_EQ(label.Data().CsvPath(), Path(QStringLiteral("b/../labels/pics.csv")));
    TZORLabelVCL again;
    again.LoadFromFile(written);
    EXPECT_TRUE(SameFile(again.Data().CsvPath(), Path(QStringLiteral("labels/pics.csv"))));
}
