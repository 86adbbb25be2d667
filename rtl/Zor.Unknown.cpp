#include "Zor.Unknown.h"

#include "Zor.Label.h"
#include "Zor.LibSymbol.h"
#include "Zor.Msg.h"
#include "Zor.Stream.h"

#include <QStringList>

#include <algorithm>
#include <set>

using zor::TBinaryReader;
using zor::TBinaryWriter;
using zor::TJsonArray;
using zor::TJsonAsked;
using zor::TJsonDataType;
using zor::TJsonObject;

namespace {

// A member holding a whole number that int32 holds, as an integer is read anywhere (2.0 is 2);
// 0 for anything else (missing, another JSON type, a fraction, out of range): the object is kept
// as it is whatever it holds.
int32_t WholeMember(const TJsonObject& o, const char* key)
{
    if (!o.Contains(key))
        return 0;
    try {
        return o.I(key);
    } catch (const EZORError&) {
        return 0;
    }
}

const TZORUnknownItem* Unknown(const TZORBaseLabel& label, int32_t i)
{
    // By the kind's code first: a cast that searches the classes, for each of many elements, cost
    // a large label's load more than the rest of its messages.
    const TZORBaseItem* item = label.GetItem(i);
    return item && item->TypeCode() == TZORItemType::Unknown ? dynamic_cast<const TZORUnknownItem*>(item)
                                                             : nullptr;
}

} // namespace

TZORUnknownItem::TZORUnknownItem(TZORBaseLabel* aOwner)
    : TZORBaseItem(aOwner, false)
{
    fOptions = 0;
}

const TZORFields<TZORBaseItem>& TZORUnknownItem::GetFields() const
{
    static const TZORFields<TZORBaseItem> none;
    return none;
}

QString TZORUnknownItem::KindName() const
{
    return QStringLiteral("Type %1").arg(fStatedType);
}

TJsonObject TZORUnknownItem::WriteJson() const
{
    TJsonObject o = fObject.Clone();
    if (fObjectLayer != 0 && fLayer != fObjectLayer)
        o.SetI("Layer", fLayer);
    return o;
}

void TZORUnknownItem::ReadJson(int32_t, const TJsonObject& o)
{
    Keep(o);
    fID = WholeMember(o, "ID");
    const int32_t layer = WholeMember(o, "Layer");
    fObjectLayer = fOwner && layer >= 1 && layer <= fOwner->GetLayersCount() ? layer : 0;
    fLayer = fObjectLayer;
}

void TZORUnknownItem::WriteData(TBinaryWriter& w) const
{
    w.WriteInt32(fID);
    w.WriteInt32(fLayer);
    w.WriteInt32(fObjectLayer);
    w.WriteBytes(fObject.ToUtf8JSON());
}

void TZORUnknownItem::ReadData(int32_t, TBinaryReader& r, TZORReadType)
{
    fID = r.ReadInt32();
    fLayer = r.ReadInt32();
    // As the object was read: the layer it named may be gone by now, and is then written anew.
    fObjectLayer = std::max(r.ReadInt32(), 0);
    Keep(TJsonObject::Parse(r.ReadBytes()));
}

void TZORUnknownItem::Keep(const TJsonObject& o)
{
    fStatedType = o.L("Type");
    fObject = o.Clone();
}

QString zor::UnknownKindsMessage(const TZORBaseLabel& label, int32_t from)
{
    int32_t count = 0;
    std::set<int64_t> kinds;
    for (int32_t i = std::max(from, 1); i <= label.GetItemsCount(); ++i)
        if (const TZORUnknownItem* item = Unknown(label, i)) {
            ++count;
            kinds.insert(item->StatedType());
        }
    if (count == 0)
        return {};
    QStringList codes;
    for (int64_t kind : kinds)
        codes << QString::number(kind);
    const QString listed = codes.join(QStringLiteral(", "));
    if (count == 1)
        return TZORMsg::GetErrorValue(QStringLiteral("UnknownKind")).arg(listed);
    return TZORMsg::GetErrorValue(QStringLiteral("UnknownKinds")).arg(count).arg(listed);
}

void zor::CheckBinaryForm(const TZORBaseLabel& label)
{
    QStringList named;
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
        if (const TZORUnknownItem* item = Unknown(label, i))
            named
                << TZORMsg::GetErrorValue(QStringLiteral("UnknownKindNamed")).arg(i).arg(item->StatedType());
    if (!named.isEmpty())
        throw zor::Error(QStringLiteral("UnknownKindBinary"), named.join(QStringLiteral(", ")));
}

namespace {

constexpr int MaxLeftOutNamed = 10; // a message names at most these, then counts the rest

void AddLeftOut(const TJsonObject& read, const TJsonObject& written, const TJsonAsked& asked,
    const QString& of, QStringList& out)
{
    for (const QString& path : zor::MissingMembers(read, written, asked))
        out << (of.isEmpty() ? QStringLiteral("\"%1\"").arg(path)
                             : QStringLiteral("%1 \"%2\"").arg(of, path));
}

} // namespace

QString zor::LeftOutMessage(
    const TZORBaseLabel& label, const TJsonObject& document, const TJsonAsked& asked, int32_t firstItem)
{
    // A member no reader asked for is the only kind a save may leave out: where every member was
    // asked for, nothing is written again to be compared.
    if (asked.KnowsAll(document))
        return {};
    QStringList left;
    // The settings written hold no elements and symbols, which the label's reader asks for and
    // which are matched one by one below.
    AddLeftOut(document, label.GetSettingsJson(), asked, QString(), left);
    if (document.Types("Items") == TJsonDataType::jdtArray) {
        const TJsonArray items = document.A("Items");
        for (int i = 0; i < items.Count() && firstItem + i <= label.GetItemsCount(); ++i)
            if (const TJsonObject item = items.O(i); !asked.KnowsAll(item))
                AddLeftOut(item, label.GetItem(firstItem + i)->WriteJson(), asked,
                    TZORMsg::GetErrorValue(QStringLiteral("LeftOutElement")).arg(firstItem + i), left);
    }
    if (document.Types("Symbols") == TJsonDataType::jdtArray) {
        // A load adds the document's symbols after those the label held.
        const TJsonArray symbols = document.A("Symbols");
        const int32_t first = label.GetSymbolsCount() - symbols.Count() + 1;
        for (int i = 0; first >= 1 && i < symbols.Count(); ++i)
            if (const TJsonObject symbol = symbols.O(i); !asked.KnowsAll(symbol))
                AddLeftOut(symbol, label.GetSymbol(first + i)->GetJson(), asked,
                    TZORMsg::GetErrorValue(QStringLiteral("LeftOutSymbol")).arg(first + i), left);
    }
    if (left.isEmpty())
        return {};
    QString named = QStringList(left.mid(0, MaxLeftOutNamed)).join(QStringLiteral(", "));
    if (left.size() > MaxLeftOutNamed)
        named = TZORMsg::GetErrorValue(QStringLiteral("LeftOutMore"))
                    .arg(named)
                    .arg(left.size() - MaxLeftOutNamed);
    return TZORMsg::GetErrorValue(QStringLiteral("LeftOut")).arg(named);
}
