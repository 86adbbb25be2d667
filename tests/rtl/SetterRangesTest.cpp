// What each kind's setters make of values outside their ranges: a value the element could not
// draw or save is clamped, or a value that is no number gives the setter's default.

#include "KindStubs.h"
#include "rtl/Zor.Rank.h"
#include "rtl/Zor.Table.h"
#include "rtl/Zor.Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

namespace {

using namespace zor::test;

// Declared but never defined: it is only used inside decltype, so the compiler reads the parameter
// type A of a one-argument, non-const member setter without ever calling anything.
template <class C, class R, class A> A ArgumentOf(R (C::*)(A));

// Turns the table's double into the setter's argument type. An enum goes through its underlying
// integer, because a double does not convert straight to a scoped enum: 9.0 becomes the enum value
// with code 9, which the paragraph's HorzAlign setter then brings back to Justify. Other types
// take a plain conversion, such as double to float or to int32_t.
template <class A> A From(double v)
{
    // if constexpr keeps the underlying_type_t branch from being instantiated for non-enum types,
    // where it would not compile.
    if constexpr (std::is_enum_v<A>)
        return A(std::underlying_type_t<A>(v));
    else
        return A(v);
}

// Brings a getter's result back to a double so that every row compares the same way against
// Expected; enums give their code through zor::Ord.
template <class R> double AsNumber(R v)
{
    if constexpr (std::is_enum_v<R>)
        return double(zor::Ord(v));
    else
        return double(v);
}

// Lets the Expected column name an enum value, such as TZORAngle::Angle270, instead of a bare
// number.
template <class E> constexpr double Code(E v)
{
    return double(zor::Ord(v));
}

// The label's element of class T (the one made by an earlier row, so that the rows of one kind
// run on one element in order).
template <class T> T& ElementOf(TKindLabel& label)
{
    // Items are counted from 1 up to GetItemsCount inclusive. The first item whose stub is of
    // class T is returned, and items of other kinds are skipped.
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
        if (auto* item = dynamic_cast<TStub<T>*>(label.GetItem(i)))
            return *item;
    // No element of this kind yet: the first row of a kind creates it on the label, and every
    // later row of that kind reuses it.
    return *Stub<T>(label);
}

// One row of the table. Kind and Setter only label failure messages; SetAndGet does the work.
struct TSetterCase {
    const char* Kind;
    const char* Setter;
    double (*SetAndGet)(TKindLabel& label, double in);
    double In;
    // Compared exactly as doubles, so a result read through a float getter is written as a float
    // literal (0.1f): widened to double it differs from 0.1.
    double Expected;
};

// Set and Get are member-function pointers passed as auto template parameters, so one template
// serves int, float, double and enum setters. The getter need not be the setter's twin:
// SetFontHeight is also checked through GetBaseFontHeight, and SetAngleStart through GetDrawStart.
template <class T, auto Set, auto Get> double SetAndGet(TKindLabel& label, double in)
{
    // Looked up on every row, so each row starts from whatever the previous row of the same kind
    // left on the element.
    T& item = ElementOf<T>(label);
    (item.*Set)(From<decltype(ArgumentOf(Set))>(in));
    return AsNumber((item.*Get)());
}

using Text = TZORBaseText;
using Para = TZORBasePara;
using Table = TZORBaseTable;
using Rank = TZORBaseRank;
using Poly = TZORBasePolyLine;
using Arrow = TZORBaseArrowLine;
using Sector = TZORBaseSector;
using Level = TZORBaseLevel;

// NAN and INFINITY come from <cmath> and are constant expressions, so the table can use them as
// its inputs.
constexpr double Nan = NAN;
constexpr double Inf = INFINITY;

// Expected is what the getter reports after the setter runs. For the sector start angle, -90
// becomes 270 and 720 becomes 0, while 359.5 is kept as it is. The sweep is clamped with its sign
// kept: 400 becomes 360 and -500 becomes -360. NaN or infinity give a fixed value rather than a
// clamped one: 3.0 for the polyline sizes and 0 for the sector start. The rows of one kind must
// stay in this order.
const TSetterCase SetterCases[] = {
    { "text", "Scale", SetAndGet<Text, &Text::SetScale, &Text::GetScale>, 0.0, 0.1f },
    { "text", "Scale", SetAndGet<Text, &Text::SetScale, &Text::GetScale>, 25.0, 10.0 },
    { "text", "Scale", SetAndGet<Text, &Text::SetScale, &Text::GetScale>, Nan, 1.0 },
    { "text", "Scale", SetAndGet<Text, &Text::SetScale, &Text::GetScale>, 1.25, 1.25 },
    { "text", "FontHeight", SetAndGet<Text, &Text::SetFontHeight, &Text::GetFontHeight>, -2.0, 0.1f },
    { "text", "FontHeight (base)", SetAndGet<Text, &Text::SetFontHeight, &Text::GetBaseFontHeight>, -2.0,
        100 },

    { "paragraph", "HorzAlign", SetAndGet<Para, &Para::SetHorzAlign, &Para::GetHorzAlign>, 9,
        Code(TZORHorzAlign::Justify) },
    { "paragraph", "VertAlign", SetAndGet<Para, &Para::SetVertAlign, &Para::GetVertAlign>, 9,
        Code(TZORVertAlign::Bottom) },
    { "paragraph", "ScaleX", SetAndGet<Para, &Para::SetScaleX, &Para::GetScaleX>, -1.0, 0.1f },
    { "paragraph", "ScaleX", SetAndGet<Para, &Para::SetScaleX, &Para::GetScaleX>, Inf, 1.0 },
    { "paragraph", "PaddingX", SetAndGet<Para, &Para::SetPaddingX, &Para::GetPaddingX>, -3.0, 0.0 },
    { "paragraph", "PaddingY", SetAndGet<Para, &Para::SetPaddingY, &Para::GetPaddingY>, 5000.0, 1000.0 },

    { "table", "Columns", SetAndGet<Table, &Table::SetColumns, &Table::GetColumns>, 0, 1 },
    { "table", "Rows", SetAndGet<Table, &Table::SetRows, &Table::GetRows>, -5, 0 },
    { "table", "Columns", SetAndGet<Table, &Table::SetColumns, &Table::GetColumns>, INT32_MAX, 256 },
    { "table", "Rows", SetAndGet<Table, &Table::SetRows, &Table::GetRows>, INT32_MAX, 65535 },

    // No cell would leave nothing to divide the box into.
    { "rating", "Maximum", SetAndGet<Rank, &Rank::SetMaximum, &Rank::GetMaximum>, 0, 1 },
    { "rating", "Position", SetAndGet<Rank, &Rank::SetPosition, &Rank::GetPosition>, 9, 9 },

    { "polyline", "SizeFrom", SetAndGet<Poly, &Poly::SetSizeFrom, &Poly::GetSizeFrom>, 4.0, 4.0 },
    { "polyline", "SizeFrom", SetAndGet<Poly, &Poly::SetSizeFrom, &Poly::GetSizeFrom>, -1.0, 0.0 },
    { "polyline", "SizeFrom", SetAndGet<Poly, &Poly::SetSizeFrom, &Poly::GetSizeFrom>, 1e6, 100.0 },
    { "polyline", "SizeFrom", SetAndGet<Poly, &Poly::SetSizeFrom, &Poly::GetSizeFrom>, Nan, 3.0 },
    { "polyline", "SizeFrom", SetAndGet<Poly, &Poly::SetSizeFrom, &Poly::GetSizeFrom>, Inf, 3.0 },
    { "polyline", "SizeTo", SetAndGet<Poly, &Poly::SetSizeTo, &Poly::GetSizeTo>, 4.0, 4.0 },
    { "polyline", "SizeTo", SetAndGet<Poly, &Poly::SetSizeTo, &Poly::GetSizeTo>, -1.0, 0.0 },
    { "polyline", "SizeTo", SetAndGet<Poly, &Poly::SetSizeTo, &Poly::GetSizeTo>, 1e6, 100.0 },
    { "polyline", "SizeTo", SetAndGet<Poly, &Poly::SetSizeTo, &Poly::GetSizeTo>, Nan, 3.0 },
    { "polyline", "SizeTo", SetAndGet<Poly, &Poly::SetSizeTo, &Poly::GetSizeTo>, Inf, 3.0 },
    { "arrow line", "FontHeight", SetAndGet<Arrow, &Arrow::SetFontHeight, &Arrow::GetFontHeight>, Nan, 3.5 },
    { "arrow line", "FontHeight", SetAndGet<Arrow, &Arrow::SetFontHeight, &Arrow::GetFontHeight>, -2.0,
        0.1f },
    { "arrow line", "FontHeight (base)", SetAndGet<Arrow, &Arrow::SetFontHeight, &Arrow::GetBaseFontHeight>,
        -2.0, 100 },
    { "arrow line", "TextPos", SetAndGet<Arrow, &Arrow::SetTextPos, &Arrow::GetTextPos>, 200,
        Code(TZORTextPos::InLineEnd) },

    { "sector", "AngleStart", SetAndGet<Sector, &Sector::SetAngleStart, &Sector::GetStartAngle>, -90.0,
        270.0 },
    { "sector", "AngleStart", SetAndGet<Sector, &Sector::SetAngleStart, &Sector::GetStartAngle>, 720.0, 0.0 },
    { "sector", "AngleStart", SetAndGet<Sector, &Sector::SetAngleStart, &Sector::GetStartAngle>, 359.5,
        359.5 },
    { "sector", "AngleStart", SetAndGet<Sector, &Sector::SetAngleStart, &Sector::GetStartAngle>, Nan, 0.0 },
    { "sector", "AngleStart", SetAndGet<Sector, &Sector::SetAngleStart, &Sector::GetStartAngle>, -Inf, 0.0 },
    { "sector", "AngleStart (drawn)", SetAndGet<Sector, &Sector::SetAngleStart, &Sector::GetDrawStart>, -90.0,
        270.0 },
    { "sector", "AngleStart (drawn)", SetAndGet<Sector, &Sector::SetAngleStart, &Sector::GetDrawStart>, 720.0,
        0.0 },
    { "sector", "AngleStart (drawn)", SetAndGet<Sector, &Sector::SetAngleStart, &Sector::GetDrawStart>, 359.5,
        359.5 },
    { "sector", "AngleStart (drawn)", SetAndGet<Sector, &Sector::SetAngleStart, &Sector::GetDrawStart>, Nan,
        0.0 },
    { "sector", "AngleStart (drawn)", SetAndGet<Sector, &Sector::SetAngleStart, &Sector::GetDrawStart>, -Inf,
        0.0 },
    { "sector", "AngleGap", SetAndGet<Sector, &Sector::SetAngleGap, &Sector::GetSweepAngle>, 400.0, 360.0 },
    { "sector", "AngleGap", SetAndGet<Sector, &Sector::SetAngleGap, &Sector::GetSweepAngle>, -500.0, -360.0 },
    { "sector", "AngleGap", SetAndGet<Sector, &Sector::SetAngleGap, &Sector::GetSweepAngle>, Nan, 0.0 },
    { "sector", "AngleGap", SetAndGet<Sector, &Sector::SetAngleGap, &Sector::GetSweepAngle>, 123.5, 123.5 },

    { "level", "Angle", SetAndGet<Level, &Level::SetAngle, &Level::GetAngle>, 7, Code(TZORAngle::Angle270) },
    { "level", "AngleGap", SetAndGet<Level, &Level::SetAngleGap, &Level::GetAngleGap>, 500.0, 360.0 },
    { "level", "Value", SetAndGet<Level, &Level::SetValue, &Level::GetValue>, Nan, 0.0 },
    { "level", "MaxValue", SetAndGet<Level, &Level::SetMaxValue, &Level::GetMaxValue>, Inf, 0.0 },
    { "level", "LevelType", SetAndGet<Level, &Level::SetLevelType, &Level::GetLevelType>, 9,
        Code(TZORLevelType::RingRight) },
    { "level", "TextRatio", SetAndGet<Level, &Level::SetTextRatio, &Level::GetTextRatio>, -1.0, 1.0 },
};

// The rows of one kind run in order on one element, so that a value that is no number shows
// the setter's default rather than the value before it.
TEST(SetterRanges, EachSetterKeepsItsRange)
{
    // A single label holds one element of each kind, and they build up as the rows run.
    TKindLabel label;
    // The message names the kind, the setter and the input, because the rows are otherwise hard to
    // tell apart in a failure.
    for (const TSetterCase& c : SetterCases)
        EXPECT_EQ(c.SetAndGet(label, c.In), c.Expected) << c.Kind << ", " << c.Setter << "(" << c.In << ")";
}

} // namespace
