// Typing into a text edited in place, through real keys on the editor's surface, is one step of
// the label's history: from the first key to the end of the editing, a move of the caret or
// another command. A long text no longer fills the history with letters and pushes out what was
// done before it.

#include "Pointer.h"
#include "ShownEditor.h"
#include "editor/Zor.EditorText.h"
#include "editor/Zor.Vcl.Editor.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Act.h"
#include "rtl/Zor.Edit.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using zor::TAct;
using namespace Qt::StringLiterals;

namespace {

using zor::test::Child;

const std::string NoElement = "(no element)";
using zor::test::TPointer;

// n characters of words and blanks, more than the history's 100 steps when n is over 100.
QString Words(int n)
{
    QString s;
    while (s.size() < n)
        s += u"quick label type "_s;
    return s.left(n);
}

// A kind of text drawn with its tool's clicks (millimetres).
struct TKind {
    const char* what;
    int32_t action;
    std::vector<QPointF> clicks;
};

const std::vector<TKind>& Kinds()
{
    static const std::vector<TKind> kinds = {
        { "a text", zor::acText, { { 10, 10 } } },
        { "a paragraph", zor::acParagraph, { { 10, 30 }, { 140, 60 } } },
        { "a rich text", zor::acRichText, { { 10, 65 }, { 140, 95 } } },
    };
    return kinds;
}

// A page of 150 x 100 mm in an editor at 100 % and 96 dpi, with the rich-text bar.
class TypingUndo : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAct::Reset();
        zor::test::SetPage(label, 150000, 100000);
        editor = zor::test::ShownEditor(label, { 700, 500 }, eoRichTextBar | eoDoubleClick);
        QApplication::setActiveWindow(editor.get());
        Surface().setFocus();
        mouse = { &Surface() };
    }
    void TearDown() override
    {
        editor.reset();
        TAct::Reset();
    }

    TZORBackEditor& Surface() { return editor->Surface(); }
    TZOREditorText& Text() { return editor->TextEditing(); }
    QPoint At(double xmm, double ymm)
    {
        const TZOREditorGeometry& G = Surface().G;
        return { G.ScreenMMX(int64_t(xmm * 1000)), G.ScreenMMY(int64_t(ymm * 1000)) };
    }
    // Draws a text element with a tool's clicks (millimetres); the tool starts its editing.
    TZORBaseItem* Draw(int32_t action, const std::vector<QPointF>& clicks)
    {
        TAct::SetCurAction(action);
        label.Notify(TZRChange::Tool);
        for (const QPointF& p : clicks)
            mouse.Click(At(p.x(), p.y()));
        return label.Select();
    }
    // A rich text in DejaVu Sans, 8 mm high, in the box (10, 10) .. (90, 50) mm; its ID.
    int32_t AddRich()
    {
        TZORRichText* rich = label.AddBaseRichText(10000, 10000, 80000, 40000);
        rich->SetRichFontName(zor::test::EditFont);
        rich->SetFontHeight(8.0f);
        rich->Update();
        return rich->GetID();
    }
    // The rich text with the ID holds text and is edited in place with the caret at its end;
    // the history starts here.
    void EditAfresh(int32_t id, const QString& text)
    {
        label.ResetAction();
        auto* rich = static_cast<TZORRichText*>(label.SearchItem(id));
        rich->SetRichText(text);
        rich->Update();
        label.ClearUndo();
        label.Select(rich);
        label.DoDblClick();
        ASSERT_TRUE(Text().Editing());
    }
    // The text of the element with the ID as the label holds it now (an undo puts new elements
    // in place of the old ones), UTF-8; NoElement when there is none.
    std::string TextOf(int32_t id)
    {
        TZORBaseItem* item = label.SearchItem(id);
        return item ? TZORTextObject(item).GetText().toStdString() : NoElement;
    }
    // The kind drawn afresh on an empty label whose history starts here, edited in place; its ID.
    int32_t DrawAfresh(const TKind& kind)
    {
        label.ResetAction();
        label.Clear({ TZORClear::Items }, true);
        label.ClearUndo();
        TZORBaseItem* made = Draw(kind.action, kind.clicks);
        EXPECT_TRUE(made && Text().Editing());
        return made ? made->GetID() : 0;
    }
    // Undo and redo while a text is edited: by the keys, and by a host's own commands (an Edit
    // menu's), which call the label.
    struct TWay {
        const char* what;
        std::function<void()> undo, redo;
    };
    std::vector<TWay> Ways()
    {
        return {
            { "Ctrl+Z and Ctrl+Y", [this] { Key(Qt::Key_Z, Qt::ControlModifier); },
                [this] { Key(Qt::Key_Y, Qt::ControlModifier); } },
            { "the host's Undo and Redo", [this] { label.Undo(); }, [this] { label.Redo(); } },
        };
    }
    // Each kind drawn afresh, with each way of undoing: what is done with the element's ID.
    void EachKindAndWay(const std::function<void(int32_t id, const TWay& way)>& what)
    {
        for (const TKind& kind : Kinds())
            for (const TWay& way : Ways()) {
                SCOPED_TRACE(std::string(kind.what) + " by " + way.what);
                what(DrawAfresh(kind), way);
            }
    }
    int32_t Steps() const { return label.UndoHistory().GetStepsCount(); }
    void Type(const QString& s) { QTest::keyClicks(&Surface(), s); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(&Surface(), key, mods);
    }
    void Commit(const QString& s)
    {
        QInputMethodEvent im;
        im.setCommitString(s);
        QApplication::sendEvent(&Surface(), &im);
    }

    TZORLabelVCL label;
    std::unique_ptr<TZOREditor> editor;
    TPointer mouse { nullptr };
};

} // namespace

// A text, a paragraph and a rich text drawn with their tools, 120 characters typed into each,
// with a deletion, an input method's text, a paste of text and (in the rich text) a line break:
// the editing ends, the history has grown by one step, one undo takes the whole typing back and
// the next one the drawing of the element.
TEST_F(TypingUndo, TypingATextIsOneStepAndTheStepBeforeItStays)
{
    QGuiApplication::clipboard()->setText(u"pasted"_s);
    const struct {
        const char* what;
        int32_t action;
        std::vector<QPointF> clicks;
        bool lines; // Enter breaks a line instead of ending the editing
        QString markup; // how the element holds the text typed
    } table[] = {
        { "a text", zor::acText, { { 10, 10 } }, false, Words(119) + u"épasted"_s },
        { "a paragraph", zor::acParagraph, { { 10, 30 }, { 140, 60 } }, false, Words(119) + u"épasted"_s },
        { "a rich text", zor::acRichText, { { 10, 65 }, { 140, 95 } }, true,
            Words(119) + u"épasted<BR>end"_s },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        TZORBaseItem* made = Draw(c.action, c.clicks);
        ASSERT_NE(made, nullptr);
        ASSERT_TRUE(Text().Editing());
        const int32_t id = made->GetID(), drawn = Steps();
        Type(Words(120));
        Key(Qt::Key_Backspace);
        Commit(u"é"_s);
        Key(Qt::Key_V, Qt::ControlModifier);
        if (c.lines) {
            Key(Qt::Key_Return);
            Type(u"end"_s);
        }
        Key(Qt::Key_Escape);
        ASSERT_FALSE(Text().Editing());
        EXPECT_EQ(TextOf(id), c.markup.toStdString());
        EXPECT_EQ(Steps(), drawn + 1);
        ASSERT_TRUE(label.Undo());
        EXPECT_EQ(TextOf(id), "") << "the whole typing goes in one step";
        ASSERT_TRUE(label.Undo());
        EXPECT_EQ(TextOf(id), NoElement) << "the drawing of the element is undone next";
    }
}

// The run ends, and what is typed next is a step of its own, when the caret moves (by the
// pointer or by keys), the editing ends, or any other step comes between: a format from the bar,
// an edit of another element, an undo and a redo, a save.
TEST_F(TypingUndo, WhatEndsARunOfTyping)
{
    const int32_t id = AddRich(), box = label.AddBaseRectangle(100000, 60000, 20000, 10000)->GetID();
    const struct {
        const char* what;
        std::function<void()> between; // after "abc" is typed, before "def"
        int32_t steps;
    } table[] = {
        { "nothing", [] {}, 1 },
        { "a press of the pointer on the text",
            [&] {
                mouse.Click(At(10.5, 14));
                EXPECT_EQ(Text().Pos(), 0);
            },
            2 },
        { "a move of the caret by keys, and back",
            [&] {
                Key(Qt::Key_Left);
                Key(Qt::Key_Right);
            },
            2 },
        { "all selected by Ctrl+A, and the caret put back",
            [&] {
                Key(Qt::Key_A, Qt::ControlModifier);
                Key(Qt::Key_End);
            },
            2 },
        { "the editing ended and begun again",
            [&] {
                Key(Qt::Key_Escape);
                label.DoDblClick();
                EXPECT_TRUE(Text().Editing());
            },
            2 },
        { "a format from the bar",
            [&] { QTest::mouseClick(&Child<QToolButton>(*editor, "RichCentre"), Qt::LeftButton); }, 3 },
        { "an edit of another element",
            [&] {
                const TZORUpdate update(label);
                label.SearchItem(box)->SetPenWidth(2.0f);
            },
            3 },
        { "an undo and a redo",
            [&] {
                Key(Qt::Key_Z, Qt::ControlModifier);
                Key(Qt::Key_Y, Qt::ControlModifier);
            },
            2 },
        { "a save", [&] { label.SetModified(false); }, 2 },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        EditAfresh(id, u""_s);
        Type(u"abc"_s);
        c.between();
        const std::string between = TextOf(id);
        Type(u"def"_s);
        Key(Qt::Key_Escape);
        EXPECT_EQ(Steps(), c.steps);
        const std::string typed = TextOf(id);
        EXPECT_TRUE(typed.find("abc") != typed.npos && typed.find("def") != typed.npos) << typed;
        // One undo takes back "def" alone when the run was split, and all that was typed if not.
        ASSERT_TRUE(label.Undo());
        EXPECT_EQ(TextOf(id), c.steps > 1 ? between : "");
    }
}

// Ctrl+Z while typing takes the whole run back and the editing goes on: what is typed next is a
// step of its own, and Ctrl+Y brings the run back.
TEST_F(TypingUndo, CtrlZWhileTypingTakesTheRunBackAndTheEditingGoesOn)
{
    const int32_t id = AddRich();
    EditAfresh(id, u"Hello"_s);
    Type(Words(110));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TextOf(id), "Hello");
    ASSERT_TRUE(Text().Editing());
    EXPECT_EQ(Text().Pos(), 5);
    EXPECT_FALSE(label.CanUndo());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TextOf(id), "Hello" + Words(110).toStdString());
    Key(Qt::Key_Z, Qt::ControlModifier);
    Type(u" world"_s);
    EXPECT_EQ(TextOf(id), "Hello world");
    EXPECT_EQ(Steps(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TextOf(id), "Hello");
    ASSERT_TRUE(Text().Editing());
}

// Typing that comes back to where it began (characters typed and deleted again) leaves no step,
// and the next key begins a run of its own.
TEST_F(TypingUndo, TypingThatComesBackToWhereItBeganLeavesNoStep)
{
    const int32_t id = AddRich();
    EditAfresh(id, u"Hello"_s);
    Type(u"abc"_s);
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Backspace);
    EXPECT_EQ(TextOf(id), "Hello");
    EXPECT_FALSE(label.CanUndo());
    Type(u"!"_s);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Steps(), 1);
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(TextOf(id), "Hello");
}

// An undo or a redo while a text is edited, by the keys or by the host's own command, takes the
// text afresh from the label: the caret at its end, no selection, and what is typed next goes
// after the text brought back, as a step of its own.
TEST_F(TypingUndo, UndoAndRedoWhileEditingPutTheCaretAtTheEndOfTheTextBroughtBack)
{
    EachKindAndWay([&](int32_t id, const TWay& way) {
        Type(u"Hello world"_s);
        // The caret and a selection at the start: they are of the text before the undo.
        Key(Qt::Key_Home, Qt::ShiftModifier);
        ASSERT_EQ(Text().SelStart(), 0);
        way.undo();
        EXPECT_EQ(TextOf(id), "");
        ASSERT_TRUE(Text().Editing());
        way.redo();
        EXPECT_EQ(TextOf(id), "Hello world");
        ASSERT_TRUE(Text().Editing());
        EXPECT_EQ(Surface().Draw().aTxt, u"Hello world"_s) << "the text the caret goes by";
        EXPECT_EQ(Text().Pos(), 11);
        EXPECT_EQ(Text().SelStart(), 11);
        EXPECT_EQ(Text().SelEnd(), 11);
        Type(u"!"_s);
        EXPECT_EQ(TextOf(id), "Hello world!");
        ASSERT_TRUE(label.Undo());
        EXPECT_EQ(TextOf(id), "Hello world") << "what is typed after the redo is a step of its own";
    });
}

// An undo that takes away the element edited in place, by the keys or by the host's command,
// ends its editing as Esc does: the select tool is back, and a redo brings the element back
// without its editing.
TEST_F(TypingUndo, AnUndoThatTakesTheEditedElementAwayEndsItsEditing)
{
    EachKindAndWay([&](int32_t id, const TWay& way) {
        Type(u"abc"_s);
        way.undo();
        ASSERT_TRUE(Text().Editing());
        way.undo();
        EXPECT_EQ(TextOf(id), NoElement);
        EXPECT_FALSE(Text().Editing());
        EXPECT_EQ(TAct::fCurAction, zor::acSelect);
        ASSERT_TRUE(label.Redo());
        ASSERT_TRUE(label.Redo());
        EXPECT_EQ(TextOf(id), "abc");
        EXPECT_FALSE(Text().Editing()) << "the element comes back without its editing";
        EXPECT_EQ(TAct::fCurAction, zor::acSelect);
    });
}
