/*
 * Lays out and edits the geometry of line-based label items: arrow lines, polylines, arcs and
 * dimensions. PosBaseLinesText places a caption along the segment from p1 to p2 and works out the
 * gap it cuts in the line. Arrow lines store its result with the gap ends in points 3 and 4, and
 * linear dimensions store them in points 9 and 10. An arc keeps its centre, radius and angles as
 * the state that counts: Regenerate rebuilds its five points and bounds from them, and
 * FromDefiningPoints works the other way when one of the three points on the arc is moved. A
 * dimension derives its extension-line points from its measured points with LinearPoints, its text
 * from MeasuredValue through DimText, and the points of its radius and diameter forms from the
 * RadialForms table.
 */
#include "Zor.Line.h"

#include "Zor.Format.h"
#include "Zor.Label.h"
#include "Zor.Msg.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using zor::Field;
using zor::IsInLine;
using zor::Pi;
using zor::TDraw2D;
using zor::TDraw2DArc;
using zor::TwoPi;

namespace {

constexpr double HalfPi = Pi / 2.0;
// The angular dimension's text stands off its arc by this share of the text height.
constexpr double AngularTextOffset = 0.6;

// Rounds a computed position to whole base units with zor::Round.
TZORPto Pto(double x, double y)
{
    return { zor::Round(x), zor::Round(y) };
}

TZORPto Midpoint(const TZORPto& a, const TZORPto& b)
{
    // Halves the differences in integer arithmetic, so odd spans truncate: from x 0 to x 3 the
    // midpoint x is 1.
    return { a.X + (b.X - a.X) / 2, a.Y + (b.Y - a.Y) / 2 };
}

// Pads the points up to count; the new ones start at the midpoint of the points a and b (1-based).
void PadPoints(std::vector<TZORPto>& points, size_t count, size_t a, size_t b)
{
    const size_t had = points.size();
    // A list already at or above count is left as it is; nothing is removed.
    if (had >= count)
        return;
    points.resize(count);
    // The midpoint is used only when points a and b existed before padding; otherwise the new
    // points are (0, 0). When an arrow line with two points is padded to four, points 3 and 4 both
    // start at the midpoint of points 1 and 2.
    const TZORPto mid = had >= std::max(a, b) ? Midpoint(points[a - 1], points[b - 1]) : TZORPto {};
    std::fill(points.begin() + std::ptrdiff_t(had), points.end(), mid);
}

} // namespace

// --- Caption layout ---

TZORLineText zor::PosBaseLinesText(
    const TZORPto& p1, const TZORPto& p2, int64_t width, int64_t ascent, int64_t descent, TZORTextPos pos)
{
    const double dx = double(p2.X - p1.X), dy = double(p2.Y - p1.Y);
    const double len = std::hypot(dx, dy);
    // A zero-length line falls back to the positive x axis as its direction, so the caption still
    // gets a place.
    const double ux = len > 0.0 ? dx / len : 1.0, uy = len > 0.0 ? dy / len : 0.0;
    double angle = std::atan2(uy, ux);
    // Keeps the reading angle in [-π/2, π/2) so text never reads upside down: a line drawn
    // leftwards, at angle π, reads at 0.
    if (angle >= HalfPi || angle < -HalfPi)
        angle += angle > 0.0 ? -Pi : Pi;
    // Reading direction r and the text's up direction n (y grows downwards).
    const double rx = std::cos(angle), ry = std::sin(angle);
    // For the reading direction (1, 0) this gives n = (0, -1), which points up on screen.
    const double nx = ry, ny = -rx;
    const double w = double(width), a = double(ascent), d = double(descent);

    // Where the text centre sits along the line: a quarter of the way for InLineStart, three
    // quarters for InLineEnd, and half for every other position.
    const double share = pos == TZORTextPos::InLineStart ? 0.25 : pos == TZORTextPos::InLineEnd ? 0.75 : 0.5;
    const double along = share * len;
    const double cx = double(p1.X) + ux * along, cy = double(p1.Y) + uy * along;
    // How far the baseline lies above the line.
    const double lift = pos == TZORTextPos::Above ? d : pos == TZORTextPos::Below ? -a : (d - a) / 2.0;
    // The baseline's left end lies half the width back from the centre along r, then lifted along
    // n. With ascent 8 and descent 2, Above lifts by 2 so descenders clear the line, and Below
    // lifts by -8 so the top touches it. The in-line positions lift by -3, which puts the text's
    // top 5 above the line and its bottom 5 below.
    const double bx = cx - rx * w / 2.0 + nx * lift, by = cy - ry * w / 2.0 + ny * lift;

    const bool gap = IsInLine(pos);
    // Only in-line positions open a gap: the text's width, centred on the text and clamped to the
    // segment. With length 100, centre 50 and width 30 the gap runs from 35 to 65; with width 120
    // it runs from 0 to 100. Other positions put both gap ends on the text centre.
    const double s1 = gap ? std::clamp(along - w / 2.0, 0.0, len) : along;
    const double s2 = gap ? std::clamp(along + w / 2.0, 0.0, len) : along;
    TZORLineText t;
    t.GapStart = Pto(double(p1.X) + ux * s1, double(p1.Y) + uy * s1);
    t.GapEnd = Pto(double(p1.X) + ux * s2, double(p1.Y) + uy * s2);
    t.DrawPos = Pto(bx, by);
    // The printed text's top-left corner is the baseline start raised by the ascent.
    t.PrintPos = Pto(bx + nx * a, by + ny * a);
    // The angle is kept in radians, as a float.
    t.Angle = float(angle);
    return t;
}

// --- Arrow line ---

TZORBaseArrowLine::TZORBaseArrowLine(TZORBaseLabel* aOwner, bool aPreview)
    : TZORBaseArrowLine(aOwner, nullptr, aPreview)
{
}

// Four points: 1 and 2 are the line, and 3 and 4 are the ends of the caption gap. The To end
// starts with a filled arrow.
TZORBaseArrowLine::TZORBaseArrowLine(TZORBaseLabel* aOwner, TZORLayer* aLayer, bool aPreview)
    : TZORFontItem(aOwner, aLayer, 4, aPreview)
{
    fToType = TZORTermType::FilledArrow;
}

const TZORFields<TZORBaseItem>& TZORBaseArrowLine::GetFields() const
{
    using A = TZORBaseArrowLine;
    // Built once on first use and shared by every arrow line: the base, end and font fields, then
    // the caption's text and position.
    static const TZORFields<TZORBaseItem> fields = BaseFields() + EndFields() + FontFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &A::fText>("Text"),
              Field<TZORBaseItem, &A::fTextPos>("TextPos"),
          };
    return fields;
}

void TZORBaseArrowLine::UpdatePoints()
{
    // Padded gap ends start at the line's midpoint until LayoutCaption places them.
    PadPoints(fPoints, 4, 1, 2);
}

void TZORBaseArrowLine::CheckFit(int64_t& minX, int64_t& maxX, int64_t& minY, int64_t& maxY)
{
    // Half the pen width in base units, after scaling by 1000 and the draw scale: a width of 0.5
    // at scale 1 gives 250.
    const int64_t half = zor::Round(double(GetPenWidth()) * 1000.0 * DrawScale()) / 2;
    const auto grow = [&](const TZORPto& p) {
        // A bound of -1 counts as unset, so the first point sets it; each point grows the box by
        // half the pen width on every side.
        if (minX == -1 || p.X - half < minX)
            minX = p.X - half;
        if (maxX == -1 || p.X + half > maxX)
            maxX = p.X + half;
        if (minY == -1 || p.Y - half < minY)
            minY = p.Y - half;
        if (maxY == -1 || p.Y + half > maxY)
            maxY = p.Y + half;
    };
    grow(GetPoint(1));
    grow(GetPoint(2));
    // The gap ends count only when the caption cuts the line.
    if (!HasGap())
        return;
    grow(GetPoint(3));
    grow(GetPoint(4));
}

void TZORBaseArrowLine::SetTextPos(TZORTextPos p)
{
    Invalidate();
    // Positions past InLineEnd are clamped to it.
    fTextPos = std::min(p, TZORTextPos::InLineEnd);
}

TZORBaseArrowLine::TCaption TZORBaseArrowLine::CaptionOf(const QString& text, const TZORTextMetrics& m) const
{
    const int64_t scale = DrawScale();
    // Metrics are scaled by the draw scale into base units. Negative values are taken as 0, and
    // the width is clamped to int32.
    const int32_t width = zor::ClampToInt32(int64_t(std::max(m.Width, 0)) * scale);
    return { text, zor::SaneRatio(m.Ratio),
        zor::PosBaseLinesText(GetPoint(1), GetPoint(2), width, int64_t(std::max(m.Ascent, 0)) * scale,
            int64_t(std::max(m.Descent, 0)) * scale, fTextPos) };
}

TZORBaseArrowLine::TCaption TZORBaseArrowLine::Caption() const
{
    // Reads back what LayoutCaption stored, with the gap ends taken from points 3 and 4, without
    // measuring again.
    return { fText, fTextRatio, { GetPoint(3), GetPoint(4), fDrawCaption, fPrintCaption, fCaptionAngle } };
}

void TZORBaseArrowLine::LayoutCaption(const TZORTextMetrics& m)
{
    // Lays the caption out from fresh metrics and stores the result; SetBase puts the gap ends
    // into points 3 and 4, where Caption reads them back.
    const TCaption c = CaptionOf(fText, m);
    fAscent = std::max(m.Ascent, 0);
    fDescent = std::max(m.Descent, 0);
    fCaptionWidth = zor::ClampToInt32(int64_t(std::max(m.Width, 0)) * DrawScale());
    fTextRatio = c.ratio;
    fDrawCaption = c.at.DrawPos;
    fPrintCaption = c.at.PrintPos;
    fCaptionAngle = c.at.Angle;
    SetBase(3, c.at.GapStart.X, c.at.GapStart.Y);
    SetBase(4, c.at.GapEnd.X, c.at.GapEnd.Y);
}

void TZORBaseArrowLine::AfterRead()
{
    // Passes the read position through SetTextPos, so a stored value past InLineEnd is clamped
    // before the base class finishes.
    SetTextPos(fTextPos);
    TZORFontItem::AfterRead();
}

// --- Polyline ---

const TZORFields<TZORBaseItem>& TZORBasePolyLine::GetFields() const
{
    // Only the base and line-end fields, shared by every polyline.
    static const TZORFields<TZORBaseItem> fields = BaseFields() + EndFields();
    return fields;
}

// --- Arc ---

TZORBaseArc::TZORBaseArc(TZORBaseLabel* aOwner, bool aPreview)
    : TZORBaseArc(aOwner, static_cast<TZORLayer*>(nullptr), aPreview)
{
}

// Five points: the corners of the circle's bounding square, then the arc's start, middle and end
// points.
TZORBaseArc::TZORBaseArc(TZORBaseLabel* aOwner, TZORLayer* aLayer, bool aPreview)
    : TZORLineEnds(aOwner, aLayer, 5, aPreview)
{
}

TZORBaseArc::TZORBaseArc(
    TZORBaseLabel* aOwner, int64_t cx, int64_t cy, int64_t r, float angStart, float angEnd, bool aPreview)
    : TZORBaseArc(aOwner, aPreview)
{
    // SetCircle raises ArcRange for a circle outside the coordinate range before any angle is set.
    SetCircle(cx, cy, r);
    SetAngles(angStart, angEnd);
}

TZORBaseArc::TZORBaseArc(TZORBaseLabel* aOwner, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3,
    int64_t y3, bool aPreview)
    : TZORBaseArc(aOwner, aPreview)
{
    // Three points that lie on no circle raise ArcPoints, and a circle too large for the
    // coordinate range raises ArcFlat with the largest coordinate. FromDefiningPoints only sets
    // the circle and the angles, so Regenerate follows to build the points.
    switch (FromDefiningPoints({ x1, y1 }, { x2, y2 }, { x3, y3 })) {
    case TThrough::Circle:
        break;
    case TThrough::Line:
        throw zor::Error(QStringLiteral("ArcPoints"));
    case TThrough::Flat:
        throw zor::Error(QStringLiteral("ArcFlat"), zor::LengthText(MaxCoordinate, Units()));
    }
    Regenerate();
}

namespace {

// The arc's circle and angles from three points, in whole base units.
struct TArcThrough {
    // The default, Line, is what is returned when ArcThreePoints fails.
    TZORBaseArc::TThrough through = TZORBaseArc::TThrough::Line;
    int64_t cx = 0, cy = 0, r = 0;
    double start = 0.0, sweep = 0.0;
};

TArcThrough ArcThrough(const TZORPto& a, const TZORPto& b, const TZORPto& c)
{
    using T = TZORBaseArc::TThrough;
    TDraw2DArc arc;
    if (!TDraw2D::ArcThreePoints(
            double(a.X), double(a.Y), double(b.X), double(b.Y), double(c.X), double(c.Y), arc))
        return {};
    // A circle far beyond the largest coordinates is refused before it is rounded to whole units,
    // which could not hold it.
    const double far = 2.0 * double(TZORBaseItem::MaxCoordinate);
    // Written as a negated test so that a NaN centre or radius is refused too, because every
    // comparison with NaN is false.
    if (!(std::abs(arc.Cx) <= far && std::abs(arc.Cy) <= far && arc.R <= far))
        return { T::Flat };
    const TArcThrough made { T::Circle, zor::Round(arc.Cx), zor::Round(arc.Cy), zor::Round(arc.R), arc.Start,
        arc.Sweep };
    // Rounding can push a circle just past the range, so the rounded circle is checked once more
    // with Fits.
    return TZORBaseArc::Fits(made.cx, made.cy, made.r) ? made : TArcThrough { T::Flat };
}

} // namespace

TZORBaseArc::TThrough TZORBaseArc::Through(const TZORPto& a, const TZORPto& b, const TZORPto& c)
{
    // Classifies three points without changing any arc.
    return ArcThrough(a, b, c).through;
}

bool TZORBaseArc::Fits(int64_t cx, int64_t cy, int64_t r)
{
    constexpr int64_t m = MaxCoordinate;
    // True when the circle's bounding square lies within ±MaxCoordinate on both axes. With a limit
    // of 1000 and a radius of 200, the centre may range from -800 to 800. A negative radius never
    // fits.
    return r >= 0 && r <= m && cx >= r - m && cx <= m - r && cy >= r - m && cy <= m - r;
}

void TZORBaseArc::SetCircle(int64_t cx, int64_t cy, int64_t r)
{
    // A negative radius is taken as 0 before the range check; when the check fails, the arc keeps
    // its circle.
    r = std::max<int64_t>(r, 0);
    if (!Fits(cx, cy, r)) {
        const TZORUnits units = Units();
        throw zor::Error(QStringLiteral("ArcRange"), zor::LengthText(cx, units), zor::LengthText(cy, units),
            zor::LengthText(r, units), zor::LengthText(MaxCoordinate, units));
    }
    fCx = cx;
    fCy = cy;
    fRadius = r;
}

const TZORFields<TZORBaseItem>& TZORBaseArc::GetFields() const
{
    using A = TZORBaseArc;
    static const TZORFields<TZORBaseItem> fields = BaseFields() + EndFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &A::fCx>("CenterX"),
              Field<TZORBaseItem, &A::fCy>("CenterY"),
              Field<TZORBaseItem, &A::fRadius>("Radio"),
              Field<TZORBaseItem, &A::fStart>("StartAngle"),
              Field<TZORBaseItem, &A::fSweep>("SweepAngle"),
          };
    return fields;
}

void TZORBaseArc::SetAngles(double start, double sweep)
{
    Invalidate();
    // The start is normalised and a non-finite sweep becomes 0; Regenerate then rebuilds the
    // points and bounds from the new angles.
    fStart = TDraw2D::NormalizeAngle(start);
    // More than a whole turn draws nothing more, and keeps the bounds' walk short.
    fSweep = std::isfinite(sweep) ? std::clamp(sweep, -TwoPi, TwoPi) : 0.0;
    Regenerate();
}

void TZORBaseArc::SetArc(int64_t cx, int64_t cy, int64_t r, double start, double sweep)
{
    // A circle that does not fit raises before the angles change, so the arc stays as it was.
    SetCircle(cx, cy, r);
    SetAngles(start, sweep);
}

const TZORPto& TZORBaseArc::GetPto(int32_t i) const
{
    // Defining points 1 to 3 are stored points 3 to 5: the start, middle and end on the arc.
    if (i < 1 || i > 3)
        throw zor::Error(QStringLiteral("PointIndex"));
    return GetPoint(i + 2);
}

float TZORBaseArc::GetPX(int32_t i) const
{
    return ToUnits(GetPto(i).X);
}

float TZORBaseArc::GetPY(int32_t i) const
{
    return ToUnits(GetPto(i).Y);
}

void TZORBaseArc::SetPX(int32_t i, float v)
{
    Invalidate();
    // If the moved point and the other two lie on no circle, or on one that does not fit,
    // MoveDefining leaves the circle and the points unchanged.
    MoveDefining(i, FromUnits(v), GetPto(i).Y);
}

void TZORBaseArc::SetPY(int32_t i, float v)
{
    Invalidate();
    MoveDefining(i, GetPto(i).X, FromUnits(v));
}

void TZORBaseArc::MoveDefining(int32_t i, int64_t x, int64_t y)
{
    std::array<TZORPto, 3> p = { GetPto(1), GetPto(2), GetPto(3) };
    // SetPX or SetPY has already checked i through GetPto(i) before this call, so the index is 0
    // to 2.
    p[size_t(i - 1)] = { x, y };
    if (FromDefiningPoints(p[0], p[1], p[2]) == TThrough::Circle)
        Regenerate();
}

double TZORBaseArc::EndDirection(bool aLast) const
{
    // Clockwise, the arc runs along angle + π/2 at any of its points; the line end at the start
    // points against the run, the one at the end with it.
    const double at = aLast ? fStart + fSweep : fStart;
    // For a clockwise arc the end takes at + π/2. When GetClock() is false the start takes at +
    // π/2 and the end takes at - π/2.
    const bool withRun = aLast == GetClock();
    return TDraw2D::NormalizeAngle(withRun ? at + HalfPi : at - HalfPi);
}

TZORPto TZORBaseArc::CenterPoint() const
{
    return { fCx, fCy };
}

void TZORBaseArc::UpdatePoints()
{
    // Only defining points that were moved make a new circle: recomputing it from the points
    // it was made of would let rounding creep into the angles.
    if (GetPointsCount() >= 5) {
        const TZORPto a = fPoints[2], b = fPoints[3], c = fPoints[4];
        // Each point is compared with where the current circle puts it; if all three match, only
        // Regenerate runs. A moved set that lies on no fitting circle keeps the old circle, and
        // Regenerate puts the points back on it.
        if (a != OnArc(fStart) || b != OnArc(fStart + fSweep / 2.0) || c != OnArc(fStart + fSweep))
            FromDefiningPoints(a, b, c);
    }
    Regenerate();
}

void TZORBaseArc::UpdateBounds()
{
    // The arc's own box, not one built from its points, whose first two are the corners of the
    // full circle's square.
    fBounds = ArcBounds();
}

void TZORBaseArc::Move(double dx, double dy)
{
    // A move of any size keeps the square round the circle where a file may have it.
    constexpr int64_t m = MaxCoordinate;
    const auto moved = [this](int64_t v, double d) {
        // The offset is first limited to twice the range, then the centre is clamped so the square
        // stays inside. With a limit of 1000 and a radius of 200, a centre x of 700 moved by 500
        // ends at 800.
        return std::clamp(v + std::clamp(zor::Round(d), -2 * m, 2 * m), fRadius - m, m - fRadius);
    };
    fCx = moved(fCx, dx);
    fCy = moved(fCy, dy);
    Regenerate();
}

void TZORBaseArc::RotateLeft()
{
    // A quarter turn changes only the start angle; the centre stays put, so the arc turns about
    // it.
    Turn(-HalfPi);
}

void TZORBaseArc::RotateRight()
{
    Turn(HalfPi);
}

void TZORBaseArc::AfterRead()
{
    // Values read from a file go through the setters: a stored circle out of range raises
    // ArcRange, and the angles are normalised and the points rebuilt.
    ClampEnds();
    SetCircle(fCx, fCy, fRadius);
    SetAngles(fStart, fSweep);
}

TZORBaseArc::TThrough TZORBaseArc::FromDefiningPoints(const TZORPto& a, const TZORPto& b, const TZORPto& c)
{
    // The arc changes only when a fitting circle was found; callers run Regenerate themselves.
    const TArcThrough arc = ArcThrough(a, b, c);
    if (arc.through == TThrough::Circle) {
        fCx = arc.cx;
        fCy = arc.cy;
        fRadius = arc.r;
        fStart = arc.start;
        fSweep = arc.sweep;
    }
    return arc.through;
}

void TZORBaseArc::Regenerate()
{
    // Order: the bounding square's top-left and bottom-right corners, then the start, middle and
    // end on the arc.
    fPoints = { { fCx - fRadius, fCy - fRadius }, { fCx + fRadius, fCy + fRadius }, OnArc(fStart),
        OnArc(fStart + fSweep / 2.0), OnArc(fStart + fSweep) };
    fBounds = ArcBounds();
    Invalidate();
}

void TZORBaseArc::Turn(double radians)
{
    SetAngles(fStart + radians, fSweep);
}

TZORPto TZORBaseArc::OnArc(double angle) const
{
    const double r = double(fRadius);
    // Angles turn clockwise from the positive x axis because y grows downwards; each offset is
    // rounded to whole units.
    return { fCx + zor::Round(r * std::cos(angle)), fCy + zor::Round(r * std::sin(angle)) };
}

TZORRect TZORBaseArc::ArcBounds() const
{
    // Taken from a start within one turn and a sweep of at most one turn, whatever was stored,
    // so that the walk over quarter turns below is always short.
    const double start = TDraw2D::NormalizeAngle(fStart);
    const double sweep = std::isfinite(fSweep) ? std::clamp(fSweep, -2.0 * Pi, 2.0 * Pi) : 0.0;
    const double from = std::min(start, start + sweep), to = std::max(start, start + sweep);
    const auto box = [](const TZORPto& p) { return TZORRect { p.X, p.Y, p.X, p.Y }; };
    // The box starts from the arc's two ends. A start of 0 and a sweep of π run q over 0, 1 and 2,
    // which adds the circle's right, bottom and left points.
    TZORRect b = box(OnArc(from)).United(box(OnArc(to)));
    // The circle's extremes that the arc passes: at most five quarter turns.
    for (int q = int(std::ceil(from / HalfPi)); q * HalfPi <= to; ++q)
        b = b.United(box(OnArc(q * HalfPi)));
    return b;
}

// --- Dimension ---

TZORBaseDim::TZORBaseDim(TZORBaseLabel* aOwner, TZRDimType aType, bool aPreview)
    : TZORBaseDim(aOwner, nullptr, aType, aPreview)
{
}

// Ten points. A type past Angle falls back to Horizontal, and the owner's active dimension style,
// if there is one, is the style taken.
TZORBaseDim::TZORBaseDim(TZORBaseLabel* aOwner, TZORLayer* aLayer, TZRDimType aType, bool aPreview)
    : TZORBaseItem(aOwner, aLayer, 10, aPreview)
    , fDimType(aType <= TZRDimType::Angle ? aType : TZRDimType::Horizontal)
{
    if (const TZORDimStyle* style = aOwner ? aOwner->GetActiveDimStyle() : nullptr)
        fStyleID = style->GetID();
}

const TZORFields<TZORBaseItem>& TZORBaseDim::GetFields() const
{
    using D = TZORBaseDim;
    static const TZORFields<TZORBaseItem> fields = BaseFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &D::fDimType>("DimType"),
              Field<TZORBaseItem, &D::fText>("Text"),
              Field<TZORBaseItem, &D::fDimExt>("DimExt"),
              Field<TZORBaseItem, &D::fStyleID>("DimStyle"),
          };
    return fields;
}

void TZORBaseDim::UpdatePoints()
{
    // New points start at the midpoint of points 5 and 6, the ends along which LayoutText places
    // the text.
    PadPoints(fPoints, 10, 5, 6);
}

void TZORBaseDim::UpdateBounds()
{
    TZORBaseItem::UpdateBounds();
    // The text box is added only once LayoutText has given the text a width.
    if (!fText.isEmpty() && fTextWidth > 0)
        fBounds = fBounds.United(TextBox());
}

void TZORBaseDim::RotateLeft()
{
    // The base class turns the points; a quarter turn also swaps the horizontal and vertical
    // types.
    TZORBaseItem::RotateLeft();
    SwapLinear();
}

void TZORBaseDim::RotateRight()
{
    TZORBaseItem::RotateRight();
    SwapLinear();
}

void TZORBaseDim::SwapLinear()
{
    // A quarter turn makes a horizontal dimension vertical and the other way round.
    if (fDimType == TZRDimType::Horizontal)
        fDimType = TZRDimType::Vertical;
    else if (fDimType == TZRDimType::Vertical)
        fDimType = TZRDimType::Horizontal;
}

void TZORBaseDim::SetDimType(TZRDimType t)
{
    Invalidate();
    fDimType = t <= TZRDimType::Angle ? t : TZRDimType::Horizontal;
}

const TZORDimStyle& TZORBaseDim::GetStyle() const
{
    // A shared default, used when there is no owner or the owner holds no style at all.
    static const TZORDimStyle fallback(QString(), zor::claBlack, zor::claBlack, false, false);
    if (!fOwner)
        return fallback;
    // The style with the stored ID wins. If none matches, the owner's first style is used, so an
    // ID that matches nothing still gets a style.
    for (int32_t i = 1; i <= fOwner->GetDimStylesCount(); ++i)
        if (fOwner->GetDimStyle(i)->GetID() == fStyleID)
            return *fOwner->GetDimStyle(i);
    const TZORDimStyle* first = fOwner->GetDimStyle(1);
    return first ? *first : fallback;
}

double TZORBaseDim::MeasuredValue() const
{
    const TZORPto& a = GetPoint(1);
    const TZORPto& b = GetPoint(2);
    const double dist = TDraw2D::Distance(double(a.X), double(a.Y), double(b.X), double(b.Y));
    double base = dist;
    // Measured from points 1 and 2. For a = (0, 0) and b = (3000, 4000) the result is 3000
    // horizontally, 4000 vertically, 10000 for DiameterOut and 5000 for every type not listed. The
    // result is rounded to whole base units, then converted with GetValue into the label's units.
    switch (fDimType) {
    case TZRDimType::Horizontal:
        base = std::abs(double(b.X - a.X));
        break;
    case TZRDimType::Vertical:
        base = std::abs(double(b.Y - a.Y));
        break;
    case TZRDimType::DiameterOut:
        base = 2.0 * dist;
        break;
    case TZRDimType::Angle: {
        TDraw2DArc arc;
        // Angle measures the sweep, in degrees, of the arc through points 5, 7 and 6, or gives 0
        // if those points make no arc.
        return AngleArc(arc) ? zor::RadToDeg(std::abs(arc.Sweep)) : 0.0;
    }
    default:
        break;
    }
    return zor::GetValue(zor::Round(base), Units());
}

QString TZORBaseDim::DimText(const TZORDimStyle& style, double value)
{
    QString format = style.fFormat;
    if (format.isEmpty())
        format = value != std::trunc(value) ? QStringLiteral("0") : QStringLiteral("0.0");
    // The style's prefix and suffix wrap the formatted value.
    return style.fPrefix + zor::FormatFloat(format, value) + style.fSuffix;
}

void TZORBaseDim::AssignText()
{
    // When fDimExt is set, the text is kept as given and not replaced by the measured value.
    if (!fDimExt)
        SetText(DimText(GetStyle(), MeasuredValue()));
}

int32_t TZORBaseDim::GetBaseFontHeight() const
{
    // The style's font height, scaled by 1000 into base units and rounded.
    return zor::ClampToInt32(zor::Round(double(GetStyle().fFontHeight) * 1000.0));
}

bool TZORBaseDim::AngleArc(TDraw2DArc& arc) const
{
    const TZORPto &p5 = GetPoint(5), &p6 = GetPoint(6), &p7 = GetPoint(7);
    // Point 7 is passed as the middle point, so the arc runs from point 5 through point 7 to point
    // 6.
    return TDraw2D::ArcThreePoints(
        double(p5.X), double(p5.Y), double(p7.X), double(p7.Y), double(p6.X), double(p6.Y), arc);
}

double TZORBaseDim::HeadDirection(const TDraw2DArc& arc, const TZORPto& tip, const TZORPto& through)
{
    // Takes the circle's two tangents at the tip and keeps the one nearer the direction from the
    // tip to through; on an exact tie, the arc's Clock decides.
    const double a = std::atan2(double(tip.Y) - arc.Cy, double(tip.X) - arc.Cx);
    const double t1 = a + HalfPi, t2 = a - HalfPi;
    const double b = std::atan2(double(through.Y - tip.Y), double(through.X - tip.X));
    const double d1 = AngleBetween(t1, b), d2 = AngleBetween(t2, b);
    if (d1 != d2)
        return d1 < d2 ? t1 : t2;
    return arc.Clock ? t2 : t1;
}

double TZORBaseDim::AngleBetween(double u, double v)
{
    const double d = std::abs(TDraw2D::NormalizeAngle(u) - TDraw2D::NormalizeAngle(v));
    // The smaller angle between two directions, from 0 to π: 350° and 10° are 20° apart.
    return d > Pi ? TwoPi - d : d;
}

bool TZORBaseDim::HasGap() const
{
    // The style's text position decides, and only linear types with text get a gap.
    return !fText.isEmpty() && IsLinear() && zor::IsInLine(TZORTextPos(GetStyle().fTextPos));
}

void TZORBaseDim::LayoutText(const TZORTextMetrics& m)
{
    const int32_t scale = DrawScale();
    const int64_t ascent = int64_t(std::max(m.Ascent, 0)) * scale;
    const int64_t descent = int64_t(std::max(m.Descent, 0)) * scale;
    fTextRatio = zor::SaneRatio(m.Ratio);
    fTextWidth = zor::ClampToInt32(int64_t(std::max(m.Width, 0)) * scale);
    // Metrics are scaled into base units; the height is the ascent plus the descent.
    fTextHeight = zor::ClampToInt32(ascent + descent);
    if (fDimType == TZRDimType::Angle) {
        LayoutAngular(m, scale);
    } else {
        const TZORLineText t = zor::PosBaseLinesText(
            GetPoint(5), GetPoint(6), fTextWidth, ascent, descent, TZORTextPos(GetStyle().fTextPos));
        fDrawText = t.DrawPos;
        fPrintText = t.PrintPos;
        fTextAngle = t.Angle;
        SetBase(9, t.GapStart.X, t.GapStart.Y);
        SetBase(10, t.GapEnd.X, t.GapEnd.Y);
    }
    // Bounds are rebuilt so that they include the new text box.
    UpdateBounds();
}

void TZORBaseDim::LayoutAngular(const TZORTextMetrics& m, int32_t scale)
{
    const TZORPto &p7 = GetPoint(7), &p8 = GetPoint(8);
    TDraw2DArc arc;
    double cx = double(p8.X), cy = double(p8.Y);
    double r = TDraw2D::Distance(cx, cy, double(p7.X), double(p7.Y));
    // When no arc passes through the points, the centre falls back to point 8 and the radius to
    // its distance from point 7.
    if (AngleArc(arc)) {
        cx = arc.Cx;
        cy = arc.Cy;
        r = arc.R;
    }
    const double a = TDraw2D::NormalizeAngle(std::atan2(double(p7.Y) - cy, double(p7.X) - cx));
    const double height = double(int64_t(std::max(m.Ascent, 0)) + std::max(m.Descent, 0));
    // The text sits outside the arc, in the direction of point 7, at 0.6 text heights beyond the
    // radius. An ascent of 8 and a descent of 2 at scale 1 give 6 base units.
    const double offset = double(zor::Round(height * scale * AngularTextOffset));
    const TZORPto at = Pto(cx + std::cos(a) * (r + offset), cy + std::sin(a) * (r + offset));
    fDrawText = at;
    fPrintText = at;
    fTextAngle = 0.0f;
    SetBase(9, at.X, at.Y);
    // Both gap ends sit on the text point, so angular text leaves a gap of zero length, and it is
    // never rotated.
    SetBase(10, at.X, at.Y);
}

TZORRect TZORBaseDim::TextBox() const
{
    // The printed text's box: from its top-left corner along its reading direction and down.
    const double c = std::cos(fTextAngle), s = std::sin(fTextAngle);
    const double w = fTextWidth, h = fTextHeight;
    const double x = double(fPrintText.X), y = double(fPrintText.Y);
    const auto box = [](double px, double py) {
        const TZORPto p = Pto(px, py);
        return TZORRect { p.X, p.Y, p.X, p.Y };
    };
    // At angle 0 the corners are (x, y), (x + w, y), (x, y + h) and (x + w, y + h); for turned
    // text the result is the box that encloses them.
    return box(x, y)
        .United(box(x + c * w, y + s * w))
        .United(box(x - s * h, y + c * h))
        .United(box(x + c * w - s * h, y + s * w + c * h));
}

void TZORBaseDim::AfterRead()
{
    // Passes the read type through SetDimType, so a stored value past Angle becomes Horizontal.
    SetDimType(fDimType);
    TZORBaseItem::AfterRead();
}

TZORBaseDim::TCalcGuard::TCalcGuard(TZORBaseDim& dim)
    : fDim(dim)
    , fEntered(!dim.fCalculating)
{
    fDim.fCalculating = true;
}

TZORBaseDim::TCalcGuard::~TCalcGuard()
{
    if (fEntered)
        fDim.fCalculating = false;
}

TZRDimType TZORBaseDim::CalcDimPoints(const TZORBaseLabel* label, int64_t x1, int64_t y1, int64_t x2,
    int64_t y2, int64_t x3, int64_t y3, std::array<TZORPto, 6>& points)
{
    TZRDimType type = TZRDimType::Aligned;
    // The type follows where the third point lies. With p1 (0, 0) and p2 (1000, 500), through
    // (500, 800) is below both points, so the type is Horizontal. Through (1500, 200) is within
    // their y span but right of both, so it is Vertical. Through (500, 250) is inside both spans,
    // so it is Aligned. Coincident points always give Horizontal.
    if (y3 < std::min(y1, y2) || y3 > std::max(y1, y2) || (x1 == x2 && y1 == y2))
        type = TZRDimType::Horizontal;
    else if (x3 < std::min(x1, x2) || x3 > std::max(x1, x2))
        type = TZRDimType::Vertical;
    points = LinearPoints(
        label, label ? label->GetActiveDimStyle() : nullptr, type, { x1, y1 }, { x2, y2 }, { x3, y3 });
    return type;
}

std::array<TZORPto, 6> TZORBaseDim::LinearPoints(const TZORBaseLabel* label, const TZORDimStyle* style,
    TZRDimType type, const TZORPto& p1, const TZORPto& p2, const TZORPto& through)
{
    // Gap and extension lengths are scaled by 1000 and by the label's draw scale, taken as at
    // least 1; without a style both lengths are 0.
    const double scale = 1000.0 * (label ? std::max(label->Measure().GetDrawScale(), 1) : 1);
    const double gap = style ? double(style->fExtGap) * scale : 0.0;
    const double ext = style ? double(style->fExtSize) * scale : 0.0;

    // Horizontal puts the feet at the measured x and through's y; Vertical puts them at through's
    // x and the measured y.
    TZORPto foot1 { p1.X, through.Y }, foot2 { p2.X, through.Y };
    const double dx = double(p2.X - p1.X), dy = double(p2.Y - p1.Y);
    const double len = std::hypot(dx, dy);
    if (type == TZRDimType::Vertical) {
        foot1 = { through.X, p1.Y };
        foot2 = { through.X, p2.Y };
    } else if (type == TZRDimType::Aligned && len > 0.0) {
        // Aligned moves both points along the unit normal by through's signed distance from the
        // line. For p1 (0, 0), p2 (0, 1000) and through (300, 500), the normal is (-1, 0), d =
        // -300, and the feet are (300, 0) and (300, 1000). A zero-length line keeps the horizontal
        // feet.
        const double nx = -dy / len, ny = dx / len;
        const double d = double(through.X - p1.X) * nx + double(through.Y - p1.Y) * ny;
        foot1 = Pto(double(p1.X) + nx * d, double(p1.Y) + ny * d);
        foot2 = Pto(double(p2.X) + nx * d, double(p2.Y) + ny * d);
    }
    // Each extension line runs from its measured point toward the dimension line, leaving the
    // gap at the point and reaching past the line.
    std::array<TZORPto, 6> points;
    const auto extend = [&](const TZORPto& from, const TZORPto& foot, TZORPto& start, TZORPto& end) {
        const double ex = double(foot.X - from.X), ey = double(foot.Y - from.Y);
        const double el = std::hypot(ex, ey);
        const double ux = el > 0.0 ? ex / el : 0.0, uy = el > 0.0 ? ey / el : 0.0;
        // The start sits gap away from the measured point, and the end reaches ext past the foot.
        // When a point lies on its foot, the direction is zero and neither moves.
        start = Pto(double(from.X) + ux * gap, double(from.Y) + uy * gap);
        end = Pto(double(foot.X) + ux * ext, double(foot.Y) + uy * ext);
    };
    // Layout: 0 and 1 are the extension starts, 2 and 3 the feet at the dimension line's ends, and
    // 4 and 5 the extension ends.
    points[2] = foot1;
    points[3] = foot2;
    extend(p1, foot1, points[0], points[4]);
    extend(p2, foot2, points[1], points[5]);
    return points;
}

void TZORBaseDim::FollowMeasuredPoints()
{
    if (IsLinear() && GetPointsCount() >= 8) {
        const std::array<TZORPto, 6> derived
            = LinearPoints(fOwner, &GetStyle(), fDimType, GetPoint(1), GetPoint(2), GetPoint(5));
        for (size_t i = 0; i < derived.size(); ++i)
            SetBase(int32_t(i) + 3, derived[i].X, derived[i].Y);
        Update();
    }
    // The text is refreshed even when no points were derived.
    AssignText();
}

namespace {

// The roles of the eight points of the radius and diameter dimensions: the centre, the point
// on the circle in the measured direction, the one opposite, the leader's bend outside the
// circle, and the end of the text shelf.
enum class TRole : uint8_t { C, P, P2, Q, End };

struct TRadialForm {
    bool Outside; // the shelf starts at Q, 2·e2 long; otherwise at P, e1 long
    std::array<TRole, 8> Points;
};

using R = TRole;
// By dimension type, 3 to 6.
constexpr std::array<TRadialForm, 4> RadialForms { {
    { false, { R::C, R::P, R::P, R::End, R::C, R::P, R::P, R::End } },
    { true, { R::C, R::P, R::Q, R::End, R::C, R::P, R::P, R::End } },
    { false, { R::P, R::P2, R::P, R::End, R::P, R::P2, R::P2, R::End } },
    { true, { R::C, R::P, R::Q, R::End, R::C, R::P, R::P, R::End } },
} };

} // namespace

std::array<TZORPto, 8> TZORBaseDim::CalcRadialPoints(
    const TZORBaseLabel* label, TZRDimType type, int64_t cx, int64_t cy, int64_t r, float angle)
{
    // The type is clamped to the range Radius through DiameterOut and turned into an index from 0
    // to 3, so Radius picks the first form.
    const size_t form = size_t(std::clamp(int(type), int(TZRDimType::Radius), int(TZRDimType::DiameterOut)))
        - size_t(TZRDimType::Radius);
    const TRadialForm& f = RadialForms[form];
    const double a = angle;
    const TZORDimStyle* style = label ? label->GetActiveDimStyle() : nullptr;
    const double extSize = style ? double(style->fExtSize) : 0.0;
    // e1 is twice the extension size, scaled by 1000; e2 is the extension size scaled only by the
    // draw scale.
    const int64_t e1 = zor::Round(extSize * 2000.0);
    const int64_t e2 = zor::Round(extSize * (label ? std::max(label->Measure().GetDrawScale(), 1) : 1));
    // The shelf runs right when the measured direction has cos ≥ 0, which includes straight up and
    // down, and runs left otherwise: at angle π it runs left.
    const double sign = std::cos(a) >= 0.0 ? 1.0 : -1.0;
    const auto polar = [a](const TZORPto& from, double d) {
        return Pto(double(from.X) + double(zor::Round(d * std::cos(a))),
            double(from.Y) + double(zor::Round(d * std::sin(a))));
    };
    const TZORPto centre { cx, cy };
    const TZORPto p = polar(centre, double(r));
    // A negative distance gives the point on the circle opposite p.
    const TZORPto p2 = polar(centre, -double(r));
    const TZORPto q = polar(p, double(e2));
    const TZORPto& from = f.Outside ? q : p;
    const TZORPto end = Pto(double(from.X) + sign * double(f.Outside ? 2 * e2 : e1), double(from.Y));
    const std::array<TZORPto, 5> byRole { centre, p, p2, q, end };
    std::array<TZORPto, 8> points;
    // Each of the eight points takes the point of its role from the form's table.
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = byRole[size_t(f.Points[i])];
    return points;
}
