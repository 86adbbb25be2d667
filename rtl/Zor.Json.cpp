#include "Zor.Json.h"

#include "Zor.GivenFile.h"
#include "Zor.Msg.h"
#include "Zor.Stream.h"

#include <QLocale>
#include <QScopeGuard>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

using zor::TJsonArray;
using zor::TJsonBaseObject;
using zor::TJsonDataType;
using zor::TJsonKey;
using zor::TJsonObject;

namespace {

// What names a member: a string, a view of one, a literal.
template <class K>
concept TMemberName = std::is_convertible_v<const K&, std::string_view>;

// The members of an object, in document order, found through an index once there are more than
// a few: nlohmann's ordered map searches them one by one, so reading an object of n members (a
// wide data record, a hostile label) took n² steps. The index maps each name to its place and is
// kept current by every change of the members, so that reading stays free of side effects (a
// document may be read from several threads). Where a name stands twice (a range inserted as it
// is), it finds the first, as the search did.
template <class Key, class T, class IgnoredLess = std::less<Key>,
    class Allocator = std::allocator<std::pair<const Key, T>>>
class TIndexedMembers : public nlohmann::ordered_map<Key, T, IgnoredLess, Allocator> {
    using Base = nlohmann::ordered_map<Key, T, IgnoredLess, Allocator>;
    using Container = typename Base::Container;

public:
    using iterator = typename Base::iterator;
    using const_iterator = typename Base::const_iterator;
    using size_type = typename Base::size_type;
    using value_type = typename Base::value_type;

    TIndexedMembers() = default;
    explicit TIndexedMembers(const Allocator& allocator)
        : Base(allocator)
    {
    }
    template <class It>
    TIndexedMembers(It first, It last, const Allocator& allocator = Allocator())
        : Base(first, last, allocator)
    {
        Reindex();
    }
    TIndexedMembers(std::initializer_list<value_type> init, const Allocator& allocator = Allocator())
        : Base(init, allocator)
    {
        Reindex();
    }

    template <TMemberName K> iterator find(const K& key)
    {
        return this->begin() + std::ptrdiff_t(Place(key));
    }
    template <TMemberName K> const_iterator find(const K& key) const
    {
        return this->begin() + std::ptrdiff_t(Place(key));
    }
    template <TMemberName K> size_type count(const K& key) const { return Place(key) < this->size() ? 1 : 0; }
    template <TMemberName K> T& at(const K& key) { return const_cast<T&>(std::as_const(*this).at(key)); }
    template <TMemberName K> const T& at(const K& key) const
    {
        const size_type place = Place(key);
        if (place == this->size())
            throw std::out_of_range("key not found");
        return (*this)[place].second;
    }
    template <TMemberName K> T& operator[](K&& key)
    {
        return emplace(std::forward<K>(key), T {}).first->second;
    }
    template <TMemberName K> const T& operator[](const K& key) const { return at(key); }
    // The element at a place, as the vector of members gives it.
    using Container::operator[];

    template <TMemberName K> std::pair<iterator, bool> emplace(K&& key, T&& value)
    {
        if (const size_type place = Place(key); place < this->size())
            return { this->begin() + std::ptrdiff_t(place), false };
        Container::emplace_back(std::forward<K>(key), std::move(value));
        Indexed(this->size() - 1);
        return { std::prev(this->end()), true };
    }
    std::pair<iterator, bool> insert(value_type&& member)
    {
        return emplace(member.first, std::move(member.second));
    }
    std::pair<iterator, bool> insert(const value_type& member)
    {
        return emplace(member.first, T(member.second));
    }
    template <std::input_iterator It> void insert(It first, It last)
    {
        for (; first != last; ++first)
            insert(*first);
    }

    template <TMemberName K> size_type erase(const K& key)
    {
        const size_type place = Place(key);
        if (place == this->size())
            return 0;
        erase(this->begin() + std::ptrdiff_t(place));
        return 1;
    }
    iterator erase(iterator place) { return erase(place, std::next(place)); }
    iterator erase(iterator first, iterator last)
    {
        const iterator next = Base::erase(first, last);
        Reindex();
        fNotes = {};
        return next;
    }
    void clear() noexcept
    {
        Container::clear();
        fIndex.clear();
        fNotes = {};
    }

    // Notes the member at place as asked for by a reader of watch (zor::TJsonAsked); true when it
    // was not noted yet. A reader asks through a const handle: the notes change where the members
    // do not, and only while a reader of the document is watched, which reads it alone.
    bool Note(size_type place, uint64_t watch) const
    {
        if (fNotes.watch != watch) {
            fNotes = {};
            fNotes.watch = watch;
        }
        if (fNotes.Has(place))
            return false;
        fNotes.Set(place);
        return true;
    }
    // Whether a reader of watch asked for the member at place.
    bool Noted(size_type place, uint64_t watch) const { return fNotes.watch == watch && fNotes.Has(place); }
    // Whether a reader of watch asked for any of the members, or for every one.
    bool AnyNoted(uint64_t watch) const { return fNotes.watch == watch && fNotes.count > 0; }
    bool AllNoted(uint64_t watch) const
    {
        return this->empty() || (fNotes.watch == watch && fNotes.count == this->size());
    }

private:
    // Below this many members a search is quicker than an index, and costs no memory.
    static constexpr size_type Searched = 16;

    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept
        {
            return std::hash<std::string_view> {}(name);
        }
    };

    // The place of the member of that name, or size() when there is none.
    size_type Place(std::string_view key) const
    {
        if (fIndex.empty()) {
            for (size_type i = 0; i < this->size(); ++i)
                if ((*this)[i].first == key)
                    return i;
            return this->size();
        }
        const auto it = fIndex.find(key);
        return it == fIndex.end() ? this->size() : it->second;
    }
    // Takes the member at place into the index, or starts the index when the members have
    // become too many to search.
    void Indexed(size_type place)
    {
        if (!fIndex.empty())
            fIndex.try_emplace((*this)[place].first, place);
        else if (this->size() > Searched)
            Reindex();
    }
    void Reindex()
    {
        fIndex.clear();
        if (this->size() <= Searched)
            return;
        fIndex.reserve(this->size());
        for (size_type i = 0; i < this->size(); ++i)
            fIndex.try_emplace((*this)[i].first, i);
    }

    // The members a watched reader asked for, by place: the first ones in a word of their own,
    // as an object's members most often all are, so that noting them allocates nothing. A copy of
    // the members is another document's, of which nothing was asked.
    struct TNotes {
        static constexpr size_type InWord = 64;

        TNotes() = default;
        TNotes(const TNotes&) noexcept { }
        TNotes(TNotes&&) noexcept = default;
        TNotes& operator=(const TNotes&) noexcept { return *this = TNotes(); }
        TNotes& operator=(TNotes&&) noexcept = default;

        bool Has(size_type place) const
        {
            if (place < InWord)
                return (word >> place) & 1;
            return place - InWord < rest.size() && rest[place - InWord];
        }
        void Set(size_type place)
        {
            if (place < InWord) {
                word |= uint64_t(1) << place;
            } else {
                if (place - InWord >= rest.size())
                    rest.resize(place - InWord + 1);
                rest[place - InWord] = true;
            }
            ++count;
        }

        uint64_t watch = 0; // the reader's watch they were noted in; none when 0
        uint64_t word = 0; // the first places
        std::vector<bool> rest;
        size_type count = 0; // the places noted
    };

    std::unordered_map<Key, size_type, THash, std::equal_to<>> fIndex;
    mutable TNotes fNotes;
};

} // namespace

using json = nlohmann::basic_json<TIndexedMembers>;
using object_t = json::object_t;
using array_t = json::array_t;

// The document behind every handle. epoch changes whenever a change may have moved or destroyed
// values, so that handles find their place again by path instead of trusting a stale pointer
// (adding a member to an ordered object copies its members to a new buffer).
struct zor::TJsonDocument {
    json root;
    uint64_t epoch = 1;
    // The members the text it was parsed from names, until the document changes: as many as it
    // holds, or more where a name stands twice in an object (the later value takes the place).
    std::optional<size_t> textMembers;
    // While a reader is watched (zor::TJsonAsked), the watch that notes the members it asks for
    // by name, in their objects, and how many it noted; 0 at other times.
    uint64_t watch = 0;
    size_t noted = 0;
};

// A value on its way into a document. The header names it without nlohmann, so that a program
// using the object model needs no nlohmann headers.
struct zor::TJsonValue {
    TJsonValue(json&& v)
        : value(std::move(v))
    {
    }
    json value;
};

namespace {

// Deeper texts are refused: copying and writing a document recurse once per level.
constexpr int MaxDepth = 512;

template <class C> C& As(void* node)
{
    return *static_cast<C*>(node);
}

EZORError NotValid(const QString& detail)
{
    return EZORError(TZORMsg::GetErrorValue("JsonNotValid") + QStringLiteral(": ") + detail);
}

// Refuses a text nested deeper than MaxDepth, and counts the members it names: a name separator
// (':') outside the strings is one.
size_t ScanText(const QByteArray& utf8)
{
    size_t members = 0;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : utf8) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth)
                throw NotValid(TZORMsg::GetErrorValue("JsonDepth").arg(MaxDepth));
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ':') {
            ++members;
        }
    }
    return members;
}

// A text's value, and the members the text names.
struct TParsed {
    json root;
    size_t members = 0;
};

TParsed ParseJson(const QByteArray& utf8)
{
    const size_t members = ScanText(utf8);
    try {
        return { json::parse(utf8.cbegin(), utf8.cend()), members };
    } catch (const json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and why.
        const QString what = QString::fromUtf8(e.what());
        const qsizetype tag = what.indexOf(QStringLiteral("] "));
        throw NotValid(tag < 0 ? what : what.mid(tag + 2));
    }
}

QString TypeName(const json& v)
{
    switch (v.type()) {
    case json::value_t::null:
        return QStringLiteral("null");
    case json::value_t::boolean:
        return QStringLiteral("a boolean");
    case json::value_t::string:
        return QStringLiteral("a string");
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return QStringLiteral("an integer");
    case json::value_t::number_float:
        return QStringLiteral("a fractional number");
    case json::value_t::object:
        return QStringLiteral("an object");
    case json::value_t::array:
        return QStringLiteral("an array");
    default:
        return QStringLiteral("binary data");
    }
}

EZORError WrongType(const json& v, const QString& label, const char* expected)
{
    return zor::Error("JsonType", label, TypeName(v), QString::fromLatin1(expected));
}

// A whole number written with a fraction part of zero or an exponent (2.0, 1e3, -0.0), as a
// program that computes its numbers writes it, is the integer it stands for; a real fraction is
// not one.
template <class T, class Where> T WholeNumber(const json& v, Where where)
{
    const double d = v.get<double>();
    if (std::trunc(d) != d)
        throw WrongType(v, where(), "an integer");
    // Both limits as doubles are exact: the lowest value itself, and the power of two past the
    // highest.
    constexpr double lowest = double(std::numeric_limits<T>::min());
    constexpr double past = -lowest;
    if (d < lowest || d >= past)
        throw zor::Error("JsonRange", where(), QString::number(d, 'g', QLocale::FloatingPointShortest));
    return T(d);
}

// Typed reads of one value; where() names it, and is asked only on the way to an error.
template <class T, class Where> T Read(const json& v, Where where)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (!v.is_string())
            throw WrongType(v, where(), "a string");
        return QString::fromStdString(v.get_ref<const std::string&>());
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean())
            throw WrongType(v, where(), "a boolean");
        return v.get<bool>();
    } else if constexpr (std::is_same_v<T, double>) {
        if (!v.is_number())
            throw WrongType(v, where(), "a number");
        return v.get<double>();
    } else {
        static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>);
        if (v.is_number_float())
            return WholeNumber<T>(v, where);
        if (!v.is_number_integer())
            throw WrongType(v, where(), "an integer");
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            if (u > uint64_t(std::numeric_limits<T>::max()))
                throw zor::Error("JsonRange", where(), QString::number(u));
            return T(u);
        }
        const int64_t i = v.get<int64_t>();
        if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
            throw zor::Error("JsonRange", where(), QString::number(i));
        return T(i);
    }
}

TJsonDataType TypeOf(const json* v)
{
    if (!v)
        return TJsonDataType::jdtNone;
    switch (v->type()) {
    case json::value_t::null:
        return TJsonDataType::jdtNull;
    case json::value_t::boolean:
        return TJsonDataType::jdtBool;
    case json::value_t::string:
        return TJsonDataType::jdtString;
    case json::value_t::number_float:
        return TJsonDataType::jdtFloat;
    case json::value_t::object:
        return TJsonDataType::jdtObject;
    case json::value_t::array:
        return TJsonDataType::jdtArray;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        break;
    default:
        return TJsonDataType::jdtNone;
    }
    if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
        return TJsonDataType::jdtULong;
    const int64_t i = v->get<int64_t>();
    return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()
        ? TJsonDataType::jdtInt
        : TJsonDataType::jdtLong;
}

template <class Where> json Number(double value, Where where)
{
    // A document cannot hold them: they would be written as null and read back as an error.
    if (!std::isfinite(value))
        throw zor::Error("JsonNotFinite", where());
    return json(value);
}

json String(const QString& value)
{
    return json(value.toStdString());
}

template <class Items, class Where> auto& Item(Items& items, int index, Where where)
{
    if (index < 0 || size_t(index) >= items.size())
        throw zor::Error("JsonIndex", QString::number(index), where(), QString::number(items.size()));
    return *(items.begin() + index);
}

// The value of the member of that name, or none. A member found is noted as asked for while a
// reader of the document is watched.
const json* Ask(zor::TJsonDocument& doc, const object_t& members, const std::string& key)
{
    const auto it = members.find(key);
    if (it == members.end())
        return nullptr;
    if (doc.watch != 0 && members.Note(size_t(it - members.begin()), doc.watch))
        ++doc.noted;
    return &it->second;
}

// Stores value under key. True when the change may have moved or destroyed values that other
// handles lead to: a replaced object or array, or members copied to a larger buffer.
bool Put(object_t& members, const std::string& key, json&& value)
{
    if (const auto it = members.find(key); it != members.end()) {
        const bool replaced = it->second.is_structured();
        it->second = std::move(value);
        return replaced;
    }
    const bool grows = members.size() == members.capacity();
    members.emplace(key, std::move(value));
    return grows;
}

std::shared_ptr<zor::TJsonDocument> NewDocument(json&& root, std::optional<size_t> textMembers = {})
{
    auto doc = std::make_shared<zor::TJsonDocument>();
    doc->root = std::move(root);
    doc->textMembers = textMembers;
    return doc;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TJsonBaseObject

TJsonBaseObject::TJsonBaseObject(
    std::shared_ptr<zor::TJsonDocument> doc, std::vector<TStep> path, bool isArray)
    : fDoc(std::move(doc))
    , fPath(std::move(path))
    , fIsArray(isArray)
{
}

TJsonBaseObject::TJsonBaseObject(const TJsonBaseObject& parent, TStep step, bool isArray)
    : fDoc(parent.fDoc)
    , fPath(parent.fPath)
    , fIsArray(isArray)
{
    fPath.push_back(std::move(step));
}

void* TJsonBaseObject::Node() const
{
    if (fCacheEpoch == fDoc->epoch)
        return fCache;
    json* node = &fDoc->root;
    for (const TStep& step : fPath) {
        json* next = nullptr;
        if (step.index < 0) {
            if (auto* members = node->get_ptr<object_t*>()) {
                const auto it = members->find(step.key);
                next = it == members->end() ? nullptr : &it->second;
            }
        } else if (auto* items = node->get_ptr<array_t*>()) {
            next = size_t(step.index) < items->size() ? &(*items)[size_t(step.index)] : nullptr;
        }
        if (!next)
            throw zor::Error("JsonRemoved", Label());
        node = next;
    }
    void* container = fIsArray ? static_cast<void*>(node->get_ptr<array_t*>())
                               : static_cast<void*>(node->get_ptr<object_t*>());
    if (!container)
        throw zor::Error("JsonRemoved", Label());
    fCache = container;
    fCacheEpoch = fDoc->epoch;
    return container;
}

void TJsonBaseObject::Changed(bool moved) const
{
    fDoc->textMembers.reset();
    // This handle's own container stays where it is; only what lies below it may have moved.
    if (moved)
        fCacheEpoch = ++fDoc->epoch;
}

QString TJsonBaseObject::Label() const
{
    QString label;
    for (const TStep& step : fPath) {
        if (step.index >= 0)
            label += QStringLiteral("[%1]").arg(step.index);
        else
            label += (label.isEmpty() ? QString() : QStringLiteral(".")) + QString::fromStdString(step.key);
    }
    return label.isEmpty() ? QStringLiteral("(root)") : label;
}

QString TJsonBaseObject::Label(const TJsonKey& key) const
{
    const QString name = QString::fromStdString(key.Utf8());
    return fPath.empty() ? name : Label() + QStringLiteral(".") + name;
}

QString TJsonBaseObject::Label(int index) const
{
    return (fPath.empty() ? QString() : Label()) + QStringLiteral("[%1]").arg(index);
}

TJsonBaseObject TJsonBaseObject::Parse(const QString& text)
{
    return Parse(text.toUtf8());
}

TJsonBaseObject TJsonBaseObject::Parse(const QByteArray& utf8)
{
    TParsed parsed = ParseJson(utf8);
    if (!parsed.root.is_structured())
        throw NotValid(TZORMsg::GetErrorValue("JsonRoot"));
    const bool isArray = parsed.root.is_array();
    return TJsonBaseObject(NewDocument(std::move(parsed.root), parsed.members), {}, isArray);
}

TJsonBaseObject TJsonBaseObject::ParseFromFile(const QString& fileName)
{
    return Parse(zor::ReadFileWhole(fileName, zor::TWholeFile::Json));
}

TJsonObject TJsonBaseObject::AsObject() const
{
    if (fIsArray)
        throw zor::Error("JsonNotObject", Label());
    return TJsonObject(fDoc, fPath, false);
}

TJsonArray TJsonBaseObject::AsArray() const
{
    if (!fIsArray)
        throw zor::Error("JsonNotArray", Label());
    return TJsonArray(fDoc, fPath, true);
}

QByteArray TJsonBaseObject::ToUtf8JSON(bool compact) const
{
    void* node = Node();
    const int indent = compact ? -1 : 2;
    if (fPath.empty())
        return QByteArray::fromStdString(fDoc->root.dump(indent));
    const json copy = fIsArray ? json(As<array_t>(node)) : json(As<object_t>(node));
    return QByteArray::fromStdString(copy.dump(indent));
}

QString TJsonBaseObject::ToJSON(bool compact) const
{
    return QString::fromUtf8(ToUtf8JSON(compact));
}

void TJsonBaseObject::SaveToFile(const QString& fileName, bool compact) const
{
    const QByteArray bytes = ToUtf8JSON(compact) + '\n';
    zor::SaveFileBytes(fileName, bytes);
}

void TJsonBaseObject::FromUtf8JSON(const QByteArray& utf8)
{
    void* node = Node();
    json parsed = ParseJson(utf8).root;
    if (fIsArray) {
        if (!parsed.is_array())
            throw zor::Error("JsonNotArray", Label());
        As<array_t>(node) = std::move(parsed.get_ref<array_t&>());
    } else {
        if (!parsed.is_object())
            throw zor::Error("JsonNotObject", Label());
        As<object_t>(node) = std::move(parsed.get_ref<object_t&>());
    }
    Changed(true);
}

void TJsonBaseObject::FromJSON(const QString& text)
{
    FromUtf8JSON(text.toUtf8());
}

void TJsonBaseObject::LoadFromFile(const QString& fileName)
{
    FromUtf8JSON(zor::ReadFileWhole(fileName, zor::TWholeFile::Json));
}

int TJsonBaseObject::Count() const
{
    void* node = Node();
    return int(fIsArray ? As<array_t>(node).size() : As<object_t>(node).size());
}

void TJsonBaseObject::Clear()
{
    void* node = Node();
    if (fIsArray)
        As<array_t>(node).clear();
    else
        As<object_t>(node).clear();
    Changed(true);
}

// ---------------------------------------------------------------------------------------------
// TJsonObject

TJsonObject::TJsonObject()
    : TJsonBaseObject(NewDocument(json::object()), {}, false)
{
}

TJsonObject TJsonObject::Parse(const QString& text)
{
    return TJsonBaseObject::Parse(text).AsObject();
}

TJsonObject TJsonObject::Parse(const QByteArray& utf8)
{
    return TJsonBaseObject::Parse(utf8).AsObject();
}

TJsonObject TJsonObject::ParseFromFile(const QString& fileName)
{
    return TJsonBaseObject::ParseFromFile(fileName).AsObject();
}

TJsonObject TJsonObject::Clone() const
{
    return TJsonObject(NewDocument(json(As<object_t>(Node()))), {}, false);
}

bool TJsonObject::Contains(const TJsonKey& key) const
{
    return Ask(*fDoc, As<object_t>(Node()), key.Utf8()) != nullptr;
}

QString TJsonObject::Names(int index) const
{
    return QString::fromStdString(Item(As<object_t>(Node()), index, [this] { return Label(); }).first);
}

TJsonDataType TJsonObject::Types(const TJsonKey& key) const
{
    return TypeOf(Ask(*fDoc, As<object_t>(Node()), key.Utf8()));
}

void TJsonObject::Remove(const TJsonKey& key)
{
    As<object_t>(Node()).erase(key.Utf8());
    Changed(true);
}

template <class T> T TJsonObject::Get(const TJsonKey& key) const
{
    const json* v = Ask(*fDoc, As<object_t>(Node()), key.Utf8());
    if (!v)
        throw zor::Error("JsonMissing", Label(key));
    return Read<T>(*v, [&] { return Label(key); });
}

template <class T> T TJsonObject::Get(const TJsonKey& key, const T& defaultValue) const
{
    const json* v = Ask(*fDoc, As<object_t>(Node()), key.Utf8());
    if (!v || v->is_null())
        return defaultValue;
    return Read<T>(*v, [&] { return Label(key); });
}

QString TJsonObject::S(const TJsonKey& key) const
{
    return Get<QString>(key);
}

int32_t TJsonObject::I(const TJsonKey& key) const
{
    return Get<int32_t>(key);
}

int64_t TJsonObject::L(const TJsonKey& key) const
{
    return Get<int64_t>(key);
}

double TJsonObject::F(const TJsonKey& key) const
{
    return Get<double>(key);
}

bool TJsonObject::B(const TJsonKey& key) const
{
    return Get<bool>(key);
}

QString TJsonObject::S(const TJsonKey& key, const QString& defaultValue) const
{
    return Get<QString>(key, defaultValue);
}

int32_t TJsonObject::I(const TJsonKey& key, int32_t defaultValue) const
{
    return Get<int32_t>(key, defaultValue);
}

int64_t TJsonObject::L(const TJsonKey& key, int64_t defaultValue) const
{
    return Get<int64_t>(key, defaultValue);
}

double TJsonObject::F(const TJsonKey& key, double defaultValue) const
{
    return Get<double>(key, defaultValue);
}

bool TJsonObject::B(const TJsonKey& key, bool defaultValue) const
{
    return Get<bool>(key, defaultValue);
}

TJsonObject TJsonObject::O(const TJsonKey& key) const
{
    const json* v = Ask(*fDoc, As<object_t>(Node()), key.Utf8());
    if (!v)
        throw zor::Error("JsonMissing", Label(key));
    if (!v->is_object())
        throw WrongType(*v, Label(key), "an object");
    return TJsonObject(*this, TStep { key.Utf8() }, false);
}

TJsonArray TJsonObject::A(const TJsonKey& key) const
{
    const json* v = Ask(*fDoc, As<object_t>(Node()), key.Utf8());
    if (!v)
        throw zor::Error("JsonMissing", Label(key));
    if (!v->is_array())
        throw WrongType(*v, Label(key), "an array");
    return TJsonArray(*this, TStep { key.Utf8() }, true);
}

void TJsonObject::Put(const TJsonKey& key, zor::TJsonValue&& value)
{
    Changed(::Put(As<object_t>(Node()), key.Utf8(), std::move(value.value)));
}

void TJsonObject::SetS(const TJsonKey& key, const QString& value)
{
    Put(key, String(value));
}

void TJsonObject::SetI(const TJsonKey& key, int32_t value)
{
    Put(key, json(value));
}

void TJsonObject::SetL(const TJsonKey& key, int64_t value)
{
    Put(key, json(value));
}

void TJsonObject::SetF(const TJsonKey& key, double value)
{
    Put(key, Number(value, [&] { return Label(key); }));
}

void TJsonObject::SetB(const TJsonKey& key, bool value)
{
    Put(key, json(value));
}

void TJsonObject::SetNull(const TJsonKey& key)
{
    Put(key, json());
}

void TJsonObject::SetO(const TJsonKey& key, const TJsonObject& value)
{
    Put(key, json(As<object_t>(value.Node())));
}

void TJsonObject::SetA(const TJsonKey& key, const TJsonArray& value)
{
    Put(key, json(As<array_t>(value.Node())));
}

TJsonObject TJsonObject::NewO(const TJsonKey& key)
{
    Put(key, json::object());
    return TJsonObject(*this, TStep { key.Utf8() }, false);
}

TJsonArray TJsonObject::NewA(const TJsonKey& key)
{
    Put(key, json::array());
    return TJsonArray(*this, TStep { key.Utf8() }, true);
}

// ---------------------------------------------------------------------------------------------
// TJsonArray

TJsonArray::TJsonArray()
    : TJsonBaseObject(NewDocument(json::array()), {}, true)
{
}

TJsonArray TJsonArray::Parse(const QString& text)
{
    return TJsonBaseObject::Parse(text).AsArray();
}

TJsonArray TJsonArray::Parse(const QByteArray& utf8)
{
    return TJsonBaseObject::Parse(utf8).AsArray();
}

TJsonArray TJsonArray::ParseFromFile(const QString& fileName)
{
    return TJsonBaseObject::ParseFromFile(fileName).AsArray();
}

TJsonArray TJsonArray::Clone() const
{
    return TJsonArray(NewDocument(json(As<array_t>(Node()))), {}, true);
}

template <class T> T TJsonArray::Get(int index) const
{
    return Read<T>(
        Item(As<array_t>(Node()), index, [this] { return Label(); }), [&] { return Label(index); });
}

TJsonDataType TJsonArray::Types(int index) const
{
    const array_t& items = As<array_t>(Node());
    return TypeOf(index >= 0 && size_t(index) < items.size() ? &items[size_t(index)] : nullptr);
}

QString TJsonArray::S(int index) const
{
    return Get<QString>(index);
}

int32_t TJsonArray::I(int index) const
{
    return Get<int32_t>(index);
}

int64_t TJsonArray::L(int index) const
{
    return Get<int64_t>(index);
}

double TJsonArray::F(int index) const
{
    return Get<double>(index);
}

bool TJsonArray::B(int index) const
{
    return Get<bool>(index);
}

TJsonObject TJsonArray::O(int index) const
{
    const json& v = Item(As<array_t>(Node()), index, [this] { return Label(); });
    if (!v.is_object())
        throw WrongType(v, Label(index), "an object");
    return TJsonObject(*this, TStep { {}, index }, false);
}

TJsonArray TJsonArray::A(int index) const
{
    const json& v = Item(As<array_t>(Node()), index, [this] { return Label(); });
    if (!v.is_array())
        throw WrongType(v, Label(index), "an array");
    return TJsonArray(*this, TStep { {}, index }, true);
}

void TJsonArray::Put(int index, zor::TJsonValue&& value)
{
    json& item = Item(As<array_t>(Node()), index, [this] { return Label(); });
    const bool replaced = item.is_structured();
    item = std::move(value.value);
    Changed(replaced);
}

void TJsonArray::SetS(int index, const QString& value)
{
    Put(index, String(value));
}

void TJsonArray::SetI(int index, int32_t value)
{
    Put(index, json(value));
}

void TJsonArray::SetL(int index, int64_t value)
{
    Put(index, json(value));
}

void TJsonArray::SetF(int index, double value)
{
    Put(index, Number(value, [&] { return Label(index); }));
}

void TJsonArray::SetB(int index, bool value)
{
    Put(index, json(value));
}

// Items keep their objects and arrays where they are when the array grows (the values move
// without a copy), so appending needs no new epoch.
void TJsonArray::Append(zor::TJsonValue&& value)
{
    As<array_t>(Node()).push_back(std::move(value.value));
    Changed(false);
}

void TJsonArray::Add(const QString& value)
{
    Append(String(value));
}

void TJsonArray::Add(bool value)
{
    Append(json(value));
}

void TJsonArray::Add(double value)
{
    Append(Number(value, [&] { return Label(Count()); }));
}

void TJsonArray::AddInteger(int64_t value)
{
    Append(json(value));
}

void TJsonArray::Add(const TJsonObject& value)
{
    Append(json(As<object_t>(value.Node())));
}

void TJsonArray::Add(const TJsonArray& value)
{
    Append(json(As<array_t>(value.Node())));
}

void TJsonArray::AddNull()
{
    Append(json());
}

TJsonObject TJsonArray::AddObject()
{
    Append(json::object());
    return TJsonObject(*this, TStep { {}, Count() - 1 }, false);
}

TJsonArray TJsonArray::AddArray()
{
    Append(json::array());
    return TJsonArray(*this, TStep { {}, Count() - 1 }, true);
}

void TJsonArray::Delete(int index)
{
    array_t& items = As<array_t>(Node());
    Item(items, index, [this] { return Label(); });
    items.erase(items.begin() + index);
    Changed(true);
}

namespace {

// What the walk of MissingMembers fills: the paths found, and what the readers asked for.
struct TMissing {
    const zor::TJsonAsked& asked;
    std::vector<QString> paths;
};

void AddMissing(const TJsonArray& read, const TJsonArray& written, const QString& path, TMissing& out);

void AddMissing(const TJsonObject& read, const TJsonObject& written, const QString& path, TMissing& out)
{
    for (int i = 0; i < read.Count(); ++i) {
        const QString name = read.Names(i);
        const QString at = path.isEmpty() ? name : path + u'.' + name;
        if (!written.Contains(name)) {
            if (!out.asked.Knows(read, i))
                out.paths.push_back(at);
            continue;
        }
        const TJsonDataType type = read.Types(name);
        if (type != written.Types(name))
            continue;
        if (type == TJsonDataType::jdtObject)
            AddMissing(read.O(name), written.O(name), at, out);
        else if (type == TJsonDataType::jdtArray)
            AddMissing(read.A(name), written.A(name), at, out);
    }
}

void AddMissing(const TJsonArray& read, const TJsonArray& written, const QString& path, TMissing& out)
{
    for (int i = 0; i < std::min(read.Count(), written.Count()); ++i) {
        const TJsonDataType type = read.Types(i);
        if (type != written.Types(i))
            continue;
        const QString at = QStringLiteral("%1[%2]").arg(path).arg(i + 1);
        if (type == TJsonDataType::jdtObject)
            AddMissing(read.O(i), written.O(i), at, out);
        else if (type == TJsonDataType::jdtArray)
            AddMissing(read.A(i), written.A(i), at, out);
    }
}

} // namespace

std::vector<QString> zor::MissingMembers(
    const TJsonObject& read, const TJsonObject& written, const TJsonAsked& asked)
{
    TMissing out { asked, {} };
    AddMissing(read, written, QString(), out);
    return out.paths;
}

// ---------------------------------------------------------------------------------------------
// TJsonAsked

zor::TJsonAsked zor::TJsonAsked::While(const TJsonObject& document, const std::function<void()>& read)
{
    // A number for each watch, so that no note of another is taken for one of this watch.
    static std::atomic<uint64_t> watches = 0;
    TJsonDocument& doc = *document.fDoc;
    const bool starts = doc.watch == 0;
    if (starts) {
        doc.watch = ++watches;
        doc.noted = 0;
    }
    const auto ended = qScopeGuard([&doc, starts] {
        if (starts)
            doc.watch = 0;
    });
    read();
    TJsonAsked asked;
    asked.fWatch = doc.watch;
    asked.fNoted = doc.noted;
    return asked;
}

namespace {

bool OnlyNoted(const object_t& members, uint64_t watch);

bool OnlyNoted(const json& value, uint64_t watch)
{
    if (const auto* members = value.get_ptr<const object_t*>())
        return OnlyNoted(*members, watch);
    if (const auto* items = value.get_ptr<const array_t*>())
        return std::all_of(
            items->begin(), items->end(), [&](const json& item) { return OnlyNoted(item, watch); });
    return true;
}

bool OnlyNoted(const object_t& members, uint64_t watch)
{
    return members.AllNoted(watch) && std::all_of(members.begin(), members.end(), [&](const auto& member) {
        return OnlyNoted(member.second, watch);
    });
}

} // namespace

bool zor::TJsonAsked::KnowsAll(const TJsonObject& o) const
{
    const object_t& members = As<object_t>(o.Node());
    // Members noted are each noted once: as many as the document's text named, unchanged since,
    // are every one of them, which tells it sooner than a look at each. The object is the
    // document's when this watch noted any of its members.
    if (o.fDoc->textMembers == fNoted && members.AnyNoted(fWatch))
        return true;
    return OnlyNoted(members, fWatch);
}

bool zor::TJsonAsked::Knows(const TJsonObject& o, int index) const
{
    const object_t& members = As<object_t>(o.Node());
    Item(members, index, [&o] { return o.Label(); });
    return members.Noted(size_t(index), fWatch);
}
