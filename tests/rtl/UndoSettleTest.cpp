// The history is never stuck: a state that reads back otherwise than the label recorded it (a
// host's kind whose reader puts right what its setter leaves) is undone and redone once, and the
// undo after it goes on from it, to the start of the history and back to its end.

#include "ModelFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace zor::test;

// A host's kind whose reader keeps its count even, while the count itself takes any value.
class TEvenItem : public TTestItem {
public:
    using TTestItem::TTestItem;
    void AfterRead() override
    {
        fCount = int16_t(fCount & ~1);
        TTestItem::AfterRead();
    }
};

class TEvenLabel : public TTestLabel {
public:
    std::unique_ptr<TZORBaseItem> NewItem(int32_t code, bool aPreview) override
    {
        return code == zor::Ord(TZORItemType::Rectangle) ? std::make_unique<TEvenItem>(this, aPreview)
                                                         : nullptr;
    }
};

template <class F> void Step(TZORBaseLabel& label, F edit)
{
    const TZORUpdate update(label);
    edit();
}

} // namespace

TEST(UndoSettle, AStateThatReadsBackOtherwiseDoesNotStopTheHistory)
{
    TEvenLabel label;
    label.ClearUndo();
    const QByteArray start = SaveBinary(label);
    TEvenItem* item = nullptr;
    Step(label, [&] {
        auto made = std::make_unique<TEvenItem>(&label, false);
        const TZORPto corners[] = { { 0, 0 }, { 10000, 5000 } };
        made->AssignPoints(corners);
        item = static_cast<TEvenItem*>(label.AddItem(std::move(made)));
    });
    const int32_t id = item->GetID();
    Step(label, [&] { item->fCount = 3; }); // reads back as 2
    Step(label, [&] { item->SetColor(zor::TAlphaColor { 0xFF102030 }); });
    ASSERT_EQ(label.UndoHistory().GetStepsCount(), 3);

    // Three steps undo to the start, and a fourth undo finds nothing to undo.
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(label.Undo()) << n;
    EXPECT_EQ(SaveBinary(label), start);
    EXPECT_FALSE(label.CanUndo());
    EXPECT_FALSE(label.Undo());

    // And three redo to the end, the count as it reads back; then nothing is left to redo.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(label.CanRedo()) << n;
        ASSERT_TRUE(label.Redo()) << n;
    }
    EXPECT_FALSE(label.CanRedo());
    EXPECT_FALSE(label.Redo());
    const auto* again = static_cast<const TEvenItem*>(label.SearchItem(id));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->fCount, 2);
    EXPECT_EQ(again->GetColor(), (zor::TAlphaColor { 0xFF102030 }));

    // Back and forth once more, the history holds what the label reads back.
    const QByteArray end = SaveBinary(label);
    ASSERT_TRUE(label.Undo());
    ASSERT_TRUE(label.Redo());
    EXPECT_EQ(SaveBinary(label), end);
    EXPECT_EQ(label.UndoHistory().GetPosition(), 3);
}
