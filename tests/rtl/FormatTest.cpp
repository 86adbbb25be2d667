/*
 * Tests the pattern-driven number formatter FormatFloat and the locale-aware readers StrToFloat
 * and StrToInteger, which return an empty optional when they refuse the text. Most tests are
 * tables of pattern, value and expected text, run row by row, with each failure tagged by its
 * pattern and value. The round-trip test ties the two sides together: text that FormatFloat writes
 * in a locale must read back through StrToFloat to the very same double in that locale.
 */
#include "rtl/Zor.Format.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using zor::FormatFloat;
using zor::StrToFloat;

// The framework's own table of examples: four values under each pattern.
TEST(FormatFloat, FollowsTheFrameworksTableOfExamples)
{
    // Each row holds one pattern and its four expected texts, in the same order as the values
    // below.
    const struct {
        const char* pattern;
        // An empty string is a real expected result: "#.##" writes nothing at all for zero.
        const char* results[4]; // 1234, -1234, 0.5, 0
    } table[] = {
        { "", { "1234", "-1234", "0.5", "0" } },
        { "0", { "1234", "-1234", "1", "0" } },
        { "0.00", { "1234.00", "-1234.00", "0.50", "0.00" } },
        { "#.##", { "1234", "-1234", ".5", "" } },
        { "#,##0.00", { "1,234.00", "-1,234.00", "0.50", "0.00" } },
        { "#,##0.00;(#,##0.00)", { "1,234.00", "(1,234.00)", "0.50", "0.00" } },
        { "#,##0.00;;Zero", { "1,234.00", "-1,234.00", "0.50", "Zero" } },
        { "0.000E+00", { "1.234E+03", "-1.234E+03", "5.000E-01", "0.000E+00" } },
        { "#.###E-0", { "1.234E3", "-1.234E3", "5E-1", "0E0" } },
    };
    // Index i here matches results[i] in every row, so adding a value means adding a result to
    // each row.
    const double values[4] = { 1234, -1234, 0.5, 0 };
    // Every pattern is checked against every value, which gives nine rows times four values, or 36
    // checks.
    for (const auto& row : table)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(zor::FormatFloat(QString::fromUtf8(row.pattern), values[i]),
                QString::fromUtf8(row.results[i]))
                << "'" << row.pattern << "' " << values[i];
}

// The rows cover rounding, grouping, the exponent form, literal text in quotes, and the cases
// where a pattern reads oddly, such as a second point.
TEST(FormatFloat, RoundsHalvesAwayFromZeroOnTheDecimalDigits)
{
    const struct {
        const char* pattern;
        double value;
        const char* result;
    } table[] = {
        { "0", 2.5, "3" }, { "0", -2.5, "-3" }, { "0", 0.49, "0" },
        { "0.0", 0.05, "0.1" }, // not 0.0: the value is read as its 15 decimal digits
        { "0.00", 1.005, "1.01" }, { "0.0", 9.96, "10.0" }, { "0.#", 12.04, "12" }, { "0.#", 12.06, "12.1" },
        { "0", -0.4, "0" }, // no minus sign on a zero
        { "0.00;(0.00);nil", -0.001, "nil" }, { "#,##0", 1234567.8, "1,234,568" },
        { "#,##0", 999.6, "1,000" }, { "000", 7, "007" }, { "#0.0#", 3.14159, "3.14" },
        { "0", 1e20, "100000000000000000000" }, { "0.00", 1e-20, "0.00" }, { "00.0E+0", 12345, "12.3E+3" },
        { "0.0E+0", 99999, "1.0E+5" }, { "0.0E+000", 0.000123, "1.2E-004" },
        { "'Ø' 0.0 \"mm\"", 12.34, "Ø 12.3 mm" }, { "0 x", 5, "5 x" }, { ".00", 12.5, "12.50" },
        { "0.0.0", 1.25, "1.25" }, // points after the first are ignored
    };
    // The failure message repeats the pattern in quotes, so a pattern that is empty or has
    // trailing blanks can still be seen.
    for (const auto& row : table)
        EXPECT_EQ(zor::FormatFloat(QString::fromUtf8(row.pattern), row.value), QString::fromUtf8(row.result))
            << "'" << row.pattern << "' " << row.value;
}

TEST(FormatFloat, GeneralFormAndValuesThatAreNotFinite)
{
    // In binary 0.1 + 0.2 comes out just above 0.3, but it is read as its 15 decimal digits, so
    // the general form prints 0.3.
    EXPECT_EQ(zor::FormatFloat(QString(), 0.1 + 0.2), QStringLiteral("0.3"));
    // At this magnitude the empty pattern switches to the exponent form, with no plus sign and no
    // padding of the exponent.
    EXPECT_EQ(zor::FormatFloat(QString(), 1e15), QStringLiteral("1E15"));
    EXPECT_EQ(zor::FormatFloat(QString(), -1.5e-6), QStringLiteral("-1.5E-6"));
    // An empty positive section falls back to the general form, so the negative section ";0" plays
    // no part for 5.
    EXPECT_EQ(zor::FormatFloat(QStringLiteral(";0"), 5), QStringLiteral("5")); // empty positive section
    // Values that are not numbers or are infinite bypass the pattern and come out as fixed words,
    // with a sign for negative infinity only.
    EXPECT_EQ(zor::FormatFloat(QStringLiteral("0"), std::numeric_limits<double>::quiet_NaN()),
        QStringLiteral("NAN"));
    EXPECT_EQ(zor::FormatFloat(QStringLiteral("0"), INFINITY), QStringLiteral("INF"));
    EXPECT_EQ(zor::FormatFloat(QStringLiteral("0"), -INFINITY), QStringLiteral("-INF"));
    // An empty negative section makes -5 use the positive section, with a minus sign put in front.
    EXPECT_EQ(zor::FormatFloat(QStringLiteral("0;"), -5), QStringLiteral("-5"));
    // The number of zeros after E+ sets the minimum width of the exponent, here seven digits even
    // for an exponent of zero.
    EXPECT_EQ(zor::FormatFloat(QStringLiteral("0.00E+0000000"), 1.0), QStringLiteral("1.00E+0000000"));
}

// What FormatFloat writes in a locale, StrToFloat reads back in it, with the group separators
// and without them; the C locale is the notation of label files.
TEST(StrToFloat, ReadsBackWhatFormatFloatWritesInEveryLocale)
{
    // These locales differ in their decimal and group separators, in their minus sign, in
    // grouping, and, for ar_EG, in their digits.
    const char* locales[] = { "C", "en_US", "de_DE", "fr_FR", "hi_IN", "sv_SE", "de_CH", "ar_EG" };
    const double values[] = { 0, 0.5, 999.999, 1000, 1500.25, 1000000, -0.5, -999.999, -1500.25, -1000000 };
    // The empty pattern tests the general form. The others use at most three decimals, so every
    // value keeps all its digits.
    const char* patterns[] = { "0.000", "#,##0.000", "#,##0.###", "" };
    for (const char* name : locales) {
        const QLocale locale(QString::fromLatin1(name));
        for (const char* pattern : patterns)
            for (const double v : values) {
                const QString text = FormatFloat(QString::fromLatin1(pattern), v, locale);
                const std::string what = std::string(name) + " '" + pattern + "' " + text.toStdString();
                // The doubles are compared exactly, so the reader must give back the nearest
                // double to what was written, not something close to it.
                EXPECT_EQ(StrToFloat(text, locale), v) << what;
                QString bare = text;
                // The same text with its group separators removed must read to the same value, so
                // grouping can never be required.
                bare.remove(locale.groupSeparator());
                EXPECT_EQ(StrToFloat(bare, locale), v) << what << " without groups";
                // What the locale itself writes, in its own grouping, reads as well.
                EXPECT_EQ(StrToFloat(locale.toString(v, 'f', 3), locale), v)
                    << what << " as the locale writes it";
            }
    }
}

// The expected texts include each locale's own characters, such as the narrow no-break space in
// fr_FR and the Unicode minus in sv_SE.
TEST(StrToFloat, WritesInTheLocalesNotation)
{
    const struct {
        const char* locale;
        const char* pattern;
        double value;
        const char* text;
    } table[] = {
        { "C", "#,##0.00", -1500.25, "-1,500.25" }, { "de_DE", "#,##0.00", -1500.25, "-1.500,25" },
        { "de_DE", "0.000", 1500, "1500,000" }, { "fr_FR", "#,##0.00", 1500.25, "1\u202F500,25" },
        { "sv_SE", "#,##0.00", -1500.25, "\u22121\u00A0500,25" },
        // Groups of three, as the pattern asks for them, also where the locale groups otherwise.
        { "hi_IN", "#,##0.00", 1000000, "1,000,000.00" }, { "de_DE", "", -0.5, "-0,5" },
        { "de_DE", "'a.b,c' 0.0", 2.25, "a.b,c 2,3" }, // literal text stays as written
    };
    for (const auto& row : table)
        EXPECT_EQ(
            FormatFloat(QString::fromUtf8(row.pattern), row.value, QLocale(QString::fromLatin1(row.locale))),
            QString::fromUtf8(row.text))
            << row.locale << " " << row.pattern << " " << row.value;
}

// An empty optional in a row means the text must be refused outright, never read as part of a
// number.
TEST(StrToFloat, ReadsWhatUsersTypeAndRefusesTheRest)
{
    const struct {
        const char* locale;
        const char* text;
        std::optional<double> value;
    } table[] = {
        // A blank typed for the locale's no-break group separator, and any blank around.
        { "fr_FR", "1 500,25", 1500.25 },
        { "fr_FR", "1\u00A0500,25", 1500.25 },
        { "fr_FR", " -2,5 ", -2.5 },
        { "de_DE", "1.500", 1500 },
        { "de_DE", "+7", 7 },
        { "de_DE", ",5", 0.5 },
        { "de_DE", "\u22123", -3 },
        { "en_US", "1,5000.25", 15000.25 }, // group separators may stand anywhere among the integers
        { "hi_IN", "10,00,000.5", 1000000.5 },
        { "C", "1.5E3", 1500 },
        { "C", "2.5e-1", 0.25 },
        { "ar_EG", "\u0661\u066C\u0665\u0660\u0660\u066B\u0662\u0665", 1500.25 },
        { "en_US", "1.500,25", std::nullopt }, // no group separator behind the point
        { "en_US", ",500", std::nullopt },
        { "en_US", "", std::nullopt },
        { "en_US", "-", std::nullopt },
        { "en_US", ".", std::nullopt },
        { "en_US", "1.5E", std::nullopt },
        { "en_US", "12 mm", std::nullopt },
        { "en_US", "NAN", std::nullopt },
        { "C", "1e400", std::nullopt },
    };
    for (const auto& row : table)
        EXPECT_EQ(
            StrToFloat(QString::fromUtf8(row.text), QLocale(QString::fromLatin1(row.locale))), row.value)
            << row.locale << " '" << row.text << "'";
}

// StrToInteger gives an exact 64-bit integer, rather than a double, or an empty optional.
TEST(StrToInteger, ReadsWholeNumbersExactly)
{
    const QLocale german(QStringLiteral("de_DE"));
    EXPECT_EQ(zor::StrToInteger(QStringLiteral("1.500"), german), 1500);
    // The most negative int64 is accepted even though its magnitude has no positive counterpart,
    // and German group dots are allowed within it.
    EXPECT_EQ(zor::StrToInteger(QStringLiteral("-9.223.372.036.854.775.808"), german),
        std::numeric_limits<int64_t>::min());
    // This call passes no locale, so it relies on the default, and that default reads plain
    // digits.
    EXPECT_EQ(zor::StrToInteger(QStringLiteral("9223372036854775807")), std::numeric_limits<int64_t>::max());
    // One more than the int64 maximum is refused, never wrapped or clamped.
    EXPECT_EQ(zor::StrToInteger(QStringLiteral("9223372036854775808")), std::nullopt);
    // A decimal comma makes the text refused, because only whole numbers are read here.
    EXPECT_EQ(zor::StrToInteger(QStringLiteral("12,5"), german), std::nullopt);
    // The exponent form that StrToFloat accepts is refused here.
    EXPECT_EQ(zor::StrToInteger(QStringLiteral("1E3")), std::nullopt);
}

} // namespace
