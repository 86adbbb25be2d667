/*
 * Exercises the JSON types TJsonObject and TJsonArray: parsing from text, bytes and files, writing
 * back with members in their own order, and typed reads that raise EZORError naming the member's
 * path. Handles got from O and A refer into their parent, so edits through them reach the root;
 * they must survive the parent growing and raise once their place is gone. SetO, Add and Clone
 * copy instead. Further tests cover integer ranges, rejected text, saves that leave the old file
 * whole when they fail, and MissingMembers with TJsonAsked.
 */
#include "ErrorOf.h"
#include "kit/TempDir.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Msg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using zor::TJsonArray;
using zor::TJsonBaseObject;
using zor::TJsonDataType;
using zor::TJsonObject;

using zor::test::ErrorOf;

namespace {

// In the form SaveToFile writes: two-space indent, members in their own order.
const QString Sample = QStringLiteral(R"({
  "Version": 3100,
  "Name": "Grüße € 𝄞 \"quoted\"\n",
  "Zeta": -2.5,
  "Alpha": true,
  "Big": 9223372036854775807,
  "Small": -9223372036854775808,
  "Nothing": null,
  "Items": [
    {
      "Type": 10,
      "Points": [
        1,
        2.25
      ]
    },
    {
      "Type": 3
    }
  ],
  "Empty": {}
})");

// EXPECT rather than ASSERT, since ASSERT only works in functions returning void; a failed open
// marks the test failed and reading goes on.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// ASSERT here returns from this helper only, so the calling test carries on after a failed write.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Comparing the count written with the size makes a short write fail.
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Reports whether f threw EZORError; any other exception goes on out to the test.
bool Raises(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZORError&) {
        return true;
    }
    return false;
}

} // namespace

TEST(Json, ParseAndWriteKeepMemberOrderAndText)
{
    const TJsonObject o = TJsonObject::Parse(Sample);
    // ToJSON(false) gives the indented form, so Sample must come back exactly, non-ASCII
    // characters and escaped quote and newline included.
    EXPECT_EQ(o.ToJSON(false), Sample);
    EXPECT_EQ(o.Names(0), "Version");
    // Zeta before Alpha shows members are not sorted by name.
    EXPECT_EQ(o.Names(2), "Zeta");
    EXPECT_EQ(o.Names(3), "Alpha");

    QTemporaryDir dir;
    const QString path = dir.filePath("label.json");
    o.SaveToFile(path);
    const QByteArray saved = ReadAll(path);
    // The file holds the same text as UTF-8 plus one trailing newline and, by the next check, no
    // byte order mark.
    EXPECT_EQ(saved, Sample.toUtf8() + '\n');
    EXPECT_FALSE(saved.startsWith("\xEF\xBB\xBF"));

    EXPECT_EQ(TJsonObject::ParseFromFile(path).ToJSON(false), Sample);
    TJsonObject loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.ToJSON(false), Sample);
    // ToJSON(true) matches the default call, and parsing the same text as UTF-8 bytes gives the
    // same document.
    EXPECT_EQ(loaded.ToJSON(true), TJsonObject::Parse(Sample.toUtf8()).ToJSON());
}

TEST(Json, TypedReadsOfTheSample)
{
    const TJsonObject o = TJsonObject::Parse(Sample);
    EXPECT_EQ(o.I("Version"), 3100);
    EXPECT_EQ(o.S("Name"), QString::fromUtf8("Grüße € 𝄞 \"quoted\"\n"));
    EXPECT_EQ(o.F("Zeta"), -2.5);
    EXPECT_TRUE(o.B("Alpha"));
    EXPECT_EQ(o.L("Big"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(o.L("Small"), std::numeric_limits<int64_t>::min());
    // An integer member can also be read as a float.
    EXPECT_EQ(o.F("Version"), 3100.0);
    const TJsonArray items = o.A("Items");
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.O(0).I("Type"), 10);
    EXPECT_EQ(items.O(0).A("Points").F(1), 2.25);
    EXPECT_EQ(items.O(0).A("Points").I(0), 1);
    EXPECT_EQ(o.O("Empty").Count(), 0);
}

TEST(Json, TypesOfMembers)
{
    // 4294967296 is 2^32, past int32, so it is jdtLong; 18446744073709551615 is 2^64-1, past
    // int64, so jdtULong.
    const TJsonObject o = TJsonObject::Parse(QStringLiteral(
        R"({"s":"x","i":-5,"l":4294967296,"u":18446744073709551615,"f":0.5,"b":false,"a":[],"o":{},"n":null})"));
    const std::pair<const char*, TJsonDataType> table[] = {
        { "s", TJsonDataType::jdtString },
        { "i", TJsonDataType::jdtInt },
        { "l", TJsonDataType::jdtLong },
        { "u", TJsonDataType::jdtULong },
        { "f", TJsonDataType::jdtFloat },
        { "b", TJsonDataType::jdtBool },
        { "a", TJsonDataType::jdtArray },
        { "o", TJsonDataType::jdtObject },
        { "n", TJsonDataType::jdtNull },
        { "missing", TJsonDataType::jdtNone },
    };
    // A name that is absent gives jdtNone rather than raising.
    for (const auto& [key, type] : table)
        EXPECT_EQ(o.Types(key), type) << key;
}

TEST(Json, NestedEditsWriteThroughToTheRoot)
{
    TJsonObject root = TJsonObject::Parse(QStringLiteral(R"({"a":{"x":1},"list":[{"n":"v"}]})"));
    // O returns a handle into root, so SetI through it changes root itself.
    root.O("a").SetI("x", 5);
    root.O("a").SetS("y", QStringLiteral("new"));
    root.A("list").O(0).NewA("deep").Add(7);
    // AddObject appends an empty object and returns a handle to it, so later sets on added show in
    // the output.
    TJsonObject added = root.A("list").AddObject();
    added.SetB("flag", true);
    added.NewO("inner").SetF("f", 1.5);
    root.SetL("after", int64_t(1) << 40);
    // New members go to the end of their object: y after x, after at the end of root.
    EXPECT_EQ(root.ToJSON(),
        R"({"a":{"x":5,"y":"new"},"list":[{"n":"v","deep":[7]},{"flag":true,"inner":{"f":1.5}}],"after":1099511627776})");
    // An existing member keeps its place when it is set again.
    root.SetS("a", QStringLiteral("scalar"));
    EXPECT_EQ(root.Names(0), "a");
}

TEST(Json, ChildHandlesFollowTheirValueWhileTheParentGrows)
{
    // Adding members to an ordered object copies the members to a larger buffer: a handle must
    // still reach its object afterwards, and so must a handle to an array item.
    TJsonObject root;
    TJsonObject first = root.NewO("first");
    TJsonArray list = root.NewA("list");
    TJsonObject item = list.AddObject();
    // first and item were taken before these 200 additions, so the checks below use them only
    // after root and list have grown.
    for (int i = 0; i < 200; ++i) {
        root.SetI(QStringLiteral("k%1").arg(i), i);
        list.Add(i);
    }
    first.SetI("x", 1);
    item.SetS("name", QStringLiteral("n"));
    EXPECT_EQ(root.O("first").I("x"), 1);
    EXPECT_EQ(root.A("list").O(0).S("name"), "n");
    // A handle writes just its own object.
    EXPECT_EQ(first.ToJSON(), R"({"x":1})");
}

TEST(Json, AHandleWhosePlaceIsGoneRaises)
{
    TJsonObject root = TJsonObject::Parse(QStringLiteral(R"({"a":{"b":{"c":1}},"arr":[{},{}]})"));
    // b is reached by the path a.b and second by arr[1]; the error texts below name these paths.
    const TJsonObject b = root.O("a").O("b");
    const TJsonObject second = root.A("arr").O(1);
    // With b removed from a, the handle has no place left, so any use raises.
    root.O("a").Remove("b");
    EXPECT_TRUE(ErrorOf([&] { b.Count(); }).contains("a.b"));
    // After deleting item 0 the array holds one item, so index 1 is gone and second raises.
    root.A("arr").Delete(0);
    EXPECT_TRUE(ErrorOf([&] { second.Count(); }).contains("arr[1]"));
    const TJsonArray arr = root.A("arr");
    // Replacing arr with an integer also cuts off the array handle; only a non-empty message is
    // checked.
    root.SetI("arr", 3);
    EXPECT_FALSE(ErrorOf([&] { arr.Count(); }).isEmpty());
}

TEST(Json, CopiesInAndClonesAreIndependent)
{
    TJsonObject source = TJsonObject::Parse(QStringLiteral(R"({"x":1})"));
    TJsonObject target;
    // SetO and Add copy source's content, so the change to source below is not seen in them.
    target.SetO("copy", source);
    TJsonArray list;
    list.Add(source);
    const TJsonObject clone = source.Clone();
    source.SetI("x", 2);
    EXPECT_EQ(target.O("copy").I("x"), 1);
    EXPECT_EQ(list.O(0).I("x"), 1);
    EXPECT_EQ(clone.I("x"), 1);
    // A handle copy is the same value.
    TJsonObject alias = source;
    alias.SetI("x", 3);
    EXPECT_EQ(source.I("x"), 3);
}

TEST(Json, ByteOrderMarkIsAccepted)
{
    const QByteArray text = "{\"a\":[1,2]}";
    // Both the UTF-8 byte order mark before bytes and U+FEFF before a QString are skipped, and the
    // output has no mark.
    EXPECT_EQ(TJsonObject::Parse(QByteArray("\xEF\xBB\xBF") + text).ToJSON(), text);
    EXPECT_EQ(TJsonObject::Parse(QChar(0xFEFF) + QString::fromUtf8(text)).ToJSON(), text);

    QTemporaryDir dir;
    const QString path = dir.filePath("bom.json");
    WriteAll(path, QByteArray("\xEF\xBB\xBF") + text);
    EXPECT_EQ(TJsonObject::ParseFromFile(path).A("a").I(1), 2);
}

TEST(Json, WrongTypesAndMissingMembersRaiseNamingTheMember)
{
    const TJsonObject o = TJsonObject::Parse(
        QStringLiteral(R"({"Width":"5","Flag":1,"Name":7,"Ratio":"x","Frac":2.5,"Obj":[],"Arr":{},"Null":null,
                          "Nested":{"Inner":{"Deep":"t"}}})"));
    struct Case {
        const char* name;
        std::function<void()> read;
        const char* mustContain;
    };
    // Each case reads with the wrong type or a missing name and must raise a message holding the
    // member's path, dotted for nested objects and with a bracketed index for array items.
    const Case cases[] = {
        { "string as int", [&] { o.I("Width"); }, "Width" },
        { "int as bool", [&] { o.B("Flag"); }, "Flag" },
        { "int as string", [&] { o.S("Name"); }, "Name" },
        { "string as float", [&] { o.F("Ratio"); }, "Ratio" },
        { "fraction as int", [&] { o.I("Frac"); }, "Frac" },
        { "fraction as int64", [&] { o.L("Frac"); }, "Frac" },
        { "array as object", [&] { o.O("Obj"); }, "Obj" },
        { "object as array", [&] { o.A("Arr"); }, "Arr" },
        { "null as string", [&] { o.S("Null"); }, "Null" },
        { "missing", [&] { o.I("Height"); }, "Height" },
        { "missing object", [&] { o.O("Layers"); }, "Layers" },
        { "nested", [&] { o.O("Nested").O("Inner").I("Deep"); }, "Nested.Inner.Deep" },
        { "default of wrong type", [&] { o.I("Width", 3); }, "Width" },
        { "array item", [&] { TJsonArray::Parse(QStringLiteral(R"([1,"x"])")).I(1); }, "[1]" },
        { "array index", [&] { TJsonArray::Parse(QStringLiteral("[1]")).I(1); }, "1" },
    };
    for (const Case& c : cases) {
        const QString message = ErrorOf(c.read);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.mustContain)))
            << c.name << ": " << message.toStdString();
    }
    // The message names both the type found and the type expected.
    EXPECT_TRUE(ErrorOf([&] { o.I("Width"); }).contains("a string"));
    EXPECT_TRUE(ErrorOf([&] { o.I("Width"); }).contains("an integer"));
}

TEST(Json, ReadsWithADefault)
{
    const TJsonObject o = TJsonObject::Parse(QStringLiteral(R"({"n":null,"i":4,"s":"t"})"));
    EXPECT_EQ(o.I("missing", 9), 9);
    // A null member takes the default, like a missing one.
    EXPECT_EQ(o.I("n", 9), 9);
    EXPECT_EQ(o.I("i", 9), 4);
    EXPECT_EQ(o.S("missing", QStringLiteral("d")), "d");
    EXPECT_EQ(o.S("s", QStringLiteral("d")), "t");
    EXPECT_EQ(o.F("missing", 0.5), 0.5);
    EXPECT_EQ(o.L("missing", -1), -1);
    EXPECT_TRUE(o.B("missing", true));
    // B with a default still raises on a string member.
    EXPECT_THROW(o.B("s", false), EZORError);
}

TEST(Json, IntegerRanges)
{
    struct Case {
        const char* text;
        bool int32Ok;
        bool int64Ok;
    };
    const Case cases[] = {
        { "2147483647", true, true },
        { "-2147483648", true, true },
        { "2147483648", false, true },
        { "-2147483649", false, true },
        { "9223372036854775807", false, true },
        { "-9223372036854775808", false, true },
        { "9223372036854775808", false, false },
        { "18446744073709551616", false, false }, // a float to nlohmann
        // A whole number with a fraction part of zero or an exponent is that integer; a real
        // fraction is none, and the limits are the integers' own.
        { "1.0", true, true },
        { "1e2", true, true },
        { "-0.0", true, true },
        { "2147483647.0", true, true },
        { "-2147483648.0", true, true },
        { "2147483648.0", false, true },
        { "-2147483649e0", false, true },
        { "-9.223372036854775808e18", false, true },
        { "9.223372036854775808e18", false, false },
        { "1e300", false, false },
        { "2.5", false, false },
        { "-1e-1", false, false },
    };
    for (const Case& c : cases) {
        const TJsonArray a = TJsonArray::Parse(QStringLiteral("[%1]").arg(QString::fromLatin1(c.text)));
        // The raise flag must differ from the ok flag, so the read raises exactly when the row
        // says it is not ok.
        EXPECT_NE(Raises([&] { a.I(0); }), c.int32Ok) << c.text;
        EXPECT_NE(Raises([&] { a.L(0); }), c.int64Ok) << c.text;
        EXPECT_NO_THROW(a.F(0)) << c.text;
    }
    const TJsonObject o
        = TJsonObject::Parse(QStringLiteral(R"({"a": 1e2, "b": -0.0, "c": -9.223372036854775808e18, "d": 2.5,
                                               "e": 1e300})"));
    EXPECT_EQ(o.I("a"), 100);
    EXPECT_EQ(o.I("b"), 0);
    EXPECT_EQ(o.L("c"), std::numeric_limits<int64_t>::min());
    // The full messages are fixed: a fraction and an out-of-range value get different wording, the
    // latter showing the value as 1e+300.
    EXPECT_EQ(ErrorOf([&] { o.I("d"); }),
        QStringLiteral("The JSON value \"d\" is a fractional number where an integer is expected"));
    EXPECT_EQ(ErrorOf([&] { o.L("e"); }), QStringLiteral("The JSON value \"e\" is out of range: 1e+300"));
}

TEST(Json, InvalidTextIsRejected)
{
    // 100000 levels of nesting must raise like the other invalid texts; 500 levels are read in the
    // next test.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    // Cases cover empty and incomplete text, a trailing comma, single quotes, two documents, bytes
    // that are not valid UTF-8, and top-level values that are neither object nor array.
    const QByteArray cases[] = {
        "",
        "   ",
        "{",
        "{\"a\":}",
        "[1,]",
        "{'a':1}",
        "nul",
        "{} {}",
        "\"\xC0\x80\"",
        "[\"\xFF\"]",
        "5",
        "\"text\"",
        "null",
        deep,
    };
    // Every message must start with the JsonNotValid text.
    const QString notValid = TZORMsg::GetErrorValue("JsonNotValid");
    for (const QByteArray& text : cases) {
        const QString message = ErrorOf([&] { TJsonBaseObject::Parse(text); });
        EXPECT_TRUE(message.startsWith(notValid))
            << text.left(20).toStdString() << ": " << message.toStdString();
    }
    // Valid JSON of the other kind still raises: an array parsed as an object, an object parsed as
    // an array.
    EXPECT_FALSE(ErrorOf([] { TJsonObject::Parse(QStringLiteral("[1]")); }).isEmpty());
    EXPECT_FALSE(ErrorOf([] { TJsonArray::Parse(QStringLiteral("{}")); }).isEmpty());
}

TEST(Json, NestingUpToTheLimitIsRead)
{
    const QByteArray nested = QByteArray(500, '[') + QByteArray(500, ']');
    // ToUtf8JSON writes compact bytes, so the nested input comes back exactly.
    EXPECT_EQ(TJsonBaseObject::Parse(nested).ToUtf8JSON(), nested);
    // Brackets inside strings are text, not nesting.
    const QByteArray inString = "[\"" + QByteArray(5000, '[') + "\"]";
    EXPECT_EQ(TJsonArray::Parse(inString).S(0).size(), 5000);
}

TEST(Json, NumbersThatAreNotFiniteAreRefused)
{
    TJsonObject o;
    EXPECT_THROW(o.SetF("x", std::numeric_limits<double>::quiet_NaN()), EZORError);
    EXPECT_THROW(o.SetF("x", std::numeric_limits<double>::infinity()), EZORError);
    TJsonArray a;
    EXPECT_THROW(a.Add(-std::numeric_limits<double>::infinity()), EZORError);
    // A refused value leaves nothing behind: no member or item is added.
    EXPECT_EQ(o.Count(), 0);
    EXPECT_EQ(a.Count(), 0);
}

TEST(Json, FromJsonReplacesTheContentInPlace)
{
    TJsonObject root = TJsonObject::Parse(QStringLiteral(R"({"child":{"old":1}})"));
    TJsonObject child = root.O("child");
    // FromJSON replaces the content behind the handle, so root shows the new child.
    child.FromJSON(QStringLiteral(R"({"new":2})"));
    EXPECT_EQ(root.ToJSON(), R"({"child":{"new":2}})");
    // Text of the wrong kind and invalid text both raise and keep the previous content, as the
    // last check confirms.
    EXPECT_THROW(child.FromJSON(QStringLiteral("[1]")), EZORError);
    EXPECT_THROW(child.FromJSON(QStringLiteral("{")), EZORError);
    EXPECT_EQ(root.ToJSON(), R"({"child":{"new":2}})");
}

TEST(Json, LoadingAMissingFileNamesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("absent.json");
    EXPECT_TRUE(ErrorOf([&] { TJsonObject::ParseFromFile(path); }).contains(path));
}

TEST(Json, AFailedSaveLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("label.json");
    const QByteArray old = "{\"old\":true}\n";
    WriteAll(path, old);

    TJsonObject big;
    big.SetS("text", QString(200000, QChar('x')));

    // A disk that fills up half-way: the file-size limit stops the write (also as root, for
    // whom a read-only folder would be no obstacle).
    QString message;
    {
        // The limit holds only inside this block; the last save below runs without it.
        zor::test::FileSizeLimit full(4096);
        message = ErrorOf([&] { big.SaveToFile(path); });
    }

    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    // The old file keeps its bytes after the failed save.
    EXPECT_EQ(ReadAll(path), old);
    // No temporary or partial file is left beside it, hidden ones included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "label.json" });

    // A path that is a folder.
    const QString folder = dir.filePath("folder.json");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_THROW(big.SaveToFile(folder), EZORError);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // And a save that succeeds replaces the file.
    big.SaveToFile(path);
    EXPECT_EQ(TJsonObject::ParseFromFile(path).S("text").size(), 200000);
}

TEST(Json, ArrayItemsAndAccess)
{
    TJsonArray a;
    a.Add(QStringLiteral("s"));
    // A char pointer string is taken as UTF-8, as the output shows.
    a.Add("utf8 ü");
    a.Add(int16_t(-3));
    a.Add(int64_t(1) << 40);
    a.Add(0.25);
    a.Add(false);
    a.AddNull();
    a.AddArray().Add(1);
    EXPECT_EQ(a.ToJSON(), R"(["s","utf8 ü",-3,1099511627776,0.25,false,null,[1]])");
    a.SetI(0, 5);
    // Index 7 is the inner array from AddArray; SetS replaces it with a string.
    a.SetS(7, QStringLiteral("replaced"));
    // Deleting the null at 6 moves the replaced string down to index 6.
    a.Delete(6);
    EXPECT_EQ(a.ToJSON(), R"([5,"utf8 ü",-3,1099511627776,0.25,false,"replaced"])");
    EXPECT_EQ(a.Types(2), TJsonDataType::jdtInt);
    // An index past the end gives jdtNone, while Delete and S raise on a bad index.
    EXPECT_EQ(a.Types(99), TJsonDataType::jdtNone);
    EXPECT_THROW(a.Delete(7), EZORError);
    EXPECT_THROW(a.S(-1), EZORError);
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
}

// Objects small and large (members are found through an index beyond a few) keep every member in
// its place and find it through parsing, a name given twice, removals, additions and copies.
TEST(Json, EveryMemberIsFoundInItsPlaceWhateverTheObjectsSize)
{
    // Sizes run from a single member through 16, 17 and 18 up to 3000.
    for (const int n : { 1, 16, 17, 18, 40, 3000 }) {
        SCOPED_TRACE(n);
        QString text = QStringLiteral("{");
        for (int i = 0; i < n; ++i)
            text += QStringLiteral("\"k%1\": %1, ").arg(i);
        // A name given again takes the value given last, in the place of the first.
        TJsonObject o = TJsonObject::Parse(text + QStringLiteral("\"k0\": -1}"));
        // The repeated k0 adds no member, so the count is still n.
        ASSERT_EQ(o.Count(), n);
        EXPECT_EQ(o.I("k0"), -1);
        for (int i = 1; i < n; ++i) {
            ASSERT_EQ(o.Names(i), QStringLiteral("k%1").arg(i));
            ASSERT_EQ(o.I(QStringLiteral("k%1").arg(i)), i);
        }
        // Removing one member and adding one keeps the count at n, with added last at index n-1;
        // for n = 1, k0 goes and added is the only member.
        o.Remove(QStringLiteral("k%1").arg(n / 2));
        o.SetI("added", 7);
        const TJsonObject clone = o.Clone();
        // The edited object and its clone must give the same results.
        for (const TJsonObject& copy : { o, clone }) {
            ASSERT_EQ(copy.Count(), n);
            EXPECT_FALSE(copy.Contains(QStringLiteral("k%1").arg(n / 2)));
            EXPECT_EQ(copy.Names(n - 1), "added");
            EXPECT_EQ(copy.I("added"), 7);
            for (int i = 1; i < n; ++i) {
                if (i == n / 2)
                    continue;
                ASSERT_EQ(copy.I(QStringLiteral("k%1").arg(i)), i);
            }
        }
        // Emptied and filled again, below the index and past it.
        o.Clear();
        for (int i = 0; i < 20; ++i)
            o.SetI(QStringLiteral("again%1").arg(i), i);
        EXPECT_EQ(o.I("again0"), 0);
        EXPECT_EQ(o.I("again19"), 19);
        EXPECT_FALSE(o.Contains("k1"));
    }
}

// What a document read holds that the one written again lacks, by path, through objects and
// arrays held as such on both sides.
TEST(Json, MissingMembersArePathsOfWhatTheWrittenLacks)
{
    // Each case pairs a read and a written document with the paths MissingMembers must return, in
    // the read document's order.
    const struct {
        const char* read;
        const char* written;
        std::vector<QString> missing;
    } cases[] = {
        { R"({"a": 1, "b": 2})", R"({"b": 3, "a": 4, "c": 5})", {} },
        { R"({"a": 1, "b": 2})", R"({"a": 1})", { QStringLiteral("b") } },
        { R"({"m": {"x": 1, "y": {"z": 2}}})", R"({"m": {"x": 1, "y": {}}})", { QStringLiteral("m.y.z") } },
        { R"({"l": [{"a": 1}, {"a": 1, "b": 2}, 3]})", R"({"l": [{"a": 1}, {"a": 1}, 3]})",
            { QStringLiteral("l[2].b") } },
        { R"({"l": [[{"a": 1}]]})", R"({"l": [[{}]]})", { QStringLiteral("l[1][1].a") } },
        // Items past the written ones, or of another type there, are not looked into.
        { R"({"l": [{}, {"a": 1}], "m": {"x": 1}})", R"({"l": [{}], "m": 7})", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        // An empty TJsonAsked counts no member as asked for.
        EXPECT_EQ(zor::MissingMembers(TJsonObject::Parse(QByteArray(c.read)),
                      TJsonObject::Parse(QByteArray(c.written)), zor::TJsonAsked {}),
            c.missing);
    }
}

// A member a reader asked for (whether it is there, its type, its value, with or without a
// default) is known, though the document written lacks it, as it lacks a member holding its
// default; one no reader asked for is missing, and so is one asked for after the read.
TEST(Json, MembersAReaderAskedForAreNotMissing)
{
    const TJsonObject read = TJsonObject::Parse(QByteArray(
        R"({"s": "", "t": 0, "n": null, "u": 1, "late": 2, "m": {"x": 1, "y": 2}, "l": [{"a": 1, "b": 2}]})"));
    const TJsonObject written = TJsonObject::Parse(QByteArray(R"({"m": {}, "l": [{}]})"));
    // While runs the lambda and records what was asked of read during it.
    const zor::TJsonAsked asked = zor::TJsonAsked::While(read, [&read] {
        EXPECT_EQ(read.S("s"), QString());
        EXPECT_EQ(read.Types("t"), TJsonDataType::jdtInt);
        EXPECT_EQ(read.I("n", 5), 5);
        EXPECT_FALSE(read.Contains("absent"));
        const TJsonObject m = read.O("m");
        EXPECT_TRUE(m.Contains("x"));
        EXPECT_EQ(read.A("l").O(0).F("b", 0.0), 2.0);
    });
    EXPECT_EQ(read.I("late"), 2);
    // u was never asked, and late only after While; m.y was not asked though m.x was, and l[1].a
    // not though b was.
    EXPECT_EQ(zor::MissingMembers(read, written, asked),
        (std::vector<QString> {
            QStringLiteral("u"), QStringLiteral("late"), QStringLiteral("m.y"), QStringLiteral("l[1].a") }));
    // What was asked of another document, even one of the same text, is not known here.
    const TJsonObject again = read.Clone();
    // None of the asks apply to the clone, so all 9 are reported: s, t, n, u, late, m.x, m.y,
    // l[1].a and l[1].b.
    EXPECT_EQ(zor::MissingMembers(again, written, asked).size(), 9u);
}
