#pragma once

#include "rtl/Zor.RtlExport.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// Number and date patterns in the notation label files carry ("#,##0.00", "0.#", "dd/mm/yyyy"),
// one implementation for every caller. The output never depends on the system locale: the
// decimal separator is ".", the thousands separator ",", month and day names are English.
// What a user sees and types in the widgets is written and read in a locale given explicitly.
namespace zor {

// A number by a float pattern:
//   0        a digit, always shown (leading and trailing zeros included)
//   #        a digit, shown only when significant
//   .        the decimal point (the first one counts; it is left out when no decimals follow)
//   ,        anywhere among the integer digits: group thousands
//   E+ E- e+ e-  scientific notation; "+" always shows the exponent's sign, "-" only when
//            negative; the zeros after it give the least number of exponent digits
//   "x" 'x'  literal text; any other character is copied as it stands
//   ;        separates sections: positive;negative;zero. With one section a negative value is
//            preceded by "-"; an empty negative or zero section falls back to the first.
// Values are read as their 15 significant decimal digits and round half away from zero on them,
// so 2.5 with "0" gives "3" and 1.005 with "0.00" gives "1.01". A value that rounds to zero
// never shows a minus sign.
// An empty pattern gives the value's general form (15 significant digits, "1E20" beyond).
// Not a number gives "NAN", infinities "INF" and "-INF".
QUINDLE_RTL_EXPORT QString FormatFloat(const QString& pattern, double value);
// The same in a locale's notation: its decimal point, group separator (every three digits, as the
// pattern asks for them) and minus sign; digits stay 0 to 9. The locale QLocale::c() writes what
// the form above writes.
QUINDLE_RTL_EXPORT QString FormatFloat(const QString& pattern, double value, const QLocale& locale);
// The same for a 64-bit integer, exact over its whole range.
QUINDLE_RTL_EXPORT QString FormatInteger(const QString& pattern, int64_t value);

// Reads a number back as FormatFloat writes it in the locale's notation, with its group
// separators or without them: a sign (the locale's minus, "-" or "+"), digits with group
// separators anywhere among the integer ones (so the locale's own grouping, "10,00,000" in
// India, reads as well), the decimal point, more digits, an exponent ("E-3"). Blanks, no-break
// ones included, and direction marks are left out wherever they stand: a group separator that is
// a blank may be typed as a plain space. Digits of the locale's script read as 0 to 9. Nothing
// for any other text (the literal text of a pattern, "NAN", "INF") or a value beyond a double.
QUINDLE_RTL_EXPORT std::optional<double> StrToFloat(
    const QString& text, const QLocale& locale = QLocale::c());
// The same for a whole number (no decimal point, no exponent), exact over the 64-bit range.
QUINDLE_RTL_EXPORT std::optional<int64_t> StrToInteger(
    const QString& text, const QLocale& locale = QLocale::c());

// A date and time by a pattern (letters in either case):
//   d dd ddd dddd     day, two-digit day, short and long day name
//   m mm mmm mmmm     month, two-digit month, short and long month name; right after an hour
//                     (separators aside) m and mm are the minutes
//   yy yyyy           two- and four-digit year
//   h hh n nn s ss    hour, minutes, seconds (one letter: no leading zero)
//   z zzz             milliseconds
//   am/pm a/p ampm    12-hour clock with the marker (the case of the pattern is kept; ampm: AM/PM)
//   c                 yyyy-mm-dd hh:nn:ss
//   t tt              hh:nn and hh:nn:ss
//   "x" 'x'           literal text; any other character is copied
// An empty pattern is "c" (without the time when it is midnight); an invalid date gives "".
QUINDLE_RTL_EXPORT QString FormatDateTime(const QString& pattern, const QDateTime& value);

} // namespace zor
