/*
 * Lays out a table's title, column headers, lines and footers in paper micrometres and paints that
 * layout on screen or on paper. CalcValues stores the editor's layout with the element. Draw
 * outside the editor, and Print, build a fresh layout from the data lines on each call. LayOutCell
 * is the measuring callback every layout uses. TTablePainter turns one layout into fills, texts
 * and grid strokes, in an order that lets later parts lie over earlier ones.
 */
#include "Zor.Vcl.Table.h"

#include "Zor.Vcl.Composite.Text.h"
#include "drawing/Zor.Vcl.Types.h"
#include "elements/text/Zor.Vcl.Text.h"

#include <cmath>
#include <optional>

using zor::TGPGraphicsPath;
using zor::TxtLines;
using zor::TZORElementPainter;

namespace {

// Measures one cell's text into lines for a box W wide and H high with the given padding, and
// returns what CalcTxtPts returns. The metrics are set from the cell's font even when W is 0 or
// less; in that case the lines stay empty and 0 is returned.
int32_t LayOutCell(const QString& text, const TZORTableCell& cell, int32_t W, int32_t H, int32_t padX,
    int32_t padY, TxtLines& lines, TZORFontMetrics& metrics)
{
    metrics = zor::FontMetricsOf(cell.FontName, cell.BaseFontHeight(), cell.Bold, cell.Italic);
    lines.clear();
    if (W <= 0)
        return 0;
    return TZORCalc::CalcTxtPts(
        text, nullptr, lines, W, H, padX, padY, cell.HorzAlign, cell.VertAlign, cell.Interline);
}

// Paints one layout of a table on one target: device geometry from the box of the element,
// paper micrometres of the layout through the painter's millimetres.
class TTablePainter {
public:
    // Holds references only, so the painter, the table and the layout must outlive this object.
    TTablePainter(
        TZORElementPainter& P, const TZORBaseTable& table, const TZORTableLayout& layout, const QRectF& box)
        : P(P)
        , T(table)
        , L(layout)
        , fBox(box)
    {
    }

    // The back is filled first and the border stroked last, so cells, texts and grid lie over the
    // back and under the border. The box is as tall as the layout's bottom, not as point 2 places
    // it. On screen the back is skipped when its colour is fully transparent.
    void Paint()
    {
        const QRectF whole(fBox.left(), fBox.top(), fBox.width(), Y(L.Bottom));
        if (T.GetFilled() && (!P.OnScreen() || T.Alpha() > 0))
            P.Fill(zor::RoundedBox(whole, 0, 0), T.GetBackColor());
        Title();
        Columns();
        Grid();
        if (T.GetPenWidth() > 0.0f)
            P.Stroke(zor::RoundedBox(whole, 0, 0), zor::TZORStroke::Of(T));
    }

private:
    // Converts layout micrometres to device units by way of millimetres: 2500 µm is 2.5 mm, which
    // then goes through MMX or MMY. The results are lengths, not positions.
    double X(int64_t um) const { return P.MMX(double(um) / 1000.0); }
    double Y(int64_t um) const { return P.MMY(double(um) / 1000.0); }
    // Columns count from 1 and their widths are percentages of the box width. With widths 25 and
    // 50 in a box 200 wide, column 3 starts at left + 50 + 100.
    double ColumnLeft(int32_t i) const
    {
        double x = fBox.left();
        for (int32_t c = 1; c < i; ++c)
            x += fBox.width() * double(T.GetColumn(c)->Width) / 100.0;
        return x;
    }
    double ColumnWidth(int32_t i) const { return fBox.width() * double(T.GetColumn(i)->Width) / 100.0; }

    void Back(const TZORTableCell& cell, const QRectF& r)
    {
        if (cell.FillBack && r.height() > 0)
            P.Fill(zor::RoundedBox(r, 0, 0), cell.BackColor);
    }

    void Text(const TZORTableCell& cell, const TZORFontMetrics& m, const TZORRowCol& row, const QPointF& at)
    {
        const zor::TZORTurn turn { at, TZORAngle::Angle0, 0.0, 0.0 };
        const zor::TZORTextLook look { cell.FontName, cell.Bold, cell.Italic, cell.Underline, cell.FontHeight,
            m.Ratio, cell.FontColor };
        for (const TZORTxtInf& line : row.Lines)
            zor::WriteText(P, turn, X(line.x), Y(line.y), zor::LineText(row.Text, line), look);
    }

    void Title()
    {
        if (L.TitleHeight <= 0)
            return;
        Back(T.Title(), QRectF(fBox.left(), fBox.top(), fBox.width(), Y(L.TitleHeight)));
        Text(T.Title(), L.TitleMetrics, { 0, L.TitleLines, T.Title().Text, true, 0 }, fBox.topLeft());
    }

    void Columns()
    {
        const double bodyTop = fBox.top() + Y(L.BodyTop), bottom = fBox.top() + Y(L.Bottom);
        const double footerTop = fBox.top() + Y(L.FooterTop);
        // Also bounded by the layout's columns, so a layout made for fewer columns paints only the
        // columns it has.
        for (int32_t i = 1; i <= T.GetColumnCount() && size_t(i) <= L.Columns.size(); ++i) {
            const TZORColumn& c = *T.GetColumn(i);
            const TZORColumnLayout& l = L.Columns[size_t(i - 1)];
            const double x = ColumnLeft(i), w = ColumnWidth(i);
            if (l.Header.Filled) {
                Back(c.Header, QRectF(x, fBox.top() + Y(L.TitleHeight), w, Y(L.HeaderHeight)));
                Text(c.Header, l.Metrics[0], l.Header, QPointF(x, fBox.top() + Y(L.TitleHeight)));
            }
            // The line cells' back reaches the table's bottom; a footer's own back lies over it.
            Back(c.Line, QRectF(x, bodyTop, w, bottom - bodyTop));
            if (L.Design)
                Text(c.Line, l.Metrics[1], l.Sample, QPointF(x, bodyTop));
            for (int32_t k = 0; k < int32_t(l.Data.size()); ++k)
                Text(c.Line, l.Metrics[1], l.Data[size_t(k)], QPointF(x, fBox.top() + Y(L.LineTop(k))));
            if (L.FooterHeight > 0)
                Back(c.FooterCell, QRectF(x, footerTop, w, bottom - footerTop));
            if (l.Footer.Filled)
                Text(c.FooterCell, l.Metrics[2], l.Footer, QPointF(x, footerTop));
        }
    }

    void Grid()
    {
        const TZORGridType type = T.GetGridType();
        if (type == TZORGridType::None || T.GetGridWidth() <= 0.0f)
            return;
        TGPGraphicsPath grid;
        const double bottom = fBox.top() + Y(L.Bottom);
        // Vertical rules stand at the left edge of columns 2 onward and run from the title's foot
        // to the bottom. Horizontal rules go at every line position except the last one.
        if (type == TZORGridType::Vertical || type == TZORGridType::Both)
            for (int32_t i = 2; i <= T.GetColumnCount(); ++i) {
                const double x = ColumnLeft(i);
                grid.StartFigure();
                grid.AddLine(x, fBox.top() + Y(L.TitleHeight), x, bottom);
            }
        if (type == TZORGridType::Horizontal || type == TZORGridType::Both)
            for (size_t k = 0; k + 1 < L.LinePos.size(); ++k) {
                const double y = fBox.top() + Y(L.LinePos[k]);
                grid.StartFigure();
                grid.AddLine(fBox.left(), y, fBox.right(), y);
            }
        // The grid uses its own colour and width and is always solid with butt caps.
        P.Stroke(
            grid, { T.GetGridColor(), T.GetGridWidth(), TZORineType::Solid, TZORItemState::Normal, false });
    }

    TZORElementPainter& P;
    const TZORBaseTable& T;
    const TZORTableLayout& L;
    QRectF fBox;
};

} // namespace

void TZORTable::CalcValues(int16_t aFlag)
{
    TZORBaseTable::CalcValues(aFlag);
    // Builds the design layout (true) with no data lines; Draw uses it in the editor.
    SetLayout(Layout(true, {}, LayOutCell));
}

void TZORTable::Draw(TZORBaseDraw& D) const
{
    TZORElementPainter P(D, zor::TZORTarget::Screen);
    if (!P.Context().kC || !P.Context().kP)
        return;
    const QRectF box = P.Box(GetPoint(1), GetPoint(2)).normalized();
    if (P.InEditor()) {
        // A layout not made since the columns changed is made for this pass alone.
        std::optional<TZORTableLayout> fresh;
        if (GetLayout().Columns.size() != size_t(GetColumnCount()))
            fresh = Layout(true, {}, LayOutCell);
        TTablePainter(P, *this, fresh ? *fresh : GetLayout(), box).Paint();
        // The data marker at point 1 is shown only in the editor.
        P.DataMarker(*this, P.At(GetPoint(1)));
        return;
    }
    // Outside the editor, the layout holds the data lines read for the current label and is
    // rebuilt on every draw.
    const TZORTableLayout layout = Layout(false, ReadLines(), LayOutCell);
    TTablePainter(P, *this, layout, box).Paint();
}

// The lines are read for the label being printed and laid out for this call alone.
void TZORTable::Print(TZORBaseDraw& D) const
{
    TZORElementPainter P(D, zor::TZORTarget::Print);
    if (!P.Context().aG)
        return;
    // On paper the box comes from whole printer pixels (AtWhole), while the screen keeps
    // fractions.
    const QRectF box = QRectF(P.AtWhole(GetPoint(1)), P.AtWhole(GetPoint(2))).normalized();
    const TZORTableLayout layout = Layout(false, ReadLines(), LayOutCell);
    TTablePainter(P, *this, layout, box).Paint();
}
