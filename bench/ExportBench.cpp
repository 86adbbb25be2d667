#include "SheetRun.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

// A run of Avery 5160 labels, each with a text and a code bound to a CSV record, exported to one
// PDF; and beside it a baseline that draws the same content straight onto a QPdfWriter from
// libzint's vector output and nothing else, filling the symbol's rectangles one by one (fill:0) or
// in one call (fill:1). Each run reports the peak resident memory above its start and the size of
// the file it wrote. The runs named Memory go on to 300,000 records, once each, for the peak
// memory alone: --benchmark_filter=Memory for them, --benchmark_filter=Export/ for the others.

namespace {

// range: records, code, and for the baseline how it fills the rectangles.
void Run(benchmark::State& state, const QString& name,
    const std::function<void(bench::TCode, const QString&, int64_t, const QString&)>& write)
{
    const int64_t n = state.range(0);
    const auto code = bench::TCode(state.range(1));
    const QString csv = bench::CsvFile(n);
    const QString pdf = QDir(bench::Folder()).filePath(name + QStringLiteral(".pdf"));
    int64_t peak = 0;
    for (auto _ : state) {
        const int64_t start = bench::ResetPeak();
        write(code, csv, n, pdf);
        peak = std::max(peak, bench::PeakKb() - start);
    }
    bench::Report(state, n, peak);
    state.counters["file_kb"] = double(QFileInfo(pdf).size()) / 1024.0;
}

void LibraryExport(benchmark::State& state)
{
    Run(state, QStringLiteral("library"),
        [](bench::TCode code, const QString& csv, int64_t, const QString& pdf) {
            bench::LibraryPdf(code, csv, pdf);
        });
}

void VectorBaselineExport(benchmark::State& state)
{
    const auto fill = bench::avery::TRectFill(state.range(2));
    Run(state, QStringLiteral("baseline"),
        [fill](bench::TCode code, const QString& csv, int64_t n, const QString& pdf) {
            bench::avery::VectorPdf(code, fill, csv, n, pdf);
        });
}

} // namespace

BENCHMARK(LibraryExport)
    ->ArgsProduct({ { 2000, 10000 }, { bench::Code128, bench::QRCode } })
    ->ArgNames({ "records", "qr" })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(VectorBaselineExport)
    ->ArgsProduct({ { 2000, 10000 }, { bench::Code128, bench::QRCode },
        { bench::avery::EachRect, bench::avery::OneCall } })
    ->ArgNames({ "records", "qr", "fill" })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryExport)
    ->Name("LibraryExportMemory")
    ->ArgsProduct({ { 10000, 30000, 100000, 300000 }, { bench::Code128, bench::QRCode } })
    ->ArgNames({ "records", "qr" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(VectorBaselineExport)
    ->Name("VectorBaselineExportMemory")
    ->ArgsProduct(
        { { 10000, 30000, 100000, 300000 }, { bench::Code128, bench::QRCode }, { bench::avery::OneCall } })
    ->ArgNames({ "records", "qr", "fill" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
