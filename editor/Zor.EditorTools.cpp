// The editor's side of the label's tools: the tool cursor, starting an edition, and choosing the
// symbol the symbol tool places.
#include "Zor.EditorInput.h"
#include "Zor.EditorText.h"
#include "Zor.Vcl.Editor.h"
#include "dialogs/Zor.DialogService.h"
#include "dialogs/Zor.Selsymbol.h"
#include "drawing/Zor.Vcl.Types.h"
#include "rtl/Zor.Edit.h"

// Marks whether the edition inserts a new element (true, from Start) or edits text (false, from
// StartText), begins it in the surface's input, and then gives the surface the keyboard focus so
// that the following keys reach it.
void TZORBaseEditor::IniEdition(bool inserting)
{
    fBackEdit->State().Inserting = inserting;
    fBackEdit->Input().BeginEdition();
    fBackEdit->setFocus(Qt::OtherFocusReason);
}

void TZORBaseEditor::FillEditText()
{
    // Nothing happens unless a label is loaded and it has a text object to edit.
    if (!fBaseLab || !fBaseLab->GetTextObject())
        return;
    fBackEdit->State().Inserting = false;
    // In-place editing starts with Inserting cleared, because the text edited is an existing one.
    fText->Started();
}

void TZORBaseEditor::ApplyToolStep(const zor::TZORToolStep& step)
{
    using zor::TZORToolEffect;
    TZORDraw& D = fBackEdit->Draw();
    // The step is applied in a fixed order: first its effect on the text or the points, then the
    // cursor, and last the edition. A step that only starts an edition can therefore rely on the
    // text and the points already being reset.
    switch (step.Effect) {
    case TZORToolEffect::ClearText:
        D.aTxt.clear();
        D.aPos = 0;
        break;
    case TZORToolEffect::FillText:
        FillEditText();
        break;
    case TZORToolEffect::ResetPointsKeepLink:
    case TZORToolEffect::ResetPoints:
        fBackEdit->State().Press = fBackEdit->State().Pointer = QPoint();
        break;
    case TZORToolEffect::StopText:
        fBackEdit->Input().ResetInputText(false);
        break;
    case TZORToolEffect::None:
        break;
    }
    // KeepCursor leaves both the stored cursor ID and the surface's cursor as they are.
    if (step.Cursor != zor::KeepCursor) {
        fBackEdit->State().CursorId = step.Cursor;
        fBackEdit->setCursor(zor::ToolCursor(step.Cursor));
    }
    switch (step.Edition) {
    case zor::TZOREdition::Start:
        IniEdition(true);
        break;
    case zor::TZOREdition::StartText:
        IniEdition(false);
        break;
    case zor::TZOREdition::Stop:
        fBackEdit->State().Inserting = false;
        break;
    case zor::TZOREdition::Keep:
        break;
    }
}

// Returns true only when a symbol was chosen and handed to the label; a cancelled picker also
// resets the label's current action.
bool TZORBaseEditor::SelectSymbol()
{
    if (!fBaseLab)
        return false;
    std::unique_ptr<TZORLibSymbol> chosen;
    QString lastCat;
    {
        // The picker lives in its own block, so it is destroyed before the label is used again.
        TfSelSymbol picker(this);
        picker.Ini(*fBaseLab, fBaseLab->PathOf(fBaseLab->GetLibraryFolder()), fLastCat);
        if (zor::DialogService().Exec(picker) == QDialog::Accepted) {
            chosen = picker.GetSelection();
            lastCat = picker.LastCat();
        }
    }
    // The label may have gone while the picker was open.
    if (!fBaseLab)
        return false;
    if (!chosen) {
        fBaseLab->ResetAction();
        return false;
    }
    // The last category is remembered only when a symbol was taken.
    fLastCat = lastCat;
    fBaseLab->UseSymbol(std::move(chosen));
    return true;
}
