#include "SheetRun.h"
#include "kit/Barcodes.h"
#include "kit/Documents.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

// What the export benchmark's files hold: the run of 10,000 records (or the count given first)
// written by the library and by the baseline (filling each rectangle, and each symbol in one call)
// for both symbologies into a folder (the second argument, or a temporary one), their sizes, and
// every label of each file read back from its page, rendered by poppler, by zxing-cpp. Exits with
// 1 when a label does not read as its record.

namespace {

namespace avery = bench::avery;

constexpr int RenderDpi = 200;
constexpr int DecodeThreads = 3;

const char* Name(bench::TCode code)
{
    return code == bench::Code128 ? "code128" : "qr";
}

// The code of record i, as bench::CsvFile writes it.
QString Expected(int64_t i)
{
    return QStringLiteral("QD-%1").arg(100000 + i);
}

// The labels of one rendered sheet that read as their records.
int64_t ReadSheet(const QImage& page, bench::TCode code, int64_t first, int64_t n)
{
    const ZXing::BarcodeFormat format
        = code == bench::Code128 ? ZXing::BarcodeFormat::Code128 : ZXing::BarcodeFormat::QRCode;
    int64_t read = 0;
    for (int64_t i = first; i < std::min(n, first + avery::LabelsPerSheet); ++i) {
        const QPointF corner = avery::LabelCorner(i - first, RenderDpi);
        const QRect cell(corner.toPoint(),
            QSize(int(bench::Px(avery::LabelW, RenderDpi)), int(bench::Px(avery::LabelH, RenderDpi))));
        const auto found = zor::test::DecodeBarcodes(page, { format, cell, 10, true });
        if (found.size() == 1 && found[0].text == Expected(i))
            ++read;
        else
            std::fprintf(stderr, "label %lld does not read as its record (%zu symbols found)\n",
                static_cast<long long>(i), found.size());
    }
    return read;
}

// The labels of sheets first to last (from 1) of a PDF that read as their records.
// pdftoppm pads the page numbers of its files to the width of the document's page count.
int64_t ReadSheets(const QString& pdf, bench::TCode code, int64_t n, int first, int last, int sheets)
{
    QTemporaryDir pages;
    zor::test::RunTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"), QString::number(last),
            QStringLiteral("-r"), QString::number(RenderDpi), QStringLiteral("-gray"), QStringLiteral("-png"),
            pdf, pages.filePath(QStringLiteral("page")) });
    const int digits = int(QString::number(sheets).size());
    int64_t read = 0;
    for (int s = first; s <= last; ++s) {
        const QImage page(pages.filePath(QStringLiteral("page-%1.png").arg(s, digits, 10, QLatin1Char('0'))));
        read += ReadSheet(page, code, int64_t(s - 1) * avery::LabelsPerSheet, n);
    }
    return read;
}

// The labels of a PDF that read as their records: the sheets rendered and read a few at a time on
// several threads.
int64_t ReadRun(const QString& pdf, bench::TCode code, int64_t n)
{
    constexpr int chunk = 8;
    const int sheets = int((n + avery::LabelsPerSheet - 1) / avery::LabelsPerSheet);
    std::atomic<int> next { 1 };
    std::atomic<int64_t> read { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < DecodeThreads; ++t)
        threads.emplace_back([&] {
            for (int s = next.fetch_add(chunk); s <= sheets; s = next.fetch_add(chunk))
                try {
                    read += ReadSheets(pdf, code, n, s, std::min(sheets, s + chunk - 1), sheets);
                } catch (const std::exception& e) {
                    std::fprintf(
                        stderr, "sheets from %d of %s are not read: %s\n", s, qPrintable(pdf), e.what());
                }
        });
    for (std::thread& t : threads)
        t.join();
    return read;
}

// Writes a file of the run with each writer (the library, the baseline, the baseline filling
// each symbol in one call) and prints its size against the baseline's and how many of its labels
// read as their records; false when one does not.
bool CheckRun(bench::TCode code, const QString& csv, int64_t n, const QDir& folder)
{
    using TWrite = std::function<void(const QString&)>;
    const std::pair<const char*, TWrite> writers[] = {
        { "library", [&](const QString& pdf) { bench::LibraryPdf(code, csv, pdf); } },
        { "baseline", [&](const QString& pdf) { avery::VectorPdf(code, avery::EachRect, csv, n, pdf); } },
        { "baseline-one-call",
            [&](const QString& pdf) { avery::VectorPdf(code, avery::OneCall, csv, n, pdf); } },
    };
    std::vector<QString> files;
    for (const auto& [name, write] : writers) {
        files.push_back(folder.filePath(QStringLiteral("%1-%2.pdf").arg(QLatin1String(name), Name(code))));
        write(files.back());
    }
    const double baseline = double(QFileInfo(files[1]).size());
    bool allRead = true;
    for (size_t i = 0; i < files.size(); ++i) {
        const int64_t size = QFileInfo(files[i]).size(), read = ReadRun(files[i], code, n);
        std::printf("%-8s %-18s %lld records: %lld bytes (%.3f of the baseline's), %lld read\n", Name(code),
            writers[i].first, static_cast<long long>(n), static_cast<long long>(size),
            double(size) / baseline, static_cast<long long>(read));
        allRead = allRead && read == n;
    }
    return allRead;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int64_t n = argc > 1 ? QByteArray(argv[1]).toLongLong() : 10000;
    const QDir folder(argc > 2 ? QString::fromLocal8Bit(argv[2]) : bench::Folder());
    const QString csv = bench::CsvFile(n);
    bool allRead = true;
    for (const bench::TCode code : { bench::Code128, bench::QRCode })
        allRead = CheckRun(code, csv, n, folder) && allRead;
    return allRead ? 0 : 1;
}
