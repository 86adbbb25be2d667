/*
 * Looks up user-facing texts by category and key: first in the loaded language file, then in the
 * built-in texts, and otherwise returns the key itself. A language file is a JSON object with one
 * object per category name. LoadLanguageFile parses the whole file into a new set and only then
 * swaps it in under an exclusive lock, while lookups read under a shared lock. An empty path or
 * ResetLanguage leaves only the built-ins in force.
 */
#include "Zor.Msg.h"

#include "Zor.GivenFile.h"
#include "Zor.Json.h"

#include <QHash>

#include <array>
#include <mutex>
#include <shared_mutex>

using zor::TJsonObject;

namespace {

// The order must follow TZORMsgCategory, because a category's value indexes both this array and
// each TTexts array.
constexpr const char* CategoryNames[] = { "Prop", "Dialogs", "List", "Error", "Actions", "Editor" };
constexpr size_t CategoryCount = std::size(CategoryNames);

using TTexts = std::array<QHash<QString, QString>, CategoryCount>;

// The texts of the language file in force, over the built-in ones. A load builds a complete new
// set before it takes the lock, so readers never see half a language.
struct TLanguage {
    std::shared_mutex lock;
    TTexts texts;
    QString fileName;
};

TLanguage& Language()
{
    static TLanguage language;
    return language;
}

const TTexts& BuiltIns()
{
    // Built once, on the first lookup that misses the loaded language; after that it never
    // changes, so it is read without the lock.
    static const TTexts texts = [] {
        TTexts t;
        for (size_t i = 0; i < CategoryCount; ++i)
            for (const auto& e : zor::BuiltInTexts(TZORMsgCategory(i)))
                t[i].insert(QString::fromUtf8(e.key), QString::fromUtf8(e.text));
        return t;
    }();
    return texts;
}

TTexts ParseLanguage(const QByteArray& bytes)
{
    const TJsonObject root = TJsonObject::Parse(bytes);
    TTexts texts;
    for (size_t i = 0; i < CategoryCount; ++i) {
        // A category missing from the file stays empty, so all its keys fall back to the
        // built-ins.
        if (!root.Contains(CategoryNames[i]))
            continue;
        const TJsonObject category = root.O(CategoryNames[i]);
        for (int k = 0; k < category.Count(); ++k) {
            const QString key = category.Names(k);
            texts[i].insert(key, category.S(key));
        }
    }
    return texts;
}

TTexts ReadLanguageFile(const QString& path)
{
    const QByteArray text = zor::ReadFileWhole(path, zor::TWholeFile::Language);
    try {
        return ParseLanguage(text);
    } catch (const EZORError& e) {
        // A parse error is raised again with the file's path added to its message.
        throw zor::Error("LanguageFile", path, e.Message());
    }
}

} // namespace

QString TZORMsg::GetValue(TZORMsgCategory category, const QString& key)
{
    const size_t i = size_t(category);
    // An out-of-range category gets the key back unchanged.
    if (i >= CategoryCount)
        return key;
    {
        TLanguage& language = Language();
        std::shared_lock locker(language.lock);
        const auto it = language.texts[i].constFind(key);
        if (it != language.texts[i].cend())
            return *it;
    }
    // A key found in neither set comes back as written: GetValue(Error, "Foo") gives "Foo".
    return BuiltIns()[i].value(key, key);
}

QString TZORMsg::GetPropValue(const QString& key)
{
    return GetValue(TZORMsgCategory::Prop, key);
}

QString TZORMsg::GetDialogsValue(const QString& key)
{
    return GetValue(TZORMsgCategory::Dialogs, key);
}

QString TZORMsg::GetListValue(const QString& key)
{
    return GetValue(TZORMsgCategory::List, key);
}

QString TZORMsg::GetErrorValue(const QString& key)
{
    return GetValue(TZORMsgCategory::Error, key);
}

QString TZORMsg::GetActionsValue(const QString& key)
{
    return GetValue(TZORMsgCategory::Actions, key);
}

QString TZORMsg::GetEditorValue(const QString& key)
{
    return GetValue(TZORMsgCategory::Editor, key);
}

bool TZORMsg::LoadLanguageFile(const QString& path, QString* errorText)
{
    if (path.isEmpty()) {
        ResetLanguage();
        return true;
    }
    TTexts texts;
    try {
        // If reading or parsing fails, the language in force is left as it was.
        texts = ReadLanguageFile(path);
    } catch (const EZORError& e) {
        if (errorText)
            *errorText = e.Message();
        return false;
    } catch (const std::exception& e) {
        if (errorText)
            *errorText = TZORMsg::GetErrorValue("LanguageFile").arg(path, QString::fromUtf8(e.what()));
        return false;
    }
    TLanguage& language = Language();
    std::unique_lock locker(language.lock);
    language.texts = std::move(texts);
    language.fileName = path;
    return true;
}

void TZORMsg::ResetLanguage()
{
    TLanguage& language = Language();
    std::unique_lock locker(language.lock);
    language.texts = {};
    language.fileName.clear();
}

QString TZORMsg::LanguageFileName()
{
    TLanguage& language = Language();
    std::shared_lock locker(language.lock);
    return language.fileName;
}

QString zor::Sentence(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Only the trimmed text's last character is checked: "  Done " gives "Done.", "Ready?" stays
    // as it is, and an empty text stays empty.
    if (trimmed.isEmpty() || QStringView(u".?!").contains(trimmed.back()))
        return trimmed;
    return trimmed + u'.';
}
