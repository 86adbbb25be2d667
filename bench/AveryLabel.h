#pragma once

#include "BareLabel.h"

#include <QPointF>
#include <QString>

#include <cstdint>

// The sheet of the PDF export benchmark, Avery 5160 on US Letter (3 columns by 10 rows of
// 66.675 x 25.4 mm labels, 0.5 inch from the top, 3/16 inch from the left, 1/8 inch between the
// columns), the label on it and the baseline that writes it: the run as a user would write it
// with QPdfWriter and libzint's vector output, and nothing else. Qt Gui and libzint alone.
namespace bench::avery {

inline constexpr int Columns = 3;
inline constexpr int Rows = 10;
inline constexpr int LabelsPerSheet = Columns * Rows;
// Millimetres.
inline constexpr double PaperW = 215.9, PaperH = 279.4;
inline constexpr double LabelW = 66.675, LabelH = 25.4;
inline constexpr double MarginLeft = 4.7625, MarginTop = 12.7, Gap = 3.175;

// The label, millimetres from its corner: the name's top left and em, and the symbol's top left:
// Code 128 of 0.3 mm modules and 12 mm bars with its human-readable line under them (which
// libzint writes at an em of 7 modules), or a QR code of 0.8 mm modules at correction level M
// (the library's default).
inline constexpr double NameX = 4.0, NameY = 2.0, NameEm = 3.5;
inline constexpr double BarsX = 4.0, BarsY = 7.5, BarModule = 0.3, BarHeight = 12.0,
                        CodeTextEm = 7 * BarModule;
inline constexpr double QrX = 45.0, QrY = 4.0, QrModule = 0.8;
// The library's font height is the text's cell, ascent and descent, which in Liberation Sans is
// this many ems: the library's label sets it so that both write their texts at the same size.
inline constexpr double CellPerEm = (1854.0 + 434.0) / 2048.0;

// The top left corner of the position-th label of a sheet (from 0), device pixels.
QPointF LabelCorner(int64_t position, double dpi);

// How the baseline fills a symbol's rectangles: one fillRect each, as a user writes it, or all of
// them gathered into one drawRects call, which writes the smallest page Qt makes of them.
enum TRectFill : int { EachRect = 0, OneCall = 1 };

// The baseline: the n records of csv, read line by line, written to pdf by a QPdfWriter at
// 300 dpi: the name with drawText, and the symbol encoded by libzint and drawn from its vector
// output (its rectangles, and Code 128's human-readable text) under one translation and scale
// per symbol.
void VectorPdf(TCode code, TRectFill fill, const QString& csv, int64_t n, const QString& pdf);

} // namespace bench::avery
