/*
 * Draws a reduced picture of a label sheet and maps pointer positions to labels. SheetPixels
 * scales the paper, label sizes, margins and gaps into pixels with one factor for both axes,
 * centred in the room and offset by Border. SetSheet stores the sheet with that layout, Draw
 * paints paper and labels into fBmp, and paintEvent copies the image. LabelAt inverts the same
 * layout to a 1-based row and column, used by clicks to emit FirstChosen and by moves to set the
 * cursor.
 */
#include "Zor.SheetPicture.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Free room on each side: SetSheet subtracts it twice from the picture size and SheetPixels adds
// it back to the offsets.
constexpr int Border = 4;
const QColor Outside(160, 160, 160);
const QColor BeforeFirst(255, 255, 204); // light yellow
const QColor FromFirst(204, 255, 255); // light cyan

constexpr double MaxPixels = 1e6; // far beyond the picture; keeps sums of lengths within int

// Rounds length times factor after clamping to ±MaxPixels, so huge or negative sheet values cannot
// overflow int; 2100 at 0.1 gives 210.
int Scaled(int64_t length, double factor)
{
    return int(std::lround(std::clamp(double(length) * factor, -MaxPixels, MaxPixels)));
}

} // namespace

namespace zor {

std::optional<TSheetPixels> SheetPixels(const TZORSheet& s, int roomWidth, int roomHeight)
{
    // Empty paper or room gives no layout; Draw then shows only the grey background and LabelAt
    // finds nothing.
    if (s.paperWidth <= 0 || s.paperHeight <= 0 || roomWidth <= 0 || roomHeight <= 0)
        return std::nullopt;
    TSheetPixels p;
    // Paper relatively taller than the room fills its height: paper 2100 by 2970 in a room 300 by
    // 200 has 0.707 ≤ 1.5, so height 200 and width 2100·200/2970, rounded to 141.
    if (double(s.paperWidth) / double(s.paperHeight) <= double(roomWidth) / double(roomHeight)) {
        p.paperHeight = roomHeight;
        p.paperWidth = Scaled(s.paperWidth, double(roomHeight) / double(s.paperHeight));
    } else {
        p.paperWidth = roomWidth;
        p.paperHeight = Scaled(s.paperHeight, double(roomWidth) / double(s.paperWidth));
    }
    // Centres the leftover: (300 - 141) / 2 + 4 gives x0 83.
    p.x0 = (roomWidth - p.paperWidth) / 2 + Border;
    p.y0 = (roomHeight - p.paperHeight) / 2 + Border;
    // Factors come from the rounded paper pixels, so labels line up with the paper as drawn.
    const double fx = double(p.paperWidth) / double(s.paperWidth);
    const double fy = double(p.paperHeight) / double(s.paperHeight);
    p.labelWidth = Scaled(s.labelWidth, fx);
    p.labelHeight = Scaled(s.labelHeight, fy);
    p.marginLeft = Scaled(s.marginLeft, fx);
    p.marginTop = Scaled(s.marginTop, fy);
    p.gapX = Scaled(s.gapX, fx);
    p.gapY = Scaled(s.gapY, fy);
    return p;
}

} // namespace zor

TZORSheetPicture::TZORSheetPicture(QWidget* parent)
    : QWidget(parent)
    , fBmp(PictureWidth, PictureHeight, QImage::Format_ARGB32_Premultiplied)
{
    setObjectName(QStringLiteral("paintLab"));
    setFixedSize(PictureWidth, PictureHeight);
    setMouseTracking(true);
    Draw();
}

void TZORSheetPicture::SetSheet(const TZORSheet& sheet)
{
    fSheet = sheet;
    fPixels = zor::SheetPixels(sheet, PictureWidth - 2 * Border, PictureHeight - 2 * Border);
    Draw();
}

void TZORSheetPicture::Draw()
{
    fBmp.fill(Outside);
    if (fPixels) {
        const zor::TSheetPixels& p = *fPixels;
        QPainter painter(&fBmp);
        painter.fillRect(p.x0, p.y0, p.paperWidth, p.paperHeight, Qt::white);
        // Labels that run off the paper show as far as they print: to its edge.
        painter.setClipRect(p.x0, p.y0, p.paperWidth + 1, p.paperHeight + 1);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
        // Labels are walked row by row; from the first one at or past both firstRow and firstCol,
        // every later label shows FromFirst. With firstRow 2 and firstCol 3, row 1 is all yellow,
        // row 2 turns cyan from column 3, and later rows are cyan from column 1.
        bool reached = false;
        for (int32_t r = 0; r < fSheet.rows; ++r)
            for (int32_t c = 0; c < fSheet.columns; ++c) {
                reached = reached || (c + 1 >= fSheet.firstCol && r + 1 >= fSheet.firstRow);
                const QRect cell(p.x0 + p.marginLeft + c * (p.labelWidth + p.gapX),
                    p.y0 + p.marginTop + r * (p.labelHeight + p.gapY), p.labelWidth, p.labelHeight);
                painter.fillRect(cell, reached ? FromFirst : BeforeFirst);
                painter.drawRect(cell);
            }
    }
    // Asks for a repaint; paintEvent shows the new image.
    update();
}

std::optional<std::pair<int32_t, int32_t>> TZORSheetPicture::LabelAt(QPoint at) const
{
    if (!fPixels)
        return std::nullopt;
    const zor::TSheetPixels& p = *fPixels;
    const int pitchX = p.labelWidth + p.gapX;
    const int pitchY = p.labelHeight + p.gapY;
    const int x = at.x() - p.x0 - p.marginLeft;
    const int y = at.y() - p.y0 - p.marginTop;
    // Points in the margins or past the last column or row give nothing; a point in a gap counts
    // as the label before it.
    if (pitchX <= 0 || pitchY <= 0 || x < 0 || y < 0 || x >= fSheet.columns * pitchX
        || y >= fSheet.rows * pitchY)
        return std::nullopt;
    // Row first, then column, both from 1: pitchX 30 and x 65 give column 3.
    return std::make_pair(int32_t(y / pitchY + 1), int32_t(x / pitchX + 1));
}

void TZORSheetPicture::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, fBmp);
}

void TZORSheetPicture::mousePressEvent(QMouseEvent* event)
{
    if (const auto label = LabelAt(event->position().toPoint()))
        emit FirstChosen(label->first, label->second);
}

void TZORSheetPicture::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking from the constructor brings these moves without a pressed button.
    setCursor(LabelAt(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
