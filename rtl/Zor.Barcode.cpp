/*
 * Defines the stored fields, read-time sanitising and setters of the code elements: linear
 * barcodes, PDF417, DataMatrix and QR codes. Each field table is a static list built once, joining
 * the parent's fields with the class's own. AfterRead clamps values that come from a file. Each
 * setter calls Invalidate, stores the sanitised value, then either refreshes the frame
 * (UpdateBounds) or re-encodes (Encode or Derive), which also refreshes it. The frame is the
 * symbol's size plus padding, aligned, rotated about the insertion point and scaled from paper
 * millimetres to drawing units.
 */
#include "Zor.Barcode.h"

#include <algorithm>

using zor::Field;
using zor::TDraw2D;
using zor::TECC200Shape;
using zor::TECC200Size;
using zor::TErrorCorrectionLevel;

// --- Code elements ---

const TZORFields<TZORBaseItem>& TZORCodeItem::CodeFields()
{
    using C = TZORCodeItem;
    // Built on first use; the figure fields come first, then the code's own.
    static const TZORFields<TZORBaseItem> fields = FigureFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &C::fCode>("Code"),
              Field<TZORBaseItem, &C::fBarWidth>("BarWidth"),
              Field<TZORBaseItem, &C::fBarHeight>("BarHeight"),
              Field<TZORBaseItem, &C::fAngle>("Angle"),
              Field<TZORBaseItem, &C::fPaddingX>("PaddingX"),
              Field<TZORBaseItem, &C::fPaddingY>("PaddingY"),
              Field<TZORBaseItem, &C::fHorzAlign>("HorzAlign"),
          };
    return fields;
}

// The setters keep the bounds on the symbol; AfterRead leaves that to the reader's CalcValues.
void TZORCodeItem::AfterRead()
{
    fBarWidth = SaneModule(fBarWidth);
    fBarHeight = SaneModule(fBarHeight);
    // Only the low two bits are kept, so the angle is one of four values: a stored 5 becomes 1.
    fAngle = TZORAngle(zor::Ord(fAngle) & 3);
    fPaddingX = SanePadding(fPaddingX);
    fPaddingY = SanePadding(fPaddingY);
    fHorzAlign = SaneAlign(fHorzAlign);
    TZORFixedItem::AfterRead();
}

TZORHorzAlign TZORCodeItem::SaneAlign(TZORHorzAlign a)
{
    // Any value past Right becomes Center.
    return a <= TZORHorzAlign::Right ? a : TZORHorzAlign::Center;
}

// The same order holds in every setter here: Invalidate before the change, sanitise, then
// recompute.
void TZORCodeItem::SetBarWidth(float w)
{
    Invalidate();
    fBarWidth = SaneModule(w);
    UpdateBounds();
}

void TZORCodeItem::SetBarHeight(float h)
{
    Invalidate();
    fBarHeight = SaneModule(h);
    UpdateBounds();
}

void TZORCodeItem::SetAngle(TZORAngle a)
{
    Invalidate();
    fAngle = TZORAngle(zor::Ord(a) & 3);
    UpdateBounds();
}

void TZORCodeItem::SetPaddingX(float p)
{
    Invalidate();
    fPaddingX = SanePadding(p);
    UpdateBounds();
}

void TZORCodeItem::SetPaddingY(float p)
{
    Invalidate();
    fPaddingY = SanePadding(p);
    UpdateBounds();
}

void TZORCodeItem::SetHorzAlign(TZORHorzAlign a)
{
    Invalidate();
    fHorzAlign = SaneAlign(a);
    UpdateBounds();
}

// A record read with too few points is refused after this; until then it has no frame.
void TZORCodeItem::UpdateBounds()
{
    // GetPoint(1) is needed for the frame, so an element with no point keeps the fixed item's
    // bounds.
    if (GetPointsCount() < 1)
        TZORFixedItem::UpdateBounds();
    else
        fBounds = FrameRect(SymbolSize());
}

QRectF TZORCodeItem::SymbolRect(const QSizeF& size) const
{
    // The symbol is placed inside its padding by alignment at angle 0; rotation is applied later
    // in FrameRect.
    const QPointF at = zor::DrawTxtPos(0.0, 0.0, fPaddingX, fPaddingY, size.width(), size.height(),
        fHorzAlign, SymbolVertAlign(), TZORAngle::Angle0);
    return { at, size };
}

TZORRect TZORCodeItem::FrameRect(const QSizeF& size) const
{
    // The padding widens the symbol on every side, and the result is turned about the origin,
    // which is the insertion point.
    QRectF frame = SymbolRect(size).adjusted(-fPaddingX, -fPaddingY, fPaddingX, fPaddingY);
    TDraw2D::Rotate(frame, QPointF(), fAngle);
    // Paper millimetres are drawing micrometres times the drawing scale.
    const double base = 1000.0 * DrawScale();
    // Point 1 (1-based) is the insertion point. Each edge is rounded on its own: a 10 mm edge at
    // drawing scale 1 lands 10000 units from the point.
    const TZORPto& p = GetPoint(1);
    return { p.X + zor::Round(frame.left() * base), p.Y + zor::Round(frame.top() * base),
        p.X + zor::Round(frame.right() * base), p.Y + zor::Round(frame.bottom() * base) };
}

// --- Linear barcode ---

TZORPreparedCode zor::PrepareLinearCode(
    const QByteArray& code, TZORBarType type, bool addCheck, bool removeAccents, bool showNumber)
{
    // PrepareBarcode reports the Code 128 subset it chose through autoType, and FillBarPattern
    // uses it. An empty prepared code leaves the pattern empty.
    TZOR128AutoType autoType = TZOR128AutoType::None;
    TZORPreparedCode prepared;
    prepared.Code = TZORBarEncoder::PrepareBarcode(code, type, addCheck, removeAccents, autoType);
    if (!prepared.Code.isEmpty())
        prepared.Pattern = TZORBarEncoder::FillBarPattern(prepared.Code, type, autoType, showNumber);
    return prepared;
}

TZORBaseBarcode::TZORBaseBarcode(TZORBaseLabel* aOwner, bool aPreview)
    : TZORBaseBarcode(aOwner, nullptr, aPreview)
{
}

TZORBaseBarcode::TZORBaseBarcode(TZORBaseLabel* aOwner, TZORLayer* aLayer, bool aPreview)
    : TZORLinearCode(aOwner, aLayer, aPreview)
{
    // These defaults replace the values the base constructors set.
    fBarWidth = DefaultBarWidth;
    fBarHeight = DefaultBarHeight;
}

const TZORFields<TZORBaseItem>& TZORBaseBarcode::GetFields() const
{
    using B = TZORBaseBarcode;
    // A linear barcode also stores font fields, placed between the code fields and its own.
    static const TZORFields<TZORBaseItem> fields = CodeFields() + FontFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &B::fCodeType>("CodeType"),
              Field<TZORBaseItem, &B::fFactor>("Factor"),
              Field<TZORBaseItem, &B::fShowNumber>("ShowNumber"),
              Field<TZORBaseItem, &B::fAddCheck>("AddCheck"),
              Field<TZORBaseItem, &B::fRemoveAccents>("RemoveAccents"),
          };
    return fields;
}

void TZORBaseBarcode::AfterRead()
{
    // The factor is sanitised before the base classes run their own AfterRead.
    fFactor = SaneFactor(fFactor);
    TZORLinearCode::AfterRead();
}

// Kind 0 is the reader's, after a load or a paste; 1 and 2 are the editor's.
void TZORBaseBarcode::CalcValues(int16_t aFlag)
{
    TZORLinearCode::CalcValues(aFlag);
    // Only kinds 0 to 2 derive the bars again; any other kind runs only the base step.
    if (aFlag >= 0 && aFlag <= 2)
        Derive();
}

// An invalid code keeps the last valid code's bars on screen, marked invalid.
void TZORBaseBarcode::Derive()
{
    // Derive prepares the code again, so the bounds follow the new bars.
    TakeCode(PrepareValue(GetCode()), true);
    UpdateBounds();
}

void TZORBaseBarcode::SetFontHeight(float h)
{
    Invalidate();
    // The font height changes the frame, which is why the bounds are recomputed.
    TZORFontItem::SetFontHeight(h);
    UpdateBounds();
}

void TZORBaseBarcode::SetRemoveAccents(bool r)
{
    Invalidate();
    fRemoveAccents = r;
    // Removing accents changes the prepared code, so the bars are derived again, not only the
    // frame.
    Derive();
}

// Stores the measured font metrics without Invalidate or a bounds update.
void TZORBaseBarcode::SetFontMetrics(
    int32_t ascent, int32_t descent, int32_t underline, int32_t height, double ratio)
{
    fFontAscent = ascent;
    fFontDescent = descent;
    fFontUnderline = underline;
    fFontMetricHeight = height;
    SetFontRatio(ratio);
}

// --- Two-dimensional codes ---

const TZORFields<TZORBaseItem>& TZORMatrixCode::MatrixFields()
{
    using M = TZORMatrixCode;
    static const TZORFields<TZORBaseItem> fields
        = CodeFields() + TZORFields<TZORBaseItem> { Field<TZORBaseItem, &M::fVertAlign>("VertAlign") };
    return fields;
}

void TZORMatrixCode::AfterRead()
{
    // Values past Bottom are clamped to Bottom.
    fVertAlign = std::min(fVertAlign, TZORVertAlign::Bottom);
    TZORCodeItem::AfterRead();
}

void TZORMatrixCode::CalcValues(int16_t aFlag)
{
    TZORCodeItem::CalcValues(aFlag);
    // Unlike the linear barcode, a matrix code encodes again on every CalcValues, whatever the
    // kind.
    Encode();
}

void TZORMatrixCode::SetVertAlign(TZORVertAlign a)
{
    Invalidate();
    fVertAlign = std::min(a, TZORVertAlign::Bottom);
    UpdateBounds();
}

void TZORMatrixCode::Encode()
{
    // The symbol is replaced first, because the bounds are measured from it.
    fSymbol = EncodeValue(fCode);
    UpdateBounds();
}

QSizeF TZORMatrixCode::GridSize(const TZORCodeSymbol& symbol) const
{
    // Modules multiplied by module size: 21 columns of 0.5 mm make a grid 10.5 mm wide.
    return { symbol.Columns * double(fBarWidth), symbol.Rows * double(fBarHeight) };
}

// --- PDF417 ---

TZORBasePDF417::TZORBasePDF417(TZORBaseLabel* aOwner, bool aPreview)
    : TZORBasePDF417(aOwner, nullptr, aPreview)
{
}

TZORBasePDF417::TZORBasePDF417(TZORBaseLabel* aOwner, TZORLayer* aLayer, bool aPreview)
    : TZORAnsiCode(aOwner, aLayer, aPreview)
{
    fBarWidth = DefaultBarWidth;
    // PDF417 uses the bar height as its row height.
    fBarHeight = DefaultRowHeight;
}

const TZORFields<TZORBaseItem>& TZORBasePDF417::GetFields() const
{
    using P = TZORBasePDF417;
    static const TZORFields<TZORBaseItem> fields = MatrixFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &P::fCorrectionLevel>("CorrectionLevel"),
              Field<TZORBaseItem, &P::fColumns>("Columns"),
              Field<TZORBaseItem, &P::fRows>("Rows"),
              Field<TZORBaseItem, &P::fTruncated>("Truncated"),
          };
    return fields;
}

void TZORBasePDF417::AfterRead()
{
    fCorrectionLevel = zor::SanePdf417Level(fCorrectionLevel);
    // A stored value above the maximum is read as 0, whereas SetColumns and SetRows clamp to the
    // maximum.
    fColumns = fColumns <= zor::Pdf417MaxColumns ? fColumns : 0;
    fRows = fRows <= zor::Pdf417MaxRows ? fRows : 0;
    TZORAnsiCode::AfterRead();
}

TZORPdf417Options TZORBasePDF417::Options() const
{
    return { fCorrectionLevel, fColumns, fRows, fTruncated };
}

TZORCodeSymbol TZORBasePDF417::EncodeValue(const QString& value) const
{
    // The value is encoded from its Latin-1 bytes with the stored level, columns, rows and
    // truncation.
    return TZORCodeEncoder::PDF417(value.toLatin1(), Options());
}

void TZORBasePDF417::SetCorrectionLevel(TZORPdf417CorrectionLevel l)
{
    Invalidate();
    fCorrectionLevel = zor::SanePdf417Level(l);
    Encode();
}

void TZORBasePDF417::SetColumns(uint8_t c)
{
    Invalidate();
    fColumns = std::min<uint8_t>(c, zor::Pdf417MaxColumns);
    Encode();
}

void TZORBasePDF417::SetRows(uint8_t r)
{
    Invalidate();
    fRows = std::min<uint8_t>(r, zor::Pdf417MaxRows);
    Encode();
}

void TZORBasePDF417::SetTruncated(bool t)
{
    Invalidate();
    fTruncated = t;
    Encode();
}

// --- DataMatrix ---

const TZORFields<TZORBaseItem>& TZORBaseDataMatrix::GetFields() const
{
    using D = TZORBaseDataMatrix;
    static const TZORFields<TZORBaseItem> fields = MatrixFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &D::fSize>("Size"),
              Field<TZORBaseItem, &D::fShape>("Shape"),
          };
    return fields;
}

void TZORBaseDataMatrix::AfterRead()
{
    // Both values go through the shared sanitisers before the base AfterRead.
    fSize = zor::SaneMatrixSize(fSize);
    fShape = zor::SaneMatrixShape(fShape);
    TZORAnsiCode::AfterRead();
}

TZORCodeSymbol TZORBaseDataMatrix::EncodeValue(const QString& value) const
{
    // The symbol is built from the Latin-1 bytes with the chosen size and shape.
    return TZORCodeEncoder::CalcECC200(value.toLatin1(), fSize, fShape);
}

void TZORBaseDataMatrix::SetSize(TECC200Size s)
{
    Invalidate();
    fSize = zor::SaneMatrixSize(s);
    Encode();
}

void TZORBaseDataMatrix::SetShape(TECC200Shape s)
{
    Invalidate();
    fShape = zor::SaneMatrixShape(s);
    Encode();
}

// --- QR code ---

const TZORFields<TZORBaseItem>& TZORBaseQRCode::GetFields() const
{
    using Q = TZORBaseQRCode;
    static const TZORFields<TZORBaseItem> fields = MatrixFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &Q::fLevel>("Level"),
              Field<TZORBaseItem, &Q::fEncoding>("Encoding"),
              Field<TZORBaseItem, &Q::fVersion>("Version"),
          };
    return fields;
}

void TZORBaseQRCode::AfterRead()
{
    fLevel = zor::SaneQRLevel(fLevel);
    fEncoding = zor::SaneQREncoding(fEncoding);
    // A stored version above QRMaxVersion is read as 0; SetVersion clamps to the maximum instead.
    fVersion = fVersion <= zor::QRMaxVersion ? fVersion : 0;
    TZORMatrixCode::AfterRead();
}

TZORCodeSymbol TZORBaseQRCode::EncodeValue(const QString& value) const
{
    // Accents are stripped before encoding with the chosen encoding, level and version.
    return TZORCodeEncoder::QRCode(TZORBarEncoder::RemoveAccented(value), fEncoding, fLevel, fVersion);
}

void TZORBaseQRCode::SetCode(const QString& code)
{
    // Setting the text encodes the symbol again at once, so the frame follows the new size.
    Invalidate();
    fCode = code;
    Encode();
}

void TZORBaseQRCode::SetLevel(TErrorCorrectionLevel l)
{
    Invalidate();
    fLevel = zor::SaneQRLevel(l);
    Encode();
}

void TZORBaseQRCode::SetEncoding(TZORQREncoding e)
{
    Invalidate();
    fEncoding = zor::SaneQREncoding(e);
    Encode();
}

void TZORBaseQRCode::SetVersion(uint8_t v)
{
    Invalidate();
    fVersion = std::min<uint8_t>(v, zor::QRMaxVersion);
    Encode();
}
