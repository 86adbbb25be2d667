/*
 * Builds the inputs and the measures of the sheet export runs: one temporary folder shared by
 * every run, generated CSV files cached by record count, and two label layouts whose name text and
 * barcode or QR code are bound to the CSV's `name` and `code` fields. A run first gets its CSV
 * from CsvFile, then builds its label with MakeLabel or MakeAveryLabel (LibraryPdf does the Avery
 * one and exports it). Memory is read from the Linux /proc files: ResetPeak before the measured
 * work, then Report, which reads the peak through PeakKb.
 */
#include "SheetRun.h"

#include "elements/text/Zor.Vcl.Codes.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Barcode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

namespace {

QTemporaryDir& TempDir()
{
    // A function-local static, made on first use and removed with its files at program exit; every
    // path of the runs is inside it.
    static QTemporaryDir dir;
    return dir;
}

int64_t StatusKb(const char* key)
{
    int64_t kb = 0;
    // Returns 0 when the file cannot be opened or has no line starting with key; atoll skips the
    // spaces after the key and stops at the " kB" unit.
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, key, std::strlen(key)) == 0)
                kb = std::atoll(line + std::strlen(key));
        std::fclose(f);
    }
    return kb;
}

} // namespace

QString bench::Folder()
{
    return TempDir().path();
}

QString bench::CsvFile(int64_t n)
{
    // A second call for the same n returns the cached path without writing the file again.
    static std::map<int64_t, QString> files;
    if (const auto it = files.find(n); it != files.end())
        return it->second;
    const QString path = TempDir().filePath(QStringLiteral("records-%1.csv").arg(n));
    QFile file(path);
    // On failure nothing is cached, so a later call for the same n tries again.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The header names are the fields AddContent binds: `name` and `code`.
    file.write("name;code\n");
    // For n = 2 the rows are "Article 0;QD-100000" and "Article 1;QD-100001".
    for (int64_t i = 0; i < n; ++i)
        file.write(QStringLiteral("Article %1;QD-%2\n").arg(i).arg(100000 + i).toUtf8());
    return files[n] = path;
}

namespace {

int64_t Microns(double mm)
{
    // Rounds to the nearest whole micron: 0.3 mm gives 300 and 12.0 mm gives 12000.
    return std::llround(mm * 1000.0);
}

// What a run's label holds, millimetres from its corner: the name's top left, font height and
// frame, and the top left and sizes of its Code 128 or of its QR code (a text height of 0 keeps
// the barcode's own).
struct TContent {
    double nameX, nameY, nameHeight;
    bool nameFrame;
    double barsX, barsY, barModule, barHeight, barTextHeight;
    double qrX, qrY, qrModule;
};

// The name text and the code of `content`, bound to the fields `name` and `code` of csv, the run
// prepared.
void AddContent(TZORLabelVCL& label, const TContent& content, bench::TCode code, const QString& csv)
{
    TZORText* text = label.AddBaseText(Microns(content.nameX), Microns(content.nameY));
    text->SetFontHeight(float(content.nameHeight));
    // A pen width of 0 takes the frame off the name.
    if (!content.nameFrame)
        text->SetPenWidth(0.0f);
    TZORBaseItem* symbol = nullptr;
    if (code == bench::Code128) {
        TZORBarcode* bar
            = label.AddBaseBarcode(Microns(content.barsX), Microns(content.barsY), "x", TZORBarType::Code128);
        bar->SetBarWidth(float(content.barModule));
        bar->SetBarHeight(float(content.barHeight));
        if (content.barTextHeight > 0.0)
            bar->SetFontHeight(float(content.barTextHeight));
        symbol = bar;
    } else {
        TZORQRCode* qr = label.AddBaseQRCode(Microns(content.qrX), Microns(content.qrY), QStringLiteral("x"));
        qr->SetBarWidth(float(content.qrModule));
        // The same value for width and height keeps the QR modules square.
        qr->SetBarHeight(float(content.qrModule));
        symbol = qr;
    }
    // Both items get fill type 1 and their field name before the data is set, so the CSV's columns
    // have something to bind to.
    text->SetFillType(1);
    text->SetFillName(QStringLiteral("name"));
    symbol->SetFillType(1);
    symbol->SetFillName(QStringLiteral("code"));
    // Throwing stops the benchmark instead of letting it time a label with no records.
    if (!label.Data().SetCsvData(csv, true, 1, 2))
        throw std::runtime_error("the CSV file cannot be read");
    // Needs the items and the data already in place.
    label.CheckPrintData();
}

} // namespace

void bench::MakeLabel(TZORLabelVCL& label, TCode code, const QString& csv)
{
    TZORMeasure& m = label.Measure();
    m.SetWidth(Microns(LabelW));
    m.SetHeight(Microns(LabelH));
    m.SetMarTop(Microns(MarginTop));
    m.SetNuHor(Rows);
    m.SetNuVer(Columns);
    // Name at 5,5 mm in 4 mm type with its frame; Code 128 at 5,14 mm with 0.3 mm modules, 12 mm
    // tall, keeping its own text height; QR at 40,5 mm with 0.8 mm modules.
    AddContent(label, { 5.0, 5.0, 4.0, true, 5.0, 14.0, 0.3, 12.0, 0.0, 40.0, 5.0, 0.8 }, code, csv);
}

void bench::MakeAveryLabel(TZORLabelVCL& label, TCode code, const QString& csv)
{
    namespace a = avery;
    TZORMeasure& m = label.Measure();
    // Unlike MakeLabel, this sheet also sets the left margin and the vertical gap.
    m.SetPaperName(QStringLiteral("Letter"));
    m.SetWidth(Microns(a::LabelW));
    m.SetHeight(Microns(a::LabelH));
    m.SetMarLeft(Microns(a::MarginLeft));
    m.SetMarTop(Microns(a::MarginTop));
    m.SetDiVer(Microns(a::Gap));
    m.SetNuHor(a::Rows);
    m.SetNuVer(a::Columns);
    AddContent(label,
        { a::NameX, a::NameY, a::NameEm * a::CellPerEm, false, a::BarsX, a::BarsY, a::BarModule, a::BarHeight,
            a::CodeTextEm * a::CellPerEm, a::QrX, a::QrY, a::QrModule },
        code, csv);
}

void bench::LibraryPdf(TCode code, const QString& csv, const QString& pdf)
{
    TZORLabelVCL label;
    MakeAveryLabel(label, code, csv);
    zor::TExportOptions o;
    o.kind = TZORExport::PDF;
    o.fileName = pdf;
    o.allSheets = true;
    zor::ExportLabel(label, o);
}

void bench::ClearOutputs(const QString& prefix)
{
    QDir folder(Folder());
    // Hidden files with the prefix go too; only files are matched, never folders.
    for (const QString& name : folder.entryList({ prefix + QLatin1Char('*') }, QDir::Files | QDir::Hidden))
        folder.remove(name);
}

int64_t bench::ResetPeak()
{
    // Writing 5 to clear_refs makes the kernel restart VmHWM from the present resident size; if
    // the file cannot be opened, the old peak stays.
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    return StatusKb("VmRSS:");
}

int64_t bench::PeakKb()
{
    return StatusKb("VmHWM:");
}

void bench::Report(benchmark::State& state, int64_t items, int64_t growthKb)
{
    // The item count is per iteration, so the total is scaled by the iterations run.
    state.SetItemsProcessed(state.iterations() * items);
    state.counters["peak_growth_kb"] = double(growthKb);
    state.counters["peak_rss_kb"] = double(PeakKb());
}
