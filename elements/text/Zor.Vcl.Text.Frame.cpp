/*
 * Implements the shared frame of text, image and code renderers: quarter-turn geometry built on a
 * table of unit axes, the value and record number a bound element prints, and TZORElementPainter.
 * The painter saves the printer canvas's font, brush style and text alignment when built and
 * restores them, with the world transform, when destroyed, so each element leaves the canvas as it
 * found it. In between, Frame fills and strokes a box by its kind's rule. SetPrinterFont gives the
 * canvas a whole-pixel font and keeps the exact em's ratio to it, which PrintText applies through
 * a world transform that also turns and stretches the text. On screen Canvas is null, so every
 * printer-only method does nothing there.
 */
#include "Zor.Vcl.Text.Frame.h"

#include "drawing/Zor.Vcl.Shared.Screen.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Utils.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

// The largest em a printed font takes, device pixels.
constexpr int MaxEm = 1 << 20;

// The local axes of each quarter turn on the device: where u and v point.
struct TAxes {
    QPointF U;
    QPointF V;
};

// Indexed by quarter turn; U and V are unit vectors in device coordinates (y down). For angle 1, u
// points up and v right. Each row is orthonormal, so Unmap can invert Map with dot products.
constexpr TAxes Axes[4] = {
    { { 1, 0 }, { 0, 1 } },
    { { 0, -1 }, { 1, 0 } },
    { { -1, 0 }, { 0, -1 } },
    { { 0, 1 }, { -1, 0 } },
};

const TAxes& AxesOf(TZORAngle angle)
{
    // The & 3 folds any ordinal into the table's four rows.
    return Axes[Ord(angle) & 3];
}

} // namespace

TZORFrameLook TZORFrameLook::Of(const TZOR2DItem& item, float radiusMM)
{
    return { item.GetFilled(), item.GetBackColor(), item.GetPenWidth(), item.GetColor(), radiusMM };
}

QPointF TZORTurn::Map(double u, double v) const
{
    const TAxes& a = AxesOf(Angle);
    return Origin + a.U * u + a.V * v;
}

QRectF TZORTurn::Map(const QRectF& local) const
{
    // Turning can swap which mapped corner is left or top, hence normalized.
    return QRectF(Map(local.left(), local.top()), Map(local.right(), local.bottom())).normalized();
}

QPointF TZORTurn::Unmap(const QPointF& device) const
{
    const TAxes& a = AxesOf(Angle);
    const QPointF d = device - Origin;
    // Example: angle 1, origin (10, 50), device (20, 30): d = (10, -20), u = 20, v = 10; Map(20,
    // 10) gives (20, 30) back.
    return { QPointF::dotProduct(d, a.U), QPointF::dotProduct(d, a.V) };
}

double TZORTurn::Degrees() const
{
    return -90.0 * (Ord(Angle) & 3);
}

TZORTurn TurnBox(const QRectF& box, double padX, double padY, TZORAngle angle)
{
    const QRectF b = box.normalized();
    // Paddings larger than the box leave zero extents, not negative ones. For odd angles the lines
    // run vertically, so Along takes the height. Example: box 0..100 by 0..40, pads 5, angle 1:
    // origin (5, 35), Along 30, Across 90.
    const double w = std::max(0.0, b.width() - 2.0 * padX);
    const double h = std::max(0.0, b.height() - 2.0 * padY);
    const double l = b.left() + padX, t = b.top() + padY, r = b.right() - padX, bt = b.bottom() - padY;
    const TZORAngle a = TZORAngle(Ord(angle) & 3);
    switch (a) {
    case TZORAngle::Angle90:
        return { { l, bt }, a, h, w };
    case TZORAngle::Angle180:
        return { { r, bt }, a, w, h };
    case TZORAngle::Angle270:
        return { { r, t }, a, h, w };
    case TZORAngle::Angle0:
        break;
    }
    return { { l, t }, a, w, h };
}

QString PrintedValue(const TZORBaseItem& item, const QString& own, const TZORBaseDraw& D)
{
    if (item.FillType() == 0)
        return own;
    return D.DataValue(item.GetOwner(), item.FillName(), item.GetFormat(), item.FillType());
}

int64_t RecordNumber(const TZORBaseItem& item, const TZORBaseDraw& D)
{
    const TZORBaseLabel* label = item.GetOwner();
    if (!item.GetIsData() || !label)
        return 0;
    // The draw's record is used when it has one, else the label's current one; the number is its
    // label index plus 1, never below 0.
    const TZORRecord& record = D.fRecord ? *D.fRecord : label->Data().Current();
    return std::max<int64_t>(record.label + 1, 0);
}

TZORElementPainter::TZORElementPainter(TZORBaseDraw& D, TZORTarget target)
    : TZORPainter(D, target)
{
    // With no canvas (screen), nothing is saved and fFont stays empty, which the destructor
    // checks. SetTextAlign returns the previous alignment, which is set straight back, so this
    // only reads it.
    if (TCanvas* canvas = Canvas()) {
        fFont = canvas->Font;
        fBrush = canvas->Brush.Style;
        fAlign = canvas->SetTextAlign(TA_LEFT | TA_TOP);
        canvas->SetTextAlign(fAlign);
    }
}

TZORElementPainter::~TZORElementPainter()
{
    TCanvas* canvas = Canvas();
    if (!canvas || !fFont)
        return;
    canvas->Font = *fFont;
    canvas->Brush.Style = fBrush;
    canvas->SetTextAlign(fAlign);
    // The world transform is cleared and the context's matrix reset after the font and alignment
    // are restored.
    canvas->SetWorldTransform(tagXFORM {});
    Context().ResetMatrix(Context().fDrawState);
}

double TZORElementPainter::MMX(double mm) const
{
    // Example: 25.4 mm at 300 DPI gives 300 pixels.
    return mm * Context().fDPIX / zor::MillimetresPerInch;
}

double TZORElementPainter::MMY(double mm) const
{
    return mm * Context().fDPIY / zor::MillimetresPerInch;
}

double TZORElementPainter::MMAlong(const TZORTurn& turn, double mm) const
{
    // Odd quarter turns run the lines vertically, so lengths along them use the vertical
    // resolution.
    return (Ord(turn.Angle) & 1) ? MMY(mm) : MMX(mm);
}

double TZORElementPainter::MMAcross(const TZORTurn& turn, double mm) const
{
    return (Ord(turn.Angle) & 1) ? MMX(mm) : MMY(mm);
}

bool TZORElementPainter::InEditor() const
{
    const TZORDrawState s = Context().fDrawState;
    return OnScreen() && (s == TZORDrawState::Editor || s == TZORDrawState::Design);
}

TCanvas* TZORElementPainter::Canvas() const
{
    return OnScreen() ? nullptr : Context().aC;
}

void TZORElementPainter::Frame(const QRectF& box, const TZORFrameLook& look, const TZORFrameRule& rule)
{
    // Paper fills whenever Filled. The screen, under OpaqueFill, skips a back colour whose top
    // byte is zero. An inset outline is pulled in by half the pen width in pixels, so the stroke
    // stays inside the box.
    const bool fill = look.Filled && (!OnScreen() || !rule.OpaqueFill || (Ord(look.Back) >> 24) > 0);
    const bool outline = look.PenWidth > 0.0f && (!OnScreen() || rule.ScreenOutline);
    const double rx = MMX(look.Radius), ry = MMY(look.Radius);
    if (fill)
        Fill(RoundedBox(box, rx, ry), look.Back);
    if (!outline)
        return;
    const bool inset
        = OnScreen() && (rule.Inset == TZORInset::Always || (rule.Inset == TZORInset::WithoutFill && !fill));
    const double half = inset ? Pixels(look.PenWidth) / 2.0 : 0.0;
    const QRectF edge = box.normalized().adjusted(half, half, -half, -half);
    Stroke(RoundedBox(edge, rx, ry),
        { look.Line, look.PenWidth, TZORineType::Solid, TZORItemState::Normal, false });
}

void TZORElementPainter::DataMarker(const TZORBaseItem& item, const QPointF& at)
{
    // The label's own editor alone marks bound elements; a design view shows them as they are.
    if (item.GetIsData() && OnScreen() && Context().fDrawState == TZORDrawState::Editor && Context().kC
        && Context().kP)
        DrawData(Context(), static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void TZORElementPainter::SetPrinterFont(
    const QString& family, double em, const TFontStyles& style, TAlphaColor color)
{
    TCanvas* canvas = Canvas();
    if (!canvas)
        return;
    // A font of no size (a size that is not a number included) writes nothing.
    fEm = std::isfinite(em) ? std::clamp(em, 0.0, double(MaxEm)) : 0.0;
    const int64_t whole = std::max<int64_t>(Round(fEm), 1);
    fEmScale = fEm / double(whole);
    canvas->Font.Name = family;
    canvas->Font.Height = -static_cast<int>(whole);
    canvas->Font.Style = style;
    canvas->Font.Color = AlphaColorToColor(color);
    canvas->Font.Escapement = 0;
}

double TZORElementPainter::PrinterAscent() const
{
    const TCanvas* canvas = Canvas();
    // Scaled by the exact em, not the canvas's whole-pixel one, to match what PrintText writes.
    return canvas ? canvas->Face().Ascent() * fEm : 0.0;
}

double TZORElementPainter::PrinterDescent() const
{
    const TCanvas* canvas = Canvas();
    return canvas ? canvas->Face().Descent() * fEm : 0.0;
}

void TZORElementPainter::PrintText(
    const TZORTurn& turn, double u, double v, const QString& text, double scaleX)
{
    TCanvas* canvas = Canvas();
    if (!canvas || text.isEmpty())
        return;
    // The world transform turns and stretches the text about its own start, so a stretched text
    // grows along its line at every angle, as it does on screen.
    const TAxes& a = AxesOf(turn.Angle);
    // The transform's columns are the turned u axis, stretched by scaleX, and the v axis, both
    // scaled by fEmScale. Its translation is the text's mapped start, so TextOut writes at (0, 0).
    // Afterwards the context matrix is reset and set again, so that later drawing is neither
    // turned nor stretched.
    const QPointF at = turn.Map(u, v);
    const double k = fEmScale;
    tagXFORM& x = Context().xM;
    x.eM11 = static_cast<float>(a.U.x() * scaleX * k);
    x.eM12 = static_cast<float>(a.U.y() * scaleX * k);
    x.eM21 = static_cast<float>(a.V.x() * k);
    x.eM22 = static_cast<float>(a.V.y() * k);
    x.eDx = static_cast<float>(at.x());
    x.eDy = static_cast<float>(at.y());
    canvas->Font.Escapement = 0;
    canvas->SetWorldTransform(x);
    canvas->TextOut(0.0, 0.0, text);
    Context().ResetMatrix(Context().fDrawState);
    canvas->SetWorldTransform(Context().xM);
}

} // namespace zor
