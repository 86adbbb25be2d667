#pragma once

#include "Zor.Fields.h"
#include "Zor.Types.h"
#include "rtl/Zor.RtlExport.h"

// Label-wide drawing settings: the data markers and connection marks the editor shows.
class QUINDLE_RTL_EXPORT TZORSettings {
public:
    static const TZORFields<TZORSettings>& Fields();

    float GetTermSize() const { return fTermSize; }
    // Millimetres above 0; any other value (one that is not a finite number too) keeps the size.
    void SetTermSize(float s);
    zor::TAlphaColor GetTermColor() const { return fTermColor; }
    void SetTermColor(zor::TAlphaColor c) { fTermColor = c; }
    // The fill of the line-end markers.
    zor::TAlphaColor GetFillTermColor() const { return fFillTermColor; }
    void SetFillTermColor(zor::TAlphaColor c) { fFillTermColor = c; }

private:
    float fTermSize = 1.0f; // millimetres
    zor::TAlphaColor fTermColor = zor::claBlack;
    zor::TAlphaColor fFillTermColor = zor::claWhite;
};
