/*
 * Checks the basic value types: item type codes and names, the two colour forms and the
 * conversions between them, points held in micrometres and projected for drawing, and rectangles
 * given by two corners. Compile-time asserts forbid implicit conversions between the colour forms
 * and from bare numbers, and they pin three enums to one byte. The projection tests set up a
 * TZORBaseDraw and compare the fractional drawn position with the rounded printed one.
 */
#include "rtl/Zor.BaseDraw.h"
#include "rtl/Zor.Types.h"

#include <gtest/gtest.h>

#include <type_traits>

using zor::AlphaColorToColor;
using zor::ColorToAlphaColor;
using zor::IsItemType;
using zor::IsSystemColor;
using zor::ItemTypeName;
using zor::Ord;
using zor::TAlphaColor;
using zor::TColor;

namespace {

// The build fails if either colour form, or a bare 32-bit number, converts implicitly into the
// other form.
static_assert(!std::is_convertible_v<TColor, TAlphaColor>, "colour forms must not mix silently");
static_assert(!std::is_convertible_v<TAlphaColor, TColor>, "colour forms must not mix silently");
static_assert(!std::is_convertible_v<uint32_t, TAlphaColor>, "a bare number is no colour");
// These three enums must stay one byte wide.
static_assert(sizeof(TZORTermType) == 1 && sizeof(TZORineType) == 1 && sizeof(TZORDrawState) == 1);

TEST(ItemTypes, CodesAndNamesFollowTheFileForm)
{
    // Each row pairs a numeric code with its enum value and its name; the code and the name must
    // agree with Ord and ItemTypeName.
    const struct {
        int code;
        TZORItemType type;
        const char* name;
    } table[] = { { 1, TZORItemType::Point, "Point" }, { 4, TZORItemType::PolyLine, "PolyLine" },
        { 12, TZORItemType::Barcode, "Barcode" }, { 15, TZORItemType::QRCode, "QRCode" },
        { 22, TZORItemType::NutriScore, "NutriScore" }, { 26, TZORItemType::Dim, "Dim" },
        { 29, TZORItemType::RichText, "RichText" } };
    for (const auto& row : table) {
        EXPECT_EQ(zor::Ord(row.type), row.code) << row.name;
        EXPECT_EQ(zor::ItemTypeName(row.type), row.name);
    }
}

TEST(ItemTypes, OnlyOneToTwentyNineAreKinds)
{
    // 0x100000001 has 1 in its low 32 bits, so its rejection shows that the full 64-bit value is
    // checked rather than a truncated one.
    for (int64_t code : { 0LL, -1LL, 30LL, 255LL, 0x100000001LL })
        EXPECT_FALSE(zor::IsItemType(code)) << code;
    for (int64_t code = 1; code <= 29; ++code)
        EXPECT_TRUE(zor::IsItemType(code)) << code;
    // Codes outside 1 to 29 have no name, so ItemTypeName returns an empty string for them.
    EXPECT_TRUE(zor::ItemTypeName(TZORItemType { 0 }).empty());
    EXPECT_TRUE(zor::ItemTypeName(TZORItemType { 30 }).empty());
}

TEST(Colours, ConversionsKeepEachChannel)
{
    const struct {
        uint32_t color;
        uint8_t alpha;
        // In TColor, red sits in the low byte. In TAlphaColor, alpha sits in the top byte,
        // followed by red, green and blue. So 0x00123456 with alpha 0 becomes 0x00563412, the
        // three colour bytes in reverse order.
        uint32_t alphaColor;
    } table[] = {
        { 0x000000FF, 0xFF, 0xFFFF0000 }, // red
        { 0x0000FF00, 0xFF, 0xFF00FF00 }, // green
        { 0x00FF0000, 0xFF, 0xFF0000FF }, // blue
        { 0x000000FF, 0x80, 0x80FF0000 },
        { 0x00123456, 0x00, 0x00563412 },
    };
    for (const auto& row : table) {
        EXPECT_EQ(zor::Ord(ColorToAlphaColor(TColor { row.color }, row.alpha)), row.alphaColor)
            << std::hex << row.color;
        EXPECT_EQ(zor::Ord(AlphaColorToColor(TAlphaColor { row.alphaColor })), row.color)
            << std::hex << row.color;
    }
    // With no alpha given, full opacity 0xFF is used.
    EXPECT_EQ(zor::Ord(ColorToAlphaColor(TColor { 0x000000FF })), 0xFFFF0000u);
}

TEST(Colours, AlphaIsDroppedAndTheSystemByteIgnored)
{
    // Alpha 0x80 is dropped, and the colour bytes FF, 80, 00 come back reversed as 0x000080FF.
    EXPECT_EQ(zor::Ord(AlphaColorToColor(TAlphaColor { 0x80FF8000 })), 0x000080FFu);
    // A top byte of 0xFF marks a system colour. The conversion below ignores that byte and reads
    // 0x0F as red, giving 0xFF0F0000.
    EXPECT_TRUE(IsSystemColor(TColor { 0xFF00000F }));
    EXPECT_FALSE(IsSystemColor(TColor { 0x00FFFFFF }));
    EXPECT_EQ(zor::Ord(ColorToAlphaColor(TColor { 0xFF00000F })), 0xFF0F0000u);
}

TEST(Pto, DefineConvertsFromTheUnit)
{
    TZORPto p;
    // One inch is 25400 micrometres, so (1, 2.5) becomes (25400, 63500).
    p.Define(1.0, 2.5, TZORUnits::Inch);
    EXPECT_EQ(p, (TZORPto { 25400, 63500 }));
    p.Define(-0.0005, 1.0 / 3.0, TZORUnits::Millimetre);
    EXPECT_EQ(p, (TZORPto { 0, 333 })); // -0.5 µm rounds to the even 0
    // DefineBase takes micrometres directly, with no unit conversion and no rounding.
    p.DefineBase(-7, 9);
    EXPECT_EQ(p, (TZORPto { -7, 9 }));
}

TEST(Pto, PrintIsTheDrawnPositionRoundedHalfToEven)
{
    TZORBaseDraw D;
    // At half a pixel per micrometre, base positions 1, 3 and 5 draw at 0.5, 1.5 and 2.5. Those
    // print as 0, 2 and 2, rounded half to even, and the negative positions round the same way.
    D.SetProjection(25400, 25400, 2); // exactly half a pixel per micrometre
    const struct {
        int64_t base;
        double draw;
        int print;
    } table[] = { { 1, 0.5, 0 }, { 3, 1.5, 2 }, { 5, 2.5, 2 }, { -1, -0.5, 0 }, { -3, -1.5, -2 } };
    for (const auto& row : table) {
        const TZORPto p { row.base, row.base };
        EXPECT_DOUBLE_EQ(p.DrawX(D), row.draw);
        EXPECT_DOUBLE_EQ(p.DrawY(D), row.draw);
        EXPECT_EQ(p.PrintX(D), row.print) << row.base;
        EXPECT_EQ(p.PrintY(D), row.print) << row.base;
    }
}

TEST(Pto, GapMovesThePointBeforeProjecting)
{
    TZORBaseDraw D;
    // The gap is added in micrometres before projecting: 25400 − 12700 = 12700 draws at 150 on X,
    // and 25400 + 12700 = 38100 draws at 900 on Y.
    D.SetProjection(300, 600, 1);
    const TZORPto p { 25400, 25400 };
    EXPECT_DOUBLE_EQ(p.DrawGapX(-12700, D), 150.0);
    EXPECT_DOUBLE_EQ(p.DrawGapY(12700, D), 900.0);
    EXPECT_DOUBLE_EQ(p.DrawGapX(0, D), p.DrawX(D));
}

TEST(Rect, SizesAndNormalForm)
{
    // The fields are x1, y1, x2, y2. Width is x2 − x1, so 10 − 50 = −40 until Normalized orders
    // the corners.
    const TZORRect r { 50, 40, 10, 100 };
    EXPECT_EQ(r.GetWidth(), -40);
    EXPECT_EQ(r.Normalized(), (TZORRect { 10, 40, 50, 100 }));
    EXPECT_EQ(r.Normalized().GetWidth(), 40);
    EXPECT_EQ(r.Normalized().GetHeight(), 60);
    // Zero width makes the rectangle empty even though its height is 4.
    EXPECT_TRUE((TZORRect { 5, 5, 5, 9 }).IsEmpty());
    EXPECT_FALSE(r.IsEmpty());
}

TEST(Rect, ContainsCountsEdgesWhateverTheCornerOrder)
{
    // The corners are given in reverse order, yet every edge and corner point counts as inside and
    // one unit beyond any edge does not.
    const TZORRect r { 50, 100, 10, 40 };
    for (auto [x, y] : { std::pair { 10, 40 }, { 50, 100 }, { 30, 70 }, { 10, 100 } })
        EXPECT_TRUE(r.Contains(x, y)) << x << "," << y;
    for (auto [x, y] : { std::pair { 9, 40 }, { 51, 70 }, { 30, 39 }, { 30, 101 } })
        EXPECT_FALSE(r.Contains(x, y)) << x << "," << y;
    EXPECT_TRUE(r.Contains(TZORPto { 20, 60 }));
}

TEST(Rect, UnitedGrowsByPointsToo)
{
    const TZORRect box { 0, 0, 10, 10 };
    // A rectangle of zero size, effectively the point (20,−5), grows the box to take that point
    // in.
    EXPECT_EQ(box.United(TZORRect { 20, -5, 20, -5 }), (TZORRect { 0, -5, 20, 10 }));
    // The reversed corners (8,30),(2,12) are put in order before the union, so only the height
    // grows, to 30.
    EXPECT_EQ(box.United(TZORRect { 8, 30, 2, 12 }), (TZORRect { 0, 0, 10, 30 }));
    EXPECT_EQ(box.United(box), box);
}

} // namespace
