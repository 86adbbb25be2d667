/*
 * Checks that a label's sheet is fit to print and computes where each label lands on it.
 * CheckSheetFits and CheckRunHasLabels raise an error before anything is written. Printable and
 * Exported filter elements by their own options and their layer's options. SheetLabelOrigin turns
 * a grid position counted from 1 into device pixels through SheetPos.
 */
#include "Zor.Vcl.Sheet.h"

#include "rtl/Zor.Data.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Msg.h"

#include <QString>

#include <algorithm>

namespace zor {

namespace {

// Sums in double, so the index and sizes cannot overflow an integer before scaling. Example:
// margin 10000, size 50000, gap 2000 and index 3 give 10000 + 2 * 52000 = 114000 micrometres, then
// times dpi over MicrometresPerInch. Index 1 gives the margin alone.
double SheetPos(int64_t margin, int64_t size, int64_t gap, int32_t index, int32_t dpi)
{
    return (double(margin) + double(index - 1) * (double(size) + double(gap))) * dpi
        / zor::MicrometresPerInch;
}

} // namespace

void CheckSheetFits(const TZORBaseLabel& label)
{
    const TZORMeasure& m = label.Measure();
    // A host may have set any size: the sums below stay within their numbers only for sizes a
    // label file may give.
    m.CheckSizes();
    const TZORPrintRun& run = label.PrintRun();
    // A positive sheetCount marks a prepared run, whose rows and columns win over the measure.
    // Otherwise the measure's counts are clamped to 1..MaxSide, the same choice PaintSheet makes.
    const bool prepared = run.sheetCount > 0;
    const int32_t rows = prepared ? run.rows : std::clamp(m.GetNuHor(), 1, TZORPrintRun::MaxSide);
    const int32_t columns = prepared ? run.columns : std::clamp(m.GetNuVer(), 1, TZORPrintRun::MaxSide);
    // Only the leading margin is counted, plus n - 1 gaps. Example: 3 labels of 60000 with margin
    // 5000 and gap 3000 need 5000 + 180000 + 6000 = 191000 micrometres.
    const auto extent = [&m](TZORSizeKind margin, TZORSizeKind size, TZORSizeKind gap, int32_t n) {
        return m.GetSize(margin) + n * m.GetSize(size) + (n - 1) * m.GetSize(gap);
    };
    // Micrometres are shown as millimetres to 8 significant digits for the message.
    const auto mm = [](int64_t microns) { return QString::number(double(microns) / 1000.0, 'g', 8); };
    const struct {
        const char* along;
        const char* side;
        int32_t count;
        TZORSizeKind size, margin, gap, paper;
    } sides[] = {
        { "across", "wide", columns, TZORSizeKind::LabelWidth, TZORSizeKind::MarginLeft,
            TZORSizeKind::GapHorizontal, TZORSizeKind::PaperWidth },
        { "down", "high", rows, TZORSizeKind::LabelHeight, TZORSizeKind::MarginTop, TZORSizeKind::GapVertical,
            TZORSizeKind::PaperHeight },
    };
    // Across is checked before down, so when both overflow only the across error is raised.
    for (const auto& s : sides) {
        const int64_t need = extent(s.margin, s.size, s.gap, s.count);
        if (need > m.GetSize(s.paper))
            throw Error(QStringLiteral("SheetOverflow"), QString::number(s.count),
                QString::fromLatin1(s.along), mm(m.GetSize(s.size)), mm(m.GetSize(s.margin)),
                mm(m.GetSize(s.gap)), mm(need), mm(m.GetSize(s.paper)), QString::fromLatin1(s.side));
    }
}

void CheckRunHasLabels(const TZORBaseLabel& label)
{
    const TZORData& data = label.Data();
    // A run that already counts labels, or one with no run data set, passes. Every path past the
    // null check throws.
    const TZORDataset* set = label.PrintRun().labelCount > 0 ? nullptr : data.RunDataset();
    if (!set)
        return;
    QString name = QLatin1Char('"') + set->GetName() + QLatin1Char('"');
    // The CSV file name is added only when the set is the label's CSV data set, so the message
    // names the file.
    if (set == data.GetCsvDataset())
        name += QStringLiteral(" (%1)").arg(data.GetCsvFile());
    // When no line comes back, the set has no records; otherwise the error names the repeat field
    // as the cause.
    if (data.DataLines(set->GetName(), {}, 1).empty())
        throw EZORError(QStringLiteral("The run has no labels: the data set %1 has no records").arg(name));
    throw EZORError(QStringLiteral("The run has no labels: the repeat field \"%1\" is 0 in every record of "
                                   "the data set %2")
                        .arg(data.GetFieldRepeat(), name));
}

bool Printable(const TZORBaseItem& item)
{
    const TZORLayer* layer = item.GetLayer();
    // An element with no layer is never printable.
    return !item.IsPreview() && item.HasOption(ioPrint) && layer && layer->HasOption(loPrint);
}

bool Exported(const TZORBaseItem& item)
{
    const TZORLayer* layer = item.GetLayer();
    return !item.IsPreview() && item.HasOption(TZORItemOption(ioView | ioExport)) && layer
        && layer->HasOption(TZORayerOp(loView | loExport));
}

QPointF SheetLabelOrigin(const TZORMeasure& m, int32_t row, int32_t column, int32_t dpiX, int32_t dpiY)
{
    return { SheetPos(m.GetSize(TZORSizeKind::MarginLeft), m.GetSize(TZORSizeKind::LabelWidth),
                 m.GetSize(TZORSizeKind::GapHorizontal), column, dpiX),
        SheetPos(m.GetSize(TZORSizeKind::MarginTop), m.GetSize(TZORSizeKind::LabelHeight),
            m.GetSize(TZORSizeKind::GapVertical), row, dpiY) };
}

} // namespace zor
