/*
 * Turns drawing elements into straight and round edges and computes how a run of points or an arc
 * is trimmed, extended or offset against them. EdgesOf and EdgeOf build TZOREdge values. TrimRun
 * and ExtendRun cross each segment of a run with those edges through LineCrossings, and measure
 * positions as segment index plus parameter; RunNearest places the click on that same scale.
 * TrimArc and ExtendArc work the same way on angles, which Along measures from the arc's start in
 * its own sense. OffsetRun shifts every segment along its normal and joins neighbours where their
 * lines meet; all arithmetic stays in doubles until Rounded makes the final points.
 */
#include "Zor.Edges.h"

#include "Zor.F2d.h"
#include "Zor.Line.h"
#include "Zor.Utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace zor {

namespace {

// How close two parameters or angles count as one, and a crossing counts as at an end.
constexpr double Eps = 1e-9;

// The single rounding step every result point passes through; it rounds each coordinate on its own
// with Round.
TZORPto Rounded(double x, double y)
{
    return { Round(x), Round(y) };
}

// The direction from the centre (cx, cy) to p, computed with atan2 and passed through
// TDraw2D::NormalizeAngle, so it compares with arc starts on one scale.
double AngleOf(double cx, double cy, QPointF p)
{
    return TDraw2D::NormalizeAngle(std::atan2(p.y() - cy, p.x() - cx));
}

// How far along the arc, from its start in its own sense, the direction angle lies: 0 to 2π.
double Along(const TZORArcSpan& arc, double angle)
{
    // For a negative sweep the difference is reversed, so the distance is always counted in the
    // arc's own direction; e.g. Start 1, Sweep -0.5 and angle 0.7 give 0.3.
    return TDraw2D::NormalizeAngle(arc.Sweep >= 0.0 ? angle - arc.Start : arc.Start - angle);
}

// Segments and lines pass unchecked because the crossing functions already limit segments by their
// own parameter; only arcs need an angle test here.
bool OnArc(const TZOREdge& e, QPointF p)
{
    if (e.Kind != TZOREdge::TKind::Arc)
        return true;
    const double u = Along({ e.Start, e.Sweep }, AngleOf(e.Cx, e.Cy, p));
    // A point is kept when it lies within the sweep, or just under a full turn, which is the start
    // seen from the other side of the wrap (e.g. u = 2π − 1e-10).
    return u <= std::abs(e.Sweep) + Eps || u >= TwoPi - Eps;
}

bool IsRound(const TZOREdge& e)
{
    return e.Kind == TZOREdge::TKind::Circle || e.Kind == TZOREdge::TKind::Arc;
}

// The parameters t along the line through a and b where the edge crosses it.
std::vector<double> LineCrossings(QPointF a, QPointF b, const TZOREdge& e)
{
    std::vector<double> out;
    // Round edges are crossed as whole circles first, then the points outside an arc are dropped.
    if (IsRound(e)) {
        for (double t : TDraw2D::CrossLineCircle(a.x(), a.y(), b.x(), b.y(), e.Cx, e.Cy, e.R))
            if (OnArc(e, a + t * (b - a)))
                out.push_back(t);
        return out;
    }
    // t is the parameter on the line a→b and u the one on the edge A→B; a Line edge has no ends,
    // so any u counts, while a Segment needs u in [0, 1] with Eps of slack.
    double t = 0.0, u = 0.0;
    if (TDraw2D::CrossLines(a.x(), a.y(), b.x(), b.y(), e.A.x(), e.A.y(), e.B.x(), e.B.y(), t, u)
        && (e.Kind == TZOREdge::TKind::Line || (u >= -Eps && u <= 1.0 + Eps)))
        out.push_back(t);
    return out;
}

// The points where the edge crosses the circle (cx, cy, r).
std::vector<QPointF> CircleCrossings(double cx, double cy, double r, const TZOREdge& e)
{
    std::vector<QPointF> out;
    if (IsRound(e)) {
        for (QPointF p : TDraw2D::CrossCircles(cx, cy, r, e.Cx, e.Cy, e.R))
            if (OnArc(e, p))
                out.push_back(p);
        return out;
    }
    // Here t runs along the edge from A to B, so the same limit on t keeps a Segment's crossings
    // within its ends, and the points are rebuilt from t.
    for (double t : TDraw2D::CrossLineCircle(e.A.x(), e.A.y(), e.B.x(), e.B.y(), cx, cy, r))
        if (e.Kind == TZOREdge::TKind::Line || (t >= -Eps && t <= 1.0 + Eps))
            out.push_back(e.A + t * (e.B - e.A));
    return out;
}

// A run's position s = segment index + parameter on it.
TZORPto RunAt(std::span<const TZORPto> run, double s)
{
    // The segment index is clamped to [0, size − 2], so the run's last position lands on the final
    // segment with t = 1; e.g. a 3-point run at s = 2 gives i = 1, t = 1, which is run[2]. The run
    // needs at least two points.
    const size_t i = std::min(size_t(std::max(s, 0.0)), run.size() - 2);
    const double t = s - double(i);
    const QPointF a = zor::PointF(run[i]), b = zor::PointF(run[i + 1]);
    return Rounded(a.x() + t * (b.x() - a.x()), a.y() + t * (b.y() - a.y()));
}

std::vector<TZORPto> SubRun(std::span<const TZORPto> run, double from, double to)
{
    std::vector<TZORPto> out { RunAt(run, from) };
    // Copies the vertices strictly between the two positions; e.g. from 0.4 to 2.7 takes vertices
    // 1 and 2 between the two interpolated ends.
    for (size_t k = size_t(std::floor(from)) + 1; double(k) < to; ++k)
        out.push_back(run[k]);
    out.push_back(RunAt(run, to));
    return out;
}

// The position on the run nearest to p.
double RunNearest(std::span<const TZORPto> run, const TZORPto& p)
{
    // Projects the point onto each segment with the parameter clamped to [0, 1]; the strict
    // comparison keeps the earlier segment on a tie. A run of one point gives 0.
    double best = 0.0, bestDistance = INFINITY;
    for (size_t i = 0; i + 1 < run.size(); ++i) {
        const QPointF a = zor::PointF(run[i]), b = zor::PointF(run[i + 1]);
        const double t = std::clamp(
            TDraw2D::LineParameter(a.x(), a.y(), b.x(), b.y(), double(p.X), double(p.Y)), 0.0, 1.0);
        const QPointF q = a + t * (b - a);
        const double d = std::hypot(q.x() - double(p.X), q.y() - double(p.Y));
        if (d < bestDistance) {
            bestDistance = d;
            best = double(i) + t;
        }
    }
    return best;
}

// The nearest crossing below `at` and above it, each strictly inside (0, end).
struct TAround {
    // Either side is empty when no crossing lies there.
    std::optional<double> Lo, Hi;
};

TAround Around(const std::vector<double>& crossings, double at, double end)
{
    TAround r;
    for (double s : crossings) {
        // Crossings at the run's own ends, within Eps of 0 or of end, are skipped, so an end
        // resting on an edge is not a cut.
        if (s <= Eps || s >= end - Eps)
            continue;
        // A crossing within Eps of the click position counts on neither side.
        if (s < at - Eps && (!r.Lo || s > *r.Lo))
            r.Lo = s;
        if (s > at + Eps && (!r.Hi || s < *r.Hi))
            r.Hi = s;
    }
    return r;
}

std::vector<TZORPto> AllPoints(const TZORBaseItem& item)
{
    std::vector<TZORPto> out;
    // Points are numbered from 1 up to GetPointsCount.
    for (int32_t i = 1; i <= item.GetPointsCount(); ++i)
        out.push_back(item.GetPoint(i));
    return out;
}

} // namespace

std::vector<TZOREdge> EdgesOf(const TZORBaseItem& item)
{
    std::vector<TZOREdge> out;
    const auto segment = [&](const TZORPto& a, const TZORPto& b) {
        out.push_back({ .Kind = TZOREdge::TKind::Segment, .A = zor::PointF(a), .B = zor::PointF(b) });
    };
    switch (item.TypeCode()) {
    case TZORItemType::Line:
    case TZORItemType::ArrowLine:
    case TZORItemType::PolyLine:
    case TZORItemType::Polygon: {
        // A polygon takes all its points and adds a closing segment; lines and polylines take the
        // run RunOf gives.
        const std::vector<TZORPto> run
            = item.TypeCode() == TZORItemType::Polygon ? AllPoints(item) : RunOf(item);
        for (size_t i = 0; i + 1 < run.size(); ++i)
            segment(run[i], run[i + 1]);
        // The closing segment needs more than two points, so a two-point polygon is not drawn
        // twice over.
        if (item.TypeCode() == TZORItemType::Polygon && run.size() > 2)
            segment(run.back(), run.front());
        break;
    }
    case TZORItemType::Rectangle: {
        // Normalized bounds put the four corners in order around the rectangle.
        const TZORRect b = item.GetBounds().Normalized();
        const TZORPto c[4]
            = { { b.Left, b.Top }, { b.Right, b.Top }, { b.Right, b.Bottom }, { b.Left, b.Bottom } };
        for (int i = 0; i < 4; ++i)
            segment(c[i], c[(i + 1) % 4]);
        break;
    }
    case TZORItemType::Circle: {
        const TZORPto a = item.GetPoint(1), b = item.GetPoint(2);
        // Points 1 and 2 are taken as opposite corners of the circle's box; the radius comes from
        // its width alone.
        out.push_back({ .Kind = TZOREdge::TKind::Circle,
            .Cx = (double(a.X) + double(b.X)) / 2.0,
            .Cy = (double(a.Y) + double(b.Y)) / 2.0,
            .R = std::abs(double(b.X) - double(a.X)) / 2.0 });
        break;
    }
    case TZORItemType::Arc:
        // An item of this kind that is not a TZORBaseArc gives no edge.
        if (const auto* arc = dynamic_cast<const TZORBaseArc*>(&item))
            out.push_back({ .Kind = TZOREdge::TKind::Arc,
                .Cx = double(arc->GetBaseCenterX()),
                .Cy = double(arc->GetBaseCenterY()),
                .R = double(arc->GetBaseRadio()),
                .Start = arc->GetAngleStart(),
                .Sweep = arc->GetAngleSweep() });
        break;
    default:
        break;
    }
    return out;
}

TZOREdge EdgeOf(const TZORRefLine& line)
{
    // A reference line becomes an edge without ends.
    return { .Kind = TZOREdge::TKind::Line, .A = zor::PointF(line.P1), .B = zor::PointF(line.P2) };
}

std::vector<TZORPto> RunOf(const TZORBaseItem& item)
{
    switch (item.TypeCode()) {
    case TZORItemType::Line:
    case TZORItemType::ArrowLine:
        return { item.GetPoint(1), item.GetPoint(2) };
    case TZORItemType::PolyLine:
        return AllPoints(item);
    default:
        return {};
    }
}

std::optional<std::vector<std::vector<TZORPto>>> TrimRun(
    std::span<const TZORPto> run, std::span<const TZOREdge> edges, const TZORPto& click)
{
    if (run.size() < 2)
        return std::nullopt;
    std::vector<double> crossings;
    // Each crossing is stored as segment index plus clamped parameter. A crossing at a shared
    // vertex can be stored twice, once per segment, which Around tolerates since it keeps only the
    // nearest on each side.
    for (size_t i = 0; i + 1 < run.size(); ++i)
        for (const TZOREdge& e : edges)
            for (double t : LineCrossings(zor::PointF(run[i]), zor::PointF(run[i + 1]), e))
                if (t >= -Eps && t <= 1.0 + Eps)
                    crossings.push_back(double(i) + std::clamp(t, 0.0, 1.0));
    const double end = double(run.size() - 1);
    const TAround around = Around(crossings, RunNearest(run, click), end);
    if (!around.Lo && !around.Hi)
        return std::nullopt;
    std::vector<std::vector<TZORPto>> pieces;
    // The part between the two crossings, under the click, is dropped; e.g. a 3-point run crossed
    // at 0.5 and 1.5 with the click at 1.0 keeps [0, 0.5] and [1.5, 2].
    if (around.Lo)
        pieces.push_back(SubRun(run, 0.0, *around.Lo));
    if (around.Hi)
        pieces.push_back(SubRun(run, *around.Hi, end));
    return pieces;
}

std::optional<std::vector<TZORPto>> ExtendRun(
    std::span<const TZORPto> run, std::span<const TZOREdge> edges, const TZORPto& click)
{
    if (run.size() < 2)
        return std::nullopt;
    // The half is chosen by position, not by length: on a 4-point run (end 3) a click at 1.5 or
    // beyond picks the last point.
    const bool atEnd = RunNearest(run, click) >= double(run.size() - 1) / 2.0;
    // tip is the end that moves; before is its neighbour, which fixes the direction of the
    // extension.
    const size_t tip = atEnd ? run.size() - 1 : 0, before = atEnd ? run.size() - 2 : 1;
    const QPointF a = zor::PointF(run[before]), b = zor::PointF(run[tip]);
    // A zero-length end segment has no direction to extend along.
    if (a == b)
        return std::nullopt;
    std::optional<double> nearest;
    for (const TZOREdge& e : edges)
        for (double t : LineCrossings(a, b, e))
            if (t > 1.0 + Eps && (!nearest || t < *nearest))
                nearest = t;
    if (!nearest)
        return std::nullopt;
    std::vector<TZORPto> out(run.begin(), run.end());
    // Only the tip moves, to a + t·(b − a); every other point stays.
    out[tip] = Rounded(a.x() + *nearest * (b.x() - a.x()), a.y() + *nearest * (b.y() - a.y()));
    return out;
}

std::optional<std::vector<TZORArcSpan>> TrimArc(double cx, double cy, double r, TZORArcSpan arc, bool whole,
    std::span<const TZOREdge> edges, const TZORPto& click)
{
    const double clickAngle = AngleOf(cx, cy, zor::PointF(click));
    // A whole circle becomes an arc starting at the click, so the click sits at position 0 and
    // every crossing is measured forward from it.
    if (whole)
        arc = { clickAngle, TwoPi };
    const double sweep = std::abs(arc.Sweep), sign = arc.Sweep >= 0.0 ? 1.0 : -1.0;
    std::vector<double> crossings;
    for (const TZOREdge& e : edges)
        for (QPointF p : CircleCrossings(cx, cy, r, e))
            crossings.push_back(Along(arc, AngleOf(cx, cy, p)));
    if (whole) {
        // The piece under the click goes from the crossing before it to the one after it.
        double first = INFINITY, last = -INFINITY;
        for (double u : crossings)
            if (u > Eps && u < TwoPi - Eps) {
                first = std::min(first, u);
                last = std::max(last, u);
            }
        if (!(last - first > Eps))
            return std::nullopt;
        // The kept arc runs from the first crossing after the click to the last one; e.g.
        // crossings at 1 and 4 keep the arc starting at clickAngle + 1 with sweep 3. Fewer than
        // two distinct crossings give nothing.
        return std::vector<TZORArcSpan> { { clickAngle + first, last - first } };
    }
    double at = Along(arc, clickAngle);
    if (at > sweep) // beyond the arc: the nearer end
        at = at - sweep < TwoPi - at ? sweep : 0.0;
    const TAround around = Around(crossings, at, sweep);
    if (!around.Lo && !around.Hi)
        return std::nullopt;
    std::vector<TZORArcSpan> pieces;
    // The sign puts the pieces back in the arc's own direction; e.g. Start 0, Sweep -3 and
    // crossings 1 and 2 keep {0, -1} and {-2, -1}.
    if (around.Lo)
        pieces.push_back({ arc.Start, sign * *around.Lo });
    if (around.Hi)
        pieces.push_back({ arc.Start + sign * *around.Hi, sign * (sweep - *around.Hi) });
    return pieces;
}

std::optional<TZORArcSpan> ExtendArc(
    double cx, double cy, double r, TZORArcSpan arc, std::span<const TZOREdge> edges, const TZORPto& click)
{
    const double sweep = std::abs(arc.Sweep), sign = arc.Sweep >= 0.0 ? 1.0 : -1.0;
    const auto onCircle
        = [&](double angle) { return QPointF(cx + r * std::cos(angle), cy + r * std::sin(angle)); };
    const QPointF p = zor::PointF(click), s = onCircle(arc.Start), e = onCircle(arc.Start + arc.Sweep);
    // The end whose point is nearer to the click is extended; a tie picks the end.
    const bool atEnd = std::hypot(p.x() - e.x(), p.y() - e.y()) <= std::hypot(p.x() - s.x(), p.y() - s.y());
    std::optional<double> nearest; // how much longer the arc gets
    for (const TZOREdge& edge : edges)
        for (QPointF q : CircleCrossings(cx, cy, r, edge)) {
            const double u = Along(arc, AngleOf(cx, cy, q));
            // At the end the growth is how far past the sweep the crossing lies, negative for
            // crossings inside the arc; at the start it is how far back before the start.
            const double more = atEnd ? u - sweep : TDraw2D::NormalizeAngle(TwoPi - u);
            // The grown sweep must stay under a full turn, so extending never closes the arc into
            // a circle.
            if (more > Eps && sweep + more < TwoPi - Eps && (!nearest || more < *nearest))
                nearest = more;
        }
    if (!nearest)
        return std::nullopt;
    if (atEnd)
        return TZORArcSpan { arc.Start, sign * (sweep + *nearest) };
    // Extending the start moves it back against the arc's sense by the same amount the sweep
    // grows.
    return TZORArcSpan { arc.Start - sign * *nearest, sign * (sweep + *nearest) };
}

std::vector<TZORPto> OffsetRun(
    std::span<const TZORPto> points, double distance, const TZORPto& side, bool closed)
{
    // Repeated neighbouring points are dropped so that no segment has zero length, which would
    // divide by zero in the normal below.
    std::vector<QPointF> run;
    for (const TZORPto& p : points)
        if (run.empty() || run.back() != zor::PointF(p))
            run.push_back(zor::PointF(p));
    // A closed run that repeats its first point at the end drops the repeat; the closing segment
    // is added by index instead.
    if (closed && run.size() > 2 && run.back() == run.front())
        run.pop_back();
    if (run.size() < 2)
        return {};
    // A closed run of more than two points has as many segments as points, the last one wrapping
    // to the first.
    const size_t segments = closed && run.size() > 2 ? run.size() : run.size() - 1;
    // The side: that of the segment nearest to the point.
    const std::vector<TZORPto> asRun = [&] {
        std::vector<TZORPto> r;
        for (QPointF q : run)
            r.push_back(Rounded(q.x(), q.y()));
        if (segments == run.size())
            r.push_back(r.front());
        return r;
    }();
    // The position is floored to a segment index and capped, since the run's last position maps
    // past the final segment.
    const size_t near = std::min(size_t(RunNearest(asRun, side)), segments - 1);
    const QPointF na = run[near], nb = run[(near + 1) % run.size()];
    // The sign of this cross product tells on which side of the nearest segment the point lies:
    // for a segment running towards +x, a point with greater Y gives cross > 0 and d = +distance,
    // which moves the segment towards greater Y. A point on the line counts as positive.
    const double cross
        = (nb.x() - na.x()) * (double(side.Y) - na.y()) - (nb.y() - na.y()) * (double(side.X) - na.x());
    const double d = cross >= 0.0 ? distance : -distance;
    // Each segment moved along its normal (to the right of its direction on screen for d > 0).
    std::vector<std::pair<QPointF, QPointF>> moved;
    for (size_t i = 0; i < segments; ++i) {
        const QPointF a = run[i], b = run[(i + 1) % run.size()];
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        const QPointF n(-(b.y() - a.y()) / len * d, (b.x() - a.x()) / len * d);
        moved.emplace_back(a + n, b + n);
    }
    // Corners are where the infinite lines through two moved segments meet; when IntersectLines
    // reports no point, the end of the first moved segment stands in.
    const auto corner = [&](size_t i, size_t j) {
        QPointF p;
        const auto& [a, b] = moved[i];
        const auto& [c, e] = moved[j];
        return TDraw2D::IntersectLines(
                   a.x(), a.y(), b.x(), b.y(), c.x(), c.y(), e.x(), e.y(), false, false, p)
            ? p
            : b;
    };
    std::vector<TZORPto> out;
    const auto put = [&](QPointF p) { out.push_back(Rounded(p.x(), p.y())); };
    if (segments == run.size()) {
        // Each vertex of a closed run is where the segment ending at it meets the one starting
        // there, so the output has as many points as the input.
        for (size_t i = 0; i < segments; ++i)
            put(corner((i + segments - 1) % segments, i));
        return out;
    }
    // An open run's ends have only one segment each and are simply moved along its normal.
    put(moved.front().first);
    for (size_t i = 1; i < segments; ++i)
        put(corner(i - 1, i));
    put(moved.back().second);
    return out;
}

} // namespace zor
