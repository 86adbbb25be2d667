/*
 * Strokes an arc with the element's own stroke, then puts a line end at each end: the from end at
 * point 1 and the to end at point 3, each pointed by EndDirection.
 */
#include "Zor.Vcl.Lines.h"
#include "rtl/Zor.Utils.h"

using zor::TGPGraphicsPath;

void TZORArc::Paint(TZORBaseDraw& D, zor::TZORTarget target) const
{
    zor::TZORPainter P(D, target);
    // Points 1 and 2 are the corners of the square round the circle.
    const QRectF box = P.Box(GetPoint(1), GetPoint(2));
    TGPGraphicsPath arc;
    // The element keeps its angles in radians, and AddArc takes degrees.
    arc.AddArc(box.x(), box.y(), box.width(), box.height(), zor::RadToDeg(GetAngleStart()),
        zor::RadToDeg(GetAngleSweep()));
    const zor::TZORStroke stroke = zor::TZORStroke::Of(*this);
    P.Stroke(arc, stroke);
    P.LineEndByAngle(
        { GetFromType(), GetFromColor(), GetSizeFrom() }, stroke, P.AtWhole(GetPto(1)), EndDirection(false));
    P.LineEndByAngle(
        { GetToType(), GetToColor(), GetSizeTo() }, stroke, P.AtWhole(GetPto(3)), EndDirection(true));
}
