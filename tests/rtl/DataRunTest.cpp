/*
 * Drives data runs end to end on a stub label. It covers CSV, JSON and host data sets bound to
 * text and barcode items, counters, value lists, questions, repeat fields, paging and pictures.
 * Most tests set up data on label.Data() and bind items with Bound. They then call CheckPrintData
 * to prepare the run, step with NextData or jump with GoToPage, and read values through DataValue
 * as printing would. TAnswers stands in for a user answering prompts, THostSet for a host set read
 * through a cursor, and the DataRun fixture holds the label and a temporary folder for files.
 */
#include "ErrorOf.h"
#include "KindStubs.h"
#include "kit/TempDir.h"
#include "rtl/Zor.Barcode.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Format.h"
#include "rtl/Zor.Text.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>

using zor::FormatFloat;

using namespace zor::test;

namespace {

// Answers to DateTime questions take this value, and host record i takes this value plus i days.
const QDateTime When(QDate(2024, 3, 5), QTime(14, 7, 9));

// Answers every prompt at once; a list or question named "cancel" is cancelled.
class TAnswers : public IZORPrompter {
public:
    // The list's second value is chosen (empty if there is none), even when cancelling. The test
    // expects a cancelled list to keep its earlier value, so a false return must discard the
    // choice.
    bool ChooseFromList(TZRValList& list) override
    {
        asked << list.GetName();
        list.SetValue(list.GetValues().value(1));
        return list.GetName() != QLatin1String("cancel");
    }
    // Every kind of answer is filled in. The test checks that only the one matching the question's
    // type is kept.
    bool Answer(TZRAskField& q) override
    {
        asked << q.GetName();
        q.SetText(QStringLiteral("answered"));
        q.SetInteger(42);
        q.SetNumber(3.14159);
        q.SetDateTime(When);
        return q.GetName() != QLatin1String("cancel");
    }
    // Names in the order they were prompted, so a test can check both the order and which prompts
    // were skipped.
    QStringList asked;
};

// A host data set that makes its records as it goes: record i has the fields n = i and
// name = "N<i>", a date, and a blob.
class THostSet : public IZORDataSet {
public:
    explicit THostSet(int count)
        : fCount(count)
    {
    }
    TZORDataFields Fields() const override
    {
        return { { QStringLiteral("n"), TZORFieldType::Integer },
            { QStringLiteral("name"), TZORFieldType::String },
            { QStringLiteral("when"), TZORFieldType::String },
            { QStringLiteral("blob"), TZORFieldType::ImgBlob } };
    }
    // Each call counts itself in opened and returns a fresh cursor, so a run can pass over the
    // records more than once. The cursor increments i before building the values, so the records
    // are numbered 1 to count. Record 2, for example, gives n = 2, "N2", When plus two days and
    // "blob2".
    std::unique_ptr<IZORRecordCursor> Open() const override
    {
        ++opened;
        struct TCursor : IZORRecordCursor {
            int i = 0, count = 0;
            bool Next(std::vector<QVariant>& values) override
            {
                if (i >= count)
                    return false;
                ++i;
                values = { i, QStringLiteral("N%1").arg(i), When.addDays(i),
                    QByteArray("blob") + QByteArray::number(i) };
                return true;
            }
        };
        auto c = std::make_unique<TCursor>();
        c->count = fCount;
        return c;
    }
    // The field is mutable because Open is const.
    mutable int opened = 0;

private:
    int fCount;
};

class DataRun : public TempDirTest {
protected:
    // Writes the bytes into the temporary folder and returns the path. The default name means a
    // later call replaces the earlier file.
    QString Csv(const QByteArray& bytes, const QString& name = QStringLiteral("data.csv"))
    {
        const QString path = Path(name);
        WriteFile(path, bytes);
        return path;
    }
    // A text element bound to name by fillType.
    TZORBaseText* Bound(TZORFillType fillType, const QString& name, const QString& format = QString())
    {
        auto* text = Stub<TZORBaseText>(label);
        text->SetFillType(uint8_t(fillType));
        text->SetFillName(name);
        text->SetFormat(format);
        return text;
    }
    // Reads the item's value from the current record through its own binding.
    QString Value(const TZORBaseItem* item) const
    {
        return label.DataValue(item->FillName(), item->GetFormat(), item->FillType());
    }
    // Twenty records R1 .. R20.
    void TwentyRecords()
    {
        QByteArray csv = "name\n";
        for (int i = 1; i <= 20; ++i)
            csv += "R" + QByteArray::number(i) + "\n";
        ASSERT_TRUE(label.Data().SetCsvData(Csv(csv), true, 1, 2));
    }

    TKindLabel label;
};

} // namespace

// Codes are "40000000" followed by 1001 to 1010, which is 12 digits, so EAN13 preparation adds one
// digit and makes 13.
TEST_F(DataRun, TextAndBarcodeBoundToCsvFieldsWalkTenRecords)
{
    QByteArray csv = "name;code;price\n";
    for (int i = 1; i <= 10; ++i)
        csv += "Item " + QByteArray::number(i) + ";40000000" + QByteArray::number(1000 + i) + ";"
            + QByteArray::number(1234.5 * i) + "\n";
    ASSERT_TRUE(label.Data().SetCsvData(Csv(csv), true, 1, 2));
    TZORBaseText* text = Bound(TZORFillType::Field, QStringLiteral("name"));
    // "PRICE" binds to the "price" column, so field lookup ignores case.
    TZORBaseText* price = Bound(TZORFillType::Field, QStringLiteral("PRICE"), QStringLiteral("#,##0.00"));
    auto* barcode = Stub<TZORBaseBarcode>(label);
    barcode->SetFillType(uint8_t(TZORFillType::Field));
    barcode->SetFillName(QStringLiteral("code"));
    // Two rows of three columns. Starting at row 2 leaves the first three positions free, so 3 +
    // 10 = 13 positions over 6 a sheet need three sheets.
    label.Measure().SetNuHor(2);
    label.Measure().SetNuVer(3);
    label.PrintInfo().SetFirstRow(2);

    label.CheckPrintData();
    const TZORPrintRun& run = label.PrintRun();
    EXPECT_EQ(run.labelCount, 10);
    EXPECT_EQ(run.sheetCount, 3); // three positions left free, then 6 + 4
    EXPECT_TRUE(run.dataRun);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(Value(text), QStringLiteral("Item %1").arg(i));
        EXPECT_EQ(Value(price), zor::FormatFloat(QStringLiteral("#,##0.00"), 1234.5 * i));
        const QByteArray code = Value(barcode).toLatin1();
        EXPECT_EQ(code, "40000000" + QByteArray::number(1000 + i));
        TZOR128AutoType autoType;
        EXPECT_EQ(TZORBarEncoder::PrepareBarcode(code, TZORBarType::EAN13, false, false, autoType).size(), 13)
            << i;
        label.NextData();
    }
    EXPECT_EQ(Value(price), QString()); // past the last record
    EXPECT_EQ(Value(text), QString());
    label.NextData(); // and no further harm
    // The position stops at the last label rather than running on.
    EXPECT_EQ(label.Data().GetLabel(), 10);
}

TEST_F(DataRun, CountersCountWithStepFormatRepeatAndLimit)
{
    // "wrap" returns to its start after reaching 3. "pairs" repeats each value twice. "grouped"
    // crosses a million to check grouping. With step -5, "down" counts 100, 95, 90 and so on.
    const struct {
        const char* name;
        int64_t from, to;
        int32_t step, repeat;
        const char *format, *before, *after;
        const char* values[6];
    } counters[] = {
        { "plain", 1, 0, 1, 1, "", "", "", { "1", "2", "3", "4", "5", "6" } },
        { "down", 100, 0, -5, 1, "0000", "N-", "/A",
            { "N-0100/A", "N-0095/A", "N-0090/A", "N-0085/A", "N-0080/A", "N-0075/A" } },
        { "pairs", 1, 0, 1, 2, "", "", "", { "1", "1", "2", "2", "3", "3" } },
        { "wrap", 1, 3, 1, 1, "", "", "", { "1", "2", "3", "1", "2", "3" } },
        { "grouped", 999998, 0, 1, 1, "#,##0", "", "",
            { "999,998", "999,999", "1,000,000", "1,000,001", "1,000,002", "1,000,003" } },
    };
    std::vector<TZORBaseText*> texts;
    for (const auto& c : counters) {
        TZORCounter* counter = label.Data().AddCounter(QString::fromUtf8(c.name));
        ASSERT_NE(counter, nullptr);
        counter->SetNumFrom(c.from);
        counter->SetNumTo(c.to);
        counter->SetStep(c.step);
        counter->SetRepeat(c.repeat);
        counter->SetFormat(QString::fromUtf8(c.format));
        counter->SetTextBefore(QString::fromUtf8(c.before));
        counter->SetTextAfter(QString::fromUtf8(c.after));
        texts.push_back(Bound(TZORFillType::Counter, QString::fromUtf8(c.name)));
    }
    // The five counters above already fill the limit, so a sixth is refused with nullptr.
    EXPECT_EQ(label.Data().AddCounter(QStringLiteral("sixth")), nullptr);
    EXPECT_EQ(label.GetCounterCount(), TZORData::MaxCounters);
    // CounterName reports whether the name is taken by a counter other than the one given,
    // ignoring case. "PLAIN" clashes with counter 1 when counter 2 is given, but not with itself.
    EXPECT_TRUE(label.CounterName(QStringLiteral("PLAIN"), label.GetCounter(2)));
    EXPECT_FALSE(label.CounterName(QStringLiteral("plain"), label.GetCounter(1)));

    // Six labels, each printed twice: the counters count labels, not copies.
    label.PrintInfo().SetLabs(6);
    label.PrintInfo().SetRepetition(2);
    label.CheckPrintData();
    EXPECT_EQ(label.PrintRun().labelCount, 12);
    EXPECT_TRUE(label.PrintRun().dataRun);
    // Label k is copy k % 2 of value k / 2, so labels 0 and 1 both show each counter's first
    // value.
    for (int k = 0; k < 12; ++k, label.NextData())
        for (size_t c = 0; c < std::size(counters); ++c)
            EXPECT_EQ(Value(texts[c]), QString::fromUtf8(counters[c].values[k / 2]))
                << counters[c].name << " " << k;
}

TEST(Counter, ValuesAtTheEdgesOfTheRangeSaturate)
{
    TZORCounter c;
    c.SetNumFrom(std::numeric_limits<int64_t>::max() - 1);
    c.SetStep(std::numeric_limits<int32_t>::max());
    // from + step would pass int64's maximum, and the value stops there instead of wrapping.
    EXPECT_EQ(c.ValueAt(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::max());
    c.SetNumFrom(std::numeric_limits<int64_t>::min());
    c.SetNumTo(-1);
    c.SetStep(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(c.ValueAt(2), std::numeric_limits<int64_t>::min()); // -1 is on the other side: no limit
    c.SetRepeat(0);
    // A repeat of 0 is stored as 1, so each value is used at least once.
    EXPECT_EQ(c.GetRepeat(), 1);
}

TEST_F(DataRun, TheRepeatFieldAndTheRepetitionSetHowOftenARecordPrints)
{
    // The qty values cover a count, zero, text that is not a number and a negative number.
    ASSERT_TRUE(label.Data().SetCsvData(Csv("name;qty\nA;2\nB;0\nC;3\nD;x\nE;-4\n"), true, 1, 2));
    label.Data().SetFieldRepeat(QStringLiteral("qty"));
    label.PrintInfo().SetRepetition(2);
    label.Data().AddCounter(QStringLiteral("n"))->SetNumFrom(1);
    const TZORBaseText* name = Bound(TZORFillType::Field, QStringLiteral("name"));
    const TZORBaseText* counter = Bound(TZORFillType::Counter, QStringLiteral("n"));
    label.CheckPrintData();
    // A twice, B not at all, C three times, D once (no whole number), E not at all; each twice.
    const QString expected = QStringLiteral("A1A1A1A1C2C2C2C2C2C2D3D3");
    // Each label adds a one-letter name and a one-digit counter, so the 24 characters stand for 12
    // labels: (2 + 3 + 1) × 2.
    EXPECT_EQ(label.PrintRun().labelCount, expected.size() / 2);
    QString walked;
    for (int i = 0; i < label.PrintRun().labelCount; ++i, label.NextData())
        walked += Value(name) + Value(counter);
    EXPECT_EQ(walked, expected);
}

TEST_F(DataRun, ListChoicesAndQuestionsAreAnsweredThroughThePrompter)
{
    TZORData& data = label.Data();
    // "quiet" will be set not to ask. "cancel" is the list that TAnswers cancels.
    for (const char* name : { "size", "cancel", "quiet" }) {
        ASSERT_TRUE(data.AddListVal(QString::fromUtf8(name)));
        // Lists are numbered from 1, so the count is also the index of the one just added.
        TZRValList* list = data.GetListVal(data.GetNumListVal());
        list->AssignValues({ QStringLiteral("first"), QStringLiteral("second") });
        list->SetValue(QStringLiteral("before"));
    }
    // A name already in use, in any case, or a blank name is refused.
    EXPECT_FALSE(data.AddListVal(QStringLiteral("SIZE")));
    EXPECT_FALSE(data.AddListVal(QStringLiteral(" ")));
    data.GetListVal(3)->SetAsk(false);
    const struct {
        const char* name;
        TZORAnsType type;
        const char* format;
        const char* shown;
    } questions[] = {
        { "who", TZORAnsType::Text, "", "answered" },
        { "count", TZORAnsType::Integer, "000", "042" },
        { "weight", TZORAnsType::Number, "0.00", "3.14" },
        { "when", TZORAnsType::DateTime, "dd/mm/yyyy hh:nn", "05/03/2024 14:07" },
        { "cancel", TZORAnsType::Integer, "", "7" },
        { "quiet", TZORAnsType::Text, "", "kept" },
    };
    std::vector<const TZORBaseText*> asks;
    for (const auto& q : questions) {
        ASSERT_TRUE(data.AddAskVal(QString::fromUtf8(q.name)));
        TZRAskField* ask = data.GetAskField(data.GetNumQuestions());
        ask->SetAnsType(q.type);
        ask->SetInteger(7);
        ask->SetText(QStringLiteral("kept"));
        asks.push_back(Bound(TZORFillType::Ask, QString::fromUtf8(q.name), QString::fromUtf8(q.format)));
    }
    data.GetAskField(6)->SetAsk(false);
    const TZORBaseText* size = Bound(TZORFillType::List, QStringLiteral("size"));
    const TZORBaseText* cancelled = Bound(TZORFillType::List, QStringLiteral("cancel"));

    label.CheckPrintData(); // no prompter: everything keeps its value
    EXPECT_EQ(Value(size), QStringLiteral("before"));
    EXPECT_EQ(Value(asks[1]), QStringLiteral("007"));

    TAnswers answers;
    label.SetPrompter(&answers);
    label.CheckPrintData();
    // Lists are asked before questions, in the order they were added. The two entries set not to
    // ask are left out.
    EXPECT_EQ(answers.asked, QStringList({ "size", "cancel", "who", "count", "weight", "when", "cancel" }));
    EXPECT_EQ(Value(size), QStringLiteral("second"));
    EXPECT_EQ(Value(cancelled), QStringLiteral("before"));
    for (size_t i = 0; i < std::size(questions); ++i)
        EXPECT_EQ(Value(asks[i]), QString::fromUtf8(questions[i].shown)) << questions[i].name;
    // Only the answer of the question's kind is taken over.
    EXPECT_EQ(data.GetAskField(2)->GetText(), QStringLiteral("kept"));
    // A run with only lists and questions is not a data run, whereas the counters in the earlier
    // test made one.
    EXPECT_FALSE(label.PrintRun().dataRun);
}

TEST_F(DataRun, BindingsToNothingAreClearErrorsAndTheRunStaysAsItWas)
{
    // A run over R1 to R20 is prepared and moved to R2. Each failing case below must leave exactly
    // that run in place.
    TwentyRecords();
    label.Data().AddCounter(QStringLiteral("c"));
    Bound(TZORFillType::Field, QStringLiteral("name"));
    label.CheckPrintData();
    label.NextData();
    const struct {
        const char* name;
        TZORFillType fillType;
        const char* fillName;
        const char* dataSel;
        const char* repeat;
        const char* says;
    } cases[] = {
        { "unknown field", TZORFillType::Field, "nope", nullptr, "", "\"nope\"" },
        { "unknown counter", TZORFillType::Counter, "d", nullptr, "", "counter \"d\"" },
        { "unknown list", TZORFillType::List, "l", nullptr, "", "list \"l\"" },
        { "unknown question", TZORFillType::Ask, "q", nullptr, "", "question \"q\"" },
        { "unknown data set", TZORFillType::Counter, "c", "ghost", "", "data set \"ghost\"" },
        { "field without a data set", TZORFillType::Field, "name", "", "", "\"name\"" },
        { "unknown repeat field", TZORFillType::Counter, "c", nullptr, "qty", "\"qty\"" },
    };
    const QString dataSel = label.Data().GetDataSel();
    for (const auto& c : cases) {
        TZORBaseText* text = Bound(c.fillType, QString::fromUtf8(c.fillName));
        label.Data().SetDataSel(c.dataSel ? QString::fromUtf8(c.dataSel) : dataSel);
        label.Data().SetFieldRepeat(QString::fromUtf8(c.repeat));
        // Each case binds one broken item or sets a broken selection or repeat field, then expects
        // an error naming the thing that is missing.
        const QString error = ErrorOf([&] { label.CheckPrintData(); });
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.name << ": " << error.toStdString();
        EXPECT_EQ(label.PrintRun().labelCount, 20) << c.name;
        EXPECT_EQ(label.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("R2")) << c.name;
        // The item is removed before the next case so that only one error is present at a time.
        label.DeleteItem(text);
    }
    // A kind of binding this library does not know prints as unbound.
    label.Data().SetDataSel(dataSel);
    label.Data().SetFieldRepeat(QString());
    Bound(TZORFillType(9), QStringLiteral("x"));
    label.CheckPrintData();
    EXPECT_EQ(label.DataValue(QStringLiteral("x"), QString(), 9), QString());
}

TEST_F(DataRun, AFileSpoiltAfterItsCheckFailsThePreparationCleanly)
{
    const QString path = Csv("a;b\n1;2\n3;4\n");
    ASSERT_TRUE(label.Data().SetCsvData(path, true, 1, 2));
    label.CheckPrintData();
    WriteFile(path, "a;b\n1;2\n3\n");
    EXPECT_TRUE(ErrorOf([&] { label.CheckPrintData(); }).contains(QStringLiteral("line 3")));
    QFile::remove(path);
    EXPECT_TRUE(ErrorOf([&] { label.CheckPrintData(); }).contains(QStringLiteral("data.csv")));
    // Both failures keep the run prepared before them: two labels, with the cursor on the first.
    EXPECT_EQ(label.PrintRun().labelCount, 2);
    EXPECT_EQ(label.DataValue(QStringLiteral("a"), QString(), 1), QStringLiteral("1"));
}

TEST_F(DataRun, APageIsFilledAndDrawnInAnyOrder)
{
    TwentyRecords();
    label.Measure().SetNuHor(2);
    label.Measure().SetNuVer(3);
    // Three columns, two rows and a start at column 2 leave one position free. The sheets then
    // hold 5, 6, 6 and 3 labels, which makes four.
    label.PrintInfo().SetFirstCol(2);
    label.CheckPrintData();
    EXPECT_EQ(label.PrintRun().sheetCount, 4);
    TZORData::TPageReader reader(label.Data());
    std::vector<TZORRecord> page;
    // Positions on a sheet run row by row, three to a row. Position (2, 3), for example, is index
    // 5.
    const auto at = [&](int32_t row, int32_t column) {
        return label.DataValue(
            QStringLiteral("name"), QString(), 1, page[size_t((row - 1) * 3 + column - 1)]);
    };
    // Sheet 2 begins after the first sheet's 5 labels, so it starts at R6 and its sixth position
    // is R11.
    page = label.SheetRecords(2, reader);
    EXPECT_EQ(at(2, 3), QStringLiteral("R11"));
    EXPECT_EQ(at(1, 1), QStringLiteral("R6"));
    // The cursor, which reading the page did not move.
    EXPECT_EQ(label.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("R1"));
    page = label.SheetRecords(1, reader);
    EXPECT_EQ(at(1, 1), QString()); // left free on the first sheet
    EXPECT_EQ(at(1, 2), QStringLiteral("R1"));
    page = label.SheetRecords(4, reader);
    EXPECT_EQ(at(1, 3), QStringLiteral("R20"));
    EXPECT_EQ(at(2, 1), QString()); // after the last label

    // Sheets 1 and 2 hold 11 labels, so sheet 3 starts at label 12, which is R12.
    label.GoToPage(3, true);
    EXPECT_EQ(label.PrintRun().sheetCounter, 3);
    EXPECT_EQ(label.PrintRun().labelCounter, 12);
    EXPECT_EQ(label.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("R12"));
    // Sheets past the last are clamped to sheet 4, which starts at R18.
    label.GoToPage(99, true);
    EXPECT_EQ(label.PrintRun().sheetCounter, 4);
    EXPECT_EQ(label.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("R18"));
    label.GoToPage(-5, true); // back to the first sheet: the cursor opens its data anew
    EXPECT_EQ(label.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("R1"));
    page = label.SheetRecords(1, reader);
    EXPECT_EQ(at(1, 3), QStringLiteral("R2"));
}

TEST_F(DataRun, ACopyOfTheDataWalksOnFromWhereItWas)
{
    TwentyRecords();
    label.CheckPrintData();
    // The cursor lands on R12.
    label.Data().GoToLabel(11);
    // The copy carries its own cursor, so stepping it leaves the label's data where it was.
    TZORData copy = label.Data();
    EXPECT_EQ(copy.Value(QStringLiteral("name"), QString(), 1), QStringLiteral("R12"));
    copy.Next();
    EXPECT_EQ(copy.Value(QStringLiteral("name"), QString(), 1), QStringLiteral("R13"));
    EXPECT_EQ(label.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("R12"));
}

TEST_F(DataRun, JsonDataSetsAndTheirFields)
{
    TZORData& data = label.Data();
    const QString json = QStringLiteral(
        R"({"Products":[{"name":"A","price":1.5,"qty":2,"ok":true,"tags":["x"],"none":null},)"
        R"({"name":"B","price":2,"big":5000000000,"extra":"e"}],"Empty":[]})");
    // The fields of a set are gathered over all its records, in the order they first appear. A key
    // that a record lacks reads as empty for that record.
    ASSERT_TRUE(data.SetJson(json));
    ASSERT_EQ(data.GetDatasetCount(), 2);
    // Set names are looked up without regard to case. Setting the JSON selects its first set, and
    // the empty array still counts as a set.
    const TZORDataset* products = data.GetDataset(QStringLiteral("products"));
    ASSERT_NE(products, nullptr);
    EXPECT_EQ(data.GetDataSel(), QStringLiteral("Products"));
    const struct {
        const char* name;
        TZORFieldType type;
        const char* first;
        const char* second;
    } fields[] = {
        { "name", TZORFieldType::String, "A", "B" },
        { "price", TZORFieldType::Float, "1.5", "2" },
        { "qty", TZORFieldType::Integer, "2", "" },
        { "ok", TZORFieldType::Boolean, "true", "" },
        { "tags", TZORFieldType::String, "[\"x\"]", "" },
        { "none", TZORFieldType::String, "", "" },
        { "big", TZORFieldType::Int64, "", "5000000000" },
        { "extra", TZORFieldType::String, "", "e" },
    };
    ASSERT_EQ(products->GetFields().size(), std::size(fields));
    for (size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(products->GetFields()[i].GetName(), QString::fromUtf8(fields[i].name));
        EXPECT_EQ(products->GetFields()[i].GetType(), fields[i].type) << fields[i].name;
    }
    label.CheckPrintData();
    EXPECT_EQ(label.PrintRun().labelCount, 2);
    for (int record = 0; record < 2; ++record, label.NextData())
        for (const auto& f : fields)
            EXPECT_EQ(data.Value(QString::fromUtf8(f.name), QString(), 1),
                QString::fromUtf8(record == 0 ? f.first : f.second))
                << f.name << " " << record;
    // A top-level array becomes a single set named "JSON".
    ASSERT_TRUE(data.SetJson(QStringLiteral(R"([{"a":1}])")));
    EXPECT_EQ(data.GetDatasetAt(1)->GetName(), QStringLiteral("JSON"));
}

TEST_F(DataRun, JsonOfAnotherShapeIsAClearErrorAndChangesNothing)
{
    TZORData& data = label.Data();
    const QString good = QStringLiteral(R"({"S":[{"a":1}]})");
    ASSERT_TRUE(data.SetJson(good));
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        { "[1,2]", "JSON[0]" },
        { R"({"a":5})", "\"a\"" },
        { R"({"a":[{"x":1},3]})", "a[1]" },
        { R"("text")", "neither an object nor an array" },
        { R"({"a":[)", "not valid" },
    };
    for (const auto& c : cases) {
        QString error;
        // Each failure returns false and keeps the earlier JSON and its one set.
        EXPECT_FALSE(data.SetJson(QString::fromUtf8(c.text), &error)) << c.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.text << ": " << error.toStdString();
        EXPECT_EQ(data.GetJson(), good);
        ASSERT_EQ(data.GetDatasetCount(), 1);
        EXPECT_EQ(data.GetDatasetAt(1)->GetName(), QStringLiteral("S"));
    }
    // Empty text clears the JSON data and its sets.
    EXPECT_TRUE(data.SetJson(QString()));
    EXPECT_EQ(data.GetDatasetCount(), 0);
}

TEST_F(DataRun, AHostDataSetIsWalkedThroughItsCursor)
{
    auto host = std::make_shared<THostSet>(5);
    // Attaching the set also selects it for the run.
    label.Data().AttachDataset(QStringLiteral("Orders"), host);
    EXPECT_EQ(label.Data().GetDataSel(), QStringLiteral("Orders"));
    const TZORBaseText* when
        = Bound(TZORFillType::Field, QStringLiteral("when"), QStringLiteral("yyyy-mm-dd"));
    const TZORBaseText* n = Bound(TZORFillType::Field, QStringLiteral("n"), QStringLiteral("000"));
    label.CheckPrintData();
    EXPECT_EQ(label.PrintRun().labelCount, 5);
    // Record 2 is current, so "when" is the fixed time plus two days and "n" pads 2 to "002".
    label.NextData();
    EXPECT_EQ(Value(when), QStringLiteral("2024-03-07"));
    EXPECT_EQ(Value(n), QStringLiteral("002"));
    EXPECT_EQ(label.DataGraphic(QStringLiteral("blob")), QByteArray("blob2"));
    EXPECT_EQ(label.DataGraphic(QStringLiteral("nope")), QByteArray());
    EXPECT_EQ(host->opened, 2); // one pass to count, one to walk

    // An entry whose host is gone cannot drive a run.
    label.Data().AttachDataset(QStringLiteral("Orders"), nullptr);
    EXPECT_TRUE(ErrorOf([&] { label.CheckPrintData(); }).contains(QStringLiteral("\"Orders\"")));
}

TEST_F(DataRun, ImagesComeFromBase64BytesOrFilesInsideTheImageFolder)
{
    const QByteArray png("\x89PNG\r\n\x1a\nimage", 13);
    // The same picture bytes are given as a file and as base64. The CSV's third column wraps the
    // base64 in a data: URL inside quotes, because the URL holds the separator character.
    const QByteArray b64 = png.toBase64();
    ASSERT_TRUE(QDir(DirPath()).mkdir(QStringLiteral("images")));
    WriteFile(Path(QStringLiteral("images/img.png")), png);
    WriteFile(Path(QStringLiteral("outside.png")), "secret");
    // A link inside the image folder that points to a file outside it.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("outside.png")), Path(QStringLiteral("images/link.png"))));
    label.SetImageFolder(Path(QStringLiteral("images")));
    const QByteArray csv = "pic;b64;blob\n"
                           "img.png;"
        + b64 + ";\"data:image/png;base64," + b64 + "\"\n" + "../outside.png;!!;\n"
        + Path(QStringLiteral("images/img.png")).toUtf8() + ";;\n" + "link.png;;\n";
    ASSERT_TRUE(label.Data().SetCsvData(Csv(csv), true, 1, 2));
    label.Data().SetCsvField(1, TZORFieldType::Img64);
    label.Data().SetCsvField(2, TZORFieldType::ImgBlob);
    label.CheckPrintData();
    const auto image = [&](const char* field) { return label.DataGraphic(QString::fromUtf8(field)); };
    // Why the record's picture is missing; empty when there is one, or none is named.
    const auto why = [&](const char* field) {
        QString reason;
        label.DataGraphic(QString::fromUtf8(field), label.Data().Current(), &reason);
        return reason;
    };
    // Messages show the folder as its canonical path.
    const QString images = QDir(Path(QStringLiteral("images"))).canonicalPath();
    EXPECT_EQ(image("pic"), png);
    EXPECT_EQ(image("b64"), png);
    EXPECT_EQ(image("blob"), png);
    EXPECT_EQ(why("pic"), QString());
    label.NextData();
    EXPECT_EQ(image("pic"), QByteArray()); // out of the folder
    EXPECT_EQ(
        why("pic"), QStringLiteral("\"../outside.png\" is outside the image folder \"%1\"").arg(images));
    EXPECT_EQ(image("b64"), QByteArray()); // not base64
    EXPECT_EQ(why("b64"), QStringLiteral("the data is not a picture in base64"));
    EXPECT_EQ(image("blob"), QByteArray());
    EXPECT_EQ(why("blob"), QString()); // an empty field names no picture
    label.NextData();
    EXPECT_EQ(image("pic"), QByteArray()); // an absolute path
    EXPECT_TRUE(why("pic").endsWith(
        QStringLiteral(" is an absolute name, which is not read: name the picture relative to the image "
                       "folder \"%1\"")
            .arg(images)));
    label.NextData();
    EXPECT_EQ(image("pic"), QByteArray()); // a link out of the folder
    EXPECT_EQ(why("pic"), QStringLiteral("\"link.png\" is outside the image folder \"%1\"").arg(images));
    // A folder that does not exist is reported as such, before any name is checked.
    label.SetImageFolder(Path(QStringLiteral("none")));
    EXPECT_EQ(
        why("pic"), QStringLiteral("there is no image folder \"%1\"").arg(Path(QStringLiteral("none"))));

    // Without an image folder, pictures are found as the data's file is: in the folder of the
    // label's file, else in the working folder.
    label.SetImageFolder(QString());
    // The cursor goes back to record 1, whose picture is named relative to the folder.
    label.GoToPage(1, true);
    label.SetFileName(Path(QStringLiteral("images/label.json")));
    EXPECT_EQ(image("pic"), png);
    label.SetFileName(QString());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path(QStringLiteral("images"))));
    EXPECT_EQ(image("pic"), png);
    QDir::setCurrent(before);
}

// A record's picture named by an absolute name is refused for that, wherever the name leads
// (inside the image folder, outside it, with the root for image folder, or with the label's own
// folder for one): the reason names the rule, not a folder the picture would be outside of. A
// relative name reads, and one that climbs out is outside. A label that sets no image folder
// names the folder its pictures count from as its own.
TEST_F(DataRun, APictureNamedByAnAbsoluteNameIsRefusedForThat)
{
    const QByteArray png("\x89PNG\r\n\x1a\nimage", 13);
    ASSERT_TRUE(QDir(DirPath()).mkdir(QStringLiteral("images")));
    WriteFile(Path(QStringLiteral("images/img.png")), png);
    WriteFile(Path(QStringLiteral("outside.png")), png);
    const QString inside = Path(QStringLiteral("images/img.png")),
                  outside = Path(QStringLiteral("outside.png"));
    const QString images = QDir(Path(QStringLiteral("images"))).canonicalPath();
    const QString imageFolder = QStringLiteral("the image folder"),
                  labelsFolder = QStringLiteral("the label's folder");
    // %1 is the name, %2 the folder and %3 which folder rule applies.
    const auto absolute = [](const QString& name, const QString& folder, const QString& named) {
        return QStringLiteral("\"%1\" is an absolute name, which is not read: name the picture relative to "
                              "%3 \"%2\"")
            .arg(name, folder, named);
    };
    const struct {
        QString imageFolder, labelFile, picture, why;
    } cases[] = {
        { Path(QStringLiteral("images")), QString(), inside, absolute(inside, images, imageFolder) },
        { Path(QStringLiteral("images")), QString(), outside, absolute(outside, images, imageFolder) },
        { QStringLiteral("/"), QString(), inside, absolute(inside, QStringLiteral("/"), imageFolder) },
        { QString(), Path(QStringLiteral("images/label.json")), inside,
            absolute(inside, images, labelsFolder) },
        { QStringLiteral("/"), QString(), QDir::fromNativeSeparators(inside).mid(1), QString() },
        { Path(QStringLiteral("images")), QString(), QStringLiteral("img.png"), QString() },
        { Path(QStringLiteral("images")), QString(), QStringLiteral("../outside.png"),
            QStringLiteral("\"../outside.png\" is outside the image folder \"%1\"").arg(images) },
        { QString(), Path(QStringLiteral("images/label.json")), QStringLiteral("../outside.png"),
            QStringLiteral("\"../outside.png\" is outside the label's folder \"%1\"").arg(images) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.imageFolder + " " + c.picture).toStdString());
        label.SetImageFolder(c.imageFolder);
        label.SetFileName(c.labelFile);
        // The data file is rewritten for each case so that it holds only that case's picture name.
        ASSERT_TRUE(label.Data().SetCsvData(Csv("pic\n" + c.picture.toUtf8() + "\n"), true, 1, 2));
        label.CheckPrintData();
        QString why;
        const QByteArray bytes = label.DataGraphic(QStringLiteral("pic"), label.Data().Current(), &why);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(bytes, c.why.isEmpty() ? png : QByteArray());
    }
}

TEST_F(DataRun, HugeRunsAndSheetsStayWithinBounds)
{
    // Labels and repetition at the 32-bit maximum give a run of about 4.6 × 10^18 labels, which
    // needs 64-bit counts.
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    label.Data().AddCounter(QStringLiteral("n"));
    const TZORBaseText* counter = Bound(TZORFillType::Counter, QStringLiteral("n"));
    label.PrintInfo().SetLabs(most);
    label.PrintInfo().SetRepetition(most);
    label.Measure().SetNuHor(100000); // more rows than a run holds
    label.CheckPrintData();
    const TZORPrintRun& run = label.PrintRun();
    EXPECT_EQ(run.labelCount, int64_t(most) * most);
    EXPECT_EQ(run.rows, TZORPrintRun::MaxSide);
    label.GoToPage(run.sheetCount, true); // a jump, not a walk through every label
    const int64_t first = (run.sheetCount - 1) * TZORPrintRun::MaxSide; // one column, no free positions
    EXPECT_EQ(run.labelCounter, first + 1);
    // Each counter value lasts for `most` copies, so the first label of the last sheet shows its
    // index divided by `most`.
    EXPECT_EQ(Value(counter), QString::number(first / most));
    TZORData::TPageReader reader(label.Data());
    const std::vector<TZORRecord> beyond = label.SheetRecords(std::numeric_limits<int64_t>::max(), reader);
    // A sheet beyond the run shows nothing of it.
    EXPECT_EQ(label.DataValue(counter->FillName(), counter->GetFormat(), counter->FillType(), beyond[0]),
        QStringLiteral("0"));

    // The repetition is still at its maximum, so each record asks for 2147483647 × 2147483647
    // labels, about 4.6 × 10^18. A and B together already pass the cap of INT64_MAX / 2, so C is
    // never reached and the last sheet shows B.
    ASSERT_TRUE(
        label.Data().SetCsvData(Csv("name;qty\nA;2147483647\nB;2147483647\nC;2147483647\n"), true, 1, 2));
    label.Data().SetFieldRepeat(QStringLiteral("qty"));
    Bound(TZORFillType::Field, QStringLiteral("name"));
    label.Measure().SetNuHor(1);
    label.CheckPrintData();
    EXPECT_EQ(run.labelCount, std::numeric_limits<int64_t>::max() / 2); // the sum saturates
    label.GoToPage(run.sheetCount, true);
    EXPECT_EQ(label.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("B"));
}

TEST_F(DataRun, ATableReadsTheLinesOfADataSetWithoutMovingTheCursor)
{
    TwentyRecords();
    // The CSV set stays selected, and the JSON set is read only through DataLines.
    ASSERT_TRUE(
        label.Data().SetJson(QStringLiteral(R"({"Lines":[{"item":"Pen","price":1.5},{"item":"Ink"}]})")));
    label.CheckPrintData();
    // The cursor is moved to R2 so the test can check that reading lines leaves it there.
    label.NextData();
    const std::vector<std::pair<QString, QString>> columns = { { QStringLiteral("ITEM"), QString() },
        { QStringLiteral("price"), QStringLiteral("0.00") }, { QStringLiteral("nope"), QString() } };
    // DataLines reads each record from the start of the named set, up to the given count. Each
    // column has a field name, matched without regard to case, and an optional format. An unknown
    // column or a missing value gives an empty cell, so "Ink" has no price.
    EXPECT_EQ(label.Data().DataLines(QStringLiteral("Lines"), columns, 10),
        (std::vector<QStringList> { { "Pen", "1.50", "" }, { "Ink", "", "" } }));
    // The limit of 3 stops the read after R3, even though the set holds 20 records.
    EXPECT_EQ(label.Data().DataLines(label.Data().GetDataSel(), { { QStringLiteral("name"), QString() } }, 3),
        (std::vector<QStringList> { { "R1" }, { "R2" }, { "R3" } }));
    EXPECT_EQ(label.DataValue(QStringLiteral("name"), QString(), 1), QStringLiteral("R2"));
    // An unknown set throws an error that names it.
    EXPECT_TRUE(
        ErrorOf([&] { label.Data().DataLines(QStringLiteral("ghost"), columns, 1); }).contains("ghost"));
}
