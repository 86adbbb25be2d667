// A JSON label file may hold members this version does not know (a file of a later version, or
// one written by hand with a misspelt name): the label reads what it knows, and the host is told
// once, at the load, what a save will leave out, where it used to vanish without a word.

#include "common/EveryMember.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Json.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using zor::TJsonObject;

namespace {

using namespace zor::test;

// A label of a rectangle and a text and a symbol, with `extra` put into the members named.
QByteArray LabelText(const QByteArray& settings = {}, const QByteArray& measure = {},
    const QByteArray& rectangle = {}, const QByteArray& symbol = {})
{
    return R"({ "Measure": { "PaperWidth": 50000, "PaperHeight": 50000, "Width": 50000, "Height": 50000)"
        + measure + R"( },
  "Symbols": [ { "Name": "Valve", "ID": "V-1", "Def": [] )"
        + symbol + R"( } ],
  "Items": [
    { "Type": 10, "Text": "Hello", "Points": [ [ 5000, 30000 ], [ 5000, 30000 ] ] },
    { "Type": 6, "Points": [ [ 5000, 5000 ], [ 25000, 15000 ] ])"
        + rectangle + R"( } ])" + settings + " }";
}

class LeftOutMembers : public TempDirTest {
protected:
    // The messages a load of `text` tells, into a label that held `held` rectangles before.
    QStringList Load(TZORLabelVCL& label, const QByteArray& text, int held = 0)
    {
        const QString file = Path(QStringLiteral("later.json"));
        EXPECT_TRUE(WriteFile(file, text));
        for (int i = 0; i < held; ++i)
            label.AddBaseRectangle(0, 0, 1000, 1000);
        QStringList told;
        label.OnInfoMsg = [&told](TZORBaseLabel&, const QString& message) { told << message; };
        label.LoadFromFile(file);
        label.OnInfoMsg = nullptr;
        return told;
    }
};

QString LeftOutTold(const QString& named)
{
    return QStringLiteral("This version does not know, and a save leaves out: ") + named + u'.';
}

} // namespace

TEST_F(LeftOutMembers, EachPlaceIsNamedOnceAtTheLoad)
{
    const struct {
        const char* name;
        QByteArray text;
        int held;
        QStringList told;
    } cases[] = {
        { "nothing unknown", LabelText(), 0, {} },
        { "a setting", LabelText(R"(, "Shadows": true)"), 0, { LeftOutTold(QStringLiteral("\"Shadows\"")) } },
        { "a measure", LabelText({}, R"(, "Bleed": 3000)"), 0,
            { LeftOutTold(QStringLiteral("\"Measure.Bleed\"")) } },
        { "an element's, nested", LabelText({}, {}, R"(, "Glow": { "Radius": 2 })"), 0,
            { LeftOutTold(QStringLiteral("element 2 \"Glow\"")) } },
        { "an element's, read after two held", LabelText({}, {}, R"(, "Glow": 1)"), 2,
            { LeftOutTold(QStringLiteral("element 4 \"Glow\"")) } },
        { "a symbol's", LabelText({}, {}, {}, R"(, "Colour": "red")"), 0,
            { LeftOutTold(QStringLiteral("symbol 1 \"Colour\"")) } },
        { "every place in order", LabelText(R"(, "Shadows": true)", R"(, "Bleed": 3000)", R"(, "Glow": 1)"),
            0, { LeftOutTold(QStringLiteral("\"Measure.Bleed\", \"Shadows\", element 2 \"Glow\"")) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZORLabelVCL label;
        EXPECT_EQ(Load(label, c.text, c.held), c.told);
    }
}

// Past ten names the rest are counted; what the message names is what a save leaves out, so the
// file saved tells nothing when read again.
TEST_F(LeftOutMembers, ManyAreCountedAndTheSavedFileHasNoneOfThem)
{
    QByteArray many;
    for (int i = 1; i <= 12; ++i)
        many += QStringLiteral(R"(, "Later%1": %1)").arg(i).toUtf8();
    TZORLabelVCL label;
    const QStringList told = Load(label, LabelText({}, {}, many));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].endsWith(QStringLiteral("element 2 \"Later10\" and 2 more.")))
        << told[0].toStdString();

    const QString saved = Path(QStringLiteral("saved.json"));
    label.SaveToFile(saved, TZORExt::Json);
    const TJsonObject written = TJsonObject::ParseFromFile(saved).A("Items").O(1);
    EXPECT_FALSE(written.Contains("Later1"));
    TZORLabelVCL again;
    QStringList toldAgain;
    again.OnInfoMsg = [&toldAgain](TZORBaseLabel&, const QString& message) { toldAgain << message; };
    again.LoadFromFile(saved);
    EXPECT_TRUE(toldAgain.isEmpty()) << toldAgain.join(u'\n').toStdString();
}

// A program that writes every member it knows, each at its default, writes members a save leaves
// out (every element's empty "Name", a link end's "FromAlong" of 0.5, the data's "Json"): this
// version knows them, so nothing is told, and the label read is the label written.
TEST_F(LeftOutMembers, EveryKnownMemberAtItsDefaultTellsNothing)
{
    TZORLabelVCL source;
    const TJsonObject document = zor::test::EveryMemberDocument(source);
    const TJsonObject saved = source.GetJson();
    // What the document holds beyond a save: the members a save leaves out.
    const std::vector<QString> beyond = zor::MissingMembers(document, saved, zor::TJsonAsked {});
    const auto holds = [&beyond](const QString& member) {
        return std::find(beyond.begin(), beyond.end(), member) != beyond.end();
    };
    for (const char* member : { "Data.Json", "Items[18].FromAlong", "Items[18].ToAlong" })
        EXPECT_TRUE(holds(QLatin1String(member))) << member;
    for (int32_t i = 1; i <= source.GetItemsCount(); ++i)
        EXPECT_TRUE(holds(QStringLiteral("Items[%1].Name").arg(i))) << i;

    TZORLabelVCL label;
    EXPECT_EQ(Load(label, document.ToUtf8JSON(false)), QStringList {});
    EXPECT_EQ(label.GetJson().ToJSON(), saved.ToJSON());
}

// A member no reader knows is named beside every known one, wherever it stands: at the top, in
// the label's settings, in a symbol, in an element, in the objects an element's reader reads
// within it.
TEST_F(LeftOutMembers, AnUnknownMemberAmongEveryKnownOneIsNamed)
{
    const struct {
        const char* where;
        std::function<TJsonObject(const TJsonObject&)> object;
        QString named;
    } cases[] = {
        { "top", [](const TJsonObject& d) { return d; }, QStringLiteral("\"Later\"") },
        { "measure", [](const TJsonObject& d) { return d.O("Measure"); },
            QStringLiteral("\"Measure.Later\"") },
        { "layer", [](const TJsonObject& d) { return d.A("Layers").O(1); },
            QStringLiteral("\"Layers[2].Later\"") },
        { "data", [](const TJsonObject& d) { return d.O("Data"); }, QStringLiteral("\"Data.Later\"") },
        { "symbol", [](const TJsonObject& d) { return d.A("Symbols").O(0); },
            QStringLiteral("symbol 1 \"Later\"") },
        { "rectangle", [](const TJsonObject& d) { return d.A("Items").O(5); },
            QStringLiteral("element 6 \"Later\"") },
        { "link", [](const TJsonObject& d) { return d.A("Items").O(17); },
            QStringLiteral("element 18 \"Later\"") },
        { "a table's title", [](const TJsonObject& d) { return d.A("Items").O(18).O("Title"); },
            QStringLiteral("element 19 \"Title.Later\"") },
        { "a table's column header",
            [](const TJsonObject& d) { return d.A("Items").O(18).A("Columns").O(1).O("Header"); },
            QStringLiteral("element 19 \"Columns[2].Header.Later\"") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TZORLabelVCL source;
        const TJsonObject document = zor::test::EveryMemberDocument(source);
        c.object(document).SetI("Later", 0);
        TZORLabelVCL label;
        EXPECT_EQ(Load(label, document.ToUtf8JSON(false)), QStringList { LeftOutTold(c.named) });
    }
}
