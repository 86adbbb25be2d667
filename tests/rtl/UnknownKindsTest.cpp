// Elements of kinds this version does not know: a JSON label keeps them in their place and writes
// them back as they stood, the label's own stream (undo, snapshots) keeps them while a file
// refuses them, their IDs stay taken, they take part in no edit, and a layer they name follows
// the layer edits.

#include "ErrorOf.h"
#include "ModelFixture.h"
#include "common/ItemTexts.h"
#include "common/UndoWalk.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Unknown.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <set>
#include <vector>

using zor::TBinaryReader;
using zor::TJsonObject;

using namespace zor::test;

namespace {

// Three layers, two elements the test label builds (Type 6) and, between and after them,
// objects of no kind it builds: Types a later version may give (30, 99, 250), ones no version
// gives (-1, 0, 262: never cut to their low byte), and a kind this label does not build (3).
constexpr const char* Document = R"({
  "Layers": [ { "Name": "0" }, { "Name": "A" }, { "Name": "B" } ],
  "Items": [
    { "Type": 6, "ID": 1, "Points": [ [ 0, 0 ], [ 10000, 5000 ] ] },
    { "Type": 30, "Later": { "z": [ 1, 2.5, "x" ], "a": null }, "ID": 7, "Layer": 3, "Points": [ [ 1, 2 ] ] },
    { "Type": 6, "Layer": 2, "Points": [ [ 20000, 0 ], [ 30000, 5000 ] ] },
    { "Zeta": true, "Type": 99, "Alpha": "größer ✈", "Layer": "top" },
    { "Type": -1 },
    { "Type": 0, "ID": 1 },
    { "Type": 250, "Layer": 9 },
    { "Type": 262 },
    { "Type": 3, "Points": [ [ 0, 0 ], [ 5, 5 ] ] }
  ]
})";

constexpr int32_t UnknownPlaces[] = { 2, 4, 5, 6, 7, 8, 9 };
constexpr int64_t UnknownTypes[] = { 30, 99, -1, 0, 250, 262, 3 };

void LoadBinary(TZORBaseLabel& label, const QByteArray& bytes, TZORStreamForm form)
{
    label.ReadTransaction([&] {
        TBinaryReader r(bytes);
        label.BeginRead(false);
        label.ReadLabel(r, form);
        label.EndRead(true);
    });
}

const TZORUnknownItem* Unknown(const TZORBaseLabel& label, int32_t i)
{
    return dynamic_cast<const TZORUnknownItem*>(label.GetItem(i));
}

class UnknownKinds : public ::testing::Test {
protected:
    void SetUp() override { LoadDocument(label, QString::fromUtf8(Document)); }

    TTestLabel label;
};

} // namespace

TEST_F(UnknownKinds, ObjectsOfNoKindAreKeptInTheirPlaceAndWrittenBackAsTheyStood)
{
    ASSERT_EQ(label.GetItemsCount(), 9);
    EXPECT_FALSE(label.GetModified());
    for (size_t k = 0; k < std::size(UnknownPlaces); ++k) {
        const TZORUnknownItem* item = Unknown(label, UnknownPlaces[k]);
        ASSERT_NE(item, nullptr) << UnknownPlaces[k];
        EXPECT_EQ(item->StatedType(), UnknownTypes[k]);
    }
    EXPECT_EQ(label.GetItem(1)->TypeCode(), TZORItemType::Rectangle);
    EXPECT_EQ(label.GetItem(3)->TypeCode(), TZORItemType::Rectangle);

    const QStringList read = ItemTexts(TJsonObject::Parse(QString::fromUtf8(Document)));
    const QStringList written = ItemTexts(label.GetJson());
    ASSERT_EQ(written.size(), read.size());
    for (int32_t place : UnknownPlaces)
        EXPECT_EQ(written[place - 1], read[place - 1]) << "element " << place;

    // And again from what was written: the document reads back to itself.
    TTestLabel again;
    LoadDocument(again, SaveJson(label));
    EXPECT_EQ(SaveJson(again), SaveJson(label));
}

// The refusals a JSON label had before stay: a "Type" that is not a whole number, or missing, or
// an element that is not an object, is a damaged file, not a kind to keep.
TEST_F(UnknownKinds, AnElementThatIsNotAnObjectWithAWholeTypeStillFailsTheRead)
{
    const struct {
        const char* items;
        const char* says;
    } cases[] = {
        { R"([{"Type":"30"}])", "Type" },
        { R"([{"Type":30.5}])", "Type" },
        { R"([{"Type":true}])", "Type" },
        { R"([{"Type":null}])", "Type" },
        { R"([{"Type":18446744073709551615}])", "Type" },
        { R"([{"Points":[[0,0]]}])", "Type" },
        { R"([30])", "Items" },
    };
    const QByteArray before = SaveBinary(label);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        const QString message = ErrorOf(
            [&] { LoadDocument(label, QStringLiteral(R"({"Items":%1})").arg(QLatin1String(c.items))); });
        EXPECT_TRUE(message.contains(QLatin1String(c.says))) << message.toStdString();
        EXPECT_EQ(SaveBinary(label), before);
    }
}

TEST_F(UnknownKinds, TheirIdsStayTakenWhileTheObjectKeepsItsOwn)
{
    const TZORBaseItem* seven = label.GetItem(2);
    EXPECT_EQ(seven->GetID(), 7);
    EXPECT_EQ(label.SearchItem(7), seven);
    // The object of Type 0 states ID 1, which the first element took: it is known by another
    // in the label, and its object still says 1.
    const TZORBaseItem* zero = label.GetItem(6);
    EXPECT_NE(zero->GetID(), 1);
    EXPECT_EQ(label.SearchItem(1), label.GetItem(1));
    EXPECT_EQ(label.GetJson().A("Items").O(5).I("ID"), 1);

    std::set<int32_t> ids;
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
        ids.insert(label.GetItem(i)->GetID());
    for (int n = 0; n < 12; ++n) {
        const int32_t id = label.Add(1000 * n, 0)->GetID();
        EXPECT_TRUE(ids.insert(id).second) << "ID " << id << " taken twice";
    }
    EXPECT_EQ(label.SearchItem(7), seven);
}

// Whole numbers written with a fraction part of zero or an exponent are those numbers in an
// object of no kind too: its "Type" is the kind it is kept as, its "ID" stays taken and its
// "Layer" places it; a real fraction places nothing.
TEST(UnknownKindsWhole, AWholeNumberWithAFractionPartPlacesTheObject)
{
    TTestLabel label;
    LoadDocument(label, QStringLiteral(R"({"Layers": [{"Name": "0"}, {"Name": "A"}],
        "Items": [{"Type": 3e1, "ID": 8.0, "Layer": 2.0}, {"Type": 31, "Layer": 2.5}]})"));
    const TZORUnknownItem* whole = Unknown(label, 1);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->StatedType(), 30);
    EXPECT_EQ(whole->GetID(), 8);
    EXPECT_EQ(label.SearchItem(8), whole);
    EXPECT_EQ(whole->GetLayerIndex(), 2);
    const TZORUnknownItem* fraction = Unknown(label, 2);
    ASSERT_NE(fraction, nullptr);
    EXPECT_EQ(fraction->GetLayerIndex(), 1); // the active layer
}

TEST_F(UnknownKinds, TheLabelsOwnStreamKeepsThemAndAFileHasNoPlaceForThem)
{
    const QByteArray own = SaveBinary(label);
    TTestLabel copy;
    LoadBinary(copy, own, TZORStreamForm::Own);
    EXPECT_EQ(SaveBinary(copy), own);
    EXPECT_EQ(SaveJson(copy), SaveJson(label));
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
        EXPECT_EQ(copy.GetItem(i)->GetID(), label.GetItem(i)->GetID()) << i;

    TTestLabel file;
    const QString refused = ErrorOf([&] { LoadBinary(file, own, TZORStreamForm::File); });
    EXPECT_EQ(refused, TZORMsg::GetErrorValue(QStringLiteral("UnknownItemType")));
    EXPECT_EQ(file.GetItemsCount(), 0);

    EXPECT_EQ(ErrorOf([&] { zor::CheckBinaryForm(label); }),
        QStringLiteral(
            "The label is not saved: the binary form has no place for elements of kinds this version "
            "does not know (element 2 of Type 30, element 4 of Type 99, element 5 of Type -1, "
            "element 6 of Type 0, element 7 of Type 250, element 8 of Type 262, element 9 of Type "
            "3); the JSON form keeps them"));
    TTestLabel known;
    known.Add(0, 0);
    zor::CheckBinaryForm(known); // raises nothing
}

// A binary record has no length: a code of no kind in a file cannot be skipped, and the file is
// refused, the label's own code of a kept element (255) included.
TEST(UnknownKindsBinary, ARecordOfNoKindInAFileIsRefused)
{
    TTestLabel none;
    const qsizetype code = SaveBinary(none).size(); // the item count is the last int32
    TTestLabel one;
    one.Add(0, 0);
    for (const int32_t type : { -1, 0, 30, 99, 250, 255 }) {
        SCOPED_TRACE(type);
        QByteArray bytes = SaveBinary(one);
        for (int b = 0; b < 4; ++b)
            bytes[code + b] = char(uint32_t(type) >> (8 * b));
        TTestLabel label;
        EXPECT_EQ(ErrorOf([&] { LoadBinary(label, bytes, TZORStreamForm::File); }),
            TZORMsg::GetErrorValue(QStringLiteral("UnknownItemType")));
        EXPECT_EQ(label.GetItemsCount(), 0);
    }
}

TEST_F(UnknownKinds, TheHostIsToldHowManyOfWhichKinds)
{
    EXPECT_EQ(zor::UnknownKindsMessage(label),
        QStringLiteral("7 elements of kinds this version does not know (-1, 0, 3, 30, 99, 250, 262) are kept "
                       "but not shown."));
    EXPECT_EQ(zor::UnknownKindsMessage(label, 9),
        QStringLiteral("1 element of a kind this version does not know (3) is kept but not shown."));
    EXPECT_EQ(zor::UnknownKindsMessage(label, 10), QString());
}

TEST_F(UnknownKinds, TheyTakePartInNoEdit)
{
    TZORBaseItem* kept = label.GetItem(2);
    label.Select(kept);
    EXPECT_EQ(label.GetSelectionCount(), 0);
    // Above the first element in z-order, and at its corner by their empty bounds: the click
    // goes through them.
    EXPECT_EQ(label.ItemAt(0, 0, 1000), label.GetItem(1));
    std::vector<const TZORBaseItem*> selected;
    for (int n = 0; n < 4; ++n) {
        label.SelectNext();
        selected.push_back(label.Select());
    }
    const std::vector<const TZORBaseItem*> known { label.GetItem(1), label.GetItem(3) };
    EXPECT_EQ(selected, (std::vector<const TZORBaseItem*> { known[0], known[1], known[0], known[1] }));

    const QStringList before = ItemTexts(label.GetJson());
    label.Select(label.GetItem(1));
    label.Select(label.GetItem(3), true);
    label.MoveSelection(5.0f, 5.0f, false, false);
    label.RotateSelectionLeft();
    label.DeleteSelection();
    ASSERT_EQ(label.GetItemsCount(), 7);
    const QStringList after = ItemTexts(label.GetJson());
    for (int32_t k = 0; k < 7; ++k)
        EXPECT_EQ(after[k], before[UnknownPlaces[k] - 1]);
}

// An object that names one of the label's layers lies on it and moves with it; one that names
// none (9, "top", none at all) is written as it stood whatever the layers do.
TEST_F(UnknownKinds, ALayerTheyNameFollowsTheLayerEdits)
{
    const auto layerOf = [&](int index) {
        const TJsonObject o = label.GetJson().A("Items").O(index);
        return o.Types("Layer") == zor::TJsonDataType::jdtInt ? o.I("Layer") : -1;
    };
    const QStringList before = ItemTexts(label.GetJson());
    ASSERT_TRUE(label.ExchangeLayers(2, 3));
    EXPECT_EQ(layerOf(1), 2);
    EXPECT_EQ(ItemTexts(label.GetJson())[1],
        QString(before[1]).replace(QLatin1String(R"("Layer":3)"), QLatin1String(R"("Layer":2)")));
    ASSERT_TRUE(label.DeleteLayer(2));
    EXPECT_EQ(layerOf(1), 1);
    EXPECT_EQ(label.GetItem(2)->GetLayerIndex(), 1);
    const QStringList after = ItemTexts(label.GetJson());
    for (int32_t place : { 4, 5, 6, 7, 8, 9 })
        EXPECT_EQ(after[place - 1], before[place - 1]) << "element " << place;

    TTestLabel again;
    LoadDocument(again, SaveJson(label));
    EXPECT_EQ(again.GetItem(2)->GetLayerIndex(), 1);
}

TEST_F(UnknownKinds, UndoAndRedoAcrossEditsReachTheStartAndComeBackByteForByte)
{
    ExpectUndoAndRedoRetrace(label,
        {
            [&] {
                label.BeginUpdate(true);
                label.Add(50000, 50000);
                label.EndUpdate();
            },
            [&] {
                label.Select(label.GetItem(1));
                label.MoveSelection(2.0f, 3.0f, false, false);
            },
            [&] { label.DeleteSelection(); },
            [&] {
                label.BeginUpdate(true);
                label.DeleteLayer(3);
                label.EndUpdate();
            },
        },
        [&] {
            TTestLabel fresh;
            LoadDocument(fresh, QString::fromUtf8(Document));
            EXPECT_EQ(SaveJson(label), SaveJson(fresh));
        });
}
