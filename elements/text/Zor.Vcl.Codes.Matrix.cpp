#include "Zor.Vcl.Codes.h"
#include "drawing/Zor.SymbolFill.h"
#include "drawing/Zor.Vcl.Types.h"

namespace zor {

void PaintModules(TZORElementPainter& painter, const TZORTurn& turn, double moduleW, double moduleH,
    const TZORCodeSymbol& symbol, TAlphaColor colour)
{
    // One rectangle per run of dark modules in a row.
    std::vector<QRectF> runs;
    for (int r = 0; r < symbol.Rows; ++r)
        for (int c = 0; c < symbol.Columns;) {
            if (!symbol.Dark(r, c)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < symbol.Columns && symbol.Dark(r, c))
                ++c;
            runs.push_back(turn.Map(QRectF(first * moduleW, r * moduleH, (c - first) * moduleW, moduleH)));
        }
    TZORDraw& D = painter.Context();
    if (painter.OnScreen()) {
        if (!D.kC || !D.kP)
            return;
        TSkPaint& paint = *D.kP;
        paint.SetPathEffect({});
        paint.SetStyle(TSkPaintStyle::Fill);
        paint.SetAntiAlias(false);
        paint.SetColor(colour);
        QPainterPath shape;
        for (const QRectF& run : runs)
            shape.addRect(run);
        D.kC->DrawPath(shape, paint);
        return;
    }
    if (!D.aG || !D.aB)
        return;
    D.aB->SetColor(AlphaColorToGPColor(colour));
    D.aG->FillSymbol(*D.aB, runs, SymbolFrame(turn.Origin, turn.Angle, moduleW, moduleH));
}

TCodePlace PlaceSymbol(const TZORElementPainter& painter, const TZORCodeItem& code, const QSizeF& size)
{
    // Millimetres along and across the symbol lie along the device's x or y as it turns.
    const bool upright = Ord(code.GetAngle()) % 2 == 0;
    const double along = upright ? painter.MMX(1.0) : painter.MMY(1.0);
    const double across = upright ? painter.MMY(1.0) : painter.MMX(1.0);
    const QRectF at = code.SymbolRect(size);
    TZORTurn turn { painter.At(code.GetPoint(1)), code.GetAngle() };
    turn.Origin = turn.Map(at.left() * along, at.top() * across);
    return { turn, code.GetBarWidth() * along, code.GetBarHeight() * across };
}

QRectF FrameBox(const TZORElementPainter& painter, const TZORRect& frame)
{
    return painter.Box({ frame.Left, frame.Top }, { frame.Right, frame.Bottom }).normalized();
}

QRectF WithoutPaddings(
    const TZORElementPainter& painter, const TZORCodeItem& code, const QRectF& frame, bool across)
{
    const double along = code.GetPaddingX(), side = across ? code.GetPaddingY() : 0.0;
    // The symbol's length lies along the device's x or y as it turns.
    const bool upright = Ord(code.GetAngle()) % 2 == 0;
    const double dx = painter.MMX(upright ? along : side), dy = painter.MMY(upright ? side : along);
    return frame.adjusted(dx, dy, -dx, -dy);
}

TZORFrameLook CodeLook(const TZOR2DItem& code)
{
    // A code's frame is its background alone: its pen width outlines nothing.
    TZORFrameLook look = TZORFrameLook::Of(code);
    look.PenWidth = 0.0f;
    return look;
}

namespace {

// The catalogue's text for a code that does not encode.
const QString CodeUndrawn = QStringLiteral("CodeUndrawn");

// A value as the messages quote it: a long one by its start and its length.
QString Quoted(const QString& value)
{
    constexpr qsizetype Shown = 40;
    return value.size() <= Shown ? u'"' + value + u'"'
                                 : TZORMsg::GetErrorValue(QStringLiteral("LongValue"))
                                       .arg(value.left(Shown), QString::number(value.size()));
}

} // namespace

void TellRefused(const TZORCodeItem& code, const TZORBaseDraw& D, int64_t record, const QString& value,
    const QString& symbology)
{
    TellUndrawn(code, D, record, CodeUndrawn, Quoted(value), symbology);
}

void TellOwnCode(const TZORElementPainter& painter, const TZORCodeItem& code, const TZORTold& told,
    const QString& value, const QString& refusedAs)
{
    if (refusedAs.isEmpty())
        told.Forget();
    else if (!painter.InEditor())
        TellUndrawnOnce(code, painter.Context(), told, CodeUndrawn, Quoted(value), refusedAs);
}

} // namespace zor

namespace {

using zor::TZORTarget;

// Where a code's background lies: over its frame, paddings included, or over the symbol alone.
enum class TBack { Frame, Symbol };

// The background, the editor's data marker under the symbol, then its modules.
void PaintSymbol(zor::TZORElementPainter& painter, const TZORMatrixCode& code, const TZORCodeSymbol& symbol,
    TBack back = TBack::Frame)
{
    const QSizeF size = code.GridSize(symbol);
    QRectF box = zor::FrameBox(painter, code.FrameRect(size));
    if (back == TBack::Symbol)
        box = zor::WithoutPaddings(painter, code, box, true);
    painter.Frame(box, zor::CodeLook(code), zor::CodeFrame);
    painter.DataMarker(code, painter.At(code.GetPoint(1)));
    const zor::TCodePlace place = zor::PlaceSymbol(painter, code, size);
    zor::PaintModules(painter, place.Turn, place.ModuleW, place.ModuleH, symbol, code.GetColor());
}

// The screen shows the own code's symbol, and says when there is none (TellOwnCode).
void DrawSymbol(const TZORMatrixCode& code, TZORBaseDraw& D, const QString& own, const TZORTold& told,
    const char* symbology)
{
    zor::TZORElementPainter painter(D, TZORTarget::Screen);
    PaintSymbol(painter, code, code.GetSymbol());
    zor::TellOwnCode(
        painter, code, told, own, code.GetSymbol().IsEmpty() ? QString::fromLatin1(symbology) : QString());
}

// What paper shows of a value that does not encode: nothing (PDF417), or the background of a
// symbol of no modules, its paddings alone (QR code, DataMatrix). Either way it is told.
enum class TRefused { Nothing, Background };

// The printed value is encoded into a symbol of this call's own: the screen's symbol stays the
// own code's.
void PrintSymbol(const TZORMatrixCode& code, TZORBaseDraw& D, const QString& own, const char* symbology,
    TRefused refused, TBack back = TBack::Frame)
{
    const QString value = zor::PrintedValue(code, own, D);
    const TZORCodeSymbol symbol = code.EncodeValue(value);
    if (symbol.IsEmpty())
        zor::TellRefused(code, D, zor::RecordNumber(code, D), value, QString::fromLatin1(symbology));
    if (symbol.IsEmpty() && refused == TRefused::Nothing)
        return;
    zor::TZORElementPainter painter(D, TZORTarget::Print);
    PaintSymbol(painter, code, symbol, back);
}

} // namespace

void TZORPDF417::Draw(TZORBaseDraw& D) const
{
    DrawSymbol(*this, D, fCode, fTold, zor::PDF417Name);
}

// Paper backs the printed symbol alone, without its paddings.
void TZORPDF417::Print(TZORBaseDraw& D) const
{
    PrintSymbol(*this, D, fCode, zor::PDF417Name, TRefused::Nothing, TBack::Symbol);
}

void TZORDataMatrix::Draw(TZORBaseDraw& D) const
{
    DrawSymbol(*this, D, fCode, fTold, zor::DataMatrixName);
}

void TZORDataMatrix::Print(TZORBaseDraw& D) const
{
    PrintSymbol(*this, D, fCode, zor::DataMatrixName, TRefused::Background);
}

void TZORQRCode::Draw(TZORBaseDraw& D) const
{
    DrawSymbol(*this, D, fCode, fTold, zor::QRCodeName);
}

void TZORQRCode::Print(TZORBaseDraw& D) const
{
    PrintSymbol(*this, D, fCode, zor::QRCodeName, TRefused::Background);
}
