// A picture file a user chooses is named by its place in the image folder, judged with symbolic
// links resolved as a picture of the data is read, or else embedded by its bytes; what is no
// picture file to read (a FIFO, a folder, a file larger than 64 MB, an empty or missing one, one
// that holds no picture) is refused saying why, without waiting on it.

#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.DialogHelpers.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"
#include "rtl/Zor.Data.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace zor::test;

// An image folder "images" holding logos/blue.png, a link "images/out.png" to elsewhere/red.png,
// and a link "pictures" that is another name of the folder.
class ChosenPicture : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("images/logos"))));
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("elsewhere"))));
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("images/logos/blue.png")), PlainPng(Qt::blue)));
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("elsewhere/red.png")), PlainPng(Qt::red)));
        ASSERT_TRUE(
            QFile::link(Path(QStringLiteral("elsewhere/red.png")), Path(QStringLiteral("images/out.png"))));
        ASSERT_TRUE(QFile::link(Path(QStringLiteral("images")), Path(QStringLiteral("pictures"))));
    }

    TZORLabelVCL label;
};

TEST_F(ChosenPicture, InsideTheFolderByItsNameElseByItsBytes)
{
    const struct {
        const char* folder; // the label's image folder
        const char* chosen;
        const char* name; // empty: embedded
        QByteArray bytes;
    } cases[] = {
        { "images", "images/logos/blue.png", "logos/blue.png", {} },
        { "images", "images/logos/../logos/blue.png", "logos/blue.png", {} },
        // The folder by another name, and the file through it.
        { "pictures", "images/logos/blue.png", "logos/blue.png", {} },
        { "images", "pictures/logos/blue.png", "logos/blue.png", {} },
        // A link inside the folder that leads out of it: a picture of the data refuses it.
        { "images", "images/out.png", "", PlainPng(Qt::red) },
        { "images", "elsewhere/red.png", "", PlainPng(Qt::red) },
        // Without an image folder every picture travels with the label.
        { "", "images/logos/blue.png", "", PlainPng(Qt::blue) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.chosen);
        label.SetImageFolder(*c.folder ? Path(QString::fromUtf8(c.folder)) : QString());
        const zor::TPictureSource source = zor::ChosenPicture(label, Path(QString::fromUtf8(c.chosen)));
        EXPECT_EQ(source.fileName, QString::fromUtf8(c.name));
        EXPECT_EQ(source.bytes, c.bytes);
    }
}

TEST_F(ChosenPicture, WhatIsNoPictureFileToReadIsRefusedSayingWhy)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("elsewhere/pipe.png"))).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("images/pipe.png"))).constData(), 0600), 0);
    QFile huge(Path(QStringLiteral("elsewhere/huge.png")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(zor::MaxPictureBytes + 1)); // sparse: no disk taken
    huge.close();
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("elsewhere/empty.png")), {}));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("elsewhere/bad.png")), "not a picture"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("images/bad.png")), "not a picture"));
    label.SetImageFolder(Path(QStringLiteral("images")));
    const struct {
        const char* chosen;
        const char* reason; // %1: the file
    } cases[] = {
        { "elsewhere/pipe.png", "\"%1\" is not a file (a folder, a pipe or a device)" },
        { "images/pipe.png", "\"%1\" is not a file (a folder, a pipe or a device)" },
        { "images/logos", "\"%1\" is not a file (a folder, a pipe or a device)" },
        { "elsewhere/huge.png", "the file \"%1\" is larger than 64 MB" },
        { "elsewhere/empty.png", "the file \"%1\" is empty" },
        { "elsewhere/none.png", "there is no file \"%1\"" },
        // Named "png" but no picture, outside the folder and inside it.
        { "elsewhere/bad.png", "the file \"%1\" is not a picture of a format this program reads" },
        { "images/bad.png", "the file \"%1\" is not a picture of a format this program reads" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString path = Path(QString::fromUtf8(c.chosen));
        EXPECT_EQ(ErrorOf([&] { zor::ChosenPicture(label, path); }),
            QStringLiteral("The picture chosen cannot be taken: ") + QString::fromUtf8(c.reason).arg(path)
                + u'.');
    }
}

} // namespace
