#include "Zor.EditorText.h"

#include "Zor.EditorInput.h"
#include "Zor.RichTextBar.h"
#include "Zor.Vcl.Editor.h"
#include "dialogs/Zor.DialogService.h"
#include "drawing/Zor.Vcl.Types.h"
#include "elements/text/Zor.Vcl.Text.Caret.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "rtl/Zor.Act.h"
#include "rtl/Zor.Edit.h"
#include "rtl/Zor.RichEdit.h"
#include "rtl/Zor.Text.h"
#include "rtl/Zor.Utils.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <optional>
#include <utility>

using zor::TAct;
using zor::TAlphaColor;

namespace {

// Characters a text takes from the keyboard or the clipboard: no control characters, and line
// breaks only where the kind has lines.
QString Typeable(const QString& text, bool lines)
{
    QString out;
    QString lf = text;
    lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar c : lf) {
        if (c == u'\n' || c == u'\r')
            out += lines ? QChar(u'\n') : QChar(u' ');
        else if (c == u'\t' || c.isPrint() || c.isSurrogate())
            out += c == u'\t' ? QChar(u' ') : c;
    }
    return out;
}

bool IsWordChar(QStringView s, int32_t i)
{
    return i >= 0 && i < int32_t(s.size()) && !zor::IsWordSeparator(s[i]);
}

using TRange = std::pair<int32_t, int32_t>;

// The word around a caret position: the run of characters that are no word separators.
TRange WordAround(QStringView t, int32_t at)
{
    int32_t a = at, b = at;
    while (a > 0 && IsWordChar(t, a - 1))
        --a;
    while (b < int32_t(t.size()) && IsWordChar(t, b))
        ++b;
    return { a, b };
}

// The word of character c within the line [start, end): the run of characters between blanks
// that holds it; on a blank, the word before it on the line, else the one after it. None on a
// line of blanks.
std::optional<TRange> WordBetweenBlanks(QStringView t, int32_t start, int32_t end, int32_t c)
{
    end = std::min(end, int32_t(t.size()));
    auto filled = [&](int32_t i) { return i >= start && i < end && t[i] != u' '; };
    if (!filled(c)) {
        int32_t i = c - 1;
        while (i >= start && !filled(i))
            --i;
        if (i < start) {
            i = c + 1;
            while (i < end && !filled(i))
                ++i;
        }
        if (i < start || i >= end)
            return std::nullopt;
        c = i;
    }
    int32_t a = c, b = c;
    while (filled(a - 1))
        --a;
    while (filled(b))
        ++b;
    return TRange { a, b };
}

// The character of a rich text's line [start, end) under a page point: the first character of
// the laid-out segment that holds it along the line; left of the line its first, right of it
// its last.
int32_t RichCharAt(const TZORBaseRichText& rich, const TZORPto& p, int32_t start, int32_t end)
{
    const double x = zor::RichTextLocal(rich, p).x();
    bool left = false;
    for (const zor::TRichTextDrawSegment& s : rich.GetSegments()) {
        if (s.PlainStart < start || s.PlainStart >= end)
            continue;
        if (x >= double(s.X) && x < double(s.X + s.Width))
            return s.PlainStart;
        left = left || (s.PlainStart == start && x < double(s.X));
    }
    return left ? start : end - 1;
}

// The run of edits that typing into one text makes: one step of the label's history.
QString TypingRun(const TZORBaseItem& item)
{
    return QStringLiteral("typing %1").arg(item.GetID());
}

} // namespace

TZOREditorText::TZOREditorText(TZORBaseEditor& editor)
    : QObject(&editor)
    , fEditor(editor)
    , fBar(new TZORRichTextBar(editor, *this))
{
    TZORBackEditor& surface = editor.Surface();
    surface.setAttribute(Qt::WA_InputMethodEnabled);
    surface.installEventFilter(this);
}

TZOREditorText::~TZOREditorText() = default;

TZORDraw& TZOREditorText::D() const
{
    return fEditor.Surface().Draw();
}

TZORBaseItem* TZOREditorText::Item() const
{
    TZORLabelVCL* label = fEditor.GetLabel();
    TZORTextObject* text = label ? label->GetTextObject() : nullptr;
    return text ? text->Item() : nullptr;
}

bool TZOREditorText::Editing() const
{
    return Item() != nullptr;
}

TZORBaseRichText* TZOREditorText::RichText() const
{
    return dynamic_cast<TZORBaseRichText*>(Item());
}

QString TZOREditorText::Text() const
{
    if (const TZORBaseRichText* rich = RichText())
        return rich->GetPlainText();
    TZORBaseItem* item = Item();
    return item ? TZORTextObject(item).GetText() : QString();
}

int32_t TZOREditorText::Pos() const
{
    return D().aPos;
}

int32_t TZOREditorText::SelStart() const
{
    return std::min(D().aSelStart, D().aSelEnd);
}

int32_t TZOREditorText::SelEnd() const
{
    return std::max(D().aSelStart, D().aSelEnd);
}

// --- Notices ---

void TZOREditorText::LayOut()
{
    // The caret and the clicks go by the text's layout, which a change of the text leaves stale.
    if (TZORBaseItem* item = Item())
        item->UpdateLayout();
}

void TZOREditorText::Started()
{
    fEditedObject = Item();
    fEditedID = fEditedObject ? fEditedObject->GetID() : 0;
    LayOut();
    TZORDraw& d = D();
    d.aTxt = Text();
    d.aPos = int32_t(d.aTxt.size());
    d.aSelStart = d.aSelEnd = 0;
    fDragging = false;
    PlaceBar();
}

void TZOREditorText::Refreshed()
{
    LayOut();
    TZORDraw& d = D();
    d.aTxt = Text();
    const auto n = int32_t(d.aTxt.size());
    d.aPos = std::clamp(d.aPos, 0, n);
    d.aSelStart = std::clamp(d.aSelStart, 0, n);
    d.aSelEnd = std::clamp(d.aSelEnd, 0, n);
    PlaceBar();
}

void TZOREditorText::Ended()
{
    fEditedID = 0;
    fEditedObject = nullptr;
    TZORDraw& d = D();
    d.aTxt.clear();
    d.aPos = d.aSelStart = d.aSelEnd = 0;
    fDragging = false;
    PlaceBar();
}

void TZOREditorText::Restored()
{
    TZORLabelVCL* label = fEditor.GetLabel();
    if (!label || fEditedID == 0)
        return;
    TZORBaseItem* item = label->SearchItem(fEditedID);
    if (item == fEditedObject)
        return;
    if (!item) {
        // The state put back has no such element (an undo of its drawing): its editing ends as
        // Esc ends it, and the element a redo brings back is not edited again.
        Ended();
        label->ResetAction();
        return;
    }
    // The label edits another text now: its own notices follow.
    if (item != Item())
        return;
    // The text may have changed anywhere: the caret goes to its end, the selection goes, and
    // what is typed next is a step of its own.
    fEditedObject = item;
    Refreshed();
    MoveCaret(int32_t(D().aTxt.size()), false);
}

// --- Caret ---

void TZOREditorText::MoveCaret(int32_t pos, bool extend)
{
    TZORDraw& d = D();
    pos = std::clamp(pos, 0, int32_t(d.aTxt.size()));
    if (extend) {
        if (d.aSelStart == d.aSelEnd)
            d.aSelStart = d.aPos;
        d.aSelEnd = pos;
    } else {
        d.aSelStart = d.aSelEnd = pos;
    }
    d.aPos = pos;
    EndTyping();
    fEditor.Surface().DrawEditor();
    PlaceBar();
    TellInputMethod();
}

void TZOREditorText::EndTyping() const
{
    if (TZORLabelVCL* label = fEditor.GetLabel())
        label->EndUndoRun();
}

void TZOREditorText::SetCaret(int32_t pos, bool extend)
{
    if (Editing())
        MoveCaret(pos, extend);
}

void TZOREditorText::SelectAll()
{
    TZORDraw& d = D();
    d.aSelStart = 0;
    d.aSelEnd = d.aPos = int32_t(d.aTxt.size());
    EndTyping();
    fEditor.Surface().DrawEditor();
    PlaceBar();
}

// --- Editing ---

void TZOREditorText::Changed()
{
    if (TZORLabelVCL* label = fEditor.GetLabel())
        label->UpdateEditing(true);
    TellInputMethod();
}

void TZOREditorText::TellInputMethod() const
{
    // An input method composing for the surface opens its window at the caret and reads the
    // text round it: it asks again after every move.
    if (fEditor.Surface().hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void TZOREditorText::Replace(int32_t a, int32_t b, const QString& text)
{
    TZORLabelVCL* label = fEditor.GetLabel();
    TZORBaseItem* item = Item();
    if (!label || !item || (a == b && text.isEmpty()))
        return;
    {
        const TZORUpdate update(*label, true, TypingRun(*item));
        if (TZORBaseRichText* rich = RichText()) {
            if (a != b)
                rich->SetRichTextValue(zor::DeleteRichText(rich->GetRichText(), a, b));
            if (!text.isEmpty())
                rich->InsertPlainText(a, text);
        } else {
            TZORTextObject object(item);
            QString t = object.GetText();
            t.remove(a, b - a);
            t.insert(a, text);
            object.SetText(t);
        }
    }
    TZORDraw& d = D();
    d.aPos = a + int32_t(text.size());
    d.aSelStart = d.aSelEnd = d.aPos;
    Changed();
}

void TZOREditorText::InsertText(const QString& text)
{
    if (!Editing())
        return;
    const QString typed = Typeable(text, dynamic_cast<TZORBasePara*>(Item()) != nullptr);
    if (typed.isEmpty())
        return;
    const bool sel = SelStart() != SelEnd();
    Replace(sel ? SelStart() : Pos(), sel ? SelEnd() : Pos(), typed);
}

void TZOREditorText::DeleteBackward(bool word)
{
    if (!Editing())
        return;
    if (SelStart() != SelEnd()) {
        Replace(SelStart(), SelEnd(), {});
        return;
    }
    const int32_t from = word ? zor::FindPrevWordBoundary(D().aTxt, Pos()) : Pos() - 1;
    if (from >= 0 && from < Pos())
        Replace(from, Pos(), {});
}

void TZOREditorText::DeleteForward(bool word)
{
    if (!Editing())
        return;
    if (SelStart() != SelEnd()) {
        Replace(SelStart(), SelEnd(), {});
        return;
    }
    const int32_t to = word ? zor::FindNextWordBoundary(D().aTxt, Pos()) : Pos() + 1;
    if (to > Pos() && to <= int32_t(D().aTxt.size()))
        Replace(Pos(), to, {});
}

// --- Formatting ---

void TZOREditorText::CommitRich(const QString& rich)
{
    TZORLabelVCL* label = fEditor.GetLabel();
    TZORBaseRichText* item = RichText();
    if (!label || !item)
        return;
    {
        const TZORUpdate update(*label);
        item->SetRichTextValue(rich);
    }
    Changed();
}

void TZOREditorText::ReplaceMarkup(const QString& rich)
{
    if (!RichText())
        return;
    CommitRich(rich);
    MoveCaret(Pos(), false);
}

bool TZOREditorText::ToggleStyle(QLatin1StringView tag)
{
    const TZORBaseRichText* rich = RichText();
    if (!rich)
        return false;
    const std::optional<QString> out = zor::ToggleRichStyle(rich->GetRichText(), SelStart(), SelEnd(), tag);
    if (out)
        CommitRich(*out);
    return out.has_value();
}

bool TZOREditorText::StyleActive(QLatin1StringView tag) const
{
    const TZORBaseRichText* rich = RichText();
    return rich && zor::RichStyleActive(rich->GetRichText(), SelStart(), SelEnd(), tag);
}

bool TZOREditorText::ApplyFontName(const QString& name)
{
    const TZORBaseRichText* rich = RichText();
    if (!rich)
        return false;
    if (!zor::ValidRichFontName(name)) {
        zor::DialogService().Beep();
        return false;
    }
    const std::optional<QString> out = zor::SetRichValue(
        rich->GetRichText(), SelStart(), SelEnd(), QLatin1StringView("FN"), name.trimmed());
    if (out)
        CommitRich(*out);
    return out.has_value();
}

bool TZOREditorText::ApplySize(int32_t millimetres)
{
    const TZORBaseRichText* rich = RichText();
    if (!rich || millimetres <= 0)
        return false;
    const std::optional<QString> out = zor::SetRichValue(
        rich->GetRichText(), SelStart(), SelEnd(), QLatin1StringView("FS"), zor::RichSizeValue(millimetres));
    if (out)
        CommitRich(*out);
    return out.has_value();
}

bool TZOREditorText::ApplyColor(TAlphaColor color)
{
    const TZORBaseRichText* rich = RichText();
    if (!rich)
        return false;
    const std::optional<QString> out = zor::SetRichValue(
        rich->GetRichText(), SelStart(), SelEnd(), QLatin1StringView("FC"), zor::RichColorValue(color));
    if (out)
        CommitRich(*out);
    return out.has_value();
}

bool TZOREditorText::ApplyAlignment(uint8_t align)
{
    const TZORBaseRichText* rich = RichText();
    if (!rich)
        return false;
    const std::optional<QString> out = zor::SetRichAlignment(rich->GetRichText(), Pos(), align);
    if (out)
        CommitRich(*out);
    return out.has_value();
}

TAlphaColor TZOREditorText::ColorAtSelection() const
{
    const TZORBaseRichText* rich = RichText();
    if (!rich)
        return TAlphaColor { 0xFF000000u };
    int32_t k = -1, off = 0;
    const auto& formats = rich->GetFormats();
    if (rich->GetSegmentAtPlainPos(SelStart(), k, off, true) && k >= 0) {
        const int32_t f = rich->GetSegments()[size_t(k)].FormatIndex;
        if (f >= 0 && size_t(f) < formats.size())
            return formats[size_t(f)].FontColor;
    }
    return rich->GetFontColor();
}

void TZOREditorText::PlaceBar()
{
    fBar->Place(RichText() && (fEditor.GetOptions() & eoRichTextBar));
}

// --- Events ---

bool TZOREditorText::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != &fEditor.Surface())
        return false;
    if (e->type() == QEvent::MouseButtonDblClick)
        return DoubleClick(static_cast<QMouseEvent&>(*e));
    // The bar follows the element as the page scrolls and zooms.
    if (e->type() == QEvent::Paint)
        PlaceBar();
    if (!Editing())
        return false;
    switch (e->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The caret shows while the surface has the keyboard (a dialog the bar opened takes it).
        fEditor.Surface().DrawEditor();
        return false;
    case QEvent::KeyPress:
        return Key(static_cast<QKeyEvent&>(*e));
    case QEvent::ShortcutOverride:
        // Keys typed into the text are not taken by shortcuts of the host's window.
        if (!static_cast<QKeyEvent*>(e)->text().isEmpty())
            e->accept();
        return false;
    case QEvent::InputMethod:
        InputMethod(static_cast<QInputMethodEvent&>(*e));
        return true;
    case QEvent::InputMethodQuery:
        AnswerQuery(static_cast<QInputMethodQueryEvent&>(*e));
        return true;
    case QEvent::MouseButtonPress:
        return Press(static_cast<QMouseEvent&>(*e));
    case QEvent::MouseMove:
        return Move(static_cast<QMouseEvent&>(*e));
    case QEvent::MouseButtonRelease:
        if (!fDragging)
            return false;
        fDragging = false;
        return true;
    default:
        return false;
    }
}

bool TZOREditorText::Key(QKeyEvent& e)
{
    const Qt::KeyboardModifiers mods = e.modifiers();
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
    const bool rich = RichText() != nullptr;
    TZORLabelVCL* label = fEditor.GetLabel();
    switch (e.key()) {
    case Qt::Key_Left:
        MoveCaret(shift || SelStart() == SelEnd()
                ? (ctrl ? zor::FindPrevWordBoundary(D().aTxt, Pos()) : Pos() - 1)
                : SelStart(),
            shift);
        return true;
    case Qt::Key_Right:
        MoveCaret(shift || SelStart() == SelEnd()
                ? (ctrl ? zor::FindNextWordBoundary(D().aTxt, Pos()) : Pos() + 1)
                : SelEnd(),
            shift);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Only a rich text moves its caret by lines.
        if (const TZORBaseRichText* r = RichText()) {
            MoveCaret(zor::RichTextLineMove(*r, Pos(), e.key() == Qt::Key_Up), shift);
            return true;
        }
        return false;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool home = e.key() == Qt::Key_Home;
        const TZORBaseRichText* r = RichText();
        if (r && !ctrl) {
            const auto [start, end] = zor::RichTextLineRange(*r, Pos());
            MoveCaret(home ? start : end, shift);
        } else {
            MoveCaret(home ? 0 : int32_t(D().aTxt.size()), shift);
        }
        return true;
    }
    case Qt::Key_Backspace:
        DeleteBackward(ctrl);
        return true;
    case Qt::Key_Delete:
        DeleteForward(ctrl);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (rich)
            InsertText(QStringLiteral("\n"));
        else
            fEditor.ValidateImputText(true);
        return true;
    case Qt::Key_Escape:
        if (label)
            label->ResetAction();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_F8:
    case Qt::Key_F9:
        return false;
    default:
        break;
    }
    if (ctrl && !(mods & Qt::AltModifier)) {
        switch (e.key()) {
        case Qt::Key_A:
            SelectAll();
            return true;
        case Qt::Key_V:
            fEditor.PasteFromClipBoard();
            return true;
        case Qt::Key_Z:
            Undo(shift);
            return true;
        case Qt::Key_Y:
            Undo(true);
            return true;
        case Qt::Key_B:
            return rich && (ToggleStyle(QLatin1StringView("B")), true);
        case Qt::Key_I:
            return rich && (ToggleStyle(QLatin1StringView("I")), true);
        case Qt::Key_U:
            return rich && (ToggleStyle(QLatin1StringView("U")), true);
        default:
            // Copying elements and the other commands of the editor go on.
            return false;
        }
    }
    // A key that types nothing (F2, F4, a modifier alone) is not the text's: it goes on.
    if (Typeable(e.text(), false).isEmpty())
        return false;
    InsertText(e.text());
    return true;
}

void TZOREditorText::Undo(bool redo)
{
    // The caret follows from the label's notice of the state put back (Restored), as it does
    // after a host's own undo.
    TZORLabelVCL* label = fEditor.GetLabel();
    if (!label)
        return;
    try {
        if (redo)
            label->Redo();
        else
            label->Undo();
    } catch (const EZORError& e) {
        // A state that does not read back leaves the label and its history as they were.
        zor::ShowWarning(&fEditor, fEditor.window()->windowTitle(), e.Message());
    }
}

void TZOREditorText::InputMethod(QInputMethodEvent& e)
{
    // Composed text arrives whole when it is committed and is typed like keys; what is still
    // being composed is the input method's own to show.
    if (!e.commitString().isEmpty())
        InsertText(e.commitString());
    e.accept();
}

void TZOREditorText::AnswerQuery(QInputMethodQueryEvent& e)
{
    const Qt::InputMethodQueries queries = e.queries();
    for (Qt::InputMethodQuery q : { Qt::ImEnabled, Qt::ImCursorPosition, Qt::ImAnchorPosition,
             Qt::ImSurroundingText, Qt::ImCurrentSelection, Qt::ImHints, Qt::ImCursorRectangle }) {
        if (!(queries & q))
            continue;
        switch (q) {
        case Qt::ImEnabled:
            e.setValue(q, true);
            break;
        case Qt::ImCursorPosition:
            e.setValue(q, Pos());
            break;
        case Qt::ImAnchorPosition:
            e.setValue(q, SelStart() != SelEnd() ? (Pos() == SelEnd() ? SelStart() : SelEnd()) : Pos());
            break;
        case Qt::ImSurroundingText:
            e.setValue(q, D().aTxt);
            break;
        case Qt::ImCurrentSelection:
            e.setValue(q, D().aTxt.mid(SelStart(), SelEnd() - SelStart()));
            break;
        case Qt::ImHints:
            e.setValue(q, int(Qt::ImhMultiLine));
            break;
        case Qt::ImCursorRectangle:
            e.setValue(q, CaretRect(Pos()));
            break;
        default:
            break;
        }
    }
    e.accept();
}

QRect TZOREditorText::CaretRect(int32_t pos) const
{
    QLineF caret;
    if (const TZORBaseRichText* rich = RichText())
        caret = zor::RichTextCaret(*rich, pos);
    else if (auto* text = dynamic_cast<TZORText*>(Item()))
        caret = zor::TextCaret(*text, pos);
    else if (auto* para = dynamic_cast<TZORParagraph*>(Item()))
        caret = zor::ParaCaret(*para, pos);
    const TZOREditorGeometry& G = fEditor.Surface().G;
    const auto at
        = [&](QPointF p) { return QPoint(G.ScreenMMX(zor::Round(p.x())), G.ScreenMMY(zor::Round(p.y()))); };
    // At least a pixel wide and high, so that a turned or an empty caret still has a place.
    return QRect(at(caret.p1()), at(caret.p2())).normalized().adjusted(0, 0, 1, 1);
}

// --- Mouse ---

bool TZOREditorText::OnText(QPoint p) const
{
    TZORLabelVCL* label = fEditor.GetLabel();
    TZORBackEditor& s = fEditor.Surface();
    // A ruler covers the text under it, and a press on it may take a guide, which comes first.
    if (!label || s.Input().OnRuler(p))
        return false;
    if (label->SearchSelectedText(
            s.G.BaseMMX(p.x()), s.G.BaseMMY(p.y()), int32_t(s.State().Gap * s.G.Scale), 0))
        return true;
    // The text shown over the edge of its box while it is edited is the text's too: a press
    // whose caret lands within half a line of it.
    if (!Editing())
        return false;
    const QRect caret = CaretRect(HitAt(p));
    const int reach = std::max(caret.width(), caret.height()) / 2;
    return caret.adjusted(-reach, -reach, reach, reach).contains(p);
}

int32_t TZOREditorText::HitAt(QPoint p) const
{
    const TZORBackEditor& s = fEditor.Surface();
    const TZORPto at { s.G.BaseMMX(p.x()), s.G.BaseMMY(p.y()) };
    if (const TZORBaseRichText* rich = RichText())
        return zor::RichTextHit(*rich, at);
    if (auto* text = dynamic_cast<TZORText*>(Item()))
        return zor::TextHit(*text, at);
    if (auto* para = dynamic_cast<TZORParagraph*>(Item()))
        return zor::ParaHit(*para, at);
    return int32_t(D().aTxt.size());
}

bool TZOREditorText::Press(QMouseEvent& e)
{
    const QPoint p = e.position().toPoint();
    TZORBackEditor& surface = fEditor.Surface();
    // A paragraph's width handle lies on its edge and is dragged while its text is edited.
    if (e.button() != Qt::LeftButton || surface.Input().OnWidthHandle(p) || !OnText(p))
        return false;
    surface.State().TextClick = p;
    surface.setFocus(Qt::MouseFocusReason);
    MoveCaret(HitAt(p), (e.modifiers() & Qt::ShiftModifier) != 0);
    fDragging = true;
    return true;
}

bool TZOREditorText::Move(QMouseEvent& e)
{
    if (!fDragging)
        return false;
    if (e.buttons() & Qt::LeftButton)
        MoveCaret(HitAt(e.position().toPoint()), true);
    return true;
}

bool TZOREditorText::DoubleClick(QMouseEvent& e)
{
    TZORLabelVCL* label = fEditor.GetLabel();
    const QPoint p = e.position().toPoint();
    const uint16_t options = fEditor.GetOptions();
    if (!label || e.button() != Qt::LeftButton || !(options & eoDoubleClick))
        return false;
    const bool started = !Editing();
    if (started) {
        // A text kind selected with the select tool goes into in-place editing.
        TZORBaseItem* item = label->Select();
        if (!item || !TZORTextObject::IsTextKind(item) || TAct::fCurAction != zor::acSelect)
            return false;
        label->DoDblClick();
        if (!Editing())
            return true;
    } else if (!OnText(p)) {
        return false;
    }
    const int32_t at = HitAt(p);
    const QString& t = D().aTxt;
    std::optional<TRange> word;
    if (const TZORBaseRichText* rich = RichText()) {
        // Option bit 10 gives a rich text the word under the click, between blanks of its line.
        if (options & eoRichTextBar) {
            const auto [start, end] = zor::RichTextLineRange(*rich, at);
            const TZORBackEditor& s = fEditor.Surface();
            const TZORPto point { s.G.BaseMMX(p.x()), s.G.BaseMMY(p.y()) };
            word = WordBetweenBlanks(t, start, end, RichCharAt(*rich, point, start, end));
        }
    } else if (!started) {
        word = WordAround(t, at);
    }
    if (word) {
        MoveCaret(word->first, false);
        MoveCaret(word->second, true);
    } else if (OnText(p)) {
        MoveCaret(at, false);
    }
    fDragging = false;
    return true;
}
