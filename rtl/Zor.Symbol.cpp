/*
 * Places a library symbol definition on the label by its ID and derives the symbol's anchors from
 * the definition's connection points. SetSymbol records the ID and name, and GetSymbol looks the
 * ID up again among the owner's definitions on every call, so the anchors follow whatever
 * definition the label holds now. SetAngleDeg folds every angle into [0, 360); quarter turns and
 * AfterRead both go through it. GetAnchor scales each link, then rotates it about point 1.
 */
#include "Zor.Symbol.h"

#include "Zor.Label.h"
#include "Zor.LibSymbol.h"

#include <cmath>
#include <numbers>

using zor::Field;

const TZORFields<TZORBaseItem>& TZORBaseSymbol::GetFields() const
{
    using S = TZORBaseSymbol;
    static const TZORFields<TZORBaseItem> fields = BaseFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &S::fSymbolID>("SymbolID"),
              Field<TZORBaseItem, &S::fSymbolName>("SymbolName"),
              Field<TZORBaseItem, &S::fScale>("Scale"),
              Field<TZORBaseItem, &S::fAngle>("Angle"),
          };
    return fields;
}

void TZORBaseSymbol::SetSymbol(const TZORLibSymbol* symbol)
{
    Invalidate();
    fSymbolID = symbol ? symbol->GetID() : QString();
    fSymbolName = symbol ? symbol->GetName() : QString();
}

const TZORLibSymbol* TZORBaseSymbol::GetSymbol() const
{
    if (!fOwner || fSymbolID.isEmpty())
        return nullptr;
    // Definitions are indexed from 1. With duplicate IDs the first match wins.
    for (int32_t i = 1; i <= fOwner->GetSymbolsCount(); ++i)
        if (fOwner->GetSymbol(i)->GetID() == fSymbolID)
            return fOwner->GetSymbol(i);
    return nullptr;
}

void TZORBaseSymbol::SetAngleDeg(float a)
{
    Invalidate();
    // Example: -450 gives fmod -90, which becomes 270.
    const float kept = std::fmod(zor::ClampFloat(a, -1e6f, 1e6f, 0.0f), 360.0f);
    fAngle = kept < 0.0f ? kept + 360.0f : kept;
    // A tiny negative remainder plus 360 can round to exactly 360.0f in float, so it is folded
    // back to 0.
    if (fAngle >= 360.0f)
        fAngle = 0.0f;
}

void TZORBaseSymbol::RotateLeft()
{
    // The base moves the position; the symbol's own angle then turns by the same quarter.
    TZORFixedItem::RotateLeft();
    SetAngleDeg(fAngle - 90.0f);
}

void TZORBaseSymbol::RotateRight()
{
    TZORFixedItem::RotateRight();
    SetAngleDeg(fAngle + 90.0f);
}

void TZORBaseSymbol::AfterRead()
{
    // Values read from a file are passed back through the setters to bring them into range.
    SetScale(fScale);
    SetAngleDeg(fAngle);
    TZORFixedItem::AfterRead();
}

int32_t TZORBaseSymbol::GetAnchorsCount() const
{
    const TZORLibSymbol* symbol = GetSymbol();
    return symbol && symbol->GetNumLinks() > 0 ? symbol->GetNumLinks() : TZORFixedItem::GetAnchorsCount();
}

TZORPto TZORBaseSymbol::GetAnchor(int32_t index) const
{
    const TZORLibSymbol* symbol = GetSymbol();
    if (!symbol || symbol->GetNumLinks() == 0)
        return TZORFixedItem::GetAnchor(index);
    const TZORPto link = symbol->GetLink(index);
    // Example: link (10, 0), scale 2, angle 90: x = 20 and y = 0 become an offset of (0, 20) from
    // point 1.
    const double a = double(fAngle) * std::numbers::pi / 180.0;
    const double x = double(link.X) * fScale, y = double(link.Y) * fScale;
    TZORPto p;
    p.DefineBase(GetPoint(1).X + int64_t(zor::Round(x * std::cos(a) - y * std::sin(a))),
        GetPoint(1).Y + int64_t(zor::Round(x * std::sin(a) + y * std::cos(a))));
    return p;
}
