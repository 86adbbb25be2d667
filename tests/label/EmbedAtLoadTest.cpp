// An image that embeds its picture and holds no bytes yet takes it as its label is read: the
// picture the label's names lead to from its file, whatever the working folder holds.
#include "common/WorkingElsewhere.h"
#include "elements/text/Zor.Vcl.Image.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using zor::test::PlainPng;
using zor::test::WriteFile;

// The colour of the picture an image holds as bytes; invalid without one.
QColor Embedded(const TZORLabelVCL& label)
{
    const auto* image
        = label.GetItemsCount() == 1 ? dynamic_cast<const TZORBaseImage*>(label.GetItem(1)) : nullptr;
    if (!image)
        return {};
    const QImage picture = QImage::fromData(image->GetImageBytes());
    return picture.isNull() ? QColor() : picture.pixelColor(4, 4);
}

// A label in the folder "lab" of the test, saved in both forms, whose one image embeds the red
// "pic.png" beside it and held no bytes when saved. The test runs in the folder "elsewhere".
class EmbedAtLoad : public zor::test::WorkingElsewhere {
protected:
    void SetUp() override
    {
        WorkingElsewhere::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("lab"))));
        TZORLabelVCL label;
        label.SetFileName(Path(QStringLiteral("lab/l.json")));
        TZORImage* image
            = TZORFactory::AddBaseImage(label, 2000, 2000, 16000, 16000, QStringLiteral("pic.png"));
        image->SetEmbedImage(true);
        label.UpdateLayouts();
        ASSERT_TRUE(image->GetImageBytes().isEmpty());
        label.SaveToFile(Json(), TZORExt::Json);
        label.SaveToFile(Binary(), TZORExt::Binary);
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("lab/pic.png")), PlainPng(Qt::red)));
    }

    QString Json() const { return Path(QStringLiteral("lab/l.json")); }
    QString Binary() const { return Path(QStringLiteral("lab/l.eti")); }
};

} // namespace

// Loaded from its file in either form, the image holds the picture beside the file, and nothing
// is told: whether the working folder holds no "pic.png" or a blue one.
TEST_F(EmbedAtLoad, ThePictureIsTheOneBesideTheFile)
{
    for (const bool another : { false, true }) {
        if (another) {
            ASSERT_TRUE(WriteFile(QDir::current().filePath(QStringLiteral("pic.png")), PlainPng(Qt::blue)));
        }
        for (const QString& file : { Json(), Binary() }) {
            SCOPED_TRACE((another ? "blue pic.png here, " : "no pic.png here, ") + file.toStdString());
            TZORLabelVCL label;
            QStringList told;
            label.OnInfoMsg = [&told](TZORBaseLabel&, const QString& message) { told << message; };
            label.LoadFromFile(file);
            EXPECT_EQ(Embedded(label), QColor(Qt::red));
            EXPECT_EQ(told, QStringList());
            EXPECT_EQ(label.GetFileName(), file);
        }
    }
}

// A stream names no file: a label without one counts its names from the working folder, as it
// always does, and one with a file from the file's folder.
TEST_F(EmbedAtLoad, AStreamCountsFromTheLabelsFolderOrTheWorkingFolder)
{
    ASSERT_TRUE(WriteFile(QDir::current().filePath(QStringLiteral("pic.png")), PlainPng(Qt::blue)));
    for (const bool named : { false, true }) {
        SCOPED_TRACE(named ? "the label's file named first" : "no file");
        QFile stream(Binary());
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        TZORLabelVCL label;
        if (named)
            label.SetFileName(Binary());
        label.LoadFromStream(&stream);
        EXPECT_EQ(Embedded(label), named ? QColor(Qt::red) : QColor(Qt::blue));
    }
}

// A load that fails leaves the label as it was, the file it counts its names from and the folder
// of its data included.
TEST_F(EmbedAtLoad, AFailedLoadKeepsTheLabelsFile)
{
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("lab/broken.json")), R"({"Measure": {"NuVer": 0}})"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("lab/cut.eti")), zor::test::ReadFile(Binary()).left(40)));
    TZORLabelVCL label;
    label.SetFileName(Path(QStringLiteral("mine.json")));
    const QString folder = label.Data().GetFolder();
    for (const char* name : { "lab/broken.json", "lab/cut.eti" }) {
        SCOPED_TRACE(name);
        EXPECT_THROW(label.LoadFromFile(Path(QString::fromLatin1(name))), EZORError);
        EXPECT_EQ(label.GetFileName(), Path(QStringLiteral("mine.json")));
        EXPECT_EQ(label.Data().GetFolder(), folder);
        EXPECT_EQ(label.GetItemsCount(), 0);
    }
}

// A state the history holds is read as it was taken: after a Save As into another folder, an
// undone step whose image held no bytes embeds the picture its name leads to from the folder the
// state was taken in, never one of the same name beside the new file.
TEST_F(EmbedAtLoad, AnUndoneStepEmbedsFromTheFolderItWasTakenIn)
{
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("lab/pic.png"))));
    TZORLabelVCL label;
    label.LoadFromFile(Json());
    ASSERT_EQ(Embedded(label), QColor());
    {
        const TZORUpdate edit(label);
        label.Measure().SetLabelName(QStringLiteral("edited"));
    }
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("other"))));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("other/pic.png")), PlainPng(Qt::blue)));
    label.SaveToFile(Path(QStringLiteral("other/l.json")), TZORExt::Json);
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("lab/pic.png")), PlainPng(Qt::red)));

    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(Embedded(label), QColor(Qt::red));
    EXPECT_EQ(label.GetImageFolder(), QStringLiteral("../lab"));
    EXPECT_EQ(label.GetFileName(), Path(QStringLiteral("other/l.json")));
}
