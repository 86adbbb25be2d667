/*
 * Holds the field tables and read-time fixes of the rating and nutrition score elements. Each
 * GetFields builds its table once, as the figure fields followed by the element's own, and that
 * table both reads and writes the element. After a read, AfterRead sends the stored values back
 * through their setters, so that a zero maximum, negative lengths, an unknown direction, grade or
 * angle are brought into range before the box item's own AfterRead runs.
 */
#include "Zor.Rank.h"

using zor::Field;
using zor::TAlphaColor;

// --- Rating ---

const TZORFields<TZORBaseItem>& TZORBaseRank::GetFields() const
{
    using R = TZORBaseRank;
    // A function-local static, built on the first call and shared by every rating; an entry's
    // place in it is the field index the inspector uses.
    static const TZORFields<TZORBaseItem> fields = FigureFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &R::fPosition>("Position"),
              Field<TZORBaseItem, &R::fMaximum>("Maximum"),
              Field<TZORBaseItem, &R::fRankType>("RankType"),
              Field<TZORBaseItem, &R::fRankPos>("RankPos"),
              Field<TZORBaseItem, &R::fGap>("Gap"),
              Field<TZORBaseItem, &R::fDrawEmpty>("DrawEmpty"),
              Field<TZORBaseItem, &R::fEmptyColor>("EmptyColor"),
          };
    return fields;
}

void TZORBaseRank::SetRankPos(TZORRankPos p)
{
    Invalidate();
    // Invalidate runs even when p is beyond TopToBottom (3) and is dropped.
    if (zor::Ord(p) <= zor::Ord(TZORRankPos::TopToBottom))
        fRankPos = p;
}

void TZORBaseRank::AfterRead()
{
    SetMaximum(fMaximum);
    SetBaseGap(fGap);
    // Unlike SetRankPos, which keeps the old value, a read direction beyond 3 falls back to
    // LeftToRight.
    if (zor::Ord(fRankPos) > zor::Ord(TZORRankPos::TopToBottom))
        fRankPos = TZORRankPos::LeftToRight;
    TZORBoxItem::AfterRead();
}

// --- Nutrition score ---

const TZORFields<TZORBaseItem>& TZORBaseNutri::GetFields() const
{
    using N = TZORBaseNutri;
    static const TZORFields<TZORBaseItem> fields = FigureFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &N::fValue>("Value"),
              Field<TZORBaseItem, &N::fNutriType>("NutriType"),
              Field<TZORBaseItem, &N::fGap>("Gap"),
              Field<TZORBaseItem, &N::fGapValue>("GapValue"),
              Field<TZORBaseItem, &N::fMargin>("Margin"),
              Field<TZORBaseItem, &N::fTitle>("Title"),
              Field<TZORBaseItem, &N::fShowTitle>("ShowTitle"),
              Field<TZORBaseItem, &N::fAColor>("AColor"),
              Field<TZORBaseItem, &N::fBColor>("BColor"),
              Field<TZORBaseItem, &N::fCColor>("CColor"),
              Field<TZORBaseItem, &N::fDColor>("DColor"),
              Field<TZORBaseItem, &N::fEColor>("EColor"),
              Field<TZORBaseItem, &N::fTitleColor>("TitleColor"),
              Field<TZORBaseItem, &N::fCharColor>("CharColor"),
              Field<TZORBaseItem, &N::fValueColor>("ValueColor"),
              Field<TZORBaseItem, &N::fAngle>("Angle"),
              Field<TZORBaseItem, &N::fRadio>("Radio"),
              Field<TZORBaseItem, &N::fInnerRadio>("InnerRadio"),
              Field<TZORBaseItem, &N::fMonochrome>("Monochrome"),
          };
    return fields;
}

void TZORBaseNutri::RotateLeft()
{
    TZORBoxItem::RotateLeft();
    // SetAngle keeps the low two bits, so from 3 one more quarter gives 4 & 3 = 0.
    SetAngle(TZORAngle(zor::Ord(fAngle) + 1));
}

void TZORBaseNutri::RotateRight()
{
    TZORBoxItem::RotateRight();
    // Adding 3 is one quarter back: 0 + 3 = 3, and 2 + 3 = 5 & 3 = 1.
    SetAngle(TZORAngle(zor::Ord(fAngle) + 3));
}

bool TZORBaseNutri::SetValue(QChar grade)
{
    const QChar upper = grade.toUpper();
    if (upper < u'A' || upper > u'E')
        return false;
    fValue = upper;
    return true;
}

QChar TZORBaseNutri::GradeOf(const QString& text)
{
    const QChar first = text.isEmpty() ? QChar(u'A') : text.at(0).toUpper();
    return first >= u'A' && first <= u'E' ? first : QChar(u'A');
}

TAlphaColor TZORBaseNutri::GetGradeColor(int i) const
{
    const TAlphaColor colors[] = { fAColor, fBColor, fCColor, fDColor, fEColor };
    // Clamping also sends a negative i to A's colour.
    return colors[std::clamp(i, 0, 4)];
}

void TZORBaseNutri::SetGradeColor(int i, TAlphaColor c)
{
    Invalidate();
    TAlphaColor* colors[] = { &fAColor, &fBColor, &fCColor, &fDColor, &fEColor };
    *colors[std::clamp(i, 0, 4)] = c;
}

void TZORBaseNutri::AfterRead()
{
    // GetValue reads at(0), so fValue must hold exactly one character; a read "b" becomes "B",
    // while "" or "AB" becomes "A".
    if (fValue.size() != 1 || !SetValue(fValue.at(0)))
        fValue = QStringLiteral("A");
    SetBaseGap(fGap);
    SetBaseGapValue(fGapValue);
    SetBaseMargin(fMargin);
    SetBaseRadio(fRadio);
    SetBaseInnerRadio(fInnerRadio);
    SetAngle(fAngle);
    TZORBoxItem::AfterRead();
}
