/*
 * Lists the print settings as fields, and checks their counts against their ranges once a file has
 * been read into them.
 */
#include "Zor.PrintInfo.h"

using zor::Field;

namespace {

using P = TZORPrintInfo;

// The range of each count, by its field.
constexpr zor::TFieldRange CountRanges[] = {
    { "PrinterIndex", P::PrinterRange },
    { "Copies", P::CopiesRange },
    { "Labs", P::LabsRange },
    { "FirstRow", P::FirstRange },
    { "FirstCol", P::FirstRange },
    { "Repetition", P::RepetitionRange },
};

} // namespace

const TZORFields<TZORPrintInfo>& TZORPrintInfo::Fields()
{
    // Only the six counts have ranges in CountRanges; the two flags are stored but never
    // range-checked.
    static const TZORFields<P> fields {
        Field<P, &P::fPrinterIndex>("PrinterIndex"),
        Field<P, &P::fCopies>("Copies"),
        Field<P, &P::fLabs>("Labs"),
        Field<P, &P::fFirstRow>("FirstRow"),
        Field<P, &P::fFirstCol>("FirstCol"),
        Field<P, &P::fRepetition>("Repetition"),
        Field<P, &P::fByRows>("ByRows"),
        Field<P, &P::fSheetCopies>("SheetCopies"),
    };
    return fields;
}

void TZORPrintInfo::CheckCounts() const
{
    // Each range is matched to a field by its key.
    zor::CheckRanges(*this, Fields(), CountRanges);
}
