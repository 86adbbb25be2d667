// Undo and redo while a text is edited in place: a state that does not read back is reported in
// a warning, and the label, its history and the editing stay as they were.

#include "ShownEditor.h"
#include "common/FailingLabel.h"
#include "editor/Zor.EditorText.h"
#include "editor/Zor.Vcl.Editor.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Dialogs.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Edit.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using zor::TAct;
using zor::test::TFailingLabel;
using namespace Qt::StringLiterals;

TEST(UndoWhileEditing, AStateThatDoesNotReadBackIsReportedAndTheEditingGoesOn)
{
    TAct::Reset();
    TFailingLabel label;
    TZORParagraph* para = label.AddBaseParagraph(20000, 20000, 60000, 20000);
    para->SetFontName(u"DejaVu Sans"_s);
    para->SetFontHeight(6.0f);
    para->SetText(u"Hello"_s);
    para->Update();
    label.ClearUndo();
    auto editor = zor::test::ShownEditor(label, { 700, 500 }, eoDoubleClick);
    QApplication::setActiveWindow(editor.get());
    TZORBackEditor& surface = editor->Surface();
    surface.setFocus();
    label.Select(para);
    label.DoDblClick();
    TZOREditorText& text = editor->TextEditing();
    ASSERT_TRUE(text.Editing());
    // Typing after a move of the caret is a step of its own: one to undo and one to redo.
    QTest::keyClicks(&surface, u" wor"_s);
    QTest::keyClick(&surface, Qt::Key_Left);
    QTest::keyClick(&surface, Qt::Key_Right);
    QTest::keyClicks(&surface, u"ld"_s);
    QTest::keyClick(&surface, Qt::Key_Z, Qt::ControlModifier);
    // An undo puts new element objects in place of the old ones.
    para = static_cast<TZORParagraph*>(label.GetItem(1));
    ASSERT_EQ(para->GetText(), u"Hello wor"_s);
    text.SetCaret(3, false);
    const int32_t steps = label.UndoHistory().GetStepsCount(), position = label.UndoHistory().GetPosition();

    zor::test::TScriptedDialogs dialogs;
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers keys;
    } table[] = {
        { "undo", Qt::Key_Z, Qt::ControlModifier },
        { "redo", Qt::Key_Y, Qt::ControlModifier },
        { "redo with Shift", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier },
    };
    label.failReads = true;
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        dialogs.Messages.clear();
        QTest::keyClick(&surface, c.key, c.keys);
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_TRUE(dialogs.Messages.front().contains(u"no element can be read now"_s))
            << dialogs.Messages.front().toStdString();
        ASSERT_EQ(label.GetItemsCount(), 1);
        EXPECT_EQ(label.GetItem(1), para);
        EXPECT_EQ(para->GetText(), u"Hello wor"_s);
        EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps);
        EXPECT_EQ(label.UndoHistory().GetPosition(), position);
        EXPECT_FALSE(label.IsUpdating());
        ASSERT_TRUE(text.Editing());
        EXPECT_EQ(text.Pos(), 3);
    }
    // The editing goes on: a key types at the caret, and the history works again.
    label.failReads = false;
    dialogs.Messages.clear();
    QTest::keyClicks(&surface, u"X"_s);
    EXPECT_EQ(para->GetText(), u"HelXlo wor"_s);
    QTest::keyClick(&surface, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(static_cast<TZORParagraph*>(label.GetItem(1))->GetText(), u"Hello wor"_s);
    EXPECT_TRUE(text.Editing());
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    editor.reset();
    TAct::Reset();
}
