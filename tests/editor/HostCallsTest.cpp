// The editor's operations under the names a host program calls them by do what the names say:
// each layer of the paint pass paints what the pass paints, the caret positions come from the
// clicks on the edited text, the rich-text bar takes clicks at its buttons, the format commands
// write their tags, and the keys, the paste and the end of an edit act as the surface's own.

#include "ShownEditor.h"
#include "editor/Zor.EditorText.h"
#include "editor/Zor.RichTextBar.h"
#include "editor/Zor.Vcl.Editor.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Pixels.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Edit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using zor::TAct;
using zor::TColor;

namespace {

using namespace Qt::StringLiterals;
using namespace zor::test;

// A page of 150 x 100 mm at 100 % and 96 dpi: a box, a rich text, a paragraph of two lines and a
// text turned a quarter, in an editor with the rich-text bar and the double click.
class HostCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAct::Reset();
        SetPage(label, 150000, 100000);
        box = label.AddBaseRectangle(5000, 70000, 20000, 10000);
        rich = label.AddBaseRichText(10000, 15000, 60000, 30000);
        rich->SetRichFontName(EditFont);
        rich->SetFontHeight(8.0f);
        rich->SetRichText(u"one two"_s);
        para = label.AddBaseParagraph(80000, 15000, 50000, 30000);
        para->SetFontName(EditFont);
        para->SetFontHeight(6.0f);
        para->SetText(u"Hello world\nsecond line"_s);
        turned = label.AddBaseText(40000, 90000);
        turned->SetFontName(EditFont);
        turned->SetFontHeight(6.0f);
        turned->SetText(u"Upward"_s);
        turned->SetAngle(TZORAngle::Angle90);
        for (TZORBaseItem* item : { static_cast<TZORBaseItem*>(rich), static_cast<TZORBaseItem*>(para),
                 static_cast<TZORBaseItem*>(turned) })
            item->Update();
        editor = zor::test::ShownEditor(label, { 700, 500 }, eoRichTextBar | eoDoubleClick);
        QApplication::setActiveWindow(editor.get());
        S().setFocus();
    }
    void TearDown() override
    {
        editor.reset();
        TAct::Reset();
    }

    TZORBackEditor& S() { return editor->Surface(); }
    TZOREditorText& Text() { return editor->TextEditing(); }
    QPoint Pixel(double xmm, double ymm)
    {
        return { S().G.ScreenMMX(int64_t(std::lround(xmm * 1000))),
            S().G.ScreenMMY(int64_t(std::lround(ymm * 1000))) };
    }
    void Click(QPoint p) { QTest::mouseClick(&S(), Qt::LeftButton, Qt::NoModifier, p); }
    // Edits an element in place as a user does: a click selects it, a double click edits it.
    void Edit(const TZORBaseItem* item, QPoint at)
    {
        label.ResetAction();
        Click(at);
        QTest::mouseDClick(&S(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(Text().Editing());
        ASSERT_EQ(label.GetTextObject()->Item(), item);
    }
    // A layer painted by its host name on a clear image of the surface's size.
    template <class F> QImage Layer(F paint)
    {
        QImage image(S().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(painter);
        return image;
    }

    TZORLabelVCL label;
    TZORRectangle* box = nullptr;
    TZORRichText* rich = nullptr;
    TZORParagraph* para = nullptr;
    TZORText* turned = nullptr;
    std::unique_ptr<TZOREditor> editor;
};

QColor Of(TColor c)
{
    const uint32_t v = uint32_t(c);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace

// Each layer a host paints by name shows, at the pixels it owns, what the editor's own picture
// shows there, and nothing where it has nothing.
TEST_F(HostCalls, EachLayerPaintsWhatThePassPaints)
{
    editor->Grid().SetStyle(TZORGridDraw::Points);
    editor->Grid().SetStepColor(TColor(0x0000FF));
    editor->Rulers().SetShowAlign(true);
    editor->Rulers().fAlignLeft = 50000;
    label.Select(box);
    S().DrawEditor();
    const QImage shown = S().BackImage().convertToFormat(QImage::Format_ARGB32);
    const struct {
        const char* layer;
        QImage image;
        QPoint owned, empty;
    } layers[] = {
        { "grid", Layer([&](QPainter& p) { S().DrawGrid(p); }), Pixel(40, 60), Pixel(45, 60) },
        { "guides", Layer([&](QPainter& p) { S().DrawAlignLines(p); }),
            QPoint(Pixel(50, 0).x(), Pixel(0, 95).y()), Pixel(52, 95) },
        { "rulers", Layer([&](QPainter& p) { S().PaintRulers(p); }), QPoint(5, 300), Pixel(60, 60) },
        { "handles", Layer([&](QPainter& p) { S().DrawSelPoints(p); }), Pixel(25, 80), Pixel(15, 60) },
    };
    for (const auto& l : layers) {
        SCOPED_TRACE(l.layer);
        const QImage mine = l.image.convertToFormat(QImage::Format_ARGB32);
        const SaveOnFailure keep(mine, QString::fromLatin1(l.layer));
        // A guide is dashed: the pixel owned is the first inked one down its column.
        QPoint at = l.owned;
        while (at.y() > 0 && mine.pixelColor(at).alpha() == 0)
            --at.ry();
        ASSERT_EQ(mine.pixelColor(at).alpha(), 255);
        EXPECT_TRUE(ColourNear(shown, at, mine.pixelColor(at)));
        EXPECT_EQ(mine.pixelColor(l.empty).alpha(), 0);
    }
    EXPECT_TRUE(ColourNear(shown, Pixel(40, 60), Of(TColor(0x0000FF))));
}

// The caret a host asks for at x is the one the last click on the edited text gave, also on the
// second line of a paragraph and along a text turned a quarter; the rich text's at a point is
// the one a click there gives. Nothing is edited: 0.
TEST_F(HostCalls, CaretPositionsComeFromTheClicksOnTheEditedText)
{
    EXPECT_EQ(S().CalcCursorPosFromClick(Pixel(90, 20).x()), 0);
    EXPECT_EQ(S().CalcRichTextCursorPosFromClick(Pixel(20, 20)), 0);
    const TZORRect upward = turned->GetBounds().Normalized();
    const double upX = (upward.Left + upward.Right) / 2000.0;
    const struct {
        const char* what;
        const TZORBaseItem* item;
        QPoint start, click;
    } table[] = {
        { "paragraph, second line", para, Pixel(84, 17), Pixel(92, 25) },
        { "paragraph, first line", para, Pixel(84, 25), Pixel(95, 17) },
        { "text turned a quarter", turned, Pixel(upX, upward.Bottom / 1000.0 - 1),
            Pixel(upX, upward.Bottom / 1000.0 - 8) },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        Edit(c.item, c.start);
        Click(c.click);
        const int32_t caret = Text().Pos();
        EXPECT_GT(caret, 0);
        EXPECT_EQ(S().CalcCursorPosFromClick(c.click.x()), caret);
    }
    Edit(rich, Pixel(30, 20));
    for (const QPoint p : { Pixel(12, 20), Pixel(25, 20), Pixel(60, 40) }) {
        Click(p);
        EXPECT_EQ(S().CalcRichTextCursorPosFromClick(p), Text().Pos());
    }
}

// A click a host hands on at a button of the bar presses it and is taken; anywhere else, or
// with the bar hidden, it is not.
TEST_F(HostCalls, TheBarTakesClicksAtItsButtons)
{
    Edit(rich, Pixel(30, 20));
    Text().SetCaret(0, false);
    Text().SetCaret(3, true);
    const QToolButton& bold = Text().Bar().Button(1);
    const QPoint centre = bold.mapTo(editor.get(), bold.rect().center()) - S().pos();
    EXPECT_TRUE(S().HandleToolbarClick(centre.x(), centre.y()));
    EXPECT_EQ(rich->GetRichText(), u"<B>one</B> two"_s);
    EXPECT_FALSE(S().HandleToolbarClick(Pixel(60, 40).x(), Pixel(60, 40).y()));
    EXPECT_EQ(rich->GetRichText(), u"<B>one</B> two"_s);
    label.ResetAction();
    EXPECT_FALSE(S().HandleToolbarClick(centre.x(), centre.y()));
    EXPECT_EQ(rich->GetRichText(), u"<B>one</B> two"_s);
}

// The selection takes a font or a size by name; without a selection nothing changes. The font
// list pops up dropped down.
TEST_F(HostCalls, FontsAndSizesOverTheSelection)
{
    Edit(rich, Pixel(30, 20));
    Text().SetCaret(7, false);
    S().ApplyFontNameToSelection(u"Liberation Serif"_s);
    S().ApplySizeToSelection(12);
    EXPECT_EQ(rich->GetRichText(), u"one two"_s);
    Text().SetCaret(4, false);
    Text().SetCaret(7, true);
    S().ApplyFontNameToSelection(u"Liberation Serif"_s);
    S().ApplySizeToSelection(12);
    EXPECT_EQ(rich->GetPlainText(), u"one two"_s);
    const QString markup = rich->GetRichText();
    EXPECT_TRUE(markup.startsWith(u"one <F"_s)) << markup.toStdString();
    EXPECT_TRUE(markup.contains(u"<FN:Liberation Serif>"_s)) << markup.toStdString();
    EXPECT_TRUE(markup.contains(u"<FS:12000>"_s)) << markup.toStdString();
    S().ShowFontCombo();
    QComboBox& combo = Text().Bar().FontCombo();
    EXPECT_TRUE(Text().Bar().FontPopup().isVisible());
    EXPECT_TRUE(combo.view()->isVisible());
    combo.hidePopup();
    Text().Bar().FontPopup().hide();
}

// Keys a host hands on act as on the surface: the edited text's first, then the editor's; the
// clipboard's text goes into the edited text only; accepting the edit ends it.
TEST_F(HostCalls, KeysPasteAndTheEndOfAnEdit)
{
    QGuiApplication::clipboard()->setText(u"XY"_s);
    editor->PasteFromClipBoard();
    EXPECT_EQ(para->GetText(), u"Hello world\nsecond line"_s);
    EXPECT_FALSE(editor->InputKeyDown(Qt::Key_Right, Qt::NoModifier));
    const bool ortho = editor->GetOrtoLines();
    EXPECT_TRUE(editor->InputKeyDown(Qt::Key_F8, Qt::NoModifier));
    EXPECT_NE(editor->GetOrtoLines(), ortho);

    Edit(para, Pixel(84, 17));
    Text().SetCaret(0, false);
    EXPECT_TRUE(editor->InputKeyDown(Qt::Key_Right, Qt::NoModifier));
    EXPECT_TRUE(editor->InputKeyDown(Qt::Key_Right, Qt::ShiftModifier));
    EXPECT_EQ(Text().SelStart(), 1);
    EXPECT_EQ(Text().SelEnd(), 2);
    editor->PasteFromClipBoard();
    EXPECT_EQ(para->GetText(), u"HXYllo world\nsecond line"_s);
    editor->ShowProp();
    editor->ValidateImputText(false);
    EXPECT_TRUE(Text().Editing());
    editor->ValidateImputText(true);
    EXPECT_FALSE(Text().Editing());
    EXPECT_EQ(TAct::fCurAction, zor::acSelect);
    EXPECT_EQ(label.GetSelectionCount(), 0);
    EXPECT_EQ(para->GetText(), u"HXYllo world\nsecond line"_s);
}

// Accepting the end of an edit gives back the select tool with its cursor whatever ran before,
// also when no text is edited, and leaves nothing selected; a new text left empty goes. Not
// accepting changes nothing.
TEST_F(HostCalls, AcceptingTheEndOfAnEditResetsTheTool)
{
    const int32_t items = label.GetItemsCount();
    const struct {
        const char* what;
        std::function<void()> start;
        int32_t action; // the tool before the call, kept when not accepting
    } table[] = {
        { "the rectangle tool between its points",
            [&] {
                TAct::SetCurAction(zor::acRectangle);
                label.Notify(TZRChange::Tool);
                Click(Pixel(100, 60));
            },
            zor::acRectangle },
        { "the select tool with a selection", [&] { label.Select(box); }, zor::acSelect },
        { "a text edited in place", [&] { Edit(para, Pixel(84, 17)); }, zor::acTextEdit },
        { "a new text of the text tool, left empty",
            [&] {
                TAct::SetCurAction(zor::acText);
                label.Notify(TZRChange::Tool);
                Click(Pixel(100, 60));
                ASSERT_TRUE(Text().Editing());
            },
            zor::acText },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        for (const bool accept : { false, true }) {
            label.ResetAction();
            label.UnSelectAll();
            c.start();
            const int32_t cursor = S().State().CursorId;
            const int32_t selected = label.GetSelectionCount();
            const bool editing = Text().Editing();
            const bool undo = label.CanUndo();
            editor->ValidateImputText(accept);
            EXPECT_EQ(label.CanUndo(), undo);
            if (!accept) {
                EXPECT_EQ(TAct::fCurAction, c.action);
                EXPECT_EQ(S().State().CursorId, cursor);
                EXPECT_EQ(label.GetSelectionCount(), selected);
                EXPECT_EQ(Text().Editing(), editing);
                continue;
            }
            EXPECT_EQ(TAct::fCurAction, zor::acSelect);
            EXPECT_EQ(TAct::fCurState, zor::stIdle);
            EXPECT_EQ(S().State().CursorId, 0);
            EXPECT_EQ(S().cursor().shape(), Qt::ArrowCursor);
            EXPECT_FALSE(S().State().Inserting);
            EXPECT_FALSE(Text().Editing());
            EXPECT_EQ(label.GetSelectionCount(), 0);
            EXPECT_EQ(label.GetItemsCount(), items);
            // The next press picks as the select tool does: it places no point of a tool.
            Click(Pixel(110, 70));
            EXPECT_EQ(label.GetItemsCount(), items);
            EXPECT_EQ(TAct::fCurAction, zor::acSelect);
        }
    }
    // Without a label the editor has no tool to reset.
    TZOREditor alone;
    TAct::SetCurAction(zor::acRectangle);
    alone.ValidateImputText(true);
    EXPECT_EQ(TAct::fCurAction, zor::acRectangle);
}

namespace {

// The keys that reach a widget, as its event filter sees them.
class TKeysSeen : public QObject {
public:
    std::vector<int> Keys;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            Keys.push_back(static_cast<QKeyEvent*>(e)->key());
        return false;
    }
};

} // namespace

// While a text is edited in place, a key that does nothing there is not reported as done and goes
// on to the editor's parents, where the host's own keys work; the text's keys and the editor's
// commands are done as before.
TEST_F(HostCalls, KeysTheEditedTextDoesNothingWithGoOn)
{
    Edit(para, Pixel(84, 17));
    Text().SetCaret(1, false);
    const struct {
        const char* what;
        int key;
        bool done;
        const char* text; // the paragraph's text after the key
    } table[] = {
        { "F4", Qt::Key_F4, false, "Hello world\nsecond line" },
        { "F2", Qt::Key_F2, false, "Hello world\nsecond line" },
        { "a letter key that brings no character", Qt::Key_A, false, "Hello world\nsecond line" },
        { "Up in a paragraph", Qt::Key_Up, false, "Hello world\nsecond line" },
        { "Right moves the caret", Qt::Key_Right, true, "Hello world\nsecond line" },
        { "Backspace deletes", Qt::Key_Backspace, true, "Hllo world\nsecond line" },
        { "F8 switches the ortho lines", Qt::Key_F8, true, "Hllo world\nsecond line" },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(editor->InputKeyDown(c.key, Qt::NoModifier), c.done);
        ASSERT_TRUE(Text().Editing());
        EXPECT_EQ(para->GetText(), QString::fromLatin1(c.text));
    }
    // Pressed on the surface, F4 reaches the editor; a typed character stays with the text.
    TKeysSeen seen;
    editor->installEventFilter(&seen);
    QTest::keyClick(&S(), Qt::Key_F4);
    QTest::keyClick(&S(), Qt::Key_X);
    EXPECT_EQ(seen.Keys, std::vector<int> { Qt::Key_F4 });
    EXPECT_TRUE(para->GetText().startsWith(u"Hx"_s));
}
