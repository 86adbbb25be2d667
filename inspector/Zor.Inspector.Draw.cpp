// Drawing of the rows, their values by slot kind, the buttons and the caret editor.

#include "Zor.Inspector.Draw.h"

#include "Zor.Inspector.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Format.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <cmath>

using zor::InsListSources;
using zor::TJsonObject;

namespace zor {

// Formats v by pattern through FormatFloat with a default-constructed QLocale, the application's
// current default locale, so the decimal separator follows that locale.
QString LocaleFixedText(const QString& pattern, double v)
{
    return FormatFloat(pattern, v, QLocale());
}

// Draws inside a square whose side is the cell height minus 4, centred horizontally and starting 2
// pixels below the cell's top. For example, a cell at x 0, 40 wide and 20 high, gives s 16 and a
// box at (12, 2) of 16 by 16. Values outside 1 to 11 draw nothing. save and restore keep the
// caller's pen and brush.
void DrawLineEnd(QPainter& p, const QRectF& cell, int value, const QColor& pen, const QColor& brush)
{
    const double s = cell.height() - 4;
    const double cx = cell.x() + cell.width() / 2;
    const double y = cell.y();
    const QRectF box(cx - s / 2, y + 2, s, s);
    p.save();
    p.setPen(QPen(pen, 1));
    p.setBrush(Qt::NoBrush);
    // The triangle has its apex at the top centre and its base on y + s. The diamond has corners
    // at the top, the left middle, the bottom and the right middle, shifted down one pixel.
    const QPolygonF triangle { QPointF(cx, y + 2), QPointF(cx - s / 2, y + s), QPointF(cx + s / 2, y + s) };
    const QPolygonF diamond { QPointF(cx, y + 1), QPointF(cx - s / 2, y + s / 2 + 1), QPointF(cx, y + s),
        QPointF(cx + s / 2, y + s / 2 + 1) };
    // The even values 2 to 8 are filled forms of the outlines 1, 3, 5 and 7. Value 3 is drawn as
    // two sides with no base, so it stays open.
    const bool filled = value == 2 || value == 4 || value == 6 || value == 8;
    if (filled)
        p.setBrush(brush);
    switch (value) {
    case 1:
    case 2:
        p.drawEllipse(box);
        break;
    case 3:
        p.drawLine(triangle[0], triangle[1]);
        p.drawLine(triangle[0], triangle[2]);
        break;
    case 4:
        p.drawPolygon(triangle);
        break;
    case 5:
    case 6:
        p.drawRect(box);
        break;
    case 7:
    case 8:
        p.drawPolygon(diamond);
        break;
    // Value 9 draws only the top-left to bottom-right diagonal and 10 only the other one; 11 falls
    // through and draws both as a cross.
    case 9:
    case 11:
        p.drawLine(QPointF(cx - s / 2, y + 2), QPointF(cx + s / 2, y + s));
        if (value == 9)
            break;
        [[fallthrough]];
    case 10:
        p.drawLine(QPointF(cx + s / 2, y + 2), QPointF(cx - s / 2, y + s));
        break;
    default:
        break;
    }
    p.restore();
}

void DrawFieldEntry(QPainter& p, const QRect& r, int source, const QString& entry)
{
    // mark is a null QChar for an empty entry, so an empty entry matches no mark and is drawn as
    // it is; rest drops the first character.
    const QChar mark = entry.isEmpty() ? QChar() : entry.front();
    const QString rest = entry.mid(1);
    const int h = r.height();
    // textAfter leaves a square of the row's height plus 4 pixels for the badge, while whole is
    // only indented by 6.
    const QRect textAfter(r.left() + h + 4, r.top(), r.width() - h - 4, h);
    const QRect whole(r.left() + 6, r.top(), r.width() - 6, h);
    // Only sources 9, 12, 13 and 14 draw badges. '@' becomes a circle holding "1", '{' "{ }", '~'
    // "[ ]" and '=' "=", each followed by the entry without its mark. Any other mark or source
    // falls through to plain text.
    const bool fieldList = source == 9 || source == 12 || source == 13 || source == 14;
    if (fieldList && (mark == u'@' || mark == u'{' || mark == u'~' || mark == u'=')) {
        const QRect badge(r.left() + 2, r.top() + 1, h - 2, h - 2);
        if (mark == u'@') {
            p.drawEllipse(badge);
            p.drawText(badge, Qt::AlignCenter, QStringLiteral("1"));
        } else {
            const QString sign = mark == u'{' ? QStringLiteral("{ }")
                : mark == u'~'                ? QStringLiteral("[ ]")
                                              : QStringLiteral("=");
            p.drawText(badge, Qt::AlignCenter, sign);
        }
        p.drawText(textAfter, Qt::AlignVCenter | Qt::AlignLeft, rest);
        return;
    }
    // Under source 10, entries starting with "[" or "6" are drawn without their first character,
    // as are entries starting with "¬" or ":" under source 15. Every other entry is shown whole,
    // first character included.
    const bool strip = (source == 10 && (mark == u'[' || mark == u'6'))
        || (source == 15 && (mark == u'¬' || mark == u':'));
    p.drawText(whole, Qt::AlignVCenter | Qt::AlignLeft, strip ? rest : entry);
}

bool SlotHasButton(TZORInsProp prop)
{
    // These six kinds paint buttons in DrawValue: the "..." button, the map button or the
    // alignment buttons.
    return prop == TZORInsProp::ImagePath || prop == TZORInsProp::Memo || prop == TZORInsProp::Table
        || prop == TZORInsProp::PolyText || prop == TZORInsProp::Align || prop == TZORInsProp::Align2;
}

bool TakesTyping(TZORInsProp prop)
{
    // Color, Check, List, Memo, Table, PolyText and the alignment kinds are not in this set, so
    // OpenCaretEditor opens nothing for them.
    return prop == TZORInsProp::Text || prop == TZORInsProp::Float || prop == TZORInsProp::Integer
        || prop == TZORInsProp::FormatInt || prop == TZORInsProp::BarText || prop == TZORInsProp::ImagePath;
}

} // namespace zor

// The delegate is parented to the inspector, so it is deleted with it; fOwner supplies the colours
// and the label while painting.
TZORListDelegate::TZORListDelegate(TZORBaseInspector& owner)
    : QStyledItemDelegate(&owner)
    , fOwner(owner)
{
}

void TZORListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // fSource comes from SetSource and must match the list being shown before it paints; any other
    // source is painted by the style.
    const bool drawn = fSource == 5 || fSource == 9 || fSource == 10 || (fSource >= 12 && fSource <= 15);
    if (!drawn) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    // Keyboard focus counts as selection, so the focused entry also gets the selection colours.
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    p->save();
    p->fillRect(option.rect, selected ? fOwner.SelColor : fOwner.EditColor);
    p->setPen(selected ? fOwner.SelTextColor : fOwner.ValueColor);
    const TZORLabelVCL* label = fOwner.GetLabel();
    // For source 5 the row number is the shape value, so row 0 draws nothing and rows 1 to 11 draw
    // their shapes. Without a label, source 5 entries are only filled with the background.
    if (fSource == 5 && label)
        zor::DrawLineEnd(*p, QRectF(option.rect), index.row(),
            QColor::fromRgba(zor::Ord(label->Settings().GetTermColor())),
            QColor::fromRgba(zor::Ord(label->Settings().GetFillTermColor())));
    else if (fSource != 5)
        zor::DrawFieldEntry(*p, option.rect, fSource, index.data().toString());
    p->restore();
}

namespace {

// Horizontal and vertical alignment glyphs: pairs of points, in 96-dpi pixels from the button's
// corner.
struct TGlyphLine {
    int x1, y1, x2, y2;
};
// Each group has three glyphs, indexed by the button number 0 to 2. In the horizontal set the
// middle line moves from left to centre to right; in the vertical set two lines move from top to
// bottom. Coordinates are scaled by the horizontal DPI.
const std::vector<TGlyphLine> HorzGlyph[3] = {
    { { 4, 4, 18, 4 }, { 4, 10, 12, 10 }, { 4, 16, 18, 16 } },
    { { 4, 4, 18, 4 }, { 8, 10, 14, 10 }, { 4, 16, 18, 16 } },
    { { 4, 4, 18, 4 }, { 10, 10, 18, 10 }, { 4, 16, 18, 16 } },
};
const std::vector<TGlyphLine> VertGlyph[3] = {
    { { 4, 4, 18, 4 }, { 4, 8, 18, 8 } },
    { { 4, 8, 18, 8 }, { 4, 12, 18, 12 } },
    { { 4, 12, 18, 12 }, { 4, 16, 18, 16 } },
};

} // namespace

int TZORBaseInspector::ClientWidth() const
{
    // This is the width left for rows: the widget's width less the scroll bar while that is shown.
    return width() - (ScrollBarShown() ? fScroll->width() : 0);
}

int TZORBaseInspector::ButtonLeft(bool map) const
{
    const int b = zor::ScalePos(22, fDPIX), gap = zor::ScalePos(2, fDPIX);
    // Gives the left edge of the "..." button: one button and one gap from the right, or two
    // buttons and four gaps when the map button also shows. Where ScalePos gives 22 and 2, a
    // client width of 300 yields 276, or 248 with the map button.
    return ClientWidth() - (map ? 2 * b + 4 * gap : b + gap);
}

int TZORBaseInspector::ImageTextRight() const
{
    // The image path text stops 2 pixels short of the leftmost button.
    return ButtonLeft(fOptions & OptMapButton) - 2;
}

void TZORBaseInspector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), BackColor);
    int top = 0;
    // Rows are painted from fTopIndex down, each as high as its scaled "H". The first row that
    // would pass the bottom edge ends the loop, so a partly visible row is not drawn.
    for (int r = fTopIndex; r < fJsonA.Count(); ++r) {
        const TJsonObject row = Row(r);
        const int h = zor::ScalePos(row.I("H", 0), fDPIY);
        if (top + h > height())
            break;
        DrawRow(p, row, top);
        top += h;
    }
    // The editor is drawn last, so it covers its slot's cell.
    if (fEdit.Active)
        DrawEditor(p);
}

void TZORBaseInspector::DrawRow(QPainter& p, const TJsonObject& row, int top)
{
    QFont title = font();
    title.setPixelSize(zor::ScalePos(10, fDPIY));
    title.setBold(true);
    QFont value = font();
    value.setPixelSize(zor::ScalePos(11, fDPIY));
    // align carries over between slots, so a titled slot whose "AT" is neither 0 nor 1 keeps the
    // previous slot's alignment.
    Qt::Alignment align = Qt::AlignLeft;
    // Slots are numbered from 1 up to the row's "N"; with no "N" the row draws only its separator.
    for (int k = 1; k <= row.I("N", 0); ++k) {
        const int col = row.I(K("C", k), 0);
        const int prop = row.I(K("Prop", k), 0);
        // Only slots with a "T" of 0 or more get a title, since the default of -1 means none. The
        // title cell is 14 scaled pixels high at the row's top plus T, and its text is elided on
        // the right.
        const int t = row.I(K("T", k), -1);
        if (t >= 0) {
            const int at = row.I(K("AT", k), 0);
            if (at == 0 || at == 1)
                align = at == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
            p.setFont(title);
            p.setPen(TitleColor);
            const QRectF cell(fLeftGap + zor::XPosTitle(col, fSize24), top + t, zor::WidthTitle(col, fSize24),
                zor::ScalePos(14, fDPIY));
            p.drawText(cell, int(align | Qt::AlignVCenter),
                p.fontMetrics().elidedText(
                    row.S(K("Name", k), QString()), Qt::ElideRight, int(cell.width())));
        }
        p.setFont(value);
        // The value cell sits "TV" pixels below the row's top; its left edge, width and height
        // come from the column and the slot kind.
        const QRectF cell(zor::XPosCtrl(col, prop, fSize24), top + row.I(K("TV", k), 0),
            zor::WidthCtrl(col, prop, fSize24), zor::HeightCtrl(prop, fDPIY));
        DrawValue(p, row, k, cell, top);
    }
    const int h = zor::ScalePos(row.I("H", 0), fDPIY);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // The separator runs 2 pixels above the row's bottom, across the client width less 2 pixels at
    // each end.
    p.drawLine(2, top + h - 2, ClientWidth() - 2, top + h - 2);
}

void TZORBaseInspector::DrawValue(QPainter& p, const TJsonObject& row, int k, const QRectF& cell, int top)
{
    const QString valueKey = K("Value", k);
    const int b = zor::ScalePos(22, fDPIX);
    // A button beside the value stands in the value cell's height, above the row's separator.
    const QRectF dots(ButtonLeft(false), cell.y(), b, cell.height() - 1);
    // The helper draws with the value colour, centred vertically and elided at r's right edge.
    const auto text = [&](const QString& s, Qt::Alignment a, const QRectF& r) {
        p.setPen(ValueColor);
        p.drawText(
            r, int(a | Qt::AlignVCenter), p.fontMetrics().elidedText(s, Qt::ElideRight, int(r.width())));
    };
    // A kind without a case here draws nothing.
    switch (TZORInsProp(row.I(K("Prop", k), 0))) {
    case TZORInsProp::Text:
    case TZORInsProp::BarText:
        text(row.S(valueKey, QString()), Qt::AlignLeft, cell);
        break;
    case TZORInsProp::Float:
        // Float and FormatInt both format through the slot's "F" pattern; FormatInt reads its
        // value as an integer before converting it to double.
        text(zor::LocaleFixedText(row.S(K("F", k), QString()), row.F(valueKey, 0)), Qt::AlignHCenter, cell);
        break;
    case TZORInsProp::FormatInt:
        text(zor::LocaleFixedText(row.S(K("F", k), QString()), double(row.L(valueKey, 0))), Qt::AlignHCenter,
            cell);
        break;
    case TZORInsProp::Integer:
        text(QString::number(row.L(valueKey, 0)), Qt::AlignHCenter, cell);
        break;
    case TZORInsProp::Color:
        // The stored value is read as a 32-bit ARGB colour, so a value with alpha 0 fills
        // transparently.
        p.fillRect(cell, QColor::fromRgba(uint32_t(row.L(valueKey, 0))));
        break;
    case TZORInsProp::Check: {
        // The box is cleared to the background and outlined one pixel inside. When "Value" is
        // true, a tick is drawn from the left middle down to x + 6 and up to the top right.
        p.fillRect(cell, BackColor);
        p.setPen(CheckBorder);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        if (row.B(valueKey, false)) {
            p.setPen(QPen(CheckLine, 2));
            const double x = cell.x(), y = cell.y(), cw = cell.width(), ch = cell.height();
            p.drawLine(QPointF(x + 2, y + ch / 2), QPointF(x + 6, y + ch - 2));
            p.drawLine(QPointF(x + 6, y + ch - 2), QPointF(x + cw - 3, y + 2));
        }
        break;
    }
    case TZORInsProp::ImagePath: {
        QRectF r = cell;
        // The text ends at ImageTextRight so it does not run under the buttons. With OptMapButton,
        // an "M" button 2 scaled pixels wider than "..." sits to its left.
        r.setRight(ImageTextRight());
        text(row.S(valueKey, QString()), Qt::AlignLeft, r);
        if (fOptions & OptMapButton)
            DrawButton(p,
                QRectF(ButtonLeft(true), dots.y(), b + zor::ScalePos(2, fDPIX), dots.height()),
                QStringLiteral("M"));
        DrawButton(p, dots, QStringLiteral("..."));
        break;
    }
    case TZORInsProp::List: {
        const int source = row.I(K("List", k), -1);
        // The shape is drawn in a box as high as a check cell. Without a label, source 5 falls
        // back to the text from ListText.
        if (source == 5 && fBaseLab) {
            const QRectF box(
                cell.x(), cell.y(), cell.width(), zor::HeightCtrl(int(TZORInsProp::Check), fDPIY));
            zor::DrawLineEnd(p, box, row.I(valueKey, 0),
                QColor::fromRgba(zor::Ord(fBaseLab->Settings().GetTermColor())),
                QColor::fromRgba(zor::Ord(fBaseLab->Settings().GetFillTermColor())));
        } else {
            text(ListText(source, row, k), Qt::AlignLeft, cell);
        }
        break;
    }
    case TZORInsProp::Memo: {
        QRectF r = cell;
        r.setRight(dots.left() - 2);
        // Only the first line of a memo is shown before its button.
        text(row.S(valueKey, QString()).section(QLatin1Char('\n'), 0, 0), Qt::AlignLeft, r);
        DrawButton(p, dots, QStringLiteral("..."));
        break;
    }
    case TZORInsProp::Table:
    case TZORInsProp::PolyText: {
        // Centred in the row, above its separator.
        const int h = zor::ScalePos(row.I("H", 0), fDPIY);
        // With a scaled H of 30 and bh of 20, the button's top is top + 4.
        const int bh = zor::ScalePos(20, fDPIX);
        DrawButton(p, QRectF(dots.x(), top + (h - 2 - bh) / 2.0, b, bh),
            QStringLiteral("..."));
        break;
    }
    case TZORInsProp::Align:
    case TZORInsProp::Align2:
        DrawAlignButtons(p, row, k, top);
        break;
    }
}

// Afterwards the brush is cleared and the pen holds the caption colour.
void TZORBaseInspector::DrawButton(QPainter& p, const QRectF& r, const QString& caption)
{
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(ButColor);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(CapButColor);
    p.drawText(r, Qt::AlignCenter, caption);
}

// Returns button i (0 to 2) of group 0 or 1. The gap g is 108 less fRightGap divided by 8 for two
// groups, or 174 less it divided by 4 for one, using integer division. With fRightGap 10 that
// gives 12 or 41 before scaling. Group 1 starts after five gaps and three buttons, two gaps past
// group 0's last button.
QRectF TZORBaseInspector::AlignButton(const TJsonObject& row, int k, int top, int group, int i) const
{
    const int b = zor::ScalePos(22, fDPIX);
    const int t = row.I(K("T", k), 0) + 2;
    const bool two = row.I(K("Prop", k), 0) == int(TZORInsProp::Align2);
    const int g
        = two ? zor::ScalePos((108 - fRightGap) / 8, fDPIX) : zor::ScalePos((174 - fRightGap) / 4, fDPIX);
    const double x0 = group == 0 ? g : 5 * g + 3 * b;
    return QRectF(x0 + i * (b + g), top + std::max(t, 2), b, zor::ScalePos(20, fDPIX));
}

void TZORBaseInspector::DrawAlignButtons(QPainter& p, const TJsonObject& row, int k, int top)
{
    const bool two = row.I(K("Prop", k), 0) == int(TZORInsProp::Align2);
    for (int group = 0; group < (two ? 2 : 1); ++group) {
        // The pressed button comes from "Value1" or "Value2", not from the slot's own key; -1
        // leaves no button pressed.
        const int pressed = row.I(group == 0 ? "Value1" : "Value2", -1);
        for (int i = 0; i < 3; ++i) {
            const QRectF r = AlignButton(row, k, top, group, i);
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.setBrush(i == pressed ? ButPresColor : ButColor);
            p.drawRect(r);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(i == pressed ? CapButPresColor : CapButColor, 1));
            // Group 0 uses the horizontal glyphs and group 1 the vertical ones.
            for (const TGlyphLine& l : (group == 0 ? HorzGlyph : VertGlyph)[i])
                p.drawLine(QPointF(r.x() + zor::ScalePos(l.x1, fDPIX), r.y() + zor::ScalePos(l.y1, fDPIX)),
                    QPointF(r.x() + zor::ScalePos(l.x2, fDPIX), r.y() + zor::ScalePos(l.y2, fDPIX)));
        }
    }
}

QString TZORBaseInspector::ListText(int source, const TJsonObject& row, int k) const
{
    const QString valueKey = K("Value", k);
    // A list that is not an index list keeps its shown text in "Value" itself; a source outside 0
    // to InsListSources - 1 shows nothing.
    if (!zor::IsIndexList(source))
        return source >= 0 && source < InsListSources ? row.S(valueKey, QString()) : QString();
    const int index = row.I(valueKey, -1);
    // Sources 0 and 23 look the stored position up in the label's entries and show nothing without
    // a label or for a position out of range; other index lists go through ItemList.
    if (source == 0 || source == 23) {
        const QStringList names = fBaseLab ? zor::ListEntries(*fBaseLab, source, nullptr) : QStringList();
        return index >= 0 && index < names.size() ? names[index] : QString();
    }
    return zor::ItemList(source, index);
}

void TZORBaseInspector::DrawEditor(QPainter& p)
{
    const QRect box(fEdit.X, fEdit.Y, fEdit.W, fEdit.H);
    // While everything is selected, the box and text take the selection colours.
    p.fillRect(box, fEdit.SelectAll ? SelColor : EditColor);
    p.setPen(fEdit.SelectAll ? SelTextColor : ValueColor);
    const QRect textBox = box.adjusted(2, 0, -2, 0);
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, fEdit.Text);
    // With everything selected, the caret stands at the end of the text. Its x is the text's width
    // up to the caret plus the 2-pixel inset, and it is drawn one pixel further right.
    const int caret = fEdit.SelectAll ? int(fEdit.Text.size()) : fEdit.Caret;
    const int x = box.x() + 2 + p.fontMetrics().horizontalAdvance(fEdit.Text.left(caret));
    p.setPen(QColor(255, 0, 0));
    p.drawLine(x + 1, box.y() + 2, x + 1, box.bottom() - 2);
    // Kinds 2 and 3 are the number editors set up in OpenCaretEditor. They get an up triangle and
    // a down triangle at the right end, each half the box's height wide and 2 pixels in from the
    // right.
    if (fEdit.Kind == 2 || fEdit.Kind == 3) {
        const int w = fEdit.W, h = fEdit.H, X = fEdit.X, Y = fEdit.Y;
        p.setPen(ArrowColor);
        p.setBrush(ArrowColor);
        p.drawPolygon(QPolygon { QPoint(X + w - h / 4 - 2, Y + 2), QPoint(X + w - 2, Y + h / 2 - 2),
            QPoint(X + w - h / 2 - 2, Y + h / 2 - 2) });
        p.drawPolygon(QPolygon { QPoint(X + w - h / 4 - 2, Y + h - 2), QPoint(X + w - 2, Y + h / 2 + 2),
            QPoint(X + w - h / 2 - 2, Y + h / 2 + 2) });
        p.setBrush(Qt::NoBrush);
    }
}
