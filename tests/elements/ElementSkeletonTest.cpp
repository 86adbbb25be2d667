/*
 * Checks that every element kind reads back exactly what it wrote, through both the binary record
 * readers and the JSON readers of its class. Kinds() builds one TKind per element: a sample with
 * its stored fields moved off their defaults, the class's New function, and its two readers. Each
 * round-trip test writes a sample with Record or WriteJson, reads it into a fresh two-layer label,
 * and compares the rewritten output with the original. Further tests check that each sample really
 * leaves the defaults, that only sheet copies read as preview elements, the text font defaults,
 * and the layer index that the layer constructors store.
 */
#include "common/ItemSamples.h"
#include "elements/composite/Zor.Vcl.Composite.h"
#include "elements/text/Zor.Vcl.Codes.h"
#include "elements/text/Zor.Vcl.Image.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.LibSymbol.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Version.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using zor::Ord;
using zor::TAlphaColor;
using zor::TBinaryReader;
using zor::TECC200Shape;
using zor::TECC200Size;
using zor::TErrorCorrectionLevel;
using zor::TJsonObject;

using namespace zor::test;

namespace {

// A label as the readers meet it: with a second layer for the elements to sit on.
struct TTwoLayerLabel : TZORLabelVCL {
    // Adds a layer named Second on top of whatever the base label starts with, so that the readers
    // and the layer constructors meet a label with more than one layer; the layer test fetches it
    // with GetLayer(2).
    TTwoLayerLabel() { AddLayer(QStringLiteral("Second")); }
};

// Two corner points, (1000, 2000) and (41000, 22000), for the kinds that occupy a box.
void SetBox(TZORBaseItem& item)
{
    const TZORPto box[] = { { 1000, 2000 }, { 41000, 22000 } };
    item.AssignPoints(box);
}

// A single point, (5000, 6000), for the kinds placed by one anchor.
void SetAnchor(TZORBaseItem& item)
{
    const TZORPto anchor[] = { { 5000, 6000 } };
    item.AssignPoints(anchor);
}

// Shared by every code kind: figure settings, one anchor, bar sizes, a 270 degree angle, padding
// and right alignment, each chosen away from its default.
template <class T> void SetCode(T& code)
{
    SetFigure(code);
    SetAnchor(code);
    code.SetBarWidth(0.4f);
    code.SetBarHeight(12.5f);
    code.SetAngle(TZORAngle::Angle270);
    code.SetPaddingX(1.5f);
    code.SetPaddingY(2.5f);
    code.SetHorzAlign(TZORHorzAlign::Right);
}

// Matrix codes and poly text also store a vertical alignment, so they add a bottom alignment on
// top of the plain code settings.
template <class T> void SetMatrixCode(T& code)
{
    SetCode(code);
    code.SetVertAlign(TZORVertAlign::Bottom);
}

// Paragraph and rich text store the same box, font and layout fields, so both fill them here
// before adding their own text.
template <class T> void SetParagraph(T& p)
{
    SetFigure(p);
    SetFont(p);
    SetBox(p);
    p.SetHorzAlign(TZORHorzAlign::Justify);
    p.SetVertAlign(TZORVertAlign::Bottom);
    p.SetScaleX(1.5f);
    p.SetPaddingX(1.25f);
    p.SetPaddingY(0.75f);
    p.SetAngle(TZORAngle::Angle180);
    p.SetRadio(1.5f);
    p.SetGrow(true);
    p.SetShrink(true);
}

// One kind: its name, an element with every stored field away from its default, and the class
// functions of its renderer.
struct TKind {
    const char* name;
    // Builds a filled sample on the label it is given; it is a std::function because it captures
    // the fill routine.
    std::function<std::unique_ptr<TZORBaseItem>(TZORLabelVCL&)> sample;
    // The class's New function, called with a label and a flag that these tests always pass as
    // false; it gives the fresh element against which the sample's fields are compared.
    std::unique_ptr<TZORBaseItem> (*make)(TZORBaseLabel&, bool);
    // Binary reader: it expects the stream positioned just past the record's Int32 type code, and
    // the tests then find the element it returns counted in the target label.
    TZORBaseItem* (*read)(TZORLabelVCL&, int32_t, TBinaryReader&, TZORReadType);
    TZORBaseItem* (*readJson)(TZORLabelVCL&, int32_t, const TJsonObject&);
};

// Wraps T's static readers in captureless lambdas. These convert to the plain function pointers of
// TKind, and they turn whatever pointer type T's readers return into TZORBaseItem*.
template <class T> TKind Kind(const char* name, void (*fill)(T&))
{
    return { name,
        [fill](TZORLabelVCL& label) {
            // Built straight on the label with the same false flag, then filled, then handed back
            // as a base-class pointer so that every kind fits one vector.
            auto item = std::make_unique<T>(&label, false);
            fill(*item);
            return std::unique_ptr<TZORBaseItem>(std::move(item));
        },
        &TZORElementIO<T>::New,
        [](TZORLabelVCL& label, int32_t version, TBinaryReader& r, TZORReadType readType) -> TZORBaseItem* {
            return T::Read(label, version, r, readType);
        },
        [](TZORLabelVCL& label, int32_t version, const TJsonObject& o) -> TZORBaseItem* {
            return T::ReadFromJson(label, version, o);
        } };
}

std::vector<TKind> Kinds()
{
    return {
        Kind<TZORText>("text",
            [](TZORText& t) {
                SetFigure(t);
                SetFont(t);
                // Two equal points; a text element keeps two points, as the bare JSON read in the
                // font-defaults test shows.
                const TZORPto points[] = { { 3000, 4000 }, { 3000, 4000 } };
                t.AssignPoints(points);
                // Non-ASCII characters, so both formats have to carry the text's encoding
                // faithfully.
                t.SetText(QStringLiteral("Ø 12 — ✓"));
                t.SetScale(0.8f);
                t.SetHorzAlign(TZORHorzAlign::Right);
                t.SetVertAlign(TZORVertAlign::Bottom);
                t.SetPaddingX(0.5f);
                t.SetPaddingY(0.25f);
                t.SetAngle(TZORAngle::Angle90);
                t.SetRadio(1.0f);
                t.SetWidthLimit(30.0f);
            }),
        Kind<TZORParagraph>("paragraph",
            [](TZORParagraph& p) {
                SetParagraph(p);
                p.SetText(QStringLiteral("Two\nlines"));
            }),
        Kind<TZORRichText>("rich text",
            [](TZORRichText& r) {
                SetParagraph(r);
                r.SetRichText(QStringLiteral("<b>bold</b> and plain"));
                r.SetRichStrikeout(true);
            }),
        Kind<TZORImage>("image",
            [](TZORImage& i) {
                SetFigure(i);
                SetBox(i);
                i.SetFileName(QStringLiteral("logo.png"));
                // The length is passed explicitly because the bytes contain a NUL, at which the
                // char-pointer constructor alone would stop.
                i.SetImageBytes(QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10));
                i.SetKeepAspect(false);
                i.SetAngle(TZORAngle::Angle90);
                i.SetEmbedImage(true);
                i.SetFilter(TZORImgFilter::Grayscale);
                i.SetImageAlign(2);
                i.SetFrame(TZORFrame::CircleClip);
                i.SetRadio(2.0f);
                i.SetPadding(1.0f);
            }),
        Kind<TZORBarcode>("barcode",
            [](TZORBarcode& b) {
                SetCode(b);
                SetFont(b);
                b.SetCode("4006381333931");
                b.SetCodeType(TZORBarType::Code128);
                b.SetFactor(3.0f);
                b.SetShowNumber(false);
                b.SetAddCheck(true);
                b.SetRemoveAccents(true);
            }),
        Kind<TZORPDF417>("PDF417",
            [](TZORPDF417& p) {
                SetMatrixCode(p);
                p.SetCorrectionLevel(TZORPdf417CorrectionLevel::Level2);
                p.SetColumns(4);
                p.SetRows(12);
                p.SetTruncated(true);
                // The literal is split so that the following e is not swallowed into the hex
                // escape; written as one literal, the escape would run on into the e.
                p.SetCode("Gr\xfc\xdf"
                          "e");
            }),
        Kind<TZORDataMatrix>("DataMatrix",
            [](TZORDataMatrix& d) {
                SetMatrixCode(d);
                d.SetSize(TECC200Size(uint8_t(5)));
                d.SetShape(TECC200Shape::Any);
                d.SetCode("LOT 4711");
            }),
        Kind<TZORQRCode>("QR code",
            [](TZORQRCode& q) {
                SetMatrixCode(q);
                q.SetLevel(TErrorCorrectionLevel::H);
                q.SetEncoding(TZORQREncoding::UTF8);
                q.SetVersion(7);
                q.SetCode(QStringLiteral("https://example.org/€"));
            }),
        Kind<TZORFlow>("flowchart node",
            [](TZORFlow& f) {
                SetFigure(f);
                SetFont(f);
                SetBox(f);
                f.SetFlowType(TZORFlowType::Decision);
                f.SetText(QStringLiteral("Valid?"));
                f.SetStrikeout(true);
                f.SetPaddingX(2.5f);
                f.SetPaddingY(0.5f);
                f.SetScaleX(1.5f);
                f.SetGradient(TZORGradient::Vertical);
                f.SetGradientToColor(TAlphaColor { 0xFF00FF00 });
                f.SetShadowDX(1.5f);
                f.SetShadowDY(-0.75f);
                f.SetShadowColor(TAlphaColor { 0x80000000 });
            }),
        Kind<TZORLink>("link",
            [](TZORLink& l) {
                SetCommon(l);
                l.SetLinkType(TZORinkType::Points);
                l.SetFromID(3);
                l.SetToID(4);
                l.SetFromIndex(2);
                // Link end fields are set to unequal, non-default values on purpose, so that a
                // reader swapping the from and to ends changes the record.
                l.SetToIndex(51);
                l.SetFromAlong(0.25f);
                l.SetToAlong(0.875f);
                // Base points 1 and 2, one with a negative coordinate, so signed values have to
                // survive the round trip.
                l.SetBasePoint(1, 10000, 20000, false);
                l.SetBasePoint(2, 30000, -20000, false);
                l.SetFromType(TZORTermType::Circle);
                l.SetToType(TZORTermType::FilledDiamond);
                l.SetFromColor(TAlphaColor { 0xFFFF0000 });
                l.SetToColor(TAlphaColor { 0xFF0000FF });
            }),
        Kind<TZORTable>("table",
            [](TZORTable& t) {
                SetFigure(t);
                SetBox(t);
                t.SetColumns(3);
                t.SetRows(12);
                t.SetDataSet(QStringLiteral("Lines"));
                t.SetTitleHeight(7.0f);
                t.SetHeaderHeight(5.0f);
                t.SetLineHeight(4.5f);
                t.SetFooterHeight(5.5f);
                t.SetFixedHeight(true);
                t.SetPaddingX(1.0f);
                t.SetPaddingY(0.75f);
                t.SetGridType(TZORGridType::Horizontal);
                t.SetGridColor(TAlphaColor { 0xFF336699 });
                t.SetGridWidth(0.3f);
                t.Title().Visible = true;
                t.Title().Text = QStringLiteral("Parts");
                t.Title().WrapText = true;
                // Taken after SetColumns(3), which gives the table the column this index reaches;
                // every nested column, header, line and footer field then gets a non-default
                // value.
                TZORColumn& c = *t.GetColumn(2);
                c.Width = 20.0f;
                c.FieldName = QStringLiteral("price");
                c.Format = QStringLiteral("0.00");
                c.Footer = TZORFooter::StdDev;
                c.FooterFormat = QStringLiteral("0.000");
                c.Header.Text = QStringLiteral("Price");
                c.Line.FillBack = true;
                c.Line.BackColor = TAlphaColor { 0x80FFEE00 };
                c.Line.HorzAlign = TZORHorzAlign::Right;
                c.Line.VertAlign = TZORVertAlign::Center;
                c.Line.Italic = true;
                c.Line.Underline = true;
                c.Line.FontName = QStringLiteral("DejaVu Sans");
                c.Line.FontColor = TAlphaColor { 0xFF0000CC };
                c.Line.FontHeight = 2.5f;
                c.Line.Interline = 1.5f;
                c.FooterCell.Text = QStringLiteral("σ ");
                c.FooterCell.Visible = false;
            }),
        Kind<TZORPolyText>("poly text",
            [](TZORPolyText& p) {
                SetMatrixCode(p);
                p.SetOutput(TZORPolyOutput::DataMatrix);
                p.SetRadio(1.5f);
                p.SetCodeType(TZORBarType::EAN13);
                p.SetFactor(3.0f);
                p.SetShowNumber(false);
                p.SetAddCheck(true);
                p.SetFontName(QStringLiteral("DejaVu Sans"));
                p.SetFontHeight(4.0f);
                p.SetLevel(TErrorCorrectionLevel::H);
                p.SetEncoding(TZORQREncoding::UTF8);
                p.SetMatrixSize(TECC200Size(uint8_t(5)));
                p.SetMatrixShape(TECC200Shape::Any);
                TZORDataPoly lot;
                lot.Text = QStringLiteral("Lot: ");
                lot.Bold = true;
                // Two items with different attributes, so both the count and the order of the poly
                // items have to survive the round trip.
                p.AddItem(lot);
                TZORDataPoly value;
                value.Text = QStringLiteral("4711");
                value.FillType = 1;
                value.FillName = QStringLiteral("lot");
                value.Format = QStringLiteral("0000");
                value.FontHeight = 5.0f;
                value.FontColor = TAlphaColor { 0xFF0000CC };
                value.Italic = true;
                value.Underline = true;
                p.AddItem(value);
            }),
        Kind<TZORRank>("rating",
            [](TZORRank& r) {
                SetFigure(r);
                SetBox(r);
                r.SetPosition(3);
                r.SetMaximum(7);
                r.SetRankType(TZORRankType::Rhombus);
                r.SetRankPos(TZORRankPos::BottomToTop);
                r.SetBaseGap(1500);
                r.SetDrawEmpty(false);
                r.SetEmptyColor(TAlphaColor { 0xFF102030 });
            }),
        Kind<TZORNutriScore>("nutrition score",
            [](TZORNutriScore& n) {
                SetFigure(n);
                SetBox(n);
                n.SetValue(u'c');
                n.SetNutriType(TZORNutriType::TitleBefore);
                n.SetBaseGap(700);
                n.SetBaseGapValue(800);
                n.SetBaseMargin(900);
                n.SetTitle(QStringLiteral("Score"));
                n.SetShowTitle(true);
                // Grade colours 0xFF000010 to 0xFF000014, one per grade, so a grade read into the
                // wrong slot changes the record.
                for (int i = 0; i < 5; ++i)
                    n.SetGradeColor(i, TAlphaColor { 0xFF000010u + uint32_t(i) });
                n.SetTitleColor(TAlphaColor { 0xFF000020 });
                n.SetCharColor(TAlphaColor { 0xFF000021 });
                n.SetValueColor(TAlphaColor { 0xFF000022 });
                n.SetAngle(TZORAngle::Angle270);
                n.SetBaseRadio(1100);
                n.SetBaseInnerRadio(1200);
                n.SetMonochrome(true);
            }),
        Kind<TZORSymbol>("symbol",
            [](TZORSymbol& s) {
                SetCommon(s);
                SetAnchor(s);
                TZORLibSymbol definition;
                QString error;
                // An ASSERT inside the fill lambda returns only from the lambda, so a failed parse
                // leaves the symbol unset, and the error text is reported alongside.
                ASSERT_TRUE(definition.ReadJson(
                    TJsonObject::Parse(QStringLiteral(R"({"Name":"Valve","ID":"V-1","Def":[]})")), error))
                    << error.toStdString();
                s.SetSymbol(&definition);
                s.SetScale(2.5f);
                s.SetAngleDeg(30.0f);
            }),
    };
}

} // namespace

TEST(ElementSkeletons, EveryKindReadsBackItsRecordAndNothingMore)
{
    // Appended after the record so that the test can see whether the reader consumed exactly the
    // record's bytes, neither stopping short nor reading past its end.
    constexpr char Sentinel = 0x5A;
    for (const TKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        TTwoLayerLabel label;
        const auto sample = kind.sample(label);
        const QByteArray record = Record(*sample);

        TTwoLayerLabel target;
        TBinaryReader r(record + Sentinel);
        // The record opens with the Int32 type code; the caller reads it before calling the
        // reader, just as the readers expect.
        EXPECT_EQ(r.ReadInt32(), zor::Ord(sample->TypeCode()));
        TZORBaseItem* read = kind.read(target, ZORFileVersion, r, TZORReadType::Load);
        ASSERT_NE(read, nullptr);
        // Exactly the one sentinel byte must remain: any other count means the reader disagrees
        // with the writer about the record's length.
        EXPECT_EQ(r.BytesLeft(), 1);
        EXPECT_EQ(char(r.ReadByte()), Sentinel);
        EXPECT_EQ(target.GetItemsCount(), 1);
        EXPECT_EQ(read->TypeCode(), sample->TypeCode());
        // Re-recording the element read back must give the same bytes, so every field the writer
        // stores is also restored by the reader.
        EXPECT_EQ(Record(*read), record);
    }
}

TEST(ElementSkeletons, EveryKindReadsBackItsJsonObject)
{
    for (const TKind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        TTwoLayerLabel label;
        const auto sample = kind.sample(label);
        const QString json = sample->WriteJson().ToJSON(false);

        TTwoLayerLabel target;
        // Parsed from the compact text, so the reader sees only what WriteJson put out.
        TZORBaseItem* read = kind.readJson(target, ZORFileVersion, TJsonObject::Parse(json));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(target.GetItemsCount(), 1);
        EXPECT_EQ(read->WriteJson().ToJSON(false), json);
        // The binary records must match too, so the JSON carries every field that the binary
        // record stores.
        EXPECT_EQ(Record(*read), Record(*sample));
    }
}

// Guards the round-trip tests: a field left at its default would read back equal even if the
// readers dropped it.
TEST(ElementSkeletons, SamplesSetEveryStoredFieldAwayFromItsDefault)
{
    for (const TKind& kind : Kinds()) {
        TTwoLayerLabel label;
        const auto sample = kind.sample(label);
        const auto fresh = kind.make(label, false);
        EXPECT_EQ(fresh->TypeCode(), sample->TypeCode()) << kind.name;
        for (const auto& f : sample->GetFields())
            EXPECT_TRUE(f.get(*sample) != f.get(*fresh)) << kind.name << ": " << f.key;
    }
}

TEST(ElementSkeletons, OnlySheetCopiesArePreviewElements)
{
    struct TCase {
        TZORReadType readType;
        bool preview;
    };
    const TCase cases[] = {
        { TZORReadType::Load, false },
        { TZORReadType::Paste, false },
        { TZORReadType::SheetCopy, true },
    };
    for (const TKind& kind : Kinds()) {
        TTwoLayerLabel label;
        const QByteArray record = Record(*kind.sample(label));
        for (const TCase& c : cases) {
            // A fresh reader over the same record for each case, with the type code skipped by
            // hand; the elements read pile up on one label, which these checks do not mind.
            TBinaryReader r(record);
            r.ReadInt32();
            const TZORBaseItem* read = kind.read(label, ZORFileVersion, r, c.readType);
            ASSERT_NE(read, nullptr) << kind.name;
            EXPECT_EQ(read->IsPreview(), c.preview) << kind.name << ", read type " << int(c.readType);
        }
        // The JSON reader, even when given an empty object, never produces a preview element.
        EXPECT_FALSE(
            kind.readJson(label, ZORFileVersion, TJsonObject::Parse(QStringLiteral("{}")))->IsPreview());
    }
}

TEST(ElementSkeletons, TextsStartFromTheirFontDefaults)
{
    TTwoLayerLabel label;
    const TZORText text(&label);
    // A plain text starts at base font height 10000 and scale 1, a rich text at 6000 and
    // horizontal scale 1.
    EXPECT_EQ(text.GetBaseFontHeight(), 10000);
    EXPECT_EQ(text.GetScale(), 1.0f);
    const TZORRichText rich(&label);
    EXPECT_EQ(rich.GetBaseFontHeight(), 6000);
    EXPECT_EQ(rich.GetScaleX(), 1.0f);
    // The readers' elements start from the same values: a JSON object without them keeps them.
    const auto* read = static_cast<TZORText*>(
        TZORText::ReadFromJson(label, ZORFileVersion, TJsonObject::Parse(QStringLiteral(R"({"Type":10})"))));
    EXPECT_EQ(read->GetBaseFontHeight(), 10000);
    EXPECT_EQ(read->GetScale(), 1.0f);
    // Even with no points in the JSON, the element still holds its two points.
    EXPECT_EQ(read->GetPointsCount(), 2);
}

TEST(ElementSkeletons, LayerConstructorsRecordTheLayersPosition)
{
    TTwoLayerLabel label;
    TZORLayer* second = label.GetLayer(2);
    // Each layer constructor records the position of the layer it is given, 2 for the added layer.
    EXPECT_EQ(TZORText(&label, second).GetLayerIndex(), 2);
    EXPECT_EQ(TZORParagraph(&label, second).GetLayerIndex(), 2);
    EXPECT_EQ(TZORRichText(&label, second).GetLayerIndex(), 2);
    EXPECT_EQ(TZORLink(&label, second, false).GetLayerIndex(), 2);
    // The link constructor that takes a number instead of a layer creates that many link points, 3
    // here.
    EXPECT_EQ(TZORLink(&label, 3, false).GetNumLinkPoints(), 3);
    EXPECT_FALSE(TZORText(&label).IsPreview());
}
