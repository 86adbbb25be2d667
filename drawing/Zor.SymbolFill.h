#pragma once

#include "drawing/Zor.VclExport.h"
#include "rtl/Zor.Types.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <vector>

class QPainter;

// The dark marks of a code symbol (bars, module runs) on any device. The marks come as device
// rectangles, as every device but a PDF page fills them; beside them the symbol's frame says
// where the symbol's own units lie on the device: one module along and one across it, from the
// corner where the symbol starts, turned with it.
namespace zor {

// The frame of a symbol starting at `origin` (device pixels), turned by `angle` (quarter turns
// counter-clockwise on the page), with modules of `moduleU` pixels along it and `moduleV` across.
QUINDLE_VCL_EXPORT QTransform SymbolFrame(
    const QPointF& origin, TZORAngle angle, double moduleU, double moduleV);

// Whether the painter draws on a PDF page (a PDF file or a printer's job).
QUINDLE_VCL_EXPORT bool OnPdfPage(const QPainter& painter);

// The marks in the frame's units: each rectangle's edges put on a grid of `step` units (a power
// of two), empty ones dropped, and rectangles lying on top of each other with the same left and
// right edges merged into one, in the order of their left edge, then their right, then their top.
QUINDLE_VCL_EXPORT std::vector<QRectF> SymbolMarks(
    const std::vector<QRectF>& rects, const QTransform& frame, double step);

// Fills the marks in one colour with the painter's current state, as zor::FillRects does. On a PDF
// page they are written in the symbol's units instead, under one transform for the symbol
// (SymbolMarks on a grid of 1/65536 device pixel): the same symbol anywhere on the page writes
// the same bytes, which the page's compression then shares, and a two-dimensional symbol's runs
// of modules are merged down its rows. Marks that lie apart (a linear code's bars) are painted
// each on its own, so that a viewer that fits a lone mark to its pixels draws sharp bars; marks
// that touch (runs of modules) stay one fill, which leaves no seam where two of them meet.
QUINDLE_VCL_EXPORT void FillSymbol(
    QPainter& painter, const std::vector<QRectF>& rects, const QColor& colour, const QTransform& frame);

} // namespace zor
