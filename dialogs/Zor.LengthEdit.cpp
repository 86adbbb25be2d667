/*
 * Keeps a micrometre length behind a decimal spin edit. SetLength clamps the length, remembers it
 * and remembers the text it shows. GetLength returns that exact length while the text is
 * unchanged; otherwise it converts the typed value back. The bounds shown in the unit are worked
 * out again whenever the unit or the bounds change.
 */
#include "Zor.LengthEdit.h"

#include "rtl/Zor.Measure.h"
#include "rtl/Zor.Utils.h"

#include <algorithm>
#include <iterator>

TZORLengthEdit::TZORLengthEdit(QWidget* parent)
    : TZORSpinEditFloat(parent)
    , fLow(0)
    , fHigh(TZORMeasure::MaxLength)
{
    SetDigits(2);
    SetIncrement(0.5);
    ShowRange();
}

void TZORLengthEdit::SetUnits(TZORUnits units)
{
    fUnits = units;
    ShowRange();
}

void TZORLengthEdit::SetLengthRange(int64_t low, int64_t high)
{
    fLow = low;
    fHigh = high;
    ShowRange();
}

void TZORLengthEdit::ShowRange()
{
    SetMinValue(zor::GetValue(fLow, fUnits));
    SetMaxValue(zor::GetValue(fHigh, fUnits));
}

void TZORLengthEdit::SetLength(int64_t micrometres)
{
    fGiven = std::clamp(micrometres, fLow, fHigh);
    SetValue(zor::GetValue(fGiven, fUnits));
    // The text as first formatted, which GetLength compares to tell an untouched edit from a typed
    // one.
    fShown = text();
}

int64_t TZORLengthEdit::GetLength() const
{
    if (text() == fShown)
        return fGiven;
    // The bound in the unit comes back to the bound itself, whatever the rounding.
    return std::clamp(zor::SetValue(CheckValue(GetValue()), fUnits), fLow, fHigh);
}

