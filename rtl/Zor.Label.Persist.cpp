/*
 * Writes and reads a whole label in two forms, binary and JSON, with the same content in the same
 * order: version, label fields, measure, print info, settings, layers and dimension styles each
 * followed by its active index, data, reference lines, then symbols and items. In both forms each
 * element passes through AddFinished, which reads it, calls AfterRead, rebuilds its layout and
 * adds it to the label. The binary reader builds lists in locals and assigns them only once every
 * part has been read. ReadTransaction wraps any read: Keep snapshots the label's state first, and
 * on any exception the added items and symbols are dropped and PutBack restores the snapshot
 * before the exception is rethrown.
 */
#include "Zor.Json.h"
#include "Zor.Label.h"
#include "Zor.Msg.h"
#include "Zor.Stream.h"
#include "Zor.Unknown.h"
#include "Zor.Version.h"

using zor::Field;
using zor::TBinaryReader;
using zor::TBinaryWriter;
using zor::TJsonArray;
using zor::TJsonObject;

namespace {

// Smallest records, for checking counts against the bytes left before allocating.
constexpr int64_t MinLayerBytes = 8;
constexpr int64_t MinStyleBytes = 8;
constexpr int64_t MinSymbolBytes = 8;
constexpr int64_t MinItemBytes = 4;
// The oldest file version this reader understands.

template <class T> void WriteList(TBinaryWriter& w, const std::vector<std::unique_ptr<T>>& list)
{
    // A count, then each record's fields in T::Fields order; ReadList reads the same layout.
    w.WriteInt32(int32_t(list.size()));
    for (const auto& record : list)
        zor::WriteFields(w, *record, T::Fields());
}

template <class T, class Make>
std::vector<std::unique_ptr<T>> ReadList(TBinaryReader& r, int64_t minBytes, Make make)
{
    // The count is checked against the bytes left, at minBytes per record, before any record is
    // built.
    const int32_t n = r.ReadCount(INT32_MAX, minBytes);
    std::vector<std::unique_ptr<T>> list;
    for (int32_t i = 0; i < n; ++i) {
        auto record = make();
        // If a field read throws, the partly built list is discarded with the exception.
        zor::ReadFields(r, *record, T::Fields());
        list.push_back(std::move(record));
    }
    return list;
}

template <class T> void PutList(TJsonObject& o, const char* key, const std::vector<std::unique_ptr<T>>& list)
{
    TJsonArray a = o.NewA(key);
    for (const auto& record : list) {
        TJsonObject e = a.AddObject();
        zor::FieldsToJson(e, *record, T::Fields());
    }
}

template <class T, class Make>
std::vector<std::unique_ptr<T>> GetList(const TJsonObject& o, const char* key, Make make)
{
    // Callers check Contains before calling.
    const TJsonArray a = o.A(key);
    std::vector<std::unique_ptr<T>> list;
    for (int i = 0; i < a.Count(); ++i) {
        auto record = make();
        zor::FieldsFromJson(a.O(i), *record, T::Fields());
        list.push_back(std::move(record));
    }
    return list;
}

auto NewLayer = [] { return std::make_unique<TZORLayer>(); };
// Placeholder values for a style, all overwritten from the record read into it.
auto NewStyle
    = [] { return std::make_unique<TZORDimStyle>(QString(), zor::claBlack, zor::claBlack, false, false); };

// An active index read from a file, kept inside the list.
int32_t ClampIndex(int32_t i, int32_t count)
{
    // An index outside 1..count falls back to the first entry. Example: with 3 entries, 0 or 5
    // give 1 and 2 stays 2.
    return i < 1 || i > count ? 1 : i;
}

} // namespace

const TZORFields<TZORBaseLabel>& TZORBaseLabel::Fields()
{
    using L = TZORBaseLabel;
    // The order of entries is the binary layout, and Keep and PutBack match values by their
    // position in this list.
    static const TZORFields<L> fields {
        Field<L, &L::fUnits>("Units"),
        Field<L, &L::fEditorMode>("EditorMode"),
        Field<L, &L::fOptions>("Options"),
        Field<L, &L::fBackSurf>("BackSurf"),
        Field<L, &L::fEditable>("Editable"),
        Field<L, &L::fLayerZOrder>("LayerZOrder"),
        Field<L, &L::fOrientation>("Orientation"),
        Field<L, &L::fLanguageFileName>("LanguageFileName"),
        Field<L, &L::fImageFolder>("ImageFolder"),
        Field<L, &L::fOpenImgFolder>("OpenImgFolder"),
        Field<L, &L::fLibraryFolder>("LibraryFolder"),
    };
    return fields;
}

// --- Binary ---

void TZORBaseLabel::WriteBaseData(TBinaryWriter& w) const
{
    w.WriteInt32(ZORFileVersion);
}

void TZORBaseLabel::ReadBaseData(TBinaryReader& r)
{
    const int32_t version = r.ReadInt32();
    // Versions have four digits: bytes that begin otherwise are not a label of any version.
    if (version < 1000 || version > 9999)
        throw zor::Error(QStringLiteral("NotLabelFile"));
    if (version < ZORFirstFileVersion || version > ZORFileVersion)
        throw zor::Error(QStringLiteral("FileVersion"), QString::number(version));
    fFileVersion = version;
    // The reader is told the version as well, for the records that follow.
    r.SetVersion(version);
}

void TZORBaseLabel::WriteData(TBinaryWriter& w) const
{
    zor::WriteFields(w, *this, Fields());
    zor::WriteFields(w, fMeasure, TZORMeasure::Fields());
    zor::WriteFields(w, fPrintInfo, TZORPrintInfo::Fields());
    zor::WriteFields(w, fSettings, TZORSettings::Fields());
    WriteList(w, fLayers);
    w.WriteInt32(fActiveLayer);
    WriteList(w, fDimStyles);
    w.WriteInt32(fActiveDimStyle);
    fData.WriteData(w);
    WriteRefLines(w);
}

void TZORBaseLabel::ReadData(TBinaryReader& r)
{
    // The label's fields, measure, print info and settings go straight into the live object; sizes
    // and counts are checked right after they are read.
    zor::ReadFields(r, *this, Fields());
    zor::ReadFields(r, fMeasure, TZORMeasure::Fields());
    fMeasure.CheckSizes(fUnits);
    zor::ReadFields(r, fPrintInfo, TZORPrintInfo::Fields());
    fPrintInfo.CheckCounts();
    zor::ReadFields(r, fSettings, TZORSettings::Fields());
    // Layers, styles, data and reference lines are read into locals. The live ones change only
    // after every read has passed and both lists are found non-empty.
    auto layers = ReadList<TZORLayer>(r, MinLayerBytes, NewLayer);
    const int32_t activeLayer = r.ReadInt32();
    auto styles = ReadList<TZORDimStyle>(r, MinStyleBytes, NewStyle);
    const int32_t activeStyle = r.ReadInt32();
    TZORData data(fData); // host data sets keep the sources attached to them
    data.ReadData(r);
    std::vector<TZORRefLine> refLines = ReadRefLines(r);
    // A label needs at least one layer and one dimension style.
    if (layers.empty() || styles.empty())
        throw zor::Error(QStringLiteral("LabelData"));
    fLayers = std::move(layers);
    // Active indexes are clamped against the new lists, after those lists are in place.
    fActiveLayer = ClampIndex(activeLayer, GetLayersCount());
    fDimStyles = std::move(styles);
    fActiveDimStyle = ClampIndex(activeStyle, GetDimStylesCount());
    fData = data;
    fRefLines = std::move(refLines);
}

void TZORBaseLabel::WriteLabel(TBinaryWriter& w) const
{
    WriteBaseData(w);
    WriteData(w);
    // Symbols come before items; ReadLabel reads them in the same order.
    w.WriteInt32(GetSymbolsCount());
    for (const auto& symbol : fSymbols)
        symbol->Write(w);
    w.WriteInt32(GetItemsCount());
    for (const auto& item : fItems)
        item->Write(w);
}

void TZORBaseLabel::ReadLabel(TBinaryReader& r, TZORStreamForm form)
{
    ReadBaseData(r);
    ReadData(r);
    const int32_t symbols = r.ReadCount(INT32_MAX, MinSymbolBytes);
    for (int32_t i = 0; i < symbols; ++i)
        AddSymbol(TZORLibSymbol::Read(r), false);
    const int32_t items = r.ReadCount(INT32_MAX, MinItemBytes);
    for (int32_t i = 0; i < items; ++i) {
        // The whole code is compared for an unknown element; only its low byte picks the kind for
        // NewItem.
        const int32_t code = r.ReadInt32();
        // The elements of unknown kinds a JSON file gave are kept in the label's own stream,
        // never in a file.
        std::unique_ptr<TZORBaseItem> item
            = form == TZORStreamForm::Own && code == zor::Ord(TZORItemType::Unknown)
            ? std::make_unique<TZORUnknownItem>(this)
            : NewItem(code & 0xFF, false);
        // Records carry no length: an element of a kind this label cannot build cannot be
        // skipped, and reading on would take its data for the next record.
        if (!item)
            throw zor::Error(QStringLiteral("UnknownItemType"));
        // Every item is read with the file's version, which ReadBaseData stored.
        AddRead(std::move(item), fFileVersion, r, TZORReadType::Load);
    }
}

TZORBaseItem* TZORBaseLabel::ReadItem(TBinaryReader& r, int32_t version, TZORReadType readType)
{
    // An unknown kind gives null rather than an error, and the caller decides what to do.
    const int32_t code = r.ReadInt32() & 0xFF;
    std::unique_ptr<TZORBaseItem> item = NewItem(code, readType == TZORReadType::SheetCopy);
    if (!item)
        return nullptr;
    return AddRead(std::move(item), version, r, readType);
}

TZORBaseItem* TZORBaseLabel::AddRead(
    std::unique_ptr<TZORBaseItem> item, int32_t version, TBinaryReader& r, TZORReadType readType)
{
    // The version is set on the reader before the element's data is read.
    r.SetVersion(version);
    return AddFinished(std::move(item), [&](TZORBaseItem& read) { read.ReadData(version, r, readType); });
}

TZORBaseItem* TZORBaseLabel::AddReadJson(
    std::unique_ptr<TZORBaseItem> item, int32_t version, const TJsonObject& o)
{
    return AddFinished(std::move(item), [&](TZORBaseItem& read) { read.ReadJson(version, o); });
}

TZORBaseItem* TZORBaseLabel::AddFinished(
    std::unique_ptr<TZORBaseItem> item, const std::function<void(TZORBaseItem&)>& read)
{
    try {
        read(*item);
        // AfterRead is inside the try, so its errors are named with the element too.
        item->AfterRead();
    } catch (const EZORError& e) {
        // Named by the place it would have taken in the label: after a load into an empty
        // label, its place in the file.
        throw item->ItemError(e.Message(), GetItemsCount() + 1);
    }
    // Caption and text layouts are derived, not stored: make them for the element as read.
    item->UpdateLayout();
    // The label takes ownership, and the returned pointer is the added element.
    return AddItem(std::move(item));
}

// --- JSON ---

TJsonObject TZORBaseLabel::GetJson() const
{
    TJsonObject o = GetSettingsJson();
    TJsonArray symbols = o.NewA("Symbols");
    for (const auto& symbol : fSymbols)
        symbols.Add(symbol->GetJson());
    TJsonArray items = o.NewA("Items");
    for (const auto& item : fItems)
        items.Add(item->WriteJson());
    return o;
}

TJsonObject TZORBaseLabel::GetSettingsJson() const
{
    TJsonObject o;
    // Written first, so ReadJson can check it before anything else.
    o.SetI("Version", ZORFileVersion);
    zor::FieldsToJson(o, *this, Fields());
    TJsonObject measure = o.NewO("Measure");
    zor::FieldsToJson(measure, fMeasure, TZORMeasure::Fields());
    TJsonObject print = o.NewO("PrintInfo");
    zor::FieldsToJson(print, fPrintInfo, TZORPrintInfo::Fields());
    TJsonObject settings = o.NewO("Settings");
    zor::FieldsToJson(settings, fSettings, TZORSettings::Fields());
    PutList(o, "Layers", fLayers);
    o.SetI("ActiveLayer", fActiveLayer);
    PutList(o, "DimStyles", fDimStyles);
    o.SetI("ActiveDimStyle", fActiveDimStyle);
    TJsonObject data = o.NewO("Data");
    fData.WriteJson(data);
    PutRefLines(o);
    return o;
}

void TZORBaseLabel::ReadJson(const TJsonObject& o)
{
    // A missing Version counts as the current one.
    const int32_t version = o.I("Version", ZORFileVersion);
    if (version < ZORFirstFileVersion || version > ZORFileVersion)
        throw zor::Error(QStringLiteral("FileVersion"), QString::number(version));
    // A missing section keeps the label's current values, except reference lines, which
    // GetRefLines clears.
    zor::FieldsFromJson(o, *this, Fields());
    if (o.Contains("Measure")) {
        zor::FieldsFromJson(o.O("Measure"), fMeasure, TZORMeasure::Fields());
        fMeasure.CheckSizes(fUnits);
    }
    if (o.Contains("PrintInfo")) {
        zor::FieldsFromJson(o.O("PrintInfo"), fPrintInfo, TZORPrintInfo::Fields());
        fPrintInfo.CheckCounts();
    }
    if (o.Contains("Settings"))
        zor::FieldsFromJson(o.O("Settings"), fSettings, TZORSettings::Fields());
    if (o.Contains("Layers")) {
        auto layers = GetList<TZORLayer>(o, "Layers", NewLayer);
        if (layers.empty())
            throw zor::Error(QStringLiteral("LabelData"));
        fLayers = std::move(layers);
    }
    // Clamped even when "Layers" is missing, against the list the label already has.
    fActiveLayer = ClampIndex(o.I("ActiveLayer", 1), GetLayersCount());
    if (o.Contains("DimStyles")) {
        auto styles = GetList<TZORDimStyle>(o, "DimStyles", NewStyle);
        if (styles.empty())
            throw zor::Error(QStringLiteral("LabelData"));
        fDimStyles = std::move(styles);
    }
    fActiveDimStyle = ClampIndex(o.I("ActiveDimStyle", 1), GetDimStylesCount());
    if (o.Contains("Data"))
        fData.ReadJson(o.O("Data"));
    GetRefLines(o);
    // Stored last, so only a read that got this far records its version; ReadJsonLabel then reads
    // the items with it.
    fFileVersion = version;
}

void TZORBaseLabel::ReadJsonLabel(const TJsonObject& o)
{
    ReadJson(o);
    if (o.Contains("Symbols")) {
        const TJsonArray symbols = o.A("Symbols");
        for (int i = 0; i < symbols.Count(); ++i) {
            auto symbol = std::make_unique<TZORLibSymbol>();
            QString error;
            // The symbol's own error text becomes the exception.
            if (!symbol->ReadJson(symbols.O(i), error))
                throw EZORError(error);
            AddSymbol(std::move(symbol), false);
        }
    }
    if (!o.Contains("Items"))
        return;
    const TJsonArray items = o.A("Items");
    for (int i = 0; i < items.Count(); ++i)
        ReadJsonItem(items.O(i), fFileVersion);
}

TZORBaseItem* TZORBaseLabel::ReadJsonItem(const TJsonObject& o, int32_t version)
{
    // A Type outside the known kinds, or one NewItem cannot build, becomes an unknown element.
    const int64_t code = o.L("Type");
    std::unique_ptr<TZORBaseItem> item = zor::IsItemType(code) ? NewItem(int32_t(code), false) : nullptr;
    // An object of no kind this label builds is kept as it stands: unlike a binary record it has
    // clear bounds, and a save gives it back.
    if (!item)
        item = std::make_unique<TZORUnknownItem>(this);
    return AddReadJson(std::move(item), version, o);
}

// --- Failed reads ---

TZORBaseLabel::TKept TZORBaseLabel::Keep() const
{
    // Plain state is copied here. fields, layers and dimStyles start empty and are filled below,
    // layers and styles as copies of the objects themselves. The order of values must follow the
    // order of TKept's members.
    TKept k { {}, fMeasure, fPrintInfo, fSettings, {}, fActiveLayer, {}, fActiveDimStyle, fRefLines, fData,
        fPrintRun, fFileVersion, fNextID, fCurrentSymbol, fPending, fUpdateCount, fReadCount, fUndoStepCount,
        fReadPaste, fUpdateModifies, fUpdateStep, fReadStep, fSortDue, fModified, fUndo, fUndoBefore,
        fUndoBeforeModified, fUndoRun, fFileName };
    for (const auto& f : Fields())
        k.fields.push_back(f.get(*this));
    for (const auto& layer : fLayers)
        k.layers.push_back(*layer);
    for (const auto& style : fDimStyles)
        k.dimStyles.push_back(*style);
    return k;
}

void TZORBaseLabel::PutBack(TKept&& k)
{
    const auto& fields = Fields();
    // Values are matched by position, so Fields() must list the same entries as when Keep ran.
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i].set(*this, k.fields[i]);
    fMeasure = k.measure;
    fPrintInfo = k.printInfo;
    fSettings = k.settings;
    fLayers.clear();
    for (TZORLayer& layer : k.layers)
        fLayers.push_back(std::make_unique<TZORLayer>(std::move(layer)));
    fActiveLayer = k.activeLayer;
    fDimStyles.clear();
    for (TZORDimStyle& style : k.dimStyles)
        fDimStyles.push_back(std::make_unique<TZORDimStyle>(std::move(style)));
    fActiveDimStyle = k.activeDimStyle;
    fRefLines = std::move(k.refLines);
    fData = std::move(k.data);
    fPrintRun = std::move(k.printRun);
    fFileVersion = k.fileVersion;
    fNextID = k.nextID;
    fCurrentSymbol = k.currentSymbol;
    fPending = std::move(k.pending);
    fUpdateCount = k.updateCount;
    fReadCount = k.readCount;
    fUndoStepCount = k.undoStepCount;
    fReadPaste = k.readPaste;
    fUpdateModifies = k.updateModifies;
    fUpdateStep = k.updateStep;
    fReadStep = k.readStep;
    fSortDue = k.sortDue;
    fModified = k.modified;
    fUndo = std::move(k.undo);
    fUndoBefore = std::move(k.undoBefore);
    fUndoBeforeModified = k.undoBeforeModified;
    fUndoRun = std::move(k.undoRun);
    fFileName = std::move(k.fileName);
    // Called after the undo fields are back, so it reflects the restored state.
    FireUndoRedo();
}

void TZORBaseLabel::ReadTransaction(const std::function<void()>& read)
{
    // The snapshot and the item and symbol counts are taken before the read. A read only appends,
    // so anything past these counts was added by it.
    TKept kept = Keep();
    const int32_t items = GetItemsCount();
    const int32_t symbols = GetSymbolsCount();
    const std::vector<TZORBaseItem*> selection = fSelection;
    // Counts reads in progress and is lowered on both paths.
    ++fTransactions;
    try {
        read();
        --fTransactions;
    } catch (...) {
        --fTransactions;
        ++fUpdateCount; // the label goes back as it was: nobody is told of the way back
        // Items and symbols added by the failed read are dropped.
        RemoveItemsFrom(items);
        fSymbols.resize(size_t(symbols));
        // Items the read selected go back to Normal before the old selection is marked again.
        for (TZORBaseItem* item : fSelection)
            item->SetItemState(TZORItemState::Normal);
        fSelection = selection;
        for (TZORBaseItem* item : fSelection)
            item->SetItemState(TZORItemState::Selected);
        PutBack(std::move(kept));
        // The original exception goes on to the caller once the label is restored.
        throw;
    }
}
