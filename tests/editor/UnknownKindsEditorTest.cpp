// The editor over a label that keeps elements of kinds this version does not know: they show
// nothing, clicks and selection windows go through them, the keys move, copy, paste and delete
// the other elements only, and undo goes back to the label as it was read.

#include "Pointer.h"
#include "ShownEditor.h"
#include "common/ItemTexts.h"
#include "editor/Zor.Vcl.Editor.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Unknown.h"

#include <QImage>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;

namespace {

using zor::test::TPointer;

// A filled box from (10, 10) to (30, 20) mm and a text on a page of 100 x 60 mm; with the
// unknown ones, a Type 30 lies over the box (its own "Points" mean nothing here) and a Type 99
// follows the text.
QString LabelText(bool withUnknown)
{
    return QStringLiteral(R"({ "Measure": { "PaperWidth": 100000, "PaperHeight": 60000, "Width": 100000,
        "Height": 60000 }, "Items": [
        { "Type": 6, "Filled": true, "BackColor": 4278190335, "Points": [ [ 10000, 10000 ], [ 30000, 20000 ] ] },
        %1
        { "Type": 10, "Text": "Hello", "Points": [ [ 50000, 30000 ], [ 50000, 30000 ] ] }
        %2 ] })")
        .arg(withUnknown
                ? QStringLiteral(R"({ "Type": 30, "ID": 7, "Points": [ [ 0, 0 ], [ 100000, 60000 ] ] },)")
                : QString(),
            withUnknown ? QStringLiteral(R"(, { "Zeta": 1, "Type": 99, "Layer": 1 })") : QString());
}

// The element objects of kinds this version does not know, as a save writes them.
QStringList UnknownTexts(const TZORLabelVCL& label)
{
    const QStringList all = zor::test::ItemTexts(label.GetJson());
    QStringList texts;
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
        if (dynamic_cast<const TZORUnknownItem*>(label.GetItem(i)))
            texts << all[i - 1];
    return texts;
}

class UnknownKindsInEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        TAct::Reset();
        label.LoadFromJson(TJsonObject::Parse(LabelText(true)));
        editor = Shown(label);
        mouse = { &editor->Surface() };
    }
    void TearDown() override
    {
        editor.reset();
        TAct::Reset();
    }

    static std::unique_ptr<TZOREditor> Shown(TZORLabelVCL& l)
    {
        return zor::test::ShownEditor(l, { 520, 340 });
    }
    static QImage Picture(TZOREditor& e)
    {
        return e.Surface().grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // What an editor shows of the label saved in the JSON form and read back.
    QImage PictureReadBack()
    {
        TZORLabelVCL back;
        back.LoadFromJson(label.GetJson());
        const std::unique_ptr<TZOREditor> e = Shown(back);
        return Picture(*e);
    }
    QPoint At(double xmm, double ymm)
    {
        const TZOREditorGeometry& G = editor->Surface().G;
        return { G.ScreenMMX(int64_t(xmm * 1000)), G.ScreenMMY(int64_t(ymm * 1000)) };
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&editor->Surface(), key, modifiers);
    }

    TZORLabelVCL label;
    std::unique_ptr<TZOREditor> editor;
    TPointer mouse { nullptr };
};

} // namespace

TEST_F(UnknownKindsInEditor, TheyShowNothingAndAClickGoesThroughThem)
{
    TZORLabelVCL known;
    known.LoadFromJson(TJsonObject::Parse(LabelText(false)));
    const std::unique_ptr<TZOREditor> knownEditor = Shown(known);
    EXPECT_EQ(Picture(*editor), Picture(*knownEditor));

    mouse.Click(At(20, 15));
    ASSERT_EQ(label.GetSelectionCount(), 1);
    EXPECT_EQ(label.Select(), label.GetItem(1));
    mouse.Click(At(80, 50));
    EXPECT_EQ(label.GetSelectionCount(), 0);
}

TEST_F(UnknownKindsInEditor, TheKeysAndAWindowEditTheOtherElementsOnly)
{
    const QStringList unknown = UnknownTexts(label);
    ASSERT_EQ(unknown.size(), 2);
    const QString start = label.GetJson().ToJSON();

    mouse.Drag(At(2, 2), At(98, 58));
    EXPECT_EQ(label.GetSelectionCount(), 2);
    Key(Qt::Key_Right, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(label.GetItemsCount(), 6);
    Key(Qt::Key_Delete);
    EXPECT_EQ(label.GetItemsCount(), 4);
    for (int n = 0; n < 3; ++n) {
        Key(Qt::Key_Tab);
        ASSERT_EQ(label.GetSelectionCount(), 1);
        EXPECT_NE(label.Select()->TypeCode(), TZORItemType::Unknown);
    }
    Key(Qt::Key_Delete);
    EXPECT_EQ(label.GetItemsCount(), 3);
    EXPECT_EQ(UnknownTexts(label), unknown);
    EXPECT_EQ(Picture(*editor), PictureReadBack());

    while (label.Undo())
        ;
    EXPECT_EQ(label.GetJson().ToJSON(), start);
}
