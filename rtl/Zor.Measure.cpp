/*
 * Holds the standard paper table and the range checks of TZORMeasure. Fields lists the stored
 * fields by key. CheckSizes pairs those fields with SizeRanges by key, and the first value outside
 * its range throws. SetPaperName copies the size of a standard paper. SetPaperSizeMM converts
 * millimetres to micrometres and goes through the clamping setters.
 */
#include "Zor.Measure.h"

#include "Zor.Msg.h"
#include "Zor.Utils.h"

#include <cmath>

using zor::Field;

namespace {
// Micrometres per millimetre.
constexpr int64_t MM = 1000;

using M = TZORMeasure;

// The range of each size, by its field.
constexpr zor::TFieldRange SizeRanges[] = {
    { "PaperWidth", M::LengthRange, true },
    { "PaperHeight", M::LengthRange, true },
    { "Width", M::LengthRange, true },
    { "Height", M::LengthRange, true },
    { "MarLeft", M::MarginRange, true },
    { "MarTop", M::MarginRange, true },
    { "DiVer", M::GapRange, true },
    { "DiHor", M::GapRange, true },
    { "NuHor", M::SideRange, false },
    { "NuVer", M::SideRange, false },
    { "DrawScale", M::DrawScaleRange, false },
};
} // namespace

const std::array<TZORPaper, 27> ZOrPapers { {
    { "A0", 841 * MM, 1189 * MM },
    { "A1", 594 * MM, 841 * MM },
    { "A2", 420 * MM, 594 * MM },
    { "A3", 297 * MM, 420 * MM },
    { "A4", 210 * MM, 297 * MM },
    { "A5", 148 * MM, 210 * MM },
    { "A6", 105 * MM, 148 * MM },
    { "A7", 74 * MM, 105 * MM },
    { "A8", 52 * MM, 74 * MM },
    { "B0", 1000 * MM, 1414 * MM },
    { "B1", 707 * MM, 1000 * MM },
    { "B2", 500 * MM, 707 * MM },
    { "B3", 353 * MM, 500 * MM },
    { "B4", 250 * MM, 353 * MM },
    { "B5", 176 * MM, 250 * MM },
    { "B6", 125 * MM, 176 * MM },
    { "Letter", 215900, 279400 },
    { "Legal", 215900, 355600 },
    { "Tabloid", 279400, 431800 },
    { "Executive", 184150, 266700 },
    { "Envelope DL", 110 * MM, 220 * MM },
    { "Envelope C4", 229 * MM, 324 * MM },
    { "Envelope C5", 162 * MM, 229 * MM },
    { "Envelope C6", 114 * MM, 162 * MM },
    { "Envelope #10", 104775, 241300 },
    { "Envelope Monarch", 98425, 190500 },
    { "User", 0, 0 },
} };

int ZOrPaperIndex(const QString& name)
{
    // The loop stops before "User", so "User", an unknown name and a name in other letter case all
    // return ZOrPapersUser. The comparison is case-sensitive.
    for (int i = 0; i < ZOrPapersUser; ++i)
        if (name == QLatin1String(ZOrPapers[i].name))
            return i;
    return ZOrPapersUser;
}

const TZORFields<TZORMeasure>& TZORMeasure::Fields()
{
    using M = TZORMeasure;
    // Built once, on first use. Its order decides which failing field CheckRanges reports first.
    static const TZORFields<M> fields {
        Field<M, &M::fPaperWidth>("PaperWidth"),
        Field<M, &M::fPaperHeight>("PaperHeight"),
        Field<M, &M::fWidth>("Width"),
        Field<M, &M::fHeight>("Height"),
        Field<M, &M::fMarLeft>("MarLeft"),
        Field<M, &M::fMarTop>("MarTop"),
        Field<M, &M::fDiVer>("DiVer"),
        Field<M, &M::fDiHor>("DiHor"),
        Field<M, &M::fNuHor>("NuHor"),
        Field<M, &M::fNuVer>("NuVer"),
        Field<M, &M::fDrawScale>("DrawScale"),
        Field<M, &M::fContinousPaper>("ContinousPaper"),
        Field<M, &M::fLabelName>("LabelName"),
        Field<M, &M::fPaperName>("PaperName"),
        Field<M, &M::fTitle>("Title"),
        Field<M, &M::fAuthor>("Author"),
        Field<M, &M::fDate>("Date"),
        Field<M, &M::fPromoter>("Promoter"),
        Field<M, &M::fNote>("Note"),
        Field<M, &M::fProject>("Project"),
    };
    return fields;
}

void TZORMeasure::CheckSizes(TZORUnits units) const
{
    // A field whose key is not in SizeRanges is never checked, so keys in the two tables must
    // match.
    zor::CheckRanges(*this, Fields(), SizeRanges, units);
}

void zor::CheckRange(int64_t v, const TFieldRange& field, TZORUnits units)
{
    // Both bounds are inclusive.
    if (v >= field.range.low && v <= field.range.high)
        return;
    const auto text
        = [&](int64_t n) { return field.length ? zor::LengthText(n, units) : QString::number(n); };
    throw zor::Error(QStringLiteral("SizeRange"), QString::fromLatin1(field.key), text(v),
        text(field.range.low), text(field.range.high));
}

int64_t TZORMeasure::GetSize(TZORSizeKind kind) const
{
    switch (kind) {
    case TZORSizeKind::PaperWidth:
        return fPaperWidth;
    case TZORSizeKind::PaperHeight:
        return fPaperHeight;
    case TZORSizeKind::LabelWidth:
        return fWidth;
    case TZORSizeKind::LabelHeight:
        return fHeight;
    case TZORSizeKind::MarginLeft:
        return fMarLeft;
    case TZORSizeKind::MarginTop:
        return fMarTop;
    case TZORSizeKind::GapHorizontal:
        // The horizontal gap, the gap between columns, is stored as fDiVer, following the naming
        // the class documents.
        return fDiVer;
    case TZORSizeKind::GapVertical:
        return fDiHor;
    }
    // A kind outside the enumerators, such as GetSize(8), gives 0.
    return 0;
}

void TZORMeasure::SetPaperName(const QString& name)
{
    // The name is stored even when it is unknown. For "User" or an unknown name, the current size
    // stays.
    fPaperName = name;
    const int i = ZOrPaperIndex(name);
    if (i == ZOrPapersUser)
        return;
    // The table sizes are assigned without clamping; each lies within LengthRange.
    fPaperWidth = ZOrPapers[i].width;
    fPaperHeight = ZOrPapers[i].height;
}

void TZORMeasure::SetPaperSizeMM(double w, double h)
{
    if (std::isfinite(w))
        SetPaperWidth(zor::Round(w * 1000.0));
    if (std::isfinite(h))
        SetPaperHeight(zor::Round(h * 1000.0));
}
