// The surface's layers and text commands under the names a host program calls them by; each
// hands on to the unit that does the work.

#include "Zor.EditorInput.h"
#include "Zor.EditorPaint.h"
#include "Zor.EditorText.h"
#include "Zor.RichTextBar.h"
#include "Zor.Vcl.Editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

void TZORBackEditor::DrawGrid(QPainter& painter)
{
    fPaint->PaintGrid(painter);
}

void TZORBackEditor::DrawAlignLines(QPainter& painter)
{
    fPaint->PaintAlignLines(painter);
}

void TZORBackEditor::PaintRulers(QPainter& painter)
{
    fPaint->fRulers.Paint(painter, *this);
}

void TZORBackEditor::DrawSelPoints(QPainter& painter)
{
    if (TZORLabelVCL* label = fEditor.GetLabel())
        fPaint->PaintHandles(painter, *label);
}

int32_t TZORBackEditor::CalcCursorPosFromClick(int x) const
{
    return fEditor.TextEditing().CalcCursorPosFromClick(QPoint(x, fState.TextClick.y()));
}

int32_t TZORBackEditor::CalcRichTextCursorPosFromClick(QPoint p) const
{
    return fEditor.TextEditing().RichText() ? fEditor.TextEditing().CalcCursorPosFromClick(p) : 0;
}

void TZORBackEditor::ApplyFontNameToSelection(const QString& name)
{
    fEditor.TextEditing().ApplyFontName(name);
}

void TZORBackEditor::ApplySizeToSelection(int32_t millimetres)
{
    fEditor.TextEditing().ApplySize(millimetres);
}

bool TZORBackEditor::HandleToolbarClick(int x, int y)
{
    return fEditor.TextEditing().Bar().ClickAt(mapTo(&fEditor, QPoint(x, y)));
}

void TZORBackEditor::ShowFontCombo()
{
    fEditor.TextEditing().Bar().ShowFonts();
}

bool TZORBaseEditor::InputKeyDown(int key, Qt::KeyboardModifiers keys)
{
    QKeyEvent e(QEvent::KeyPress, key, keys);
    if (fText->KeyDown(e))
        return true;
    fBackEdit->Input().KeyDown(e);
    return e.isAccepted();
}

void TZORBaseEditor::PasteFromClipBoard()
{
    fText->InsertText(QGuiApplication::clipboard()->text());
}

void TZORBaseEditor::ValidateImputText(bool accept)
{
    // Accepting ends the editing the label's way (a new text left empty goes) and gives back the
    // select tool with its cursor, whatever tool was running, and nothing stays selected.
    if (accept && fBaseLab) {
        fBaseLab->ResetAction();
        fBaseLab->Clear({ TZORClear::Selection }, true);
    }
    fBackEdit->DrawEditor();
}
