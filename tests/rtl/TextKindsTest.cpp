/*
 * Checks the text, paragraph, image, code and composite element kinds, first against record rules
 * they all share and then against each kind's own defaults and value ranges. The Kinds table pairs
 * each kind with a factory that builds a stub of it on a given label, plus the number of points
 * its record must hold. The record tests run every entry through a binary write, every truncation
 * of that record, a full read-back, and a JSON read with one point removed. The later tests read
 * single elements from JSON or call their setters, and compare what the getters give back.
 */
#include "ErrorOf.h"
#include "KindStubs.h"
#include "rtl/Zor.Barcode.h"
#include "rtl/Zor.Flow.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Poly.h"
#include "rtl/Zor.Rank.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Symbol.h"
#include "rtl/Zor.Table.h"
#include "rtl/Zor.Text.h"
#include "rtl/Zor.Version.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using zor::TBinaryReader;
using zor::TJsonArray;
using zor::TJsonObject;

using namespace zor::test;

namespace {

using TMake = std::function<std::unique_ptr<TZORBaseItem>(TZORBaseLabel&)>;

// Returns a factory rather than an element, so each read can be handed a fresh element built on
// whichever label the test passes in.
template <class T> TMake Make()
{
    return [](TZORBaseLabel& label) { return std::make_unique<TStub<T>>(&label, false); };
}

struct TKind {
    const char* name;
    TMake make;
    // Zero marks a kind whose run of points may be empty, so the too-few-points check skips it.
    int points; // the points the kind is made of
};

// The text, image and code kinds, and the composite kinds, whose records share these checks.
const TKind Kinds[] = {
    { "text", Make<TZORBaseText>(), 2 },
    { "paragraph", Make<TZORBasePara>(), 2 },
    { "rich text", Make<TZORBaseRichText>(), 2 },
    { "poly text", Make<TZORBasePoly>(), 1 },
    { "image", Make<TZORBaseImage>(), 2 },
    { "barcode", Make<TZORBaseBarcode>(), 1 },
    { "PDF417", Make<TZORBasePDF417>(), 1 },
    { "DataMatrix", Make<TZORBaseDataMatrix>(), 1 },
    { "QR code", Make<TZORBaseQRCode>(), 1 },
    { "flowchart node", Make<TZORBaseFlow>(), 2 },
    { "link", Make<TZORBaseLink>(), 0 },
    { "table", Make<TZORBaseTable>(), 2 },
    { "rating", Make<TZORBaseRank>(), 2 },
    { "nutrition score", Make<TZORBaseNutri>(), 2 },
    { "symbol", Make<TZORBaseSymbol>(), 1 },
};

} // namespace

// --- Records ---

TEST(KindRecords, ReadBackWholeAndTruncatedOnesAreRejected)
{
    // Each kind gets its own label, so the items count checked below reflects only that kind's
    // reads.
    for (const TKind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        TKindLabel label;
        const auto item = kind.make(label);
        // A nonzero ID and layer index make the written record carry the values the label would
        // give, so the byte-for-byte comparison covers those fields too.
        item->SetID(7); // as the label would give it
        item->SetLayerIndex(1);
        const QByteArray record = Record(*item);
        // Every prefix from 4 bytes up to one byte short of the whole record must throw. For a
        // 100-byte record that is 96 reads (cuts 4 to 99), so no truncation point is accepted
        // silently.
        for (int cut = 4; cut < record.size(); ++cut) {
            TBinaryReader r(record.left(cut));
            // AddRead expects the reader to be positioned past the record's leading 32-bit value,
            // so each reader consumes that value first.
            r.ReadInt32();
            EXPECT_THROW(label.AddRead(kind.make(label), ZORFileVersion, r, TZORReadType::Load), EZORError)
                << "cut at " << cut;
        }
        // Every failed AddRead must leave the label without the element it was reading.
        EXPECT_EQ(label.GetItemsCount(), 0);
        TBinaryReader r(record);
        r.ReadInt32();
        // The whole record must read with no bytes left over and write back to exactly the same
        // bytes.
        const TZORBaseItem* read = label.AddRead(kind.make(label), ZORFileVersion, r, TZORReadType::Load);
        EXPECT_EQ(r.BytesLeft(), 0);
        EXPECT_EQ(Record(*read), record);
    }
}

TEST(KindRecords, TooFewPointsAreRejected)
{
    for (const TKind& kind : Kinds) {
        if (kind.points == 0)
            continue; // a run of link points may be empty
        // A kind with a nonzero count loses its last point below, so it holds one point fewer than
        // it needs.
        SCOPED_TRACE(kind.name);
        TKindLabel label;
        // A record of one point less than the kind needs, as a damaged file has it.
        const TJsonObject record = kind.make(label)->WriteJson();
        TJsonArray points = record.A("Points");
        points.Delete(points.Count() - 1);
        const QString json = record.ToJSON();
        const QString message
            = ErrorOf([&] { label.AddReadJson(kind.make(label), ZORFileVersion, TJsonObject::Parse(json)); });
        // The error message must name the required count, for example "2" for a text or "1" for a
        // barcode.
        EXPECT_TRUE(message.contains(QString::number(kind.points))) << message.toStdString();
        EXPECT_EQ(label.GetItemsCount(), 0);
    }
}

// --- Texts ---

TEST(Text, ModelDefaultsAreTheTextDefaults)
{
    TKindLabel label;
    const TStub<TZORBaseText> text(&label, false);
    // Base font heights are the font height times 1000, so 10000 here matches the 3.5 to 3500 case
    // below.
    EXPECT_EQ(text.GetBaseFontHeight(), 10000);
    EXPECT_EQ(text.GetScale(), 1.0f);
    EXPECT_EQ(text.GetPointsCount(), 2);
    const TStub<TZORBasePara> para(&label, false);
    EXPECT_EQ(para.GetBaseFontHeight(), 6000);
    EXPECT_EQ(para.GetScaleX(), 1.0f);
    const TStub<TZORBaseRichText> rich(&label, false);
    EXPECT_EQ(rich.GetBaseFontHeight(), 6000);
    EXPECT_EQ(rich.GetScaleX(), 1.0f);
}

// Every paragraph starts from the paragraph defaults, so one read from a JSON file that leaves
// out its size or line spacing gets them, as a binary read or the drawing tool gives them.
TEST(Paragraph, OneReadFromJsonTakesTheParagraphDefaultsItLeavesOut)
{
    TKindLabel label;
    // The JSON gives only the box, so the size and line spacing must come from the paragraph
    // defaults, 6000 and 1.0.
    const char* json = R"({"Points":[[0,0],[20000,10000]]})";
    for (const TZORBasePara* p : { static_cast<const TZORBasePara*>(ReadJson<TZORBasePara>(label, json)),
             static_cast<const TZORBasePara*>(ReadJson<TZORBaseRichText>(label, json)) }) {
        EXPECT_EQ(p->GetBaseFontHeight(), 6000);
        EXPECT_EQ(p->GetScaleX(), 1.0f);
    }
}

TEST(Paragraph, TextAndFontHeightAreSetThroughTheKindsOwnSetters)
{
    TKindLabel label;
    TStub<TZORBasePara> para(&label, false);
    TStub<TZORBaseRichText> rich(&label, false);
    for (TZORBasePara* p : { static_cast<TZORBasePara*>(&para), static_cast<TZORBasePara*>(&rich) }) {
        p->SetText(QStringLiteral("Start"));
        // 3.5 is stored as the base height 3500.
        p->SetFontHeight(3.5f);
        EXPECT_EQ(p->GetBaseFontHeight(), 3500);
        // A NaN height is not stored as given: the getter still returns a finite value.
        p->SetFontHeight(NAN);
        EXPECT_TRUE(std::isfinite(p->GetFontHeight()));
    }
    EXPECT_EQ(para.GetText(), QStringLiteral("Start"));
    // The rich text keeps its text as markup, and nowhere else.
    EXPECT_EQ(rich.GetRichText(), QStringLiteral("Start"));
    // Text set on a rich text goes only into its markup, so its plain text stays empty and its
    // JSON has a "RichText" key but no "Text" key.
    EXPECT_TRUE(rich.GetText().isEmpty());
    const TJsonObject o = rich.WriteJson();
    EXPECT_FALSE(o.Contains("Text"));
    EXPECT_EQ(o.S("RichText"), QStringLiteral("Start"));
}

TEST(TextKinds, ReadValuesAreBroughtIntoTheSettersRanges)
{
    TKindLabel label;
    // A scale of 50 comes back as 10 and a font height of 0 as 0.1.
    auto* text = ReadJson<TZORBaseText>(label, R"({"Scale":50,"FontHeight":0})");
    EXPECT_EQ(text->GetScale(), 10.0f);
    EXPECT_EQ(text->GetFontHeight(), 0.1f);

    auto* para = ReadJson<TZORBaseRichText>(
        label, R"({"HorzAlign":8,"VertAlign":200,"ScaleX":0,"PaddingX":-3,"PaddingY":1e6})");
    EXPECT_EQ(para->GetHorzAlign(), TZORHorzAlign::Justify);
    EXPECT_EQ(para->GetVertAlign(), TZORVertAlign::Bottom);
    EXPECT_EQ(para->GetScaleX(), 0.1f);
    EXPECT_EQ(para->GetPaddingX(), 0.0f);
    EXPECT_EQ(para->GetPaddingY(), 1000.0f);

    // Angle 7 reads as Angle270, and the corners given as (9,9),(1,1) are swapped so that the
    // first point is (1,1).
    auto* image = ReadJson<TZORBaseImage>(label, R"({"Angle":7,"Points":[[9,9],[1,1]]})");
    EXPECT_EQ(image->GetAngle(), TZORAngle::Angle270);
    EXPECT_EQ(image->GetPoint(1), (TZORPto { 1, 1 })); // the box is put in order

    auto* barcode = ReadJson<TZORBaseBarcode>(
        label, R"({"Factor":0,"BarWidth":0,"BarHeight":5000,"Angle":6,"CodeType":40})");
    EXPECT_EQ(barcode->GetFactor(), 1.0f);
    EXPECT_EQ(barcode->GetBarWidth(), 0.01f);
    EXPECT_EQ(barcode->GetBarHeight(), 1000.0f);
    EXPECT_EQ(barcode->GetAngle(), TZORAngle::Angle180);
    EXPECT_EQ(barcode->GetCodeType(), TZORBarType(40)); // kept as read: it never encodes
}

// --- Codes ---

TEST(Codes, EightBitCodesHoldWhatTheEncoderSees)
{
    TKindLabel label;
    auto* barcode = Stub<TZORBaseBarcode>(label);
    // The code is given as Latin-1 bytes. The JSON writes them as the matching Unicode text, while
    // the getter still returns the raw bytes.
    barcode->SetCode("Gr\xfc\xdf");
    EXPECT_EQ(barcode->WriteJson().S("Code"), QStringLiteral("Grüß")); // readable in the file
    EXPECT_EQ(barcode->GetCode(), QByteArray("Gr\xfc\xdf"));

    // A character beyond eight bits, read from a file, becomes what the encoder would read.
    const char* json = R"({"Code":"Ω-7"})";
    // The three byte-coded kinds turn the character Ω, which lies beyond eight bits, into '?'. The
    // QR code keeps its code as a string, so the Ω survives there.
    EXPECT_EQ(ReadJson<TZORBaseBarcode>(label, json)->GetCode(), QByteArray("?-7"));
    EXPECT_EQ(ReadJson<TZORBasePDF417>(label, json)->GetCode(), QByteArray("?-7"));
    EXPECT_EQ(ReadJson<TZORBaseDataMatrix>(label, json)->GetCode(), QByteArray("?-7"));
    EXPECT_EQ(ReadJson<TZORBaseQRCode>(label, json)->GetCode(), QStringLiteral("Ω-7"));
}

TEST(Codes, ModuleSizesAndDefaultsFitTheKind)
{
    TKindLabel label;
    const TStub<TZORBaseBarcode> barcode(&label, false);
    const TStub<TZORBasePDF417> pdf(&label, false);
    const TStub<TZORBaseQRCode> qr(&label, false);
    // A linear barcode's bars are long, a PDF417's rows taller than a module, matrix modules square.
    EXPECT_GT(barcode.GetBarHeight(), 10.0f * barcode.GetBarWidth());
    EXPECT_GT(pdf.GetBarHeight(), pdf.GetBarWidth());
    EXPECT_EQ(qr.GetBarHeight(), qr.GetBarWidth());
    EXPECT_TRUE(barcode.GetShowNumber());

    auto* code = Stub<TZORBaseQRCode>(label);
    // Zero, negative and NaN widths must all leave a width above zero.
    for (float bad : { 0.0f, -1.0f, NAN }) {
        code->SetBarWidth(bad);
        EXPECT_GT(code->GetBarWidth(), 0.0f) << bad;
    }
    // Angle code 5 reads back as Angle90.
    code->SetAngle(TZORAngle(5));
    EXPECT_EQ(code->GetAngle(), TZORAngle::Angle90);
    auto* linear = Stub<TZORBaseBarcode>(label);
    // A NaN factor falls back to DefaultFactor, and a factor of 0.5 reads back as 1.0.
    linear->SetFactor(NAN);
    EXPECT_EQ(linear->GetFactor(), TZORBaseBarcode::DefaultFactor);
    linear->SetFactor(0.5f);
    EXPECT_EQ(linear->GetFactor(), 1.0f);
}
