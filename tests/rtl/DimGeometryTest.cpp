// The dimension's own geometry and text: arrow heads of the angular type and the measured text.

#include "KindStubs.h"
#include "rtl/Zor.Utils.h"

#include <gtest/gtest.h>

#include <numbers>

using zor::TDraw2DArc;

namespace {

using namespace zor::test;

using zor::Pi;

// Only the radius and the direction are set; every tip in the table below lies 10000 from the
// origin, on this radius.
TDraw2DArc QuarterArc(bool clockwise)
{
    TDraw2DArc arc;
    arc.R = 10000.0;
    arc.Clock = clockwise;
    return arc;
}

// Each head's tail runs along the tangent at its tip toward the inside of the arc, the side where
// point 7 lies; when both tangents are as far from point 7 (it lies on the radius), the arc's
// direction decides.
TEST(Dim, AngularHeadsPointAlongTheArcTowardItsInside)
{
    // The direction is in radians. In the first row, the tangent at (10000, 0) runs along ±Pi/2,
    // and point 7 at (7071, 7071) lies on the +y side, so the head's tail points along Pi/2.
    const struct {
        const char* name;
        TZORPto tip;
        TZORPto through;
        bool clockwise;
        double direction;
    } table[] = {
        { "start of a quarter", { 10000, 0 }, { 7071, 7071 }, true, Pi / 2 },
        { "end of a quarter", { 0, 10000 }, { 7071, 7071 }, true, 0.0 },
        { "start, the other way round", { 10000, 0 }, { 7071, -7071 }, false, -Pi / 2 },
        { "end of a half circle", { -10000, 0 }, { 0, 10000 }, true, Pi / 2 },
        { "on the radius, clockwise", { 10000, 0 }, { 20000, 0 }, true, -Pi / 2 },
        { "on the radius, counter-clockwise", { 10000, 0 }, { 20000, 0 }, false, Pi / 2 },
        { "toward the centre, clockwise", { 0, 10000 }, { 0, 0 }, true, 0.0 },
        { "toward the centre, counter-clockwise", { 0, 10000 }, { 0, 0 }, false, Pi },
    };
    for (const auto& row : table) {
        const double d = TZORBaseDim::HeadDirection(QuarterArc(row.clockwise), row.tip, row.through);
        // Comparing through AngleBetween lets -Pi/2 and 3Pi/2 count as the same direction, so the
        // range HeadDirection returns is left open.
        EXPECT_NEAR(TZORBaseDim::AngleBetween(d, row.direction), 0.0, 1e-12) << row.name << ": " << d;
    }
}

TEST(Dim, AngleBetweenIsTheSmallerTurn)
{
    // The inputs may lie beyond one turn (5 Pi, 7.0). In the last row, the raw difference 6 is
    // more than Pi, so the smaller turn is 2 Pi - 6, about 0.283.
    const struct {
        double u, v, between;
    } table[] = {
        { 0.0, Pi / 2, Pi / 2 },
        { 0.1, 2 * Pi - 0.1, 0.2 },
        { -Pi / 2, Pi / 2, Pi },
        { 5 * Pi, 0.0, Pi },
        { 7.0, 7.0 - 2 * Pi, 0.0 },
        { -3.0, 3.0, 2 * Pi - 6.0 },
    };
    for (const auto& row : table) {
        // Both orders are checked, so the result must not depend on which angle comes first.
        EXPECT_NEAR(TZORBaseDim::AngleBetween(row.u, row.v), row.between, 1e-12) << row.u << ", " << row.v;
        EXPECT_NEAR(TZORBaseDim::AngleBetween(row.v, row.u), row.between, 1e-12) << row.v << ", " << row.u;
    }
}

TEST(Dim, TextIsThePrefixTheFormattedValueAndTheSuffix)
{
    // One style object is reused for every row; only the prefix, format and suffix change between
    // rows.
    TZORDimStyle style(QStringLiteral("Test"), zor::claBlack, zor::claBlack, false, false);
    const struct {
        const char* prefix;
        const char* format;
        const char* suffix;
        double value;
        const char* text;
    } table[] = {
        { "L=", "0.00", " mm", 12.345, "L=12.35 mm" },
        { "", "#,##0", "", 12345.6, "12,346" },
        { "R", "0.#", "", 5.0, "R5" },
        // Without a format, as the dimension-style sample shows them.
        { "", "", "", 70.2, "70" },
        { "", "", "", 70.0, "70.0" },
        { "", "", "°", 89.5, "90°" },
    };
    for (const auto& row : table) {
        style.fPrefix = QString::fromUtf8(row.prefix);
        style.fFormat = QString::fromUtf8(row.format);
        style.fSuffix = QString::fromUtf8(row.suffix);
        // For example, "0.00" rounds 12.345 to 12.35 and "#,##0" groups and rounds 12345.6 to
        // 12,346.
        EXPECT_EQ(TZORBaseDim::DimText(style, row.value), QString::fromUtf8(row.text)) << row.value;
    }
}

// The text follows the measure unless the user wrote it.
TEST(Dim, AssignTextFillsInTheMeasuredValueUnlessTheTextIsTheUsersOwn)
{
    TKindLabel label;
    // Setting the format and suffix on the label's active style is how the dimension below picks
    // them up.
    label.GetActiveDimStyle()->fFormat = QStringLiteral("0.0");
    label.GetActiveDimStyle()->fSuffix = QStringLiteral(" mm");
    TStub<TZORBaseDim> dim(&label, TZRDimType::Horizontal, false);
    dim.SetBase(2, 25400, 9000);
    // 25400 comes out as 25.4 in the text, so the measure reads 1000 model units per millimetre.
    dim.AssignText();
    EXPECT_EQ(dim.GetText(), QStringLiteral("25.4 mm"));
    dim.SetText(QStringLiteral("mine"));
    dim.SetDimExt(true);
    dim.AssignText();
    EXPECT_EQ(dim.GetText(), QStringLiteral("mine"));
    TStub<TZORBaseDim> angle(&label, TZRDimType::Angle, false);
    angle.SetBase(5, 10000, 0);
    angle.SetBase(6, 0, 10000);
    angle.SetBase(7, 7071, 7071);
    angle.AssignText();
    // The angle between points 5 and 6, both seen from the origin, is a quarter turn; it takes the
    // style's " mm" suffix like any other measure.
    EXPECT_EQ(angle.GetText(), QStringLiteral("90.0 mm"));
    TDraw2DArc arc;
    EXPECT_TRUE(angle.AngleArc(arc));
    EXPECT_NEAR(arc.R, 10000.0, 1.0);
    angle.SetBase(7, 5000, 5000);
    // Point 7 at (5000, 5000) lies about 7071 from the origin, off the 10000 radius of points 5
    // and 6, and AngleArc then reports false.
    EXPECT_FALSE(angle.AngleArc(arc));
}

TEST(Dim, BaseFontHeightIsTheStylesHeightInMicrometres)
{
    TKindLabel label;
    label.GetActiveDimStyle()->fFontHeight = 2.5f;
    TStub<TZORBaseDim> dim(&label, TZRDimType::Horizontal, false);
    // 2.5 from the style times 1000 gives 2500.
    EXPECT_EQ(dim.GetBaseFontHeight(), 2500);
}

} // namespace
