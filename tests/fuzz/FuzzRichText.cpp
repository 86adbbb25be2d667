/*
 * Each input is read as UTF-8 markup and parsed against one fixed base format. The parse is then
 * checked for consistent plain-to-rich position maps and format indices, and its runs are laid out
 * with a measure callback.
 */
#include "FuzzLabel.h"
#include "rtl/Zor.Text.h"

using zor::TAlphaColor;
using zor::TRichTextFormat;
using zor::TRichTextParsedSegment;

// Rich-text markup: parsed, then laid out in a box with every character 1 mm wide. The maps
// between plain and rich positions must stay within the texts.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    zor::fuzz::Start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString rich = zor::fuzz::Text(data, size);
    // The format the markup starts from. Its FontHeight of 3500 is also handed to the layout below
    // as the default height.
    const TRichTextFormat base { QStringLiteral("Arial"), 3500, TAlphaColor { 0xFF000000 }, TAlphaColor { 0 },
        0, 0, 0, 0 };
    zor::fuzz::Read([&] {
        const zor::TRichTextParse p = zor::ParseRichMarkup(rich, base, 0);
        // Each plain character needs one start and one end in the rich text, so both maps must be
        // exactly as long as the plain text.
        if (p.RichStart.size() != size_t(p.Plain.size()) || p.RichEnd.size() != size_t(p.Plain.size()))
            std::abort();
        // Starts must never fall below 0 or decrease from one character to the next, each start
        // must not pass its end, and no end may pass the rich text's length.
        for (size_t i = 0; i < p.RichStart.size(); ++i)
            if (p.RichStart[i] < 0 || p.RichStart[i] > p.RichEnd[i] || p.RichEnd[i] > rich.size()
                || (i > 0 && p.RichStart[i] < p.RichStart[i - 1]))
                std::abort();
        // A run's FormatIndex must point into Formats, so the layout below can look its format up
        // without leaving the vector.
        for (const TRichTextParsedSegment& run : p.Runs)
            if (run.FormatIndex < 0 || size_t(run.FormatIndex) >= p.Formats.size())
                std::abort();
        // The box is 50000 by 30000 with line factor 1.0. The callback measures a run as 1000 per
        // character, so "abc" is 3000 wide whatever its format.
        zor::LayoutRichText(p.Runs, p.Formats, 50000, 30000, base.FontHeight, 1.0f,
            [](const QString& text, const TRichTextFormat&) { return int32_t(text.size()) * 1000; });
    });
    return 0;
}
