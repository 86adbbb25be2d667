/*
 * Tests that the label's micrometre creators and TZORFactory's label-unit creators each make one
 * element of the right kind on the active layer, with the expected points, layer defaults and
 * kind-specific state. The Factory fixture gives the label a second, active layer with distinctive
 * defaults and a current library symbol. Table rows pair each creator with its expected points and
 * a mask of the defaults it takes, and ExpectMade checks a made element against its row, once per
 * unit. Further tests cover point-array checks, clamping at the coordinate limit, refused geometry
 * that leaves the label unchanged, links found by name or ID, dimension construction and the
 * factory's DPI setting.
 */
#include "elements/composite/Zor.Vcl.Composite.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "elements/text/Zor.Vcl.Codes.h"
#include "elements/text/Zor.Vcl.Image.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Printed.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.LibSymbol.h"
#include "rtl/Zor.Msg.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <utility>
#include <vector>

using zor::TAlphaColor;
using zor::TJsonObject;

namespace {

using F = TZORFactory;

// Defaults of the active layer that no kind has of its own.
constexpr TAlphaColor LayerColor { 0xFF123456u };
constexpr TAlphaColor LayerBack { 0xFF654321u };
constexpr float LayerPen = 0.7f;
constexpr float LayerFontHeight = 7.5f;
const QString LayerFont = QStringLiteral("Courier New");

// Micrometres per label unit: mm, inch, cm, dm, m, ft, yd.
constexpr std::array<double, 7> PerUnit = { 1000, 25400, 10000, 100000, 1000000, 304800, 914400 };

// A label whose active layer is layer 2, with distinctive defaults, and a current library symbol.
class Factory : public ::testing::Test {
protected:
    // Builds the shared starting state that every TEST_F here relies on: the new layer becomes
    // index 2 and is made active, so each creator must put its element there and take that layer's
    // defaults.
    void SetUp() override
    {
        TZORLayer* layer = label.AddLayer(QStringLiteral("Distinct"));
        layer->SetColor(LayerColor);
        layer->SetBackColor(LayerBack);
        layer->SetPenWidth(LayerPen);
        layer->SetFontName(LayerFont);
        layer->SetFontHeight(LayerFontHeight);
        label.SetActiveLayer(2);
        // The symbol's ID "{7}" is what the symbol row later expects from GetSymbolID, so
        // AddBaseSymbol and AddSymbol must use this symbol once it is added as current.
        auto symbol = std::make_unique<TZORLibSymbol>();
        QString error;
        // A fatal assertion inside SetUp stops the test before its body runs, so no test sees a
        // label without its symbol.
        ASSERT_TRUE(symbol->ReadJson(
            TJsonObject::Parse(QStringLiteral(R"({"Name":"Valve","ID":"{7}","Def":[]})")), error));
        label.AddSymbol(std::move(symbol), true);
        // Adding the layer and the symbol mark the label modified; clearing the flag lets tests
        // check that a refused creator leaves it unset.
        label.SetModified(false);
    }

    // One label per test; elements made by earlier rows of a table stay in it, which is why each
    // check counts items relative to the count taken just before.
    TZORLabelVCL label;
};

using zor::test::ErrorText;

// --- Every creator ---

enum TExpect : uint8_t {
    // Bit flags, combined with | into TCreator::Expect. A set bit means the element must equal the
    // layer's value and a clear bit means it must differ, which the distinctive layer defaults
    // make testable.
    C = 1, // the layer's colour
    P = 2, // the layer's pen width
    B = 4, // the layer's back colour
    Fo = 8, // the layer's font name and height
    FoUnits = 16, // the same, in the label-unit form only
};

// A font name and height read back from an element, for comparison with the layer's font.
struct TFont {
    QString Name;
    float Height;
};

// The dynamic_cast on a reference throws std::bad_cast when the element is not a T, so a row with
// the wrong font reader fails instead of reading garbage.
template <class T> TFont FontOf(const TZORBaseItem& e)
{
    const auto& t = dynamic_cast<const T&>(e);
    return { t.GetFontName(), t.GetFontHeight() };
}

using TPoints = std::vector<std::pair<double, double>>;
using TMake = std::function<TZORBaseItem*(TZORLabelVCL&)>;
using TExtra = std::function<void(const TZORBaseItem&, double perUnit)>;

// A creator and its label-unit twin, given the same geometry: the base form in micrometres, the
// label-unit form in the label's unit, with values 1000 times smaller, so that both answer the
// expected points scaled by the micrometres per unit.
struct TCreator {
    const char* Name;
    // The kind the element must report through TypeCode.
    TZORItemType Type;
    // Micrometre creator, called through the label or through the factory's AddBase functions.
    TMake Base;
    // Label-unit creator with the same geometry given in the label's unit.
    TMake Units;
    TPoints Points; // label units; empty where the kind derives its points
    // Mask of TExpect bits naming the layer defaults the element takes.
    uint8_t Expect;
    TFont (*Font)(const TZORBaseItem&) = nullptr; // for kinds with a font
    // Kind-specific checks, given the micrometres per unit of the form under test.
    TExtra Extra = {};
    TPoints BasePoints = {}; // where the base form places other points
};

// Casts to the concrete kind by reference, so a wrong kind throws std::bad_cast, and drops const
// from the result.
template <class T> T& As(const TZORBaseItem& e)
{
    return const_cast<T&>(dynamic_cast<const T&>(e));
}

// Sector angles are in degrees and are checked unscaled: the unit factor is ignored, so 30 and 90
// must reach the element unchanged in both forms.
TExtra SectorAngles()
{
    return [](const TZORBaseItem& e, double) {
        EXPECT_EQ(As<TZORSector>(e).GetStartAngle(), 30.0f);
        EXPECT_EQ(As<TZORSector>(e).GetSweepAngle(), 90.0f);
    };
}

// The centre and radius are checked within one micrometre because the three-point arc computes
// them; points (1, 2), (2, 1) and (3, 2) lie on the circle of centre (2, 2) and radius 1.
TExtra ArcCircle(double cx, double cy, double r)
{
    return [=](const TZORBaseItem& e, double k) {
        const auto& a = As<TZORArc>(e);
        EXPECT_NEAR(double(a.GetBaseCenterX()), cx * k, 1.0);
        EXPECT_NEAR(double(a.GetBaseCenterY()), cy * k, 1.0);
        EXPECT_NEAR(double(a.GetBaseRadio()), r * k, 1.0);
    };
}

// Flat coordinate runs of x, y pairs: the base array in micrometres and the unit array with the
// same numbers in label units, so six values make the three points of RunPoints.
const std::array<int64_t, 6> RunBase { 1000, 2000, 3000, 4000, 5000, 6500 };
const std::array<float, 6> RunUnits { 1, 2, 3, 4, 5, 6.5 };
const TPoints RunPoints { { 1, 2 }, { 3, 4 }, { 5, 6.5 } };
// Eight values give the four control points of the Bezier row.
const std::array<int64_t, 8> BezierBase { 1000, 2000, 3000, 4000, 5000, 6500, 7000, 8000 };
const std::array<float, 8> BezierUnits { 1, 2, 3, 4, 5, 6.5, 7, 8 };
// Boxes are given as x, y, width, height: x 1.5, y 2.5, width 3, height 4 give the corners (1.5,
// 2.5) and (4.5, 6.5).
const TPoints BoxPoints { { 1.5, 2.5 }, { 4.5, 6.5 } };
// The bounding box of the circle with centre (2, 2) and radius 1; the two-point circle through (1,
// 2) and (3, 2) and the three-point circle adding (2, 3) both land on it, as do the sectors and
// the level gauge.
const TPoints UnitSquare { { 1, 1 }, { 3, 3 } };

// The table is a function-local static, built once on first use and shared by the base and
// label-unit tests. Points give what the element must report: a circle of centre (2, 3) and radius
// 0.5 reports its box (1.5, 2.5) to (2.5, 3.5), and an ellipse with radii 1 and 0.5 reports (1,
// 2.5) to (3, 3.5).
const std::vector<TCreator>& Creators()
{
    using T = TZORItemType;
    // Rows with empty Points, such as the arcs, are checked through Extra instead. The text row
    // expects its one position twice, and the symbol row's Expect of 0 means it takes none of the
    // checked layer defaults.
    static const std::vector<TCreator> rows {
        { "point", T::Point, [](auto& l) { return l.AddBasePoint(1000, 2000); },
            [](auto& l) { return F::AddPoint(l, 1, 2); }, { { 1, 2 } }, C },
        { "line", T::Line, [](auto& l) { return l.AddBaseLine(1000, 2000, 3000, 4500); },
            [](auto& l) { return F::AddLine(l, 1, 2, 3, 4.5); }, { { 1, 2 }, { 3, 4.5 } }, C | P },
        { "arrow line", T::ArrowLine, [](auto& l) { return l.AddBaseArrowLine(1000, 2000, 3000, 4500); },
            [](auto& l) { return F::AddArrowLine(l, 1, 2, 3, 4.5); }, { { 1, 2 }, { 3, 4.5 } }, C | P,
            FontOf<TZORArrowLine> },
        { "arc, centre form", T::Arc, [](auto& l) { return l.AddBaseArc(2000, 3000, 1000, 0.5f, 1.0f); },
            [](auto& l) { return F::AddArc(l, 2, 3, 1, 0.5f, 1.0f); }, {}, C | P, nullptr,
            [](const TZORBaseItem& e, double k) {
                // Centre (2, 3) and radius 1 scale with the unit; the angles that follow are in
                // radians and must not.
                ArcCircle(2, 3, 1)(e, k);
                EXPECT_EQ(As<TZORArc>(e).GetAngleStart(), 0.5) << "angles are not converted";
                EXPECT_EQ(As<TZORArc>(e).GetAngleSweep(), 1.0);
            } },
        { "arc, three points", T::Arc,
            [](auto& l) { return l.AddBaseArc(1000, 2000, 2000, 1000, 3000, 2000); },
            [](auto& l) { return F::AddArc(l, 1, 2, 2, 1, 3, 2); }, {}, C | P, nullptr, ArcCircle(2, 2, 1) },
        { "polyline", T::PolyLine, [](auto& l) { return l.AddBasePolyLine(RunBase); },
            [](auto& l) { return F::AddPolyLine(l, RunUnits); }, RunPoints, C | P },
        { "Bezier curve", T::Bezier, [](auto& l) { return l.AddBaseBezier(BezierBase); },
            [](auto& l) { return F::AddBezier(l, BezierUnits); },
            { { 1, 2 }, { 3, 4 }, { 5, 6.5 }, { 7, 8 } }, C | P },
        { "polygon", T::Polygon, [](auto& l) { return l.AddBasePolygon(RunBase); },
            [](auto& l) { return F::AddPolygon(l, RunUnits); }, RunPoints, C | P | B },
        { "rectangle", T::Rectangle, [](auto& l) { return l.AddBaseRectangle(1500, 2500, 3000, 4000); },
            [](auto& l) { return F::AddRectangle(l, 1.5, 2.5, 3, 4); }, BoxPoints, C | P | B },
        { "package box", T::Package, [](auto& l) { return l.AddBasePackage(1500, 2500, 3000, 4000); },
            [](auto& l) { return F::AddPackage(l, 1.5, 2.5, 3, 4); }, BoxPoints, C | P | B },
        { "circle", T::Circle, [](auto& l) { return l.AddBaseCircle(2000, 3000, 500); },
            [](auto& l) { return F::AddCircle(l, 2, 3, 0.5); }, { { 1.5, 2.5 }, { 2.5, 3.5 } }, C | P | B },
        { "circle, two points", T::Circle, [](auto& l) { return l.AddBaseCircle2P(1000, 2000, 3000, 2000); },
            [](auto& l) { return F::AddCircle2P(l, 1, 2, 3, 2); }, UnitSquare, C | P | B },
        { "circle, three points", T::Circle,
            [](auto& l) { return l.AddBaseCircle3P(1000, 2000, 3000, 2000, 2000, 3000); },
            [](auto& l) { return F::AddCircle3P(l, 1, 2, 3, 2, 2, 3); }, UnitSquare, C | P | B },
        { "ellipse", T::Ellipse, [](auto& l) { return l.AddBaseEllipse(2000, 3000, 1000, 500); },
            [](auto& l) { return F::AddEllipse(l, 2, 3, 1, 0.5); }, { { 1, 2.5 }, { 3, 3.5 } }, C | P | B },
        { "sector", T::Sector, [](auto& l) { return l.AddBaseSector(2000, 2000, 1000, 30, 90); },
            [](auto& l) { return F::AddSector(l, 2, 2, 1, 30, 90); }, UnitSquare, C | P | B, nullptr,
            SectorAngles() },
        { "sector, two points", T::Sector,
            [](auto& l) { return l.AddBaseSector2P(1000, 2000, 3000, 2000, 30, 90); },
            [](auto& l) { return F::AddSector2P(l, 1, 2, 3, 2, 30, 90); }, UnitSquare, C | P | B, nullptr,
            SectorAngles() },
        { "sector, three points", T::Sector,
            [](auto& l) { return l.AddBaseSector3P(1000, 2000, 3000, 2000, 2000, 3000, 30, 90); },
            [](auto& l) { return F::AddSector3P(l, 1, 2, 3, 2, 2, 3, 30, 90); }, UnitSquare, C | P | B,
            nullptr, SectorAngles() },
        { "level gauge", T::Level, [](auto& l) { return l.AddBaseLevel(2000, 2000, 1000); },
            [](auto& l) { return F::AddLevel(l, 2, 2, 1); }, UnitSquare, C | P | B, FontOf<TZORLevel> },
        { "text", T::Text, [](auto& l) { return l.AddBaseText(1000, 2000); },
            [](auto& l) { return F::AddText(l, 1, 2); }, { { 1, 2 }, { 1, 2 } }, C | Fo, FontOf<TZORText> },
        { "paragraph", T::Paragraph, [](auto& l) { return l.AddBaseParagraph(1500, 2500, 3000, 4000); },
            [](auto& l) { return F::AddParagraph(l, 1.5, 2.5, 3, 4); }, BoxPoints, C | P | B | Fo,
            FontOf<TZORParagraph> },
        { "rich text", T::RichText, [](auto& l) { return l.AddBaseRichText(1500, 2500, 3000, 4000); },
            [](auto& l) { return F::AddRichText(l, 1.5, 2.5, 3, 4); }, BoxPoints, C | P | B | Fo,
            FontOf<TZORRichText> },
        { "image", T::Image,
            [](auto& l) { return F::AddBaseImage(l, 1500, 2500, 3000, 4000, QStringLiteral("logo.png")); },
            [](auto& l) { return F::AddImage(l, 1.5, 2.5, 3, 4, QStringLiteral("logo.png")); }, BoxPoints,
            C | P, nullptr,
            [](const TZORBaseItem& e, double) { EXPECT_EQ(As<TZORImage>(e).GetFileName(), "logo.png"); } },
        { "linear barcode", T::Barcode,
            [](auto& l) { return l.AddBaseBarcode(1000, 2000, "12345", TZORBarType::Code128); },
            [](auto& l) { return F::AddBarcode(l, 1, 2, "12345", TZORBarType::Code128); }, { { 1, 2 } },
            C | FoUnits, FontOf<TZORBarcode>,
            [](const TZORBaseItem& e, double) {
                EXPECT_EQ(As<TZORBarcode>(e).GetCode(), "12345");
                EXPECT_EQ(As<TZORBarcode>(e).GetCodeType(), TZORBarType::Code128);
            } },
        { "PDF417", T::PDF417, [](auto& l) { return l.AddBasePDF417(1000, 2000, "pdf"); },
            [](auto& l) { return F::AddPDF417(l, 1, 2, "pdf"); }, { { 1, 2 } }, C, nullptr,
            [](const TZORBaseItem& e, double) { EXPECT_EQ(As<TZORPDF417>(e).GetCode(), "pdf"); } },
        { "DataMatrix", T::DataMatrix, [](auto& l) { return l.AddBaseDataMatrix(1000, 2000, "dm"); },
            [](auto& l) { return F::AddDataMatrix(l, 1, 2, "dm"); }, { { 1, 2 } }, C, nullptr,
            [](const TZORBaseItem& e, double) { EXPECT_EQ(As<TZORDataMatrix>(e).GetCode(), "dm"); } },
        { "QR code", T::QRCode, [](auto& l) { return l.AddBaseQRCode(1000, 2000, QStringLiteral("Grüße")); },
            [](auto& l) { return F::AddQRCode(l, 1, 2, QStringLiteral("Grüße")); }, { { 1, 2 } }, C, nullptr,
            [](const TZORBaseItem& e, double) {
                // The code is compared as a QString, so the non-ASCII characters must survive both
                // forms unchanged.
                EXPECT_EQ(As<TZORQRCode>(e).GetCode(), QStringLiteral("Grüße"));
            } },
        { "flowchart node", T::Flow,
            [](auto& l) { return l.AddBaseFlow(1500, 2500, 3000, 4000, TZORFlowType::Decision); },
            [](auto& l) { return F::AddFlow(l, 1.5, 2.5, 3, 4, TZORFlowType::Decision); }, BoxPoints,
            C | P | B | Fo, FontOf<TZORFlow>,
            [](const TZORBaseItem& e, double) {
                EXPECT_EQ(As<TZORFlow>(e).GetFlowType(), TZORFlowType::Decision);
            } },
        { "table", T::Table, [](auto& l) { return l.AddBaseTable(1500, 2500, 3000, 4000); },
            [](auto& l) { return F::AddTable(l, 1.5, 2.5, 3, 4); }, BoxPoints, C | P | B },
        { "poly text", T::PolyText, [](auto& l) { return l.AddBasePolyText(1000, 2000); },
            [](auto& l) { return F::AddPolyText(l, 1, 2); }, { { 1, 2 } }, C, nullptr, {},
            { { 1, 2 }, { 1, 2 } } },
        { "rating", T::Rank, [](auto& l) { return l.AddBaseRank(1500, 2500, 3000, 4000); },
            [](auto& l) { return F::AddRank(l, 1.5, 2.5, 3, 4); }, BoxPoints, C | P | B },
        { "nutrition score", T::NutriScore,
            [](auto& l) { return l.AddBaseNutriScore(1500, 2500, 3000, 4000); },
            [](auto& l) { return F::AddNutriScore(l, 1.5, 2.5, 3, 4); }, BoxPoints, C | P | B },
        { "symbol", T::Symbol, [](auto& l) { return l.AddBaseSymbol(1000, 2000); },
            [](auto& l) { return F::AddSymbol(l, 1, 2); }, { { 1, 2 } }, 0, nullptr,
            [](const TZORBaseItem& e, double) { EXPECT_EQ(As<TZORSymbol>(e).GetSymbolID(), "{7}"); } },
    };
    // Returned by reference to the static, so each row's creators can be called again for every
    // unit.
    return rows;
}

// Checks one freshly made element against its row. The base flag picks BasePoints where the row
// has them and decides whether FoUnits counts.
void ExpectMade(const TZORLabelVCL& label, const TZORBaseItem* e, const TCreator& row, double perUnit,
    bool base, int32_t countBefore)
{
    // A fatal assertion here returns from this helper only; the calling loop goes on to the next
    // row.
    ASSERT_NE(e, nullptr);
    // Exactly one element was added, so a creator that also makes helper elements fails here.
    EXPECT_EQ(label.GetItemsCount(), countBefore + 1);
    // Item indexes start at 1, so any positive index means the element is in the label's list.
    EXPECT_GT(label.IndexOfItem(e), 0);
    EXPECT_EQ(e->TypeCode(), row.Type);
    EXPECT_EQ(e->GetLayerIndex(), 2) << "on the active layer";

    // Only the poly text row has BasePoints: its base form reports two points where the label-unit
    // form reports one.
    const TPoints& points = base && !row.BasePoints.empty() ? row.BasePoints : row.Points;
    if (!points.empty()) {
        ASSERT_EQ(e->NumPoints(), int32_t(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            // Expected micrometres are the label-unit values times the unit factor, rounded; 6.5
            // in inches gives llround(6.5 × 25400) = 165100.
            const TZORPto expected { std::llround(points[i].first * perUnit),
                std::llround(points[i].second * perUnit) };
            // Element points are numbered from 1.
            EXPECT_EQ(e->GetPoint(int32_t(i) + 1), expected) << "point " << i + 1;
        }
    }

    // Comparing the match with the flag makes a clear bit a real check: an element that took the
    // layer colour without the C bit fails as surely as one that missed it.
    EXPECT_EQ(e->GetColor() == LayerColor, (row.Expect & C) != 0) << "colour";
    EXPECT_EQ(e->GetPenWidth() == LayerPen, (row.Expect & P) != 0) << "pen width";
    // Only 2D items have a back colour; for any other kind the row must not claim B.
    if (const auto* figure = dynamic_cast<const TZOR2DItem*>(e))
        EXPECT_EQ(figure->GetBackColor() == LayerBack, (row.Expect & B) != 0) << "back colour";
    else
        EXPECT_EQ(row.Expect & B, 0);
    if (row.Font) {
        // Fo applies to both forms; FoUnits only to the label-unit form, so the base barcode must
        // keep a font different from the layer's.
        const bool takesFont = (row.Expect & Fo) != 0 || (!base && (row.Expect & FoUnits) != 0);
        const TFont font = row.Font(*e);
        EXPECT_EQ(font.Name == LayerFont, takesFont) << "font name";
        EXPECT_EQ(font.Height == LayerFontHeight, takesFont) << "font height";
    }
    if (row.Extra)
        row.Extra(*e, perUnit);
}

// Base rows give micrometres 1000 times the label-unit values, so a factor of 1000 maps the
// expected points onto them.
TEST_F(Factory, BaseCreatorsThroughTheLabelGiveKindPointsAndLayerDefaults)
{
    for (const TCreator& row : Creators()) {
        SCOPED_TRACE(row.Name);
        const int32_t before = label.GetItemsCount();
        ExpectMade(label, row.Base(label), row, 1000.0, true, before);
    }
}

// Runs every row in each of the seven units, in PerUnit's order, on the same label, so elements
// pile up across units.
TEST_F(Factory, LabelUnitCreatorsConvertInEveryUnit)
{
    for (size_t unit = 0; unit < PerUnit.size(); ++unit) {
        // The unit index doubles as the TZORUnits value, which ties the enum's order to the order
        // of PerUnit.
        label.SetUnits(TZORUnits(unit));
        for (const TCreator& row : Creators()) {
            SCOPED_TRACE(std::string(row.Name) + ", unit " + std::to_string(unit));
            const int32_t before = label.GetItemsCount();
            ExpectMade(label, row.Units(label), row, PerUnit[unit], false, before);
        }
    }
}

// A rectangle made later on layer 1 must come before one made earlier on layer 2: new elements are
// placed by layer, not by time of creation.
TEST_F(Factory, NewElementsAreSortedByLayer)
{
    TZORBaseItem* upper = label.AddBaseRectangle(0, 0, 1000, 1000);
    label.SetActiveLayer(1);
    TZORBaseItem* lower = F::AddRectangle(label, 0, 0, 1, 1);
    EXPECT_EQ(label.GetItem(1), lower);
    EXPECT_EQ(label.GetItem(2), upper);
    EXPECT_EQ(lower->GetLayerIndex(), 1);
}

// --- Point arrays ---

using TArrayMake = std::function<TZORBaseItem*(TZORLabelVCL&, size_t values)>;

// The numbers 1 to n, so no two coordinates coincide.
template <class V> std::vector<V> Values(size_t n)
{
    std::vector<V> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = V(1 + i);
    return v;
}

struct TArrayCreator {
    const char* Name;
    // Takes the number of values to pass, not the number of points.
    TArrayMake Make;
    // Number of values and the catalogue key of the error it raises (none: it makes the element).
    std::vector<std::pair<size_t, const char*>> Outcomes;
};

// Outcomes list counts and the error key each must raise. The base polygon refuses fewer than six
// values with "Polygon", while odd counts elsewhere raise "EventNumber"; a zero count makes an
// empty element for every form but the base polygon.
const std::vector<TArrayCreator>& ArrayCreators()
{
    static const std::vector<TArrayCreator> rows {
        { "base polygon", [](auto& l, size_t n) { return l.AddBasePolygon(Values<int64_t>(n)); },
            { { 0, "Polygon" }, { 1, "Polygon" }, { 2, "Polygon" }, { 3, "Polygon" }, { 4, "Polygon" },
                { 5, "Polygon" }, { 6, nullptr }, { 7, "EventNumber" }, { 8, nullptr } } },
        // The label-unit polygon only asks for whole points: none, one or two make a polygon too.
        { "polygon", [](auto& l, size_t n) { return F::AddPolygon(l, Values<float>(n)); },
            { { 0, nullptr }, { 2, nullptr }, { 4, nullptr }, { 5, "EventNumber" }, { 6, nullptr },
                { 7, "EventNumber" } } },
        { "base polyline", [](auto& l, size_t n) { return l.AddBasePolyLine(Values<int64_t>(n)); },
            { { 0, nullptr }, { 1, "EventNumber" }, { 2, nullptr }, { 7, "EventNumber" } } },
        { "polyline", [](auto& l, size_t n) { return F::AddPolyLine(l, Values<float>(n)); },
            { { 0, nullptr }, { 3, "EventNumber" }, { 4, nullptr } } },
        { "base Bezier", [](auto& l, size_t n) { return l.AddBaseBezier(Values<int64_t>(n)); },
            { { 0, nullptr }, { 7, "EventNumber" } } },
        { "Bezier", [](auto& l, size_t n) { return F::AddBezier(l, Values<float>(n)); },
            { { 0, nullptr }, { 5, "EventNumber" } } },
        { "base poly link",
            [](auto& l, size_t n) {
                // Four zeros for the ends and the Points link type, so only the array decides the
                // outcome.
                return l.AddBasePolyLink(0, 0, 0, 0, TZORinkType::Points, Values<int64_t>(n));
            },
            { { 0, nullptr }, { 5, "EventNumber" }, { 6, nullptr } } },
        { "poly link",
            [](auto& l, size_t n) {
                return F::AddPolyLink(l, 0, 0, 0, 0, TZORinkType::Points, Values<float>(n));
            },
            { { 0, nullptr }, { 1, "EventNumber" } } },
    };
    return rows;
}

// Each failing count must throw the expected catalogue message and leave both the item count and
// the modified flag as they were, so the check runs before any element is added.
TEST_F(Factory, PointArraysAreCheckedBeforeAnythingIsMade)
{
    for (const TArrayCreator& row : ArrayCreators()) {
        for (const auto& [values, key] : row.Outcomes) {
            SCOPED_TRACE(std::string(row.Name) + ", " + std::to_string(values) + " values");
            // Reset on each case because a successful row before it marks the label modified.
            label.SetModified(false);
            const int32_t before = label.GetItemsCount();
            if (!key) {
                const TZORBaseItem* e = row.Make(label, values);
                ASSERT_NE(e, nullptr);
                // Values pair into points, so six values give three points and zero values an
                // element with none.
                EXPECT_EQ(e->GetPointsCount(), int32_t(values / 2));
                EXPECT_EQ(label.GetItemsCount(), before + 1);
                continue;
            }
            try {
                row.Make(label, values);
                ADD_FAILURE() << "nothing raised";
            } catch (const EZORError& e) {
                // Compared with the text ErrorText gives for the catalogue key, so the test
                // follows the catalogue and not a fixed string.
                EXPECT_EQ(e.Message(), ErrorText(key));
            }
            EXPECT_EQ(label.GetItemsCount(), before);
            EXPECT_FALSE(label.GetModified());
        }
    }
}

// Coordinates that do not fit in 32 bits, such as 5000000000 and 4294967297, must reach the link
// unchanged through both the label's and the factory's base creator.
TEST_F(Factory, PolyLinkKeepsCoordinatesBeyondThirtyTwoBits)
{
    const std::array<int64_t, 4> far { 5'000'000'000, -6'000'000'000, 4'294'967'297, -1 };
    for (TZORLink* link : { label.AddBasePolyLink(0, 0, 0, 0, TZORinkType::Points, far),
             F::AddBasePolyLink(label, 0, 0, 0, 0, TZORinkType::Points, far) }) {
        // Four values make two link points, numbered from 1.
        ASSERT_EQ(link->GetNumLinkPoints(), 2);
        EXPECT_EQ(link->GetLinkPoint(1), (TZORPto { 5'000'000'000, -6'000'000'000 }));
        EXPECT_EQ(link->GetLinkPoint(2), (TZORPto { 4'294'967'297, -1 }));
    }
}

// Coordinates past the largest a file may hold stop there, so that the label still saves.
TEST_F(Factory, BoxesNearTheEndOfTheRangeStopAtTheLargestCoordinate)
{
    // The rectangle's far corner, top − 10 + 100, would overflow int64, and the circle's left
    // edge, min + 5 − 10, would underflow; both must stop at the largest coordinate, positive or
    // negative.
    constexpr int64_t top = std::numeric_limits<int64_t>::max();
    const TZORBaseItem* box = label.AddBaseRectangle(top - 10, 0, 100, 100);
    EXPECT_EQ(box->GetPoint(2).X, TZORBaseItem::MaxCoordinate);
    const TZORBaseItem* circle = label.AddBaseCircle(std::numeric_limits<int64_t>::min() + 5, 0, 10);
    // Point 1 of a circle is the top-left corner of its box, centre minus radius, so it carries
    // the underflowing x.
    EXPECT_EQ(circle->GetPoint(1).X, -TZORBaseItem::MaxCoordinate);
}

// --- Failures that leave the label as it was ---

struct TRefusal {
    // Shown by SCOPED_TRACE when a row fails.
    const char* Name;
    std::function<TZORBaseItem*(TZORLabelVCL&)> Make;
    // Catalogue key of the expected exception.
    const char* Key; // none: the creator answers null
};

// Geometry that cannot be built either throws the catalogue error or answers null, and in both
// cases adds nothing and leaves the modified flag unset.
TEST_F(Factory, RefusedGeometryMakesNothing)
{
    const TRefusal rows[] = {
        { "circle through points on one line",
            [](auto& l) { return l.AddBaseCircle3P(0, 0, 1000, 1000, 2000, 2000); }, "CirclePoints" },
        { "label-unit circle through one point thrice",
            [](auto& l) { return F::AddCircle3P(l, 1, 1, 1, 1, 1, 1); }, "CirclePoints" },
        { "sector through points on one line",
            [](auto& l) { return l.AddBaseSector3P(0, 0, 1000, 0, 2000, 0, 0, 90); }, "CirclePoints" },
        { "arc through points on one line", [](auto& l) { return l.AddBaseArc(0, 0, 1000, 0, 2000, 0); },
            "ArcPoints" },
        { "angle between parallel lines",
            [](auto& l) { return l.AddBaseDimAngle(0, 0, 1000, 0, 0, 500, 1000, 500, 300, 300); }, nullptr },
        { "link to a name of no element",
            [](auto& l) { return F::AddLink(l, QStringLiteral("1"), QStringLiteral("42"), 1, 1, {}); },
            nullptr },
    };
    // With an element of ID 1 present, the failing link's from end "1" resolves, so only the
    // missing "42" makes it fail.
    label.AddBaseRectangle(0, 0, 1000, 1000); // ID 1
    for (const TRefusal& row : rows) {
        SCOPED_TRACE(row.Name);
        // Reset each row so an earlier row cannot leave the flag set.
        label.SetModified(false);
        const int32_t before = label.GetItemsCount();
        if (row.Key) {
            try {
                row.Make(label);
                ADD_FAILURE() << "nothing raised";
            } catch (const EZORError& e) {
                EXPECT_EQ(e.Message(), ErrorText(row.Key));
            }
        } else {
            EXPECT_EQ(row.Make(label), nullptr);
        }
        // Holds for both throwing and null-returning rows.
        EXPECT_EQ(label.GetItemsCount(), before);
        EXPECT_FALSE(label.GetModified());
    }
}

// --- Links by name ---

TEST_F(Factory, AddLinkFindsElementsByNameOrIdAndOffsetsSymbolAnchors)
{
    // The IDs of the unnamed box and symbol, written as decimal text, are the names the first
    // cases pass to AddLink.
    const TZORBaseItem* box = label.AddBaseRectangle(0, 0, 10000, 5000);
    const TZORBaseItem* symbol = label.AddBaseSymbol(20000, 0);
    const QString boxName = QString::number(box->GetID()), symbolName = QString::number(symbol->GetID());
    // Elements with names: a name is found before the ID it may write.
    TZORBaseItem* tank = label.AddBaseCircle(40000, 0, 3000);
    tank->SetName(QStringLiteral("Tank"));
    TZORBaseItem* pump = label.AddBaseSymbol(50000, 0);
    pump->SetName(QStringLiteral("Pump"));
    // The decoy's name is the tank's ID as text, so looking that string up must find the decoy by
    // name before the tank by ID.
    TZORBaseItem* decoy = label.AddBaseRectangle(60000, 0, 1000, 1000);
    decoy->SetName(QString::number(tank->GetID()));

    struct TCase {
        QString From, To;
        // Anchor indexes as passed to AddLink.
        int16_t FromIndex, ToIndex;
        int32_t FromID, ToID; // 0: no link
        // Anchor indexes the link must store. Ends on a symbol are offset by 50, so 2 becomes 52
        // and 3 becomes 53; ends on other elements keep theirs.
        int16_t ExpectFrom, ExpectTo;
    };
    // Failing cases: an empty name, a name no element has, IDs 0 and −1, an unused ID, and "tank",
    // which differs from "Tank" only in case, so names are matched case-sensitively.
    const TCase cases[] = {
        { boxName, symbolName, 1, 2, box->GetID(), symbol->GetID(), 1, 52 },
        { symbolName, boxName, 3, 1, symbol->GetID(), box->GetID(), 53, 1 },
        { boxName, boxName, 1, 2, box->GetID(), box->GetID(), 1, 2 },
        // The offset stops at the largest index instead of wrapping round to a small one.
        { symbolName, boxName, 32760, 1, symbol->GetID(), box->GetID(), 32767, 1 },
        { QString(), boxName, 1, 1, 0, 0, 0, 0 },
        { boxName, QStringLiteral("box"), 1, 1, 0, 0, 0, 0 },
        { QStringLiteral("0"), boxName, 1, 1, 0, 0, 0, 0 },
        { QStringLiteral("-1"), boxName, 1, 1, 0, 0, 0, 0 },
        { boxName, QStringLiteral("9999"), 1, 1, 0, 0, 0, 0 },
        { QStringLiteral("Tank"), QStringLiteral("Pump"), 1, 2, tank->GetID(), pump->GetID(), 1, 52 },
        { QString::number(tank->GetID()), boxName, 1, 1, decoy->GetID(), box->GetID(), 1, 1 },
        { QStringLiteral("tank"), boxName, 1, 1, 0, 0, 0, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE((c.From + " -> " + c.To).toStdString());
        const int32_t before = label.GetItemsCount();
        // Every case uses the Curve type, checked on the made link below.
        const TZORLink* link = F::AddLink(label, c.From, c.To, c.FromIndex, c.ToIndex, TZORinkType::Curve);
        // An ID of 0 marks a case that must answer null and add nothing.
        if (c.FromID == 0) {
            EXPECT_EQ(link, nullptr);
            EXPECT_EQ(label.GetItemsCount(), before);
            continue;
        }
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(label.GetItemsCount(), before + 1);
        EXPECT_EQ(link->GetFromID(), c.FromID);
        EXPECT_EQ(link->GetToID(), c.ToID);
        EXPECT_EQ(link->GetFromIndex(), c.ExpectFrom);
        EXPECT_EQ(link->GetToIndex(), c.ExpectTo);
        EXPECT_EQ(link->GetLinkType(), TZORinkType::Curve);
        // A link takes the active layer's colour and pen width like other elements.
        EXPECT_EQ(link->GetColor(), LayerColor);
        EXPECT_EQ(link->GetPenWidth(), LayerPen);
    }
}

// A link between IDs has no points of its own; its start and end lie on the reference points of
// the chosen anchors, anchor 1 of a and anchor 2 of b.
TEST_F(Factory, BaseLinkFindsItsEnds)
{
    const TZORBaseItem* a = label.AddBaseRectangle(0, 0, 10000, 5000);
    const TZORBaseItem* b = label.AddBaseRectangle(20000, 10000, 10000, 5000);
    const TZORLink* link = label.AddBaseLink(a->GetID(), b->GetID(), 1, 2, TZORinkType::Straight);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetPointsCount(), 0);
    EXPECT_EQ(link->GetStartPoint(), (TZORPto { a->GetRefX(1), a->GetRefY(1) }));
    EXPECT_EQ(link->GetEndPoint(), (TZORPto { b->GetRefX(2), b->GetRefY(2) }));
}

// --- Dimensions ---

TEST_F(Factory, LinearDimensionTakesTheLabelsConstruction)
{
    // Both the micrometre and the label-unit creator must give the construction that
    // TZORBaseDim::CalcDimPoints derives for the same six micrometre values.
    struct TCase {
        TZORUnits Units;
        std::array<float, 6> In; // label units
    };
    const TCase cases[] = {
        { TZORUnits::Millimetre, { 0, 0, 30, 0, 10, 8 } },
        { TZORUnits::Millimetre, { 0, 0, 0, 40, -7, 10 } },
        { TZORUnits::Inch, { 1, 1, 2, 2, 2, 1 } },
    };
    for (const TCase& c : cases) {
        label.SetUnits(c.Units);
        const auto& v = c.In;
        std::array<int64_t, 6> base;
        // Label-unit inputs are converted the way the factory is expected to convert them: 1 inch
        // becomes 25400 micrometres.
        for (size_t i = 0; i < 6; ++i)
            base[i] = std::llround(v[i] * PerUnit[size_t(c.Units)]);
        std::array<TZORPto, 6> derived;
        // Returns the dimension type and fills the six points that follow the two measured ends.
        const TZRDimType type = TZORBaseDim::CalcDimPoints(
            &label, base[0], base[1], base[2], base[3], base[4], base[5], derived);

        // The label-unit form must round to the same micrometres as the base values, or the
        // comparisons below fail.
        for (const TZORDim* dim : { label.AddBaseDim(base[0], base[1], base[2], base[3], base[4], base[5]),
                 F::AddDim(label, v[0], v[1], v[2], v[3], v[4], v[5]) }) {
            ASSERT_NE(dim, nullptr);
            EXPECT_EQ(dim->GetDimType(), type);
            EXPECT_EQ(dim->GetPoint(1), (TZORPto { base[0], base[1] }));
            EXPECT_EQ(dim->GetPoint(2), (TZORPto { base[2], base[3] }));
            for (int32_t i = 0; i < 6; ++i)
                EXPECT_EQ(dim->GetPoint(i + 3), derived[size_t(i)]) << "point " << i + 3;
            EXPECT_EQ(dim->GetColor(), LayerColor);
            EXPECT_EQ(dim->GetPenWidth(), LayerPen);
        }
    }
}

// A quarter turn clockwise on screen about the origin, then a shift away from it.
TZORPto Turned(TZORPto p, int quarters)
{
    // With y growing downwards, (x, y) to (−y, x) turns clockwise on screen: (10000, 0) becomes
    // (0, 10000). The final shift moves the vertex off the origin, so one quarter turn of (10000,
    // 0) ends at (100000, 60000).
    for (int i = 0; i < quarters; ++i)
        p = { -p.Y, p.X };
    return { p.X + 100000, p.Y + 50000 };
}

TEST_F(Factory, AngularDimensionPutsItsArcOnTheSideOfPointFive)
{
    // Line 1 runs along +x, line 2 along +y, both from the origin. With point 5 between them the
    // arc runs from line 1 to line 2; with point 5 beyond line 1's start the arc lies between
    // line 2 and line 1's backward run, so start and end swap. Every quarter turn of the figure
    // must turn the answer with it.
    struct TCase {
        const char* Name;
        TZORPto Five;
        TZORPto Start, End;
    };
    const TCase cases[] = {
        { "inside", { 5000, 5000 }, { 7071, 0 }, { 0, 7071 } },
        { "outside", { -5000, 5000 }, { 0, 7071 }, { -7071, 0 } },
    };
    const TZORPto origin {}, alongX { 10000, 0 }, alongY { 0, 10000 };
    // Each case is checked in all four quarter turns, so no code path tied to one quadrant can
    // pass alone.
    for (const TCase& c : cases) {
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(std::string(c.Name) + ", quarter turns " + std::to_string(q));
            // Both lines start at the turned origin, so the two measured lines share their vertex.
            const TZORPto o = Turned(origin, q), x = Turned(alongX, q), y = Turned(alongY, q);
            const TZORPto five = Turned(c.Five, q);
            const TZORDim* dim
                = label.AddBaseDimAngle(o.X, o.Y, x.X, x.Y, o.X, o.Y, y.X, y.Y, five.X, five.Y);
            ASSERT_NE(dim, nullptr);
            EXPECT_EQ(dim->GetDimType(), TZRDimType::Angle);
            // Points 1 to 4 are the two lines, 5 and 6 the arc's start and end, and 7 and 8 both
            // repeat point five. The arc radius is point five's distance from the vertex, √(5000²
            // + 5000²) ≈ 7071.
            const TZORPto expected[8] = { o, x, o, y, Turned(c.Start, q), Turned(c.End, q), five, five };
            for (int32_t i = 0; i < 8; ++i)
                EXPECT_EQ(dim->GetPoint(i + 1), expected[i]) << "point " << i + 1;
        }
    }
}

// In centimetres, 1 becomes 10000 micrometres and 0.5 becomes 5000, so the arc ends lie 7071 from
// the vertex as in the base test.
TEST_F(Factory, AngularDimensionInLabelUnits)
{
    label.SetUnits(TZORUnits::Centimetre);
    const TZORDim* dim = F::AddDimAngle(label, 0, 0, 1, 0, 0, 0, 0, 1, 0.5f, 0.5f);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->GetPoint(2), (TZORPto { 10000, 0 }));
    EXPECT_EQ(dim->GetPoint(5), (TZORPto { 7071, 0 }));
    EXPECT_EQ(dim->GetPoint(6), (TZORPto { 0, 7071 }));
    EXPECT_EQ(dim->GetPoint(7), (TZORPto { 5000, 5000 }));
    // Lines from (0, 0) to (1, 0) and from (0, 1) to (1, 1) are parallel, so no angle exists and
    // the creator answers null.
    EXPECT_EQ(F::AddDimAngle(label, 0, 0, 1, 0, 0, 1, 1, 1, 0.5f, 0.5f), nullptr);
}

// Each row calls a base creator with the centre, radius 5000 and an angle in radians, and checks
// all eight points. At 2 radians the circle point is (10000 + 5000 cos 2, 20000 + 5000 sin 2),
// rounded to (7919, 24546). In the outside forms point 3 lies e2 beyond the circle point: 15000 +
// 2 × 50 = 15100.
TEST_F(Factory, RadialAndDiameterDimensions)
{
    using M = TZORDim* (*)(TZORBaseLabel&, int64_t, int64_t, int64_t, float);
    struct TCase {
        const char* Name;
        M Make;
        float Angle;
        float ExtSize;
        int32_t Scale;
        TZRDimType Type;
        std::array<TZORPto, 8> Points;
    };
    // Centre (10000, 20000), radius 5000. Extension size 2 mm: e1 = 4000; e2 = 2 × scale.
    const TZORPto c { 10000, 20000 };
    const TZORPto east { 15000, 20000 }, west { 5000, 20000 };
    const TZORPto p2 { 7919, 24546 }, opposite2 { 12081, 15454 }; // at 2 radians
    const TCase cases[] = {
        { "radius, east", F::AddBaseDimRadial1, 0.0f, 2.0f, 50, TZRDimType::Radius,
            { c, east, east, { 19000, 20000 }, c, east, east, { 19000, 20000 } } },
        { "radius, west", F::AddBaseDimRadial1, float(std::numbers::pi), 2.0f, 50, TZRDimType::Radius,
            { c, west, west, { 1000, 20000 }, c, west, west, { 1000, 20000 } } },
        { "radius outside, east", F::AddBaseDimRadial2, 0.0f, 2.0f, 50, TZRDimType::RadiusOut,
            { c, east, { 15100, 20000 }, { 15300, 20000 }, c, east, east, { 15300, 20000 } } },
        { "radius outside, west", F::AddBaseDimRadial2, float(std::numbers::pi), 2.0f, 50,
            TZRDimType::RadiusOut,
            { c, west, { 4900, 20000 }, { 4700, 20000 }, c, west, west, { 4700, 20000 } } },
        { "radius outside, at 2 radians", F::AddBaseDimRadial2, 2.0f, 2.0f, 50, TZRDimType::RadiusOut,
            { c, p2, { 7877, 24637 }, { 7677, 24637 }, c, p2, p2, { 7677, 24637 } } },
        // e2 = Round(2.5 × 1) = 2, halves to even.
        { "radius outside, half", F::AddBaseDimRadial2, 0.0f, 2.5f, 1, TZRDimType::RadiusOut,
            { c, east, { 15002, 20000 }, { 15006, 20000 }, c, east, east, { 15006, 20000 } } },
        { "diameter, east", F::AddBaseDimDiameter1, 0.0f, 2.0f, 50, TZRDimType::Diameter,
            { east, west, east, { 19000, 20000 }, east, west, west, { 19000, 20000 } } },
        { "diameter, west", F::AddBaseDimDiameter1, float(std::numbers::pi), 2.0f, 50, TZRDimType::Diameter,
            { west, east, west, { 1000, 20000 }, west, east, east, { 1000, 20000 } } },
        { "diameter, at 2 radians", F::AddBaseDimDiameter1, 2.0f, 2.0f, 50, TZRDimType::Diameter,
            { p2, opposite2, p2, { 3919, 24546 }, p2, opposite2, opposite2, { 3919, 24546 } } },
        { "diameter outside, west", F::AddBaseDimDiameter2, float(std::numbers::pi), 2.0f, 50,
            TZRDimType::DiameterOut,
            { c, west, { 4900, 20000 }, { 4700, 20000 }, c, west, west, { 4700, 20000 } } },
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // The extension size and draw scale stay on the label between rows, so each row sets both
        // before making its dimension.
        label.GetActiveDimStyle()->fExtSize = row.ExtSize;
        label.Measure().SetDrawScale(row.Scale);
        const TZORDim* dim = row.Make(label, c.X, c.Y, 5000, row.Angle);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->GetDimType(), row.Type);
        for (int32_t i = 0; i < 8; ++i)
            EXPECT_EQ(dim->GetPoint(i + 1), row.Points[size_t(i)]) << "point " << i + 1;
        EXPECT_EQ(dim->GetColor(), LayerColor);
    }
}

// In inches with scale 1, a circle of centre (1, 2) and radius 0.5 measured at angle 0 has its
// circle point at (1.5, 2), which is (38100, 50800) in micrometres.
TEST_F(Factory, RadialDimensionsInLabelUnits)
{
    using M = TZORDim* (*)(TZORBaseLabel&, float, float, float, float);
    struct TForm {
        M Make;
        TZRDimType Type;
        // Index of that point among the dimension's points, numbered from 1.
        int32_t OnCircle; // the point that lies on the circle in the measured direction
    };
    const TForm forms[] = {
        { F::AddDimRadial1, TZRDimType::Radius, 2 },
        { F::AddDimRadial2, TZRDimType::RadiusOut, 2 },
        { F::AddDimDiameter1, TZRDimType::Diameter, 1 },
        { F::AddDimDiameter2, TZRDimType::DiameterOut, 2 },
    };
    label.SetUnits(TZORUnits::Inch);
    // The scale only feeds the outside extension, so this test checks the circle point and not the
    // derived ones.
    label.Measure().SetDrawScale(1);
    for (const TForm& form : forms) {
        const TZORDim* dim = form.Make(label, 1, 2, 0.5f, 0);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->GetDimType(), form.Type);
        EXPECT_EQ(dim->GetPoint(form.OnCircle), (TZORPto { 38100, 50800 })) << "in micrometres";
    }
}

// The DPI is shared static state of the factory, so the test restores 96 at the end for any test
// that runs after it; it also expects 96 before anything has set it.
TEST(FactoryDPI, StartsAt96AndKeepsWhatIsSet)
{
    EXPECT_EQ(TZORFactory::GetDPIX(), 96);
    EXPECT_EQ(TZORFactory::GetDPIY(), 96);
    TZORFactory::SetDPI(300, 600);
    EXPECT_EQ(TZORFactory::GetDPIX(), 300);
    EXPECT_EQ(TZORFactory::GetDPIY(), 600);
    TZORFactory::SetDPI(96, 96);
}

} // namespace

// Colour, bold and italic come from the active layer for text, paragraph, rich text and flowchart
// nodes. The package box takes only the font colour, and the label-unit barcode takes the font
// name but neither the colour nor the bold style.
TEST_F(Factory, TheFontColourAndStyleComeFromTheLayerWhereTheKindTakesTheWholeFont)
{
    constexpr TAlphaColor FontColor { 0xFF00AA00u };
    TZORLayer* layer = label.GetActiveLayer();
    layer->SetFontColor(FontColor);
    layer->SetBold(true);
    layer->SetItalic(true);

    // Generic lambda, so each element type's own getters are called without a cast.
    const auto whole = [&](const auto* e) {
        EXPECT_EQ(e->GetFontColor(), FontColor);
        EXPECT_TRUE(e->GetBold());
        EXPECT_TRUE(e->GetItalic());
    };
    whole(F::AddBaseText(label, 0, 0));
    whole(F::AddBaseParagraph(label, 0, 0, 1000, 1000));
    whole(F::AddBaseRichText(label, 0, 0, 1000, 1000));
    whole(F::AddBaseFlow(label, 0, 0, 1000, 1000, TZORFlowType::Process));

    // The package box takes the colour only; the label-unit barcode the face only.
    EXPECT_EQ(F::AddBasePackage(label, 0, 0, 1000, 1000)->GetFontColor(), FontColor);
    // The first value of the barcode type enum; the font checks do not depend on the code type.
    const TZORBarcode* code = F::AddBarcode(label, 0, 0, "4006381333931", TZORBarType(0));
    EXPECT_EQ(code->GetFontName(), LayerFont);
    EXPECT_NE(code->GetFontColor(), FontColor);
    EXPECT_FALSE(code->GetBold());
}

// A new dimension fills its text at once: its ends are 40000 micrometres apart, so the text must
// start with 40, the length in millimetres.
TEST_F(Factory, ANewDimensionShowsWhatItMeasures)
{
    const TZORDim* d = F::AddBaseDim(label, 0, 0, 40000, 0, 20000, -10000);
    EXPECT_FALSE(d->GetText().isEmpty());
    EXPECT_TRUE(d->GetText().startsWith(QStringLiteral("40"))) << d->GetText().toStdString();
}
