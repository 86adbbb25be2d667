// A name a label keeps relative to its folder, rewritten for another folder so that it leads to
// the same place.
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Json.h"

#include <QDir>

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
