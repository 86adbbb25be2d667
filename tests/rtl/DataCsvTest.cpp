/*
 * Tests the CSV reader and the CSV data set held by TZORData. ReadAll feeds bytes through a
 * QBuffer into TZORCsvReader and collects records until ReadRecord returns false; ErrorOf turns a
 * thrown reading error into its message. The CsvData fixture writes files into a temporary
 * directory, loads them through SetCsvData with a header and separator and quote codes 1 and 2,
 * and lists the field names of the resulting data set. The tests cover quoting, line ends,
 * encoding errors reported with their line, field types taken from the values, and failing loads
 * that leave the earlier data set in place.
 */
#include "ErrorOf.h"
#include "kit/TempDir.h"
#include "rtl/Zor.Csv.h"
#include "rtl/Zor.Data.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

using namespace zor::test;

namespace {

using TRecords = std::vector<QStringList>;

TRecords ReadAll(const QByteArray& bytes, TZORCsvSeparator separator, TZORCsvQuote quote)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The name only appears in error messages, quoted at their start.
    TZORCsvReader reader(&buffer, separator, quote, QStringLiteral("test.csv"));
    TRecords records;
    std::vector<QString> fields;
    // The same fields vector is refilled for each record and copied into a list each time.
    while (reader.ReadRecord(fields))
        records.emplace_back(fields.begin(), fields.end());
    return records;
}

class CsvData : public TempDirTest {
protected:
    QString Csv(const QString& name, const QByteArray& bytes)
    {
        const QString path = Path(name);
        WriteFile(path, bytes);
        return path;
    }
    // The second argument asks for a header row; the codes default to 1 and 2, and code 9 is
    // refused below.
    bool Set(const QString& path, QString* error = nullptr, uint8_t separator = 1, uint8_t quote = 2)
    {
        return data.SetCsvData(path, true, separator, quote, error);
    }
    QStringList Names() const
    {
        QStringList names;
        // There is no CSV data set until a load succeeds, or after it is removed.
        if (const TZORDataset* set = data.GetCsvDataset())
            for (const TZORDataField& f : set->GetFields())
                names << f.GetName();
        return names;
    }

    TZORData data;
};

} // namespace

TEST(CsvReader, QuotingEdgeCases)
{
    // 65535 single bytes followed by a two-byte UTF-8 sequence, so the reader must carry a partial
    // sequence across reads.
    const QByteArray longField = QByteArray(65535, 'x') + "\xC3\xA9"; // é split across two blocks
    const struct {
        const char* name;
        QByteArray text;
        TZORCsvSeparator separator;
        TZORCsvQuote quote;
        TRecords records;
    } cases[] = {
        { "separator inside quotes", "a;\"b;c\";d", TZORCsvSeparator::Semicolon, TZORCsvQuote::Double,
            { { "a", "b;c", "d" } } },
        { "doubled quotes", "\"he said \"\"hi\"\"\";x", TZORCsvSeparator::Semicolon, TZORCsvQuote::Double,
            { { "he said \"hi\"", "x" } } },
        { "line breaks inside quotes", "\"one\r\ntwo\nthree\";x\r\ny;z", TZORCsvSeparator::Semicolon,
            TZORCsvQuote::Double, { { "one\r\ntwo\nthree", "x" }, { "y", "z" } } },
        { "every line end, blank lines skipped", "a;b\r\n\r\nc;d\re;f\n\n", TZORCsvSeparator::Semicolon,
            TZORCsvQuote::Double, { { "a", "b" }, { "c", "d" }, { "e", "f" } } },
        { "byte-order mark", "\xEF\xBB\xBFname;v\n1;2", TZORCsvSeparator::Semicolon, TZORCsvQuote::Double,
            { { "name", "v" }, { "1", "2" } } },
        { "empty fields", ";\"\";\n", TZORCsvSeparator::Semicolon, TZORCsvQuote::Double, { { "", "", "" } } },
        { "a quote inside a plain field", "a\"b;c", TZORCsvSeparator::Semicolon, TZORCsvQuote::Double,
            { { "a\"b", "c" } } },
        { "single quotes", "'a;b';\"c\"", TZORCsvSeparator::Semicolon, TZORCsvQuote::Single,
            { { "a;b", "\"c\"" } } },
        { "no quoting", "\"a;b\"", TZORCsvSeparator::Semicolon, TZORCsvQuote::None, { { "\"a", "b\"" } } },
        { "no separator", "a;b,c\nd", TZORCsvSeparator::None, TZORCsvQuote::Double,
            { { "a;b,c" }, { "d" } } },
        { "comma", "a;x,\"b,c\"", TZORCsvSeparator::Comma, TZORCsvQuote::Double, { { "a;x", "b,c" } } },
        { "tab", "a\tb c", TZORCsvSeparator::Tab, TZORCsvQuote::Double, { { "a", "b c" } } },
        { "space", "a b  c", TZORCsvSeparator::Space, TZORCsvQuote::Double, { { "a", "b", "", "c" } } },
        { "a character split between blocks", longField + ";y", TZORCsvSeparator::Semicolon,
            TZORCsvQuote::Double, { { QString::fromUtf8(longField), "y" } } },
        { "nothing at all", "", TZORCsvSeparator::Semicolon, TZORCsvQuote::Double, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAll(c.text, c.separator, c.quote), c.records) << c.name;
}

TEST(CsvReader, MalformedTextIsAClearErrorWithItsLine)
{
    const struct {
        const char* name;
        QByteArray text;
        const char* says;
    } cases[] = {
        { "a quote left open", "a;b\nc;\"d\ne;f\n", "\"test.csv\", line 2: a quoted field is not closed" },
        // A stray quote is closed by the next line's quote: the two records would become one.
        { "a stray quote", "n;t\n1;\"Hello\n2;\"World\"\n",
            "\"test.csv\", line 2: text after the closing quote of a field" },
        { "text after a closing quote", "\"ab\"c;d",
            "\"test.csv\", line 1: text after the closing quote of a field" },
        { "bytes that are not UTF-8", "a;b\r\nc;d\r\n\"e\nf\";caf\xE9\n",
            "\"test.csv\", line 4: the text is not UTF-8" },
        { "a cut sequence", "a;b\n\xC3;x\n", "\"test.csv\", line 2: the text is not UTF-8" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf([&] { ReadAll(c.text, TZORCsvSeparator::Semicolon, TZORCsvQuote::Double); }),
            QString::fromUtf8(c.says))
            << c.name;
}

TEST(CsvReader, InvalidTextPastTheFirstBlockNamesItsLine)
{
    // 70,000 lines of "x": the bad byte is read in the second block of the file.
    QByteArray text;
    for (int i = 0; i < 70000; ++i)
        text += "x\n";
    const QString error
        = ErrorOf([&] { ReadAll(text + "\xFF\n", TZORCsvSeparator::Semicolon, TZORCsvQuote::Double); });
    EXPECT_EQ(error, QStringLiteral("\"test.csv\", line 70001: the text is not UTF-8"));
}

TEST_F(CsvData, FieldsComeFromTheHeaderTypedByTheirValues)
{
    // The trailing separator in the header adds an unnamed seventh field, named Field7. 3000000000
    // exceeds 32-bit range, so that column is Int64; true and FALSE are both Boolean; "a" with "7"
    // and all-empty columns are String.
    const QString path = Csv(QStringLiteral("types.csv"),
        "id;big;price;ok;name;blank;\n"
        "1;3000000000;1.5;true;a;;x\n"
        "-2;4;2;FALSE;7;;y\n");
    ASSERT_TRUE(Set(path));
    const TZORDataset* set = data.GetCsvDataset();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Names(), QStringList({ "id", "big", "price", "ok", "name", "blank", "Field7" }));
    const TZORFieldType types[] = { TZORFieldType::Integer, TZORFieldType::Int64, TZORFieldType::Float,
        TZORFieldType::Boolean, TZORFieldType::String, TZORFieldType::String, TZORFieldType::String };
    for (size_t i = 0; i < std::size(types); ++i)
        EXPECT_EQ(set->GetFields()[i].GetType(), types[i]) << i;
    // The CSV data set becomes the driving one when none was chosen.
    EXPECT_EQ(data.GetDataSel(), set->GetName());
    EXPECT_EQ(data.GetDatasetAt(1), set);
}

TEST_F(CsvData, WithoutAHeaderTheFieldsAreNumbered)
{
    // Without a header, fields are named Field1 upward and still typed from their values.
    ASSERT_TRUE(data.SetCsvData(Csv(QStringLiteral("plain.csv"), "a;1\nb;2\n"), false, 1, 2));
    EXPECT_EQ(Names(), QStringList({ "Field1", "Field2" }));
    EXPECT_EQ(data.GetCsvDataset()->GetFields()[1].GetType(), TZORFieldType::Integer);
}

TEST_F(CsvData, ATypeChosenForAFieldSurvivesAnotherCheck)
{
    const QString path = Csv(QStringLiteral("zip.csv"), "zip;city\n01234;Oslo\n");
    ASSERT_TRUE(Set(path));
    // Field indices run from 0 to count - 1; 2 and -1 are refused.
    EXPECT_TRUE(data.SetCsvField(0, TZORFieldType::String));
    EXPECT_FALSE(data.SetCsvField(2, TZORFieldType::String));
    EXPECT_FALSE(data.SetCsvField(-1, TZORFieldType::String));
    // Reloading the same file keeps the String type even though "01234" would be read as Integer.
    ASSERT_TRUE(Set(path));
    EXPECT_EQ(data.GetCsvDataset()->GetFields()[0].GetType(), TZORFieldType::String);
}

TEST_F(CsvData, BadFilesAreClearErrorsAndChangeNothing)
{
    const QString good = Csv(QStringLiteral("good.csv"), "a;b\n1;2\n");
    ASSERT_TRUE(Set(good));
    const struct {
        const char* name;
        QString path;
        const char* says;
        uint8_t separator;
    } cases[] = {
        { "missing file", Path(QStringLiteral("none.csv")), "none.csv", 1 },
        { "ragged row", Csv(QStringLiteral("ragged.csv"), "a;b\n1;2\n3\n"), "line 3", 1 },
        { "too many fields", Csv(QStringLiteral("wide.csv"), "a;b\n1;2;3\n"),
            "3 fields where the header has 2", 1 },
        { "quote left open", Csv(QStringLiteral("open.csv"), "a;b\n\"1;2\n3;4\n"), "line 2", 1 },
        { "stray quote", Csv(QStringLiteral("stray.csv"), "a;b\n1;\"x\n2;\"y\"\n"),
            "line 2: text after the closing quote", 1 },
        { "not UTF-8", Csv(QStringLiteral("latin1.csv"), "a;b\n1;caf\xE9\n"), "line 2: the text is not UTF-8",
            1 },
        { "no fields", Csv(QStringLiteral("empty.csv"), "\r\n\n"), "no fields", 1 },
        { "separator code", good, "Separator", 9 },
    };
    for (const auto& c : cases) {
        QString error;
        // Each failing load must leave the file and the field names of good.csv.
        EXPECT_FALSE(Set(c.path, &error, c.separator)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(data.GetCsvFile(), good) << c.name;
        EXPECT_EQ(Names(), QStringList({ "a", "b" })) << c.name;
    }
}

TEST_F(CsvData, AnEmptyNameRemovesTheCsvDataSet)
{
    ASSERT_TRUE(Set(Csv(QStringLiteral("a.csv"), "a\n1\n")));
    // An empty path succeeds and clears both the data set and the file name.
    EXPECT_TRUE(Set(QString()));
    EXPECT_EQ(data.GetCsvDataset(), nullptr);
    EXPECT_TRUE(data.GetCsvFile().isEmpty());
}

TEST_F(CsvData, ARecordPastTheLimitEndsInAnError)
{
    const QByteArray big = "a\n\"" + QByteArray(TZORCsvReader::MaxRecordChars + 10, 'x') + "\"\n";
    QString error;
    EXPECT_FALSE(Set(Csv(QStringLiteral("big.csv"), big), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("line 2"))) << error.toStdString();
}
