// Files read by the name they were given: opened once without waiting and judged by what was
// opened. A FIFO, a folder or a device is refused at once by every reader of the model, with the
// reason in the catalogue's words; a missing file is told as missing.

#include "ErrorOf.h"
#include "ModelFixture.h"
#include "common/WholeFileRefusals.h"
#include "kit/Fifo.h"
#include "kit/Oversize.h"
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

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace zor::test;

class GivenFiles : public TempDirTest { };

QString NotAFile(const QString& path)
{
    return QStringLiteral("\"%1\" is not a file (a folder, a pipe or a device)").arg(path);
}

QString LibraryUnread(const QString& path, const QString& why)
{
    return QStringLiteral("The symbol library \"%1\" cannot be read: %2").arg(path, why);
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
    EXPECT_EQ(zor::ReadFileWhole(Path(QStringLiteral("data.csv")), zor::TWholeFile::Json),
        QByteArray("a,b\n1,2\n"));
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
    EXPECT_EQ(
        zor::OpenedPath(*opened.file), QFileInfo(Path(QStringLiteral("in/pic.png"))).canonicalFilePath());
    EXPECT_EQ(opened.file->readAll(), "in");
}

// Every reader that reads a file whole refuses one larger than a file of its kind can be, in the
// catalogue's words: a sparse file past the bound, and a file without end (its size says 0),
// whose reads stop at the bound, or sooner at the most a file is read past its size.
TEST_F(GivenFiles, EveryWholeReaderRefusesAFileLargerThanItsKindCanBe)
{
    TTestLabel label;
    label.SetLibraryFolder(DirPath());
    const auto same = [](const QString&, const QString& why) { return why; };
    const struct {
        const char* name;
        zor::TWholeFile kind;
        const char* what; // a file of its kind
        const char* file; // in the test's folder
        std::function<QString(const QString&)> read; // the message of the refusal
        std::function<QString(const QString&, const QString&)> says; // of the file, for that reason
    } readers[] = {
        { "a JSON file", zor::TWholeFile::Json, "a JSON file", "data.json",
            [](const QString& f) { return ErrorOf([&] { zor::TJsonObject::ParseFromFile(f); }); }, same },
        { "a JSON file into a handle", zor::TWholeFile::Json, "a JSON file", "into.json",
            [](const QString& f) { return ErrorOf([&] { zor::TJsonObject().LoadFromFile(f); }); }, same },
        { "a language file", zor::TWholeFile::Language, "a language file", "texts.json",
            [](const QString& f) {
                QString error;
                EXPECT_FALSE(TZORMsg::LoadLanguageFile(f, &error));
                return error;
            },
            same },
        { "a symbol library", zor::TWholeFile::Library, "a symbol library", "all.lyp",
            [](const QString& f) { return ErrorOf([&] { TZORLibrary().LoadFromFile(f, QString()); }); },
            LibraryUnread },
        { "a symbol library's categories", zor::TWholeFile::Library, "a symbol library", "kinds.lyp",
            [](const QString& f) { return ErrorOf([&] { TZORLibrary::CategoryList(f); }); }, LibraryUnread },
        { "a symbol library by name", zor::TWholeFile::Library, "a symbol library", "valves.lyp",
            [&](const QString&) {
                return ErrorOf(
                    [&] { label.LoadSymbolByName(QStringLiteral("valves"), QStringLiteral("V")); });
            },
            LibraryUnread },
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        const QString file = Path(QString::fromLatin1(r.file));
        const QString tooLarge = TooLargeRefusal(file, r.kind, r.what);
        ASSERT_TRUE(WriteSparseFile(file, zor::MaxFileBytes(r.kind) + 1));
        EXPECT_EQ(r.read(file), r.says(file, tooLarge)) << "sparse";
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(LinkEndlessFile(file));
        const bool boundFirst = zor::MaxFileBytes(r.kind) <= zor::MaxBytesPastSize;
        EXPECT_EQ(r.read(file), r.says(file, boundFirst ? tooLarge : EndlessFileRefusal(file))) << "endless";
        ASSERT_TRUE(QFile::remove(file));
    }
    // The language file refused leaves the built-in texts.
    EXPECT_EQ(TZORMsg::GetErrorValue(QStringLiteral("FileRead")),
        QStringLiteral("Cannot read the file \"%1\": %2"));
}

// A file whose size tells it is too large is refused before a byte of it is read; one whose size
// does not tell is read no further than a block (1 MiB) past the bound, or past the most a file is
// read beyond its size where that comes first; one of the bound itself is read whole.
TEST_F(GivenFiles, AWholeReadStopsAtItsBound)
{
    constexpr zor::TWholeFile kinds[] = { zor::TWholeFile::Label, zor::TWholeFile::Json,
        zor::TWholeFile::Language, zor::TWholeFile::Library, zor::TWholeFile::Diagram };
    const QString sparse = Path(QStringLiteral("sparse"));
    for (const zor::TWholeFile kind : kinds) {
        SCOPED_TRACE(zor::MaxFileBytes(kind));
        ASSERT_TRUE(WriteSparseFile(sparse, zor::MaxFileBytes(kind) + 1));
        const std::unique_ptr<QFile> large = zor::OpenFileToRead(sparse);
        EXPECT_FALSE(ErrorOf([&] { zor::ReadRest(*large, sparse, kind); }).isEmpty());
        EXPECT_EQ(large->pos(), 0);
    }
    const QString endless = Path(QStringLiteral("endless"));
    ASSERT_TRUE(LinkEndlessFile(endless));
    for (const zor::TWholeFile kind : kinds) {
        SCOPED_TRACE(zor::MaxFileBytes(kind));
        const int64_t most = std::min(zor::MaxFileBytes(kind), zor::MaxBytesPastSize);
        const std::unique_ptr<QFile> endlessFile = zor::OpenFileToRead(endless);
        EXPECT_FALSE(ErrorOf([&] { zor::ReadRest(*endlessFile, endless, kind); }).isEmpty());
        EXPECT_GT(endlessFile->pos(), most);
        EXPECT_LE(endlessFile->pos(), most + (int64_t(1) << 20));
    }
    const zor::TWholeFile language = zor::TWholeFile::Language;
    const int64_t bound = zor::MaxFileBytes(language);
    ASSERT_TRUE(WriteSparseFile(sparse, bound));
    EXPECT_EQ(zor::ReadFileWhole(sparse, language), QByteArray(bound, '\0'));
}

// Where a file opened lies against its folder: by the place the system gives (/proc), and, where
// it gives none, by the file the name leads to now, which must be the one opened. A name swapped
// after the open is then refused as untold, never taken as inside, nor told to lie outside.
TEST_F(GivenFiles, AnOpenFileIsPlacedInItsFolderWithOrWithoutTheSystemsWord)
{
    using zor::TOpenedPlace;
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("in"))));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("out"))));
    const QString root = QFileInfo(Path(QStringLiteral("in"))).canonicalFilePath();
    const auto in = [&](const char* name) { return root + u'/' + QString::fromLatin1(name); };
    const QString out = Path(QStringLiteral("out/pic.png"));
    ASSERT_TRUE(WriteFile(out, "out"));
    // The name is given to what `make` made at new.png in one step, as a rename over it does.
    const auto swapIn = [&](const QString& name, const std::function<bool(const QString&)>& make) {
        const QString made = in("new.png");
        return make(made)
            && ::rename(QFile::encodeName(made).constData(), QFile::encodeName(name).constData()) == 0;
    };
    const auto file = [](const QString& f) { return WriteFile(f, "in"); };
    const auto linkOut = [&](const QString& f) { return QFile::link(out, f); };
    const auto linkIn
        = [&](const QString& f) { return file(in("kept.png")) && QFile::link(in("kept.png"), f); };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make; // the file before the open
        std::function<bool(const QString&)> after; // what changes after the open
        TOpenedPlace untold; // the place without the system's word
        TOpenedPlace told; // with it
    } cases[] = {
        { "a file inside", file, nullptr, TOpenedPlace::Inside, TOpenedPlace::Inside },
        { "a link to a file inside", linkIn, nullptr, TOpenedPlace::Inside, TOpenedPlace::Inside },
        { "a link out", linkOut, nullptr, TOpenedPlace::Outside, TOpenedPlace::Outside },
        { "a file swapped for another of the folder", file, [&](const QString& f) { return swapIn(f, file); },
            TOpenedPlace::Untold, TOpenedPlace::Inside },
        { "a file swapped for a link out", file, [&](const QString& f) { return swapIn(f, linkOut); },
            TOpenedPlace::Untold, TOpenedPlace::Inside },
        { "a link out swapped for a link inside", linkOut,
            [&](const QString& f) { return swapIn(f, linkIn); }, TOpenedPlace::Untold,
            TOpenedPlace::Outside },
        { "a file removed", file, [](const QString& f) { return QFile::remove(f); }, TOpenedPlace::Untold,
            TOpenedPlace::Inside },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString named = in("pic.png");
        ASSERT_TRUE(c.make(named));
        const zor::TOpenedFile opened = zor::OpenGivenFile(named);
        ASSERT_EQ(opened.fault, zor::TOpenFault::None);
        if (c.after) {
            ASSERT_TRUE(c.after(named));
        }
        EXPECT_EQ(zor::OpenedPlace(*opened.file, named, root, QString()), c.untold);
        EXPECT_EQ(zor::OpenedPlace(*opened.file, named, root, zor::OpenedPath(*opened.file)), c.told);
        QFile::remove(named);
        QFile::remove(in("kept.png"));
    }
}
