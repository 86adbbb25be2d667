/*
 * Stores a poly text's items, reads and writes them, and derives the item's code from them. Every
 * change to the items or to the code settings ends in Derive. Derive joins the own texts, prepares
 * the linear pattern when the output is a barcode, encodes the two-dimensional symbol otherwise,
 * and updates the bounds. SymbolSize then picks the bar pattern, the symbol grid or the measured
 * runs, by the output. Reading, in JSON or binary, replaces the whole item list after the base
 * record, and AfterRead brings each item and setting back into range before the linear code's own
 * AfterRead runs.
 */
#include "Zor.Poly.h"

#include "Zor.BaseDraw.h"
#include "Zor.Json.h"
#include "Zor.Label.h"
#include "Zor.Stream.h"

#include <algorithm>

using zor::Field;
using zor::TBinaryReader;
using zor::TBinaryWriter;
using zor::TECC200Shape;
using zor::TECC200Size;
using zor::TErrorCorrectionLevel;
using zor::TJsonArray;
using zor::TJsonObject;

// The poly text's record, after its fields: the items (binary: an int32 count and each item's
// fields; JSON: "Items", an array of objects).

namespace {

// The smallest item record, for checking counts against the bytes left before allocating.
constexpr int64_t MinPolyItemBytes = 1 + 1 + 1 + 1 + 1 + 4 + 4 + 3;

} // namespace

const TZORFields<TZORDataPoly>& TZORDataPoly::Fields()
{
    using P = TZORDataPoly;
    // Built once, on first use, and shared by the JSON and binary paths for every item.
    static const TZORFields<P> fields {
        Field<P, &P::Text>("Text"),
        Field<P, &P::FillType>("FillType"),
        Field<P, &P::FillName>("FillName"),
        Field<P, &P::Format>("Format"),
        Field<P, &P::FontName>("FontName"),
        Field<P, &P::FontHeight>("FontHeight"),
        Field<P, &P::FontColor>("FontColor"),
        Field<P, &P::Bold>("Bold"),
        Field<P, &P::Italic>("Italic"),
        Field<P, &P::Underline>("Underline"),
        Field<P, &P::IA>("IA", 3103),
        Field<P, &P::AddPar>("AddPar", 3103),
        Field<P, &P::BackColor>("BackColor", 3103),
        Field<P, &P::FillBack>("FillBack", 3103),
    };
    return fields;
}

// The identifier leads only when it is non-empty. With IA "01", AddPar set and text "123" the
// result is "(01)123"; without AddPar it is "01123". An empty IA gives the text unchanged,
// whatever AddPar holds.
QString TZORDataPoly::WithIdentifier(const QString& text) const
{
    if (IA.isEmpty())
        return text;
    return (AddPar ? QLatin1Char('(') + IA + QLatin1Char(')') : IA) + text;
}

// Only the font height has a range to keep. ClampFloat takes its bounds and fallback from the box
// item's font, the same limits the element's own digit font uses.
void TZORDataPoly::Sanitize()
{
    using F = TZORFontItem<TZORBoxItem>;
    FontHeight = zor::ClampFloat(FontHeight, F::MinFontHeight, F::MaxFontHeight, F::DefaultFontHeight);
}

TZORBasePoly::TZORBasePoly(TZORBaseLabel* aOwner, bool aPreview)
    : TZORBasePoly(aOwner, nullptr, aPreview)
{
}

// Starts as Code 128 with the default bar sizes, so a barcode output has a valid type before any
// file or setter chooses one.
TZORBasePoly::TZORBasePoly(TZORBaseLabel* aOwner, TZORLayer* aLayer, bool aPreview)
    : TZORLinearCode(aOwner, aLayer, aPreview)
{
    fCodeType = TZORBarType::Code128;
    fBarWidth = TZORBaseBarcode::DefaultBarWidth;
    fBarHeight = TZORBaseBarcode::DefaultBarHeight;
}

const TZORFields<TZORBaseItem>& TZORBasePoly::GetFields() const
{
    using P = TZORBasePoly;
    // The code item's fields come first, then the poly's own settings. The items are not fields:
    // WriteJson and WriteData append them after the record.
    static const TZORFields<TZORBaseItem> fields = CodeFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &P::fOutput>("Output"),
              Field<TZORBaseItem, &P::fVertAlign>("VertAlign"),
              Field<TZORBaseItem, &P::fRadio>("Radio"),
              Field<TZORBaseItem, &P::fCodeType>("CodeType"),
              Field<TZORBaseItem, &P::fFactor>("Factor"),
              Field<TZORBaseItem, &P::fShowNumber>("ShowNumber"),
              Field<TZORBaseItem, &P::fAddCheck>("AddCheck"),
              Field<TZORBaseItem, &P::fFontName>("FontName"),
              Field<TZORBaseItem, &P::fFontHeight>("FontHeight"),
              Field<TZORBaseItem, &P::fLevel>("Level"),
              Field<TZORBaseItem, &P::fEncoding>("Encoding"),
              Field<TZORBaseItem, &P::fMatrixSize>("MatrixSize"),
              Field<TZORBaseItem, &P::fMatrixShape>("MatrixShape"),
          };
    return fields;
}

TJsonObject TZORBasePoly::WriteJson() const
{
    TJsonObject o = TZORCodeItem::WriteJson();
    TJsonArray a = o.NewA("Items");
    for (const TZORDataPoly& item : fItems) {
        TJsonObject e = a.AddObject();
        zor::FieldsToJson(e, item, TZORDataPoly::Fields());
    }
    return o;
}

// Without an "Items" member the items in place stay as they are. A longer array is cut to
// MaxItems, so entries past 1024 are dropped. fItems is replaced only once the whole array has
// been read.
void TZORBasePoly::ReadJson(int32_t version, const TJsonObject& o)
{
    TZORCodeItem::ReadJson(version, o);
    if (!o.Contains("Items"))
        return;
    const TJsonArray a = o.A("Items");
    std::vector<TZORDataPoly> items(size_t(std::clamp(a.Count(), 0, MaxItems)));
    for (size_t i = 0; i < items.size(); ++i)
        zor::FieldsFromJson(a.O(int(i)), items[i], TZORDataPoly::Fields());
    fItems = std::move(items);
}

void TZORBasePoly::WriteData(TBinaryWriter& w) const
{
    TZORCodeItem::WriteData(w);
    w.WriteInt32(int32_t(fItems.size()));
    for (const TZORDataPoly& item : fItems)
        zor::WriteFields(w, item, TZORDataPoly::Fields());
}

// Unlike JSON, the binary record always carries the count. The count is bounded by MaxItems and by
// the bytes left before the vector is allocated.
void TZORBasePoly::ReadData(int32_t version, TBinaryReader& r, TZORReadType readType)
{
    TZORCodeItem::ReadData(version, r, readType);
    std::vector<TZORDataPoly> items(size_t(r.ReadCount(MaxItems, MinPolyItemBytes)));
    for (TZORDataPoly& item : items)
        zor::ReadFields(r, item, TZORDataPoly::Fields());
    fItems = std::move(items);
}

// Clamps what was read as the setters clamp it, items first. fOutput is left as read: ShowsContent
// and SymbolSize's fallback handle the values beyond DataMatrix.
void TZORBasePoly::AfterRead()
{
    for (TZORDataPoly& item : fItems)
        item.Sanitize();
    fVertAlign = std::min(fVertAlign, TZORVertAlign::Bottom);
    SetRadio(fRadio);
    fFactor = SaneFactor(fFactor);
    fFontHeight = zor::ClampFloat(fFontHeight, TZORFontItem<TZORBoxItem>::MinFontHeight,
        TZORFontItem<TZORBoxItem>::MaxFontHeight, TZORFontItem<TZORBoxItem>::DefaultFontHeight);
    fLevel = zor::SaneQRLevel(fLevel);
    fEncoding = zor::SaneQREncoding(fEncoding);
    fMatrixSize = zor::SaneMatrixSize(fMatrixSize);
    fMatrixShape = zor::SaneMatrixShape(fMatrixShape);
    TZORLinearCode::AfterRead();
}

bool TZORBasePoly::GetIsData() const
{
    // Bound as soon as any item has a non-zero fill type; an empty list is never bound.
    return std::any_of(fItems.begin(), fItems.end(), [](const TZORDataPoly& i) { return i.FillType != 0; });
}

void TZORBasePoly::CalcValues(int16_t aFlag)
{
    TZORLinearCode::CalcValues(aFlag);
    Derive();
}

// --- Items ---

const TZORDataPoly* TZORBasePoly::GetItem(int32_t i) const
{
    // 1-based: 0, negative indexes and indexes past the count give null.
    return i >= 1 && i <= GetItemCount() ? &fItems[size_t(i - 1)] : nullptr;
}

void TZORBasePoly::AddItem(const TZORDataPoly& item)
{
    // At MaxItems the item is dropped silently, and nothing is invalidated or derived.
    if (GetItemCount() >= MaxItems)
        return;
    fItems.push_back(item);
    // The stored copy is sanitized; the caller's item is left as it was.
    fItems.back().Sanitize();
    Derive();
    Invalidate();
}

void TZORBasePoly::SetItem(int32_t i, const TZORDataPoly& item)
{
    // An index out of range still invalidates the element but changes nothing else.
    Invalidate();
    if (i < 1 || i > GetItemCount())
        return;
    fItems[size_t(i - 1)] = item;
    fItems[size_t(i - 1)].Sanitize();
    Derive();
}

void TZORBasePoly::ClearItems()
{
    // With no items the joined text is empty, so Derive leaves neither a pattern nor a symbol.
    fItems.clear();
    Derive();
    Invalidate();
}

// --- Settings ---

void TZORBasePoly::SetOutput(TZORPolyOutput o)
{
    // Switching the output re-derives, since whether a bar pattern or a grid symbol is kept
    // depends on it.
    Invalidate();
    fOutput = o;
    Derive();
}

void TZORBasePoly::SetVertAlign(TZORVertAlign a)
{
    Invalidate();
    // Values past Bottom are brought back to Bottom. Only the placement changes, so the bounds are
    // updated without re-deriving the code.
    fVertAlign = std::min(a, TZORVertAlign::Bottom);
    UpdateBounds();
}

void TZORBasePoly::SetFontHeight(float h)
{
    Invalidate();
    using F = TZORFontItem<TZORBoxItem>;
    fFontHeight = zor::ClampFloat(h, F::MinFontHeight, F::MaxFontHeight, F::DefaultFontHeight);
    UpdateBounds();
}

void TZORBasePoly::SetLevel(TErrorCorrectionLevel l)
{
    Invalidate();
    // The two-dimensional code settings are made sane first, then the symbol is encoded anew with
    // them.
    fLevel = zor::SaneQRLevel(l);
    Derive();
}

void TZORBasePoly::SetEncoding(TZORQREncoding e)
{
    Invalidate();
    fEncoding = zor::SaneQREncoding(e);
    Derive();
}

void TZORBasePoly::SetMatrixSize(TECC200Size s)
{
    Invalidate();
    fMatrixSize = zor::SaneMatrixSize(s);
    Derive();
}

void TZORBasePoly::SetMatrixShape(TECC200Shape s)
{
    Invalidate();
    fMatrixShape = zor::SaneMatrixShape(s);
    Derive();
}

// --- Codes ---

QString TZORBasePoly::PrintedText(const TZORDataPoly& item, const TZORBaseDraw& D) const
{
    // An unbound item, or an element with no owning label, falls back to the own text. Both paths
    // are led by the identifier.
    if (item.FillType == 0 || !fOwner)
        return OwnText(item);
    return item.WithIdentifier(D.DataValue(fOwner, item.FillName, item.Format, item.FillType));
}

QString TZORBasePoly::JoinedText(const TZORBaseDraw* printed) const
{
    // Example: an item with IA "01", AddPar set and text "0950", followed by one with text "ABC"
    // and no IA, join to "(01)0950ABC".
    QString text;
    for (const TZORDataPoly& item : fItems)
        text += printed ? PrintedText(item, *printed) : OwnText(item);
    return text;
}

TZORPreparedCode TZORBasePoly::PrepareValue(const QString& text) const
{
    // toLatin1 turns characters outside Latin-1 into '?', so such text reaches the linear encoder
    // in that form.
    return PrepareCode(text.toLatin1(), true);
}

TZORCodeSymbol TZORBasePoly::EncodeValue(const QString& text) const
{
    // Empty text, a Text or Barcode output, and unknown outputs all give an empty symbol.
    if (text.isEmpty())
        return {};
    switch (fOutput) {
    case TZORPolyOutput::QRCode:
        // The last argument is passed as 0.
        return TZORCodeEncoder::QRCode(TZORBarEncoder::RemoveAccented(text), fEncoding, fLevel, 0);
    case TZORPolyOutput::DataMatrix:
        return TZORCodeEncoder::CalcECC200(text.toLatin1(), fMatrixSize, fMatrixShape);
    default:
        return {};
    }
}

// An invalid code keeps no pattern of an earlier one: the screen shows it as invalid, never as
// the symbol of a code it no longer holds.
void TZORBasePoly::Derive()
{
    // fCode always holds the own texts, never the printed values. Outputs other than Barcode hand
    // TakeCode an empty prepared code, which drops any earlier pattern.
    fCode = JoinedText();
    TakeCode(fOutput == TZORPolyOutput::Barcode ? PrepareValue(fCode) : TZORPreparedCode {}, false);
    fSymbol = EncodeValue(fCode);
    UpdateBounds();
}

QSizeF TZORBasePoly::GridSize(const TZORCodeSymbol& symbol) const
{
    // Columns times bar width along, rows times bar height across. For example, 21 columns at a
    // bar width of 0.33 give 6.93.
    return { double(symbol.Columns) * fBarWidth, double(symbol.Rows) * fBarHeight };
}

QSizeF TZORBasePoly::RunsSize(const std::vector<TZORPolyRun>& runs)
{
    // Summed in 64 bits, so up to MaxItems run widths cannot overflow. Across is the tallest run's
    // ascent plus descent, not a sum.
    int64_t along = 0;
    int32_t across = 0;
    for (const TZORPolyRun& run : runs) {
        along += run.Width;
        across = std::max(across, run.Metrics.Ascent + run.Metrics.Descent);
    }
    // Micrometres to millimetres. Runs 12000 and 8000 wide, 3000 and 4000 high, give 20.0 by 4.0.
    return { double(along) / 1000.0, double(across) / 1000.0 };
}

void TZORBasePoly::SetRuns(std::vector<TZORPolyRun> runs)
{
    // Set by the renderer after it measures; the bounds follow the new runs.
    fRuns = std::move(runs);
    UpdateBounds();
}

QSizeF TZORBasePoly::SymbolSize() const
{
    switch (fOutput) {
    case TZORPolyOutput::Text:
        return RunsSize(fRuns);
    case TZORPolyOutput::Barcode:
        return PatternSize(GetBarPattern());
    case TZORPolyOutput::QRCode:
    case TZORPolyOutput::DataMatrix:
        return GridSize(fSymbol);
    }
    return { 0.0, 0.0 }; // the frame alone
}

TZORVertAlign TZORBasePoly::SymbolVertAlign() const
{
    return fOutput == TZORPolyOutput::Barcode ? TZORVertAlign::Top : fVertAlign;
}
