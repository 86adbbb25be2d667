// A press on a ruler while a text is edited in place: the guide of the ruler is taken first,
// whether the text lies next to the ruler, within the reach of its caret, or scrolled under it;
// elsewhere on a ruler the press leaves the caret alone, and below the ruler the edited text
// takes its presses as before.

#include "Pointer.h"
#include "ShownEditor.h"
#include "editor/Zor.EditorOptions.h"
#include "editor/Zor.EditorText.h"
#include "editor/Zor.Vcl.Editor.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Edit.h"

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

using zor::TAct;

namespace {

using namespace Qt::StringLiterals;
using zor::test::TPointer;

// A page of 150 x 100 mm at 200 % with a rich text "Hello world" in 8 mm letters at the top of
// the paper, (10, 0) .. (70, 30) mm, and a paragraph beside it, (75, 0) .. (105, 8) mm; both
// guides shown, the vertical one at 30 mm, the horizontal one at 4 mm.
class RulerPress : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override
    {
        editor.reset();
        TAct::Reset();
    }

    // A new label and editor, as a row of a table starts from.
    void Fresh()
    {
        editor.reset();
        TAct::Reset();
        label = std::make_unique<TZORLabelVCL>();
        label->Measure().SetPaperWidth(150000);
        label->Measure().SetPaperHeight(100000);
        label->Measure().SetWidth(150000);
        label->Measure().SetHeight(100000);
        rich = label->AddBaseRichText(10000, 0, 60000, 30000);
        rich->SetRichFontName(u"DejaVu Sans"_s);
        rich->SetFontHeight(8.0f);
        rich->SetRichText(u"Hello world"_s);
        rich->Update();
        para = label->AddBaseParagraph(75000, 0, 30000, 8000);
        para->SetFontName(u"DejaVu Sans"_s);
        para->SetFontHeight(4.0f);
        para->SetText(u"Beside"_s);
        para->Update();
        editor = zor::test::ShownEditor(*label, { 900, 600 }, eoDoubleClick);
        QApplication::setActiveWindow(editor.get());
        editor->SetZoom(TZORZoom::zm200);
        TZORRulers& rulers = editor->Rulers();
        rulers.SetShowAlign(true);
        rulers.fAlignLeft = 30000;
        rulers.fAlignTop = 4000;
        mouse = { &S() };
    }

    TZORBackEditor& S() { return editor->Surface(); }
    TZOREditorText& Text() { return editor->TextEditing(); }
    TZORRulers& Rulers() { return editor->Rulers(); }
    const TZORDimScroll& D() { return S().G.D; }
    QPoint Pixel(double xmm, double ymm)
    {
        return { S().G.ScreenMMX(int64_t(xmm * 1000)), S().G.ScreenMMY(int64_t(ymm * 1000)) };
    }
    // Edits an element in place as a double click of the select tool does, the caret at 0.
    void Edit(TZORBaseItem* item)
    {
        label->Select(item);
        label->DoDblClick();
        ASSERT_TRUE(Text().Editing());
        Text().SetCaret(0, false);
    }
    void Scroll(int dx, int dy)
    {
        editor->HorzScroll().setValue(dx);
        editor->VertScroll().setValue(dy);
        QApplication::processEvents();
        ASSERT_EQ(D().ScrollX, dx);
        ASSERT_EQ(D().ScrollY, dy);
    }

    std::unique_ptr<TZORLabelVCL> label;
    TZORRichText* rich = nullptr;
    TZORParagraph* para = nullptr;
    std::unique_ptr<TZOREditor> editor;
    TPointer mouse { nullptr };
};

} // namespace

// The press on a guide in its ruler starts the guide's drag, also while the text is edited and
// lies within the reach of its caret or under the ruler; the guide follows the pointer, and the
// editing goes on afterwards with the caret and the text as they were.
TEST_F(RulerPress, TheGuideIsTakenFromItsRulerWhileATextIsEdited)
{
    const struct {
        const char* what;
        bool editing;
        int scrollX, scrollY; // pixels
        int guide; // 1 the vertical guide (top ruler), 2 the horizontal one (left ruler)
        int inward; // the press, pixels from the ruler's inner edge into the ruler
    } rows[] = {
        { "select tool, top ruler", false, 0, 0, 1, 14 },
        { "select tool, top ruler, near its edge", false, 0, 0, 1, 4 },
        { "edited text half a line and more away", true, 0, 0, 1, 14 },
        { "edited text within half a line", true, 0, 0, 1, 4 },
        { "edited text, on the ruler's edge", true, 0, 0, 1, 0 },
        { "edited text scrolled under the top ruler", true, 0, 40, 1, 4 },
        { "edited text scrolled under the left ruler", true, 100, 0, 2, 4 },
        { "edited text scrolled under both rulers", true, 100, 40, 1, 9 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Fresh();
        if (row.editing)
            Edit(rich);
        Scroll(row.scrollX, row.scrollY);
        const bool top = row.guide == 1;
        int64_t& guide = top ? Rulers().fAlignLeft : Rulers().fAlignTop;
        const QPoint onGuide = top ? QPoint(S().G.ScreenMMX(guide), D().RulerT - row.inward)
                                   : QPoint(D().RulerL - row.inward, S().G.ScreenMMY(guide));
        // The press lies where the edited text would take it without the ruler.
        if (row.editing && row.scrollY + row.scrollX > 0) {
            ASSERT_TRUE(label->SearchSelectedText(
                S().G.BaseMMX(onGuide.x()), S().G.BaseMMY(onGuide.y()), int32_t(S().State().Gap), 0));
        }
        mouse.Press(onGuide);
        EXPECT_EQ(Rulers().fDraggingAlign, row.guide);
        // 20 pixels at 200 % and 96 dpi are 2.6 mm: the guide stands on whole millimetres.
        const int64_t from = guide;
        const QPoint to = onGuide + (top ? QPoint(20, 0) : QPoint(0, 20));
        mouse.DragTo(to);
        EXPECT_EQ(guide, from + 3000);
        mouse.Release(to);
        EXPECT_EQ(Rulers().fDraggingAlign, 0);
        EXPECT_EQ(rich->GetPlainText(), u"Hello world"_s);
        EXPECT_EQ(Text().Editing(), row.editing);
        if (row.editing) {
            EXPECT_EQ(Text().Pos(), 0);
            EXPECT_EQ(TAct::fCurAction, zor::acTextEdit);
        }
    }
}

// Elsewhere near the rulers the presses do what they did: on a ruler away from a guide (or with
// the guides hidden) the caret stays and the editing goes on, even over the text scrolled under
// the ruler; just below the ruler the edited text takes the press within half a line of its
// caret; a paragraph's width handle there is dragged; a press off the text ends the editing.
TEST_F(RulerPress, PressesElsewhereNearTheRulersKeepTheirRules)
{
    const struct {
        const char* what;
        bool paragraph; // the paragraph is edited, else the rich text
        int scrollY;
        bool showGuides;
        double xmm; // where along the paper
        int y; // surface pixels from the top ruler's inner edge (negative: into the ruler)
        bool caretMoves;
        bool editing; // after the press and its release
        bool widthDrag;
    } rows[] = {
        { "top ruler away from the guide", false, 0, true, 50, -4, false, true, false },
        { "top ruler with the guides hidden", false, 0, false, 30, -4, false, true, false },
        { "top ruler over the text scrolled under it", false, 40, true, 50, -4, false, true, false },
        { "below the ruler, within half a line of the caret", false, 0, true, 30, 4, true, true, false },
        { "below the ruler, on the guide's line", false, 0, true, 30, 2, true, true, false },
        { "on the text", false, 0, true, 40, 50, true, true, false },
        { "off the text, on the paper", false, 0, true, 40, 300, false, false, false },
        { "the paragraph's width handle", true, 0, true, 105, 0, false, true, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Fresh();
        Rulers().SetShowAlign(row.showGuides);
        Edit(row.paragraph ? static_cast<TZORBaseItem*>(para) : rich);
        Scroll(0, row.scrollY);
        // The width handle stands in the middle of the paragraph's right edge.
        const QPoint p = row.widthDrag ? Pixel(105, 4) : QPoint(Pixel(row.xmm, 0).x(), D().RulerT + row.y);
        const int32_t hit = Text().CalcCursorPosFromClick(p);
        mouse.Press(p);
        EXPECT_EQ(Rulers().fDraggingAlign, 0);
        EXPECT_EQ(TAct::fMoveType == zor::mtWidth, row.widthDrag);
        mouse.Release(p);
        EXPECT_EQ(Text().Editing(), row.editing);
        if (!row.editing)
            continue;
        EXPECT_EQ(Text().Pos(), row.caretMoves ? hit : 0);
        if (row.caretMoves) {
            EXPECT_GT(hit, 0);
        }
        EXPECT_EQ(TAct::fCurAction, zor::acTextEdit);
    }
    EXPECT_EQ(rich->GetPlainText(), u"Hello world"_s);
}
