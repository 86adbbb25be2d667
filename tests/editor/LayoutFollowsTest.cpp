// Whatever path an edit takes, the editor and an exported page show what the label holds: the
// same pixels as the label saved and read back.

#include "Pointer.h"
#include "ShownEditor.h"
#include "dialogs/Zor.Edtable.h"
#include "editor/Zor.Vcl.Editor.h"
#include "elements/composite/Zor.Vcl.Composite.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Dialogs.h"
#include "kit/LabelStreams.h"
#include "kit/Lengths.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Act.h"
#include "rtl/Zor.Handles.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Props.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace zor;

namespace {

using zor::test::TPointer;

using zor::test::MM;
const QSize EditorSize(640, 480);

// An element kind that lays itself out, made by its creator with content that an edit of its box
// or its text lays out anew, and a change a host makes through its setters.
struct TKind {
    const char* name;
    std::function<TZORBaseItem*(TZORLabelVCL&)> make;
    std::function<void(TZORBaseItem&)> set;
};

template <class T> T& As(TZORBaseItem& item)
{
    return dynamic_cast<T&>(item);
}

const std::vector<TKind>& Kinds()
{
    static const std::vector<TKind> kinds {
        { "text",
            [](TZORLabelVCL& l) {
                TZORText* t = l.AddBaseText(20 * MM, 20 * MM);
                t->SetText(QStringLiteral("Label"));
                t->SetFontHeight(6.0f);
                t->SetPenWidth(0.5f);
                return t;
            },
            [](TZORBaseItem& i) { As<TZORText>(i).SetText(QStringLiteral("A longer label")); } },
        { "paragraph",
            [](TZORLabelVCL& l) {
                TZORParagraph* p = l.AddBaseParagraph(20 * MM, 20 * MM, 35 * MM, 30 * MM);
                p->SetText(QStringLiteral("The quick brown fox jumps over the lazy dog"));
                p->SetPenWidth(0.3f);
                return p;
            },
            [](TZORBaseItem& i) { i.SetBase(2, 85 * MM, 50 * MM); } },
        { "rich text",
            [](TZORLabelVCL& l) {
                TZORRichText* r = l.AddBaseRichText(20 * MM, 20 * MM, 60 * MM, 30 * MM);
                r->SetRichText(QStringLiteral("<B>Bold</B> words and <I>slanted</I> words in a box"));
                r->SetPenWidth(0.3f);
                return r;
            },
            [](TZORBaseItem& i) { i.SetBase(2, 50 * MM, 50 * MM); } },
        { "table",
            [](TZORLabelVCL& l) {
                TZORTable* t = l.AddBaseTable(20 * MM, 20 * MM, 60 * MM, 20 * MM);
                t->SetColumns(2);
                t->GetColumn(1)->Header.Text = QStringLiteral("Item");
                t->GetColumn(2)->Header.Text = QStringLiteral("Price");
                return t;
            },
            [](TZORBaseItem& i) { As<TZORTable>(i).SetHeaderHeight(12.0f); } },
        { "poly text",
            [](TZORLabelVCL& l) {
                TZORPolyText* p = l.AddBasePolyText(20 * MM, 20 * MM);
                TZORDataPoly item;
                item.Text = QStringLiteral("LOT 42");
                item.FontHeight = 5.0f;
                p->AddItem(item);
                return p;
            },
            [](TZORBaseItem& i) {
                auto& p = As<TZORPolyText>(i);
                TZORDataPoly item = *p.GetItem(1);
                item.Text = QStringLiteral("LOT 42 / BATCH 7");
                p.SetItem(1, item);
            } },
        { "dimension",
            [](TZORLabelVCL& l) {
                return l.AddBaseDim(20 * MM, 40 * MM, 60 * MM, 40 * MM, 40 * MM, 30 * MM);
            },
            [](TZORBaseItem& i) { i.SetBase(3, 40 * MM, 20 * MM); } },
        { "flowchart node",
            [](TZORLabelVCL& l) {
                TZORFlow* f = l.AddBaseFlow(20 * MM, 20 * MM, 40 * MM, 20 * MM, TZORFlowType::Process);
                f->SetText(QStringLiteral("Check the order"));
                return f;
            },
            [](TZORBaseItem& i) { As<TZORFlow>(i).SetText(QStringLiteral("Check the order and ship it")); } },
        { "gauge",
            [](TZORLabelVCL& l) {
                TZORLevel* g = l.AddBaseLevel(45 * MM, 40 * MM, 15 * MM);
                g->SetText(QStringLiteral("Tank"));
                g->SetValue(40.0f);
                return g;
            },
            [](TZORBaseItem& i) { As<TZORLevel>(i).SetText(QStringLiteral("Tank 2, north")); } },
    };
    return kinds;
}

class LayoutFollows : public zor::test::TempDirTest {
protected:
    void SetUp() override
    {
        zor::test::TempDirTest::SetUp();
        TAct::Reset();
        Prepare(label);
        editor = zor::test::ShownEditor(label, EditorSize);
        mouse = { &editor->Surface() };
    }
    void TearDown() override
    {
        editor.reset();
        TAct::Reset();
        zor::test::TempDirTest::TearDown();
    }

public:
    static void Prepare(TZORLabelVCL& l)
    {
        l.Measure().SetPaperWidth(120 * MM);
        l.Measure().SetPaperHeight(80 * MM);
        l.Measure().SetWidth(120 * MM);
        l.Measure().SetHeight(80 * MM);
    }

    // The surface pixel of a point in base units.
    QPoint At(int64_t x, int64_t y) const
    {
        const TZOREditorGeometry& g = editor->Surface().G;
        return { g.ScreenMMX(x), g.ScreenMMY(y) };
    }

    QImage Exported(TZORLabelVCL& l, const QString& name)
    {
        TExportOptions o;
        o.kind = TZORExport::PNG;
        o.fileName = Path(name);
        ExportLabel(l, o);
        return QImage(o.fileName).convertToFormat(QImage::Format_ARGB32);
    }

    // The editor right after the edit, and the exported page, equal those of the label saved and
    // read back, shown with the same selection and the same chosen point.
    void ExpectShownAsSaved()
    {
        // Once the event loop runs, as it does after a host's call and between two inputs.
        QCoreApplication::processEvents();
        const QImage shown = editor->Surface().BackImage().convertToFormat(QImage::Format_ARGB32);
        const QImage page = Exported(label, QStringLiteral("edited.png"));
        TZORLabelVCL saved;
        zor::test::LoadBinary(saved, zor::test::SaveBinary(label));
        const int32_t chosenPoint = TAct::fPos1; // lit among the handles
        for (int32_t i = 1; i <= label.GetSelectionCount(); ++i)
            saved.Select(saved.GetItem(label.IndexOfItem(label.GetSelection(i))), true);
        const std::unique_ptr<TZOREditor> other = zor::test::ShownEditor(saved, EditorSize);
        TAct::fPos1 = chosenPoint;
        saved.Refresh();
        QCoreApplication::processEvents();
        const QImage reread = other->Surface().BackImage().convertToFormat(QImage::Format_ARGB32);
        const zor::test::SaveOnFailure keepShown(shown, QStringLiteral("shown"));
        const zor::test::SaveOnFailure keepReread(reread, QStringLiteral("reread"));
        EXPECT_TRUE(shown == reread) << "the editor shows something the label does not hold";
        EXPECT_TRUE(page == Exported(saved, QStringLiteral("saved.png")))
            << "the page exported differs from the saved label's";
    }

    TZORBaseItem& Selected(TZORBaseItem* item)
    {
        label.Select(item);
        return *item;
    }

    // The handle a user drags to make the element larger: its box's lower right corner, or its
    // point lying furthest right and down.
    QPoint GrowHandle() const
    {
        const std::vector<TZORHandle> handles = SelectionHandles(label);
        const TZORHandle* best = nullptr;
        for (const TZORHandle& h : handles) {
            if (h.Kind == hkBar)
                continue;
            if (h.Kind == hkSE)
                return At(h.X, h.Y);
            if (!best || h.X + h.Y > best->X + best->Y)
                best = &h;
        }
        return best ? At(best->X, best->Y) : QPoint();
    }

    void SetOwnText(TZORBaseItem& item)
    {
        const int32_t index = FieldIndex(item, "Text");
        TJsonObject value;
        if (index >= 0) {
            value.SetS("txt", QStringLiteral("Typed into the inspector"));
            label.UpdateProp(uint8_t(TZORInsProp::Text), int(TZORInsRow::Field), 0, index, value);
            return;
        }
        // No text of its own: the inspector widens it by the x of its second point.
        value.SetF("ext", double(item.GetPoint(2).X) / MM + 15.0);
        label.UpdateProp(uint8_t(TZORInsProp::Float), int(TZORInsRow::Point), 0, 3, value);
    }

    void ShiftRight(int times)
    {
        for (int i = 0; i < times; ++i)
            mouse.Key(Qt::Key_Right, Qt::ShiftModifier);
    }

    TZORLabelVCL label;
    std::unique_ptr<TZOREditor> editor;
    TPointer mouse { nullptr };
};

} // namespace

// Each path an edit takes, on every kind that keeps a layout: a host's creator and setters, a
// handle dragged in the editor, keyboard resizing, the inspector, undo and redo, and paste.
TEST_F(LayoutFollows, EveryEditShowsWhatTheLabelHolds)
{
    using TPath = std::function<void(LayoutFollows&, TZORBaseItem&, const TKind&)>;
    const struct {
        const char* name;
        TPath edit;
    } paths[] = {
        { "creator", [](LayoutFollows&, TZORBaseItem&, const TKind&) {} },
        { "setter", [](LayoutFollows&, TZORBaseItem& i, const TKind& k) { k.set(i); } },
        { "handle drag",
            [](LayoutFollows& f, TZORBaseItem& i, const TKind&) {
                f.Selected(&i);
                const QPoint from = f.GrowHandle();
                f.mouse.Drag(from, from + QPoint(60, 25));
            } },
        { "keyboard resize",
            [](LayoutFollows& f, TZORBaseItem& i, const TKind&) {
                f.Selected(&i);
                f.ShiftRight(4);
            } },
        { "inspector",
            [](LayoutFollows& f, TZORBaseItem& i, const TKind&) { f.SetOwnText(f.Selected(&i)); } },
        { "undo",
            [](LayoutFollows& f, TZORBaseItem& i, const TKind&) {
                f.label.ClearUndo();
                f.SetOwnText(f.Selected(&i));
                ASSERT_TRUE(f.label.Undo());
            } },
        { "redo",
            [](LayoutFollows& f, TZORBaseItem& i, const TKind&) {
                f.label.ClearUndo();
                f.SetOwnText(f.Selected(&i));
                ASSERT_TRUE(f.label.Undo());
                ASSERT_TRUE(f.label.Redo());
            } },
        { "paste",
            [](LayoutFollows& f, TZORBaseItem& i, const TKind& k) {
                f.Selected(&i);
                k.set(i);
                f.label.CopySelection();
                f.label.DeleteSelection();
                f.label.PasteSelection();
            } },
    };
    for (const TKind& kind : Kinds())
        for (const auto& path : paths) {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << path.name);
            label.Clear({ TZORClear::Items }, true);
            TAct::Reset();
            TZORBaseItem* item = kind.make(label);
            ASSERT_NE(item, nullptr);
            path.edit(*this, *item, kind);
            ExpectShownAsSaved();
        }
}

// The table's column editor writes into the table as it goes: a new header shows at once.
TEST_F(LayoutFollows, TheColumnEditorsHeadersShowAtOnce)
{
    // The table has no data set: the editor says so, and the user goes on.
    zor::test::TScriptedDialogs dialogs;
    TZORBaseItem* table = Kinds()[3].make(label);
    label.Select(table);
    TfEdTable form;
    form.Ini(label);
    form.findChild<QListWidget*>()->setCurrentRow(1);
    QLineEdit* header = form.findChild<QLineEdit*>(QStringLiteral("edHeaderText"));
    ASSERT_NE(header, nullptr);
    header->selectAll();
    QTest::keyClicks(header, QStringLiteral("Amount due"));
    ASSERT_EQ(dynamic_cast<TZORTable&>(*table).GetColumn(2)->Header.Text, QStringLiteral("Amount due"));
    ExpectShownAsSaved();
}

// Imports lay out what they make as they make it.
TEST_F(LayoutFollows, ImportsShowWhatTheyMade)
{
    ASSERT_TRUE(TZORFactory::LoadMermaid(label,
        QStringLiteral(
            "flowchart LR\n  A[Order received] --> B{In stock?}\n  B --> C[Ship the order today]\n")));
    ExpectShownAsSaved();
}

// A host that changes a dimension style's members in place, and has the views show the label
// anew as after a change of its layers: the dimensions are laid out in the new look.
TEST_F(LayoutFollows, ADimensionFollowsItsStyleAsAHostChangesIt)
{
    Kinds()[5].make(label);
    ExpectShownAsSaved();
    TZORDimStyle& style = *label.GetActiveDimStyle();
    style.SetFontHeight(7.0f);
    style.fBold = true;
    label.Refresh();
    ExpectShownAsSaved();
}
