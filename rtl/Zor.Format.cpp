/*
 * Formats doubles and integers through patterns of up to three ";"-separated sections (positive,
 * negative, zero) built from 0, #, ",", "." and E+/E- placeholders, reads locale-formatted number
 * text back into values, and writes date-times through letter patterns. A value is first reduced
 * to a TDecimal, a digit string with an exponent. That TDecimal is rounded as a parsed TSection
 * demands, and Render then walks the section's tokens to place integer, fraction and exponent
 * text. Reading removes blanks and format marks, turns the text into ASCII through TPlainNumber
 * and leaves the conversion to std::from_chars. Dates are written by scanning runs of one repeated
 * letter; the last specifier decides whether "m" means minutes or month.
 */
#include "Zor.Format.h"

#include <QList>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Also the precision of General; ToDecimal asks for one digit fewer because scientific precision
// counts only the digits after the point.
constexpr int SignificantDigits = 15;
// Zeros after an exponent's sign beyond this count are not consumed, and ParseSection then writes
// them as literal text.
constexpr int MaxExponentDigits = 4;

// A value without its sign as decimal digits: 0.Digits × 10^Exponent, no leading or trailing
// zero in Digits, which is empty for zero.
struct TDecimal {
    std::string Digits;
    int Exponent = 0;

    bool IsZero() const { return Digits.empty(); }
    // The digit k places after the first significant one; zeros all round.
    char At(int k) const { return k >= 0 && k < int(Digits.size()) ? Digits[size_t(k)] : '0'; }
};

// An empty digit string means zero, so the exponent is reset to 0 and every zero has the same
// form.
void TrimZeros(TDecimal& d)
{
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    if (d.Digits.empty())
        d.Exponent = 0;
}

// Example: 1234.5 becomes "1.23450000000000e+03", which gives digits "12345" and exponent 4, that
// is 0.12345 × 10^4. Zero gives all zeros, which trim to empty.
TDecimal ToDecimal(double value)
{
    char buffer[64];
    const auto end = std::to_chars(
        buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific, SignificantDigits - 1)
                         .ptr;
    const std::string text(buffer, end);
    const size_t e = text.find('e');
    TDecimal d;
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.Digits += text[i];
    // The text's mantissa has one digit before the point, so 0.d… needs one more power of ten.
    d.Exponent = std::stoi(text.substr(e + 1)) + 1;
    TrimZeros(d);
    return d;
}

// Keeps `count` significant digits, rounding halves away from zero; fewer than none is zero.
void KeepDigits(TDecimal& d, int count)
{
    // There is nothing to drop, so there is nothing to round.
    if (int(d.Digits.size()) <= count)
        return;
    // A negative count means the first digit already lies more than one place beyond the last kept
    // one, so even a 9 there is under half.
    if (count < 0) {
        d = {};
        return;
    }
    // Only the first dropped digit decides. Because the digits carry no sign, rounding up is
    // rounding away from zero.
    const bool up = d.Digits[size_t(count)] >= '5';
    d.Digits.resize(size_t(count));
    // Carry example: 999.6 kept to 3 digits turns every 9 into 0, then prepends 1 and raises the
    // exponent, giving "1" × 10^4 = 1000. With count 0, 0.005 becomes 0.01.
    if (up) {
        int i = count - 1;
        for (; i >= 0 && d.Digits[size_t(i)] == '9'; --i)
            d.Digits[size_t(i)] = '0';
        if (i >= 0) {
            ++d.Digits[size_t(i)];
        } else {
            d.Digits.insert(0, 1, '1');
            ++d.Exponent;
        }
    }
    TrimZeros(d);
}

// The characters a number is written with besides its digits.
struct TNotation {
    QString Point;
    QString Group;
    QString Minus;
};

TNotation NotationOf(const QLocale& locale)
{
    return { locale.decimalPoint(), locale.groupSeparator(), locale.negativeSign() };
}

// The notation of label files: ".", "," and "-", whatever the user's locale.
const TNotation& FileNotation()
{
    // Built once on first use and shared by every call.
    static const TNotation n = NotationOf(QLocale::c());
    return n;
}

struct TToken {
    enum class TKind : uint8_t { Text, IntDigit, FracDigit, Point, Exponent };
    TKind Kind = TKind::Text;
    QString Text;
    bool Plus = false; // exponent: its sign always
    int Digits = 0; // exponent: least digits
};

// One section of a pattern, split into what it writes.
struct TSection {
    // Text tokens in order, with adjacent literals merged by AddText.
    std::vector<TToken> Tokens;
    bool Thousands = false;
    bool Scientific = false;
    // IntSlots and FracSlots count placeholders. MinInt is the number of integer digits from the
    // first integer "0" up to the point. MinFrac is the position of the last "0" after the point,
    // so a "#" before a later "0" is forced too.
    int IntSlots = 0;
    int MinInt = 0;
    int FracSlots = 0;
    int MinFrac = 0;
};

// Splits on ";" outside quotes and keeps the quote characters in the section text for
// ParseSection. The result holds at least one section, which is empty for an empty pattern.
QList<QString> SplitSections(const QString& pattern)
{
    QList<QString> sections(1);
    QChar quote;
    for (const QChar c : pattern) {
        if (quote.isNull() && c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = quote.isNull() ? c : (quote == c ? QChar() : quote);
        sections.back() += c;
    }
    return sections;
}

void AddText(TSection& s, const QString& text)
{
    if (!s.Tokens.empty() && s.Tokens.back().Kind == TToken::TKind::Text)
        s.Tokens.back().Text += text;
    else
        s.Tokens.push_back({ TToken::TKind::Text, text });
}

// Example: "#,##0.0#" gives IntSlots 4, MinInt 1, FracSlots 2, MinFrac 1 and Thousands. A ","
// anywhere only turns grouping on, a second "." is ignored, and once an exponent is read
// everything after it is literal.
TSection ParseSection(const QString& text)
{
    TSection s;
    bool point = false;
    int firstIntZero = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(c, i + 1);
            // An unclosed quote runs to the end of the section.
            const qsizetype stop = close < 0 ? text.size() : close;
            AddText(s, text.mid(i + 1, stop - i - 1));
            // The loop's increment then steps over the closing quote.
            i = stop;
        } else if (s.Scientific) {
            AddText(s, c);
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            if (point) {
                s.Tokens.push_back({ TToken::TKind::FracDigit, QString() });
                ++s.FracSlots;
                if (zero)
                    s.MinFrac = s.FracSlots;
            } else {
                s.Tokens.push_back({ TToken::TKind::IntDigit, QString() });
                if (zero && firstIntZero < 0)
                    firstIntZero = s.IntSlots;
                ++s.IntSlots;
            }
        } else if (c == QLatin1Char('.')) {
            if (!point)
                s.Tokens.push_back({ TToken::TKind::Point, QString() });
            point = true;
        } else if (c == QLatin1Char(',')) {
            s.Thousands = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e'))
            && (next == QLatin1Char('+') || next == QLatin1Char('-'))) {
            TToken exp { TToken::TKind::Exponent, c, next == QLatin1Char('+') };
            ++i; // the sign
            while (i + 1 < text.size() && text[i + 1] == QLatin1Char('0') && exp.Digits < MaxExponentDigits) {
                ++exp.Digits;
                ++i;
            }
            s.Tokens.push_back(exp);
            s.Scientific = true;
        } else {
            AddText(s, c);
        }
    }
    // Example: "#0#" gives first zero at slot 1 and 3 slots, so MinInt 2.
    s.MinInt = firstIntZero < 0 ? 0 : s.IntSlots - firstIntZero;
    return s;
}

// The digits a section writes for a value without its sign.
struct TDigits {
    std::string Int;
    std::string Frac;
    int Exponent = 0;
};

// Scientific example: "0.00E+00" and 12345 keep 3 digits "123" with exponent 5, shifted by one
// integer digit to 4, giving 1 . 23 E+04. Fixed example: "0.00" and 3.14159 keep 1+2 digits "314",
// giving "3" and "14".
TDigits SectionDigits(const TSection& s, TDecimal d)
{
    TDigits out;
    int intCount = 0;
    if (s.Scientific) {
        intCount = std::max(1, s.IntSlots);
        KeepDigits(d, intCount + s.FracSlots);
        out.Exponent = d.IsZero() ? 0 : d.Exponent - intCount;
    } else {
        KeepDigits(d, d.Exponent + s.FracSlots);
        // Computed after rounding, so a carry such as 9.996 to 10.00 adds an integer digit. Values
        // below 1 get none here.
        intCount = std::max(d.Exponent, 0);
    }
    for (int k = 0; k < intCount; ++k)
        out.Int += d.At(k);
    // With "0.0", 0.5 has no integer digits and gets "0" here.
    if (int(out.Int.size()) < s.MinInt)
        out.Int.insert(0, size_t(s.MinInt) - out.Int.size(), '0');
    const int fracStart = s.Scientific ? intCount : d.Exponent;
    for (int k = 0; k < s.FracSlots; ++k)
        out.Frac += d.At(fracStart + k);
    // Zeros at "#" positions are dropped, but not those the pattern forces.
    while (int(out.Frac.size()) > s.MinFrac && out.Frac.back() == '0')
        out.Frac.pop_back();
    return out;
}

// The integer digits each integer placeholder writes: one each from the right, the rest at the
// first placeholder, with group separators.
std::vector<QString> IntSlotTexts(const TSection& s, const std::string& digits, const QString& group)
{
    // At least one entry exists, so a section without integer placeholders still has somewhere for
    // Render to take its digits from.
    std::vector<QString> texts(size_t(std::max(s.IntSlots, 1)));
    const int n = int(digits.size());
    for (int p = 0; p < n; ++p) {
        const size_t slot = size_t(std::max(int(texts.size()) - 1 - p, 0));
        // Example: "1234567" with "#,##0" fills the slots from the right as "1,234,", "5", "6" and
        // "7". A separator follows every third digit counted from the right.
        const bool grouped = s.Thousands && p > 0 && p % 3 == 0;
        texts[slot]
            = QChar::fromLatin1(digits[size_t(n - 1 - p)]) + (grouped ? group : QString()) + texts[slot];
    }
    return texts;
}

QString ExponentText(const TToken& t, int exponent)
{
    // A plus sign is written only for E+. A minus sign is written for any negative exponent.
    QString sign = exponent < 0 ? QStringLiteral("-") : (t.Plus ? QStringLiteral("+") : QString());
    return t.Text + sign + QString::number(std::abs(exponent)).rightJustified(t.Digits, QLatin1Char('0'));
}

QString Render(const TSection& s, const TDecimal& d, const TNotation& n)
{
    const TDigits digits = SectionDigits(s, d);
    const std::vector<QString> texts = IntSlotTexts(s, digits.Int, n.Group);
    // Without an integer placeholder the integer digits stand before the point.
    bool intWritten = s.IntSlots > 0;
    // Writes the gathered integer digits at the first Point or Exponent token, or at the end, but
    // only when the section has no integer placeholder. intWritten makes sure this happens only
    // once.
    const auto flushInt = [&](QString& out) {
        if (!intWritten)
            out += texts[0];
        intWritten = true;
    };
    QString out;
    size_t intSlot = 0;
    size_t fracSlot = 0;
    for (const TToken& t : s.Tokens) {
        switch (t.Kind) {
        case TToken::TKind::Text:
            out += t.Text;
            break;
        case TToken::TKind::IntDigit:
            out += texts[intSlot++];
            break;
        case TToken::TKind::Point:
            flushInt(out);
            // The point is left out when every fraction digit was trimmed, so "0.##" writes 2
            // rather than "2.".
            if (!digits.Frac.empty())
                out += n.Point;
            break;
        case TToken::TKind::FracDigit:
            // Slots past the trimmed fraction write nothing.
            if (fracSlot < digits.Frac.size())
                out += QChar::fromLatin1(digits.Frac[fracSlot]);
            ++fracSlot;
            break;
        case TToken::TKind::Exponent:
            flushInt(out);
            out += ExponentText(t, digits.Exponent);
            break;
        }
    }
    flushInt(out);
    return out;
}

// The framework's general form: up to 15 significant digits, the exponent as "E-6" or "E15".
QString General(double value, const TNotation& n)
{
    // Example: 1e-6 gives "1e-06", and reading the exponent back as an int drops the zero and any
    // "+", giving "1E-6". 1e15 gives "1E15".
    QString g = QString::number(std::abs(value), 'g', SignificantDigits);
    g.replace(QLatin1Char('.'), n.Point);
    if (const qsizetype e = g.indexOf(QLatin1Char('e')); e >= 0)
        g = g.left(e) + QLatin1Char('E') + QString::number(g.mid(e + 1).toInt());
    return value < 0.0 ? n.Minus + g : g;
}

// Repeats SectionDigits' fixed-point rounding. In scientific form only a zero value counts as
// zero.
bool RoundsToZero(const TSection& s, TDecimal d)
{
    if (!s.Scientific)
        KeepDigits(d, d.Exponent + s.FracSlots);
    return d.IsZero();
}

// The sections of a pattern applied to a value's digits; the first section is not empty.
QString FormatSections(const QList<QString>& sections, const TDecimal& d, bool negative, const TNotation& n)
{
    const TSection positive = ParseSection(sections[0]);
    if (RoundsToZero(positive, d)) {
        if (sections.size() > 2 && !sections[2].isEmpty())
            return Render(ParseSection(sections[2]), {}, n);
        return Render(positive, {}, n);
    }
    if (!negative)
        return Render(positive, d, n);
    if (sections.size() > 1 && !sections[1].isEmpty())
        return Render(ParseSection(sections[1]), d, n);
    return n.Minus + Render(positive, d, n);
}

// All the digits of a whole number: no rounding to 15 digits.
TDecimal ToDecimal(int64_t value)
{
    // Negating in unsigned arithmetic keeps the most negative int64 from overflowing.
    const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    TDecimal d { magnitude == 0 ? std::string() : std::to_string(magnitude) };
    // Example: 1200 gives "1200" with exponent 4, which trims to "12" × 10^4.
    d.Exponent = int(d.Digits.size());
    TrimZeros(d);
    return d;
}

QString FormatIn(const QString& pattern, double value, const TNotation& n)
{
    // These texts do not depend on the notation, except the minus before INF.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0.0 ? QStringLiteral("INF") : n.Minus + QStringLiteral("INF");
    const QList<QString> sections = SplitSections(pattern);
    // A pattern whose first section is empty, such as "" or ";x", ignores any other sections.
    if (sections[0].isEmpty())
        return General(value, n);
    return FormatSections(sections, ToDecimal(value), value < 0.0, n);
}

} // namespace

QString zor::FormatFloat(const QString& pattern, double value)
{
    // Writes ".", "," and "-" whatever the user's locale.
    return FormatIn(pattern, value, FileNotation());
}

QString zor::FormatFloat(const QString& pattern, double value, const QLocale& locale)
{
    return FormatIn(pattern, value, NotationOf(locale));
}

QString zor::FormatInteger(const QString& pattern, int64_t value)
{
    const QList<QString> sections = SplitSections(pattern);
    if (sections[0].isEmpty())
        return QString::number(value);
    return FormatSections(sections, ToDecimal(value), value < 0, FileNotation());
}

// --- Reading numbers ---

namespace {

// Blanks (no-break and narrow ones too) and direction marks, which a number's text may carry
// anywhere without meaning.
bool Ignored(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Format;
}

QString WithoutIgnored(QString text)
{
    text.removeIf(Ignored);
    return text;
}

// Reads a number's text in a notation into plain ASCII ("-1234.5E3") for from_chars; empty when
// it is no number.
class TPlainNumber {
public:
    // The notation strings are stripped the same way as the text. A blank group separator thus
    // becomes empty, Take refuses it, and blanks between digit groups are removed up front.
    TPlainNumber(const QString& text, const TNotation& n)
        : fText(WithoutIgnored(text))
        , fPoint(WithoutIgnored(n.Point))
        , fGroup(WithoutIgnored(n.Group))
        , fMinus(WithoutIgnored(n.Minus))
    {
    }

    // Meant for one call per object, because fPos and fOut keep their state. With whole set, a
    // point or exponent is left unread, so the end check fails. Example in a locale with "," as
    // point and "." as group: "-1.234,5" reads as "-1234.5".
    std::string Read(bool whole)
    {
        ReadSign();
        const size_t start = fOut.size();
        ReadDigits(true);
        if (!whole && Take(fPoint)) {
            fOut += '.';
            ReadDigits(false);
        }
        // A lone sign or point is rejected, while ".5" passes because the digits after the point
        // count.
        if (fOut.find_first_of("0123456789", start) == std::string::npos)
            return {};
        // Only a Latin E or e starts an exponent, in any locale.
        if (!whole && (Take(QStringLiteral("E")) || Take(QStringLiteral("e")))) {
            fOut += 'e';
            ReadSign();
            const size_t digits = fOut.size();
            ReadDigits(false);
            if (fOut.size() == digits)
                return {};
        }
        // Any text left unread makes the whole text fail.
        return fPos == fText.size() ? fOut : std::string();
    }

private:
    bool Take(const QString& s)
    {
        // An empty string never matches, which is what keeps an empty separator from looping or
        // matching everywhere.
        if (s.isEmpty() || !QStringView(fText).sliced(fPos).startsWith(s))
            return false;
        fPos += s.size();
        return true;
    }
    void ReadSign()
    {
        // A "+" is consumed but not written, since std::from_chars rejects a leading plus.
        if (Take(fMinus) || Take(QStringLiteral("-")) || Take(QStringLiteral("\u2212")))
            fOut += '-';
        else
            Take(QStringLiteral("+"));
    }
    // Decimal digits of any script; among the integer digits a group separator after a digit.
    void ReadDigits(bool grouped)
    {
        bool digit = false;
        while (fPos < fText.size()) {
            const QChar c = fText[fPos];
            if (c.isDigit()) {
                // digitValue maps digits of other scripts, such as Arabic-Indic ones, to their
                // ASCII value.
                fOut += char('0' + c.digitValue());
                ++fPos;
                digit = true;
            } else if (!(grouped && digit && Take(fGroup))) {
                return;
            }
        }
    }

    const QString fText;
    const QString fPoint, fGroup, fMinus;
    qsizetype fPos = 0;
    std::string fOut;
};

template <class T> std::optional<T> ParseAs(const std::string& plain)
{
    T v {};
    const char* end = plain.data() + plain.size();
    const auto [ptr, error] = std::from_chars(plain.data(), end, v);
    // Out-of-range input, such as an integer beyond int64, comes back as an error and gives no
    // value.
    if (plain.empty() || error != std::errc() || ptr != end)
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> zor::StrToFloat(const QString& text, const QLocale& locale)
{
    const std::optional<double> v = ParseAs<double>(TPlainNumber(text, NotationOf(locale)).Read(false));
    // Also rejects any non-finite result that the conversion might give.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

std::optional<int64_t> zor::StrToInteger(const QString& text, const QLocale& locale)
{
    return ParseAs<int64_t>(TPlainNumber(text, NotationOf(locale)).Read(true));
}

// --- Dates ---

namespace {

constexpr char DefaultDateTime[] = "yyyy-mm-dd hh:nn:ss";

QString Two(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// am/pm, a/p or ampm at i: the length of the marker, 0 when there is none.
qsizetype MarkerAt(const QString& s, qsizetype i)
{
    for (const char* m : { "am/pm", "a/p", "ampm" }) {
        const qsizetype n = qsizetype(std::strlen(m));
        if (s.mid(i, n).compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
            return n;
    }
    return 0;
}

bool HasMarker(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i)
        if (MarkerAt(s, i) > 0)
            return true;
    return false;
}

// The marker's text for the hour, in the case the pattern writes it (ampm: AM or PM).
QString Marker(const QString& m, bool pm)
{
    // Only "ampm" has four letters, and its output is always upper case. The slash forms return
    // the pattern's own text, so "a/p" writes "a" or "p".
    if (m.size() == 4)
        return pm ? QStringLiteral("PM") : QStringLiteral("AM");
    const qsizetype slash = m.indexOf(QLatin1Char('/'));
    return pm ? m.mid(slash + 1) : m.left(slash);
}

QString Number(int v, qsizetype letters)
{
    return letters == 1 ? QString::number(v) : Two(v);
}

QString DateTimeText(const QString& s, const QDateTime& value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    const QLocale c = QLocale::c();
    // Any marker anywhere switches to a 12-hour clock: (0+11)%12+1 = 12 and (13+11)%12+1 = 1.
    const int hour = HasMarker(s) ? (time.hour() + 11) % 12 + 1 : time.hour();
    QString out;
    QChar last; // the last specifier: m right after an hour means minutes
    for (qsizetype i = 0; i < s.size();) {
        const QChar c0 = s[i];
        if (c0 == QLatin1Char('\'') || c0 == QLatin1Char('"')) {
            const qsizetype close = s.indexOf(c0, i + 1);
            const qsizetype stop = close < 0 ? s.size() : close;
            out += s.mid(i + 1, stop - i - 1);
            // Steps past the closing quote.
            i = stop + 1;
            continue;
        }
        if (const qsizetype m = MarkerAt(s, i); m > 0) {
            out += Marker(s.mid(i, m), time.hour() >= 12);
            i += m;
            continue;
        }
        const QChar k = c0.toLower();
        qsizetype n = 1;
        // n is the length of a run of one letter in either case, so "MM" and "mm" alike write two
        // digits.
        while (i + n < s.size() && s[i + n].toLower() == k)
            ++n;
        i += n;
        switch (k.unicode()) {
        case u'y':
            // "y" and "yy" write the last two digits of the year. Three or more letters write the
            // full year, padded to four.
            out += n <= 2 ? Two(date.year() % 100)
                          : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case u'm':
            if (last == QLatin1Char('h'))
                out += Number(time.minute(), n);
            else if (n <= 2)
                out += Number(date.month(), n);
            else
                out += c.monthName(date.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'd':
            if (n <= 2)
                out += Number(date.day(), n);
            else
                out += c.dayName(date.dayOfWeek(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'h':
            out += Number(hour, n);
            break;
        case u'n':
            out += Number(time.minute(), n);
            break;
        case u's':
            out += Number(time.second(), n);
            break;
        case u'z':
            // One or two letters leave milliseconds unpadded. Three or more pad them to three
            // digits.
            out += n < 3 ? QString::number(time.msec())
                         : QString::number(time.msec()).rightJustified(3, QLatin1Char('0'));
            break;
        case u'c':
            // The nested pattern is checked for markers on its own, so "c" and "t" always write
            // 24-hour times.
            out += DateTimeText(QLatin1String(DefaultDateTime), value);
            break;
        case u't':
            out += DateTimeText(n == 1 ? QStringLiteral("hh:nn") : QStringLiteral("hh:nn:ss"), value);
            break;
        default:
            // An unknown run is copied as it stands.
            out += s.mid(i - n, n);
            continue; // a literal is no specifier: "hh:mm" still reads minutes
        }
        last = k;
    }
    return out;
}

} // namespace

QString zor::FormatDateTime(const QString& pattern, const QDateTime& value)
{
    // An invalid value writes nothing, whatever the pattern.
    if (!value.isValid())
        return {};
    if (!pattern.isEmpty())
        return DateTimeText(pattern, value);
    // A value at exactly midnight is taken as a date alone.
    return DateTimeText(
        value.time() == QTime(0, 0) ? QStringLiteral("yyyy-mm-dd") : QLatin1String(DefaultDateTime), value);
}
