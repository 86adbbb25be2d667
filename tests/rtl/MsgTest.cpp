/*
 * Checks the process-wide message catalogue TZORMsg: the built-in texts of its six categories,
 * lookup of a missing key, and loading a JSON language file that overrides texts key by key. A
 * later file replaces the earlier one, ResetLanguage brings back the built-in texts, and a bad
 * file is refused with the path and the failing place named. Error and Sentence, which build
 * messages from the catalogue, are also covered, along with readers on other threads. The
 * Catalogue fixture resets the language after each test and writes its files to a temporary
 * folder.
 */
#include "rtl/Zor.Msg.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using zor::Error;

namespace {

using TGetter = QString (*)(const QString&);

// Pairs a category's section name in a language file with its getter and one built-in key whose
// text the tests check.
struct TCategory {
    const char* name; // in a language file
    TGetter get;
    const char* builtInKey;
    const char* builtInText;
};

// Six rows, one per category; NoKeyIsListedTwiceInACategory loops over the same count of six.
const TCategory Categories[] = {
    { "Prop", &TZORMsg::GetPropValue, "Text", "Text" },
    { "Dialogs", &TZORMsg::GetDialogsValue, "Ok", "OK" },
    { "List", &TZORMsg::GetListValue, "DateTime", "Date and time" },
    { "Error", &TZORMsg::GetErrorValue, "Polygon", "A polygon needs at least three points" },
    { "Actions", &TZORMsg::GetActionsValue, "DeleteList", "Delete this list?" },
    { "Editor", &TZORMsg::GetEditorValue, "Zoom", "Zoom" },
};

// The catalogue is process-wide: every test leaves it with the built-in texts.
class Catalogue : public testing::Test {
protected:
    // TearDown runs even after a failed ASSERT, so a test that stops early still leaves the
    // built-in texts for the next test.
    void TearDown() override { TZORMsg::ResetLanguage(); }

    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value; a failed open still fails the test, and the path is returned anyway.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = fDir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // A language file that gives every category's built-in key the text "<category> in Spanish".
    QString Spanish()
    {
        // For the Prop row this adds "Prop":{"Text":"Prop en español"}, followed by a comma. The
        // final "Language" entry closes the object, so no comma is left trailing.
        QByteArray json = "{";
        for (const TCategory& c : Categories)
            json += QStringLiteral("\"%1\":{\"%2\":\"%1 en español\"},").arg(c.name, c.builtInKey).toUtf8();
        json += "\"Language\":\"Español\"}";
        return Write("es.json", json);
    }

    // The folder and every file written into it are removed when the fixture is destroyed.
    QTemporaryDir fDir;
};

} // namespace

TEST_F(Catalogue, BuiltInTexts)
{
    for (const TCategory& c : Categories)
        EXPECT_EQ(c.get(c.builtInKey), c.builtInText) << c.name;
    EXPECT_EQ(TZORMsg::GetErrorValue("EventNumber"), "The number of coordinate values must be even");
    EXPECT_EQ(TZORMsg::GetErrorValue("JsonNotValid"), "JSON is not valid");
    // With no file loaded, no language file name is reported.
    EXPECT_TRUE(TZORMsg::LanguageFileName().isEmpty());
}

TEST_F(Catalogue, NoKeyIsListedTwiceInACategory)
{
    // Walks the category codes 0 to 5, each cast to the category enum.
    for (int c = 0; c < 6; ++c) {
        QSet<QString> keys;
        for (const auto& text : zor::BuiltInTexts(TZORMsgCategory(c))) {
            EXPECT_FALSE(keys.contains(text.key)) << text.key;
            keys.insert(text.key);
        }
        // An empty category would pass the duplicate check trivially, so each must also hold at
        // least one key.
        EXPECT_FALSE(keys.isEmpty()) << c;
    }
}

TEST_F(Catalogue, AMissingKeyReadsAsItself)
{
    for (const TCategory& c : Categories)
        EXPECT_EQ(c.get("NoSuchKey"), "NoSuchKey") << c.name;
    // Keys of one category are not looked up in another, and case counts.
    EXPECT_EQ(TZORMsg::GetPropValue("Polygon"), "Polygon");
    EXPECT_EQ(TZORMsg::GetErrorValue("polygon"), "polygon");
}

TEST_F(Catalogue, ALanguageFileOverridesEachCategory)
{
    const QString path = Spanish();
    QString error;
    // On failure the error text is printed with the message.
    ASSERT_TRUE(TZORMsg::LoadLanguageFile(path, &error)) << error.toStdString();
    EXPECT_EQ(TZORMsg::LanguageFileName(), path);
    for (const TCategory& c : Categories)
        EXPECT_EQ(c.get(c.builtInKey), QStringLiteral("%1 en español").arg(c.name)) << c.name;
    // What the file leaves out keeps its built-in text.
    EXPECT_EQ(TZORMsg::GetErrorValue("EventNumber"), "The number of coordinate values must be even");

    // A reset brings back the built-in texts of every category, not only the keys that the file
    // changed.
    TZORMsg::ResetLanguage();
    for (const TCategory& c : Categories)
        EXPECT_EQ(c.get(c.builtInKey), c.builtInText) << c.name;
}

TEST_F(Catalogue, ALaterFileReplacesTheEarlierOne)
{
    ASSERT_TRUE(TZORMsg::LoadLanguageFile(Spanish()));
    ASSERT_TRUE(TZORMsg::LoadLanguageFile(Write("fr.json", R"({"Dialogs":{"Cancel":"Annuler"}})")));
    EXPECT_EQ(TZORMsg::GetDialogsValue("Cancel"), "Annuler");
    // The Spanish file's "Ok" is gone, which shows that files are not merged: "Ok" reads as its
    // built-in "OK".
    EXPECT_EQ(TZORMsg::GetDialogsValue("Ok"), "OK");
    // An empty name is accepted and leaves only the built-in texts, so "Cancel" reads "Cancel"
    // again.
    ASSERT_TRUE(TZORMsg::LoadLanguageFile(QString()));
    EXPECT_EQ(TZORMsg::GetDialogsValue("Cancel"), "Cancel");
}

TEST_F(Catalogue, AByteOrderMarkIsAccepted)
{
    // The file starts with the three UTF-8 byte order mark bytes, placed before the opening brace.
    ASSERT_TRUE(TZORMsg::LoadLanguageFile(Write("bom.json", "\xEF\xBB\xBF{\"Error\":{\"Polygon\":\"P\"}}")));
    EXPECT_EQ(TZORMsg::GetErrorValue("Polygon"), "P");
}

TEST_F(Catalogue, AnInvalidFileChangesNothingAndSaysWhy)
{
    ASSERT_TRUE(TZORMsg::LoadLanguageFile(Spanish()));
    const QString spanish = TZORMsg::GetErrorValue("Polygon");
    struct Case {
        const char* name;
        QByteArray content; // empty: no file at all
        const char* mustContain;
    };
    const Case cases[] = {
        { "missing", {}, "missing" },
        { "not JSON", "{\"Error\":", "not valid" },
        { "an array", "[1,2]", "(root)" },
        { "category not an object", R"({"Error":["x"]})", "Error" },
        { "text not a string", R"({"Error":{"Polygon":3}})", "Error.Polygon" },
        { "text null", R"({"Prop":{"Text":null}})", "Prop.Text" },
    };
    for (const Case& c : cases) {
        // Empty content gives a path that is never written, which tests a missing file.
        const QString path = c.content.isEmpty() ? fDir.filePath("missing.json")
                                                 : Write(QStringLiteral("%1.json").arg(c.name), c.content);
        QString error;
        EXPECT_FALSE(TZORMsg::LoadLanguageFile(path, &error)) << c.name;
        // The error must name the file and the failing place, for example "Error.Polygon" for a
        // text that is not a string.
        EXPECT_TRUE(error.contains(path)) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.mustContain)))
            << c.name << ": " << error.toStdString();
        // After each refused file, the Spanish texts and the Spanish file name are still in place.
        EXPECT_EQ(TZORMsg::GetErrorValue("Polygon"), spanish) << c.name;
        EXPECT_TRUE(TZORMsg::LanguageFileName().endsWith("es.json")) << c.name;
    }
    // The error pointer may be left out.
    EXPECT_FALSE(TZORMsg::LoadLanguageFile(fDir.filePath("missing.json")));

    TZORMsg::ResetLanguage();
    // After a reset, a refused file leaves the built-in texts rather than the texts of any earlier
    // file.
    EXPECT_FALSE(TZORMsg::LoadLanguageFile(fDir.filePath("missing.json")));
    EXPECT_EQ(TZORMsg::GetErrorValue("Polygon"), "A polygon needs at least three points");
}

TEST_F(Catalogue, ErrorFillsThePlaceholders)
{
    EXPECT_EQ(zor::Error("Polygon").Message(), "A polygon needs at least three points");
    // The second argument's "%1" stays as written, so the arguments are not filled into one
    // another.
    EXPECT_EQ(zor::Error("FileOpen", QStringLiteral("a.json"), QStringLiteral("gone %1")).Message(),
        "Cannot open the file \"a.json\": gone %1");
    // The file swaps the placeholders, so "%2 (%1)" with "a.json" and "gone" gives "gone
    // (a.json)".
    ASSERT_TRUE(TZORMsg::LoadLanguageFile(Write("order.json", R"x({"Error":{"FileOpen":"%2 (%1)"}})x")));
    EXPECT_EQ(
        zor::Error("FileOpen", QStringLiteral("a.json"), QStringLiteral("gone")).Message(), "gone (a.json)");
}

// A message told on its own ends with one full stop, whatever its last sentence ends with.
TEST(Sentence, EndsWithOneFullStop)
{
    // A closing ")" or quote gets a full stop. A trailing newline is dropped before the stop is
    // added, and an existing "." or "?" is kept. The empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        { "\"a.csv\" is not a file (a folder, a pipe or a device)",
            "\"a.csv\" is not a file (a folder, a pipe or a device)." },
        { "The symbol library \"pipes\" holds no symbol \"Tap\"",
            "The symbol library \"pipes\" holds no symbol \"Tap\"." },
        { "The label's CSV file cannot be read: no records.",
            "The label's CSV file cannot be read: no records." },
        { "Printing is not available:\n  libx.so: cannot open\n",
            "Printing is not available:\n  libx.so: cannot open." },
        { "Save it?", "Save it?" },
        { "", "" },
    };
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(zor::Sentence(QString::fromUtf8(text)), QString::fromUtf8(sentence)) << text;
}

TEST_F(Catalogue, ReadersOnOtherThreadsSeeOneLanguageOrTheOther)
{
    const QString path = Spanish();
    const QString english = "A polygon needs at least three points";
    // This is the text that Spanish() writes for the Error category's built-in key "Polygon".
    const QString spanish = "Error en español";
    std::atomic<bool> stop = false;
    std::atomic<int> strange = 0;
    std::vector<std::thread> readers;
    // Four readers keep reading while this thread switches the language back and forth, counting
    // any text that is neither the English nor the Spanish one.
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!stop) {
                const QString text = TZORMsg::GetErrorValue("Polygon");
                if (text != english && text != spanish)
                    ++strange;
            }
        });
    // Each of the 200 rounds loads the Spanish file and then resets, so the readers see the change
    // 400 times.
    for (int i = 0; i < 200; ++i) {
        TZORMsg::LoadLanguageFile(path);
        TZORMsg::ResetLanguage();
    }
    // The readers are stopped and joined before the count is checked, so no thread is still adding
    // to it when it is read.
    stop = true;
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(strange, 0);
}
