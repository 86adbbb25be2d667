#pragma once

#include "Zor.Fields.h"
#include "rtl/Zor.RtlExport.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>

// A standard paper: name and size in micrometres.
struct QUINDLE_RTL_EXPORT TZORPaper {
    const char* name;
    int64_t width;
    int64_t height;
};

constexpr int ZOrPapersUser = 26; // the index of "User": a size of the user's own
extern QUINDLE_RTL_EXPORT const std::array<TZORPaper, 27> ZOrPapers;
// Index in ZOrPapers of the paper of that name, or ZOrPapersUser.
QUINDLE_RTL_EXPORT int ZOrPaperIndex(const QString& name);

// Which size GetSize answers.
enum class TZORSizeKind : uint8_t {
    PaperWidth = 0,
    PaperHeight = 1,
    LabelWidth = 2,
    LabelHeight = 3,
    MarginLeft = 4,
    MarginTop = 5,
    GapHorizontal = 6, // between columns
    GapVertical = 7, // between rows
};

// The page and the sheet of labels on it, in micrometres, and the title block of a drawing.
// Naming follows the stored form: DiVer is the gap between columns, DiHor the gap between rows,
// NuHor the labels down (rows) and NuVer the labels across (columns).
class QUINDLE_RTL_EXPORT TZORMeasure {
public:
    // The sizes a label may have: paper and label lengths up to 10 m, margins within 10 m either
    // way, gaps up to 10 m, at most 200 rows and columns (what a run lays out), drawing scales up
    // to 1 : 50000. The setters keep every size within them, and reading a file checks them, so
    // a label saved always reads back.
    static constexpr int64_t MaxLength = 10'000'000;
    static constexpr int32_t MaxSide = 200;
    static constexpr int32_t MaxDrawScale = 50'000;

    // The range of one size.
    struct TRange {
        int64_t low;
        int64_t high;
        constexpr int64_t Clamp(int64_t v) const { return v < low ? low : v > high ? high : v; }
    };
    static constexpr TRange LengthRange { 1, MaxLength }; // paper and label sides
    static constexpr TRange MarginRange { -MaxLength, MaxLength };
    static constexpr TRange GapRange { 0, MaxLength };
    static constexpr TRange SideRange { 1, MaxSide }; // rows and columns
    static constexpr TRange DrawScaleRange { 1, MaxDrawScale };

    static const TZORFields<TZORMeasure>& Fields();

    // Raises EZORError naming the first field whose value lies beyond the sizes above, with the
    // range it may take, lengths in units: a file is read into the fields as it stands, and
    // checked afterwards.
    void CheckSizes(TZORUnits units = TZORUnits::Millimetre) const;

    // Sizes in micrometres; kinds 0 to 7 as TZORSizeKind.
    int64_t GetSize(TZORSizeKind kind) const;
    int64_t GetSize(int kind) const { return GetSize(TZORSizeKind(kind)); }

    void SetPaperWidth(int64_t v) { fPaperWidth = LengthRange.Clamp(v); }
    void SetPaperHeight(int64_t v) { fPaperHeight = LengthRange.Clamp(v); }
    void SetWidth(int64_t v) { fWidth = LengthRange.Clamp(v); }
    void SetHeight(int64_t v) { fHeight = LengthRange.Clamp(v); }
    void SetMarLeft(int64_t v) { fMarLeft = MarginRange.Clamp(v); }
    void SetMarTop(int64_t v) { fMarTop = MarginRange.Clamp(v); }
    void SetDiVer(int64_t v) { fDiVer = GapRange.Clamp(v); }
    void SetDiHor(int64_t v) { fDiHor = GapRange.Clamp(v); }
    // Sets the paper's name and, for a standard paper, its size.
    void SetPaperName(const QString& name);
    // Sets the page size in millimetres (the page of a drawing holds one label of the same size);
    // a side that is not a number keeps its size.
    void SetPaperSizeMM(double w, double h);

    int32_t GetNuHor() const { return fNuHor; }
    int32_t GetNuVer() const { return fNuVer; }
    void SetNuHor(int32_t n) { fNuHor = int32_t(SideRange.Clamp(n)); }
    void SetNuVer(int32_t n) { fNuVer = int32_t(SideRange.Clamp(n)); }
    int32_t GetDrawScale() const { return fDrawScale; }
    void SetDrawScale(int32_t s) { fDrawScale = int32_t(DrawScaleRange.Clamp(s)); }
    bool GetContinousPaper() const { return fContinousPaper; }
    void SetContinousPaper(bool c) { fContinousPaper = c; }
    const QString& GetLabelName() const { return fLabelName; }
    void SetLabelName(const QString& n) { fLabelName = n; }
    const QString& GetPaperName() const { return fPaperName; }

    // The title block of a drawing page.
    QString fTitle, fAuthor, fDate, fPromoter, fNote, fProject;

private:
    int64_t fPaperWidth = 210000;
    int64_t fPaperHeight = 297000;
    int64_t fWidth = 100000;
    int64_t fHeight = 50000;
    int64_t fMarLeft = 0;
    int64_t fMarTop = 0;
    int64_t fDiVer = 0;
    int64_t fDiHor = 0;
    int32_t fNuHor = 1;
    int32_t fNuVer = 1;
    int32_t fDrawScale = 1;
    bool fContinousPaper = false;
    QString fLabelName;
    QString fPaperName = QStringLiteral("A4");
};

namespace zor {

// The range of one field of a record (a size of the measure, a count of the print information),
// by the field's key: a length, told in the label's unit, or a count, told as it stands.
struct TFieldRange {
    const char* key;
    TZORMeasure::TRange range;
    bool length = false;
};

// Raises "SizeRange" when v lies outside the range of its field, naming the field and the range.
QUINDLE_RTL_EXPORT void CheckRange(int64_t v, const TFieldRange& field, TZORUnits units);

// Raises "SizeRange" naming the first field of r, in the record's order, whose value lies outside
// its range: a file is read into the fields as it stands, and checked afterwards.
template <class Root>
void CheckRanges(const Root& r, const TZORFields<Root>& fields, std::span<const TFieldRange> ranges,
    TZORUnits units = TZORUnits::Millimetre)
{
    for (const auto& field : fields)
        for (const TFieldRange& range : ranges)
            if (qstrcmp(field.key, range.key) == 0)
                CheckRange(std::get<int64_t>(field.get(r)), range, units);
}

} // namespace zor
