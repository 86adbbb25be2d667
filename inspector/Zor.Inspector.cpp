/*
 * Runs a property inspector over a label: zor::InspectorRows turns the selected items into JSON
 * rows in fJsonA, FillInspector measures them, and fTopIndex with a scroll bar chooses the first
 * shown row. The label reports its changes through UpdateCtrl, and edits go back through Commit,
 * which hands fJsonV to the label's UpdateProp and copies the reply into the row and into linked
 * rows. Changes the label reports during UpdateProp are queued and replayed afterwards with
 * fOwnChange set. One combo box and one caret editor serve all slots and close on scrolling,
 * resizing and focus loss.
 */
#include "Zor.Inspector.h"

#include "Zor.Inspector.Draw.h"
#include "dialogs/Zor.LabelDialogs.h"
#include "label/Zor.Vcl.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

using zor::TJsonArray;
using zor::TJsonDataType;
using zor::TJsonObject;

TZORBaseInspector::TZORBaseInspector(QWidget* parent)
    : QWidget(parent)
{
    zor::InstallLabelDialogs();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // System colours come from the palette as they are, never through a conversion that reads
    // them as plain RGB values.
    const QPalette pal = palette();
    // Most colours follow the widget palette at construction; ValueColor, ArrowColor and
    // CheckBorder are fixed values.
    BackColor = pal.color(QPalette::Base);
    EditColor = pal.color(QPalette::Base);
    TitleColor = pal.color(QPalette::Text);
    ValueColor = QColor(0, 0, 255);
    SelColor = pal.color(QPalette::Highlight);
    SelTextColor = pal.color(QPalette::HighlightedText);
    SelButColor = SelColor;
    ArrowColor = QColor(0x80, 0x80, 0x80);
    ButColor = pal.color(QPalette::Button);
    ButPresColor = SelButColor;
    CapButColor = pal.color(QPalette::ButtonText);
    CapButPresColor = SelTextColor;
    CheckBorder = QColor(0x80, 0x80, 0x80);
    CheckLine = pal.color(QPalette::Text);

    fScroll = new QScrollBar(Qt::Vertical, this);
    fScroll->setFocusPolicy(Qt::NoFocus);
    fScroll->hide();
    // fSettingScroll marks changes made in code, so that setting the bar's value does not feed
    // back into VScroll.
    connect(fScroll, &QScrollBar::valueChanged, this, [this](int v) {
        if (!fSettingScroll)
            VScroll(TScroll::Thumb, v);
    });
    fComboList = new QComboBox(this);
    fComboList->setObjectName(QStringLiteral("fComboList"));
    fComboList->hide();
    fListDelegate = new TZORListDelegate(*this);
    fComboList->setItemDelegate(fListDelegate);
    fComboList->installEventFilter(this);
    // activated fires on a user's choice only, and ListChosen commits it.
    connect(fComboList, qOverload<int>(&QComboBox::activated), this, &TZORBaseInspector::ListChosen);
    // 100 ms between the repeated steps while a spin button is held.
    fTimer.setInterval(100);
    connect(&fTimer, &QTimer::timeout, this, [this] { fTimerUp ? IncValue() : DecValue(); });
    // The width is fixed at DesignWidth; the height starts out equal to it.
    resize(DesignWidth, DesignWidth);
    setMinimumWidth(DesignWidth);
    setMaximumWidth(DesignWidth);
    // fJsonV starts with every value key Commit may read from it.
    ResetValue();
}

TZORBaseInspector::~TZORBaseInspector()
{
    if (fBaseLab)
        fBaseLab->Detach(this);
}

// Copies the options, the property types and six colours, not BackColor, SelTextColor or the
// button and check colours, then applies the source's base set, which may rebuild the rows.
void TZORBaseInspector::Assign(const TZORBaseInspector& source)
{
    if (&source == this)
        return;
    fOptions = source.fOptions;
    fInsTypes = source.fInsTypes;
    TitleColor = source.TitleColor;
    ValueColor = source.ValueColor;
    EditColor = source.EditColor;
    SelColor = source.SelColor;
    SelButColor = source.SelButColor;
    ArrowColor = source.ArrowColor;
    SetInspectPropBase(source.fInsTypesBase);
    update();
}

void TZORBaseInspector::SetInspectPropBase(uint32_t s)
{
    fInsTypesBase = s & AllPropBase;
    // Turning PropBasePoints off while point rows are shown drops them and rebuilds the rows; any
    // other change only stores the mask.
    if ((fInsTypesBase & PropBasePoints) || fPointRows == 0)
        return;
    fPointRows = 0;
    CloseList();
    Rebuild();
    FillInspector(true);
}

void TZORBaseInspector::SetOptions(uint8_t o)
{
    fOptions = o;
    update();
}

void TZORBaseInspector::SetColour(QColor& colour, const QColor& value)
{
    // Repaints only when the colour really changes.
    if (colour == value)
        return;
    colour = value;
    update();
}

void TZORBaseInspector::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::StyleChange || !fScroll)
        return;
    // On a style change the scroll bar takes the new style and the gaps and fSize24 are worked out
    // again, since the bar's width may differ.
    fScroll->setStyle(style());
    UpdateScrollBars();
    update();
}

void TZORBaseInspector::SetLabel(TZORLabelVCL* label)
{
    if (label == fBaseLab)
        return;
    CloseList();
    if (fBaseLab) {
        fBaseLab->Detach(this);
        // Disconnecting also drops the destroyed handler made for the old label, so its later
        // destruction cannot clear the new pointer.
        disconnect(fBaseLab, nullptr, this, nullptr);
    }
    fBaseLab = label;
    // Point rows were asked for on the label before.
    fPointRows = 0;
    if (fBaseLab) {
        fBaseLab->Attach(this);
        // If the label is destroyed, the inspector forgets it and shows the rows built with no
        // label.
        connect(fBaseLab, &QObject::destroyed, this, [this] {
            fBaseLab = nullptr;
            fPointRows = 0;
            CloseList();
            Rebuild();
            FillInspector(true);
        });
    }
    Rebuild();
    FillInspector(true);
}

QString TZORBaseInspector::K(const char* key, int slot)
{
    // Per-slot keys are the name followed by the slot number: K("Value", 3) gives "Value3".
    return QString::fromLatin1(key) + QString::number(slot);
}

void TZORBaseInspector::Rebuild()
{
    std::vector<const TZORBaseItem*> selection;
    // No label gives an empty selection, numbered from 1 up to GetSelectionCount.
    for (int32_t i = 1; fBaseLab && i <= fBaseLab->GetSelectionCount(); ++i)
        selection.push_back(fBaseLab->GetSelection(i));
    fJsonA = zor::InspectorRows(selection);
    // Point rows asked for stay until the selection or the label changes.
    for (int i = 0; i < fPointRows; ++i)
        AppendPointRows();
}

void TZORBaseInspector::AppendPointRows()
{
    // Only the first selected item gives point rows; with nothing selected no rows are added.
    const TZORBaseItem* first = fBaseLab ? fBaseLab->Select() : nullptr;
    if (!first)
        return;
    const TJsonArray points = zor::PointRows(*first);
    for (int i = 0; i < points.Count(); ++i)
        fJsonA.Add(points.O(i));
}

void TZORBaseInspector::UpdateCtrl(TZRChange change, const TZRChangeValue& value)
{
    // While Commit waits on UpdateProp, changes are only queued and are replayed once it returns.
    if (fToldAfter) {
        fToldAfter->emplace_back(change, value);
        return;
    }
    // Rows made anew from outside show new values and lists: a list left open would show the old.
    const bool rows = change == TZRChange::Redraw || change == TZRChange::StartText
        || change == TZRChange::Selection || change == TZRChange::SelectionGeometry
        || change == TZRChange::RefreshText;
    // Changes replayed from one's own commit leave the list open, so that typing into a name list,
    // which commits each keystroke, can go on.
    if (rows && !fOwnChange)
        CloseList();
    switch (change) {
    case TZRChange::Redraw:
    case TZRChange::StartText:
        // Redraw and StartText keep the scroll position and the open editor; the selection cases
        // reset both, and Selection also drops point rows.
        Rebuild();
        FillInspector(false);
        break;
    case TZRChange::Selection:
        fPointRows = 0;
        Rebuild();
        FillInspector(true);
        break;
    case TZRChange::SelectionGeometry:
    case TZRChange::RefreshText:
        Rebuild();
        FillInspector(true);
        break;
    case TZRChange::EditProperty:
        if ((fOptions & OptEditProperty) && value.flag)
            OpenPropertyEditor(value.prop, value.pos);
        break;
    case TZRChange::PointRows:
        if (!(fInsTypesBase & PropBasePoints))
            break;
        ++fPointRows;
        AppendPointRows();
        FillInspector(false);
        break;
    default:
        break;
    }
}

void TZORBaseInspector::OpenPropertyEditor(uint8_t prop, int32_t pos)
{
    // Acts as a click on the first slot whose Prop and P both match; with no match, only the caret
    // editor closes.
    CloseEditor();
    for (int r = 0; r < fJsonA.Count(); ++r) {
        const TJsonObject row = Row(r);
        for (int k = 1; k <= row.I("N", 0); ++k)
            if (row.I(K("Prop", k), -1) == prop && row.I(K("P", k), -1) == pos) {
                PropEditor(r, k);
                return;
            }
    }
}

// Counts fVisibleRows from row 0, regardless of fTopIndex, as the rows whose running total of
// scaled heights stays strictly below the height: heights 20, 20, 20 in 50 pixels give 2 (20 and
// 40 are below 50, 60 is not). An editor on a row that no longer exists is reset.
void TZORBaseInspector::FillInspector(bool reset)
{
    if (reset) {
        fEdit.Reset();
        fTopIndex = 0;
    }
    fNumRows = fJsonA.Count();
    fVisibleRows = 0;
    int sum = 0;
    for (int r = 0; r < fNumRows; ++r) {
        const int h = zor::ScalePos(Row(r).I("H", 0), fDPIY);
        if (sum + h < height())
            ++fVisibleRows;
        sum += h;
    }
    if (fEdit.Active && fEdit.Row >= fNumRows)
        fEdit.Reset();
    UpdateScrollBars();
    update();
}

bool TZORBaseInspector::ScrollBarShown() const
{
    return !fScroll->isHidden();
}

void TZORBaseInspector::UpdateScrollBars()
{
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool shown = fNumRows > fVisibleRows;
    // With the bar shown, the gaps narrow and fSize24 is a 24th of the width beside the bar,
    // scaled from 96 dpi; without it, fTopIndex goes back to 0 and fSize24 is 10 scaled pixels.
    if (shown) {
        fLeftGap = 2;
        fRightGap = barWidth;
        fSize24 = (DesignWidth - barWidth) / 24.0 * fDPIX / 96.0;
        fSettingScroll = true;
        // A line down may go one row past the last full page, as the arrows allow.
        fScroll->setRange(0, std::max(0, fNumRows - fVisibleRows + 1));
        fScroll->setPageStep(std::max(1, fVisibleRows));
        fScroll->setValue(fTopIndex);
        fSettingScroll = false;
        fScroll->setGeometry(width() - barWidth, 0, barWidth, height());
        fScroll->show();
    } else {
        fTopIndex = 0;
        fLeftGap = 11;
        fRightGap = 4;
        fSize24 = 10.0 * fDPIX / 96.0;
        fScroll->hide();
    }
}

void TZORBaseInspector::SetTopIndex(int top)
{
    // Only a lower bound is applied here; callers limit the top. A change closes the editor and
    // the list, which sit on the old row positions.
    top = std::max(0, top);
    if (top == fTopIndex)
        return;
    fTopIndex = top;
    CloseEditor();
    CloseList();
    fSettingScroll = true;
    fScroll->setValue(fTopIndex);
    fSettingScroll = false;
    update();
}

void TZORBaseInspector::VScroll(TScroll code, int pos)
{
    switch (code) {
    case TScroll::LineUp:
        if (fTopIndex > 0)
            SetTopIndex(fTopIndex - 1);
        break;
    case TScroll::LineDown:
        // The top may go on to fNumRows - fVisibleRows + 1, matching the bar's range.
        if (fTopIndex + fVisibleRows <= fNumRows)
            SetTopIndex(fTopIndex + 1);
        break;
    case TScroll::PageUp:
        SetTopIndex(std::max(0, fTopIndex - fVisibleRows));
        break;
    case TScroll::PageDown:
        // For example, 10 rows, 4 visible and top 5 give min(9, 6) = 6.
        SetTopIndex(std::min(fTopIndex + fVisibleRows, std::max(0, fNumRows - fVisibleRows)));
        break;
    case TScroll::Thumb:
        // The thumb may put any row up to the last at the top.
        SetTopIndex(std::clamp(pos, 0, std::max(0, fNumRows - 1)));
        break;
    }
}

void TZORBaseInspector::wheelEvent(QWheelEvent* event)
{
    // Accepted in every case so the wheel does not reach the parent; it scrolls only with OptWheel
    // and a shown bar, by the system's wheel lines per event, whatever the size of the delta.
    event->accept();
    if (!(fOptions & OptWheel) || !ScrollBarShown() || event->angleDelta().y() == 0)
        return;
    const int lines = QApplication::wheelScrollLines();
    if (event->angleDelta().y() < 0)
        SetTopIndex(std::min(fTopIndex + lines, std::max(0, fNumRows - fVisibleRows)));
    else
        SetTopIndex(std::max(0, fTopIndex - lines));
}

void TZORBaseInspector::resizeEvent(QResizeEvent*)
{
    CloseList();
    // A resize resets the scroll position and the editor and counts the visible rows again; a zero
    // size is skipped.
    if (width() > 0 && height() > 0)
        FillInspector(true);
}

void TZORBaseInspector::ResetValue()
{
    fJsonV = TJsonObject();
    fJsonV.SetS("txt", QString());
    fJsonV.SetI("int", 0);
    fJsonV.SetF("ext", 0.0);
    fJsonV.SetL("i64", 0);
    fJsonV.SetB("bol", false);
}

TJsonObject TZORBaseInspector::Commit(int row, int slot, const char* key, int pos, const QString& valueKey)
{
    // Returns an empty object without a label or when the row is gone. A pos below 0 sends the
    // slot's P, and an empty valueKey writes Value<slot>.
    if (!fBaseLab || row < 0 || row >= fJsonA.Count())
        return {};
    // What the label tells its views of the change is taken in once UpdateProp has returned (it
    // may rebuild the rows); the reply then goes into the row as it is afterwards.
    const TJsonObject r = Row(row);
    const uint8_t prop = uint8_t(r.I(K("Prop", slot), 0));
    const int32_t kind = r.I("Kind", 0);
    const int32_t type = r.I("Type", 0);
    TJsonObject reply;
    {
        std::vector<std::pair<TZRChange, TZRChangeValue>> told;
        fToldAfter = &told;
        // The scope guard replays the queued changes even if UpdateProp throws.
        const auto tell = qScopeGuard([this, &told] {
            fToldAfter = nullptr;
            // fOwnChange is saved and restored, so a nested commit keeps the outer value.
            const bool own = std::exchange(fOwnChange, true);
            for (const auto& [change, value] : told)
                UpdateCtrl(change, value);
            fOwnChange = own;
        });
        reply = fBaseLab->UpdateProp(prop, kind, type, pos < 0 ? r.I(K("P", slot), 0) : pos, fJsonV);
    }
    // The replayed changes may have rebuilt the rows, so the row is written only if it is still in
    // range and the reply carries the key.
    if (row < fJsonA.Count() && reply.Contains(key)) {
        TJsonObject now = Row(row);
        CopyValue(now, valueKey.isEmpty() ? K("Value", slot) : valueKey, reply, key);
    }
    UpdateLinkedProp(reply);
    Draw(row, slot);
    return reply;
}

void TZORBaseInspector::CopyValue(
    TJsonObject& to, const QString& toKey, const TJsonObject& from, const char* key)
{
    // Every integer type is stored as a 64-bit long; other types, and a missing key, leave the
    // target unchanged.
    switch (from.Types(key)) {
    case TJsonDataType::jdtString:
        to.SetS(toKey, from.S(key));
        break;
    case TJsonDataType::jdtBool:
        to.SetB(toKey, from.B(key));
        break;
    case TJsonDataType::jdtFloat:
        to.SetF(toKey, from.F(key));
        break;
    case TJsonDataType::jdtInt:
    case TJsonDataType::jdtLong:
    case TJsonDataType::jdtULong:
        to.SetL(toKey, from.L(key));
        break;
    default:
        break;
    }
}

void TZORBaseInspector::UpdateLinkedProp(const TJsonObject& reply)
{
    if (!reply.Contains("Link"))
        return;
    // Each link names a Kind, a Type and a Pos; every slot in rows of that kind and type whose P
    // equals Pos takes the value.
    const TJsonArray links = reply.A("Link");
    // Every row showing a linked value takes it, also rows scrolled out of view, which would
    // otherwise show a stale value when scrolled back.
    for (int l = 0; l < links.Count(); ++l) {
        const TJsonObject link = links.O(l);
        const char* key = nullptr;
        // When a link holds several value keys, the last one in this order wins.
        for (const char* k : { "ext", "int", "txt", "i64", "bol" })
            if (link.Contains(k))
                key = k;
        if (!key)
            continue;
        for (int r = 0; r < fJsonA.Count(); ++r) {
            TJsonObject row = Row(r);
            if (row.I("Kind", -1) != link.I("Kind", 0) || row.I("Type", -1) != link.I("Type", 0))
                continue;
            for (int k = 1; k <= row.I("N", 0); ++k)
                if (row.I(K("P", k), -1) == link.I("Pos", 0)) {
                    CopyValue(row, K("Value", k), link, key);
                    Draw(r, k);
                }
        }
    }
}

int TZORBaseInspector::RowTop(int row) const
{
    // -1 for rows above fTopIndex, past the end, or not wholly inside the height; otherwise the
    // sum of the scaled heights from fTopIndex.
    if (row < fTopIndex || row >= fJsonA.Count())
        return -1;
    int top = 0;
    for (int r = fTopIndex; r < row; ++r)
        top += zor::ScalePos(Row(r).I("H", 0), fDPIY);
    if (top + zor::ScalePos(Row(row).I("H", 0), fDPIY) > height())
        return -1;
    return top;
}

QRect TZORBaseInspector::ValueCell(int row, int slot) const
{
    const int top = RowTop(row);
    // Empty for rows not shown. The x and width come from the slot's column and prop in fSize24
    // units, and the top is the row top plus the slot's TV offset.
    if (top < 0)
        return {};
    const TJsonObject r = Row(row);
    const int col = r.I(K("C", slot), 0);
    const int prop = r.I(K("Prop", slot), 0);
    return QRectF(zor::XPosCtrl(col, prop, fSize24), top + r.I(K("TV", slot), 0),
        zor::WidthCtrl(col, prop, fSize24), zor::HeightCtrl(prop, fDPIY))
        .toRect();
}

QRect TZORBaseInspector::EditCell(int row, int slot) const
{
    QRect cell = ValueCell(row, slot);
    // An image path's editor stops at ImageTextRight, leaving its buttons to the right free.
    if (!cell.isEmpty() && Row(row).I(K("Prop", slot), -1) == int(TZORInsProp::ImagePath))
        cell.setRight(ImageTextRight());
    return cell;
}

QRegion TZORBaseInspector::SlotRegion(int row, int slot) const
{
    const int top = RowTop(row);
    // A slot of -1 gives the whole row band, and a slot past N gives an empty region.
    if (top < 0 || slot > Row(row).I("N", 0))
        return {};
    const QRect band(0, top, width(), zor::ScalePos(Row(row).I("H", 0), fDPIY));
    if (slot < 0)
        return band;
    const QRect cell = ValueCell(row, slot);
    if (cell.isEmpty())
        return {};
    // The buttons of a slot lie on its row beside the value cell.
    return zor::SlotHasButton(TZORInsProp(Row(row).I(K("Prop", slot), -1))) ? cell | band : cell;
}

void TZORBaseInspector::Draw(int row, int slot)
{
    // Row -1 repaints that slot on every shown row, or whole rows when slot is -1 too.
    if (row >= 0) {
        update(SlotRegion(row, slot));
        return;
    }
    QRegion shown;
    // The loop stops at the first row that does not fit wholly.
    for (int r = fTopIndex; RowTop(r) >= 0; ++r)
        shown += SlotRegion(r, slot);
    update(shown);
}

void TZORBaseInspector::focusOutEvent(QFocusEvent*)
{
    QWidget* to = QApplication::focusWidget();
    // Focus moving into the open list keeps both the editor and the list open.
    if (fComboList->isVisible() && to && HasListFocus(to))
        return;
    CloseEditor();
    CloseList();
}

bool TZORBaseInspector::focusNextPrevChild(bool next)
{
    // Tab goes on from slot to slot, and leaves the inspector after the last one.
    if (NextTypedRow(next) >= 0)
        return false;
    CloseEditor();
    return QWidget::focusNextPrevChild(next);
}

void TZORBaseInspector::CloseEditor()
{
    const bool active = fEdit.Active;
    fEdit.Reset();
    if (active)
        Draw(fEdit.Row, fEdit.Slot);
    // The next edit of any slot is an undo step of its own.
    if (fBaseLab)
        fBaseLab->EndUndoRun();
}

TZORInspector::TZORInspector(QWidget* parent)
    : TZORBaseInspector(parent)
{
}
