/*
 * Builds the label's elements and adds them to it. Most public methods come in pairs: the "Base"
 * form takes integer base units, and the other takes floats in the label's units and either
 * converts them point by point or forwards to its Base twin. Most elements follow one path: points
 * are built, the element is made through New, its kind-specific setters run, it takes defaults
 * from the active layer, then it is handed to the label and the items are re-sorted by Z layer;
 * the caller gets a pointer that does not own the element. TakeLayerDefaults gives an existing
 * item the same layer defaults its kind gets when it is created. HoldDrawing widens the paper to
 * take in the drawing and turns the sheet into one label with no margins.
 */
#include "Zor.Vcl.Shared.Factory.h"

#include "Zor.Vcl.DiagramFit.h"
#include "elements/composite/Zor.Vcl.Composite.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "elements/text/Zor.Vcl.Codes.h"
#include "elements/text/Zor.Vcl.Image.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.PrintInfo.h"
#include "rtl/Zor.Utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <numbers>
#include <type_traits>
#include <vector>

using zor::TDraw2D;
using zor::TDraw2DCircle;

namespace {

// --- Coordinates ---

// Base-unit values pass through; label-unit ones are converted with the label's unit as it is
// at the call.
TZORPto At(const TZORBaseLabel&, int64_t x, int64_t y)
{
    // Base units need no conversion, so the label argument goes unused here.
    return { x, y };
}

TZORPto At(const TZORBaseLabel& label, double x, double y)
{
    TZORPto p;
    // The label's unit is read at each call, so a float coordinate converts differently once the
    // label's units change.
    p.Define(x, y, label.GetUnits());
    return p;
}

int64_t Base(const TZORBaseLabel& label, float v)
{
    // The float methods that forward to a Base twin convert each value through here, one
    // coordinate at a time.
    return zor::SetValue(v, label.GetUnits());
}

// Sums of base units saturate instead of overflowing; sums of label units are formed in double
// precision before they are converted.
int64_t Plus(int64_t a, int64_t b)
{
    int64_t s;
    // The sum overflows only when b pushes past a limit, so the sign of b chooses the limit: a =
    // INT64_MAX - 1 and b = 5 give INT64_MAX, not a wrapped negative value.
    if (!__builtin_add_overflow(a, b, &s))
        return s;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t Minus(int64_t a, int64_t b)
{
    int64_t s;
    if (!__builtin_sub_overflow(a, b, &s))
        return s;
    // Subtraction overflows upward only when b is negative: a = INT64_MAX and b = -1 give
    // INT64_MAX.
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

double Plus(float a, float b)
{
    // The sum is formed in double so a large float does not lose precision before it is converted.
    // Because the result is a double, At's label-unit overload handles it.
    return double(a) + double(b);
}

double Minus(float a, float b)
{
    return double(a) - double(b);
}

// The array size fixes how many points the element gets, and C selects the base or label-unit
// overload of At.
template <class C> std::array<TZORPto, 1> One(const TZORBaseLabel& l, C x, C y)
{
    return { At(l, x, y) };
}

template <class C> std::array<TZORPto, 2> Two(const TZORBaseLabel& l, C x1, C y1, C x2, C y2)
{
    return { At(l, x1, y1), At(l, x2, y2) };
}

// The box (x, y)-(x + w, y + h).
template <class C> std::array<TZORPto, 2> Box(const TZORBaseLabel& l, C x, C y, C w, C h)
{
    // With x = 10, y = 20, w = 5, h = 8 the corners are (10, 20) and (15, 28). A negative size
    // puts the second corner before the first, and the box is not reordered here.
    return { At(l, x, y), At(l, Plus(x, w), Plus(y, h)) };
}

// The box round the ellipse of radii rx, ry about (cx, cy); a square for a circle.
template <class C> std::array<TZORPto, 2> Around(const TZORBaseLabel& l, C cx, C cy, C rx, C ry)
{
    // With cx = 100, cy = 50, rx = 20 and ry = 10 the corners are (80, 40) and (120, 60).
    return { At(l, Minus(cx, rx), Minus(cy, ry)), At(l, Plus(cx, rx), Plus(cy, ry)) };
}

// The points of a flat array; an odd number of values raises, and so do fewer than minPoints
// points, which is looked at first.
template <class C>
std::vector<TZORPto> RunPoints(const TZORBaseLabel& l, std::span<const C> coords, size_t minPoints)
{
    // With minPoints 3, three values raise "Polygon" even though the count is also odd. With
    // minPoints 0, five values raise "EventNumber", and an empty span passes and yields no points.
    if (coords.size() < 2 * minPoints)
        throw zor::Error(QStringLiteral("Polygon"));
    if (coords.size() % 2 != 0)
        throw zor::Error(QStringLiteral("EventNumber"));
    std::vector<TZORPto> points;
    points.reserve(coords.size() / 2);
    // coords[i + 1] always exists here because the size has been checked to be even.
    for (size_t i = 0; i < coords.size(); i += 2)
        points.push_back(At(l, coords[i], coords[i + 1]));
    return points;
}

struct TCircle {
    int64_t Cx;
    int64_t Cy;
    int64_t R;
};

TCircle Rounded(const TDraw2DCircle& c)
{
    // The double-precision centre and radius are rounded to whole base units.
    return { zor::Round(c.Cx), zor::Round(c.Cy), zor::Round(c.R) };
}

TCircle CircleOf(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    // The integer points are widened to double for TDraw2D, and its circle is rounded back to base
    // units.
    return Rounded(TDraw2D::CircleTwoPoints(double(x1), double(y1), double(x2), double(y2)));
}

// The circle through three points, refused as an arc's is: points on one line have none, and
// points almost on one line one that reaches beyond the largest label (which would come out as
// another circle, kept at the edge).
TCircle CircleOf(
    const TZORBaseLabel& label, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3)
{
    // Only the Circle case reaches the computation below; the other two outcomes raise before any
    // element is made.
    switch (TZORBaseArc::Through({ x1, y1 }, { x2, y2 }, { x3, y3 })) {
    case TZORBaseArc::TThrough::Circle:
        break;
    case TZORBaseArc::TThrough::Line:
        throw zor::Error(QStringLiteral("CirclePoints"));
    case TZORBaseArc::TThrough::Flat:
        // The message names the largest coordinate as a length in the label's current units.
        throw zor::Error(
            QStringLiteral("CircleFlat"), zor::LengthText(TZORBaseItem::MaxCoordinate, label.GetUnits()));
    }
    TDraw2DCircle c;
    TDraw2D::CircleThreePoints(double(x1), double(y1), double(x2), double(y2), double(x3), double(y3), c);
    return Rounded(c);
}

// The point at distance r from (cx, cy) in direction angle.
TZORPto Polar(int64_t cx, int64_t cy, double r, double angle)
{
    // The angle is in radians, and each sum saturates. For example, r = 10 and angle 0 give (cx +
    // 10, cy).
    return { Plus(cx, zor::Round(r * std::cos(angle))), Plus(cy, zor::Round(r * std::sin(angle))) };
}

// --- Layer defaults ---

// What a kind takes from the active layer: colour, pen width, back colour, the font's face (name
// and height), its colour, its style (bold, italic).
enum TLayerDefault : uint8_t {
    // These are bit flags, combined with | into one template argument for TakeLayer.
    ldColor = 1,
    ldPen = 2,
    ldBack = 4,
    ldFontFace = 8,
    ldFontColor = 16,
    ldFontStyle = 32,
    ldFont = ldFontFace | ldFontColor | ldFontStyle,
    ldCP = ldColor | ldPen,
    ldCPB = ldColor | ldPen | ldBack,
    ldCPBF = ldCPB | ldFont,
};

// Looked up anew for every value the element takes from it.
const TZORLayer& ActiveLayer(const TZORBaseLabel& label)
{
    return *label.GetActiveLayer();
}

// Each branch is if constexpr, so T needs only the setters whose bits are in D: a point made with
// ldColor alone never has to offer SetFontName.
template <uint8_t D, class T> void TakeLayer(const TZORBaseLabel& label, T& e)
{
    if constexpr ((D & ldColor) != 0)
        e.SetColor(ActiveLayer(label).GetColor());
    if constexpr ((D & ldPen) != 0)
        e.SetPenWidth(ActiveLayer(label).GetPenWidth());
    if constexpr ((D & ldBack) != 0)
        e.SetBackColor(ActiveLayer(label).GetBackColor());
    if constexpr ((D & ldFontFace) != 0) {
        // The font face flag carries two values, the name and the height.
        e.SetFontName(ActiveLayer(label).GetFontName());
        e.SetFontHeight(ActiveLayer(label).GetFontHeight());
    }
    if constexpr ((D & ldFontColor) != 0)
        e.SetFontColor(ActiveLayer(label).GetFontColor());
    if constexpr ((D & ldFontStyle) != 0) {
        e.SetBold(ActiveLayer(label).GetBold());
        e.SetItalic(ActiveLayer(label).GetItalic());
    }
}

// --- Making and entering ---

// The text kinds have a constructor of their own without the preview flag.
template <class T> std::unique_ptr<T> New(TZORBaseLabel& label)
{
    // The check is made at compile time. Kinds that take the label pointer alone are built that
    // way, and every other kind gets false as its second constructor argument.
    if constexpr (std::is_constructible_v<T, TZORBaseLabel*>)
        return std::make_unique<T>(&label);
    else
        return std::make_unique<T>(&label, false);
}

// Gives a new element what its kind sets and the layer defaults D, then enters it.
template <uint8_t D, class T, class... Set>
T* Enter(TZORBaseLabel& label, std::unique_ptr<T> e, const Set&... set)
{
    (set(*e), ...);
    // The kind's setters run first and the layer defaults after them, so a property set both ways
    // ends up with the layer's value.
    TakeLayer<D>(label, *e);
    T* added = e.get();
    // The label takes ownership. The pointer was taken before the move and stays valid only while
    // the label keeps the item.
    label.AddItem(std::move(e));
    // The items are re-sorted after every addition, so the Z order holds even while elements are
    // added one after another.
    label.SortItemsZLayer();
    return added;
}

template <uint8_t D, class T, class... Set>
T* Finish(TZORBaseLabel& label, std::unique_ptr<T> e, std::span<const TZORPto> points, const Set&... set)
{
    // Points are assigned before Enter, so setters such as a dimension's AssignText or a link's
    // CalcLinkPoints can work from them.
    e->AssignPoints(points);
    return Enter<D>(label, std::move(e), set...);
}

template <class T, uint8_t D, class... Set>
T* Place(TZORBaseLabel& label, std::span<const TZORPto> points, const Set&... set)
{
    return Finish<D>(label, New<T>(label), points, set...);
}

// A kind made of a run of points, numbered from 1 in array order.
template <class T, uint8_t D, class C>
T* Run(TZORBaseLabel& label, std::span<const C> coords, size_t minPoints = 0)
{
    const std::vector<TZORPto> points = RunPoints(label, coords, minPoints);
    // The element is given the point count at construction, with false as its last argument, and
    // then receives the points.
    return Finish<D>(label, std::make_unique<T>(&label, int32_t(points.size()), false), points);
}

auto SectorAngles(float start, float gap)
{
    // Both angles are captured by value, so the setter does not depend on the caller's variables.
    return [start, gap](TZORSector& s) {
        s.SetAngleStart(start);
        s.SetAngleGap(gap);
    };
}

TZORSector* Sector(TZORBaseLabel& label, const TCircle& c, float start, float gap)
{
    return Place<TZORSector, ldCPB>(label, Around(label, c.Cx, c.Cy, c.R, c.R), SectorAngles(start, gap));
}

auto Barcode(const QByteArray& code, TZORBarType barType)
{
    // The code is captured by reference, so the setter must run within the factory call that
    // received it, as Place runs it.
    return [&code, barType](TZORBarcode& b) {
        b.SetCode(code);
        b.SetCodeType(barType);
    };
}

template <class T, class Code> auto SetCode(const Code& code)
{
    // This captures by reference for the same reason as Barcode, and T selects the element type
    // that the setter accepts.
    return [&code](T& e) { e.SetCode(code); };
}

auto ImageFile(const QString& fileName)
{
    return [&fileName](TZORImage& e) { e.SetFileName(fileName); };
}

auto FlowShape(TZORFlowType flowType)
{
    return [flowType](TZORFlow& e) { e.SetFlowType(flowType); };
}

TZORSymbol* Symbol(TZORBaseLabel& label, const TZORPto& at)
{
    // A symbol stands at one point and takes no layer defaults (D = 0). Its shape is whichever
    // symbol the label has current at the call.
    const std::array<TZORPto, 1> points { at };
    return Place<TZORSymbol, 0>(
        label, points, [&label](TZORSymbol& e) { e.SetSymbol(label.GetCurrentSymbol()); });
}

// --- Links ---

TZORLink* Join(TZORBaseLabel& label, std::unique_ptr<TZORLink> link, std::span<const TZORPto> points,
    int32_t fromID, int32_t toID, int16_t fromIndex, int16_t toIndex, TZORinkType linkType)
{
    // The type, IDs and indices are set first, and CalcLinkPoints then runs with them in place.
    return Finish<ldCP>(label, std::move(link), points, [&](TZORLink& e) {
        e.SetLinkType(linkType);
        e.SetFromID(fromID);
        e.SetToID(toID);
        e.SetFromIndex(fromIndex);
        e.SetToIndex(toIndex);
        e.CalcLinkPoints(true);
    });
}

template <class C>
TZORLink* PolyLink(TZORBaseLabel& label, int32_t fromID, int32_t toID, int16_t fromIndex, int16_t toIndex,
    TZORinkType linkType, std::span<const C> coords)
{
    // A polyline link has no minimum, so an empty span gives a link with no intermediate points.
    const std::vector<TZORPto> points = RunPoints(label, coords, 0);
    auto link = std::make_unique<TZORLink>(&label, int32_t(points.size()), false);
    return Join(label, std::move(link), points, fromID, toID, fromIndex, toIndex, linkType);
}

// A library symbol's own anchors follow its 50 reserved ones.
constexpr int16_t SymbolAnchorOffset = 50;

// One end of a link by name: the element of that name, else the one whose ID the name writes as
// a decimal number. ID 0 when neither is found.
struct TLinkEnd {
    // An ID of 0 marks an end that was not found, and AddLink gives up on it.
    int32_t ID = 0;
    int16_t Offset = 0;
};

TLinkEnd FindEnd(const TZORBaseLabel& label, const QString& name)
{
    const TZORBaseItem* item = label.SearchItem(name);
    bool ok = false;
    // The name is read as a number only when no element has that name. For example, "12" with no
    // element named "12" looks up ID 12, while "abc" or "0" finds nothing.
    const int32_t id = item ? 0 : name.toInt(&ok);
    if (ok && id > 0)
        item = label.SearchItem(id);
    if (!item)
        return {};
    // Only a symbol end gets an offset, and it is added to the index the caller gives.
    return { item->GetID(), item->TypeCode() == TZORItemType::Symbol ? SymbolAnchorOffset : int16_t(0) };
}

// An anchor index moved by the offset, kept within 16 bits: an index past the range finds no
// anchor, as it should, instead of wrapping round to a small one.
int16_t Shifted(int16_t index, int16_t offset)
{
    // The sum is formed in 32 bits and clamped: index 32760 plus 50 gives 32767 rather than a
    // negative wrap.
    return int16_t(std::min<int32_t>(int32_t(index) + offset, std::numeric_limits<int16_t>::max()));
}

// --- Dimensions ---

TZORDim* Dim(TZORBaseLabel& label, TZRDimType type, std::span<const TZORPto> points)
{
    // A new dimension shows what it measures; its text is made once its points are.
    const auto measure = [](TZORDim& d) { d.AssignText(); };
    // The dimension's type is fixed at construction, and it takes only colour and pen from the
    // layer.
    return Finish<ldCP>(label, std::make_unique<TZORDim>(&label, type, false), points, measure);
}

TZORDim* Radial(TZORBaseLabel& label, TZRDimType type, int64_t cx, int64_t cy, int64_t r, float angle)
{
    // CalcRadialPoints derives the dimension's points from the centre, the radius, the angle and
    // the type.
    return Dim(label, type, TZORBaseDim::CalcRadialPoints(&label, type, cx, cy, r, angle));
}

TZORDim* RadialUnits(TZORBaseLabel& label, TZRDimType form, float cx, float cy, float r, float angle)
{
    // Centre and radius are converted to base units, while the angle passes through unchanged.
    return Radial(label, form, Base(label, cx), Base(label, cy), Base(label, r), angle);
}

// The direction (radians) of the line from (x1, y1) to (x2, y2), turned round when the arc's
// point lies behind it as seen from the centre.
double Facing(int64_t x1, int64_t y1, int64_t x2, int64_t y2, double toArcX, double toArcY)
{
    // Take the line (0, 0)-(10, 0). With the arc point at (-5, 0) from the centre the dot product
    // is -50, so the direction becomes π. With (0, -5) the dot product is 0, so the direction
    // stays 0.
    const double dx = double(x2) - double(x1), dy = double(y2) - double(y1);
    const double a = std::atan2(dy, dx);
    return TDraw2D::NormalizeAngle(dx * toArcX + dy * toArcY < 0.0 ? a + std::numbers::pi : a);
}

} // namespace

// --- Lines ---

TZORPoint* TZORFactory::AddBasePoint(TZORBaseLabel& label, int64_t x, int64_t y)
{
    // A point takes only its colour from the layer.
    return Place<TZORPoint, ldColor>(label, One(label, x, y));
}

TZORPoint* TZORFactory::AddPoint(TZORBaseLabel& label, float x, float y)
{
    return Place<TZORPoint, ldColor>(label, One(label, x, y));
}

TZORLine* TZORFactory::AddBaseLine(TZORBaseLabel& label, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    return Place<TZORLine, ldCP>(label, Two(label, x1, y1, x2, y2));
}

TZORLine* TZORFactory::AddLine(TZORBaseLabel& label, float x1, float y1, float x2, float y2)
{
    return Place<TZORLine, ldCP>(label, Two(label, x1, y1, x2, y2));
}

TZORArrowLine* TZORFactory::AddBaseArrowLine(
    TZORBaseLabel& label, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    return Place<TZORArrowLine, ldCP>(label, Two(label, x1, y1, x2, y2));
}

TZORArrowLine* TZORFactory::AddArrowLine(TZORBaseLabel& label, float x1, float y1, float x2, float y2)
{
    return Place<TZORArrowLine, ldCP>(label, Two(label, x1, y1, x2, y2));
}

TZORArc* TZORFactory::AddBaseArc(
    TZORBaseLabel& label, int64_t cx, int64_t cy, int64_t r, float start, float sweep)
{
    // This arc is built straight from its centre, radius and angles: no points are assigned and no
    // setters run before Enter.
    return Enter<ldCP>(label, std::make_unique<TZORArc>(&label, cx, cy, r, start, sweep, false));
}

TZORArc* TZORFactory::AddArc(TZORBaseLabel& label, float cx, float cy, float r, float start, float sweep)
{
    return AddBaseArc(label, Base(label, cx), Base(label, cy), Base(label, r), start, sweep);
}

TZORArc* TZORFactory::AddBaseArc(
    TZORBaseLabel& label, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3)
{
    // The three points go to the arc's own constructor, and the factory does not check them here.
    return Enter<ldCP>(label, std::make_unique<TZORArc>(&label, x1, y1, x2, y2, x3, y3, false));
}

TZORArc* TZORFactory::AddArc(TZORBaseLabel& label, float x1, float y1, float x2, float y2, float x3, float y3)
{
    return AddBaseArc(label, Base(label, x1), Base(label, y1), Base(label, x2), Base(label, y2),
        Base(label, x3), Base(label, y3));
}

TZORPolyLine* TZORFactory::AddBasePolyLine(TZORBaseLabel& label, std::span<const int64_t> coords)
{
    // A base-unit polyline has no minimum point count, only the even-count check.
    return Run<TZORPolyLine, ldCP>(label, coords);
}

TZORPolyLine* TZORFactory::AddPolyLine(TZORBaseLabel& label, std::span<const float> coords)
{
    return Run<TZORPolyLine, ldCP>(label, coords);
}

// --- Figures ---

TZORBezier* TZORFactory::AddBaseBezier(TZORBaseLabel& label, std::span<const int64_t> coords)
{
    return Run<TZORBezier, ldCP>(label, coords);
}

TZORBezier* TZORFactory::AddBezier(TZORBaseLabel& label, std::span<const float> coords)
{
    return Run<TZORBezier, ldCP>(label, coords);
}

TZORPolygon* TZORFactory::AddBasePolygon(TZORBaseLabel& label, std::span<const int64_t> coords)
{
    // With a minimum of three points, a span of four values raises "Polygon".
    return Run<TZORPolygon, ldCPB>(label, coords, 3);
}

// Only the base-unit polygon asks for three points: the label-unit one takes any whole number of
// points, as a polyline does (fewer than two draw nothing).
TZORPolygon* TZORFactory::AddPolygon(TZORBaseLabel& label, std::span<const float> coords)
{
    return Run<TZORPolygon, ldCPB>(label, coords);
}

TZORRectangle* TZORFactory::AddBaseRectangle(TZORBaseLabel& label, int64_t x, int64_t y, int64_t w, int64_t h)
{
    return Place<TZORRectangle, ldCPB>(label, Box(label, x, y, w, h));
}

TZORRectangle* TZORFactory::AddRectangle(TZORBaseLabel& label, float x, float y, float w, float h)
{
    return Place<TZORRectangle, ldCPB>(label, Box(label, x, y, w, h));
}

TZORCircle* TZORFactory::AddBaseCircle(TZORBaseLabel& label, int64_t cx, int64_t cy, int64_t r)
{
    return Place<TZORCircle, ldCPB>(label, Around(label, cx, cy, r, r));
}

TZORCircle* TZORFactory::AddCircle(TZORBaseLabel& label, float cx, float cy, float r)
{
    return Place<TZORCircle, ldCPB>(label, Around(label, cx, cy, r, r));
}

TZORCircle* TZORFactory::AddBaseCircle2P(TZORBaseLabel& label, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    // The two-point circle is worked out first and then goes through the centre-and-radius route.
    const TCircle c = CircleOf(x1, y1, x2, y2);
    return AddBaseCircle(label, c.Cx, c.Cy, c.R);
}

TZORCircle* TZORFactory::AddCircle2P(TZORBaseLabel& label, float x1, float y1, float x2, float y2)
{
    return AddBaseCircle2P(label, Base(label, x1), Base(label, y1), Base(label, x2), Base(label, y2));
}

TZORCircle* TZORFactory::AddBaseCircle3P(
    TZORBaseLabel& label, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3)
{
    // The check that raises for collinear or nearly collinear points runs before anything is added
    // to the label.
    const TCircle c = CircleOf(label, x1, y1, x2, y2, x3, y3);
    return AddBaseCircle(label, c.Cx, c.Cy, c.R);
}

TZORCircle* TZORFactory::AddCircle3P(
    TZORBaseLabel& label, float x1, float y1, float x2, float y2, float x3, float y3)
{
    return AddBaseCircle3P(label, Base(label, x1), Base(label, y1), Base(label, x2), Base(label, y2),
        Base(label, x3), Base(label, y3));
}

TZOREllipse* TZORFactory::AddBaseEllipse(TZORBaseLabel& label, int64_t cx, int64_t cy, int64_t rx, int64_t ry)
{
    return Place<TZOREllipse, ldCPB>(label, Around(label, cx, cy, rx, ry));
}

TZOREllipse* TZORFactory::AddEllipse(TZORBaseLabel& label, float cx, float cy, float rx, float ry)
{
    return Place<TZOREllipse, ldCPB>(label, Around(label, cx, cy, rx, ry));
}

TZORSector* TZORFactory::AddBaseSector(
    TZORBaseLabel& label, int64_t cx, int64_t cy, int64_t r, float start, float gap)
{
    // The braces build a TCircle from the centre and radius as given.
    return Sector(label, { cx, cy, r }, start, gap);
}

TZORSector* TZORFactory::AddSector(TZORBaseLabel& label, float cx, float cy, float r, float start, float gap)
{
    return AddBaseSector(label, Base(label, cx), Base(label, cy), Base(label, r), start, gap);
}

TZORSector* TZORFactory::AddBaseSector2P(
    TZORBaseLabel& label, int64_t x1, int64_t y1, int64_t x2, int64_t y2, float start, float gap)
{
    return Sector(label, CircleOf(x1, y1, x2, y2), start, gap);
}

TZORSector* TZORFactory::AddSector2P(
    TZORBaseLabel& label, float x1, float y1, float x2, float y2, float start, float gap)
{
    return AddBaseSector2P(
        label, Base(label, x1), Base(label, y1), Base(label, x2), Base(label, y2), start, gap);
}

TZORSector* TZORFactory::AddBaseSector3P(TZORBaseLabel& label, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
    int64_t x3, int64_t y3, float start, float gap)
{
    return Sector(label, CircleOf(label, x1, y1, x2, y2, x3, y3), start, gap);
}

TZORSector* TZORFactory::AddSector3P(
    TZORBaseLabel& label, float x1, float y1, float x2, float y2, float x3, float y3, float start, float gap)
{
    return AddBaseSector3P(label, Base(label, x1), Base(label, y1), Base(label, x2), Base(label, y2),
        Base(label, x3), Base(label, y3), start, gap);
}

TZORLevel* TZORFactory::AddBaseLevel(TZORBaseLabel& label, int64_t cx, int64_t cy, int64_t r)
{
    return Place<TZORLevel, ldCPB>(label, Around(label, cx, cy, r, r));
}

TZORLevel* TZORFactory::AddLevel(TZORBaseLabel& label, float cx, float cy, float r)
{
    return Place<TZORLevel, ldCPB>(label, Around(label, cx, cy, r, r));
}

TZORPackage* TZORFactory::AddBasePackage(TZORBaseLabel& label, int64_t x, int64_t y, int64_t w, int64_t h)
{
    // A package also takes its font colour, but not the font face or style.
    return Place<TZORPackage, ldCPB | ldFontColor>(label, Box(label, x, y, w, h));
}

TZORPackage* TZORFactory::AddPackage(TZORBaseLabel& label, float x, float y, float w, float h)
{
    return Place<TZORPackage, ldCPB | ldFontColor>(label, Box(label, x, y, w, h));
}

// --- Texts, images and codes ---

TZORText* TZORFactory::AddBaseText(TZORBaseLabel& label, int64_t x, int64_t y)
{
    // Both points of a new text start at its anchor.
    return Place<TZORText, ldColor | ldFont>(label, Two(label, x, y, x, y));
}

TZORText* TZORFactory::AddText(TZORBaseLabel& label, float x, float y)
{
    return Place<TZORText, ldColor | ldFont>(label, Two(label, x, y, x, y));
}

TZORParagraph* TZORFactory::AddBaseParagraph(TZORBaseLabel& label, int64_t x, int64_t y, int64_t w, int64_t h)
{
    return Place<TZORParagraph, ldCPBF>(label, Box(label, x, y, w, h));
}

TZORParagraph* TZORFactory::AddParagraph(TZORBaseLabel& label, float x, float y, float w, float h)
{
    return Place<TZORParagraph, ldCPBF>(label, Box(label, x, y, w, h));
}

TZORRichText* TZORFactory::AddBaseRichText(TZORBaseLabel& label, int64_t x, int64_t y, int64_t w, int64_t h)
{
    return Place<TZORRichText, ldCPBF>(label, Box(label, x, y, w, h));
}

TZORRichText* TZORFactory::AddRichText(TZORBaseLabel& label, float x, float y, float w, float h)
{
    return Place<TZORRichText, ldCPBF>(label, Box(label, x, y, w, h));
}

TZORImage* TZORFactory::AddBaseImage(
    TZORBaseLabel& label, int64_t x, int64_t y, int64_t w, int64_t h, const QString& fileName)
{
    return Place<TZORImage, ldCP>(label, Box(label, x, y, w, h), ImageFile(fileName));
}

TZORImage* TZORFactory::AddImage(
    TZORBaseLabel& label, float x, float y, float w, float h, const QString& fileName)
{
    return Place<TZORImage, ldCP>(label, Box(label, x, y, w, h), ImageFile(fileName));
}

TZORBarcode* TZORFactory::AddBaseBarcode(
    TZORBaseLabel& label, int64_t x, int64_t y, const QByteArray& code, TZORBarType barType)
{
    // The base-unit barcode takes only the colour; its label-unit twin also takes the font face.
    return Place<TZORBarcode, ldColor>(label, One(label, x, y), Barcode(code, barType));
}

TZORBarcode* TZORFactory::AddBarcode(
    TZORBaseLabel& label, float x, float y, const QByteArray& code, TZORBarType barType)
{
    return Place<TZORBarcode, ldColor | ldFontFace>(label, One(label, x, y), Barcode(code, barType));
}

TZORPDF417* TZORFactory::AddBasePDF417(TZORBaseLabel& label, int64_t x, int64_t y, const QByteArray& code)
{
    return Place<TZORPDF417, ldColor>(label, One(label, x, y), SetCode<TZORPDF417>(code));
}

TZORPDF417* TZORFactory::AddPDF417(TZORBaseLabel& label, float x, float y, const QByteArray& code)
{
    return Place<TZORPDF417, ldColor>(label, One(label, x, y), SetCode<TZORPDF417>(code));
}

TZORDataMatrix* TZORFactory::AddBaseDataMatrix(
    TZORBaseLabel& label, int64_t x, int64_t y, const QByteArray& code)
{
    return Place<TZORDataMatrix, ldColor>(label, One(label, x, y), SetCode<TZORDataMatrix>(code));
}

TZORDataMatrix* TZORFactory::AddDataMatrix(TZORBaseLabel& label, float x, float y, const QByteArray& code)
{
    return Place<TZORDataMatrix, ldColor>(label, One(label, x, y), SetCode<TZORDataMatrix>(code));
}

TZORQRCode* TZORFactory::AddBaseQRCode(TZORBaseLabel& label, int64_t x, int64_t y, const QString& code)
{
    return Place<TZORQRCode, ldColor>(label, One(label, x, y), SetCode<TZORQRCode>(code));
}

TZORQRCode* TZORFactory::AddQRCode(TZORBaseLabel& label, float x, float y, const QString& code)
{
    return Place<TZORQRCode, ldColor>(label, One(label, x, y), SetCode<TZORQRCode>(code));
}

// --- Composite elements ---

TZORFlow* TZORFactory::AddBaseFlow(
    TZORBaseLabel& label, int64_t x, int64_t y, int64_t w, int64_t h, TZORFlowType flowType)
{
    return Place<TZORFlow, ldCPBF>(label, Box(label, x, y, w, h), FlowShape(flowType));
}

TZORFlow* TZORFactory::AddFlow(
    TZORBaseLabel& label, float x, float y, float w, float h, TZORFlowType flowType)
{
    return Place<TZORFlow, ldCPBF>(label, Box(label, x, y, w, h), FlowShape(flowType));
}

TZORLink* TZORFactory::AddBaseLink(TZORBaseLabel& label, int32_t fromID, int32_t toID, int16_t fromIndex,
    int16_t toIndex, TZORinkType linkType)
{
    // An empty span of points is passed, and the link is made with the constructor that takes no
    // point count.
    return Join(
        label, std::make_unique<TZORLink>(&label, false), {}, fromID, toID, fromIndex, toIndex, linkType);
}

TZORLink* TZORFactory::AddBasePolyLink(TZORBaseLabel& label, int32_t fromID, int32_t toID, int16_t fromIndex,
    int16_t toIndex, TZORinkType linkType, std::span<const int64_t> coords)
{
    return PolyLink(label, fromID, toID, fromIndex, toIndex, linkType, coords);
}

TZORLink* TZORFactory::AddPolyLink(TZORBaseLabel& label, int32_t fromID, int32_t toID, int16_t fromIndex,
    int16_t toIndex, TZORinkType linkType, std::span<const float> coords)
{
    return PolyLink(label, fromID, toID, fromIndex, toIndex, linkType, coords);
}

TZORLink* TZORFactory::AddLink(TZORBaseLabel& label, const QString& fromName, const QString& toName,
    int16_t fromIndex, int16_t toIndex, TZORinkType linkType)
{
    const TLinkEnd from = FindEnd(label, fromName);
    // When the first end is missing, the second name is never looked up and nothing is added.
    if (from.ID <= 0)
        return nullptr;
    const TLinkEnd to = FindEnd(label, toName);
    if (to.ID <= 0)
        return nullptr;
    // The indices are shifted by each end's offset, so a symbol's anchor 0 becomes 50.
    return AddBaseLink(
        label, from.ID, to.ID, Shifted(fromIndex, from.Offset), Shifted(toIndex, to.Offset), linkType);
}

TZORTable* TZORFactory::AddBaseTable(TZORBaseLabel& label, int64_t x, int64_t y, int64_t w, int64_t h)
{
    return Place<TZORTable, ldCPB>(label, Box(label, x, y, w, h));
}

TZORTable* TZORFactory::AddTable(TZORBaseLabel& label, float x, float y, float w, float h)
{
    return Place<TZORTable, ldCPB>(label, Box(label, x, y, w, h));
}

TZORPolyText* TZORFactory::AddBasePolyText(TZORBaseLabel& label, int64_t x, int64_t y)
{
    // The base-unit poly text gets two identical points, while its label-unit twin below gets one.
    return Place<TZORPolyText, ldColor>(label, Two(label, x, y, x, y));
}

TZORPolyText* TZORFactory::AddPolyText(TZORBaseLabel& label, float x, float y)
{
    return Place<TZORPolyText, ldColor>(label, One(label, x, y));
}

TZORRank* TZORFactory::AddBaseRank(TZORBaseLabel& label, int64_t x, int64_t y, int64_t w, int64_t h)
{
    return Place<TZORRank, ldCPB>(label, Box(label, x, y, w, h));
}

TZORRank* TZORFactory::AddRank(TZORBaseLabel& label, float x, float y, float w, float h)
{
    return Place<TZORRank, ldCPB>(label, Box(label, x, y, w, h));
}

TZORNutriScore* TZORFactory::AddBaseNutriScore(
    TZORBaseLabel& label, int64_t x, int64_t y, int64_t w, int64_t h)
{
    return Place<TZORNutriScore, ldCPB>(label, Box(label, x, y, w, h));
}

TZORNutriScore* TZORFactory::AddNutriScore(TZORBaseLabel& label, float x, float y, float w, float h)
{
    return Place<TZORNutriScore, ldCPB>(label, Box(label, x, y, w, h));
}

TZORSymbol* TZORFactory::AddBaseSymbol(TZORBaseLabel& label, int64_t x, int64_t y)
{
    // The base-unit overload of At passes x and y through unchanged.
    return Symbol(label, At(label, x, y));
}

TZORSymbol* TZORFactory::AddSymbol(TZORBaseLabel& label, float x, float y)
{
    return Symbol(label, At(label, x, y));
}

TZORSymbol* TZORFactory::AddSymbol(
    TZORBaseLabel& label, float x, float y, const QString& library, const QString& name)
{
    // The element is made by the label itself. The cast gives nullptr when the result is not a
    // TZORSymbol, and this path sets no layer defaults.
    return dynamic_cast<TZORSymbol*>(label.AddSymbol(x, y, library, name));
}

// --- Dimensions ---

TZORDim* TZORFactory::AddBaseDim(
    TZORBaseLabel& label, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3)
{
    std::array<TZORPto, 6> derived;
    // CalcDimPoints fills six derived points and chooses the type. The third point only guides
    // that choice and is not stored itself.
    const TZRDimType type = TZORBaseDim::CalcDimPoints(&label, x1, y1, x2, y2, x3, y3, derived);
    // The two measured points come first, followed by the six derived ones.
    const std::array<TZORPto, 8> points { TZORPto { x1, y1 }, TZORPto { x2, y2 }, derived[0], derived[1],
        derived[2], derived[3], derived[4], derived[5] };
    return Dim(label, type, points);
}

TZORDim* TZORFactory::AddDim(TZORBaseLabel& label, float x1, float y1, float x2, float y2, float x3, float y3)
{
    return AddBaseDim(label, Base(label, x1), Base(label, y1), Base(label, x2), Base(label, y2),
        Base(label, x3), Base(label, y3));
}

TZORDim* TZORFactory::AddBaseDimAngle(TZORBaseLabel& label, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
    int64_t x3, int64_t y3, int64_t x4, int64_t y4, int64_t x5, int64_t y5)
{
    QPointF meet;
    // When IntersectLines reports no meeting point, nothing is added and the caller gets nullptr.
    if (!TDraw2D::IntersectLines(double(x1), double(y1), double(x2), double(y2), double(x3), double(y3),
            double(x4), double(y4), false, false, meet))
        return nullptr;
    // The meeting point, rounded to base units, becomes the arc's centre.
    const int64_t cx = zor::Round(meet.x()), cy = zor::Round(meet.y());
    const double toX = double(x5) - double(cx), toY = double(y5) - double(cy);
    const double ref = TDraw2D::NormalizeAngle(std::atan2(toY, toX));
    const double a1 = Facing(x1, y1, x2, y2, toX, toY);
    const double a2 = Facing(x3, y3, x4, y4, toX, toY);
    // The arc runs clockwise from line 1 to line 2 when that sweep takes in the arc's point,
    // and from line 2 to line 1 otherwise.
    const auto turn = [](double a) { return a < 0.0 ? a + 2.0 * std::numbers::pi : a; };
    // With a1 = 0, a2 = π/2 and ref = π/4, the test is π/2 ≥ π/4, so the arc runs from a1 to a2.
    // With ref = π the test fails, and it runs from a2 to a1.
    const bool inside = turn(a2 - a1) >= turn(ref - a1);
    const double start = inside ? a1 : a2, end = inside ? a2 : a1;
    // The radius is at least 1, so an arc point that lies on the centre still gives a circle.
    const double r = std::max(std::hypot(toX, toY), 1.0);
    // The points are both lines' ends, then the arc's start, end and reference points on the
    // circle, then the arc point as given.
    const std::array<TZORPto, 8> points { TZORPto { x1, y1 }, TZORPto { x2, y2 }, TZORPto { x3, y3 },
        TZORPto { x4, y4 }, Polar(cx, cy, r, start), Polar(cx, cy, r, end), Polar(cx, cy, r, ref),
        TZORPto { x5, y5 } };
    return Dim(label, TZRDimType::Angle, points);
}

TZORDim* TZORFactory::AddDimAngle(TZORBaseLabel& label, float x1, float y1, float x2, float y2, float x3,
    float y3, float x4, float y4, float x5, float y5)
{
    return AddBaseDimAngle(label, Base(label, x1), Base(label, y1), Base(label, x2), Base(label, y2),
        Base(label, x3), Base(label, y3), Base(label, x4), Base(label, y4), Base(label, x5), Base(label, y5));
}

// The four radial forms differ only in the type they pass to Radial.
TZORDim* TZORFactory::AddBaseDimRadial1(TZORBaseLabel& label, int64_t cx, int64_t cy, int64_t r, float angle)
{
    return Radial(label, TZRDimType::Radius, cx, cy, r, angle);
}

TZORDim* TZORFactory::AddBaseDimRadial2(TZORBaseLabel& label, int64_t cx, int64_t cy, int64_t r, float angle)
{
    return Radial(label, TZRDimType::RadiusOut, cx, cy, r, angle);
}

TZORDim* TZORFactory::AddBaseDimDiameter1(
    TZORBaseLabel& label, int64_t cx, int64_t cy, int64_t r, float angle)
{
    return Radial(label, TZRDimType::Diameter, cx, cy, r, angle);
}

TZORDim* TZORFactory::AddBaseDimDiameter2(
    TZORBaseLabel& label, int64_t cx, int64_t cy, int64_t r, float angle)
{
    return Radial(label, TZRDimType::DiameterOut, cx, cy, r, angle);
}

TZORDim* TZORFactory::AddDimRadial1(TZORBaseLabel& label, float cx, float cy, float r, float angle)
{
    return RadialUnits(label, TZRDimType::Radius, cx, cy, r, angle);
}

TZORDim* TZORFactory::AddDimRadial2(TZORBaseLabel& label, float cx, float cy, float r, float angle)
{
    return RadialUnits(label, TZRDimType::RadiusOut, cx, cy, r, angle);
}

TZORDim* TZORFactory::AddDimDiameter1(TZORBaseLabel& label, float cx, float cy, float r, float angle)
{
    return RadialUnits(label, TZRDimType::Diameter, cx, cy, r, angle);
}

TZORDim* TZORFactory::AddDimDiameter2(TZORBaseLabel& label, float cx, float cy, float r, float angle)
{
    return RadialUnits(label, TZRDimType::DiameterOut, cx, cy, r, angle);
}

// --- Resolution ---

void TZORFactory::SetDPI(int32_t x, int32_t y)
{
    // Each store is atomic on its own, so a reader may see the new x beside the old y.
    fDPIX.store(x, std::memory_order_relaxed);
    fDPIY.store(y, std::memory_order_relaxed);
}

// --- Layer defaults ---

namespace {

template <uint8_t D, class T> void Take(const TZORBaseLabel& label, TZORBaseItem& item)
{
    // When the item's class does not match its type code, the cast fails and the item takes
    // nothing.
    if (auto* e = dynamic_cast<T*>(&item))
        TakeLayer<D>(label, *e);
}

} // namespace

void TZORFactory::TakeLayerDefaults(const TZORBaseLabel& label, TZORBaseItem& item)
{
    // Each kind's mask here is the same one its label-unit Add method uses.
    switch (item.TypeCode()) {
    case TZORItemType::Point:
        return Take<ldColor, TZORPoint>(label, item);
    case TZORItemType::Line:
        return Take<ldCP, TZORLine>(label, item);
    case TZORItemType::ArrowLine:
        return Take<ldCP, TZORArrowLine>(label, item);
    case TZORItemType::PolyLine:
        return Take<ldCP, TZORPolyLine>(label, item);
    case TZORItemType::Arc:
        return Take<ldCP, TZORArc>(label, item);
    case TZORItemType::Bezier:
        return Take<ldCP, TZORBezier>(label, item);
    case TZORItemType::Dim:
        return Take<ldCP, TZORDim>(label, item);
    case TZORItemType::Image:
        return Take<ldCP, TZORImage>(label, item);
    case TZORItemType::Link:
        return Take<ldCP, TZORLink>(label, item);
    case TZORItemType::Rectangle:
        return Take<ldCPB, TZORRectangle>(label, item);
    case TZORItemType::Polygon:
        return Take<ldCPB, TZORPolygon>(label, item);
    case TZORItemType::Circle:
        return Take<ldCPB, TZORCircle>(label, item);
    case TZORItemType::Ellipse:
        return Take<ldCPB, TZOREllipse>(label, item);
    case TZORItemType::Sector:
        return Take<ldCPB, TZORSector>(label, item);
    case TZORItemType::Level:
        return Take<ldCPB, TZORLevel>(label, item);
    case TZORItemType::Table:
        return Take<ldCPB, TZORTable>(label, item);
    case TZORItemType::Rank:
        return Take<ldCPB, TZORRank>(label, item);
    case TZORItemType::NutriScore:
        return Take<ldCPB, TZORNutriScore>(label, item);
    case TZORItemType::Package:
        return Take<ldCPB | ldFontColor, TZORPackage>(label, item);
    case TZORItemType::Text:
        return Take<ldColor | ldFont, TZORText>(label, item);
    case TZORItemType::Paragraph:
        return Take<ldCPBF, TZORParagraph>(label, item);
    case TZORItemType::RichText:
        return Take<ldCPBF, TZORRichText>(label, item);
    case TZORItemType::Flow:
        return Take<ldCPBF, TZORFlow>(label, item);
    case TZORItemType::Barcode:
        return Take<ldColor | ldFontFace, TZORBarcode>(label, item);
    case TZORItemType::PDF417:
        return Take<ldColor, TZORPDF417>(label, item);
    case TZORItemType::DataMatrix:
        return Take<ldColor, TZORDataMatrix>(label, item);
    case TZORItemType::QRCode:
        return Take<ldColor, TZORQRCode>(label, item);
    case TZORItemType::PolyText:
        return Take<ldColor, TZORPolyText>(label, item);
    default:
        return; // a symbol takes nothing
    }
}

// --- Diagram imports ---

namespace {

// The right and bottom edges of what the label's elements draw (sheet copies left out); 0, 0
// for none.
TZORPto DrawnExtent(const TZORBaseLabel& label)
{
    TZORPto extent { 0, 0 };
    // Items are numbered from 1 to the item count inclusive.
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i) {
        TZORBaseItem& item = *label.GetItem(i);
        if (item.IsPreview())
            continue;
        // Only the right and bottom of the normalized bounds count, after CheckFit has been given
        // all four limits.
        const TZORRect b = item.GetBounds().Normalized();
        int64_t minX = b.Left, maxX = b.Right, minY = b.Top, maxY = b.Bottom;
        item.CheckFit(minX, maxX, minY, maxY);
        // The extent starts at (0, 0), so a drawing lying wholly at negative coordinates leaves it
        // there.
        extent = { std::max(extent.X, maxX), std::max(extent.Y, maxY) };
    }
    return extent;
}

// The name of a paper of that size: its own while it keeps its size, else a standard one's or
// the user's own.
QString PaperNameOf(const TZORMeasure& m, int64_t width, int64_t height)
{
    // When the size is unchanged, the current name is kept, even if it is not a standard paper's.
    if (width == m.GetSize(TZORSizeKind::PaperWidth) && height == m.GetSize(TZORSizeKind::PaperHeight))
        return m.GetPaperName();
    // Only the entries before ZOrPapersUser are searched. When none matches, the iterator stops at
    // that index, and the entry there gives the name.
    const auto standard = std::find_if(ZOrPapers.begin(), ZOrPapers.begin() + ZOrPapersUser,
        [&](const TZORPaper& p) { return p.width == width && p.height == height; });
    return QString::fromLatin1(ZOrPapers[size_t(std::distance(ZOrPapers.begin(), standard))].name);
}

} // namespace

void TZORFactory::HoldDrawing(TZORBaseLabel& label, int64_t width, int64_t height, int64_t margin)
{
    const TZORUpdate update(label);
    // Layouts are brought up to date first, so the extent is measured from current bounds.
    label.UpdateLayouts();
    const TZORPto extent = DrawnExtent(label);
    TZORMeasure& m = label.Measure();
    // A draw scale of 0 or less counts as 1 when the extent plus margin is turned into a paper
    // size.
    const int64_t scale = std::max(1, m.GetDrawScale());
    // The paper is never smaller than the width and height requested; it only grows to take in the
    // drawing and its margin.
    const int64_t w = std::max(width, zor::OnPaper(Plus(extent.X, margin), scale));
    const int64_t h = std::max(height, zor::OnPaper(Plus(extent.Y, margin), scale));
    // The name must be chosen before the new size is set, because PaperNameOf compares against the
    // paper's present size.
    m.SetPaperName(PaperNameOf(m, w, h));
    m.SetPaperWidth(w);
    m.SetPaperHeight(h);
    // The label's size is read back from the measure after the paper size has been set, so both
    // agree.
    m.SetWidth(m.GetSize(TZORSizeKind::PaperWidth));
    m.SetHeight(m.GetSize(TZORSizeKind::PaperHeight));
    // One label fills the sheet: there are no margins or gaps, and one label across and one down.
    m.SetMarLeft(0);
    m.SetMarTop(0);
    m.SetDiVer(0);
    m.SetDiHor(0);
    m.SetNuHor(1);
    m.SetNuVer(1);
    // Printing starts at the first row and column, since the sheet now holds a single position.
    label.PrintInfo().SetFirstRow(1);
    label.PrintInfo().SetFirstCol(1);
    // Listeners are told of the settings change with the paper's final width and height.
    label.Notify(
        TZRChange::Settings, { m.GetSize(TZORSizeKind::PaperWidth), m.GetSize(TZORSizeKind::PaperHeight) });
}
