/*
 * Round-trips labels through their binary and JSON forms and checks that bad input is refused.
 * Each binary load goes through LoadWithinRead, which runs BeginRead, ReadLabel and EndRead inside
 * the label's ReadTransaction. The failure tests fill a label with FillBefore, save it, attempt a
 * load, and require the saved form to match afterwards, so a failed read must leave no trace.
 * FillSample supplies the content for the round trips, and TRecorder collects the change notices
 * the label sends to attached observers.
 */
#include "ErrorOf.h"
#include "ModelFixture.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Version.h"

#include <gtest/gtest.h>

using zor::claWhite;
using zor::TAlphaColor;
using zor::TBinaryReader;
using zor::TBinaryWriter;
using zor::TJsonObject;

using namespace zor::test;

namespace {

// Reads a whole binary label from bytes. The three calls run inside ReadTransaction, and the
// failure tests below depend on that: after ReadLabel throws, the label's saved form and modified
// flag must be as before, it must not be inside an update bracket, and no notice may have been
// sent.
void LoadWithinRead(TZORBaseLabel& label, const QByteArray& bytes)
{
    label.ReadTransaction([&] {
        TBinaryReader r(bytes);
        label.BeginRead(false);
        label.ReadLabel(r);
        label.EndRead(true);
    });
}

// A label that already holds something, so that "left as it was" means more than empty.
void FillBefore(TTestLabel& label)
{
    // A width, one element with a caption and an extra layer give the saved form enough content
    // that any partial load would change its bytes.
    label.Measure().SetWidth(12345);
    label.Add(7, 8)->fCaption = QStringLiteral("kept");
    label.AddLayer(QStringLiteral("kept layer"));
    // Cleared last so the tests can require that a failed load does not set the modified flag.
    label.SetModified(false);
}

} // namespace

TEST(LabelPersist, BinarySaveLoadSaveGivesTheSameBytes)
{
    TTestLabel original;
    FillSample(original);
    // The first save is the reference: the copy must save to exactly these bytes, and its JSON
    // must match the original's.
    const QByteArray first = SaveBinary(original);

    TTestLabel copy;
    TRecorder rec;
    // Attached before the load so the notices sent by the read are recorded.
    copy.Attach(&rec);
    LoadWithinRead(copy, first);
    EXPECT_EQ(SaveBinary(copy), first);
    EXPECT_EQ(SaveJson(copy), SaveJson(original));
    EXPECT_FALSE(copy.GetModified());
    // One of each notice after the load, the paper size first.
    EXPECT_EQ(
        rec.changes, (std::vector<TZRChange> { TZRChange::Settings, TZRChange::Redraw, TZRChange::Units }));

    // Spot checks on fields that a lossy round trip would damage: non-ASCII text, a negative
    // count, a colour with its alpha, a coordinate of five billion that does not fit in 32 bits,
    // image bytes with a zero byte, a symbol name and the dimension-style prefix.
    auto* a = static_cast<TTestItem*>(copy.GetItem(1));
    EXPECT_EQ(a->fCaption, QStringLiteral("Größe 10×20"));
    EXPECT_EQ(a->fCount, -7);
    EXPECT_EQ(a->GetBackColor(), TAlphaColor { 0x80FF0000 });
    EXPECT_EQ(a->Alpha(), 0x80);
    EXPECT_EQ(copy.GetItem(3)->GetPoint(1).X, int64_t(5) * 1000 * 1000 * 1000);
    // The explicit length 10 keeps the zero byte and the byte after it in the expected array;
    // without it QByteArray would stop at the first zero.
    EXPECT_EQ(copy.GetLayer(2)->GetImgBytes(), QByteArray("\x89PNG\r\n\x1a\n\0\1", 10));
    EXPECT_EQ(copy.GetSymbol(1)->GetName(), QStringLiteral("Valve"));
    EXPECT_EQ(copy.GetActiveDimStyle()->fPrefix, QStringLiteral("⌀"));
}

TEST(LabelPersist, JsonSaveLoadSaveGivesTheSameText)
{
    TTestLabel original;
    FillSample(original);
    const QString first = SaveJson(original);

    TTestLabel copy;
    LoadDocument(copy, first);
    // The check runs both ways: the JSON is compared after a JSON load, and the binary form is
    // compared with the original's binary.
    EXPECT_EQ(SaveJson(copy), first);
    EXPECT_EQ(SaveBinary(copy), SaveBinary(original));

    // The saved text is also parseable JSON whose Items array holds the sample's three elements,
    // the first with type code 6.
    const TJsonObject o = TJsonObject::Parse(first);
    EXPECT_EQ(o.A("Items").Count(), 3);
    EXPECT_EQ(o.A("Items").O(0).I("Type"), 6);
}

TEST(LabelPersist, JsonElementsOfUnknownKindAreKeptInTheirPlace)
{
    TTestLabel label;
    // Five elements with type codes 0, 6, 30, 3 and 6. Codes the reader does not know still take a
    // slot, so later elements keep their positions.
    LoadDocument(label,
        QStringLiteral(R"({"Items":[{"Type":0},{"Type":6,"Points":[[1,2],[3,4]]},)"
                       R"({"Type":30},{"Type":3},{"Type":6}]})"));
    ASSERT_EQ(label.GetItemsCount(), 5);
    // Element 2 is the first type-6 element, and its second point is [3,4] from the text.
    EXPECT_EQ(label.GetItem(2)->GetPoint(2), (TZORPto { 3, 4 }));
    for (int32_t i : { 1, 3, 4 })
        EXPECT_EQ(label.GetItem(i)->TypeCode(), TZORItemType::Unknown) << i;
    // The last element, type 6 without points, still reads as a rectangle.
    EXPECT_EQ(label.GetItem(5)->TypeCode(), TZORItemType::Rectangle);
}

TEST(LabelPersist, EveryTruncationIsRejectedAndLeavesTheLabelAsItWas)
{
    TTestLabel sample;
    FillSample(sample);
    // The sample's stream; every proper prefix of it is fed to the same label.
    const QByteArray full = SaveBinary(sample);

    TTestLabel label;
    FillBefore(label);
    // The label's saved form before any attempt, compared after each one.
    const QByteArray before = SaveBinary(label);
    TRecorder rec;
    label.Attach(&rec);
    // The cut runs from 0, an empty stream, to one byte short of the whole, so every field
    // boundary and every byte inside a field is tried.
    for (int cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(LoadWithinRead(label, full.left(cut)), EZORError);
        // ASSERT stops at the first prefix that leaves a change, since later cuts would then start
        // from a different label.
        ASSERT_EQ(SaveBinary(label), before);
        EXPECT_FALSE(label.GetModified());
        EXPECT_FALSE(label.IsUpdating());
    }
    // No notice was sent over all the failed attempts.
    EXPECT_TRUE(rec.changes.empty());
    LoadWithinRead(label, full); // and a whole stream still loads afterwards
    // The kept element plus the sample's three: this load adds the read elements to those the
    // label already holds.
    EXPECT_EQ(label.GetItemsCount(), 1 + 3);
}

TEST(LabelPersist, CorruptStreamsAreRejectedWithAClearError)
{
    TTestLabel sample;
    // The frame: header and data, symbol count, element count, element records.
    const int recordAt = int(SaveBinary(sample).size());
    // A single element with a caption gives the record that the offsets below point into.
    sample.Add(0, 0)->fCaption = QStringLiteral("x");
    const QByteArray good = SaveBinary(sample);

    struct TCase {
        const char* name;
        std::function<void(QByteArray&)> spoil;
    };
    const std::vector<TCase> cases {
        { "newer file version",
            [](QByteArray& b) {
                b[0] = char(0x7F);
                b[1] = char(0x7F);
            } },
        { "negative symbol count",
            [&](QByteArray& b) { b.replace(recordAt - 8, 4, QByteArray("\xFF\xFF\xFF\xFF", 4)); } },
        { "element count beyond the bytes left",
            [&](QByteArray& b) { b.replace(recordAt - 4, 4, QByteArray("\xFF\xFF\xFF\x7F", 4)); } },
        { "unknown element type", [&](QByteArray& b) { b[recordAt] = char(99); } },
        // Type code, ID, layer, options and colour come before the pen width.
        { "pen width not a number",
            [&](QByteArray& b) { b.replace(recordAt + 18, 4, QByteArray("\x00\x00\xC0\x7F", 4)); } },
        // The record ends with its two points; the first's x becomes the smallest 64-bit value.
        { "a point beyond the largest label",
            [](QByteArray& b) { b.replace(b.size() - 32, 8, QByteArray("\0\0\0\0\0\0\0\x80", 8)); } },
        { "string length beyond the bytes left",
            [&](QByteArray& b) {
                // The caption is the last field before the point count: its length byte.
                b[b.size() - (4 + 32) - (2 + 8) - 2] = char(0x7F);
            } },
    };
    // Each case spoils its own copy of the good stream and loads it into a fresh filled label. The
    // load must report an error and leave the label's saved bytes unchanged.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = good;
        c.spoil(bad);
        TTestLabel label;
        FillBefore(label);
        const QByteArray before = SaveBinary(label);
        // A non-empty error text is required, so a rejection without a message fails the case.
        EXPECT_FALSE(ErrorOf([&] { LoadWithinRead(label, bad); }).isEmpty());
        EXPECT_EQ(SaveBinary(label), before);
    }
}

TEST(LabelPersist, JsonWithWrongTypesIsRejectedNamingTheMember)
{
    struct TCase {
        const char* json;
        const char* key;
    };
    // Each text gives a member of the wrong type or range. When key is set, it is a word the error
    // message must contain: the member name, or "beyond" for out-of-range coordinates.
    const TCase cases[] = {
        { R"({"Measure":{"Width":"wide"}})", "Width" },
        { R"({"Units":1.5})", "Units" },
        { R"({"Layers":[{"Name":3}]})", "Name" },
        { R"({"Layers":[]})", nullptr },
        { R"({"Items":[{"Type":"6"}]})", "Type" },
        { R"({"Items":[{"Type":6,"Points":"none"}]})", "Points" },
        { R"({"Items":[{"Type":6,"Points":[[1,2,3]]}]})", nullptr },
        { R"({"Items":[{"Type":6,"Points":[[-9223372036854775808,0]]}]})", "beyond" },
        { R"({"Items":[{"Type":6,"Points":[[0,1000000000001]]}]})", "beyond" },
        { R"({"Items":[{"Type":6,"Count":70000}]})", "Count" },
        { R"({"Items":[7]})", nullptr },
        { R"({"Symbols":[{"Name":"","Def":[]}]})", nullptr },
        { R"({"Layers":[{"ImgBytes":"**"}]})", "ImgBytes" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.json);
        TTestLabel label;
        FillBefore(label);
        const QString before = SaveJson(label);
        const QString message = ErrorOf([&] { LoadDocument(label, QString::fromUtf8(c.json)); });
        // Cases with a null key check only that the label is unchanged.
        if (c.key) {
            EXPECT_TRUE(message.contains(QLatin1String(c.key))) << message.toStdString();
        }
        // The JSON before and after must be equal, so a rejected document changes nothing.
        EXPECT_EQ(SaveJson(label), before);
    }
}

TEST(LabelPersist, SheetCopiesAreReadAsPreviewElements)
{
    TTestLabel source;
    source.Add(0, 0);
    QByteArray record;
    {
        // The braces end the writer's life before record is read.
        TBinaryWriter w(&record);
        source.GetItem(1)->Write(w);
    }
    TTestLabel label;
    // The same record is read once per read type, each time with a fresh reader; only SheetCopy
    // produces a preview element.
    for (TZORReadType type : { TZORReadType::Load, TZORReadType::Paste, TZORReadType::SheetCopy }) {
        TBinaryReader r(record);
        TZORBaseItem* item = label.ReadItem(r, ZORFileVersion, type);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsPreview(), type == TZORReadType::SheetCopy);
    }
}

// A file of version 3100 has no line-end fill colour in its settings record, nor the underline,
// fill colour and line type of its layer records, nor the elements' names: it reads without them,
// keeps the defaults, and everything after them still lines up.
TEST(LabelPersist, AnOlderFileReadsWithoutTheFieldsAddedSince)
{
    TTestLabel original;
    FillSample(original);
    // Distinct values for the fields the older version lacks, so that their bytes can be found and
    // cut out of the stream.
    original.Settings().SetFillTermColor(TAlphaColor(0x12345678));
    original.GetLayer(1)->SetFillColor(TAlphaColor(0x11223344));
    original.GetLayer(2)->SetFillColor(TAlphaColor(0x55667788));
    // A reference line at x 12345 supplies the block that was added later; it is deleted again
    // after saving.
    ASSERT_TRUE(original.AddRefLine({ 12345, 0 }, { 12345, 1000 }));
    QByteArray refLines; // the reference-line block, which came with a later version
    {
        TBinaryWriter w(&refLines);
        // The block in the form the saved stream must contain: a count, then each point's x and y
        // as 64-bit values.
        w.WriteInt32(1);
        for (int64_t v : { original.GetRefLine(1)->P1.X, original.GetRefLine(1)->P1.Y,
                 original.GetRefLine(1)->P2.X, original.GetRefLine(1)->P2.Y })
            w.WriteInt64(v);
    }
    // Elements' names came later too: each element's name, written as its length and its text.
    const QStringList names { QStringLiteral("FirstOfThree"), QStringLiteral("SecondOfThree"),
        QStringLiteral("ThirdOfThree") };
    for (int32_t i = 1; i <= 3; ++i)
        original.GetItem(i)->SetName(names[i - 1]);
    QByteArray bytes = SaveBinary(original);
    // Deleted only after saving. The bytes still hold the block, which is cut out below, while the
    // original now lacks it, as the older file does.
    ASSERT_TRUE(original.DeleteRefLine(1));
    // Each mark is the byte form of one added field: the settings colour, the two layers' marks,
    // the reference-line block and, added below, each name.
    QList<QByteArray> marks { QByteArray("\x78\x56\x34\x12", 4), QByteArray("\x00\x44\x33\x22\x11\x00", 6),
        QByteArray("\x00\x88\x77\x66\x55\x00", 6), refLines };
    for (const QString& name : names)
        marks << char(name.size()) + name.toUtf8();
    for (const QByteArray& mark : marks) {
        // Each mark must occur exactly once, so removing it cannot cut a byte of some other field.
        ASSERT_EQ(bytes.count(mark), 1);
        bytes.remove(bytes.indexOf(mark), mark.size());
    }
    const QByteArray version3100("\x1C\x0C\x00\x00", 4);
    // The first four bytes are replaced by the version the test names, so the reader takes the
    // older layout.
    bytes.replace(0, 4, version3100);

    TTestLabel old;
    LoadWithinRead(old, bytes);
    EXPECT_EQ(old.Settings().GetFillTermColor(), zor::claWhite);
    // The original is set to the same defaults, white fills and empty names, so the two JSON forms
    // can compare equal.
    original.Settings().SetFillTermColor(zor::claWhite);
    original.GetLayer(1)->SetFillColor(zor::claWhite);
    original.GetLayer(2)->SetFillColor(zor::claWhite);
    for (int32_t i = 1; i <= 3; ++i)
        original.GetItem(i)->SetName({});
    EXPECT_EQ(SaveJson(old), SaveJson(original));
}
