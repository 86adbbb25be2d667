// A name a label keeps relative to its folder, rewritten for another folder so that it leads to
// the same place.
#include "KindStubs.h"
#include "kit/TempDir.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(RebasedName, LeadsToTheSamePlaceFromTheNewFolder)
{
    const struct {
        const char *name, *from, *to, *rebased;
    } cases[] = {
        { "products.csv", "/home/ann/labels", "/home/ann/labels/copies", "../products.csv" },
        { "products.csv", "/home/ann/labels", "/home/ann/other", "../labels/products.csv" },
        { "data/products.csv", "/home/ann/labels", "/home/ann", "labels/data/products.csv" },
        { "./art/../art/", "/home/ann/labels", "/home/ann/x/y", "../../labels/art" },
        { "../shared/pics", "/home/ann/labels", "/home/bob", "../ann/shared/pics" },
        // Folders that share nothing but the root: the full name, which survives moving either.
        { "products.csv", "/home/ann/labels", "/tmp/out", "/home/ann/labels/products.csv" },
        { "products.csv", "/srv/labels", "/", "srv/labels/products.csv" },
        // The folder itself.
        { ".", "/home/ann/labels", "/home/ann/copies", "../labels" },
        { ".", "/home/ann/labels", "/home/ann/labels/sub", ".." },
        { "sub/..", "/home/ann/labels", "/home/ann/labels", "." },
        // What needs no rewriting.
        { "", "/home/ann/labels", "/tmp/out", "" },
        { "/data/products.csv", "/home/ann/labels", "/tmp/out", "/data/products.csv" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + c.from + " to " + c.to);
        EXPECT_EQ(
            zor::RebasedName(QString::fromUtf8(c.name), QString::fromUtf8(c.from), QString::fromUtf8(c.to)),
            QString::fromUtf8(c.rebased));
    }
}

// The data of a label that moves names its CSV file from the new folder and reads the same file.
TEST(RebasedName, TheDataMovesItsCsvFileName)
{
    TZORData data;
    data.ReadJson(zor::TJsonObject::Parse(QByteArray(R"({"CsvFile": "products.csv", "Header": true})")));
    data.SetFolder(QStringLiteral("/home/ann/labels"));
    data.Rebase(QStringLiteral("/home/ann/labels"), QStringLiteral("/home/ann/copies"));
    EXPECT_EQ(data.GetFolder(), QStringLiteral("/home/ann/copies"));
    EXPECT_EQ(data.GetCsvFile(), QStringLiteral("../labels/products.csv"));
    EXPECT_EQ(QDir::cleanPath(data.CsvPath()), QStringLiteral("/home/ann/labels/products.csv"));
    EXPECT_EQ(data.GetCsvDataset()->GetName(), QStringLiteral("CSV file")) << "still bound";
}

// On a disk with links, a rebased name leads where the file system leads: a ".." climbs from
// where a link leads, so a folder reached through a link is climbed out of from its real place.
// The name keeps the way as written where that way leads there, and through the links it names
// itself otherwise.
class RebasedThroughLinks : public zor::test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        for (const char* folder : { "a", "b", "real/x", "deep/1/2/3", "store/pics" })
            ASSERT_TRUE(QDir().mkpath(Path(QString::fromLatin1(folder))));
        for (const char* file : { "a/data.csv", "real/x/data.csv", "store/pics/p.png" })
            ASSERT_TRUE(zor::test::WriteFile(Path(QString::fromLatin1(file)), "x"));
        // A folder reached through a link of another depth, one whose target lies deeper, and a
        // picture folder the label names that is itself a link.
        const struct {
            const char *link, *target;
        } links[] = { { "ln", "real/x" }, { "up", "deep/1/2/3" }, { "a/pics", "store/pics" } };
        for (const auto& l : links)
            ASSERT_TRUE(QFile::link(Path(QString::fromLatin1(l.target)), Path(QString::fromLatin1(l.link))));
    }
};

TEST_F(RebasedThroughLinks, ANameLeadsToTheSameFileFromAFolderReachedThroughALink)
{
    const struct {
        const char *name, *from, *to, *rebased;
    } cases[] = {
        // Into a link: the way climbs from the link's target.
        { "data.csv", "a", "ln", "../../a/data.csv" },
        { ".", "a", "ln", "../../a" },
        { "data.csv", "a", "up", "../../../../a/data.csv" },
        // A plain sibling: as before.
        { "data.csv", "a", "b", "../a/data.csv" },
        // Out of a link: the way through the link the label was reached by still leads there.
        { "data.csv", "ln", "b", "../ln/data.csv" },
        { "data.csv", "ln", "up", "../../../../ln/data.csv" },
        // A name that is a link keeps leading through it.
        { "pics", "a", "ln", "../../a/pics" },
        { "pics/p.png", "a", "b", "../a/pics/p.png" },
        // Nothing there yet: where it would be.
        { "new.csv", "a", "ln", "../../a/new.csv" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + c.from + " to " + c.to);
        const QString from = Path(QString::fromLatin1(c.from)), to = Path(QString::fromLatin1(c.to));
        const QString rebased = zor::RebasedName(QString::fromLatin1(c.name), from, to);
        EXPECT_EQ(rebased, QString::fromLatin1(c.rebased));
        if (QFileInfo::exists(QDir(from).filePath(QString::fromLatin1(c.name)))) {
            EXPECT_TRUE(zor::test::SameFile(
                zor::PathIn(to, rebased), zor::PathIn(from, QString::fromLatin1(c.name))));
        }
    }
}

// A name given with a ".." after a link climbs where the file system climbs: the label's file is
// the file opened, and its names count from that file's real folder.
TEST_F(RebasedThroughLinks, AFileNamedThroughALinkAndBackIsTheFileOpened)
{
    const QString real = QFileInfo(Path(QStringLiteral("real"))).canonicalFilePath();
    const QString base = QFileInfo(DirPath()).canonicalFilePath();
    EXPECT_EQ(
        zor::AbsoluteName(Path(QStringLiteral("ln/../x/data.csv"))), real + QStringLiteral("/x/data.csv"));
    EXPECT_EQ(zor::AbsoluteName(Path(QStringLiteral("b/../a/data.csv"))), Path(QStringLiteral("a/data.csv")));
    EXPECT_EQ(zor::AbsoluteName(Path(QStringLiteral("ln/data.csv"))), Path(QStringLiteral("ln/data.csv")));
    EXPECT_EQ(zor::ResolvedPath(Path(QStringLiteral("ln/none/../gone/new.csv"))),
        real + QStringLiteral("/x/gone/new.csv"));
    EXPECT_EQ(zor::ResolvedPath(Path(QStringLiteral("ln/.."))), real);
    EXPECT_EQ(
        zor::ResolvedPath(Path(QStringLiteral("a/pics/p.png"))), base + QStringLiteral("/store/pics/p.png"));

    zor::test::TKindLabel label;
    label.SetFileName(Path(QStringLiteral("ln/../x/label.json")));
    EXPECT_EQ(label.GetFileName(), real + QStringLiteral("/x/label.json"));
    ASSERT_TRUE(label.Data().SetCsvData(QStringLiteral("data.csv"), true, 2, 0));
    EXPECT_TRUE(zor::test::SameFile(label.Data().CsvPath(), Path(QStringLiteral("real/x/data.csv"))));
}
