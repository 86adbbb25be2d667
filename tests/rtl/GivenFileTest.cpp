// Files read by the name they were given: opened once without waiting and judged by what was
// opened. A FIFO, a folder or a device is refused at once by every reader of the model, with the
// reason in the catalogue's words; a missing file is told as missing.

#include "ErrorOf.h"
#include "ModelFixture.h"
#include "kit/Fifo.h"
#include "kit/TempDir.h"
#include "rtl/Zor.Csv.h"
#include "rtl/Zor.GivenFile.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Library.h"
#include "rtl/Zor.Msg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace zor::test;

class GivenFiles : public TempDirTest { };

QString NotAFile(const QString& path)
{
    return QStringLiteral("\"%1\" is not a file (a folder, a pipe or a device)").arg(path);
}

} // namespace

// What the open found decides: a regular file is read, with FilesAndPipes a FIFO too; what is
// missing is told so with the system's reason; a folder, a device or a FIFO is not opened.
TEST_F(GivenFiles, WhatWasOpenedIsJudged)
{
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("data.csv")), "a,b\n1,2\n"));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("folder"))));
    TFifo fifo(Path(QStringLiteral("pipe")));
    const struct {
        const char* name;
        QString path;
        zor::TReadable kinds;
        zor::TOpenFault fault;
        QString reason;
        bool sequential;
    } cases[] = {
        { "a file", Path(QStringLiteral("data.csv")), zor::TReadable::Files, zor::TOpenFault::None, {},
            false },
        { "missing", Path(QStringLiteral("none.csv")), zor::TReadable::Files, zor::TOpenFault::Missing,
            QStringLiteral("No such file or directory"), false },
        { "a folder", Path(QStringLiteral("folder")), zor::TReadable::FilesAndPipes,
            zor::TOpenFault::NotAFile, {}, false },
        { "a device", QStringLiteral("/dev/null"), zor::TReadable::FilesAndPipes, zor::TOpenFault::NotAFile,
            {}, false },
        { "a FIFO", fifo.Path(), zor::TReadable::Files, zor::TOpenFault::NotAFile, {}, false },
        { "a FIFO taken as a pipe", fifo.Path(), zor::TReadable::FilesAndPipes, zor::TOpenFault::None, {},
            true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const zor::TOpenedFile opened = zor::OpenGivenFile(c.path, c.kinds);
        EXPECT_EQ(opened.fault, c.fault);
        EXPECT_EQ(opened.reason, c.reason);
        ASSERT_EQ(opened.file != nullptr, c.fault == zor::TOpenFault::None);
        if (opened.file) {
            EXPECT_EQ(opened.file->isSequential(), c.sequential);
        }
    }
    EXPECT_EQ(zor::ReadFileWhole(Path(QStringLiteral("data.csv"))), QByteArray("a,b\n1,2\n"));
    EXPECT_FALSE(fifo.Waited());
}

// Every reader of a file the program was given refuses a FIFO at once, saying why; none waits
// for a writer.
TEST_F(GivenFiles, EveryReaderRefusesAFifoAtOnce)
{
    TFifo fifo(Path(QStringLiteral("pipe.json")));
    const QString pipe = fifo.Path();
    const TZORCsvSettings csv { pipe };
    const struct {
        const char* name;
        std::function<QString()> read; // the message of the refusal
        QString says;
    } readers[] = {
        { "a JSON file", [&] { return ErrorOf([&] { zor::TJsonObject::ParseFromFile(pipe); }); },
            NotAFile(pipe) },
        { "a JSON file into a handle",
            [&] { return ErrorOf([&] { zor::TJsonObject().LoadFromFile(pipe); }); }, NotAFile(pipe) },
        { "a language file",
            [&] {
                QString error;
                EXPECT_FALSE(TZORMsg::LoadLanguageFile(pipe, &error));
                return error;
            },
            NotAFile(pipe) },
        { "a symbol library", [&] { return ErrorOf([&] { TZORLibrary().LoadFromFile(pipe, QString()); }); },
            QStringLiteral("The symbol library \"%1\" cannot be read: %2").arg(pipe, NotAFile(pipe)) },
        { "a symbol library's categories", [&] { return ErrorOf([&] { TZORLibrary::CategoryList(pipe); }); },
            QStringLiteral("The symbol library \"%1\" cannot be read: %2").arg(pipe, NotAFile(pipe)) },
        { "a CSV file's fields", [&] { return ErrorOf([&] { TZORCsvDataSet::Scan(csv); }); },
            NotAFile(pipe) },
        { "a CSV file's records", [&] { return ErrorOf([&] { TZORCsvDataSet(csv, {}).Open(); }); },
            NotAFile(pipe) },
        { "a CSV file bound",
            [&] {
                QString error;
                TZORData data;
                EXPECT_FALSE(data.SetCsvData(pipe, true, 2, 2, &error));
                return error;
            },
            NotAFile(pipe) },
        { "a picture",
            [&] {
                QByteArray bytes;
                return zor::ReadPictureFile(pipe, bytes);
            },
            NotAFile(pipe) },
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.read(), r.says);
    }
    EXPECT_FALSE(fifo.Waited());
}

// A symbol library asked for by name is judged as it is opened: one that is not there is told as
// missing, and one that is a FIFO is refused as a library that cannot be read, never waited on.
TEST_F(GivenFiles, ASymbolLibraryByNameIsJudgedAsItIsOpened)
{
    TFifo fifo(Path(QStringLiteral("pipes.lyp")));
    TTestLabel label;
    label.SetLibraryFolder(DirPath());
    QStringList told;
    label.OnInfoMsg = [&told](TZORBaseLabel&, const QString& message) { told << message; };
    EXPECT_FALSE(label.LoadSymbolByName(QStringLiteral("valves"), QStringLiteral("Valve")));
    EXPECT_EQ(
        told, QStringList { QStringLiteral("The symbol library \"valves\" is not in the library folder.") });
    EXPECT_EQ(ErrorOf([&] { label.LoadSymbolByName(QStringLiteral("pipes"), QStringLiteral("Valve")); }),
        QStringLiteral("The symbol library \"%1\" cannot be read: %2")
            .arg(fifo.Path(), NotAFile(fifo.Path())));
    EXPECT_FALSE(fifo.Waited());
}

// The place of an open file is the file opened, not where its name leads after: a link turned to
// another file once the open is done still gives the first one's place.
TEST_F(GivenFiles, AnOpenFileIsPlacedWhereItWasOpened)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("in"))));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("out"))));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("in/pic.png")), "in"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("out/pic.png")), "out"));
    const QString link = Path(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("in/pic.png")), link));
    const zor::TOpenedFile opened = zor::OpenGivenFile(link);
    ASSERT_EQ(opened.fault, zor::TOpenFault::None);
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("out/pic.png")), link));
    EXPECT_EQ(zor::OpenedPath(*opened.file), QFileInfo(Path(QStringLiteral("in/pic.png"))).canonicalFilePath());
    EXPECT_EQ(opened.file->readAll(), "in");
}
