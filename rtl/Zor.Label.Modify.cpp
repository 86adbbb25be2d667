// The tools that work on existing elements: trim, reference line, extend and offset; the radius
// and diameter dimensions, which measure a circle or an arc; and the label's reference lines.
#include "Zor.Edges.h"
#include "Zor.Edit.h"
#include "Zor.F2d.h"
#include "Zor.Json.h"
#include "Zor.Label.h"
#include "Zor.Line.h"
#include "Zor.Stream.h"
#include "Zor.Utils.h"
#include "Zor.Version.h"

#include <algorithm>
#include <cmath>

using namespace zor;

namespace {

// The circle of a circle or an arc element; false for any other kind.
bool RoundOf(const TZORBaseItem& item, double& cx, double& cy, double& r)
{
    // Only an element whose edge list is one edge, neither a segment nor an infinite line, counts
    // as round; on false, cx, cy and r are left as they were.
    const std::vector<TZOREdge> edges = EdgesOf(item);
    if (edges.size() != 1 || edges[0].Kind == TZOREdge::TKind::Segment
        || edges[0].Kind == TZOREdge::TKind::Line)
        return false;
    cx = edges[0].Cx;
    cy = edges[0].Cy;
    r = edges[0].R;
    return true;
}

// The distance from p to what the element draws, for an element the offset tool copies.
double DistanceTo(const TZORBaseItem& item, const TZORPto& p)
{
    // Starts at infinity, so an element with no edges, or only Line edges, gives INFINITY; each
    // edge can only lower it.
    double best = INFINITY;
    const double x = double(p.X), y = double(p.Y);
    for (const TZOREdge& e : EdgesOf(item)) {
        if (e.Kind == TZOREdge::TKind::Segment) {
            // The parameter is clamped to 0..1, so q is the closest point on the segment itself,
            // and is its end when the projection falls past it.
            const double t
                = std::clamp(TDraw2D::LineParameter(e.A.x(), e.A.y(), e.B.x(), e.B.y(), x, y), 0.0, 1.0);
            const QPointF q = e.A + t * (e.B - e.A);
            best = std::min(best, std::hypot(q.x() - x, q.y() - y));
        } else if (e.Kind != TZOREdge::TKind::Line) {
            // The distance to the whole circle, |distance to centre − R|; an arc's angle span is
            // not looked at. Example: centre (0, 0), R 10, p (3, 4) gives |5 − 10| = 5.
            best = std::min(best, std::abs(std::hypot(x - e.Cx, y - e.Cy) - e.R));
        }
    }
    return best;
}

// The ends of the line through p1 and p2 on the edges of the box (0, 0)–(w, h); false when the
// line misses it.
bool AcrossBox(const TZORPto& p1, const TZORPto& p2, double w, double h, TZORPto& a, TZORPto& b)
{
    // The line is p1 + t·(p2 − p1) for every t; lo and hi narrow to the t range that lies inside
    // the box on both axes.
    const double dx = double(p2.X - p1.X), dy = double(p2.Y - p1.Y);
    double lo = -INFINITY, hi = INFINITY;
    const auto clip = [&](double from, double d, double max) {
        // With no movement on this axis the line is parallel to that pair of sides, so it meets
        // the box only if its fixed coordinate lies within 0..max.
        if (d == 0.0)
            return from >= 0.0 && from <= max;
        // The t values where the line crosses the two sides of this axis; min and max order them
        // for either sign of d. Example: from 20, d 10, max 100 gives t1 −2 and t2 8.
        const double t1 = (0.0 - from) / d, t2 = (max - from) / d;
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
        return true;
    };
    // Equal points give no direction. lo > hi means the ranges from the two axes do not overlap,
    // so the line passes the box by.
    if ((dx == 0.0 && dy == 0.0) || !clip(double(p1.X), dx, w) || !clip(double(p1.Y), dy, h) || lo > hi)
        return false;
    // Ends are rounded to whole units. Example: box 100×50 with p1 (20, 10) and p2 (30, 10): dy is
    // 0 and y 10 is inside, t runs −2..8, so a is (0, 10) and b is (100, 10).
    a = { Round(double(p1.X) + lo * dx), Round(double(p1.Y) + lo * dy) };
    b = { Round(double(p1.X) + hi * dx), Round(double(p1.Y) + hi * dy) };
    return true;
}

} // namespace

// --- Reference lines ---

const TZORRefLine* TZORBaseLabel::GetRefLine(int32_t i) const
{
    // Indexes are 1-based. An index out of range gives null, which DeleteRefLine uses as its range
    // check.
    return i >= 1 && i <= GetRefLinesCount() ? &fRefLines[size_t(i - 1)] : nullptr;
}

bool TZORBaseLabel::AddRefLine(const TZORPto& p1, const TZORPto& p2)
{
    // The area is the paper size times the draw scale, and the scale is never taken below 1.
    const double scale = std::max(fMeasure.GetDrawScale(), 1);
    TZORRefLine line;
    // The stored line is the chord across the whole paper, not the two given points. When the line
    // misses the paper, or the points are equal, nothing changes and no undo step is made.
    if (!AcrossBox(p1, p2, double(fMeasure.GetSize(TZORSizeKind::PaperWidth)) * scale,
            double(fMeasure.GetSize(TZORSizeKind::PaperHeight)) * scale, line.P1, line.P2))
        return false;
    // The undo step and the update are made before the list changes and live until the method
    // returns, around the change.
    TZORUndoStep step(*this);
    const TZORUpdate update(*this);
    fRefLines.push_back(line);
    Notify(TZRChange::Redraw);
    return true;
}

bool TZORBaseLabel::DeleteRefLine(int32_t i)
{
    if (!GetRefLine(i))
        return false;
    TZORUndoStep step(*this);
    const TZORUpdate update(*this);
    // The index was range-checked by GetRefLine above; i − 1 turns it 0-based.
    fRefLines.erase(fRefLines.begin() + (i - 1));
    Notify(TZRChange::Redraw);
    return true;
}

int32_t TZORBaseLabel::RefLineAt(int64_t x, int64_t y, int32_t tol) const
{
    // Searches from last to first, so the newest of overlapping lines wins. Returns the 1-based
    // index, or 0 when no line is near.
    for (int32_t i = GetRefLinesCount(); i >= 1; --i) {
        const TZORRefLine& l = fRefLines[size_t(i - 1)];
        const double dx = double(l.P2.X - l.P1.X), dy = double(l.P2.Y - l.P1.Y);
        const double len = std::hypot(dx, dy);
        // The perpendicular distance to the infinite line, as a cross product over the length; a
        // zero-length line never matches. Example: line (0, 0)–(10, 0) and point (5, 3) give |5·0
        // − 3·10| / 10 = 3.
        if (len > 0.0 && std::abs((double(x - l.P1.X) * dy - double(y - l.P1.Y) * dx) / len) <= double(tol))
            return i;
    }
    return 0;
}

void TZORBaseLabel::WriteRefLines(TBinaryWriter& w) const
{
    // A count, then four int64 values per line; ReadRefLines reads them back in the same order.
    w.WriteInt32(GetRefLinesCount());
    for (const TZORRefLine& l : fRefLines)
        for (int64_t v : { l.P1.X, l.P1.Y, l.P2.X, l.P2.Y })
            w.WriteInt64(v);
}

std::vector<TZORRefLine> TZORBaseLabel::ReadRefLines(TBinaryReader& r) const
{
    std::vector<TZORRefLine> lines;
    // Files older than ZORRefLinesVersion have no section here, so nothing is taken from the
    // stream.
    if (fFileVersion < ZORRefLinesVersion)
        return lines;
    // 32 bytes is one record: four 8-byte values.
    const int32_t n = r.ReadCount(INT32_MAX, 32);
    for (int32_t i = 0; i < n; ++i) {
        TZORRefLine l;
        for (int64_t* v : { &l.P1.X, &l.P1.Y, &l.P2.X, &l.P2.Y })
            *v = r.ReadInt64();
        lines.push_back(l);
    }
    // Returned rather than assigned, so ReadData can keep the current lines until the whole read
    // has succeeded.
    return lines;
}

void TZORBaseLabel::PutRefLines(TJsonObject& o) const
{
    // The array is written even when there are no lines.
    TJsonArray a = o.NewA("RefLines");
    for (const TZORRefLine& l : fRefLines) {
        TJsonObject e = a.AddObject();
        e.SetL("X1", l.P1.X);
        e.SetL("Y1", l.P1.Y);
        e.SetL("X2", l.P2.X);
        e.SetL("Y2", l.P2.Y);
    }
}

void TZORBaseLabel::GetRefLines(const TJsonObject& o)
{
    // Cleared first, so JSON without "RefLines" leaves the label with none.
    fRefLines.clear();
    if (!o.Contains("RefLines"))
        return;
    const TJsonArray a = o.A("RefLines");
    for (int i = 0; i < a.Count(); ++i) {
        const TJsonObject e = a.O(i);
        // Values are taken as stored; they are not clipped to the paper as AddRefLine does.
        fRefLines.push_back({ { e.L("X1"), e.L("Y1") }, { e.L("X2"), e.L("Y2") } });
    }
}

// --- Trim, reference line, extend, offset ---

void TZORBaseLabel::ModifyPress(int64_t x, int64_t y, int32_t tol)
{
    // Reference lines take two presses. Trim and extend first pick the cutting edges, then
    // targets. Any other action goes to the offset tool.
    const int32_t action = TAct::fCurAction, state = TAct::fCurState;
    switch (action) {
    case acRefLine:
        // The first press stores the start. The second makes the line and goes back to stRef1
        // whether or not AddRefLine accepted it.
        if (state == stRef1) {
            TAct::AddPoint(x, y);
            TAct::SetState(stRef2);
        } else {
            const TZORPto from = TAct::Points().front();
            TAct::ClearPoints();
            TAct::SetState(stRef1);
            AddRefLine(from, { x, y });
        }
        Notify(TZRChange::Tool);
        break;
    case acTrim:
    case acExtend:
        // Until a boundary is picked a miss leaves the state unchanged. After that every press is
        // a target, cut or extended against the same edges, since TrimOrExtend does not change the
        // state.
        if (state == stRef1 || state == stRef2) {
            if (PickEdges(x, y, tol)) {
                TAct::SetState(action == acTrim ? stTrimTarget : stExtendTarget);
                Notify(TZRChange::Tool);
            }
        } else {
            TrimOrExtend(x, y, tol);
        }
        break;
    default:
        OffsetPress(x, y, tol);
        break;
    }
}

bool TZORBaseLabel::PickEdges(int64_t x, int64_t y, int32_t tol)
{
    // An element at the spot wins over a reference line. A reference line is stored as its negated
    // 1-based index, so both share one id list and TrimOrExtend tells them apart by sign.
    if (TZORBaseItem* item = ItemAt(x, y, tol); item && !EdgesOf(*item).empty()) {
        // Replaces any earlier pick: there is one boundary at a time.
        fEdit->Edges = { item->GetID() };
        return true;
    }
    if (const int32_t line = RefLineAt(x, y, tol)) {
        fEdit->Edges = { -line };
        return true;
    }
    return false;
}

bool TZORBaseLabel::TrimOrExtend(int64_t x, int64_t y, int32_t tol)
{
    TZORBaseItem* target = ItemAt(x, y, tol);
    if (!target)
        return false;
    std::vector<TZOREdge> edges;
    // Ids no longer found are skipped, and the target is left out so it never cuts itself.
    for (int32_t id : fEdit->Edges) {
        if (id < 0) {
            if (const TZORRefLine* line = GetRefLine(-id))
                edges.push_back(EdgeOf(*line));
        } else if (const TZORBaseItem* item = SearchItem(id); item && item != target) {
            const std::vector<TZOREdge> own = EdgesOf(*item);
            edges.insert(edges.end(), own.begin(), own.end());
        }
    }
    const bool trim = TAct::fCurAction == acTrim;
    const TZORPto click { x, y };
    auto* arc = dynamic_cast<TZORBaseArc*>(target);
    double cx = 0.0, cy = 0.0, r = 0.0;
    const bool round = RoundOf(*target, cx, cy, r);
    // A target with a point run is treated as a run. Otherwise, if it is round, it is treated as a
    // circle or an arc.
    const std::vector<TZORPto> run = RunOf(*target);

    // What the target becomes: runs of points, or arcs of its circle.
    std::vector<std::vector<TZORPto>> runs;
    std::vector<TZORArcSpan> arcs;
    if (!run.empty()) {
        if (trim) {
            // An empty optional means no change, and runs stays empty.
            if (auto pieces = TrimRun(run, edges, click))
                runs = std::move(*pieces);
        } else if (auto longer = ExtendRun(run, edges, click)) {
            runs = { std::move(*longer) };
        }
    } else if (round) {
        // A full circle gets a default span, and !arc tells TrimArc that the curve is closed.
        const TZORArcSpan span
            = arc ? TZORArcSpan { arc->GetAngleStart(), arc->GetAngleSweep() } : TZORArcSpan {};
        if (trim) {
            if (auto pieces = TrimArc(cx, cy, r, span, !arc, edges, click))
                arcs = std::move(*pieces);
        } else if (arc) {
            if (auto longer = ExtendArc(cx, cy, r, span, edges, click))
                arcs = { *longer };
        }
    }
    // Nothing changed: no undo step is made.
    if (runs.empty() && arcs.empty())
        return false;

    TZORUndoStep step(*this);
    const TZORUpdate update(*this);
    if (!runs.empty()) {
        // The first piece reuses the target and keeps its id. Each further piece is a copy of the
        // already reshaped target, given its own points.
        target->AssignPoints(runs.front());
        target->Update();
        for (size_t i = 1; i < runs.size(); ++i)
            CopyOf(*target, runs[i]);
    } else {
        // Rounded once, so every piece shares the same centre and radius.
        const int64_t icx = Round(cx), icy = Round(cy), ir = Round(r);
        TZORBaseItem* first = target;
        if (!arc) {
            // A trimmed circle becomes an arc with the circle's look.
            first = Create(int32_t(TZORItemType::Arc), {}, [&](TZORBaseItem& made) {
                made.SetLayerIndex(target->GetLayerIndex());
                made.SetColor(target->GetColor());
                made.SetPenWidth(target->GetPenWidth());
            });
            DeleteItem(target);
        }
        // The pieces are set only when the first element is an arc.
        auto* a = dynamic_cast<TZORBaseArc*>(first);
        if (a)
            a->SetArc(icx, icy, ir, arcs.front().Start, arcs.front().Sweep);
        // Copies are made with no points, so SetArc alone gives each its geometry.
        for (size_t i = 1; a && i < arcs.size(); ++i)
            if (auto* more = dynamic_cast<TZORBaseArc*>(CopyOf(*a, {})))
                more->SetArc(icx, icy, ir, arcs[i].Start, arcs[i].Sweep);
    }
    Notify(TZRChange::Redraw);
    return true;
}

TZORBaseItem* TZORBaseLabel::CopyOf(const TZORBaseItem& item, std::span<const TZORPto> points)
{
    // The copy is made by writing the element out and reading it back as a paste, so it gets every
    // stored property; ReadItem also adds it to the label.
    QByteArray bytes;
    {
        TBinaryWriter w(&bytes);
        item.Write(w);
    }
    TBinaryReader r(bytes);
    TZORBaseItem* copy = ReadItem(r, ZORFileVersion, TZORReadType::Paste);
    if (copy && !points.empty()) {
        copy->AssignPoints(points);
        copy->Update();
    }
    return copy;
}

void TZORBaseLabel::OffsetPress(int64_t x, int64_t y, int32_t tol)
{
    TZOREditState& e = *fEdit;
    switch (TAct::fCurState) {
    case stRef1:
        // The element to copy: any kind with straight or round edges.
        if (TZORBaseItem* item = ItemAt(x, y, tol); item && !EdgesOf(*item).empty()) {
            e.PickedID = item->GetID();
            TAct::SetState(stDistance);
            Notify(TZRChange::Action);
        }
        return;
    case stDistance:
        // The typed distance comes as a press at (0, 0) followed by one at (distance, 0); any
        // other press is a point the copy passes through.
        if (!e.DistanceTyped && x == 0 && y == 0 && tol == 0) {
            e.DistanceTyped = true;
            return;
        }
        if (e.DistanceTyped) {
            e.DistanceTyped = false;
            // A distance that is not positive is dropped, and the tool stays in stDistance.
            if (x > 0) {
                e.Distance = x;
                TAct::SetState(stSide);
                Notify(TZRChange::Tool);
            }
            return;
        }
        // A press sets the distance from the element and falls through to make the copy at once,
        // passing through that point. Example: an element along the x axis and a press at (5, 7)
        // give distance 7.
        if (const TZORBaseItem* item = SearchItem(e.PickedID))
            e.Distance = Round(DistanceTo(*item, { x, y }));
        [[fallthrough]];
    case stSide:
        break;
    default:
        return;
    }
    TZORBaseItem* item = SearchItem(e.PickedID);
    // Also stops when the element has gone, or the press lay on it (distance 0).
    if (!item || e.Distance <= 0)
        return;
    const TZORPto side { x, y };
    const double d = double(e.Distance);
    TZORUndoStep step(*this);
    const TZORUpdate update(*this);
    double cx = 0.0, cy = 0.0, r = 0.0;
    if (auto* arc = dynamic_cast<TZORBaseArc*>(item)) {
        RoundOf(*arc, cx, cy, r);
        // A press inside the circle shrinks it, one outside grows it. Example: r 50 and d 10: a
        // press 30 from the centre gives 40, one 70 from it gives 60.
        const double nr = std::hypot(double(x) - cx, double(y) - cy) < r ? r - d : r + d;
        // A copy whose circle would reach beyond the largest coordinates is not made.
        if (nr > 0.0 && TZORBaseArc::Fits(Round(cx), Round(cy), Round(nr)))
            if (auto* copy = dynamic_cast<TZORBaseArc*>(CopyOf(*arc, {})))
                copy->SetArc(Round(cx), Round(cy), Round(nr), arc->GetAngleStart(), arc->GetAngleSweep());
    } else if (RoundOf(*item, cx, cy, r)) {
        // The circle's copy is given by the bounding box of the new circle. An inner copy with d ≥
        // r is not made.
        const double nr = std::hypot(double(x) - cx, double(y) - cy) < r ? r - d : r + d;
        if (nr > 0.0) {
            const std::array<TZORPto, 2> box { TZORPto { Round(cx - nr), Round(cy - nr) },
                TZORPto { Round(cx + nr), Round(cy + nr) } };
            CopyOf(*item, box);
        }
    } else if (item->TypeCode() == TZORItemType::Rectangle) {
        // A press strictly inside shrinks each side by the distance, any other press grows it.
        // Example: 0..100 × 0..40 with d 30 from inside gives a height of 40 − 60, so no copy is
        // made.
        const TZORRect b = item->GetBounds().Normalized();
        const bool inside = x > b.Left && x < b.Right && y > b.Top && y < b.Bottom;
        const int64_t g = inside ? -e.Distance : e.Distance;
        if (b.Right - b.Left + 2 * g > 0 && b.Bottom - b.Top + 2 * g > 0) {
            const std::array<TZORPto, 2> box { TZORPto { b.Left - g, b.Top - g },
                TZORPto { b.Right + g, b.Bottom + g } };
            CopyOf(*item, box);
        }
    } else {
        const bool closed = item->TypeCode() == TZORItemType::Polygon;
        std::vector<TZORPto> run = RunOf(*item);
        if (closed)
            for (int32_t i = 1; i <= item->GetPointsCount(); ++i)
                run.push_back(item->GetPoint(i));
        // OffsetRun moves the run by d toward side; an empty result means no copy.
        const std::vector<TZORPto> moved = OffsetRun(run, d, side, closed);
        if (!moved.empty())
            CopyOf(*item, moved);
    }
    Notify(TZRChange::Redraw);
    // The next element to copy.
    e.PickedID = 0;
    e.Distance = 0;
    TAct::SetState(stRef1);
    Notify(TZRChange::Tool);
}

// --- Radius and diameter dimensions ---

void TZORBaseLabel::RadialPress(int64_t x, int64_t y, int32_t tol)
{
    TZOREditState& e = *fEdit;
    // The first press picks a circle or an arc and stores its centre as the first point. The next
    // press sets the dimension's direction.
    if (TAct::fCurState == stFirst) {
        double cx = 0.0, cy = 0.0, r = 0.0;
        TZORBaseItem* item = ItemAt(x, y, tol);
        if (!item || !RoundOf(*item, cx, cy, r))
            return;
        e.PickedID = item->GetID();
        TAct::AddPoint(Round(cx), Round(cy));
        TAct::SetState(stSecond);
        Notify(TZRChange::Tool);
        return;
    }
    // The picked element is looked up again by id, since it may have been removed between presses.
    const TZORBaseItem* item = SearchItem(e.PickedID);
    double cx = 0.0, cy = 0.0, r = 0.0;
    if (!item || !RoundOf(*item, cx, cy, r))
        return;
    static constexpr TZRDimType Types[]
        = { TZRDimType::Radius, TZRDimType::RadiusOut, TZRDimType::Diameter, TZRDimType::DiameterOut };
    const int32_t action = TAct::fCurAction;
    // action − acDimRadius picks one of the four types in the table's order.
    const TZRDimType type = Types[action - acDimRadius];
    // The press's angle, in radians, as seen from the centre; a press straight to the right gives
    // 0.
    const float angle = float(std::atan2(double(y) - cy, double(x) - cx));
    const std::array<TZORPto, 8> points
        = TZORBaseDim::CalcRadialPoints(this, type, Round(cx), Round(cy), Round(r), angle);
    TZORUndoStep step(*this);
    Create(int32_t(TZORItemType::Dim), points, [type](TZORBaseItem& made) {
        auto& dim = dynamic_cast<TZORBaseDim&>(made);
        dim.SetDimType(type);
        dim.AssignText();
    });
    EndCreation();
    // Set again after EndCreation so that the same dimension tool takes the next press.
    TAct::SetCurAction(action);
    Notify(TZRChange::Tool);
    Notify(TZRChange::Redraw);
}
