/*
 * Lists the settings' fields by name for the field table and keeps the marker size at finite
 * values above zero, ignoring any other.
 */
#include "Zor.Settings.h"

#include <cmath>

using zor::Field;

const TZORFields<TZORSettings>& TZORSettings::Fields()
{
    using S = TZORSettings;
    static const TZORFields<S> fields {
        Field<S, &S::fTermSize>("TermSize"),
        Field<S, &S::fTermColor>("TermColor"),
        Field<S, &S::fFillTermColor>("FillTermColor", 3101),
    };
    return fields;
}

void TZORSettings::SetTermSize(float s)
{
    if (s > 0.0f && std::isfinite(s))
        fTermSize = s;
}
