#pragma once

#include "common/EveryKind.h"
#include "rtl/Zor.Base.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Fields.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Layer.h"
#include "rtl/Zor.LibSymbol.h"
#include "rtl/Zor.Measure.h"
#include "rtl/Zor.PrintInfo.h"
#include "rtl/Zor.Settings.h"

#include <QString>

#include <memory>

// A label document as a program writes it that writes every member it knows, each at the value a
// new label and new elements hold: where a save leaves a member out while it holds its default
// (a quiet field, the data's "Json" unless it is saved), this one writes it.
namespace zor::test {

// The fields of the table that the object lacks, each at the record's value.
template <class Root> void WriteEveryField(TJsonObject o, const Root& record, const TZORFields<Root>& fields)
{
    for (const auto& f : fields)
        if (!o.Contains(f.key))
            PutFieldValue(o, f.key, f.kind, f.get(record));
}

// The objects of the array, each with the fields of its record.
template <class Record>
void WriteEveryField(
    TJsonArray a, int32_t count, Record* (TZORBaseLabel::*get)(int32_t) const, const TZORBaseLabel& label)
{
    for (int32_t i = 1; i <= count; ++i)
        WriteEveryField(a.O(i - 1), *(label.*get)(i), Record::Fields());
}

// One element of every kind on a label of two layers and a library symbol, written with every
// member of every table of the label's settings, of the symbol and of each element's kind.
inline TJsonObject EveryMemberDocument(TZORBaseLabel& label)
{
    label.AddLayer(QStringLiteral("Top"));
    auto symbol = std::make_unique<TZORLibSymbol>();
    QString error;
    if (!symbol->ReadJson(
            TJsonObject::Parse(QStringLiteral(R"({"Name": "Valve", "ID": "{7}", "Def": []})")), error))
        throw EZORError(error);
    label.AddSymbol(std::move(symbol), false);
    for (int32_t code = FirstKindCode; code <= LastKindCode; ++code)
        label.AddItem(NewElement(label, code, 10000 * code));
    TJsonObject document = label.GetJson();
    WriteEveryField(document.O("Measure"), label.Measure(), TZORMeasure::Fields());
    WriteEveryField(document.O("PrintInfo"), label.PrintInfo(), TZORPrintInfo::Fields());
    WriteEveryField(document.O("Settings"), label.Settings(), TZORSettings::Fields());
    WriteEveryField(document.A("Layers"), label.GetLayersCount(), &TZORBaseLabel::GetLayer, label);
    WriteEveryField(document.A("DimStyles"), label.GetDimStylesCount(), &TZORBaseLabel::GetDimStyle, label);
    WriteEveryField(document.A("Symbols"), label.GetSymbolsCount(), &TZORBaseLabel::GetSymbol, label);
    TJsonObject data = document.O("Data");
    WriteEveryField(data, label.Data(), TZORData::Fields());
    data.SetS("Json", QString()); // read always, written only when the data saves it
    const TJsonArray items = document.A("Items");
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
        WriteEveryField(items.O(i - 1), *label.GetItem(i), label.GetItem(i)->GetFields());
    return document;
}

} // namespace zor::test
