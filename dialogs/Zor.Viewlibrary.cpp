/*
 * Lays the symbols of a TZORLibrary out in a grid and paints them into an off-screen image, which
 * paintEvent copies to the viewport. LoadSymbols fills the library, then runs ComputeGrid (columns
 * and rows for the width), AdjustSizes (centring margin and scroll range), UpdateScrollBars and
 * Draw. A resize runs only the last three, so the column count stays as loaded. fReady holds
 * drawing and painting off until a layout exists. Symbol indices are 1-based throughout, with 0
 * meaning none.
 */
#include "Zor.Viewlibrary.h"

#include "drawing/Zor.BackingImage.h"
#include "drawing/Zor.Paint.h"
#include "drawing/Zor.Vcl.Types.h"
#include "elements/composite/Zor.Vcl.Symbol.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Msg.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <limits>

using zor::ISkCanvas;
using zor::TAlphaColor;
using zor::TSkCanvas;

namespace {

// The room left round a symbol inside its cell.
constexpr double CellPadding = 5.0;

QColor ToColor(TAlphaColor c)
{
    // The colour's ordinal is taken as a QRgb, with alpha in the top byte.
    return QColor::fromRgba(zor::Ord(c));
}

} // namespace

TZORBaseViewLib::TZORBaseViewLib(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("ZORViewLibrary"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tracking lets moves arrive without a pressed button, so the hovered symbol is reported.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // This DPI converts symbol lengths to pixels in DrawCell.
    fDPIX = logicalDpiX();
    fDPIY = logicalDpiY();
}

void TZORBaseViewLib::SetQuindle(TZORLabelVCL* label)
{
    if (label == fBaseLab)
        return;
    fBaseLab = label;
    // With a label, the viewer gets a new, empty library. With none, fSymLib is null and
    // LoadSymbols loads nothing.
    fSymLib = label ? std::make_unique<TZORLibrary>() : nullptr;
    // The grid of the library before would name symbols the new one does not hold.
    Empty();
}

void TZORBaseViewLib::Empty()
{
    // Before any load fReady is false, so Draw paints nothing. After one, it paints only the
    // background, since fCols is 0.
    fIdxSymbol = fIdxPosition = fIdxLastPos = 0;
    fNumSym = fRows = fCols = 0;
    AdjustSizes();
    UpdateScrollBars();
    Draw();
}

void TZORBaseViewLib::SetBorder(bool b)
{
    setFrameShape(b ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TZORBaseViewLib::SetColor(TAlphaColor c)
{
    fColor = c;
    Draw();
}

void TZORBaseViewLib::SetFrameColor(TAlphaColor c)
{
    fFrameColor = c;
    Draw();
}

void TZORBaseViewLib::SetSelectionColor(TAlphaColor c)
{
    fSelectionColor = c;
    Draw();
}

int TZORBaseViewLib::ClientWidth() const
{
    return contentsRect().width();
}

int TZORBaseViewLib::ClientHeight() const
{
    return contentsRect().height();
}

QString TZORBaseViewLib::GetCatList(const QString& fileName)
{
    try {
        return TZORLibrary::CategoryList(fileName);
    } catch (const EZORError&) {
        return QString();
    }
}

void TZORBaseViewLib::LoadSymbols(const QString& fileName, const QString& category)
{
    fReady = false;
    fIdxSymbol = fIdxPosition = fIdxLastPos = 0;
    fNumSym = 0;
    // Without room nothing is loaded: fNumSym stays 0 and the grid is empty.
    const bool room = ClientWidth() > 0 && ClientHeight() > 0;
    if (fSymLib && room) {
        try {
            // The file name is matched without regard to case against the catalogue's text for
            // "CurDrawing".
            const bool own = fileName.compare(
                                 TZORMsg::GetDialogsValue(QStringLiteral("CurDrawing")), Qt::CaseInsensitive)
                == 0;
            // The label's own symbols are none once the label is gone.
            if (own && fBaseLab)
                fSymLib->AssignLib(*fBaseLab);
            else if (!own)
                fSymLib->LoadFromFile(fileName, category); // what is no file raises: none shown
            else
                fSymLib->Clear();
        } catch (const EZORError&) {
            // A failed load or copy leaves an empty library, so fNumSym becomes 0 and no partial
            // set shows.
            fSymLib->Clear();
        }
        fNumSym = fSymLib->GetNumSymbols();
    }
    ComputeGrid();
    AdjustSizes();
    // Set only once the layout is complete; from here on Draw and paintEvent do their work.
    fReady = true;
    UpdateScrollBars();
    Draw();
}

void TZORBaseViewLib::ComputeGrid()
{
    fRows = fCols = 0;
    if (fNumSym == 0)
        return;
    // Example with Gap 10, width 80, 7 symbols and a 240 by 320 client: (240-10)/90 gives 2
    // columns and (7+1)/2 gives 4 rows. The upper bound fNumSym keeps a single symbol in one
    // column.
    const auto grid = [this](int width) {
        // A viewer narrower than one cell still shows one column.
        fCols = std::clamp((width - fGap) / (fSymbolWidth + fGap), 1, int(fNumSym));
        fRows = (fNumSym + fCols - 1) / fCols;
    };
    grid(ClientWidth());
    // In the example 4*90+10 = 370 exceeds 320, so the columns are computed again for the width
    // left beside the scroll bar.
    if (fRows * (fSymbolHeight + fGap) + fGap > ClientHeight())
        grid(ClientWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

void TZORBaseViewLib::AdjustSizes()
{
    fContentHeight = fMaxHeight = 0;
    fMarginLeft = fGap;
    if (ClientWidth() <= 0 || ClientHeight() <= 0 || fCols == 0)
        return;
    int width = fCols * fSymbolWidth + (fCols + 1) * fGap;
    // From five rows on, the scroll bar's width is reserved in the centring, whatever the height.
    if (fRows >= 5)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // In the example 2 columns need 2*80+3*10 = 190 pixels, so the margin is (240-190)/2 = 25. A
    // grid wider than the client starts one Gap from the left.
    fMarginLeft = width < ClientWidth() ? (ClientWidth() - width) / 2 : fGap;
    fContentHeight = fRows * fSymbolHeight + (fRows + 1) * fGap;
    // In the example the content is 370 high, so fMaxHeight is 370-320+10 = 60. That lets the view
    // scroll one Gap past the content's end.
    fMaxHeight = std::max(0, fContentHeight - ClientHeight() + fGap);
}

void TZORBaseViewLib::UpdateScrollBars()
{
    QScrollBar* bar = verticalScrollBar();
    // The range stays 0 while the content fits, so ScrollBarAsNeeded shows no bar.
    bar->setRange(0, fContentHeight > ClientHeight() ? fMaxHeight : 0);
    bar->setPageStep(std::max(1, ClientHeight()));
    bar->setSingleStep(fSymbolHeight + fGap);
}

void TZORBaseViewLib::Draw()
{
    if (!fReady)
        return;
    // The image is rebuilt at the viewport's size and pixel ratio on each Draw, then filled with
    // the background.
    fBackSurf = zor::BackingImage(viewport()->size(), viewport()->devicePixelRatioF());
    fBackSurf.fill(ToColor(fColor));
    if (fCols > 0 && fSymLib && !fBackSurf.isNull()) {
        QPainter painter(&fBackSurf);
        // Shifted by the scroll value, so cells are placed in content coordinates. Every cell is
        // drawn, and those outside the image are simply not seen.
        painter.translate(0, -verticalScrollBar()->value());
        const ISkCanvas canvas = std::make_shared<TSkCanvas>(painter);
        TZORDraw D;
        D.SetupLibraryViewer(canvas, fDPIX, 1);
        int x = fMarginLeft, y = fGap;
        // Walks cells left to right and wraps after every fCols-th. An index without a symbol
        // still takes its cell, which stays background.
        for (int32_t i = 1; i <= fNumSym; ++i) {
            if (const TZORLibSymbol* symbol = fSymLib->GetSymbol(i))
                DrawCell(painter, D, *symbol, x, y, i == fIdxSymbol);
            if (i % fCols == 0) {
                x = fMarginLeft;
                y += fGap + fSymbolHeight;
            } else {
                x += fGap + fSymbolWidth;
            }
        }
    }
    viewport()->update();
}

void TZORBaseViewLib::DrawCell(
    QPainter& painter, TZORDraw& D, const TZORLibSymbol& symbol, int x, int y, bool selected)
{
    // Off for the frame, so the 1- and 2-pixel outlines stay sharp. Antialiasing is turned on for
    // the symbol only between save and restore.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect cell(x, y, fSymbolWidth, fSymbolHeight);
    painter.fillRect(cell, Qt::white);
    painter.setBrush(Qt::NoBrush);
    if (selected) {
        painter.setPen(QPen(ToColor(fSelectionColor), 2));
        painter.drawRect(cell.adjusted(1, 1, -1, -1));
    } else {
        painter.setPen(QPen(ToColor(fFrameColor), 1));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    // The symbol's box fitted into the cell, centred across the side that has room to spare; a
    // box without width or height is fitted by its other side, or drawn at its own size.
    const TZORRect box = symbol.GetBounds();
    const double px = fDPIX / zor::MicrometresPerInch, py = fDPIY / zor::MicrometresPerInch;
    const double w = double(box.GetWidth()) * px, h = double(box.GetHeight()) * py;
    constexpr double none = std::numeric_limits<double>::infinity();
    // Example: a box of 100 by 50 pixels in an 80-pixel cell gives sx = 70/100 = 0.7 and sy =
    // 70/50 = 1.4.
    const double sx = w > 0 ? (fSymbolWidth - 2 * CellPadding) / w : none;
    const double sy = h > 0 ? (fSymbolHeight - 2 * CellPadding) / h : none;
    // With both sides empty the minimum is infinity, and the symbol is drawn unscaled.
    const double k = std::min(sx, sy) == none ? 1.0 : std::min(sx, sy);
    // In the example k is 0.7, so ox = (80-70)/2 = 5 and oy = (80-35)/2 = 22.5.
    const double ox = (fSymbolWidth - w * k) / 2, oy = (fSymbolHeight - h * k) / 2;
    painter.save();
    painter.setClipRect(cell);
    // This translation applies before the scale, in pixels. The box's left and top are therefore
    // converted and scaled by hand, which brings its corner to the offset point.
    painter.translate(x + ox - double(box.Left) * px * k, y + oy - double(box.Top) * py * k);
    painter.scale(k, k);
    painter.setRenderHint(QPainter::Antialiasing, true);
    D.aConf.Reset();
    TZORSymbol::DrawSymbol(D, &symbol, 1.0f);
    painter.restore();
}

void TZORBaseViewLib::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A viewer with no size keeps its old layout and image.
    if (ClientWidth() <= 0 || ClientHeight() <= 0)
        return;
    fReady = false;
    // fCols and fRows stay as loaded; only the centring and the scroll range follow the new size.
    AdjustSizes();
    fReady = true;
    UpdateScrollBars();
    Draw();
}

void TZORBaseViewLib::paintEvent(QPaintEvent*)
{
    if (!fReady)
        return;
    QPainter painter(viewport());
    // Source mode copies the image's pixels, alpha included, over the viewport instead of blending
    // them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, fBackSurf);
}

void TZORBaseViewLib::scrollContentsBy(int, int)
{
    // Draw reads the scroll bar's value, so redrawing the whole image is how scrolling moves the
    // cells.
    Draw();
}

int32_t TZORBaseViewLib::SymbolAt(const QPoint& pos) const
{
    if (fCols <= 0 || pos.x() < fMarginLeft)
        return 0;
    const int down = pos.y() + verticalScrollBar()->value() - fGap;
    // A point in the gap below a row hits nothing. Example with Gap 10, height 80, no scroll: y =
    // 95 gives down 85, and 85 % 90 >= 80.
    if (down < 0 || down % (fSymbolHeight + fGap) >= fSymbolHeight)
        return 0;
    const int row = down / (fSymbolHeight + fGap) + 1;
    // Right of the last column there is no symbol, not the next row's first.
    const int column = (pos.x() - fMarginLeft) / (fSymbolWidth + fGap) + 1;
    if (row > fRows || column > fCols)
        return 0;
    const int32_t index = (row - 1) * fCols + column;
    // Row 2, column 2 of a 2-column grid is index 4. A cell of the last row past fNumSym is empty.
    return index <= fNumSym ? index : 0;
}

void TZORBaseViewLib::PointerAt(const QPoint& pos)
{
    // Left of the grid nothing changes, not even a report of leaving.
    if (fCols <= 0 || pos.x() < fMarginLeft)
        return;
    const int32_t index = SymbolAt(pos);
    if (index == 0) {
        const bool was = fIdxLastPos != 0;
        fIdxPosition = fIdxLastPos = 0;
        // Leaving every cell is reported once, with empty texts and the unit Millimetre, and only
        // when a symbol had been reported before.
        if (was && OnChangePos)
            OnChangePos(*this, QString(), QString(), TZORUnits::Millimetre);
        return;
    }
    fIdxPosition = index;
    // Moves within the same cell report nothing again.
    if (index == fIdxLastPos)
        return;
    fIdxLastPos = index;
    const TZORLibSymbol* symbol = fSymLib ? fSymLib->GetSymbol(index) : nullptr;
    if (!symbol)
        return;
    if (fShowHintOnMove) {
        setToolTip(symbol->GetName());
        QToolTip::showText(viewport()->mapToGlobal(pos), symbol->GetName(), viewport());
    }
    if (OnChangePos)
        OnChangePos(*this, symbol->GetName(), symbol->GetCategory(), symbol->GetUnits());
}

void TZORBaseViewLib::mouseMoveEvent(QMouseEvent* event)
{
    PointerAt(event->position().toPoint());
}

void TZORBaseViewLib::mousePressEvent(QMouseEvent* event)
{
    PointerAt(event->position().toPoint());
    // A press outside any cell keeps the previous selection.
    if (fIdxPosition >= 1) {
        fIdxSymbol = fIdxPosition;
        Draw();
    }
}

std::unique_ptr<TZORLibSymbol> TZORBaseViewLib::GetSelection() const
{
    // The copy belongs to the caller; the library keeps its own.
    return fIdxSymbol >= 1 && fSymLib ? fSymLib->CopySymbol(fIdxSymbol) : nullptr;
}
