/*
 * Tests the geometry of the figure kinds, each added to a stub label and driven through its
 * setters and getters. Points are set in base units, and sizes are read in the label's unit: in
 * centimetres 20000 base units read as 2.0, and in inches 12700 read as 0.5. The figures covered
 * are boxes, circles and ellipses, polygon and curve point runs, sectors, level gauges and the
 * package box with its captions, projections and holes. Each test checks the clamping of bad input
 * as well as the normal cases.
 */
#include "KindStubs.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using zor::TDraw2D;
using zor::TDraw2DCircle;
using zor::TJsonObject;

using namespace zor::test;

// --- Boxes ---

TEST(Boxes, SizesAndCentresWorkInTheLabelsUnit)
{
    TKindLabel label;
    label.SetUnits(TZORUnits::Centimetre);
    auto* r = Stub<TZORBaseRectangle>(label);
    // GetPoint then reports the corners normalised: point 1 is the smaller X and Y, so the 20000
    // by 40000 box reads as 2 by 4 centimetres.
    SetPoints(*r, { { 30000, 60000 }, { 10000, 20000 } }); // corners in any order
    EXPECT_EQ(r->GetPoint(1), (TZORPto { 10000, 20000 }));
    EXPECT_EQ(r->GetPoint(2), (TZORPto { 30000, 60000 }));
    EXPECT_FLOAT_EQ(r->GetWidth(), 2.0f);
    EXPECT_FLOAT_EQ(r->GetHeight(), 4.0f);
    // The centre X is (10000 + 30000) / 2 = 20000, which is 2.0 cm.
    EXPECT_FLOAT_EQ(r->GetCenterX(), 2.0f);

    // Moving the centre to 50000 keeps the 20000 width, so X runs from 40000 to 60000.
    r->SetCenterX(5.0f);
    EXPECT_EQ(r->GetPoint(1), (TZORPto { 40000, 20000 }));
    EXPECT_EQ(r->GetPoint(2), (TZORPto { 60000, 60000 }));
    // The height changes from point 1 downward: 20000 + 15000 puts point 2 at Y 35000.
    r->SetHeight(1.5f);
    EXPECT_EQ(r->GetPoint(2), (TZORPto { 60000, 35000 }));
    // A negative or NaN width becomes zero, and both corners share X 40000 as the bounds show.
    r->SetWidth(-1.0f);
    EXPECT_EQ(r->GetBaseWidth(), 0);
    r->SetWidth(NAN);
    EXPECT_EQ(r->GetBaseWidth(), 0);
    EXPECT_EQ(r->GetBounds(), (TZORRect { 40000, 20000, 40000, 35000 }));

    // A quarter turn about the centre keeps point 1 on the top-left corner.
    SetPoints(*r, { { 0, 0 }, { 40000, 20000 } });
    // The 40000 by 20000 box turns about its centre (20000, 10000) into a 20000 by 40000 box: X
    // 10000 to 30000, Y -10000 to 30000.
    r->RotateLeft();
    EXPECT_EQ(r->GetPoint(1), (TZORPto { 10000, -10000 }));
    EXPECT_EQ(r->GetPoint(2), (TZORPto { 30000, 30000 }));
}

TEST(Rectangle, CornerRadiusAgreesInEveryUnit)
{
    TKindLabel label;
    label.SetUnits(TZORUnits::Inch);
    // At a drawing scale of 50, paper sizes are the drawing's sizes divided by 50.
    label.Measure().SetDrawScale(50);
    auto* r = Stub<TZORBaseRectangle>(label);
    // 0.5 inch is 12700 base units, 25400 to the inch.
    r->SetRadio(0.5f);
    EXPECT_EQ(r->GetBaseRadio(), 12700);
    EXPECT_FLOAT_EQ(r->GetRadio(), 0.5f);
    // On paper at 1:50 the 12.7 mm of the drawing are 0.254 mm.
    EXPECT_FLOAT_EQ(r->GetMMRadio(), 0.254f);
    // Negative, NaN and minus infinity all give a radius of zero rather than a stored bad value.
    for (float bad : { -3.0f, NAN, -INFINITY }) {
        r->SetRadio(bad);
        EXPECT_EQ(r->GetBaseRadio(), 0) << bad;
    }
    // The base-unit setter clamps negatives the same way as the unit setter.
    r->SetBaseRadio(-1);
    EXPECT_EQ(r->GetBaseRadio(), 0);
}

TEST(Circle, KeepsItsBoxSquareAndItsCentreOnRadiusChanges)
{
    TKindLabel label;
    auto* c = Stub<TZORBaseCircle>(label);
    // The circle squares its box on the larger side: 30000 by 10000 becomes 30000 by 30000, radius
    // 15000.
    SetPoints(*c, { { 0, 0 }, { 30000, 10000 } });
    EXPECT_EQ(c->GetPoint(2), (TZORPto { 30000, 30000 }));
    EXPECT_EQ(c->GetBaseRadio(), 15000);
    // A radius of 10 is 10000 base units about the kept centre (15000, 15000), giving corners 5000
    // and 25000.
    c->SetRadio(10.0f);
    EXPECT_EQ(c->GetPoint(1), (TZORPto { 5000, 5000 }));
    EXPECT_EQ(c->GetPoint(2), (TZORPto { 25000, 25000 }));
    EXPECT_FLOAT_EQ(c->GetCenterX(), 15.0f);
    // A negative radius shrinks the box to its centre point.
    c->SetRadio(-2.0f);
    EXPECT_EQ(c->GetPoint(1), c->GetPoint(2));
}

TEST(Circle, TwoAndThreePointFormsGiveTheCircleThroughThePoints)
{
    struct TCase {
        const char* name;
        TDraw2DCircle circle;
        std::vector<TZORPto> on;
    };
    TDraw2DCircle three;
    // Both cases describe the same circle, centre (10000, 0) and radius 10000, reached by two
    // routes.
    ASSERT_TRUE(TDraw2D::CircleThreePoints(0, 0, 20000, 0, 10000, 10000, three));
    const TCase cases[] = {
        { "diameter", TDraw2D::CircleTwoPoints(0, 0, 20000, 0), { { 0, 0 }, { 20000, 0 } } },
        { "three points", three, { { 0, 0 }, { 20000, 0 }, { 10000, 10000 } } },
    };
    TKindLabel label;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* circle = Stub<TZORBaseCircle>(label);
        // The circle's fields are in base units; dividing by 1000 gives the label's unit, since
        // 10000 base units read as 10 here.
        circle->SetCenterX(float(c.circle.Cx / 1000.0));
        circle->SetCenterY(float(c.circle.Cy / 1000.0));
        circle->SetRadio(float(c.circle.R / 1000.0));
        for (const TZORPto& p : c.on) {
            const double d = TDraw2D::Distance(
                double(p.X), double(p.Y), double(circle->GetBaseCenterX()), double(circle->GetBaseCenterY()));
            // One base unit of slack allows for the float round trip through the setters.
            EXPECT_NEAR(d, double(circle->GetBaseRadio()), 1.0);
        }
    }
}

TEST(Ellipse, RadiiKeepTheCentre)
{
    TKindLabel label;
    auto* e = Stub<TZORBaseEllipse>(label);
    // A 40000 by 20000 box gives radii 20 and 10 about the centre (20000, 10000).
    SetPoints(*e, { { 0, 0 }, { 40000, 20000 } });
    EXPECT_FLOAT_EQ(e->GetRadioX(), 20.0f);
    EXPECT_FLOAT_EQ(e->GetRadioY(), 10.0f);
    // Each radius moves only its own axis about the kept centre: X 15000 to 25000, Y -5000 to
    // 25000.
    e->SetRadioX(5.0f);
    e->SetRadioY(15.0f);
    EXPECT_EQ(e->GetPoint(1), (TZORPto { 15000, -5000 }));
    EXPECT_EQ(e->GetPoint(2), (TZORPto { 25000, 25000 }));
}

// --- Runs of points ---

// The model makes a polygon of any number of points (a negative count gives none); only the
// base-unit factory asks for three.
TEST(Polygon, IsMadeWithTheNumberOfPointsAskedFor)
{
    TKindLabel label;
    for (int n : { -1, 0, 1, 2 }) {
        // The count is never negative, whichever constructor is used.
        EXPECT_EQ(TStub<TZORBasePolygon>(&label, n, false).GetPointsCount(), std::max(n, 0)) << n;
        EXPECT_EQ(
            TStub<TZORBasePolygon>(&label, label.GetLayer(1), n, false).GetPointsCount(), std::max(n, 0));
    }
    TStub<TZORBasePolygon> triangle(&label, 3, false);
    EXPECT_EQ(triangle.GetPointsCount(), 3);
    // Inserting at index 4 appends after the third point.
    triangle.InsertPoint(5, 5, 4);
    EXPECT_EQ(triangle.GetPointsCount(), 4);
}

// A curve keeps every point it is given, updated or not; those after its last whole segment make
// no segment.
TEST(Bezier, KeepsEveryPointAndCountsWholeSegments)
{
    struct TCase {
        int points, segments;
    };
    // A first point plus three per whole segment: 4 points make 1 segment, 7 make 2, and 3 or
    // fewer make none.
    const TCase cases[]
        = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 1 }, { 5, 1 }, { 6, 1 }, { 7, 2 }, { 8, 2 } };
    TKindLabel label;
    for (const TCase& c : cases) {
        auto* b = static_cast<TZORBaseBezier*>(
            label.AddItem(std::make_unique<TStub<TZORBaseBezier>>(&label, c.points, false)));
        for (int i = 1; i <= c.points; ++i)
            b->SetBase(i, i * 1000, (i % 2) * 1000);
        b->Update();
        EXPECT_EQ(b->GetPointsCount(), c.points) << c.points;
        EXPECT_EQ(b->NumSegments(), c.segments) << c.points;
    }
    // A point inserted into a curve of whole segments is kept with every other one.
    auto* b = static_cast<TZORBaseBezier*>(
        label.AddItem(std::make_unique<TStub<TZORBaseBezier>>(&label, 4, false)));
    for (int i = 1; i <= 4; ++i)
        b->SetBase(i, i * 1000, 0);
    // Inserting at 3 shifts the old points 3 and 4 up one place, so the old last point (4000, 0)
    // is now point 5.
    b->InsertPoint(2500, 500, 3);
    ASSERT_EQ(b->GetPointsCount(), 5);
    EXPECT_EQ(b->GetPoint(3), (TZORPto { 2500, 500 }));
    EXPECT_EQ(b->GetPoint(5), (TZORPto { 4000, 0 }));
}

// --- Sector ---

TEST(Sector, OnlyAWholeTurnIsAFullCircle)
{
    TKindLabel label;
    auto* s = Stub<TZORBaseSector>(label);
    // Only a gap of exactly 360 counts; 359.99 is a sector.
    s->SetAngleGap(360.0f);
    EXPECT_TRUE(s->IsFullCircle());
    s->SetAngleGap(359.99f);
    EXPECT_FALSE(s->IsFullCircle());
}

TEST(Sector, QuarterTurnsTurnTheSlice)
{
    TKindLabel label;
    auto* s = Stub<TZORBaseSector>(label);
    SetPoints(*s, { { 0, 0 }, { 20000, 20000 } });
    s->SetAngleStart(30.0f);
    // A left turn subtracts 90 modulo 360: 30 becomes 300, while the square box is unchanged.
    s->RotateLeft();
    EXPECT_EQ(s->GetStartAngle(), 300.0f);
    EXPECT_EQ(s->GetPoint(1), (TZORPto { 0, 0 }));
    EXPECT_EQ(s->GetPoint(2), (TZORPto { 20000, 20000 }));
    s->RotateRight();
    // Two right turns add 180: 300 + 180 = 480, which wraps to 120.
    s->RotateRight();
    EXPECT_EQ(s->GetStartAngle(), 120.0f);
}

// --- Level gauge ---

TEST(Level, ValueGivesTheSegmentOrTheRing)
{
    struct TCase {
        const char* name;
        TZORLevelType type;
        float gap, max;
        double value;
        TZORLevelArc arc;
    };
    // For rings the start is the side's angle plus half the gap, and the sweep is value / max
    // times (360 - gap). Bottom with gap 90 starts at 135 and sweeps 50 / 100 × 270 = 135; a value
    // of -10 sweeps -27. At zero or below the ring flag is off.
    const TCase cases[] = {
        { "ring, half", TZORLevelType::RingBottom, 90, 100, 50, { 135, 135, false, false, true } },
        { "ring at the right, full", TZORLevelType::RingRight, 0, 10, 10, { 0, 360, false, false, true } },
        { "ring without maximum", TZORLevelType::RingBottom, 30, 0, 5, { 105, 330, false, false, true } },
        { "ring overrunning its gap", TZORLevelType::RingRight, 90, 100, 150,
            { 45, 360, false, false, true } },
        { "ring at zero", TZORLevelType::RingRight, 90, 100, 0, { 45, 0, false, false, false } },
        { "ring below zero", TZORLevelType::RingRight, 90, 100, -10, { 45, -27, false, false, false } },
        { "vessel, half", TZORLevelType::SegmentBottom, 0, 100, 50, { 0, 180, false, true, false } },
        { "vessel from the left, half", TZORLevelType::SegmentLeft, 0, 100, 50,
            { 90, 180, false, true, false } },
        { "vessel, full", TZORLevelType::SegmentBottom, 0, 100, 100, { -90, 360, true, false, false } },
        { "vessel, over the top", TZORLevelType::SegmentBottom, 0, 100, 150,
            { -90, 360, false, false, false } },
        { "vessel, empty", TZORLevelType::SegmentBottom, 0, 100, 0, { 90, 0, false, false, false } },
        { "vessel without maximum, at 0", TZORLevelType::SegmentBottom, 0, 0, 0,
            { -90, 360, true, false, false } },
        { "vessel without maximum", TZORLevelType::SegmentBottom, 0, 0, 5,
            { -90, 360, false, false, false } },
    };
    TKindLabel label;
    auto* l = Stub<TZORBaseLevel>(label);
    // One gauge is reused, so every case sets type, gap and maximum before asking.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        l->SetLevelType(c.type);
        l->SetAngleGap(c.gap);
        l->SetMaxValue(c.max);
        const TZORLevelArc a = l->LevelArc(c.value);
        EXPECT_NEAR(a.Start, c.arc.Start, 1e-4);
        EXPECT_NEAR(a.Sweep, c.arc.Sweep, 1e-4);
        EXPECT_EQ(a.Full, c.arc.Full);
        EXPECT_EQ(a.Segment, c.arc.Segment);
        EXPECT_EQ(a.Ring, c.arc.Ring);
    }
}

TEST(Level, BoundGaugesShowTheirDataInPreviewAndPrintOnly)
{
    TKindLabel label;
    auto* l = Stub<TZORBaseLevel>(label);
    // The plain value and the bound data are kept apart so the shown value can choose between
    // them.
    l->SetValue(20.0f);
    // Surrounding spaces are trimmed before parsing, so the data reads as 72.5.
    l->SetDataText(QStringLiteral(" 72.5 "));
    EXPECT_EQ(l->GetDataValue(), 72.5f);
    for (TZORDrawState state :
        { TZORDrawState::Editor, TZORDrawState::Preview, TZORDrawState::Export, TZORDrawState::Printer }) {
        EXPECT_EQ(l->ShownValue(state), 20.0f) << int(state);
    }
    // With fill type 1, only Preview and Printer show the data value; Editor and Export keep the
    // plain value.
    l->SetFillType(1);
    EXPECT_EQ(l->ShownValue(TZORDrawState::Editor), 20.0f);
    EXPECT_EQ(l->ShownValue(TZORDrawState::Export), 20.0f);
    EXPECT_EQ(l->ShownValue(TZORDrawState::Preview), 72.5f);
    EXPECT_EQ(l->ShownValue(TZORDrawState::Printer), 72.5f);
    // Unparsable text reads as 0 but is kept verbatim.
    l->SetDataText(QStringLiteral("n/a"));
    EXPECT_EQ(l->GetDataValue(), 0.0f);
    EXPECT_EQ(l->GetDataText(), QStringLiteral("n/a"));
}

TEST(Level, TurnsTurnTheCaptionAndClampedValuesAreWritten)
{
    TKindLabel label;
    auto* l = Stub<TZORBaseLevel>(label);
    // Out-of-range angle 7 turns left to Angle0, and a right turn from there gives Angle270.
    l->SetAngle(TZORAngle(7));
    l->RotateLeft();
    EXPECT_EQ(l->GetAngle(), TZORAngle::Angle0);
    l->RotateRight();
    EXPECT_EQ(l->GetAngle(), TZORAngle::Angle270);
    // NaN, infinite and out-of-range settings must still write without throwing.
    l->SetValue(NAN);
    l->SetMaxValue(INFINITY);
    l->SetLevelType(TZORLevelType(9));
    l->SetTextRatio(-1.0);
    EXPECT_NO_THROW(l->WriteJson());
}

// --- Package box ---

TEST(Package, DataValuesGiveTheSizes)
{
    struct TCase {
        const char* value;
        bool taken;
        std::array<float, 3> sizes;
    };
    // Values may be split by x, ×, ';', '*' or spaces, and a comma is a decimal point. Negatives
    // become 0, missing sizes keep their old value, and rejected text (empty, words, four numbers,
    // trailing words) changes no size.
    const TCase cases[] = {
        { "120 x 80 x 40", true, { 120, 80, 40 } },
        { "120×80", true, { 120, 80, 7 } },
        { "7,5;3", true, { 7.5f, 3, 7 } },
        { "  250  ", true, { 250, 2, 7 } },
        { "-5*2", true, { 0, 2, 7 } },
        { "", false, { 1, 2, 7 } },
        { "big", false, { 1, 2, 7 } },
        { "1x2x3x4", false, { 1, 2, 7 } },
        { "3 x wide", false, { 1, 2, 7 } },
    };
    TKindLabel label;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.value);
        auto* p = Stub<TZORBasePackage>(label);
        // The presets 1, 2 and 7 show which sizes a value leaves untouched.
        p->SetSizeWidth(1);
        p->SetSizeLength(2);
        p->SetSizeHeight(7);
        EXPECT_EQ(p->SetDat(QString::fromUtf8(c.value)), c.taken);
        EXPECT_EQ(p->GetSizeWidth(), c.sizes[0]);
        EXPECT_EQ(p->GetSizeLength(), c.sizes[1]);
        EXPECT_EQ(p->GetSizeHeight(), c.sizes[2]);
    }
}

TEST(Package, ContentRectLeavesRoomForTheCaptions)
{
    struct TCase {
        TZORPackageStyle style;
        TZORRect content;
    };
    // On the 100000 by 50000 frame, the plain styles leave 6000 on every side.
    const TCase cases[] = {
        { TZORPackageStyle::Outline, { 6000, 6000, 94000, 44000 } },
        { TZORPackageStyle::Filled, { 6000, 6000, 94000, 44000 } },
        // 35 % of the frame's width goes to the size block.
        { TZORPackageStyle::OutlineSizes, { 41000, 6000, 94000, 44000 } },
        { TZORPackageStyle::FilledSizes, { 41000, 6000, 94000, 44000 } },
        { TZORPackageStyle::Holes, { 6000, 6000, 94000, 44000 } },
        // The sizes font's captions sit at the left and at the bottom.
        { TZORPackageStyle::HolesCaptions, { 4500, 2000, 98000, 45500 } },
    };
    TKindLabel label;
    auto* p = Stub<TZORBasePackage>(label);
    SetPoints(*p, { { 0, 0 }, { 100000, 50000 } });
    p->SetBoxMetrics({ 3000, 1000, 0, 1.0 });
    p->SetSizesMetrics({ 2000, 500, 0, 1.0 });
    for (const TCase& c : cases) {
        p->SetStyle(c.style);
        EXPECT_EQ(p->ContentRect(), c.content) << int(c.style);
    }
    // An out-of-range style reads back as HolesCaptions.
    p->SetStyle(TZORPackageStyle(9));
    EXPECT_EQ(p->GetStyle(), TZORPackageStyle::HolesCaptions);
}

TEST(Package, FlatBoxCaptionsAndHoleMapping)
{
    TKindLabel label;
    auto* p = Stub<TZORBasePackage>(label);
    p->SetSizeWidth(120.0f);
    p->SetSizeLength(80.0f);
    struct TCase {
        double w, h;
        float below, left;
    };
    // A tall box (40 by 60) puts the length 80 below and the width 120 at the left; a wide box
    // swaps them; a square one follows the tall case.
    for (const TCase& c :
        { TCase { 40, 60, 80, 120 }, TCase { 60, 40, 120, 80 }, TCase { 50, 50, 80, 120 } }) {
        const TZORFlatCaptions f = p->FlatCaptions(c.w, c.h);
        EXPECT_EQ(f.Below, c.below) << c.w << "x" << c.h;
        EXPECT_EQ(f.Left, c.left) << c.w << "x" << c.h;
    }

    // The 240 by 160 box holds the 120 by 80 sizes at a scale of 2.
    const QRectF box(100.0, 200.0, 240.0, 160.0);
    QPointF at;
    // The origin maps to the bottom-left corner (100, 200 + 160).
    ASSERT_TRUE(p->MapPoint(box, 0.0, 0.0, at));
    EXPECT_EQ(at, QPointF(100.0, 360.0)); // Y counts up from the bottom edge
    ASSERT_TRUE(p->MapPoint(box, 120.0, 80.0, at));
    EXPECT_EQ(at, QPointF(340.0, 200.0));
    EXPECT_EQ(p->MapLength(box, 6.0), 12.0);
    // With a zero size the mapping has no scale, so it fails, and lengths map to 0.
    p->SetSizeLength(0.0f);
    EXPECT_FALSE(p->MapPoint(box, 1.0, 1.0, at));
    p->SetSizeWidth(0.0f);
    EXPECT_EQ(p->MapLength(box, 6.0), 0.0);
}

TEST(Package, IsometricFitIsCentredAndTouchesTheRectangle)
{
    TKindLabel label;
    auto* p = Stub<TZORBasePackage>(label);
    const QRectF r(10.0, 20.0, 300.0, 150.0);
    for (const std::array<float, 3>& s : { std::array<float, 3> { 120, 80, 40 },
             std::array<float, 3> { 10, 200, 5 }, std::array<float, 3> { 50, 0, 300 } }) {
        SCOPED_TRACE(s[0]);
        p->SetSizeWidth(s[0]);
        p->SetSizeLength(s[1]);
        p->SetSizeHeight(s[2]);
        TZORIsometric iso;
        ASSERT_TRUE(p->FitIsometric(r, iso));
        double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
        // Bits 0, 1 and 2 of k pick zero or the full width, length and height, giving the box's
        // eight corners.
        for (int k = 0; k < 8; ++k) {
            const QPointF q = iso.Project(k & 1 ? s[0] : 0.0, k & 2 ? s[1] : 0.0, k & 4 ? s[2] : 0.0);
            left = std::min(left, q.x());
            right = std::max(right, q.x());
            top = std::min(top, q.y());
            bottom = std::max(bottom, q.y());
        }
        EXPECT_NEAR((left + right) / 2.0, r.center().x(), 1e-9);
        EXPECT_NEAR((top + bottom) / 2.0, r.center().y(), 1e-9);
        EXPECT_LE(right - left, r.width() + 1e-9);
        EXPECT_LE(bottom - top, r.height() + 1e-9);
        // The fit must fill the rectangle on at least one axis, not merely lie inside it.
        EXPECT_TRUE(std::abs(right - left - r.width()) < 1e-9 || std::abs(bottom - top - r.height()) < 1e-9);
    }
    TZORIsometric iso;
    p->SetSizeWidth(0.0f);
    p->SetSizeLength(0.0f);
    // With no width and no length only a vertical edge is left, which cannot be fitted.
    EXPECT_FALSE(p->FitIsometric(r, iso)); // nothing across, only a vertical edge
    p->SetSizeWidth(10.0f);
    // A rectangle of zero width has no room for any projection.
    EXPECT_FALSE(p->FitIsometric(QRectF(0.0, 0.0, 0.0, 10.0), iso));
}

TEST(Package, SlotOutlinesAndHoleChecks)
{
    // A slot of width 4 along X offsets its ends by 2 each way, perpendicular to the run.
    const auto slot = zor::CalculateSlotPolygon(0.0, 0.0, 10.0, 0.0, 4.0);
    EXPECT_EQ(
        slot, (std::array<QPointF, 4> { QPointF(0, 2), QPointF(10, 2), QPointF(10, -2), QPointF(0, -2) }));
    // A zero-length slot still gives four points, offset by half its width in Y.
    const auto dot = zor::CalculateSlotPolygon(5.0, 3.0, 5.0, 3.0, 2.0);
    EXPECT_EQ(dot, (std::array<QPointF, 4> { QPointF(5, 4), QPointF(5, 4), QPointF(5, 2), QPointF(5, 2) }));

    TKindLabel label;
    auto* p = Stub<TZORBasePackage>(label);
    // Non-finite hole values throw, while a negative diameter is clamped to 0.
    EXPECT_THROW(p->AddDrill({ NAN, 1.0, 2.0 }), EZORError);
    EXPECT_THROW(p->AddSlot({ 0, 0, INFINITY, 0, 1 }), EZORError);
    p->AddDrill({ 1.0, 2.0, -3.0 });
    EXPECT_EQ(p->GetDrillPoint(0).Diameter, 0.0);
    EXPECT_EQ(p->GetNumDrills(), 1);
    EXPECT_EQ(p->GetNumSlots(), 0);
    // Indexes outside the held holes throw in both directions.
    EXPECT_THROW(p->GetDrillPoint(1), EZORError);
    EXPECT_THROW(p->GetSlot(-1), EZORError);
    p->ClearHoles();
    EXPECT_EQ(p->GetNumDrills(), 0);

    // Malformed hole arrays are rejected on reading: a drill of two numbers, a slot of six, and a
    // drill with a string.
    for (const char* json : { R"({"Type":28,"Drills":[[1,2]]})", R"({"Type":28,"Slots":[[1,2,3,4,5,6]]})",
             R"({"Type":28,"Drills":[[1,"2",3]]})" }) {
        EXPECT_THROW(
            label.ReadJsonItem(TJsonObject::Parse(QString::fromUtf8(json)), ZORFileVersion), EZORError)
            << json;
    }
}
