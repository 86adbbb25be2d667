#pragma once

#include "Zor.Vcl.Text.Frame.h"
#include "drawing/Zor.VclExport.h"
#include "elements/Zor.Vcl.Element.h"
#include "rtl/Zor.Barcode.h"
#include "rtl/Zor.F2d.h"

#include <QRectF>
#include <QSizeF>

// The renderers of the code elements: linear barcode, PDF417, DataMatrix and QR code. The screen
// shows each element's own code; the printer takes the printed value (the data value of a bound
// element), encodes it afresh and keeps the result to itself, so that the print worker never
// writes what the screen reads. A value that does not encode is told to the host (TellRefused)
// by every print pass, and by the screen's outside the editor once per element and reason
// (TellOwnCode), each drawing what it drew before.

// Linear barcode (type code 12). An invalid code shows a red cross over the element and prints
// nothing.
class QUINDLE_VCL_EXPORT TZORBarcode : public TZORBaseBarcode, public TZORElementIO<TZORBarcode> {
public:
    using TZORBaseBarcode::TZORBaseBarcode;

    void Draw(TZORBaseDraw& D) const override;
    void Print(TZORBaseDraw& D) const override;
    // Kinds 0 to 2 also measure the text's font.
    void CalcValues(int16_t aFlag) override;

private:
    TZORTold fTold; // what the screen told of the own code
};

// PDF417 (type code 13).
class QUINDLE_VCL_EXPORT TZORPDF417 : public TZORBasePDF417, public TZORElementIO<TZORPDF417> {
public:
    using TZORBasePDF417::TZORBasePDF417;

    void Draw(TZORBaseDraw& D) const override;
    void Print(TZORBaseDraw& D) const override;

private:
    TZORTold fTold; // what the screen told of the own code
};

// DataMatrix (type code 14).
class QUINDLE_VCL_EXPORT TZORDataMatrix : public TZORBaseDataMatrix, public TZORElementIO<TZORDataMatrix> {
public:
    using TZORBaseDataMatrix::TZORBaseDataMatrix;

    void Draw(TZORBaseDraw& D) const override;
    void Print(TZORBaseDraw& D) const override;

private:
    TZORTold fTold; // what the screen told of the own code
};

// QR code (type code 15).
class QUINDLE_VCL_EXPORT TZORQRCode : public TZORBaseQRCode, public TZORElementIO<TZORQRCode> {
public:
    using TZORBaseQRCode::TZORBaseQRCode;

    void Draw(TZORBaseDraw& D) const override;
    void Print(TZORBaseDraw& D) const override;

private:
    TZORTold fTold; // what the screen told of the own code
};

namespace zor {

// A symbol on the device: its first module's corner and the turn, and one module's size in
// device pixels along and across the symbol.
struct QUINDLE_VCL_EXPORT TCodePlace {
    TZORTurn Turn;
    double ModuleW = 0.0;
    double ModuleH = 0.0;
};

// A symbol of `size` paper millimetres placed at the code's point 1 (TZORCodeItem::SymbolRect).
QUINDLE_VCL_EXPORT TCodePlace PlaceSymbol(
    const TZORElementPainter& painter, const TZORCodeItem& code, const QSizeF& size);
// A frame in base units as a device box.
QUINDLE_VCL_EXPORT QRectF FrameBox(const TZORElementPainter& painter, const TZORRect& frame);
// A code's device frame (FrameBox of TZORCodeItem::FrameRect) less its paddings: along the
// symbol, and across it too when `across` is set.
QUINDLE_VCL_EXPORT QRectF WithoutPaddings(
    const TZORElementPainter& painter, const TZORCodeItem& code, const QRectF& frame, bool across);
// A code's background: its fill without an outline.
QUINDLE_VCL_EXPORT TZORFrameLook CodeLook(const TZOR2DItem& code);
// The names the messages give the symbologies: a linear code's as the inspector lists its type
// (its number for one the library does not know), and the two-dimensional ones'.
QUINDLE_VCL_EXPORT QString LinearSymbology(TZORBarType type);
inline constexpr char PDF417Name[] = "PDF417";
inline constexpr char DataMatrixName[] = "Data Matrix";
inline constexpr char QRCodeName[] = "QR Code";

// Tells the host (TellUndrawn) that the code of `code` cannot be drawn, since `value` does not
// encode as `symbology`; `record` as TellUndrawn takes it.
QUINDLE_VCL_EXPORT void TellRefused(const TZORCodeItem& code, const TZORBaseDraw& D, int64_t record,
    const QString& value, const QString& symbology);
// What a screen pass says of a code's own value: `refusedAs` names the symbology it does not
// encode as, or is empty when it encodes. The editor, which shows the element as it stands at
// every change, says nothing; a preview or an export tells a refusal once per element and reason
// (TellUndrawnOnce with `told`), so again only after another value, or one that encodes.
QUINDLE_VCL_EXPORT void TellOwnCode(const TZORElementPainter& painter, const TZORCodeItem& code,
    const TZORTold& told, const QString& value, const QString& refusedAs);
// The mark of a code that does not encode: both diagonals of the box, in fine red dots.
QUINDLE_VCL_EXPORT void RedCross(TZORElementPainter& painter, const QRectF& box, TZORItemState state);

// The dark modules of a symbol in the module colour, without anti-aliasing on screen: module
// (row r, column c) covers local (c × moduleW, r × moduleH) to one module further in `turn`
// (device pixels). Each run of dark modules in a row is one rectangle. The screen fills the
// runs as one shape, so that no seam shows between neighbouring runs; paper hands them to the
// printer graphics' FillSymbol with the symbol's frame (drawing/Zor.SymbolFill says how they
// are filled there).
QUINDLE_VCL_EXPORT void PaintModules(TZORElementPainter& painter, const TZORTurn& turn, double moduleW,
    double moduleH, const TZORCodeSymbol& symbol, TAlphaColor colour);

} // namespace zor
