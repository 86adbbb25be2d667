/*
 * Turns rich-text markup into a parse and then into a laid-out page. TParser walks the markup
 * once, with TTagState tracking the open tags. It yields a deduplicated format table with the base
 * format first, runs of same-format text, the plain text, and for each plain character the span of
 * markup it came from. TLayout then splits the runs into words and places them on lines as draw
 * segments. TZORBaseRichText reparses whenever its markup or its font changes. It keeps the old
 * draw segments until LayoutSegments runs again.
 */
#include "Zor.Text.h"

#include <QHashFunctions>
#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <unordered_map>

using zor::Field;
using zor::TAlphaColor;
using zor::TRichTextDrawSegment;
using zor::TRichTextFormat;
using zor::TRichTextParsedSegment;

// The rich text: its markup, the parse into formats and runs with the maps between plain and rich
// positions, and the layout of runs into draw segments.

namespace zor {

namespace {

// The order must match the Tags table: RichTagAt reads a tag's name as Tags[size_t(tag)].
enum class TTag : uint8_t {
    Bold,
    Italic,
    Underline,
    Strike,
    Font,
    Size,
    Color,
    Back,
    Left,
    Centre,
    Right,
    Break,
    Less
};

struct TTagName {
    QLatin1StringView Name;
    TTag Tag;
    bool Param; // written "<NAME:value>"
    bool Closes; // has a closing tag
};

// Names match in any case. A Param tag needs a ":value" and any other tag must have none. A tag
// whose Closes is false has no closing form, so "</BR>" is text.
constexpr std::array<TTagName, 13> Tags = { {
    { QLatin1StringView("B"), TTag::Bold, false, true },
    { QLatin1StringView("I"), TTag::Italic, false, true },
    { QLatin1StringView("U"), TTag::Underline, false, true },
    { QLatin1StringView("S"), TTag::Strike, false, true },
    { QLatin1StringView("FN"), TTag::Font, true, true },
    { QLatin1StringView("FS"), TTag::Size, true, true },
    { QLatin1StringView("FC"), TTag::Color, true, true },
    { QLatin1StringView("BC"), TTag::Back, true, true },
    { QLatin1StringView("L"), TTag::Left, false, true },
    { QLatin1StringView("C"), TTag::Centre, false, true },
    { QLatin1StringView("R"), TTag::Right, false, true },
    { QLatin1StringView("BR"), TTag::Break, false, false },
    { QLatin1StringView("LT"), TTag::Less, false, false },
} };

// Font heights a size tag may set, paper micrometres: those of the element's own font.
constexpr int32_t MinTagHeight = 100;
// TagHeight clamps every readable positive height into MinTagHeight..MaxTagHeight.
constexpr int32_t MaxTagHeight = 1000000;

// Value is empty when the tag has no colon. It views the markup and does not own it.
struct TTagHit {
    TTag Tag;
    bool Closing;
    QStringView Value;
    qsizetype End; // index after ">"
};

// The tag that starts at rich[i] ("<"), if it is one. A tag holds no "<", so every "<" is looked
// at once and the parse stays linear in the markup's length.
std::optional<TTagHit> TagAt(QStringView rich, qsizetype i)
{
    // Scanning stops at the next "<" as well as ">", so in "<a<B>" the first "<" is text and the
    // scan starts again at the second.
    qsizetype j = i + 1;
    while (j < rich.size() && rich[j] != u'>' && rich[j] != u'<')
        ++j;
    if (j >= rich.size() || rich[j] != u'>')
        return std::nullopt;
    QStringView body = rich.sliced(i + 1, j - i - 1);
    const bool closing = body.startsWith(u'/');
    if (closing)
        body = body.sliced(1);
    const qsizetype colon = body.indexOf(u':');
    const QStringView name = colon < 0 ? body : body.first(colon);
    for (const TTagName& t : Tags) {
        if (name.compare(t.Name, Qt::CaseInsensitive) != 0)
            continue;
        // A closing tag must be of a kind that closes and must carry no value. An opening tag
        // needs a value exactly when its kind takes one, so "<B:1>" and "<FN>" are text, while
        // "<FN:>" is a tag with an empty value.
        if (closing ? (!t.Closes || colon >= 0) : (t.Param != (colon >= 0)))
            return std::nullopt;
        // The value is everything after the first colon, further colons included.
        return TTagHit { t.Tag, closing, colon < 0 ? QStringView() : body.sliced(colon + 1), j + 1 };
    }
    return std::nullopt;
}

// Six hex digits get full alpha: "FF0000" gives 0xFFFF0000. Eight digits are taken as they stand,
// alpha first.
std::optional<TAlphaColor> HexColor(QStringView v)
{
    if (v.size() != 6 && v.size() != 8)
        return std::nullopt;
    bool ok = false;
    const uint32_t c = v.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return TAlphaColor { v.size() == 6 ? (0xFF000000u | c) : c };
}

// Zero, negative or unreadable heights give nothing. Others are clamped: 50 becomes 100 and
// 2000000 becomes 1000000.
std::optional<int32_t> TagHeight(QStringView v)
{
    bool ok = false;
    const int32_t h = v.trimmed().toInt(&ok);
    if (!ok || h <= 0)
        return std::nullopt;
    return std::clamp(h, MinTagHeight, MaxTagHeight);
}

// What the open tags make of the base format. Tags with a value stack; a value that does not
// read keeps the one before, so that its closing tag still closes it.
class TTagState {
public:
    // Only a reference to base is kept, so base must outlive this state.
    TTagState(const TRichTextFormat& base, uint8_t align)
        : fBase(base)
        , fAlign(align)
    {
    }

    // Flags count their nesting, so "<B><B>" needs two "</B>" to end. Value tags always push
    // something, the current value when theirs does not read, so each closing tag pops its own
    // level. Break and Less change nothing here.
    void Apply(const TTagHit& t)
    {
        switch (t.Tag) {
        case TTag::Bold:
            return Count(fBold, t.Closing);
        case TTag::Italic:
            return Count(fItalic, t.Closing);
        case TTag::Underline:
            return Count(fUnderline, t.Closing);
        case TTag::Strike:
            return Count(fStrike, t.Closing);
        case TTag::Font: {
            const QString name = t.Value.trimmed().toString();
            // An empty or blank font name pushes the font already in force.
            return Stack(fFonts, t.Closing, name.isEmpty() ? Font() : name);
        }
        case TTag::Size:
            return Stack(fSizes, t.Closing, TagHeight(t.Value).value_or(Size()));
        case TTag::Color:
            return Stack(fColors, t.Closing, HexColor(t.Value).value_or(Color()));
        case TTag::Back:
            return Stack(fBacks, t.Closing, HexColor(t.Value).value_or(Back()));
        case TTag::Left:
            return Stack(fAligns, t.Closing, uint8_t { 0 });
        case TTag::Centre:
            return Stack(fAligns, t.Closing, uint8_t { 1 });
        case TTag::Right:
            return Stack(fAligns, t.Closing, uint8_t { 2 });
        case TTag::Break:
        case TTag::Less:
            return;
        }
    }

    // The flags are ORed with the base, so a closing tag can never clear a flag the element's own
    // font sets.
    TRichTextFormat Format() const
    {
        TRichTextFormat f = fBase;
        f.FontName = Font();
        f.FontHeight = Size();
        f.FontColor = Color();
        f.BackColor = Back();
        f.Bold = fBase.Bold || fBold > 0;
        f.Italic = fBase.Italic || fItalic > 0;
        f.Underline = fBase.Underline || fUnderline > 0;
        f.Strikeout = fBase.Strikeout || fStrike > 0;
        return f;
    }
    // The innermost alignment tag wins; with none open, the alignment given at construction holds.
    uint8_t Align() const { return fAligns.empty() ? fAlign : fAligns.back(); }

private:
    // Clamping at 0 makes a stray closing tag do nothing.
    static void Count(int& n, bool closing) { n = closing ? std::max(n - 1, 0) : n + 1; }
    template <class T> static void Stack(std::vector<T>& s, bool closing, const T& v)
    {
        if (!closing)
            s.push_back(v);
        else if (!s.empty())
            s.pop_back();
    }
    QString Font() const { return fFonts.empty() ? fBase.FontName : fFonts.back(); }
    int32_t Size() const { return fSizes.empty() ? fBase.FontHeight : fSizes.back(); }
    TAlphaColor Color() const { return fColors.empty() ? fBase.FontColor : fColors.back(); }
    TAlphaColor Back() const { return fBacks.empty() ? fBase.BackColor : fBacks.back(); }

    const TRichTextFormat& fBase;
    uint8_t fAlign;
    int fBold = 0, fItalic = 0, fUnderline = 0, fStrike = 0;
    std::vector<QString> fFonts;
    std::vector<int32_t> fSizes;
    std::vector<TAlphaColor> fColors;
    std::vector<TAlphaColor> fBacks;
    std::vector<uint8_t> fAligns;
};

// Hashes the same eight fields that operator== compares, so equal formats always hash alike.
struct TFormatHash {
    size_t operator()(const TRichTextFormat& f) const
    {
        return qHashMulti(0, f.FontName, f.FontHeight, uint32_t(f.FontColor), uint32_t(f.BackColor), f.Bold,
            f.Italic, f.Underline, f.Strikeout);
    }
};

class TParser {
public:
    // The base format is registered first, so it is always Formats[0]. The first run starts with
    // the base format and the given alignment.
    TParser(QStringView rich, const TRichTextFormat& base, uint8_t align)
        : fRich(rich)
        , fState(base, align)
    {
        FormatIndex(base);
        Restyle();
    }

    // The last run is kept only if it has text, so tags after the last character leave no run. The
    // result is moved out, so Run works once per parser.
    TRichTextParse Run()
    {
        qsizetype i = 0;
        while (i < fRich.size())
            i = Step(i);
        if (!fRun.Text.isEmpty())
            fOut.Runs.push_back(fRun);
        return std::move(fOut);
    }

private:
    // CR LF is one break covering two markup characters. A "<" that starts no known tag is added
    // as ordinary text.
    qsizetype Step(qsizetype i)
    {
        const QChar c = fRich[i];
        if (c == u'\r' || c == u'\n') {
            const qsizetype end
                = (c == u'\r' && i + 1 < fRich.size() && fRich[i + 1] == u'\n') ? i + 2 : i + 1;
            Break(i, end);
            return end;
        }
        if (c == u'<') {
            if (const std::optional<TTagHit> t = TagAt(fRich, i)) {
                if (t->Tag == TTag::Break)
                    Break(i, t->End);
                else if (t->Tag == TTag::Less)
                    Add(u'<', i, t->End);
                else
                    Tag(*t);
                return t->End;
            }
        }
        Add(c, i, i + 1);
        return i + 1;
    }

    // When the effective format and alignment are unchanged, the run goes on. Otherwise a new run
    // starts only if the current one has text. So "a<B></B>b" gives two base-format runs, "a" and
    // "b".
    void Tag(const TTagHit& t)
    {
        fState.Apply(t);
        const int32_t format = FormatIndex(fState.Format());
        const uint8_t align = fState.Align();
        if (format == fRun.FormatIndex && align == fRun.Align)
            return;
        if (!fRun.Text.isEmpty())
            NewRun();
        Restyle();
    }

    // PlainStart is set at the run's first character, so tags before the text do not move it.
    void Add(QChar c, qsizetype from, qsizetype to)
    {
        if (fRun.Text.isEmpty())
            fRun.PlainStart = static_cast<int32_t>(fOut.Plain.size());
        fRun.Text += c;
        Plain(c, from, to);
    }

    // A break ends the run before it when tags alone stand between the two ("<C>a</C><BR>"), so
    // that a paragraph keeps its own alignment and format; only an empty paragraph is a run
    // without text.
    void Break(qsizetype from, qsizetype to)
    {
        const bool empty = fRun.Text.isEmpty();
        // With only tags since the last run, the break ends that earlier run instead of adding an
        // empty one.
        if (empty && !fOut.Runs.empty() && !fOut.Runs.back().LineEnd) {
            fOut.Runs.back().LineEnd = 1;
        } else {
            // An empty paragraph: "a<BR><BR>" gives run "a" and then an empty run at plain
            // position 2.
            if (empty)
                fRun.PlainStart = static_cast<int32_t>(fOut.Plain.size());
            fRun.LineEnd = 1;
            fOut.Runs.push_back(fRun);
        }
        Plain(u'\n', from, to);
        fRun = {};
        // The new line keeps the tags still open, since fState is not reset.
        Restyle();
    }

    // Each plain character adds one entry to RichStart and one to RichEnd, so all three stay the
    // same length. RichStart strictly increases, which RichPosToPlainPos relies on.
    void Plain(QChar c, qsizetype from, qsizetype to)
    {
        fOut.Plain += c;
        fOut.RichStart.push_back(static_cast<int32_t>(from));
        fOut.RichEnd.push_back(static_cast<int32_t>(to));
    }

    void NewRun()
    {
        fOut.Runs.push_back(fRun);
        fRun = {};
    }

    void Restyle()
    {
        fRun.FormatIndex = FormatIndex(fState.Format());
        fRun.Align = fState.Align();
    }

    int32_t FormatIndex(const TRichTextFormat& f)
    {
        // The next free index is offered; a format already present keeps its index and is not
        // appended again.
        const auto [it, added] = fFormatIndex.try_emplace(f, static_cast<int32_t>(fOut.Formats.size()));
        if (added)
            fOut.Formats.push_back(f);
        return it->second;
    }

    QStringView fRich;
    TTagState fState;
    TRichTextParse fOut;
    std::unordered_map<TRichTextFormat, int32_t, TFormatHash> fFormatIndex; // into fOut.Formats
    TRichTextParsedSegment fRun;
};

// A piece of a run's text between spaces, and where it starts in the run.
struct TWord {
    QString Text;
    int32_t Offset = 0;
};

// Splits at U+0020 only, keeping empty pieces, except the one a trailing space would leave.
std::vector<TWord> SplitWords(const QString& text)
{
    // For example, "a  b " gives "a" at 0, "" at 2 and "b" at 3. A leading space gives an empty
    // first piece.
    std::vector<TWord> words;
    if (text.isEmpty())
        return words;
    int32_t start = 0;
    for (int32_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u' ')
            continue;
        if (i < text.size() || start < i)
            words.push_back({ text.mid(start, i - start), start });
        start = i + 1;
    }
    return words;
}

class TLayout {
public:
    // For example, fontHeight 3000 with spacing 1.5 gives a gap of 1500, and spacing 0.5 gives
    // -1500.
    TLayout(const std::vector<TRichTextFormat>& formats, int64_t W, int64_t H, int32_t fontHeight,
        float spacing, const TZORMeasureTextFunc& measure)
        : fFormats(formats)
        , fW(W)
        , fH(H)
        , fGap(Round(double(fontHeight) * (double(spacing) - 1.0)))
        , fMeasure(measure)
    {
    }

    // With no formats nothing is laid out. The line still open at the end is aligned here, since
    // only CloseLine aligns the others.
    std::vector<TRichTextDrawSegment> Run(const std::vector<TRichTextParsedSegment>& runs)
    {
        for (const TRichTextParsedSegment& run : runs) {
            if (fFormats.empty() || fStop)
                break;
            Place(run);
        }
        AlignLine();
        return std::move(fSegs);
    }

private:
    // An index out of range falls back to format 0; Run ensures there is one.
    const TRichTextFormat& Format(int32_t index) const
    {
        return fFormats[index >= 0 && size_t(index) < fFormats.size() ? size_t(index) : 0];
    }

    int64_t Measure(const QString& text) const
    {
        // Without a measure function every width is 0, and a negative measurement counts as 0.
        return fMeasure ? std::max<int64_t>(fMeasure(text, Format(fRun)), 0) : 0;
    }

    void Place(const TRichTextParsedSegment& run)
    {
        fRun = run.FormatIndex;
        fAlign = run.Align;
        fFontHeight = Format(fRun).FontHeight;
        const std::vector<TWord> words = SplitWords(run.Text);
        const bool leadingSpace = run.Text.startsWith(u' ');
        bool spaceDone = CarriedSpace(words);
        for (size_t k = 0; k < words.size() && !fStop; ++k) {
            const TWord& w = words[k];
            // Empty pieces come from runs of spaces. Skipping them leaves spaceDone unchanged, so
            // several spaces collapse into one.
            if (w.Text.isEmpty())
                continue;
            const bool spaced = (k > 0 || leadingSpace) && !spaceDone;
            spaceDone = false;
            // A space at the start of a line is dropped. When SpaceBefore reports that the box is
            // full, fStop is set and the run ends.
            if (fX > 0 && spaced && !SpaceBefore(w.Text, run.PlainStart + w.Offset - 1))
                break;
            // The word is placed even when it is wider than the box; words are never split. A
            // first word with no space before it joins the previous run's last word on the same
            // line.
            Append(w.Text, Measure(w.Text), run.PlainStart + w.Offset);
        }
        if (fStop)
            return;
        // SplitWords drops a trailing space, so it is carried to the next run's first word;
        // fCarriedPos is its plain position.
        fCarried = !run.Text.isEmpty() && run.Text.endsWith(u' ');
        fCarriedPos = run.PlainStart + static_cast<int32_t>(run.Text.size()) - 1;
        if (run.LineEnd)
            EndParagraph(run.PlainStart + static_cast<int32_t>(run.Text.size()));
    }

    // A space that ended the previous run goes before this run's first word, in this run's
    // format, when it fits with that word. True when it has been dealt with.
    bool CarriedSpace(const std::vector<TWord>& words)
    {
        // A carried space is dropped at a line start, or when the run has no word to put it
        // before.
        if (!fCarried || fX <= 0)
            return false;
        const auto first
            = std::find_if(words.begin(), words.end(), [](const TWord& w) { return !w.Text.isEmpty(); });
        if (first == words.end())
            return false;
        // The result is not needed here: a stop shows in fStop, which Place checks.
        SpaceBefore(first->Text, fCarriedPos);
        return true;
    }

    // The space before a word on the current line, or a break when the two do not fit; false
    // when the line after the break does not fit the box.
    bool SpaceBefore(const QString& word, int32_t plainPos)
    {
        // The space and the word are measured together in the current format. With W 10000 and fX
        // 8000, a " word" of 3000 gives 11000, so the line breaks and the space is dropped.
        if (fX + Measure(QLatin1Char(' ') + word) > fW) {
            CloseLine();
            // The stop test uses the current run's font height for the next line.
            if (fH > 0 && fY + fFontHeight > fH)
                fStop = true;
            return !fStop;
        }
        Append(QStringLiteral(" "), Measure(QStringLiteral(" ")), plainPos);
        return true;
    }

    void EndParagraph(int32_t breakPos)
    {
        // The break marks the line's last segment. An empty line instead gets an empty segment at
        // the break's plain position, giving the caret a place.
        if (fLineStart < fSegs.size())
            fSegs.back().LineEnd = 1;
        else {
            Append(QString(), 0, breakPos);
            fSegs.back().LineEnd = 1;
        }
        CloseLine();
        fCarried = false;
        if (fH > 0 && fY + fFontHeight > fH)
            fStop = true;
    }

    void Append(const QString& text, int64_t width, int32_t plainPos)
    {
        // Widths are capped at the int32 maximum to fit the segment.
        const int32_t w = static_cast<int32_t>(std::min<int64_t>(width, std::numeric_limits<int32_t>::max()));
        fSegs.push_back({ text, fRun, fX, fY, w, fFontHeight, fAlign, 0, plainPos });
        fX += w;
        fLineHeight = std::max<int64_t>(fLineHeight, fFontHeight);
    }

    void CloseLine()
    {
        // Alignment must happen before fLineStart moves, since it works on the segments from
        // fLineStart onward.
        AlignLine();
        fLineStart = fSegs.size();
        // A line never moves back up, whatever the spacing: lines stay in their order.
        fY += std::max<int64_t>(fLineHeight + fGap, 0);
        fX = 0;
        fLineHeight = 0;
    }

    void AlignLine()
    {
        if (fLineStart >= fSegs.size())
            return;
        int64_t width = 0;
        for (size_t i = fLineStart; i < fSegs.size(); ++i)
            width += fSegs[i].Width;
        // Uses the alignment of the run being placed when the line closes. With W 10000 and a line
        // of 6000, centre shifts it by 2000 and right by 4000. Any other value leaves it at the
        // left.
        const int64_t offset = fAlign == 1 ? (fW - width) / 2 : fAlign == 2 ? fW - width : 0;
        // A line wider than the box gives a negative offset and keeps its place.
        if (offset <= 0)
            return;
        for (size_t i = fLineStart; i < fSegs.size(); ++i)
            fSegs[i].X += offset;
    }

    // fFormats and fMeasure are references and must outlive the layout.
    const std::vector<TRichTextFormat>& fFormats;
    int64_t fW;
    int64_t fH;
    int64_t fGap;
    const TZORMeasureTextFunc& fMeasure;
    std::vector<TRichTextDrawSegment> fSegs;
    int64_t fX = 0;
    int64_t fY = 0;
    int64_t fLineHeight = 0;
    // Index of the first segment of the line being filled.
    size_t fLineStart = 0;
    bool fCarried = false;
    int32_t fCarriedPos = 0;
    bool fStop = false;
    uint8_t fAlign = 0;
    // The format index of the run being placed; Append stamps it on each segment.
    int32_t fRun = 0;
    int32_t fFontHeight = 0;
};

} // namespace

// Anything not at a "<" or outside the text gives nothing. The name returned is the table's own
// upper-case spelling, whatever case the markup used.
std::optional<TRichTag> RichTagAt(QStringView rich, qsizetype i)
{
    if (i < 0 || i >= rich.size() || rich[i] != u'<')
        return std::nullopt;
    const std::optional<TTagHit> t = TagAt(rich, i);
    if (!t)
        return std::nullopt;
    return TRichTag { Tags[size_t(t->Tag)].Name, t->Closing, t->Value, t->End };
}

TRichTextParse ParseRichMarkup(QStringView rich, const TRichTextFormat& base, uint8_t align)
{
    return TParser(rich, base, align).Run();
}

// For example, "a<b\r\nc" becomes "a<LT>b<BR>c"; CR LF gives one "<BR>".
QString EscapeRichText(QStringView plain)
{
    QString out;
    out.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        if (c == u'<')
            out += QLatin1StringView("<LT>");
        else if (c == u'\r' || c == u'\n') {
            out += QLatin1StringView("<BR>");
            if (c == u'\r' && i + 1 < plain.size() && plain[i + 1] == u'\n')
                ++i;
        } else
            out += c;
    }
    return out;
}

std::vector<TRichTextDrawSegment> LayoutRichText(const std::vector<TRichTextParsedSegment>& runs,
    const std::vector<TRichTextFormat>& formats, int64_t W, int64_t H, int32_t fontHeight, float spacing,
    const TZORMeasureTextFunc& measure)
{
    // The layout object is a temporary, so the reference arguments outlive it.
    return TLayout(formats, W, H, fontHeight, spacing, measure).Run(runs);
}

} // namespace zor

// --- Rich text ---

TZORBaseRichText::TZORBaseRichText(TZORBaseLabel* aOwner, bool aPreview)
    : TZORBaseRichText(aOwner, nullptr, aPreview)
{
}

TZORBaseRichText::TZORBaseRichText(TZORBaseLabel* aOwner, TZORLayer* aLayer, bool aPreview)
    : TZORBasePara(aOwner, aLayer, aPreview)
{
    // Parsing here means fParse matches fRichText from the start.
    ParseRichText();
}

const TZORFields<TZORBaseItem>& TZORBaseRichText::GetFields() const
{
    using R = TZORBaseRichText;
    // Built once and shared by every instance. The markup and the strikeout flag are stored; the
    // parse and the segments are rebuilt.
    static const TZORFields<TZORBaseItem> fields = FigureFields() + FontFields() + BoxFields()
        + TZORFields<TZORBaseItem> {
              Field<TZORBaseItem, &R::fRichText>("RichText"),
              Field<TZORBaseItem, &R::fStrikeout>("Strikeout"),
          };
    return fields;
}

void TZORBaseRichText::AfterRead()
{
    // The base first, so the font and alignment are settled before the markup is parsed with them.
    TZORBasePara::AfterRead();
    ParseRichText();
}

void TZORBaseRichText::SetRichText(const QString& t)
{
    Invalidate();
    fRichText = t;
    // The parse is brought up to date, but fSegments keeps the old layout until LayoutSegments
    // runs.
    ParseRichText();
}

void TZORBaseRichText::SetText(const QString& t)
{
    Invalidate();
    // The escaped text always reads back as exactly the given characters.
    SetRichText(zor::EscapeRichText(t));
}

void TZORBaseRichText::SetFontHeight(float h)
{
    Invalidate();
    TZORBasePara::SetFontHeight(h);
    // Every format holds a font height taken from the base, so the parse must be redone.
    ParseRichText();
}

void TZORBaseRichText::InsertPlainText(int32_t pos, const QString& plain)
{
    // The insertion goes after the character before pos and before the tags that follow it. In
    // "<B>ab</B>c" at pos 2 it lands at 5, before "</B>", so the text is bold.
    const int32_t at = PlainEndToRichPos(pos);
    SetRichText(fRichText.left(at) + zor::EscapeRichText(plain) + fRichText.mid(at));
}

void TZORBaseRichText::SetRichFontName(const QString& n)
{
    // The element's font is the base of every format, so each of these setters parses again.
    Invalidate();
    SetFontName(n);
    ParseRichText();
}

void TZORBaseRichText::SetRichFontColor(TAlphaColor c)
{
    Invalidate();
    SetFontColor(c);
    ParseRichText();
}

void TZORBaseRichText::SetRichBold(bool b)
{
    Invalidate();
    SetBold(b);
    ParseRichText();
}

void TZORBaseRichText::SetRichItalic(bool i)
{
    Invalidate();
    SetItalic(i);
    ParseRichText();
}

void TZORBaseRichText::SetRichUnderline(bool u)
{
    Invalidate();
    SetUnderline(u);
    ParseRichText();
}

void TZORBaseRichText::SetRichStrikeout(bool s)
{
    Invalidate();
    fStrikeout = s;
    ParseRichText();
}

TRichTextFormat TZORBaseRichText::BaseFormat() const
{
    // Fields in the struct's order. A back colour of 0 paints nothing.
    return { GetFontName(), GetBaseFontHeight(), GetFontColor(), TAlphaColor { 0 }, uint8_t(GetBold()),
        uint8_t(GetItalic()), uint8_t(GetUnderline()), uint8_t(fStrikeout) };
}

void TZORBaseRichText::ParseRichText()
{
    // The element's horizontal alignment is the default for runs. A value other than 1 or 2 lays
    // out as left.
    fParse = zor::ParseRichMarkup(fRichText, BaseFormat(), zor::Ord(GetHorzAlign()));
}

void TZORBaseRichText::ParseRichTextInto(const QString& text, std::vector<TRichTextFormat>& formats,
    std::vector<TRichTextParsedSegment>& runs, bool clear) const
{
    // The parse always carries its own copy of the base format as its format 0.
    zor::TRichTextParse parse = zor::ParseRichMarkup(text, BaseFormat(), zor::Ord(GetHorzAlign()));
    if (clear) {
        formats = std::move(parse.Formats);
        runs = std::move(parse.Runs);
        return;
    }
    // Runs parsed on their own number their formats from 0: they follow the formats already held.
    const int32_t shift = static_cast<int32_t>(formats.size());
    formats.insert(formats.end(), parse.Formats.begin(), parse.Formats.end());
    for (TRichTextParsedSegment& run : parse.Runs) {
        run.FormatIndex += shift;
        runs.push_back(std::move(run));
    }
}

// Where the paddings leave no room, the lines take the box's own width and height, unturned at
// every angle.
int64_t TZORBaseRichText::LayoutWidth() const
{
    const int64_t w = LineWidth();
    return w >= 1 ? w : BaseScaleWidth();
}

int64_t TZORBaseRichText::LayoutHeight() const
{
    const int64_t h = LinesHeight();
    return h >= 1 ? h : BaseScaleHeight();
}

void TZORBaseRichText::LayoutSegments(const TZORMeasureTextFunc& measure)
{
    // Lays out the stored parse, so ParseRichText must have run since the last change.
    CalcPrintLayout(fParse.Runs, fParse.Formats, fSegments, LayoutWidth(), LayoutHeight(), measure);
}

void TZORBaseRichText::CalcPrintLayout(const std::vector<TRichTextParsedSegment>& runs,
    const std::vector<TRichTextFormat>& formats, std::vector<TRichTextDrawSegment>& segments, int64_t W,
    int64_t H, const TZORMeasureTextFunc& measure) const
{
    // The gap between lines uses the element's base font height and its line spacing, whatever the
    // line's own formats.
    segments = zor::LayoutRichText(runs, formats, W, H, GetBaseFontHeight(), GetScaleX(), measure);
}

int32_t TZORBaseRichText::PlainPosToRichPos(int32_t pos) const
{
    const auto n = static_cast<int32_t>(fParse.Plain.size());
    if (pos < 0)
        pos = 0;
    // A negative pos counts as 0. In "<B>ab</B>", pos 0 gives 3 and pos 2 or more gives 9.
    return pos < n ? fParse.RichStart[size_t(pos)] : static_cast<int32_t>(fRichText.size());
}

int32_t TZORBaseRichText::PlainEndToRichPos(int32_t pos) const
{
    const auto n = static_cast<int32_t>(fParse.Plain.size());
    // At or before 0 this is the first character's start, after any leading tags. Beyond the end,
    // pos counts as the plain length.
    if (pos <= 0)
        return n > 0 ? fParse.RichStart.front() : static_cast<int32_t>(fRichText.size());
    return fParse.RichEnd[size_t(std::min(pos, n) - 1)];
}

int32_t TZORBaseRichText::RichPosToPlainPos(int32_t pos) const
{
    // RichStart increases, so lower_bound counts the characters whose markup starts before pos. In
    // "<B>ab</B>", RichStart is {3,4}, and pos 4 gives 1.
    const auto it = std::lower_bound(fParse.RichStart.begin(), fParse.RichStart.end(), pos);
    return static_cast<int32_t>(it - fParse.RichStart.begin());
}

bool TZORBaseRichText::GetSegmentAtPlainPos(
    int32_t pos, int32_t& segment, int32_t& offset, bool preferNext) const
{
    segment = -1;
    offset = 0;
    if (fSegments.empty())
        return false;
    const auto n = static_cast<int32_t>(fSegments.size());
    int32_t before = -1; // the last segment that starts at or before pos
    // Segments follow plain order, so the scan ends at the first segment starting after pos.
    for (int32_t k = 0; k < n; ++k) {
        const TRichTextDrawSegment& s = fSegments[size_t(k)];
        if (s.PlainStart > pos)
            break;
        before = k;
        const auto end = s.PlainStart + static_cast<int32_t>(s.Text.size());
        // A segment holds pos from its start to its end inclusive. For "ab" at 0 followed by " "
        // at 2, pos 2 matches both. preferNext gives the space with offset 0; otherwise it gives
        // "ab" with offset 2.
        if (pos <= end && (segment < 0 || preferNext)) {
            segment = k;
            offset = pos - s.PlainStart;
        }
    }
    if (segment >= 0)
        return true;
    if (before < 0) {
        segment = 0;
        return true;
    }
    segment = before;
    offset = static_cast<int32_t>(fSegments[size_t(before)].Text.size());
    return true;
}
