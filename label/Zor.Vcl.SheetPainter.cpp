/*
 * Paints one label, or a whole sheet of them, into a print context and, for preview and export, a
 * screen context. PaintSheet and PaintLabel both end in Paint. Paint sets each context's origin
 * and record, draws the background, then walks the elements the target shows. The record pointer
 * is cleared after each label.
 */
#include "Zor.Vcl.SheetPainter.h"

#include "Zor.Vcl.Sheet.h"
#include "Zor.Vcl.h"
#include "drawing/Zor.Vcl.Types.h"
#include "rtl/Zor.Utils.h"

#include <algorithm>

namespace zor {

// The Print target never keeps a screen context, even when one is passed, so Paint takes its
// printer branch for the background and for every element.
TSheetPainter::TSheetPainter(const TZORLabelVCL& label, TSheetTarget target, TZORDraw& P, TZORDraw* screen)
    : fLabel(label)
    , fTarget(target)
    , fPrint(P)
    , fScreen(target == TSheetTarget::Print ? nullptr : screen)
    , fReader(label.Data())
{
}

bool TSheetPainter::Shows(const TZORBaseItem& item) const
{
    return fTarget == TSheetTarget::Export ? Exported(item) : Printable(item);
}

void TSheetPainter::PaintSheet(int64_t sheet, int32_t dpiX, int32_t dpiY)
{
    const TZORPrintRun& run = fLabel.PrintRun();
    const bool prepared = run.sheetCount > 0;
    const TZORMeasure& m = fLabel.Measure();
    const int32_t rows = prepared ? run.rows : std::clamp(m.GetNuHor(), 1, TZORPrintRun::MaxSide);
    const int32_t columns = prepared ? run.columns : std::clamp(m.GetNuVer(), 1, TZORPrintRun::MaxSide);
    const std::vector<TZORRecord> records
        = prepared ? fLabel.SheetRecords(sheet, fReader) : std::vector<TZORRecord>();
    for (int32_t row = 1; row <= rows; ++row)
        for (int32_t column = 1; column <= columns; ++column) {
            // Positions where LabelAt answers below 0 hold no label of the run and are skipped.
            if (prepared && run.LabelAt(sheet, row, column) < 0)
                continue;
            for (TZORDraw* D : { &fPrint, fScreen })
                if (D) {
                    D->fSheetRow = int16_t(row);
                    D->fSheetCol = int16_t(column);
                }
            // Records run row by row: with 4 columns, row 2 column 3 is records[(2 - 1) * 4 + 3 -
            // 1] = records[6].
            const TZORRecord* record
                = prepared ? &records[size_t((row - 1) * columns + column - 1)] : nullptr;
            Paint(SheetLabelOrigin(m, row, column, dpiX, dpiY), record);
        }
}

void TSheetPainter::PaintLabel(QPointF origin)
{
    Paint(origin, nullptr);
}

void TSheetPainter::Paint(QPointF origin, const TZORRecord* record)
{
    // Print origins are rounded and clamped to int32 pixels, while the screen keeps float
    // precision.
    fPrint.fOrgX = ClampToInt32(Round(origin.x()));
    fPrint.fOrgY = ClampToInt32(Round(origin.y()));
    fPrint.fRecord = record;
    if (fScreen) {
        fScreen->fOrgFX = float(origin.x());
        fScreen->fOrgFY = float(origin.y());
        fScreen->fRecord = record;
        fLabel.DrawBackImage(fScreen->kC, *fScreen);
    } else {
        fLabel.PrintBackImage(fPrint);
    }
    for (int32_t i = 1; i <= fLabel.GetItemsCount(); ++i) {
        const TZORBaseItem& item = *fLabel.GetItem(i);
        if (!Shows(item))
            continue;
        // Without a screen context every element goes through its print pass; with one, only
        // data-bound elements do.
        if (!fScreen || item.GetIsData())
            item.PrintElement(fPrint);
        else
            item.DrawElement(*fScreen);
    }
    // Cleared because the records vector in PaintSheet dies on return, so the contexts must not
    // keep a pointer into it.
    fPrint.fRecord = nullptr;
    if (fScreen)
        fScreen->fRecord = nullptr;
}

} // namespace zor
