/*
 * Finds the point a moving pointer snaps to among a label's viewable elements, and thins out mouse
 * moves. SearchSnap tries each enabled snap kind in a fixed order and stops at the first one for
 * which SearchPoint finds a point within the tolerance. SearchPoint gathers candidate points
 * element by element through the helpers below and keeps the nearest, which it writes into the
 * TZORRef. SearchLink picks the nearest anchor of any non-link element for the link tool, and
 * TMouseFilter passes a move by the time or distance since the last move it passed.
 */
#include "Zor.Snap.h"

#include "Zor.F2d.h"
#include "Zor.Flow.h"
#include "Zor.Label.h"
#include "Zor.Line.h"
#include "Zor.Shape.h"
#include "Zor.Utils.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

using namespace zor;

// With keepBase the tangent and perpendicular base survives; otherwise it goes back to -1, which
// SearchPoint reads as no base.
void TZORRef::Reset(bool keepBase)
{
    X = Y = 0;
    if (!keepBase)
        BaseX = BaseY = -1;
    ScreenX = ScreenY = 0;
    Marker = 0;
    Snapped = false;
    Valid = false;
}

// --- Mouse filter ---

TMouseFilter::TMouseFilter(int32_t rate, int32_t distance)
    : fInterval(rate > 0 ? 1000 / rate : 0)
    , fDistance(distance > 0 ? distance : 0)
{
    // Started here so that elapsed() counts from construction and FilterMouseMove gets a steady
    // time.
    fClock.start();
}

bool TMouseFilter::FilterMouseMove(int32_t x, int32_t y)
{
    return FilterMouseMoveAt(x, y, fClock.elapsed());
}

bool TMouseFilter::FilterMouseMoveAt(int32_t x, int32_t y, int64_t msec)
{
    // Compares against the last move that passed, not the last one seen. A rate of 0 or less gives
    // an interval of 0 and a distance of 0 or less gives 0, so every move passes. Example: with
    // rate 50 (20 ms) and distance 3, a move 15 ms and 2 px after the last pass is dropped.
    const bool pass = !fHasLast || msec - fLastTime >= fInterval || int64_t(std::abs(x - fLastX)) >= fDistance
        || int64_t(std::abs(y - fLastY)) >= fDistance;
    if (pass) {
        fHasLast = true;
        fLastX = x;
        fLastY = y;
        fLastTime = msec;
    }
    return pass;
}

void TMouseFilter::ResetPos()
{
    // Only clears the flag, so the next move passes whatever its time or place.
    fHasLast = false;
}

// --- Element points ---

namespace {

using TPlanePoints = std::vector<QPointF>;

QPointF Mid(const QPointF& a, const QPointF& b)
{
    return (a + b) / 2.0;
}

bool IsBoxKind(TZORItemType t)
{
    switch (t) {
    case TZORItemType::Rectangle:
    case TZORItemType::Paragraph:
    case TZORItemType::RichText:
    case TZORItemType::Image:
    case TZORItemType::Flow:
    case TZORItemType::Table:
    case TZORItemType::Rank:
    case TZORItemType::NutriScore:
    case TZORItemType::Package:
        return true;
    default:
        return false;
    }
}

bool IsRoundKind(TZORItemType t)
{
    return t == TZORItemType::Circle || t == TZORItemType::Ellipse || t == TZORItemType::Level
        || t == TZORItemType::Sector;
}

// Normalizing first keeps the order top-left, top-right, bottom-right, bottom-left however the box
// was drawn, so neighbours in the array share an edge, which MiddlePoints relies on.
std::array<QPointF, 4> Corners(const TZORRect& r)
{
    const TZORRect b = r.Normalized();
    return { QPointF(b.Left, b.Top), QPointF(b.Right, b.Top), QPointF(b.Right, b.Bottom),
        QPointF(b.Left, b.Bottom) };
}

// Points are numbered from 1. With middles, point i pairs with i % n + 1, and the closing pair (n
// with 1) counts only for a closed run of more than two points. Example: three points give middles
// 1-2 and 2-3, plus 3-1 when closed.
void RunPoints(const TZORBaseItem& item, bool closed, bool middles, TPlanePoints& out)
{
    const int32_t n = item.GetPointsCount();
    for (int32_t i = 1; i <= n; ++i) {
        const QPointF p = zor::PointF(item.GetPoint(i));
        if (!middles)
            out.push_back(p);
        else if (i < n || (closed && n > 2))
            out.push_back(Mid(p, zor::PointF(item.GetPoint(i % n + 1))));
    }
}

void EndPoints(const TZORBaseItem& item, TPlanePoints& out)
{
    const TZORItemType t = item.TypeCode();
    if (IsBoxKind(t)) {
        for (const QPointF& c : Corners(item.GetBounds()))
            out.push_back(c);
        return;
    }
    switch (t) {
    case TZORItemType::Line:
    case TZORItemType::ArrowLine:
    case TZORItemType::Dim:
        // Takes at most the first two points, so a Dim's further points never snap as ends.
        for (int32_t i = 1; i <= std::min(2, item.GetPointsCount()); ++i)
            out.push_back(zor::PointF(item.GetPoint(i)));
        break;
    case TZORItemType::PolyLine:
    case TZORItemType::Polygon:
        RunPoints(item, false, false, out);
        break;
    case TZORItemType::Bezier:
        // Steps by three from point 1, taking points 1, 4, 7 and so on and skipping the two
        // between each.
        for (int32_t i = 1; i <= item.GetPointsCount(); i += 3)
            out.push_back(zor::PointF(item.GetPoint(i)));
        break;
    case TZORItemType::Arc: {
        const auto& arc = static_cast<const TZORBaseArc&>(item);
        // Points 1 and 3 of the arc are its ends; point 2 serves as its middle in MiddlePoints.
        out.push_back(zor::PointF(arc.GetPto(1)));
        out.push_back(zor::PointF(arc.GetPto(3)));
        break;
    }
    case TZORItemType::Link: {
        const auto& link = static_cast<const TZORBaseLink&>(item);
        // The link's start and end come from their own getters, with its stored points between
        // them.
        out.push_back(zor::PointF(link.GetStartPoint()));
        RunPoints(item, false, false, out);
        out.push_back(zor::PointF(link.GetEndPoint()));
        break;
    }
    default:
        break;
    }
}

void MiddlePoints(const TZORBaseItem& item, TPlanePoints& out)
{
    const TZORItemType t = item.TypeCode();
    if (IsBoxKind(t)) {
        const auto c = Corners(item.GetBounds());
        for (size_t i = 0; i < 4; ++i)
            out.push_back(Mid(c[i], c[(i + 1) % 4]));
        return;
    }
    switch (t) {
    case TZORItemType::Line:
    case TZORItemType::ArrowLine:
        if (item.GetPointsCount() >= 2)
            out.push_back(Mid(zor::PointF(item.GetPoint(1)), zor::PointF(item.GetPoint(2))));
        break;
    case TZORItemType::PolyLine:
    case TZORItemType::Polygon:
        RunPoints(item, t == TZORItemType::Polygon, true, out);
        break;
    case TZORItemType::Arc:
        out.push_back(zor::PointF(static_cast<const TZORBaseArc&>(item).GetPto(2)));
        break;
    default:
        break;
    }
}

void CentrePoints(const TZORBaseItem& item, TPlanePoints& out)
{
    const TZORItemType t = item.TypeCode();
    if (t == TZORItemType::Arc) {
        const auto& arc = static_cast<const TZORBaseArc&>(item);
        // An arc's centre comes from its base circle, not from its bounds.
        out.emplace_back(double(arc.GetBaseCenterX()), double(arc.GetBaseCenterY()));
    } else if (IsRoundKind(t) || t == TZORItemType::Rectangle) {
        const TZORRect b = item.GetBounds().Normalized();
        // The bounds' midpoint serves for circles, ellipses, levels, sectors and rectangles alike.
        out.emplace_back((b.Left + b.Right) / 2.0, (b.Top + b.Bottom) / 2.0);
    }
}

void KindPoints(const TZORBaseItem& item, TZORSnap kind, TPlanePoints& out)
{
    switch (kind) {
    case TZORSnap::End:
        EndPoints(item, out);
        break;
    case TZORSnap::Middle:
        MiddlePoints(item, out);
        break;
    case TZORSnap::Centre:
        CentrePoints(item, out);
        break;
    case TZORSnap::Point:
        // Symbols are excluded here; their insertion point snaps only under RefSymbol.
        if (HasInsertPoint(item) && item.TypeCode() != TZORItemType::Symbol)
            out.push_back(zor::PointF(item.GetPoint(1)));
        break;
    case TZORSnap::RefSymbol:
        if (item.TypeCode() == TZORItemType::Symbol && item.GetPointsCount() > 0) {
            out.push_back(zor::PointF(item.GetPoint(1)));
            for (int32_t i = 1; i <= item.GetAnchorsCount(); ++i)
                out.push_back(zor::PointF(item.GetAnchor(i)));
        }
        break;
    default:
        break;
    }
}

// The strokes of an element as segments.
struct TSegment {
    QPointF A;
    QPointF B;
};

void Segments(const TZORBaseItem& item, std::vector<TSegment>& out)
{
    // A closed path gets its closing segment only with more than two points, since with two it
    // would repeat the one segment.
    for (const TZORShape::TPath& path : ItemShape(item).Paths) {
        const auto& pts = path.Points;
        for (size_t i = 1; i < pts.size(); ++i)
            out.push_back({ pts[i - 1], pts[i] });
        if (path.Closed && pts.size() > 2)
            out.push_back({ pts.back(), pts.front() });
    }
}

// The foot of the perpendicular from p on the segment, when it lies on it.
std::optional<QPointF> Foot(const QPointF& p, const TSegment& s)
{
    const QPointF d = s.B - s.A;
    const double len2 = QPointF::dotProduct(d, d);
    // A zero-length segment has no direction, so there is no foot.
    if (len2 <= 0)
        return std::nullopt;
    // t is where p projects along the segment, 0 at A and 1 at B. Example: A (0,0), B (10,0), p
    // (4,3) gives t = 0.4 and foot (4,0); a t outside 0..1 falls off the segment.
    const double t = QPointF::dotProduct(p - s.A, d) / len2;
    if (t < 0 || t > 1)
        return std::nullopt;
    return s.A + d * t;
}

// The points where lines from the base touch the circle of an arc or a round kind.
void TangentPoints(const TZORBaseItem& item, const QPointF& base, TPlanePoints& out)
{
    double cx, cy, r;
    const TZORItemType t = item.TypeCode();
    if (t == TZORItemType::Arc) {
        const auto& arc = static_cast<const TZORBaseArc&>(item);
        cx = double(arc.GetBaseCenterX());
        cy = double(arc.GetBaseCenterY());
        r = double(arc.GetBaseRadio());
    } else if (t == TZORItemType::Circle || t == TZORItemType::Level || t == TZORItemType::Sector) {
        const TZORRect b = item.GetBounds().Normalized();
        cx = (b.Left + b.Right) / 2.0;
        cy = (b.Top + b.Bottom) / 2.0;
        r = b.GetWidth() / 2.0;
    } else {
        return;
    }
    const double dx = base.x() - cx, dy = base.y() - cy, d = std::hypot(dx, dy);
    // A base inside or on the circle has no tangent line, and a zero radius has no circle.
    if (d <= r || r <= 0)
        return;
    // b is the angle at the centre between base and touch point, cos b = r / d. Example: centre
    // (0,0), r 5, base (10,0) gives a 0, b 60°, points (2.5, 4.33) and (2.5, -4.33).
    const double a = std::atan2(dy, dx), b = std::acos(r / d);
    for (double s : { a + b, a - b })
        out.emplace_back(cx + r * std::cos(s), cy + r * std::sin(s));
}

uint8_t MarkerOf(TZORSnap kind)
{
    switch (kind) {
    case TZORSnap::Centre:
    case TZORSnap::Tangent:
        return 1;
    case TZORSnap::Middle:
    case TZORSnap::Cross:
    case TZORSnap::Perpendicular:
        return 2;
    default:
        return 0;
    }
}

// A cheap test on the bounds grown by tol on every side, made before an element's points are
// built.
bool Near(const TZORBaseItem& item, int64_t x, int64_t y, int64_t tol)
{
    const TZORRect b = item.GetBounds().Normalized();
    return x >= b.Left - tol && x <= b.Right + tol && y >= b.Top - tol && y <= b.Bottom + tol;
}

} // namespace

bool TZORBaseLabel::SearchPoint(
    int64_t x, int64_t y, int32_t tol, TZORSnap kind, TZORRef& ref, bool editing) const
{
    const QPointF at { double(x), double(y) };
    const QPointF base { double(ref.BaseX), double(ref.BaseY) };
    // The base counts only when both coordinates are non-negative, matching the -1 that Reset
    // sets.
    const bool hasBase = ref.BaseX >= 0 && ref.BaseY >= 0;
    if ((kind == TZORSnap::Tangent || kind == TZORSnap::Perpendicular) && !hasBase)
        return false;
    // Starting at tol admits only points within tol. Because consider uses <=, a later point at
    // the same distance replaces an earlier one.
    double best = double(tol);
    std::optional<QPointF> found;
    const auto consider = [&](const QPointF& p) {
        const double d = std::hypot(p.x() - at.x(), p.y() - at.y());
        if (d <= best) {
            best = d;
            found = p;
        }
    };
    TPlanePoints points;
    std::vector<TSegment> crossing; // strokes of the elements met so far, for crossings
    // Reference lines near the pointer cross each other and the elements.
    for (const TZORRefLine& l : fRefLines) {
        if (kind != TZORSnap::Cross)
            break;
        const TSegment s { QPointF(double(l.P1.X), double(l.P1.Y)), QPointF(double(l.P2.X), double(l.P2.Y)) };
        if (SegmentDistance(at.x(), at.y(), s.A, s.B) > tol)
            continue;
        for (const TSegment& o : crossing) {
            QPointF p;
            if (TDraw2D::IntersectLines(
                    s.A.x(), s.A.y(), s.B.x(), s.B.y(), o.A.x(), o.A.y(), o.B.x(), o.B.y(), true, true, p))
                consider(p);
        }
        crossing.push_back(s);
    }
    for (const auto& owned : fItems) {
        const TZORBaseItem& item = *owned;
        // Previews, elements without ioView and, while editing, selected elements give no snap
        // points.
        if (item.IsPreview() || !item.HasOption(ioView) || (editing && IsSelected(&item)))
            continue;
        // Symbols' connection points may lie outside their bounds.
        if (kind != TZORSnap::RefSymbol && !Near(item, x, y, tol))
            continue;
        points.clear();
        switch (kind) {
        case TZORSnap::Tangent:
            TangentPoints(item, base, points);
            break;
        case TZORSnap::Perpendicular:
        case TZORSnap::Cross: {
            std::vector<TSegment> segments;
            Segments(item, segments);
            for (const TSegment& s : segments) {
                if (SegmentDistance(at.x(), at.y(), s.A, s.B) > tol)
                    continue;
                if (kind == TZORSnap::Perpendicular) {
                    if (const auto f = Foot(base, s))
                        points.push_back(*f);
                    continue;
                }
                // Crosses this element's near segments only with those kept from reference lines
                // and earlier elements. Its own segments join the list after this loop, so an
                // element never crosses itself.
                for (const TSegment& o : crossing) {
                    QPointF p;
                    if (TDraw2D::IntersectLines(s.A.x(), s.A.y(), s.B.x(), s.B.y(), o.A.x(), o.A.y(), o.B.x(),
                            o.B.y(), true, true, p))
                        points.push_back(p);
                }
            }
            for (const TSegment& s : segments)
                if (SegmentDistance(at.x(), at.y(), s.A, s.B) <= tol)
                    crossing.push_back(s);
            break;
        }
        default:
            KindPoints(item, kind, points);
            break;
        }
        for (const QPointF& p : points)
            consider(p);
    }
    if (!found)
        return false;
    // Rounded to whole coordinates. ScreenX, ScreenY and Snapped are left to the caller, and a
    // failed search leaves ref untouched.
    ref.X = Round(found->x());
    ref.Y = Round(found->y());
    ref.Marker = MarkerOf(kind);
    ref.Valid = true;
    return true;
}

bool TZORBaseLabel::SearchSnap(
    int64_t x, int64_t y, int32_t tol, uint16_t snaps, TZORRef& ref, bool editing) const
{
    // The order is a priority: the first kind that yields any point wins, even when a later kind
    // has a nearer one.
    static constexpr TZORSnap order[] = { TZORSnap::End, TZORSnap::Middle, TZORSnap::Centre,
        TZORSnap::Tangent, TZORSnap::Perpendicular, TZORSnap::Point, TZORSnap::Cross, TZORSnap::RefSymbol };
    for (TZORSnap kind : order)
        if ((snaps & SnapBit(kind)) != 0 && SearchPoint(x, y, tol, kind, ref, editing))
            return true;
    return false;
}

bool TZORBaseLabel::SearchLink(int64_t x, int64_t y, TZORink& link, int32_t tol) const
{
    double best = double(tol);
    link.Found = false;
    // Walks fItems from the back. The first anchor within tol is taken even at exactly tol; after
    // that only a strictly nearer one replaces it, so on a tie the element later in fItems wins.
    for (auto it = fItems.rbegin(); it != fItems.rend(); ++it) {
        const TZORBaseItem& item = **it;
        if (item.TypeCode() == TZORItemType::Link || item.IsPreview() || !item.HasOption(ioView))
            continue;
        for (int32_t i = 1; i <= item.GetAnchorsCount(); ++i) {
            const TZORPto a = item.GetAnchor(i);
            const double d = std::hypot(double(a.X - x), double(a.Y - y));
            if (d < best || (!link.Found && d <= best)) {
                best = d;
                // The anchor number fills both StartPoint and EndPoint.
                link = { item.GetID(), int16_t(i), int16_t(i), a.X, a.Y, true };
            }
        }
    }
    return link.Found;
}
