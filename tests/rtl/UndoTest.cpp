// Undo and redo of the label model: a run of mixed edits undone and redone, each step back to
// the saved form byte for byte; the selection by ID; a failed read that leaves no step; the
// history's bounds; and the events the model fires for its host.

#include "ErrorOf.h"
#include "KindStubs.h"
#include "ModelFixture.h"
#include "kit/TempDir.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Props.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Symbol.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using zor::TAlphaColor;
using zor::TBinaryReader;
using zor::TBinaryWriter;

namespace {

using namespace zor::test;

// A library of two symbols in the Pipes category, written to pipes.lyp in the temporary folder by
// the fixture. The tests find symbols by file name, with or without ".lyp", and by symbol name in
// any case, for example "valve" or "PUMP".
constexpr const char* ValveLibrary
    = R"([{"Name":"Valve","Category":"Pipes","ID":"{V1}","Def":[{"Kind":"Line","Points":[[0,0],[5,5]]}]},)"
      R"({"Name":"Pump","Category":"Pipes","ID":"{P1}","Def":[{"Kind":"Circle","Center":[0,0],"Radius":3}]}])";

// The line and figure kinds, and library symbols.
class TUndoLabel : public TKindLabel {
public:
    // Symbols are built here and every other code goes to TKindLabel, so pasted, read or undone
    // symbol records can be turned back into elements.
    std::unique_ptr<TZORBaseItem> NewItem(int32_t code, bool aPreview) override
    {
        if (code == zor::Ord(TZORItemType::Symbol))
            return std::make_unique<TStub<TZORBaseSymbol>>(this, aPreview);
        return TKindLabel::NewItem(code, aPreview);
    }
};

// Selection indices run from 1 to GetSelectionCount. IDs, not pointers, are compared across undo
// and redo.
std::vector<int32_t> SelectedIDs(const TZORBaseLabel& label)
{
    std::vector<int32_t> ids;
    for (int32_t i = 1; i <= label.GetSelectionCount(); ++i)
        ids.push_back(label.GetSelection(i)->GetID());
    return ids;
}

// An element of the kind with the points, entered as the tools enter one: in an update bracket.
TZORBaseItem* Create(TZORBaseLabel& label, TZORItemType kind, std::initializer_list<TZORPto> points)
{
    // The update bracket makes the creation one undo step, as a drawing tool's would be.
    label.BeginUpdate(true);
    std::unique_ptr<TZORBaseItem> item = label.NewItem(zor::Ord(kind), false);
    SetPoints(*item, points);
    TZORBaseItem* added = label.AddItem(std::move(item));
    label.EndUpdate();
    return added;
}

// The model's side of a paste: the copy buffer read in a paste bracket, in a read transaction.
void Paste(TZORBaseLabel& label)
{
    // The TZORUndoStep keeps the whole paste one step. The read transaction puts the label back if
    // a record fails, as the failed-read test checks.
    const TZORUndoStep step(label);
    label.ReadTransaction([&] {
        label.Clear({ TZORClear::Selection }, false);
        TBinaryReader r(label.GetCopyBuffer());
        label.BeginRead(true);
        // The copy buffer is a record count followed by that many records. A record of no known
        // kind makes ReadItem return false, and the throw rolls the transaction back.
        const int32_t count = r.ReadInt32();
        for (int32_t i = 0; i < count; ++i)
            if (!label.ReadItem(r, ZORFileVersion, TZORReadType::Paste))
                throw zor::Error(QStringLiteral("UnknownItemType"));
        label.EndRead(false);
    });
}

// Wraps an edit in one update bracket, so the edit is one step.
template <class F> void Bracket(TZORBaseLabel& label, F edit)
{
    label.BeginUpdate(true);
    edit();
    label.EndUpdate();
}

TZORBaseItem* ItemByID(const TZORBaseLabel& label, int32_t id)
{
    // A missing ID fails the running test but still returns null, so the caller decides whether to
    // go on.
    TZORBaseItem* item = label.SearchItem(id);
    EXPECT_NE(item, nullptr) << "no element " << id;
    return item;
}

// An edit, and what the user selects before it (not a step of its own: the selection is part
// of the edit's step).
struct TEdit {
    const char* name;
    // Runs the edit itself; whatever it changes, including the selection, must form exactly one
    // step.
    std::function<void(TUndoLabel&)> run;
    // Optional selection made before the edit; it is no step of its own and is folded into the
    // edit's step.
    std::function<void(TUndoLabel&)> select = nullptr;
};

// Twenty edits of every sort; elements are reached by ID, as a view would after an undo.
const std::vector<TEdit>& MixedEdits()
{
    // Built once and returned by reference, so every test and every index into it sees the same
    // twenty edits in the same order.
    static const std::vector<TEdit> edits {
        { "create a rectangle",
            [](TUndoLabel& l) {
                Create(l, TZORItemType::Rectangle, { { 1000, 1000 }, { 11000, 6000 } });
            } },
        { "create a line",
            [](TUndoLabel& l) {
                Create(l, TZORItemType::Line, { { 0, 20000 }, { 30000, 25000 } });
            } },
        { "pen width of the selected rectangle",
            [](TUndoLabel& l) { Bracket(l, [&] { l.GetSelection(1)->SetPenWidth(0.7f); }); },
            [](TUndoLabel& l) { l.Select(ItemByID(l, 1)); } },
        { "move the rectangle by its points",
            [](TUndoLabel& l) {
                Bracket(l, [&] {
                    TZORBaseItem* r = ItemByID(l, 1);
                    // Both corners move, so the rectangle shifts by (2000, 3000) without changing
                    // size. Update is called after the point changes.
                    r->SetBase(1, 3000, 4000);
                    r->SetBase(2, 13000, 9000);
                    r->Update();
                });
            } },
        { "resize the rectangle",
            [](TUndoLabel& l) { Bracket(l, [&] { ItemByID(l, 1)->SetBase(2, 40000, 30000); }); } },
        { "a drag of three moves",
            [](TUndoLabel& l) {
                // BeginUndoStep and EndUndoStep wrap three brackets into one step, so a single
                // undo takes the line back from the third move to where it was before the first.
                l.BeginUndoStep();
                for (int step = 1; step <= 3; ++step)
                    Bracket(l, [&] { ItemByID(l, 2)->SetBase(2, 30000 + step * 1000, 25000); });
                l.EndUndoStep();
            } },
        { "colour and fill",
            [](TUndoLabel& l) {
                Bracket(l, [&] {
                    // Filling and the background colour belong to two-dimensional items, hence the
                    // cast; ID 1 is the rectangle created first.
                    auto* r = dynamic_cast<TZOR2DItem*>(ItemByID(l, 1));
                    r->SetFilled(true);
                    r->SetBackColor(TAlphaColor { 0x8000FF00 });
                    r->SetColor(TAlphaColor { 0xFF123456 });
                });
            } },
        { "add a layer", [](TUndoLabel& l) { Bracket(l, [&] { l.AddLayer(QStringLiteral("Notes")); }); } },
        { "make it active", [](TUndoLabel& l) { Bracket(l, [&] { l.SetActiveLayer(3); }); } },
        { "create a circle on it",
            [](TUndoLabel& l) {
                Create(l, TZORItemType::Circle, { { 50000, 50000 }, { 60000, 60000 } });
            } },
        { "copy the rectangle and paste it",
            [](TUndoLabel& l) {
                // The copy and the paste are one step. The paste reads the rectangle selected just
                // before as a new element.
                l.CopySelection();
                Paste(l);
            },
            [](TUndoLabel& l) { l.Select(ItemByID(l, 1)); } },
        { "delete the selection (the pasted copy)", [](TUndoLabel& l) { l.DeleteSelection(); } },
        { "paste again", [](TUndoLabel& l) { Paste(l); } },
        { "create a polyline",
            [](TUndoLabel& l) {
                Create(l, TZORItemType::PolyLine,
                    { { 0, 0 }, { 5000, 9000 }, { 12000, 1000 }, { 20000, 7000 } });
            } },
        { "delete the line", [](TUndoLabel& l) { Bracket(l, [&] { l.DeleteItem(ItemByID(l, 2)); }); } },
        { "paper width", [](TUndoLabel& l) { Bracket(l, [&] { l.Measure().SetWidth(75000); }); } },
        { "a symbol by name",
            [](TUndoLabel& l) {
                // Lowercase names find "Valve" in pipes.lyp through the library folder set in
                // SetUp.
                l.AddSymbol(20.0, 15.5, QStringLiteral("pipes"), QStringLiteral("valve"));
            } },
        { "units, outside any bracket", [](TUndoLabel& l) { l.SetUnits(TZORUnits::Centimetre); } },
        { "delete the new layer", [](TUndoLabel& l) { Bracket(l, [&] { l.DeleteLayer(3); }); } },
        { "delete two selected", [](TUndoLabel& l) { l.DeleteSelection(); },
            [](TUndoLabel& l) {
                l.Select(ItemByID(l, 1));
                l.Select(ItemByID(l, 5), true);
            } },
    };
    return edits;
}

class UndoHistory : public TempDirTest {
protected:
    // The library file is written and the folder set before the history is cleared, so no test
    // starts with setup steps to undo.
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(WriteFile(Path("pipes.lyp"), ValveLibrary));
        label.SetLibraryFolder(DirPath());
        label.ClearUndo();
    }

    TUndoLabel label;
};

TEST_F(UndoHistory, TwentyMixedEditsUndoAndRedoToTheSavedFormOfEachStep)
{
    // saved[k]: the label after edit k; selected[k]: the selection edit k starts from and
    // ends with.
    std::vector<QByteArray> saved { SaveBinary(label) };
    // The pair holds the IDs selected before and after each edit; entry 0 is a placeholder for the
    // start.
    std::vector<std::pair<std::vector<int32_t>, std::vector<int32_t>>> selected { {} };
    for (const TEdit& edit : MixedEdits()) {
        if (edit.select)
            edit.select(label);
        const std::vector<int32_t> before = SelectedIDs(label);
        edit.run(label);
        saved.push_back(SaveBinary(label));
        selected.emplace_back(before, SelectedIDs(label));
        // An edit that left the saved bytes unchanged would make its undo check meaningless, so
        // each edit must change them.
        ASSERT_NE(saved.back(), saved[saved.size() - 2]) << edit.name << " changed nothing";
    }
    ASSERT_EQ(MixedEdits().size(), 20u);

    // Undoing edit k must give back the bytes saved before it and the selection it started from.
    for (size_t k = MixedEdits().size(); k > 0; --k) {
        ASSERT_TRUE(label.Undo()) << MixedEdits()[k - 1].name;
        EXPECT_EQ(SaveBinary(label), saved[k - 1]) << "undo of " << MixedEdits()[k - 1].name;
        EXPECT_EQ(SelectedIDs(label), selected[k].first) << "undo of " << MixedEdits()[k - 1].name;
    }
    EXPECT_FALSE(label.CanUndo());
    EXPECT_FALSE(label.Undo());
    // Redoing edit k must give back its saved bytes and the selection it ended with.
    for (size_t k = 1; k <= MixedEdits().size(); ++k) {
        ASSERT_TRUE(label.Redo()) << MixedEdits()[k - 1].name;
        EXPECT_EQ(SaveBinary(label), saved[k]) << "redo of " << MixedEdits()[k - 1].name;
        EXPECT_EQ(SelectedIDs(label), selected[k].second) << "redo of " << MixedEdits()[k - 1].name;
    }
    EXPECT_FALSE(label.CanRedo());
    EXPECT_FALSE(label.Redo());
}

TEST_F(UndoHistory, EachEditIsOneStep)
{
    int32_t steps = 0;
    for (const TEdit& edit : MixedEdits()) {
        if (edit.select)
            edit.select(label);
        // The units change has no bracket, so the count is only checked after the next edit, which
        // must have folded it into a step of its own.
        edit.run(label);
        // A change outside any bracket becomes a step when the next one begins or at Undo.
        if (std::string(edit.name).find("outside") == std::string::npos)
            EXPECT_EQ(label.UndoHistory().GetStepsCount(), ++steps) << edit.name;
        else
            ++steps;
    }
}

// Two elements are made and selected b first, then a third layer is made active; the selection and
// the layer are then deleted.
TEST_F(UndoHistory, UndoPutsBackSelectionLayersAndIDsAndTellsTheViewsOnce)
{
    TZORBaseItem* a = Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 1000, 1000 } });
    TZORBaseItem* b = Create(label, TZORItemType::Circle, { { 0, 0 }, { 2000, 2000 } });
    Bracket(label, [&] { label.AddLayer(QStringLiteral("Third")); });
    Bracket(label, [&] { label.SetActiveLayer(3); });
    label.Select(b);
    label.Select(a, true);
    const int32_t idA = a->GetID(), idB = b->GetID();
    label.DeleteSelection();
    Bracket(label, [&] { label.DeleteLayer(3); });
    ASSERT_EQ(label.GetItemsCount(), 0);

    // Attached only after the edits, so the recorder sees nothing but the two undos.
    TRecorder views;
    label.Attach(&views);
    ASSERT_TRUE(label.Undo());
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(label.GetLayersCount(), 3);
    EXPECT_EQ(label.GetActiveLayerIndex(), 3);
    ASSERT_EQ(label.GetItemsCount(), 2);
    EXPECT_EQ(label.GetItem(1)->GetID(), idA);
    EXPECT_EQ(label.GetItem(2)->GetID(), idB);
    // The restored selection keeps its order, b before a, and its elements are marked Selected.
    EXPECT_EQ(SelectedIDs(label), (std::vector<int32_t> { idB, idA }));
    EXPECT_TRUE(label.GetSelection(1)->GetItemState() == TZORItemState::Selected);
    // Two undos, each told once: settings, redraw, units and selection.
    const std::vector<TZRChange> once { TZRChange::Settings, TZRChange::Redraw, TZRChange::Units,
        TZRChange::Selection };
    std::vector<TZRChange> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    // Each undo must notify the views exactly once for each of the four changes, in this order.
    EXPECT_EQ(views.changes, twice);
    label.Detach(&views);
}

TEST_F(UndoHistory, AnEditAfterUndoDropsTheRedoBranch)
{
    Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 1000, 1000 } });
    Create(label, TZORItemType::Line, { { 0, 0 }, { 1000, 1000 } });
    ASSERT_TRUE(label.Undo());
    EXPECT_TRUE(label.CanRedo());
    // A new edit after an undo drops the redo branch. The circle takes index 2, and the ID 2 that
    // the undone line had.
    Create(label, TZORItemType::Circle, { { 0, 0 }, { 1000, 1000 } });
    EXPECT_FALSE(label.CanRedo());
    EXPECT_EQ(label.GetItem(2)->TypeCode(), TZORItemType::Circle);
    // The ID the undone line had is free again.
    EXPECT_EQ(label.GetItem(2)->GetID(), 2);
    ASSERT_TRUE(label.Undo());
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(label.GetItemsCount(), 0);
}

// The label counts as modified exactly when it differs from what was last saved, whichever way
// undo and redo brought it there.
TEST(UndoSaved, UndoAndRedoBackToTheSavedStateLeaveTheLabelUnmodified)
{
    struct TCase {
        const char* name;
        std::function<void(TUndoLabel&)> after; // what follows two edits, a save and a third edit
        bool modified;
        bool loose = false; // a change with no step of its own comes just before the save
    };
    // Each rectangle is offset by i × 1000 µm, so the states after edits 0, 1, 2 and 9 all differ.
    const auto edit = [](TUndoLabel& l, int i) {
        Create(l, TZORItemType::Rectangle, { { i * 1000, 0 }, { i * 1000 + 500, 500 } });
    };
    const TCase cases[] {
        { "undo to the save", [](TUndoLabel& l) { l.Undo(); }, false },
        { "undo past the save", [](TUndoLabel& l) { l.Undo(), l.Undo(); }, true },
        { "past it and redone back", [](TUndoLabel& l) { l.Undo(), l.Undo(), l.Redo(); }, false },
        { "redone beyond it", [](TUndoLabel& l) { l.Undo(), l.Redo(); }, true },
        { "an edit drops the saved state from the redo branch",
            [&](TUndoLabel& l) { l.Undo(), l.Undo(), edit(l, 9), l.Undo(), l.Redo(); }, true },
        { "a change with no step of its own before the save", [](TUndoLabel& l) { l.Undo(); }, false, true },
    };
    for (const TCase& c : cases) {
        TUndoLabel label;
        label.ClearUndo();
        edit(label, 0);
        edit(label, 1);
        if (c.loose)
            label.GetItem(1)->SetPenWidth(2.5f); // outside any bracket
        // The save point lies after two edits. The third edit makes the label modified again
        // before each case's steps run.
        label.SetModified(false);
        const QByteArray saved = SaveBinary(label);
        edit(label, 2);
        ASSERT_TRUE(label.GetModified()) << c.name;
        c.after(label);
        EXPECT_EQ(label.GetModified(), c.modified) << c.name;
        // Unmodified must mean byte-identical to the saved form, not only a cleared flag.
        if (!c.modified) {
            EXPECT_EQ(SaveBinary(label), saved) << c.name;
        }
    }
    // The history's limits drop the saved state: no undo leads back to it.
    TUndoLabel label;
    label.ClearUndo();
    // With two steps at most, the third edit pushes out the oldest step, and the saved empty start
    // with it; every undo that still succeeds leaves the label modified.
    label.UndoHistory().SetLimits(2, TZORUndo::DefaultMaxBytes);
    label.SetModified(false);
    for (int i = 0; i < 3; ++i)
        edit(label, i);
    while (label.Undo())
        EXPECT_TRUE(label.GetModified());
}

TEST_F(UndoHistory, AChangeOutsideAnyBracketIsUndoneOnItsOwn)
{
    Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 1000, 1000 } });
    const QByteArray afterCreate = SaveBinary(label);
    // The pen width changes with no bracket open, so Undo first records it as a step of its own
    // and then undoes just that step.
    label.GetItem(1)->SetPenWidth(2.5f); // no bracket
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(SaveBinary(label), afterCreate);
    ASSERT_TRUE(label.Redo());
    EXPECT_FLOAT_EQ(label.GetItem(1)->GetPenWidth(), 2.5f);
}

TEST_F(UndoHistory, NoStepWhileABracketIsOpenAndNoneForNothingChanged)
{
    Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 1000, 1000 } });
    // Undo is refused while an undo step or an update bracket is open, and the refusal adds no
    // step.
    label.BeginUndoStep();
    EXPECT_FALSE(label.Undo());
    label.EndUndoStep();
    label.BeginUpdate(true);
    EXPECT_FALSE(label.Undo());
    label.EndUpdate();
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), 1);
    // An unmatched end changes nothing.
    label.EndUndoStep();
    EXPECT_TRUE(label.Undo());
}

TEST_F(UndoHistory, AFailedReadRecordsNothing)
{
    Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 1000, 1000 } });
    const QByteArray before = SaveBinary(label);
    // A paste whose second record is of no kind: the first was already in the label.
    QByteArray buffer;
    {
        // The count is 2 and the rectangle's own record comes first. The value 99 then stands
        // where the second record starts; it lies outside the kind codes 1 to 29, so that record
        // cannot be read.
        TBinaryWriter w(&buffer);
        w.WriteInt32(2);
        label.GetItem(1)->Write(w);
        w.WriteInt32(99);
    }
    struct TRead {
        const char* name;
        std::function<void()> read;
    };
    const std::vector<TRead> reads {
        { "a paste",
            [&] {
                const TZORUndoStep step(label);
                label.ReadTransaction([&] {
                    TBinaryReader r(buffer);
                    label.BeginRead(true);
                    const int32_t count = r.ReadInt32();
                    for (int32_t i = 0; i < count; ++i)
                        if (!label.ReadItem(r, ZORFileVersion, TZORReadType::Paste))
                            throw zor::Error(QStringLiteral("UnknownItemType"));
                    label.EndRead(false);
                });
            } },
        { "an element in an update bracket",
            [&] {
                label.ReadTransaction([&] {
                    // Skipping the four-byte count leaves the rectangle's record at the start.
                    // ReadInt64 then reads past the end inside the bracket and throws.
                    TBinaryReader r(buffer.mid(4));
                    label.BeginUpdate(true);
                    label.ReadItem(r, ZORFileVersion, TZORReadType::Load);
                    r.ReadInt64(); // past the end
                    label.EndUpdate();
                });
            } },
        { "a load",
            [&] {
                // Three bytes are chopped so that ReadLabel fails partway through a whole label.
                QByteArray file = SaveBinary(label);
                file.chop(3);
                label.ReadTransaction([&] {
                    TBinaryReader r(file);
                    label.BeginRead(false);
                    label.ReadLabel(r);
                    label.EndRead(true);
                });
            } },
    };
    for (const TRead& read : reads) {
        // Each read must throw, and afterwards the label's bytes, its step count and its position
        // must all be as they were before it.
        EXPECT_THROW(read.read(), std::exception) << read.name;
        EXPECT_EQ(SaveBinary(label), before) << read.name;
        EXPECT_EQ(label.UndoHistory().GetStepsCount(), 1) << read.name;
        EXPECT_EQ(label.UndoHistory().GetPosition(), 1) << read.name;
    }
    // The next edit and its undo still work from the label as it is.
    Create(label, TZORItemType::Line, { { 0, 0 }, { 1000, 1000 } });
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(SaveBinary(label), before);
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(label.GetItemsCount(), 0);
}

TEST_F(UndoHistory, ALoadEmptiesTheHistory)
{
    Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 1000, 1000 } });
    const QByteArray file = SaveBinary(label);
    Create(label, TZORItemType::Line, { { 0, 0 }, { 1000, 1000 } });
    // A second label with a history of its own. Loading a whole file with EndRead(true) must clear
    // that history and bring in both elements.
    TUndoLabel other;
    other.SetLibraryFolder(DirPath());
    Create(other, TZORItemType::Line, { { 0, 0 }, { 1000, 1000 } });
    ASSERT_TRUE(other.CanUndo());
    other.ReadTransaction([&] {
        TBinaryReader r(file);
        other.BeginRead(false);
        other.ReadLabel(r);
        other.EndRead(true);
    });
    EXPECT_FALSE(other.CanUndo());
    EXPECT_FALSE(other.Undo());
    EXPECT_EQ(other.GetItemsCount(), 2);
}

TEST(UndoBounds, TheOldestStepsGoFirst)
{
    struct TCase {
        const char* name;
        int32_t maxSteps;
        int64_t maxBytes;
        int32_t kept;
    };
    // The label's stream is 389 bytes and 71 more for each rectangle: after the eighth, the
    // last two steps and their start hold 815 + 886 + 957 bytes, three would hold 3402.
    const TCase cases[] {
        { "five steps at most", 5, TZORUndo::DefaultMaxBytes, 5 },
        { "a byte budget", 100, 3000, 2 },
        { "the newest step stays whatever its size", 100, 10, 1 },
    };
    for (const TCase& c : cases) {
        TUndoLabel label;
        label.ClearUndo();
        label.UndoHistory().SetLimits(c.maxSteps, c.maxBytes);
        std::vector<QByteArray> saved { SaveBinary(label) };
        for (int i = 0; i < 8; ++i) {
            Create(label, TZORItemType::Rectangle, { { i * 1000, 0 }, { i * 1000 + 500, 500 } });
            saved.push_back(SaveBinary(label));
        }
        EXPECT_EQ(label.UndoHistory().GetStepsCount(), c.kept) << c.name;
        // The byte total is only checked where the budget is below the default and more than one
        // step is kept; the third case keeps its newest step even though that step exceeds 10
        // bytes.
        if (c.maxBytes < TZORUndo::DefaultMaxBytes && c.kept > 1) {
            EXPECT_LE(label.UndoHistory().GetBytes(), c.maxBytes) << c.name;
        }
        for (int32_t k = 0; k < c.kept; ++k)
            ASSERT_TRUE(label.Undo()) << c.name;
        EXPECT_FALSE(label.Undo()) << c.name;
        // After undoing every kept step the label is back to the state before them: keeping 5
        // lands on saved[3], the label with three rectangles.
        EXPECT_EQ(SaveBinary(label), saved[size_t(8 - c.kept)]) << c.name;
    }
}

TEST(UndoBounds, StatesSharedByNeighbouringStepsCountOnce)
{
    TUndoLabel label;
    label.ClearUndo();
    const QByteArray empty = SaveBinary(label);
    Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 500, 500 } });
    const QByteArray one = SaveBinary(label);
    Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 500, 500 } });
    const QByteArray two = SaveBinary(label);
    ASSERT_EQ(label.UndoHistory().GetStepsCount(), 2);
    // The start, the label after one and after two: each step's before is its neighbour's after.
    EXPECT_EQ(label.UndoHistory().GetBytes(), empty.size() + one.size() + two.size());
}

// --- Runs of edits ---

// The history alone, on states that are a letter each: "a>b R" pushes the edit from a to b in
// run R (no run after the letters: none), "seal", "undo", "redo" and "saved" do as named.
TEST(UndoRuns, EditsOfOneRunInARowAreOneStep)
{
    const struct {
        const char* name;
        std::vector<const char*> ops;
        int32_t steps;
        const char* undone; // the state an undo of the newest step goes back to; "" for none
    } table[] = {
        { "the keystrokes of one value", { "a>b R", "b>c R", "c>d R" }, 1, "a" },
        { "another run is another step", { "a>b R", "b>c S" }, 2, "b" },
        { "a step of no run between", { "a>b R", "b>c", "c>d R" }, 3, "c" },
        { "a step that changes nothing does not end the run", { "a>b R", "b>b", "c>d R" }, 2, "c" },
        { "a seal ends the run", { "a>b R", "seal", "b>c R" }, 2, "b" },
        { "undo and redo end the run", { "a>b R", "undo", "redo", "b>c R" }, 2, "b" },
        { "the saved state is kept", { "a>b R", "saved", "b>c R" }, 2, "b" },
        { "an edit from elsewhere is a step", { "a>b R", "c>d R" }, 2, "c" },
        { "typed and taken back leaves no step", { "a>b R", "b>c R", "c>a R" }, 0, "" },
        { "without a run every edit is a step", { "a>b", "b>c", "c>d" }, 3, "c" },
    };
    // One-byte states stand for whole labels, so the history's merging rules can be checked on
    // their own, away from any label.
    const auto state = [](char c) {
        TZORUndoState s;
        s.bytes = QByteArray(1, c);
        return s;
    };
    for (const auto& row : table) {
        TZORUndo undo;
        undo.Reset(state('a'));
        // In "a>b R" the characters at indices 0 and 2 are the states before and after, and
        // everything from index 4 on is the run name; a shorter op has no run.
        for (const std::string op : row.ops) {
            if (op == "seal")
                undo.Seal();
            else if (op == "undo")
                undo.Undo();
            else if (op == "redo")
                undo.Redo();
            else if (op == "saved")
                undo.MarkSaved();
            else
                undo.Push(
                    state(op[0]), state(op[2]), QString::fromStdString(op.size() > 4 ? op.substr(4) : ""));
        }
        EXPECT_EQ(undo.GetStepsCount(), row.steps) << row.name;
        // Undo returns the state to go back to, or null when there is no step; null is compared as
        // an empty byte array, matching "".
        const TZORUndoState* back = undo.Undo();
        EXPECT_EQ(back ? back->bytes : QByteArray(), QByteArray(row.undone)) << row.name;
    }
}

// UpdateProp, as the inspector sends each keystroke: a value typed into one slot of one
// selection is one step, until the run ends.
TEST_F(UndoHistory, KeystrokesTypingOneValueIntoASlotAreOneStep)
{
    TZORBaseItem* a = Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 10000, 5000 } });
    TZORBaseItem* b = Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 20000, 5000 } });
    const int32_t idA = a->GetID();
    const int32_t idB = b->GetID();
    // Sends a float value under "ext" the way the inspector does, for a row kind and a slot
    // position.
    const auto send = [&](int32_t kind, int32_t pos, double v) {
        zor::TJsonObject value;
        value.SetF("ext", v);
        label.UpdateProp(uint8_t(TZORInsProp::Float), kind, 0, pos, value);
    };
    const auto penWidth = [&](double v) {
        // The slot is the PenWidth field's index among the fields of the current selection.
        send(int32_t(TZORInsRow::Field), zor::FieldIndex(*label.Select(), "PenWidth"), v);
    };
    const auto selectOnly = [&](std::initializer_list<int32_t> ids) {
        label.UnSelectAll();
        for (const int32_t id : ids)
            label.Select(ItemByID(label, id), true);
    };
    const struct {
        const char* name;
        // Runs between typing "1" and typing "15". Whatever it does either keeps the run open or
        // closes it, which sets how many steps the three keystrokes end up as.
        std::function<void()> between; // after typing "1", before "15" and "150"
        int32_t steps;
    } table[] = {
        { "nothing between", [] {}, 1 },
        { "the run ended", [&] { label.EndUndoRun(); }, 2 },
        { "another slot", [&] { send(int32_t(TZORInsRow::Point), 1, 3.0); }, 3 },
        { "another selection",
            [&] {
                selectOnly({ idA, idB });
            },
            2 },
        { "a host's change outside any bracket", [&] { ItemByID(label, idB)->SetPenWidth(2.0f); }, 3 },
        { "undo and redo",
            [&] {
                label.Undo();
                label.Redo();
            },
            2 },
        { "a save", [&] { label.SetModified(false); }, 2 },
    };
    for (const auto& row : table) {
        selectOnly({ idA });
        const float before = ItemByID(label, idA)->GetPenWidth();
        // The history is cleared after the rectangle is selected and its width noted, so the count
        // covers only this row's keystrokes.
        label.ClearUndo();
        penWidth(1);
        row.between();
        penWidth(15);
        penWidth(150);
        EXPECT_EQ(label.UndoHistory().GetStepsCount(), row.steps) << row.name;
        EXPECT_FLOAT_EQ(ItemByID(label, idA)->GetPenWidth(), 150.0f) << row.name;
        // When all the typing is one step, a single undo must restore the width from before the
        // first keystroke.
        if (row.steps == 1) {
            ASSERT_TRUE(label.Undo());
            EXPECT_FLOAT_EQ(ItemByID(label, idA)->GetPenWidth(), before) << "back in one step";
        }
        // The width is put back so the next row starts from the same value.
        ItemByID(label, idA)->SetPenWidth(before);
    }
    // A value typed and taken back leaves nothing to undo.
    selectOnly({ idA });
    label.ClearUndo();
    const float before = ItemByID(label, idA)->GetPenWidth();
    // Typing 1 and then the old width brings the label back to where it was, so the run leaves no
    // step at all.
    penWidth(1);
    penWidth(before);
    EXPECT_FALSE(label.CanUndo());
}

// --- Events ---

struct TEvents {
    // One (canUndo, canRedo) pair for each availability event fired.
    std::vector<std::tuple<bool, bool>> undoRedo;
    QStringList info;
    QStringList symFiles;
    // Counts label rotation events.
    int rotations = 0;
};

void Listen(TZORBaseLabel& label, TEvents& events)
{
    // The handler also checks that the event comes from the label it was attached to.
    label.OnUndoRedoEvent = [&events, &label](TZORBaseLabel& sender, bool canUndo, bool canRedo) {
        EXPECT_EQ(&sender, &label);
        events.undoRedo.emplace_back(canUndo, canRedo);
    };
    label.OnInfoMsg = [&events](TZORBaseLabel&, const QString& message) { events.info << message; };
    label.OnLabelRotate = [&events](TZORBaseLabel&) { ++events.rotations; };
}

// A run given to an update bracket belongs to the step the bracket opens: brackets of one run
// in a row are one step, until the run ends; inside a step opened without it the run is not
// the step's, and each such step is one of its own.
TEST_F(UndoHistory, ABracketsRunIsTheRunOfTheStepItOpens)
{
    TZORBaseItem* box = Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 10000, 5000 } });
    const int32_t id = box->GetID();
    const auto widen = [&](float width, bool inStep) {
        // A step opened only for the inStep rows has no run of its own, so the bracket's run
        // "widen" does not join steps across widens.
        std::optional<TZORUndoStep> step;
        if (inStep)
            step.emplace(label);
        const TZORUpdate update(label, true, QStringLiteral("widen"));
        ItemByID(label, id)->SetPenWidth(width);
    };
    const struct {
        const char* name;
        bool inStep;
        bool ended; // EndUndoRun between the two edits
        int32_t steps;
    } table[] = {
        { "in a row", false, false, 1 },
        { "the run ended", false, true, 2 },
        { "inside steps without a run", true, false, 2 },
    };
    for (const auto& row : table) {
        // The width is reset outside any bracket before the history is cleared, so the reset is
        // not counted.
        ItemByID(label, id)->SetPenWidth(0.5f);
        label.ClearUndo();
        widen(1.0f, row.inStep);
        if (row.ended)
            label.EndUndoRun();
        widen(2.0f, row.inStep);
        EXPECT_EQ(label.UndoHistory().GetStepsCount(), row.steps) << row.name;
    }
}

// An event fires only when canUndo or canRedo actually changes. A second edit, a change of
// selection or an empty bracket fires nothing.
TEST_F(UndoHistory, UndoRedoEventTellsEachChangeOfWhatIsAvailable)
{
    TEvents events;
    Listen(label, events);
    using R = std::tuple<bool, bool>;
    struct TCase {
        const char* name;
        std::function<void()> run;
        std::vector<R> told;
    };
    const std::vector<TCase> cases {
        { "first edit",
            [&] {
                Create(label, TZORItemType::Rectangle, { { 0, 0 }, { 1, 1 } });
            },
            { R { true, false } } },
        { "second edit: no change of availability",
            [&] {
                Create(label, TZORItemType::Line, { { 0, 0 }, { 1, 1 } });
            },
            {} },
        { "selection only", [&] { label.Select(label.GetItem(1)); }, {} },
        { "undo", [&] { label.Undo(); }, { R { true, true } } },
        { "undo to the start", [&] { label.Undo(); }, { R { false, true } } },
        { "nothing left to undo", [&] { label.Undo(); }, {} },
        { "redo", [&] { label.Redo(); }, { R { true, true } } },
        { "a new edit drops the redo",
            [&] {
                Create(label, TZORItemType::Circle, { { 0, 0 }, { 1, 1 } });
            },
            { R { true, false } } },
        { "an update bracket that changes nothing",
            [&] {
                label.BeginUpdate(true);
                label.EndUpdate();
            },
            {} },
        { "clear", [&] { label.ClearUndo(); }, { R { false, false } } },
    };
    for (const TCase& c : cases) {
        events.undoRedo.clear();
        c.run();
        EXPECT_EQ(events.undoRedo, c.told) << c.name;
    }
}

TEST_F(UndoHistory, InfoMessagesForMovesAndSymbolsThatCannotBePlaced)
{
    TEvents events;
    Listen(label, events);
    label.SetUnits(TZORUnits::Centimetre);
    // In centimetres, corners (12000, 3000) and (47500, 8000) µm read X 1.20, Y 0.30, W 3.55 and H
    // 0.50.
    Create(label, TZORItemType::Rectangle, { { 12000, 3000 }, { 47500, 8000 } });
    label.Select(label.GetItem(1));
    struct TCase {
        const char* name;
        std::function<void()> run;
        QString message;
    };
    const std::vector<TCase> cases {
        { "a move starts", [&] { label.FireInfoEvent(true); }, "X 1.20  Y 0.30  W 3.55  H 0.50" },
        { "it ends", [&] { label.FireInfoEvent(false); }, "" },
        { "no library of that name", [&] { label.AddSymbol(0, 0, "valves", "Valve"); },
            "The symbol library \"valves\" is not in the library folder." },
        { "no symbol of that name", [&] { label.AddSymbol(0, 0, "pipes", "Tap"); },
            "The symbol library \"pipes\" holds no symbol \"Tap\"." },
        { "a path out of the folder", [&] { label.AddSymbol(0, 0, "../pipes", "Valve"); },
            "\"../pipes\" is not the name of a file in the library folder." },
    };
    for (const TCase& c : cases) {
        events.info.clear();
        c.run();
        EXPECT_EQ(events.info, QStringList { c.message }) << c.name;
    }
}

TEST_F(UndoHistory, ASymbolByLibraryAndNameIsOneStep)
{
    label.SetUnits(TZORUnits::Centimetre);
    // (2.5, 1.25) cm becomes the point (25000, 12500) µm. "PUMP" in "pipes.lyp" finds the symbol
    // with ID {P1} and name Pump.
    TZORBaseItem* item = label.AddSymbol(2.5, 1.25, QStringLiteral("pipes.lyp"), QStringLiteral("PUMP"));
    auto* symbol = dynamic_cast<TZORBaseSymbol*>(item);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetPoint(1), (TZORPto { 25000, 12500 }));
    EXPECT_EQ(symbol->GetSymbolID(), "{P1}");
    EXPECT_EQ(label.GetSymbolsCount(), 1);
    EXPECT_EQ(label.GetCurrentSymbol()->GetName(), "Pump");
    // The same symbol again reuses the definition the label holds.
    label.AddSymbol(5, 5, QStringLiteral("pipes"), QStringLiteral("Pump"));
    EXPECT_EQ(label.GetSymbolsCount(), 1);
    EXPECT_EQ(label.GetItemsCount(), 2);
    // Three steps: the units change, then each of the two symbols. Undoing the two symbol steps
    // removes both elements and the definition they share.
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), 3); // the units, then the two symbols
    ASSERT_TRUE(label.Undo());
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(label.GetItemsCount(), 0);
    EXPECT_EQ(label.GetSymbolsCount(), 0);
}

TEST_F(UndoHistory, SymbolLibrariesTheLabelCannotUse)
{
    TEvents events;
    Listen(label, events);
    ASSERT_TRUE(WriteFile(Path("broken.lyp"), "[{\"Name\":"));
    struct TCase {
        const char* name;
        QString folder;
        QString library;
    };
    // Each case must return null and add nothing: no folder, an empty name, a name that is a
    // folder, or an absolute path.
    const std::vector<TCase> cases {
        { "no library folder", QString(), "pipes" },
        { "an empty name", DirPath(), "" },
        { "a folder for a name", DirPath(), ".." },
        { "an absolute path", DirPath(), Path("pipes.lyp") },
    };
    for (const TCase& c : cases) {
        label.SetLibraryFolder(c.folder);
        EXPECT_EQ(label.AddSymbol(0, 0, c.library, QStringLiteral("Valve")), nullptr) << c.name;
        EXPECT_EQ(label.GetItemsCount(), 0) << c.name;
    }
    label.SetLibraryFolder(DirPath());
    const QByteArray before = SaveBinary(label);
    const int32_t steps = label.UndoHistory().GetStepsCount();
    // A library that cannot be read is an error, and the label stays as it was.
    const QString error
        = ErrorOf([&] { label.AddSymbol(0, 0, QStringLiteral("broken"), QStringLiteral("Valve")); });
    // A library that cannot be parsed throws an error naming its file, and the label's bytes stay
    // unchanged.
    EXPECT_TRUE(error.contains("broken.lyp")) << error.toStdString();
    EXPECT_EQ(SaveBinary(label), before);
    // An empty step bracket would record any change still pending. The step count staying the same
    // shows that the failed read left none behind.
    label.BeginUndoStep();
    label.EndUndoStep();
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps);
}

TEST_F(UndoHistory, TheHostMaySkipALibraryFile)
{
    QStringList asked;
    // The host is asked with read already true. Setting it to false skips the file, so no symbol
    // is found and AddSymbol returns null.
    label.OnReadSymEvent = [&](TZORBaseLabel& sender, const QString& fileName, bool& read) {
        EXPECT_EQ(&sender, &label);
        EXPECT_TRUE(read);
        asked << fileName;
        read = false;
    };
    EXPECT_EQ(label.AddSymbol(0, 0, QStringLiteral("pipes"), QStringLiteral("Valve")), nullptr);
    EXPECT_EQ(asked, QStringList { Path("pipes.lyp") });
    EXPECT_EQ(label.GetSymbolsCount(), 0);
    label.OnReadSymEvent = nullptr;
    // With the handler removed, the same file reads.
    EXPECT_TRUE(label.ReadSymFile(Path("pipes.lyp")));
}

TEST(ModelEvents, FontListAndRotation)
{
    TUndoLabel label;
    QObject dialog;
    QStringList fonts { "Kept" };
    // With no handler, GetFontList returns false and leaves the list untouched. With one, it
    // passes the dialog as the sender and appends to the list.
    EXPECT_FALSE(label.GetFontList(&dialog, fonts));
    EXPECT_EQ(fonts, QStringList { "Kept" });
    QObject* askedBy = nullptr;
    label.OnGetFontListEvent = [&](QObject* sender, QStringList& list) {
        askedBy = sender;
        list << "DejaVu Sans"
             << "Liberation Serif";
    };
    EXPECT_TRUE(label.GetFontList(&dialog, fonts));
    EXPECT_EQ(askedBy, &dialog);
    EXPECT_EQ(fonts, (QStringList { "Kept", "DejaVu Sans", "Liberation Serif" }));

    TEvents events;
    Listen(label, events);
    struct TCase {
        uint8_t orientation;
        int rotations;
        uint8_t kept;
    };
    // Setting orientation 1 twice fires one rotation, not two. 6 fires a rotation and is kept as
    // 2, and 0 fires one more and is kept as 0.
    const TCase cases[] { { 1, 1, 1 }, { 1, 1, 1 }, { 6, 2, 2 }, { 0, 3, 0 } };
    for (const TCase& c : cases) {
        label.SetOrientation(c.orientation);
        EXPECT_EQ(events.rotations, c.rotations) << int(c.orientation);
        EXPECT_EQ(label.GetOrientation(), c.kept) << int(c.orientation);
    }
}

} // namespace

namespace {

// JSON data given to the label for this session (not saved with it) outlives an undo.
TEST_F(UndoHistory, DataNotSavedWithTheLabelOutlivesAnUndo)
{
    // The data set is not saved with the label. Undo and redo rebuild the label's elements but
    // leave the one data set in place.
    ASSERT_TRUE(label.Data().SetJson(QStringLiteral(R"({"Animals":[{"Name":"Cat"},{"Name":"Dog"}]})")));
    ASSERT_FALSE(label.Data().GetSaveJson());
    label.ClearUndo();
    Create(label, TZORItemType::Line, { { 0, 0 }, { 1000, 1000 } });
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(label.GetItemsCount(), 0);
    EXPECT_EQ(label.Data().GetDatasetCount(), 1);
    ASSERT_TRUE(label.Redo());
    EXPECT_EQ(label.Data().GetDatasetCount(), 1);
}

} // namespace
