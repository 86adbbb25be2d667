// Saving and loading a label file of many elements, as a host does: a save of a label that has
// not changed since it was loaded (binary and JSON), a load of each form, and a load of the JSON
// form by a host that listens to the label's messages (OnInfoMsg), which is told what a save
// would leave out. The undo history's bookkeeping rides on every save and load; these are the
// figures to hold it to (docs/PERFORMANCE.md, "Saving and loading").

#include "label/Zor.Vcl.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr TZORItemType Kinds[] = { TZORItemType::Rectangle, TZORItemType::Line, TZORItemType::Ellipse,
    TZORItemType::Text };

// A label of count elements of a few kinds, a hundred to a row.
std::unique_ptr<TZORLabelVCL> LabelOf(int64_t count)
{
    auto label = std::make_unique<TZORLabelVCL>();
    // One bracket: the views are told, and the elements laid out, once, not once an element.
    const TZORUpdate update(*label, false);
    for (int64_t i = 0; i < count; ++i) {
        const TZORItemType kind = Kinds[size_t(i) % std::size(Kinds)];
        std::unique_ptr<TZORBaseItem> item = label->NewItem(int32_t(kind), false);
        const int64_t x = (i % 100) * 2000, y = (i / 100) * 2000;
        item->SetBase(1, x, y);
        item->SetBase(2, x + 1500, y + 1500);
        item->Update();
        label->AddItem(std::move(item));
    }
    return label;
}

// The label of count elements saved once in each form: the file's name.
QString FileOf(int64_t count, TZORExt form)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int64_t, TZORExt>, QString> files;
    const auto key = std::make_pair(count, form);
    if (const auto it = files.find(key); it != files.end())
        return it->second;
    const QString name
        = dir.filePath(QStringLiteral("label-%1.%2").arg(count).arg(form == TZORExt::Binary ? "eti" : "json"));
    LabelOf(count)->SaveToFile(name, form);
    return files[key] = name;
}

void Save(benchmark::State& state, TZORExt form)
{
    const QString name = FileOf(state.range(0), form);
    TZORLabelVCL label;
    label.LoadFromFile(name);
    for (auto _ : state)
        label.SaveToFile(name, form);
}

void Load(benchmark::State& state, TZORExt form, bool listener)
{
    const QString name = FileOf(state.range(0), form);
    int64_t told = 0;
    for (auto _ : state) {
        TZORLabelVCL label;
        if (listener)
            label.OnInfoMsg = [&told](TZORBaseLabel&, const QString&) { ++told; };
        label.LoadFromFile(name);
        benchmark::DoNotOptimize(label.GetItemsCount());
    }
    // Every member of the file is one the label reads: nothing to tell.
    state.counters["told"] = double(told);
}

void SaveBinaryUnchanged(benchmark::State& state)
{
    Save(state, TZORExt::Binary);
}

void SaveJsonUnchanged(benchmark::State& state)
{
    Save(state, TZORExt::Json);
}

void LoadBinary(benchmark::State& state)
{
    Load(state, TZORExt::Binary, false);
}

void LoadJson(benchmark::State& state)
{
    Load(state, TZORExt::Json, false);
}

void LoadJsonListened(benchmark::State& state)
{
    Load(state, TZORExt::Json, true);
}

BENCHMARK(SaveBinaryUnchanged)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveJsonUnchanged)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadBinary)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadJson)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadJsonListened)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
