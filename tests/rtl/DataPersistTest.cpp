/*
 * Checks that a label's data settings survive saving to binary and JSON and loading back. It also
 * checks that a failed load leaves the data as it was, and that a bad value in a file gives an
 * error naming it. Loads go through the label's ReadTransaction. The DataPersist fixture's Fill
 * moves every data setting away from its default, so one round trip covers them all. A round trip
 * is judged by saving the loaded copy again and comparing bytes and text with the first save, then
 * by running the copy's data.
 */
#include "ErrorOf.h"
#include "ModelFixture.h"
#include "kit/TempDir.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Stream.h"

#include <gtest/gtest.h>

using zor::TBinaryReader;
using zor::TJsonObject;

using namespace zor::test;

namespace {

// The read is wrapped in ReadTransaction. The failed-load test relies on this: a throw inside it
// must leave the label's earlier data, attachments and run in place.
void LoadLabelStream(TZORBaseLabel& label, const QByteArray& bytes)
{
    label.ReadTransaction([&] {
        TBinaryReader r(bytes);
        label.ReadLabel(r);
    });
}

// Same as LoadLabelStream, for the JSON form: the text is parsed, then read inside a transaction.
void LoadJson(TZORBaseLabel& label, const QString& text)
{
    label.ReadTransaction([&] { label.ReadJsonLabel(TJsonObject::Parse(text)); });
}

// Two records with qty 2 and 1, so with qty as the repeat field a run has 2 + 1 = 3 labels, and
// record A comes first.
const QString Products = QStringLiteral(R"({"Products":[{"name":"A","qty":2},{"name":"B","qty":1}]})");

// Each call makes a new one-field, one-record set, so tests can compare pointers to tell which set
// is attached.
std::shared_ptr<TZORMemoryDataSet> HostSet()
{
    return std::make_shared<TZORMemoryDataSet>(
        TZORDataFields { { QStringLiteral("sku"), TZORFieldType::String } },
        std::vector<std::vector<QVariant>> { { QStringLiteral("X1") } });
}

class DataPersist : public TempDirTest {
protected:
    // Every setting of the data away from its default.
    void Fill(TTestLabel& label)
    {
        TZORData& data = label.Data();
        // The quote character is a single quote, and the quoted first value holds a comma. The
        // copy must later read that value back as "a,b", so the quoting settings have to survive
        // the trip.
        const QString csv = Path(QStringLiteral("data.csv"));
        WriteFile(csv, "'name','price'\n'a,b','1.5'\n");
        ASSERT_TRUE(data.SetCsvData(csv, true, 2, 1));
        // Column 1 (price) is forced to String; the copy is checked for that type.
        data.SetCsvField(1, TZORFieldType::String);
        ASSERT_TRUE(data.SetJson(Products));
        // Without this flag the JSON data would not be written at all; a separate test checks
        // that.
        data.SetSaveJson(true);
        data.SetLinkData(true);
        data.SetDataSel(QStringLiteral("Products"));
        data.SetFieldRepeat(QStringLiteral("qty"));
        data.AttachDataset(QStringLiteral("Host"), HostSet());
        // The copy finds the set by this alias, and finds its field by the field alias in lower
        // case, so alias lookup ignores case.
        data.Datasets()[0].SetAlias(QStringLiteral("Stock"));
        data.Datasets()[0].GetFields()[0].SetAlias(QStringLiteral("Article"));
        data.Datasets()[0].GetFields()[0].SetType(TZORFieldType::Img64);
        // With from -5, step 5 and repeat 3, labels 1 to 3 all get -5. Formatted with "0000" that
        // is "-0005", so label 2 reads "S--0005/24".
        TZORCounter* c = data.AddCounter(QStringLiteral("serial"));
        c->SetNumFrom(-5);
        c->SetNumTo(500);
        c->SetStep(5);
        c->SetRepeat(3);
        c->SetTextBefore(QStringLiteral("S-"));
        c->SetTextAfter(QStringLiteral("/24"));
        c->SetFormat(QStringLiteral("0000"));
        data.AddListVal(QStringLiteral("size"));
        // The values include a non-ASCII character and an empty string, so text encoding and empty
        // entries both go through the save.
        data.GetListVal(1)->AssignValues({ QStringLiteral("S"), QStringLiteral("M ✓"), QString() });
        data.GetListVal(1)->SetValue(QStringLiteral("M ✓"));
        data.GetListVal(1)->SetAsk(false);
        data.AddAskVal(QStringLiteral("when"));
        TZRAskField* q = data.GetAskField(1);
        q->SetQuest(QStringLiteral("Packed on?"));
        q->SetAnsType(TZORAnsType::DateTime);
        q->SetText(QStringLiteral("t"));
        q->SetInteger(-9);
        q->SetNumber(2.75);
        // The date-time keeps whole seconds, which the copy must return unchanged.
        q->SetDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        q->SetAsk(false);
    }
};

} // namespace

TEST_F(DataPersist, SaveAndLoadKeepEverySetting)
{
    TTestLabel original;
    Fill(original);
    // Both forms are saved once from the original; every loaded copy is compared with these.
    const QByteArray binary = SaveBinary(original);
    const QString json = SaveJson(original);
    for (const bool fromJson : { false, true }) {
        TTestLabel copy;
        if (fromJson)
            LoadJson(copy, json);
        else
            LoadLabelStream(copy, binary);
        // Saving the copy again gives the same bytes and text only if nothing was lost or changed
        // in between.
        EXPECT_EQ(SaveBinary(copy), binary) << fromJson;
        EXPECT_EQ(SaveJson(copy), json) << fromJson;
        const TZORData& data = copy.Data();
        // Three sets: the CSV file, the JSON "Products" set and the host entry.
        EXPECT_EQ(data.GetDatasetCount(), 3);
        EXPECT_EQ(data.GetCsvDataset()->GetFields()[1].GetType(), TZORFieldType::String);
        EXPECT_EQ(data.GetDataset(QStringLiteral("Stock"))->FieldIndex(QStringLiteral("article")), 0);
        EXPECT_EQ(data.GetDataset(QStringLiteral("Stock"))->GetSource(), nullptr); // the host attaches it
        EXPECT_EQ(copy.Data().GetAskField(1)->GetDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        // The data works as it did: the CSV file is read again, the JSON data made anew.
        copy.CheckPrintData();
        // qty 2 + 1 gives three labels.
        EXPECT_EQ(copy.PrintRun().labelCount, 3);
        EXPECT_EQ(copy.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("A"));
        // Switching to the CSV set and clearing the repeat field runs the copy over the CSV file
        // instead of the JSON data.
        copy.Data().SetDataSel(data.GetCsvDataset()->GetName());
        copy.Data().SetFieldRepeat(QString());
        copy.CheckPrintData();
        EXPECT_EQ(copy.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("a,b"));
        // Label 2 falls in the first repeat group of three, so it shows -5.
        EXPECT_EQ(copy.DataValue(QStringLiteral("serial"), QString(), 2), QStringLiteral("S--0005/24"));
    }
}

TEST_F(DataPersist, JsonDataIsSavedOnlyWhenAskedTo)
{
    TTestLabel label;
    ASSERT_TRUE(label.Data().SetJson(Products));
    // Without SaveJson, the key does not appear in the JSON save either.
    EXPECT_FALSE(SaveJson(label).contains(QStringLiteral("\"Json\"")));
    TTestLabel copy;
    LoadLabelStream(copy, SaveBinary(label));
    // The copy has no data sets, because the JSON data was not written.
    EXPECT_EQ(copy.Data().GetDatasetCount(), 0);
    label.Data().SetSaveJson(true);
    LoadLabelStream(copy, SaveBinary(label));
    EXPECT_EQ(copy.Data().GetJson(), Products);
}

TEST_F(DataPersist, AFailedLoadPutsTheDataBack)
{
    TTestLabel label;
    ASSERT_TRUE(label.Data().SetJson(Products)); // not saved with the label: no binary form
    auto host = HostSet();
    label.Data().AttachDataset(QStringLiteral("Host"), host);
    label.Data().AddCounter(QStringLiteral("kept"));
    // The run is prepared and moved to label 2, so the failed loads must also keep this position.
    label.CheckPrintData();
    label.NextData();

    TTestLabel other;
    other.Data().AddCounter(QStringLiteral("other"));
    const QByteArray bytes = SaveBinary(other);
    // Dropping the last two bytes makes the binary read fail partway through.
    ErrorOf([&] { LoadLabelStream(label, bytes.left(bytes.size() - 2)); });
    // This JSON names a counter before an invalid separator, so a partial load would leave a
    // counter "x" behind.
    ErrorOf(
        [&] { LoadJson(label, QStringLiteral(R"({"Data":{"Counters":[{"Name":"x"}],"Separator":9}})")); });
    const TZORData& data = label.Data();
    EXPECT_EQ(data.GetJson(), Products);
    EXPECT_EQ(data.GetDataset(QStringLiteral("Host"))->GetSource(), host);
    ASSERT_EQ(data.GetCounterCount(), 1);
    EXPECT_EQ(data.GetCounter(1)->GetName(), QStringLiteral("kept"));
    // Two labels and record B: the run prepared before the failed loads is still there.
    EXPECT_EQ(label.PrintRun().labelCount, 2);
    EXPECT_EQ(label.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("B"));
}

TEST_F(DataPersist, BadDataInAFileIsAClearError)
{
    // Each case is one bad "Data" object, paired with words the error must contain: an
    // out-of-range separator, quote or field type; a sixth counter, beyond the limit of five; JSON
    // data that is not an object of sets; or a list value that is not text.
    const struct {
        const char* data;
        const char* says;
    } cases[] = {
        { R"({"Separator":9})", "Separator" },
        { R"({"Quote":3})", "Quote" },
        { R"({"CsvFile":"x.csv","CsvFields":[{"Name":"a","Type":8}]})", "Type" },
        { R"({"Datasets":[{"Name":"H","Fields":[{"Name":"a","Type":200}]}]})", "Type" },
        { R"({"Counters":[{"Name":"1"},{"Name":"2"},{"Name":"3"},{"Name":"4"},{"Name":"5"},{"Name":"6"}]})",
            "at most 5 counters" },
        { R"({"SaveJson":true,"Json":"[1]"})", "JSON[0]" },
        { R"({"Lists":[{"Name":"l","Values":[1]}]})", "Values[0]" },
    };
    for (const auto& c : cases) {
        TTestLabel label;
        const QString text = QStringLiteral(R"({"Data":%1})").arg(QString::fromUtf8(c.data));
        const QString error = ErrorOf([&] { LoadJson(label, text); });
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.data << ": " << error.toStdString();
        // After a failure the label holds neither the counters nor the CSV file name that the text
        // mentions.
        EXPECT_EQ(label.Data().GetCounterCount(), 0);
        EXPECT_TRUE(label.Data().GetCsvFile().isEmpty());
    }
}

TEST_F(DataPersist, ALabelWhoseCsvFileIsGoneStillLoads)
{
    TTestLabel label;
    const QString csv = Path(QStringLiteral("gone.csv"));
    WriteFile(csv, "a\n1\n");
    // The file exists when it is set and is removed after the save.
    ASSERT_TRUE(label.Data().SetCsvData(csv, true, 1, 2));
    const QByteArray bytes = SaveBinary(label);
    QFile::remove(csv);
    TTestLabel copy;
    // The load does not read the file, so it succeeds.
    LoadLabelStream(copy, bytes);
    EXPECT_EQ(copy.Data().GetCsvFile(), csv);
    // The missing file shows up only when the run is prepared, and the error names it.
    EXPECT_TRUE(ErrorOf([&] { copy.CheckPrintData(); }).contains(QStringLiteral("gone.csv")));
}

TEST_F(DataPersist, AttachedHostDataSetsOutliveALoad)
{
    TTestLabel saved;
    saved.Data().AttachDataset(QStringLiteral("Host"), HostSet());
    saved.Data().Datasets()[0].SetAlias(QStringLiteral("Stock"));
    const QByteArray bytes = SaveBinary(saved);

    TTestLabel label;
    auto host = HostSet();
    label.Data().AttachDataset(QStringLiteral("Host"), host);
    // The label had a host set attached under "Host" before the load. The loaded entry carries the
    // alias "Stock" and picks up that same source.
    LoadLabelStream(label, bytes);
    const TZORDataset* set = label.Data().GetDataset(QStringLiteral("Stock"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetSource(), host);
    label.CheckPrintData();
    EXPECT_EQ(label.DataValue(QStringLiteral("sku"), QString(), 1), QStringLiteral("X1"));
}
