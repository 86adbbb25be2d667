#pragma once

#include "Zor.Fields.h"
#include "Zor.Measure.h"
#include "rtl/Zor.RtlExport.h"

#include <cstdint>
#include <limits>

// How a label prints: which printer, how many copies and labels, where on the first sheet to
// start, and in which order the labels of a sheet are filled.
class QUINDLE_RTL_EXPORT TZORPrintInfo {
public:
    using TRange = TZORMeasure::TRange;
    // The counts a label may hold. The setters keep every count within them, and reading a file
    // checks them, so a label saved always reads back. -1 names the system's default printer;
    // copies 0 leave the count to the printer, which takes at most 32767; a run prints up to
    // 2147483647 labels, each repeated as often; the first row and column lie on the largest
    // sheet (a run starts a smaller sheet on its last row or column).
    static constexpr int32_t MaxCount = std::numeric_limits<int32_t>::max();
    static constexpr TRange PrinterRange { -1, MaxCount };
    static constexpr TRange CopiesRange { 0, std::numeric_limits<int16_t>::max() };
    static constexpr TRange LabsRange { 1, MaxCount };
    static constexpr TRange RepetitionRange { 1, MaxCount };
    static constexpr TRange FirstRange { 1, TZORMeasure::MaxSide }; // first row and column

    static const TZORFields<TZORPrintInfo>& Fields();

    // Raises EZORError naming the first count that lies beyond its range, with the range it may
    // take: a file is read into the fields as it stands, and checked afterwards.
    void CheckCounts() const;

    int32_t GetPrinterIndex() const { return fPrinterIndex; }
    void SetPrinterIndex(int32_t i) { fPrinterIndex = Kept(PrinterRange, i); }
    int32_t GetCopies() const { return fCopies; }
    void SetCopies(int32_t c) { fCopies = Kept(CopiesRange, c); }
    int32_t GetLabs() const { return fLabs; }
    void SetLabs(int32_t n) { fLabs = Kept(LabsRange, n); }
    int32_t GetFirstRow() const { return fFirstRow; }
    void SetFirstRow(int32_t r) { fFirstRow = Kept(FirstRange, r); }
    int32_t GetFirstCol() const { return fFirstCol; }
    void SetFirstCol(int32_t c) { fFirstCol = Kept(FirstRange, c); }
    int32_t GetRepetition() const { return fRepetition; }
    void SetRepetition(int32_t r) { fRepetition = Kept(RepetitionRange, r); }
    // Labels of a sheet are filled row by row (true) or column by column (false).
    bool GetByRows() const { return fByRows; }
    void SetByRows(bool b) { fByRows = b; }
    // Print per-label copies of the data-bound elements even without lists or questions.
    bool GetSheetCopies() const { return fSheetCopies; }
    void SetSheetCopies(bool s) { fSheetCopies = s; }

private:
    static int32_t Kept(const TRange& range, int32_t v) { return int32_t(range.Clamp(v)); }

    int32_t fPrinterIndex = -1; // -1: the default printer
    int32_t fCopies = 1;
    int32_t fLabs = 1;
    int32_t fFirstRow = 1;
    int32_t fFirstCol = 1;
    int32_t fRepetition = 1;
    bool fByRows = true;
    bool fSheetCopies = false;
};
