// Clicks on the rows: caret editors and spin buttons, check boxes, alignment buttons, the
// drop-down lists and the dialogs a slot opens.

#include "Zor.Inspector.Draw.h"
#include "Zor.Inspector.h"
#include "dialogs/Zor.DialogService.h"
#include "dialogs/Zor.Edpolytext.h"
#include "dialogs/Zor.Edtable.h"
#include "dialogs/Zor.FontList.h"
#include "dialogs/Zor.Mem.h"
#include "dialogs/Zor.Selmap.h"
#include "label/Zor.Vcl.DialogHelpers.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.F2d.h"
#include "rtl/Zor.Msg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

using zor::InsListSources;
using zor::TJsonObject;

namespace {

// The list sources of an element's FillName and of font names.
constexpr int FillNameSource = 9;
// OpenList checks these two sources before any other: FillNameSource goes to FillNames, FontSource
// to zor::FontNames with the slot's current value, and every other source to zor::ListEntries.
constexpr int FontSource = 4;

// What a FillName may name: the counters, value lists or questions when the (first) selected
// element is bound to one of those, else the data's fields and counters (a counter by its mark).
QStringList FillNames(TZORLabelVCL& label)
{
    TZORData& data = label.Data();
    const TZORBaseItem* bound = label.Select();
    QStringList names;
    // The switch reads the first selected element; with nothing selected it falls to the default,
    // so the names come from list source 9.
    switch (bound ? TZORFillType(bound->FillType()) : TZORFillType::None) {
    case TZORFillType::Counter:
        // Counters, value lists and questions are numbered from 1 up to their count inclusive; a
        // count of zero gives an empty list, not the default entries.
        for (int32_t c = 1; c <= data.GetCounterCount(); ++c)
            names << data.GetCounter(c)->GetName();
        return names;
    case TZORFillType::List:
        for (int32_t l = 1; l <= data.GetNumListVal(); ++l)
            names << data.GetListVal(l)->GetName();
        return names;
    case TZORFillType::Ask:
        for (int32_t q = 1; q <= data.GetNumQuestions(); ++q)
            names << data.GetAskField(q)->GetName();
        return names;
    default:
        // Any other fill type takes the entries of list source 9, asked for with no parent widget.
        return zor::ListEntries(label, FillNameSource, nullptr);
    }
}

} // namespace

// Walks the shown rows from fTopIndex, adding their scaled heights, to find the row under pos.y();
// for example, heights 20 and 24 from the top put y = 30 in the second row (20 to 44). Within that
// row the first slot whose prop has a button, or whose value cell holds pos, wins. Row and slot
// are written only on success.
bool TZORBaseInspector::HitSlot(QPoint pos, int& row, int& slot) const
{
    int top = 0;
    for (int r = fTopIndex; r < fJsonA.Count(); ++r) {
        const TJsonObject o = Row(r);
        const int h = zor::ScalePos(o.I("H", 0), fDPIY);
        // A row that does not fit wholly in the widget height is not hit-tested, nor is any row
        // below it.
        if (top + h > height())
            return false;
        if (pos.y() >= top && pos.y() < top + h) {
            for (int k = 1; k <= o.I("N", 0); ++k) {
                const auto prop = TZORInsProp(o.I(K("Prop", k), -1));
                const QRect cell = ValueCell(r, k);
                // Slots with buttons take the whole row; the others their value cell.
                if (zor::SlotHasButton(prop)
                    || (pos.y() >= cell.top() && pos.y() <= cell.bottom() && pos.x() >= cell.left()
                        && pos.x() <= cell.right())) {
                    row = r;
                    slot = k;
                    return true;
                }
            }
            // A hit on a row but in none of its slots does not go on to later rows.
            return false;
        }
        top += h;
    }
    return false;
}

void TZORBaseInspector::mousePressEvent(QMouseEvent* event)
{
    fTimer.stop();
    // Nothing happens at all, not even closing the editor, without a label, without rows or when
    // the label is not editable.
    if (!fBaseLab || fNumRows == 0 || !fBaseLab->GetEditable())
        return;
    // An open list closes before the click is handled, and a focus it held comes back to the
    // inspector.
    CloseList();
    setFocus(Qt::MouseFocusReason);
    int row = -1, slot = -1;
    const QPoint pos = event->position().toPoint();
    // Right clicks and clicks outside every slot close the caret editor and do nothing more.
    if (event->button() != Qt::LeftButton || !HitSlot(pos, row, slot)) {
        CloseEditor();
        return;
    }
    const auto prop = TZORInsProp(Row(row).I(K("Prop", slot), -1));
    // Only an image path slot can hit the file or map button; for every other prop, button stays
    // None.
    const TImageButton button = prop == TZORInsProp::ImagePath ? ImageButtonAt(pos.x()) : TImageButton::None;
    // Typed slots, and the text part of an image path, get a caret editor unless the click lands
    // inside the editor already open there.
    if (zor::TakesTyping(prop) && button == TImageButton::None) {
        const QRect box(fEdit.X, fEdit.Y, fEdit.W, fEdit.H);
        if (!fEdit.Active || !box.contains(pos)) {
            CloseEditor();
            OpenCaretEditor(row, slot);
        } else if ((fEdit.Kind == 2 || fEdit.Kind == 3) && pos.x() >= fEdit.X + fEdit.W - 12) {
            // The upper half counts up: with Y 40 and H 20, y 49 goes up and y 50 goes down.
            const bool up = pos.y() < fEdit.Y + fEdit.H / 2;
            up ? IncValue() : DecValue();
            StartSpin(up);
        }
        return;
    }
    CloseEditor();
    // The map button passes map = true, which PropEditor routes to ChooseMap; the file button goes
    // to ChoosePicture.
    if (button != TImageButton::None)
        PropEditor(row, slot, button == TImageButton::Map);
    else if (prop == TZORInsProp::Align || prop == TZORInsProp::Align2)
        ClickAlign(row, slot, pos);
    else
        PropEditor(row, slot);
}

void TZORBaseInspector::mouseReleaseEvent(QMouseEvent*)
{
    fTimer.stop();
}

// Shows a pointing hand over slots that act on a plain click (colours, checks, dialog openers,
// alignment) and over an image path's buttons only. Typed slots leave whatever cursor is set; any
// other prop, and a point over no slot, unset it.
void TZORBaseInspector::mouseMoveEvent(QMouseEvent* event)
{
    int row = -1, slot = -1;
    if (!HitSlot(event->position().toPoint(), row, slot)) {
        unsetCursor();
        return;
    }
    switch (TZORInsProp(Row(row).I(K("Prop", slot), -1))) {
    case TZORInsProp::ImagePath:
        if (ImageButtonAt(event->position().toPoint().x()) == TImageButton::None)
            unsetCursor();
        else
            setCursor(Qt::PointingHandCursor);
        break;
    case TZORInsProp::Text:
    case TZORInsProp::Float:
    case TZORInsProp::Integer:
    case TZORInsProp::BarText:
        break;
    case TZORInsProp::Color:
    case TZORInsProp::Check:
    case TZORInsProp::Memo:
    case TZORInsProp::Table:
    case TZORInsProp::PolyText:
    case TZORInsProp::Align:
    case TZORInsProp::Align2:
        setCursor(Qt::PointingHandCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

// Each alignment slot has three buttons per group, with two groups for Align2. A button shrunk by
// one pixel on each side must hold pos, so a click on its border does nothing.
void TZORBaseInspector::ClickAlign(int row, int slot, QPoint pos)
{
    const TJsonObject r = Row(row);
    const int top = RowTop(row);
    const bool two = r.I(K("Prop", slot), -1) == int(TZORInsProp::Align2);
    for (int group = 0; group < (two ? 2 : 1); ++group)
        for (int i = 0; i < 3; ++i) {
            const QRectF button = AlignButton(r, slot, top, group, i);
            if (!button.adjusted(1, 1, -1, -1).contains(pos))
                continue;
            const QString valueKey = QStringLiteral("Value%1").arg(group + 1);
            // Clicking the button already in force sends no update.
            if (r.I(valueKey, -1) == i)
                return;
            fJsonV.SetI("int", i);
            // Align2 sends the group number (1 or 2) as the position and writes Value1 or Value2;
            // Align passes -1, so Commit uses the slot's own P.
            Commit(row, slot, "int", two ? group + 1 : -1, valueKey);
            return;
        }
}

// The file button is tested first because it lies rightmost; the map button, present only with
// OptMapButton, lies left of it, and any x left of both gives None.
TZORBaseInspector::TImageButton TZORBaseInspector::ImageButtonAt(int x) const
{
    if (x >= ButtonLeft(false))
        return TImageButton::File;
    if ((fOptions & OptMapButton) && x >= ButtonLeft(true))
        return TImageButton::Map;
    return TImageButton::None;
}

// Acts on a click by the slot's prop. Check boxes commit at once, while colours, pictures, maps
// and memos commit only from their dialogs. The table and poly-text dialogs are given the label
// itself, and nothing is committed here. Lists open the combo box, alignment is left to
// ClickAlign, and any other prop gets a caret editor.
void TZORBaseInspector::PropEditor(int row, int slot, bool map)
{
    if (!fBaseLab || row < 0 || row >= fJsonA.Count())
        return;
    const TJsonObject r = Row(row);
    const QString valueKey = K("Value", slot);
    switch (TZORInsProp(r.I(K("Prop", slot), -1))) {
    case TZORInsProp::Check:
        // The new value is the row's shown value flipped, taken as false when the row holds none,
        // so each click toggles it.
        fJsonV.SetB("bol", !r.B(valueKey, false));
        Commit(row, slot, "bol");
        break;
    case TZORInsProp::Color:
        ChooseColor(row, slot);
        break;
    case TZORInsProp::ImagePath:
        map ? ChooseMap(row, slot) : ChoosePicture(row, slot);
        break;
    case TZORInsProp::Memo:
        EditMemo(row, slot);
        break;
    case TZORInsProp::Table: {
        TfEdTable dialog(this);
        dialog.Ini(*fBaseLab);
        zor::DialogService().Exec(dialog);
        break;
    }
    case TZORInsProp::PolyText: {
        TfEdPoly dialog(this);
        dialog.Ini(*fBaseLab);
        zor::DialogService().Exec(dialog);
        break;
    }
    case TZORInsProp::List:
        OpenList(row, slot);
        break;
    case TZORInsProp::Align:
    case TZORInsProp::Align2:
        break;
    default:
        CloseEditor();
        OpenCaretEditor(row, slot);
        break;
    }
}

// Returns whether the label's reply carried a "txt" value; ListTyped takes false as a refusal.
bool TZORBaseInspector::CommitText(int row, int slot, const QString& text)
{
    fJsonV.SetS("txt", text);
    return Commit(row, slot, "txt").Contains("txt");
}

void TZORBaseInspector::ChooseColor(int row, int slot)
{
    // Only the low 24 bits seed the dialog; for example, an old value of 0x80112233 and a choice
    // of 0x445566 commit 0x80445566.
    const uint32_t old = uint32_t(Row(row).L(K("Value", slot), 0));
    const std::optional<QColor> chosen = zor::DialogService().Color(
        this, QColor::fromRgb(old & 0xFFFFFFu), Row(row).S(K("Name", slot), QString()), false);
    // Cancelling the dialog commits nothing.
    if (!chosen)
        return;
    // The colour dialog chooses red, green and blue; the alpha stays.
    fJsonV.SetL("i64", int64_t((old & 0xFF000000u) | (chosen->rgb() & 0xFFFFFFu)));
    Commit(row, slot, "i64");
}

void TZORBaseInspector::ChoosePicture(int row, int slot)
{
    // Checked here because PropEditor is also reached through OpenPropertyEditor, which does not
    // check whether the label is editable.
    if (!fBaseLab->GetEditable())
        return;
    const QString path = zor::DialogService().OpenFileName(this,
        TZORMsg::GetDialogsValue(QStringLiteral("OpenPicture")), fBaseLab->OpenImgPath(), zor::PictureFilter());
    // An empty path from a cancelled dialog changes nothing.
    if (path.isEmpty())
        return;
    // The selected images take the picture as a new image takes it from the picture dialog; the
    // label tells the views, and the rows show it.
    try {
        const zor::TPictureSource picture = zor::ChosenPicture(*fBaseLab, path);
        const TZORUpdate update(*fBaseLab);
        for (int32_t i = 1; i <= fBaseLab->GetSelectionCount(); ++i)
            if (auto* image = dynamic_cast<TZORBaseImage*>(fBaseLab->GetSelection(i)))
                zor::SetPicture(*image, picture);
    } catch (const EZORError& e) {
        // A failure from ChosenPicture or SetPicture shows a warning titled with the slot's name.
        zor::ShowWarning(this, Row(row).S(K("Name", slot), QString()), e.Message());
    }
}

void TZORBaseInspector::ChooseMap(int row, int slot)
{
    // Only an accepted dialog commits, and what goes in is the file name the label's mapping holds
    // afterwards, not a value read from the dialog.
    TfSelMap dialog(this);
    dialog.Ini(*fBaseLab, false, 0, 0);
    if (zor::DialogService().Exec(dialog) == QDialog::Accepted)
        CommitText(row, slot, fBaseLab->Mapping().GetFileName());
}

void TZORBaseInspector::EditMemo(int row, int slot)
{
    const QString old = Row(row).S(K("Value", slot), QString());
    const TZORBaseItem* first = fBaseLab->Select();
    TfMem dialog(this);
    // The memo dialog is told the text is rich only when the first selected item is rich text; a
    // cancelled or unchanged text commits nothing.
    dialog.Ini(old, first && first->TypeCode() == TZORItemType::RichText);
    if (zor::DialogService().Exec(dialog) == QDialog::Accepted && dialog.GetText() != old)
        CommitText(row, slot, dialog.GetText());
}

// Fills the one shared fComboList for a list slot and lays it over the value cell. Index lists
// cannot be edited and select by the stored integer. Name lists can be edited, select the stored
// name's entry (-1 when absent) and show the stored text. fListRow, fListSlot and fListSource keep
// the slot for ListChosen and ListTyped.
void TZORBaseInspector::OpenList(int row, int slot)
{
    const int top = RowTop(row);
    const TJsonObject r = Row(row);
    const int source = r.I(K("List", slot), -1);
    // A row scrolled out of view, a missing label or a source outside InsListSources opens
    // nothing.
    if (top < 0 || !fBaseLab || source < 0 || source >= InsListSources)
        return;
    CloseEditor();
    // A font the list lacks (not installed here) is listed as it stands, so that it is kept.
    QStringList entries = source == FillNameSource ? FillNames(*fBaseLab)
        : source == FontSource ? zor::FontNames(fBaseLab, this, r.S(K("Value", slot), QString()))
                               : zor::ListEntries(*fBaseLab, source, this);
    const bool index = zor::IsIndexList(source);
    fComboList->hide();
    fComboList->clear();
    fComboList->setEditable(!index);
    fComboList->setInsertPolicy(QComboBox::NoInsert);
    fComboList->addItems(entries);
    fListDelegate->SetSource(source);
    if (index) {
        fComboList->setCurrentIndex(r.I(K("Value", slot), -1));
    } else {
        fComboList->setCurrentIndex(int(entries.indexOf(r.S(K("Value", slot), QString()))));
        fComboList->setEditText(r.S(K("Value", slot), QString()));
        QLineEdit* edit = fComboList->lineEdit();
        // UniqueConnection keeps repeated openings from connecting a slot twice, which would
        // otherwise commit each keystroke more than once.
        connect(
            edit, &QLineEdit::returnPressed, this, &TZORBaseInspector::ListTextEntered, Qt::UniqueConnection);
        connect(edit, &QLineEdit::textEdited, this, &TZORBaseInspector::ListTyped, Qt::UniqueConnection);
        // The line edit's Escape and focus loss then reach eventFilter as the box's own do.
        edit->installEventFilter(this);
    }
    fListRow = row;
    fListSlot = slot;
    fListSource = source;
    fComboList->setGeometry(ValueCell(row, slot));
    // The list opens as wide as its longest entry needs (a long font family shows whole).
    int widest = 0;
    for (const QString& e : entries)
        widest = std::max(widest, fComboList->view()->fontMetrics().horizontalAdvance(e));
    // For example, a widest entry of 150 pixels gives 150 plus both frames, one scroll bar width
    // and 12 scaled pixels.
    fComboList->view()->setMinimumWidth(widest + 2 * fComboList->view()->frameWidth()
        + fComboList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + zor::ScalePos(12, fDPIX));
    fComboList->show();
    fComboList->setFocus();
}

void TZORBaseInspector::ListTextEntered()
{
    // Enter in a name list commits the line edit's text: index -1 makes ListChosen read
    // currentText.
    ListChosen(-1);
}

void TZORBaseInspector::ListTyped(const QString& text)
{
    // A name typed into a list of names takes effect with every keystroke, as a choice does.
    if (fListRow < 0 || fListRow >= fJsonA.Count() || zor::IsIndexList(fListSource)
        || text == Row(fListRow).S(K("Value", fListSlot), QString()))
        return;
    // Refused (the label is read-only): the box shows the name the label keeps.
    if (!CommitText(fListRow, fListSlot, text))
        fComboList->setEditText(Row(fListRow).S(K("Value", fListSlot), QString()));
}

// Hides the pop-up and the box; when the box or one of its children held the focus, it returns to
// the inspector so keys keep reaching it.
void TZORBaseInspector::CloseList()
{
    if (!fComboList || fComboList->isHidden())
        return;
    const bool focused = fComboList->hasFocus() || fComboList->isAncestorOf(QApplication::focusWidget());
    fComboList->hidePopup();
    fComboList->hide();
    if (focused)
        setFocus();
}

bool TZORBaseInspector::eventFilter(QObject* watched, QEvent* event)
{
    // Only the combo box and its line edit are handled here; Escape closes the list with no choice
    // and is consumed, and all other events pass on.
    const bool list = watched == fComboList || (fComboList && watched == fComboList->lineEdit());
    if (!list)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        CloseList();
        return true;
    }
    // The list goes when the focus leaves it for another widget, not for its own pop-up (a window
    // of its own, which the box hands the focus as it opens it) nor out of the application.
    if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        QWidget* to = QApplication::focusWidget();
        // A null focus widget, the focus gone out of the application, keeps the list open.
        if (to && !HasListFocus(to))
            CloseList();
    }
    return false;
}

bool TZORBaseInspector::HasListFocus(const QWidget* to) const
{
    // Counts the box, its children and any widget in the pop-up's window as part of the list; to
    // must not be null, as it is dereferenced.
    return to == fComboList || fComboList->isAncestorOf(to) || to->window() == fComboList->view()->window();
}

void TZORBaseInspector::ListChosen(int index)
{
    // Reached from activated with an entry index, or from Enter with -1.
    CloseList();
    setFocus();
    if (fListRow < 0 || fListRow >= fJsonA.Count())
        return;
    const TJsonObject r = Row(fListRow);
    const QString valueKey = K("Value", fListSlot);
    // With two or more items selected, choosing the value already shown still commits, so that
    // every selected item takes it.
    const bool several = fBaseLab && fBaseLab->GetSelectionCount() >= 2;
    if (zor::IsIndexList(fListSource)) {
        // Typing into the list gives no entry (-1): nothing is sent.
        if (index < 0 || (index == r.I(valueKey, -1) && !several))
            return;
        fJsonV.SetI("int", index);
        Commit(fListRow, fListSlot, "int");
        return;
    }
    // -1 takes the typed text; an index takes that entry's text.
    const QString text = index < 0 ? fComboList->currentText() : fComboList->itemText(index);
    if (text == r.S(valueKey, QString()) && !several)
        return;
    CommitText(fListRow, fListSlot, text);
}
