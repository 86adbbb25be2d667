/*
 * Loads sets of library symbols from a library file, from an already opened one or from a label,
 * and lists a file's categories. ReadLibrary parses the file text as a JSON array and checks each
 * element with TZORLibSymbol::ReadJson. Any EZORError raised on the way is wrapped in one that
 * names the file. The result is filtered by category and only then assigned to fSymbols, so a load
 * that raises leaves the held symbols untouched.
 */
#include "Zor.Library.h"

#include "Zor.Error.h"
#include "Zor.GivenFile.h"
#include "Zor.Json.h"
#include "Zor.Label.h"
#include "Zor.Msg.h"

#include <QStringList>

using zor::TJsonArray;
using zor::TJsonBaseObject;

namespace {

bool AllCategories(const QString& category)
{
    // An empty category and "*" both mean every category.
    return category.isEmpty() || category == QLatin1String("*");
}

using TSymbols = std::vector<std::unique_ptr<TZORLibSymbol>>;

// Every symbol of a library file, its text given by read(), each checked as a definition.
template <class Read> TSymbols ReadLibrary(const QString& fileName, Read read)
{
    TSymbols symbols;
    try {
        const TJsonArray list = TJsonBaseObject::Parse(read()).AsArray();
        for (int i = 0; i < list.Count(); ++i) {
            auto symbol = std::make_unique<TZORLibSymbol>();
            QString error;
            // A rejected definition raises with its 1-based place in the array, so the first
            // element is named "1".
            if (!symbol->ReadJson(list.O(i), error))
                throw zor::Error("LibrarySymbol", QString::number(i + 1), error);
            symbols.push_back(std::move(symbol));
        }
    } catch (const EZORError& e) {
        throw zor::Error("LibraryFile", fileName, e.Message());
    }
    return symbols;
}

TSymbols ReadLibraryFile(const QString& fileName)
{
    return ReadLibrary(fileName, [&] { return zor::ReadFileWhole(fileName, zor::TWholeFile::Library); });
}

// The symbols of the category (all for an empty one or "*").
TSymbols OfCategory(TSymbols symbols, const QString& category)
{
    // Names compare without case, so the category "Pipes" keeps symbols of "pipes"; when all
    // categories are asked for, nothing is erased.
    std::erase_if(symbols, [&](const std::unique_ptr<TZORLibSymbol>& s) {
        return !AllCategories(category) && s->GetCategory().compare(category, Qt::CaseInsensitive) != 0;
    });
    return symbols;
}

} // namespace

const TZORLibSymbol* TZORLibrary::GetSymbol(int32_t i) const
{
    // 1-based: i = 1 is fSymbols[0].
    return i >= 1 && i <= GetNumSymbols() ? fSymbols[size_t(i - 1)].get() : nullptr;
}

std::unique_ptr<TZORLibSymbol> TZORLibrary::CopySymbol(int32_t i) const
{
    const TZORLibSymbol* symbol = GetSymbol(i);
    // The copy belongs to the caller, so later loads do not touch it.
    return symbol ? std::make_unique<TZORLibSymbol>(*symbol) : nullptr;
}

void TZORLibrary::LoadFromFile(const QString& fileName, const QString& category)
{
    fSymbols = OfCategory(ReadLibraryFile(fileName), category);
}

void TZORLibrary::LoadFromOpened(zor::TOpenedFile opened, const QString& fileName, const QString& category)
{
    // The opened file is moved out only when ReadLibrary calls this inside its try, so a failure
    // to open is reported with fileName.
    const auto read = [&] {
        return zor::ReadRest(
            *zor::OpenedOrRaise(fileName, std::move(opened)), fileName, zor::TWholeFile::Library);
    };
    fSymbols = OfCategory(ReadLibrary(fileName, read), category);
}

void TZORLibrary::AssignLib(const TZORBaseLabel& label)
{
    std::vector<std::unique_ptr<TZORLibSymbol>> symbols;
    for (int32_t i = 1; i <= label.GetSymbolsCount(); ++i)
        symbols.push_back(std::make_unique<TZORLibSymbol>(*label.GetSymbol(i)));
    // The new list is built apart and then moved in.
    fSymbols = std::move(symbols);
}

QString TZORLibrary::CategoryList(const QString& fileName)
{
    QStringList categories;
    // contains compares with case, so "Pipes" and "pipes" are listed as two categories.
    for (const auto& symbol : ReadLibraryFile(fileName))
        if (!categories.contains(symbol->GetCategory()))
            categories.append(symbol->GetCategory());
    return categories.join(u'\n');
}
