/*
 * Holds the behaviour every element kind shares: 1-based points with bounds derived from them,
 * field tables that drive both JSON and binary reading and writing, edits that clamp coordinates,
 * and layout bookkeeping. Reading (ReadJson, ReadData) only fills fields and points, checking each
 * coordinate against MaxCoordinate. AfterRead then checks the point count against FixedPoints and
 * runs Update. Update chains UpdatePoints (the kind's rules), UpdateBounds and Invalidate.
 * Invalidate marks the layout due and tells the owner, and a later UpdateLayout runs CalcValues
 * once, guarded against re-entry.
 */
#include "Zor.Item.h"

#include "Zor.Json.h"
#include "Zor.Label.h"
#include "Zor.Msg.h"
#include "Zor.Shape.h"
#include "Zor.Stream.h"
#include "Zor.Utils.h"
#include "Zor.Version.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

using zor::Field;
using zor::TBinaryReader;
using zor::TBinaryWriter;
using zor::TJsonArray;
using zor::TJsonObject;

namespace {

// A point record: two 64-bit coordinates.
constexpr int64_t PointBytes = 16;

constexpr int64_t MaxCoordinate = TZORBaseItem::MaxCoordinate;

// A point read from a file. Coordinates beyond MaxCoordinate come only from a damaged file, and
// sums and differences of them could overflow.
TZORPto ReadPoint(int64_t x, int64_t y, TZORUnits units)
{
    // A coordinate exactly at ±MaxCoordinate is accepted. One past it raises PointRange, with both
    // coordinates and the limit written in the label's units.
    if (x < -MaxCoordinate || x > MaxCoordinate || y < -MaxCoordinate || y > MaxCoordinate)
        throw zor::Error(QStringLiteral("PointRange"), zor::LengthText(x, units), zor::LengthText(y, units),
            zor::LengthText(MaxCoordinate, units));
    TZORPto p;
    p.DefineBase(x, y);
    return p;
}

} // namespace

TZORBaseItem::TZORBaseItem(TZORBaseLabel* aOwner, bool aPreview)
    : fOwner(aOwner)
    , fPreview(aPreview)
{
}

TZORBaseItem::TZORBaseItem(TZORBaseLabel* aOwner, TZORLayer* aLayer, int32_t nPoints, bool aPreview)
    : fOwner(aOwner)
    , fPreview(aPreview)
{
    // The layer is stored as the owner's index, not as a pointer. GetLayer looks it up again on
    // each call. Without an owner or a layer, fLayer keeps its default.
    if (aOwner && aLayer)
        fLayer = aOwner->IndexOfLayer(aLayer);
    SetPointsCount(nPoints);
}

TZORBaseItem::~TZORBaseItem() = default;

const TZORFields<TZORBaseItem>& TZORBaseItem::BaseFields()
{
    using I = TZORBaseItem;
    // The table is built once and shared by FieldsToJson, FieldsFromJson, WriteFields and
    // ReadFields. A field added here is therefore written and read in both formats, in this order
    // for the binary one.
    static const TZORFields<I> fields {
        Field<I, &I::fID>("ID"),
        Field<I, &I::fLayer>("Layer"),
        Field<I, &I::fOptions>("Options"),
        Field<I, &I::fColor>("Color"),
        Field<I, &I::fPenWidth>("PenWidth"),
        Field<I, &I::fLineType>("LineType"),
        Field<I, &I::fFillType>("FillType"),
        Field<I, &I::fFillName>("FillName"),
        Field<I, &I::fFormat>("Format"),
        Field<I, &I::fName>("Name", ZORItemNameVersion, QString()),
    };
    return fields;
}

const TZORFields<TZORBaseItem>& TZORBaseItem::GetFields() const
{
    return BaseFields();
}

TZORLayer* TZORBaseItem::GetLayer() const
{
    return fOwner ? fOwner->GetLayer(fLayer) : nullptr;
}

int64_t TZORBaseItem::GetRefX(int32_t index) const
{
    return GetPoint(index).X;
}

int64_t TZORBaseItem::GetRefY(int32_t index) const
{
    return GetPoint(index).Y;
}

TZORPto TZORBaseItem::GetAnchor(int32_t index) const
{
    TZORPto p;
    p.DefineBase(GetRefX(index), GetRefY(index));
    return p;
}

// The base ignores the position along the element and gives the plain anchor of that point.
TZORPto TZORBaseItem::GetAnchorAlong(int32_t index, float) const
{
    return GetAnchor(index);
}

bool TZORBaseItem::Pick(int64_t x, int64_t y, int32_t tol, bool) const
{
    return zor::PickShape(*this, x, y, tol);
}

bool TZORBaseItem::SearchRect(const TZORRect& r, bool aCross) const
{
    const TZORRect area = r.Normalized();
    const TZORRect b = fBounds.Normalized();
    // Without aCross the whole bounds must lie inside the area. With it, a cheap bounds rejection
    // comes before the exact shape test.
    if (!aCross)
        return area.Contains(b.Left, b.Top) && area.Contains(b.Right, b.Bottom);
    if (b.Left > area.Right || b.Right < area.Left || b.Top > area.Bottom || b.Bottom < area.Top)
        return false;
    return zor::ItemShape(*this).Meets(area);
}

TJsonObject TZORBaseItem::WriteJson() const
{
    TJsonObject o;
    o.SetI("Type", zor::Ord(TypeCode()));
    zor::FieldsToJson(o, *this, GetFields());
    // Points are written as [x, y] pairs in base units, after "Type" and the fields.
    TJsonArray points = o.NewA("Points");
    for (const TZORPto& p : fPoints) {
        TJsonArray xy = points.AddArray();
        xy.Add(p.X);
        xy.Add(p.Y);
    }
    return o;
}

bool TZORBaseItem::GetIsData() const
{
    return fFillType != 0;
}

void TZORBaseItem::CheckFit(int64_t&, int64_t&, int64_t&, int64_t&) { }

void TZORBaseItem::ReadJson(int32_t, const TJsonObject& o)
{
    zor::FieldsFromJson(o, *this, GetFields());
    // A missing "Points" key keeps the points the element already has.
    if (!o.Contains("Points"))
        return;
    const TJsonArray points = o.A("Points");
    // Points are built in a local vector, so an invalid entry or an out-of-range coordinate raises
    // before the element's own points change.
    std::vector<TZORPto> read(static_cast<size_t>(points.Count()));
    for (int i = 0; i < points.Count(); ++i) {
        const TJsonArray xy = points.A(i);
        if (xy.Count() != 2)
            throw zor::Error(QStringLiteral("InvalidPoint"));
        read[size_t(i)] = ReadPoint(xy.L(0), xy.L(1), Units());
    }
    // Bounds and derived points wait for AfterRead: the values read are not checked yet.
    fPoints = std::move(read);
}

void TZORBaseItem::UpdateBounds()
{
    // With no points the bounds become an empty rectangle. Otherwise they start at the first point
    // and grow to take in every point.
    if (fPoints.empty()) {
        fBounds = {};
        return;
    }
    TZORRect b { fPoints[0].X, fPoints[0].Y, fPoints[0].X, fPoints[0].Y };
    for (const TZORPto& p : fPoints)
        b = b.United({ p.X, p.Y, p.X, p.Y });
    fBounds = b;
}

void TZORBaseItem::UpdatePoints() { }

void TZORBaseItem::RotateLeft()
{
    const TZORPto c = CenterPoint();
    // A quarter turn about the bounds' centre. With the centre at (0,0), the point (10,0) goes to
    // (0,-10) here and to (0,10) in RotateRight.
    for (TZORPto& p : fPoints)
        p.DefineBase(c.X + (p.Y - c.Y), c.Y - (p.X - c.X));
    Update();
}

void TZORBaseItem::RotateRight()
{
    const TZORPto c = CenterPoint();
    for (TZORPto& p : fPoints)
        p.DefineBase(c.X - (p.Y - c.Y), c.Y + (p.X - c.X));
    Update();
}

void TZORBaseItem::FillData(bool) { }

void TZORBaseItem::WriteData(TBinaryWriter& w) const
{
    zor::WriteFields(w, *this, GetFields());
    // The binary layout is the fields, an int32 count, then two int64 per point: the 16 bytes
    // PointBytes gives ReadData.
    w.WriteInt32(int32_t(fPoints.size()));
    for (const TZORPto& p : fPoints) {
        w.WriteInt64(p.X);
        w.WriteInt64(p.Y);
    }
}

void TZORBaseItem::ReadData(int32_t, TBinaryReader& r, TZORReadType)
{
    zor::ReadFields(r, *this, GetFields());
    const int32_t n = r.ReadCount(INT32_MAX, PointBytes);
    std::vector<TZORPto> read(static_cast<size_t>(n));
    for (TZORPto& p : read) {
        // x is read in its own statement so the two reads keep file order. Two reads as arguments
        // of one call would be evaluated in an unspecified order.
        const int64_t x = r.ReadInt64();
        p = ReadPoint(x, r.ReadInt64(), Units());
    }
    // Bounds and derived points wait for AfterRead: the values read are not checked yet.
    fPoints = std::move(read);
}

void TZORBaseItem::CalcValues(int16_t) { }

int32_t TZORBaseItem::NumPoints() const
{
    return int32_t(fPoints.size());
}

TZORPto TZORBaseItem::CenterPoint() const
{
    const TZORRect b = fBounds.Normalized();
    TZORPto c;
    // Integer division truncates, so bounds from 0 to 5 give a centre of 2.
    c.DefineBase(b.Left + b.GetWidth() / 2, b.Top + b.GetHeight() / 2);
    return c;
}

void TZORBaseItem::InsertPoint(int64_t x, int64_t y, int32_t index)
{
    // Kinds with a fixed number of points ignore insertions.
    if (FixedPoints() != 0)
        return;
    // The 1-based index is clamped, so 0 or below inserts at the front and anything past the end
    // appends. With 3 points, index 10 inserts at position 3.
    const size_t at = size_t(std::clamp(index, 1, int32_t(fPoints.size()) + 1) - 1);
    TZORPto p;
    p.DefineBase(x, y);
    fPoints.insert(fPoints.begin() + std::ptrdiff_t(at), p);
    Update();
}

void TZORBaseItem::Move(double dx, double dy)
{
    // A move of any size keeps the points where a file may have them (the label's moves stop
    // the selection whole at that edge, keeping its shape).
    const int64_t mx = KeptCoordinate(zor::Round(dx)), my = KeptCoordinate(zor::Round(dy));
    for (TZORPto& p : fPoints)
        p.DefineBase(KeptCoordinate(p.X + mx), KeptCoordinate(p.Y + my));
    Update();
}

void TZORBaseItem::Write(TBinaryWriter& w) const
{
    w.WriteInt32(zor::Ord(TypeCode()));
    WriteData(w);
}

const TZORPto& TZORBaseItem::GetPoint(int32_t i) const
{
    // Indices run from 1 to the count. Any other index raises NoPoint, naming the index and the
    // count.
    if (i < 1 || i > int32_t(fPoints.size()))
        throw NoPoint(i);
    return fPoints[size_t(i - 1)];
}

void TZORBaseItem::AssignPoints(std::span<const TZORPto> points)
{
    // Fewer points than the kind's fixed number raise TooFewPoints. More are accepted and kept as
    // given, clamped.
    if (int64_t(points.size()) < FixedPoints())
        throw TooFewPoints();
    fPoints.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        fPoints[i].DefineBase(KeptCoordinate(points[i].X), KeptCoordinate(points[i].Y));
    Update();
}

void TZORBaseItem::SetBase(int32_t i, int64_t x, int64_t y)
{
    // An index past the last adds points up to it, within what a run may hold.
    if (i < 1 || i > MaxPoints)
        throw NoPoint(i);
    if (i > GetPointsCount())
        fPoints.resize(size_t(i));
    fPoints[size_t(i - 1)].DefineBase(KeptCoordinate(x), KeptCoordinate(y));
    // A kind of a fixed number of points keeps its rules at once, as reading keeps them: a box
    // in order, a circle square, an arc through its points. A run grows point by point, and its
    // rules (a Bézier curve's whole segments) wait for Update.
    if (FixedPoints() > 0)
        UpdatePoints();
    UpdateBounds();
    Invalidate();
}

void TZORBaseItem::SetPenWidth(float w)
{
    // NaN and infinities leave the width unchanged, and a negative width becomes 0.
    if (!std::isfinite(w))
        return;
    fPenWidth = std::max(w, 0.0f);
    Invalidate();
}

QString TZORBaseItem::KindName() const
{
    const std::string_view kind = zor::ItemTypeName(TypeCode());
    return QString::fromLatin1(kind.data(), qsizetype(kind.size()));
}

int32_t TZORBaseItem::Number() const
{
    return fOwner ? fOwner->IndexOfItem(this) : 0;
}

QString TZORBaseItem::Described(int32_t number) const
{
    // A number of 0 asks the owner. Without an owner that stays 0, and the result loses its
    // number: "(kind "name")" instead of "3 (kind "name")".
    if (number == 0)
        number = Number();
    QString what = KindName();
    if (!fName.isEmpty())
        what += QStringLiteral(" \"%1\"").arg(fName);
    return number > 0 ? QStringLiteral("%1 (%2)").arg(number).arg(what) : QStringLiteral("(%1)").arg(what);
}

EZORError TZORBaseItem::ItemError(const QString& message, int32_t number) const
{
    return zor::Error(QStringLiteral("ItemError"), Described(number), message);
}

EZORError TZORBaseItem::NoPoint(int32_t i) const
{
    return ItemError(TZORMsg::GetErrorValue(QStringLiteral("PointIndex")).arg(i).arg(GetPointsCount()));
}

EZORError TZORBaseItem::TooFewPoints() const
{
    return ItemError(TZORMsg::GetErrorValue(QStringLiteral("ItemPoints")).arg(KindName()).arg(FixedPoints()));
}

void TZORBaseItem::SetPointsCount(int32_t n)
{
    // A negative count gives no points. Growing appends default points and shrinking drops the
    // last ones.
    fPoints.resize(size_t(std::max(n, 0)));
}

const TZORFields<TZORBaseItem>& TZOR2DItem::FigureFields()
{
    using I = TZOR2DItem;
    // The base fields come first, then Filled and BackColor, so a 2D element's binary record
    // begins as a base element's does.
    static const TZORFields<TZORBaseItem> fields = BaseFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &I::fFilled>("Filled"),
              Field<TZORBaseItem, &I::fBackColor>("BackColor"),
          };
    return fields;
}

const TZORFields<TZORBaseItem>& TZOR2DItem::GetFields() const
{
    return FigureFields();
}

uint8_t TZOR2DItem::Alpha() const
{
    // Alpha is the top byte of the back colour's value, so 0x80FF0000 gives 128.
    return uint8_t(zor::Ord(fBackColor) >> 24);
}

void TZORBaseItem::AfterRead()
{
    // The reader tells which element of the file this is.
    if (GetPointsCount() < FixedPoints())
        throw zor::Error(QStringLiteral("ItemPoints"), KindName(), QString::number(FixedPoints()));
    // Update runs only after the count check, so UpdatePoints never sees fewer points than the
    // kind needs.
    Update();
}

void TZORBaseItem::Update()
{
    UpdatePoints();
    UpdateBounds();
    Invalidate();
}

void TZORBaseItem::Invalidate()
{
    // Changes made by CalcValues during layout do not mark the layout due again or call the owner.
    if (fLayingOut)
        return;
    fLayoutDue = true;
    if (fOwner)
        fOwner->LayoutDue();
}

TZORLayoutInputs TZORBaseItem::LayoutInputs() const
{
    return fOwner ? fOwner->LayoutInputs() : TZORLayoutInputs {};
}

bool TZORBaseItem::IsLayoutDue() const
{
    // The layout is due when it was marked, or when the owner's layout inputs differ from those of
    // the last layout.
    return fLayoutDue || fLaidOutWith != LayoutInputs();
}

void TZORBaseItem::UpdateLayout(bool aForce)
{
    if ((!aForce && !IsLayoutDue()) || fLayingOut)
        return;
    // Cleared first: an element whose CalcValues raises is not tried again at every update.
    fLayoutDue = false;
    fLaidOutWith = LayoutInputs();
    fLayingOut = true;
    // The guard clears fLayingOut even when CalcValues raises, so later updates can lay out again.
    const auto done = qScopeGuard([this] { fLayingOut = false; });
    CalcValues(0);
}

TZORUnits TZORBaseItem::Units() const
{
    // Without an owner, lengths are taken in millimetres, and ToUnits and FromUnits convert by
    // that.
    return fOwner ? fOwner->GetUnits() : TZORUnits::Millimetre;
}

int32_t TZORBaseItem::DrawScale() const
{
    // The measure's field is read from files as it stands, so a scale below 1 can reach here.
    return fOwner ? std::max(fOwner->Measure().GetDrawScale(), 1) : 1;
}

float TZORBaseItem::ToUnits(int64_t base) const
{
    return float(zor::GetValue(base, Units()));
}

int64_t TZORBaseItem::FromUnits(float v) const
{
    return zor::SetValue(v, Units());
}
