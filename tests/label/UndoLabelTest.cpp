// Undo on the label component: every element kind comes back byte for byte, a paste is one step
// that gives back the selection it replaced, a failed load leaves the history alone and a load
// empties it, and the factory places a symbol by library and name.

#include "common/EveryKind.h"
#include "elements/composite/Zor.Vcl.Composite.h"
#include "kit/LabelStreams.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.PrintInfo.h"
#include "rtl/Zor.Stream.h"

#include <QBuffer>

#include <gtest/gtest.h>

using zor::TBinaryWriter;

namespace {

using zor::test::FirstKindCode;
using zor::test::LastKindCode;
using zor::test::WriteFile;

using zor::test::OwnStream;

TZORBaseItem* Create(TZORLabelVCL& label, int32_t code, int64_t x)
{
    // Brackets the add in BeginUpdate/EndUpdate; the tests below take back one Create with one
    // Undo, so each call is expected to leave one history step.
    label.BeginUpdate(true);
    TZORBaseItem* added = label.AddItem(zor::test::NewElement(label, code, x));
    label.EndUpdate();
    return added;
}

TEST(LabelUndo, EveryKindComesBackByteForByte)
{
    TZORLabelVCL label;
    // The indexing below takes FirstKindCode to be 1: saved[0] is the empty label and saved[k] the
    // stream once kind k is added, so undoing kind 3 must give saved[2] and redoing it saved[3].
    std::vector<QByteArray> saved { OwnStream(label) };
    for (int32_t code = FirstKindCode; code <= LastKindCode; ++code) {
        // Each kind gets its own x (kind 3 at 30000), so no two elements stand in the same place.
        Create(label, code, 10000 * code);
        saved.push_back(OwnStream(label));
    }
    // Undo runs from the last kind added back to the first, the reverse of the order above.
    for (int32_t code = LastKindCode; code >= FirstKindCode; --code) {
        ASSERT_TRUE(label.Undo()) << code;
        EXPECT_EQ(OwnStream(label), saved[size_t(code - 1)]) << "undo of kind " << code;
    }
    for (int32_t code = FirstKindCode; code <= LastKindCode; ++code) {
        ASSERT_TRUE(label.Redo()) << code;
        EXPECT_EQ(OwnStream(label), saved[size_t(code)]) << "redo of kind " << code;
    }
}

TEST(LabelUndo, APasteIsOneStepThatGivesBackTheSelectionItReplaced)
{
    TZORLabelVCL label;
    TZORBaseItem* rectangle = Create(label, 6, 0);
    TZORBaseItem* text = Create(label, 10, 5000);
    // The copy holds the rectangle, while the text is the selection the paste replaces.
    label.Select(rectangle);
    label.CopySelection();
    label.Select(text);
    // The text's ID is kept because undoing the paste must select the text again.
    const int32_t textID = text->GetID();
    const QByteArray before = OwnStream(label);
    // Steps are counted before the paste, so a paste made of several history steps fails the check
    // below.
    const int32_t steps = label.UndoHistory().GetStepsCount();

    label.PasteSelection();
    // Three elements: the rectangle, the text and the pasted copy.
    ASSERT_EQ(label.GetItemsCount(), 3);
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps + 1);
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(OwnStream(label), before);
    ASSERT_EQ(label.GetSelectionCount(), 1);
    // Selection indexes start at 1.
    EXPECT_EQ(label.GetSelection(1)->GetID(), textID);
    ASSERT_TRUE(label.Redo());
    EXPECT_EQ(label.GetItemsCount(), 3);
    // After redo the pasted copy, item 3, is selected again.
    EXPECT_TRUE(label.IsSelected(label.GetItem(3)));
}

TEST(LabelUndo, AFailedLoadLeavesTheHistoryAndALoadEmptiesIt)
{
    TZORLabelVCL label;
    Create(label, 2, 0);
    Create(label, 8, 5000);
    QByteArray file = OwnStream(label);
    const QByteArray before = file;
    // Cutting the last 5 bytes leaves a stream that cannot be read whole, so the load throws.
    file.chop(5);
    QBuffer broken(&file);
    broken.open(QIODevice::ReadOnly);
    EXPECT_THROW(label.LoadFromStream(&broken), EZORError);
    EXPECT_EQ(OwnStream(label), before);
    // Still the two steps of the two Create calls, and undo still takes back the second one.
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), 2);
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(label.GetItemsCount(), 1);

    QByteArray whole = before;
    QBuffer good(&whole);
    good.open(QIODevice::ReadOnly);
    // A load that succeeds leaves no history to undo or redo.
    label.LoadFromStream(&good);
    EXPECT_FALSE(label.CanUndo());
    EXPECT_FALSE(label.CanRedo());
}

// A diagram import is one step: undo gives back the elements with the sheet they stood on
// (paper, label, rows and columns, the first label's place) and the layer's defaults.
TEST(LabelUndo, AnImportIsOneStepThatGivesBackTheSheet)
{
    using TImport = bool (*)(TZORBaseLabel&, const QString&);
    // Each case pairs a diagram text with the factory function that imports it.
    const struct {
        const char* Text;
        TImport Import;
    } imports[] = {
        { "flowchart LR\nA[a] --> B[b]", &TZORFactory::LoadMermaid },
        { "sequenceDiagram\nA->>B: hi", &TZORFactory::LoadMermaid },
        { "Vexlane:Gantt:Plan\n-> A a [StartDate:01-03-2024] [EndDate:05-03-2024]", &TZORFactory::LoadGantt },
    };
    for (const auto& c : imports) {
        TZORLabelVCL label;
        // A sheet of 5 columns by 2 rows with its own paper, margin, gap and first row, each of
        // which the import changes and undo must restore.
        TZORMeasure& m = label.Measure();
        m.SetPaperName(QStringLiteral("A5"));
        m.SetWidth(70000);
        m.SetHeight(37000);
        m.SetMarLeft(2000);
        m.SetDiHor(1000);
        m.SetNuHor(5);
        m.SetNuVer(2);
        label.PrintInfo().SetFirstRow(4);
        Create(label, 6, 0);
        const QByteArray before = OwnStream(label);
        const int32_t steps = label.UndoHistory().GetStepsCount();

        ASSERT_TRUE(c.Import(label, QString::fromUtf8(c.Text))) << c.Text;
        const QByteArray imported = OwnStream(label);
        // The import sets the sheet to one column.
        EXPECT_EQ(m.GetNuHor(), 1) << c.Text;
        EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps + 1) << c.Text;
        ASSERT_TRUE(label.Undo()) << c.Text;
        EXPECT_EQ(OwnStream(label), before) << c.Text;
        EXPECT_EQ(m.GetPaperName(), QStringLiteral("A5")) << c.Text;
        EXPECT_EQ(m.GetSize(TZORSizeKind::LabelWidth), 70000) << c.Text;
        EXPECT_EQ(m.GetNuHor(), 5) << c.Text;
        EXPECT_EQ(label.PrintInfo().GetFirstRow(), 4) << c.Text;
        ASSERT_TRUE(label.Redo()) << c.Text;
        EXPECT_EQ(OwnStream(label), imported) << c.Text;
    }
}

// The fixture gives each test its own folder, reached through Path and DirPath.
class LabelSymbols : public zor::test::TempDirTest { };

TEST_F(LabelSymbols, TheFactoryPlacesASymbolByLibraryAndName)
{
    ASSERT_TRUE(WriteFile(Path("pipes.lyp"),
        R"([{"Name":"Valve","ID":"{V1}","Units":"mm","Def":[{"Kind":"Line","Points":[[0,0],[5,5]]}]}])"));
    TZORLabelVCL label;
    label.SetLibraryFolder(DirPath());
    // Clearing the history here leaves the placement as the only step, which the single Undo below
    // takes back.
    label.ClearUndo();
    TZORSymbol* symbol
        = TZORFactory::AddSymbol(label, 12.5f, 4.0f, QStringLiteral("pipes"), QStringLiteral("Valve"));
    ASSERT_NE(symbol, nullptr);
    // 12.5 and 4.0 millimetres become 12500 and 4000 in label units, a factor of 1000.
    EXPECT_EQ(symbol->GetPoint(1), (TZORPto { 12500, 4000 }));
    EXPECT_EQ(symbol->GetSymbolID(), "{V1}");
    // A name the library does not hold gives no symbol and adds no element.
    EXPECT_EQ(TZORFactory::AddSymbol(label, 0, 0, QStringLiteral("pipes"), QStringLiteral("Tap")), nullptr);
    EXPECT_EQ(label.GetItemsCount(), 1);
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(label.GetItemsCount(), 0);
    // Undo removes the placed element and also the symbol it brought into the label.
    EXPECT_EQ(label.GetSymbolsCount(), 0);
}

} // namespace
