/*
 * Reads delimited UTF-8 text in blocks and splits it into records of string fields, then offers a
 * file as a data set. TZORCsvReader pulls blocks through Peek, which decodes them and refuses
 * bytes that are not UTF-8; ReadRecord sends each field to ReadQuoted or ReadPlain and tracks the
 * line and record size that its errors name. Scan walks every record once, naming fields from the
 * first record and guessing a type per column. Open hands out a TCsvCursor that reopens the file,
 * maps the data set's fields to columns by folded name and checks each record's width.
 */
#include "Zor.Csv.h"

#include "Zor.GivenFile.h"
#include "Zor.Msg.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Peek reads and decodes this much at a time. The stateful QStringDecoder carries a UTF-8 sequence
// split between two blocks over to the next call.
constexpr qint64 BlockBytes = 64 * 1024;

// Characters by code, -1 for none.
constexpr std::array<int, 5> SeparatorChars = { -1, ';', ',', '\t', ' ' };
// The index is the stored enum code: TZORCsvSeparator::Comma (2) gives ',' and
// TZORCsvQuote::Single (1) gives '\''.
constexpr std::array<int, 3> QuoteChars = { -1, '\'', '"' };

template <size_t N> int CharOf(const std::array<int, N>& table, uint8_t code)
{
    // A code past the table acts like None (-1). A separator of -1 never equals a char16_t, so the
    // whole line becomes one field.
    return code < N ? table[code] : -1;
}

// The number a text holds, when it holds nothing else. Faster than the locale-aware QString
// conversions, which matter here: a check reads every value of the file.
template <class T> bool ParseNumber(QStringView text, T& value)
{
    // Texts of 40 characters or more (after a leading plus) are no number here, so a very long
    // digit string guesses as String.
    char buf[40];
    // std::from_chars does not accept a leading plus, so it is dropped by hand.
    if (text.startsWith(u'+'))
        text = text.mid(1);
    if (text.isEmpty() || text.size() >= qsizetype(sizeof buf))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Only digits, sign, point and exponent letters pass, so "inf", "nan" and inner spaces
        // fail before parsing; narrowing to char is exact for these ASCII characters.
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E'))
            return false;
        buf[i] = char(c);
    }
    const char* end = buf + text.size();
    const auto [ptr, ec] = std::from_chars(buf, end, value);
    // The whole text must be consumed: "12-3" stops after 12 and fails. An out-of-range value sets
    // ec and fails too, so a whole number beyond int64 falls through to double.
    return ec == std::errc() && ptr == end;
}

// The type a text value suggests; none for an empty one.
std::optional<TZORFieldType> GuessOf(const QString& value)
{
    // Trimmed for guessing only; the cursor passes values untrimmed.
    const QStringView text = QStringView(value).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int64_t i = 0;
    // Integer is tried first: "42" gives WholeNumberType(42), while "4.2" and "1e3" stop at '.' or
    // 'e' and fall through to Float.
    if (ParseNumber(text, i))
        return zor::WholeNumberType(i);
    double d = 0;
    if (ParseNumber(text, d) && std::isfinite(d))
        return TZORFieldType::Float;
    if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text.compare(u"false", Qt::CaseInsensitive) == 0)
        return TZORFieldType::Boolean;
    return TZORFieldType::String;
}

// Throws CsvFields with the file name, the record's first line, and the field counts found and
// expected.
[[noreturn]] void RaggedRecord(const QString& name, int64_t line, size_t got, size_t expected)
{
    throw zor::Error(QStringLiteral("CsvFields"), name, QString::number(line), QString::number(got),
        QString::number(expected));
}

// The names of a header record; a blank name becomes FieldN.
TZORDataFields FieldsOf(const std::vector<QString>& header, bool named)
{
    // Without a header every column is FieldN, counted from 1; with one, a blank third name
    // becomes "Field3". Duplicate names are kept as they are.
    TZORDataFields fields;
    for (size_t i = 0; i < header.size(); ++i) {
        const QString name = header[i].trimmed();
        fields.emplace_back(
            named && !name.isEmpty() ? name : QStringLiteral("Field%1").arg(i + 1), TZORFieldType::String);
    }
    return fields;
}

// Walks the file, giving the values of each record in the order of the data set's fields.
class TCsvCursor : public IZORRecordCursor {
public:
    // fReader is built from fFile.get(), which relies on fFile being declared before fReader;
    // reordering those members would hand the reader a null device.
    TCsvCursor(const TZORCsvSettings& s, const TZORDataFields& fields)
        : fFile(zor::OpenFileToRead(s.fileName))
        , fName(s.fileName)
        , fReader(fFile.get(), s.separator, s.quote, s.fileName)
        , fFieldCount(fields.size())
    {
        // Without a header, field i reads column i, and a record must have as many values as the
        // data set has fields.
        if (!s.header) {
            fColumns = fields.size();
            for (size_t i = 0; i < fields.size(); ++i)
                fMap.push_back(int32_t(i));
            return;
        }
        // The header record is consumed here, so Next starts at the data, and its width becomes
        // the width every record must have. On an empty file fRow stays empty and Next finds no
        // record.
        fReader.ReadRecord(fRow);
        fColumns = fRow.size();
        const TZORDataFields columns = FieldsOf(fRow, true);
        // With two columns that fold to the same name, the field matches the earlier one.
        QHash<QString, int32_t> byName; // the first column of a name
        for (size_t i = 0; i < columns.size(); ++i) {
            const QString key = zor::FoldedName(columns[i].GetName());
            if (!byName.contains(key))
                byName.insert(key, int32_t(i));
        }
        // A field whose name no column carries maps to -1 and reads as a null QVariant.
        for (const TZORDataField& f : fields)
            fMap.push_back(byName.value(zor::FoldedName(f.GetName()), -1));
    }

    bool Next(std::vector<QVariant>& values) override
    {
        if (!fReader.ReadRecord(fRow))
            return false;
        // A record of another width raises instead of being padded or cut.
        if (fRow.size() != fColumns)
            RaggedRecord(fName, fReader.Line(), fRow.size(), fColumns);
        values.resize(fFieldCount);
        for (size_t i = 0; i < fFieldCount; ++i)
            values[i] = fMap[i] < 0 ? QVariant() : QVariant(fRow[size_t(fMap[i])]);
        return true;
    }

private:
    std::unique_ptr<QFile> fFile;
    QString fName;
    TZORCsvReader fReader;
    size_t fFieldCount;
    size_t fColumns = 0;
    std::vector<int32_t> fMap; // field → column, -1 for a field the file does not have
    std::vector<QString> fRow;
};

} // namespace

// --- Reader ---

TZORCsvReader::TZORCsvReader(
    QIODevice* device, TZORCsvSeparator separator, TZORCsvQuote quote, const QString& name)
    : fDevice(device)
    , fDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInvalidToNull)
    , fSeparator(CharOf(SeparatorChars, uint8_t(separator)))
    , fQuote(CharOf(QuoteChars, uint8_t(quote)))
    , fName(name)
{
}

// The loop repeats while a block decodes to no characters, such as the first part of a split
// sequence, so -1 means only that the device gave no more bytes.
int TZORCsvReader::Peek()
{
    while (fPos >= fText.size()) {
        const QByteArray block = fDevice->read(BlockBytes);
        if (block.isEmpty())
            return -1;
        fText = fDecoder(block);
        fPos = 0;
        // hasError is checked after fText holds the decoded block, so RefuseInvalidText can find
        // the null character in it.
        if (fDecoder.hasError())
            RefuseInvalidText();
    }
    return fText[fPos].unicode();
}

void TZORCsvReader::RefuseInvalidText() const
{
    // The decoder makes each invalid sequence a null character: the error names the line of
    // the first one in the block (the block starts on line fLine).
    const qsizetype bad = fText.indexOf(QChar(u'\0'));
    int64_t line = fLine;
    for (qsizetype i = 0; i < bad; ++i)
        if (fText[i] == u'\n' || (fText[i] == u'\r' && (i + 1 >= fText.size() || fText[i + 1] != u'\n')))
            ++line;
    throw zor::Error(QStringLiteral("CsvUtf8"), fName, QString::number(line));
}

// Peek loads the block before Advance moves on. The second Peek may load the next block, so a CR
// ending one block and an LF starting the next still count as one line end.
void TZORCsvReader::SkipLineEnd()
{
    const int c = Peek();
    Advance();
    if (c == '\r' && Peek() == '\n')
        Advance();
    ++fLine;
}

// Counts every character a record takes, separators and unquoted quotes included, and raises
// CsvLong naming the record's first line.
void TZORCsvReader::Grow(qsizetype chars)
{
    fRecordChars += chars;
    if (fRecordChars > MaxRecordChars)
        throw zor::Error(
            QStringLiteral("CsvLong"), fName, QString::number(fRecordLine), QString::number(MaxRecordChars));
}

void TZORCsvReader::ReadPlain(QString& field)
{
    // The inner loop copies a run up to the end of the loaded block; the outer Peek then loads the
    // next block, so a field may span blocks. Quote characters inside a plain field stay text.
    for (int c = Peek(); c >= 0 && c != fSeparator && !AtLineEnd(c); c = Peek()) {
        const qsizetype start = fPos;
        while (fPos < fText.size()) {
            const char16_t u = fText[fPos].unicode();
            if (u == fSeparator || u == '\n' || u == '\r')
                break;
            ++fPos;
        }
        Grow(fPos - start);
        field.append(QStringView(fText).mid(start, fPos - start));
    }
}

void TZORCsvReader::ReadQuoted(QString& field)
{
    // The opening quote is neither stored nor counted by Grow.
    Advance(); // the opening quote
    for (;;) {
        const int c = Peek();
        // The end of the text inside quotes raises CsvQuote naming the line where the record
        // began, not the line reached.
        if (c < 0)
            throw zor::Error(QStringLiteral("CsvQuote"), fName, QString::number(fRecordLine));
        if (c == fQuote) {
            Advance();
            // A quote not followed by another closes the field; a doubled one adds one quote, so
            // "a""b" reads as a"b.
            if (Peek() != fQuote)
                return;
            Advance();
            Grow(1);
            field += QChar(char16_t(fQuote));
            continue;
        }
        const qsizetype start = fPos;
        for (; fPos < fText.size() && fText[fPos].unicode() != fQuote; ++fPos) {
            const char16_t u = fText[fPos].unicode();
            // Line breaks inside quotes are copied into the value and counted, so the lines of
            // later records and errors stay right.
            if (u == '\n' || (u == '\r' && (fPos + 1 >= fText.size() || fText[fPos + 1] != u'\n')))
                ++fLine;
        }
        Grow(fPos - start);
        field.append(QStringView(fText).mid(start, fPos - start));
    }
}

bool TZORCsvReader::ReadRecord(std::vector<QString>& fields)
{
    // Only empty lines are skipped: a line of spaces with a non-space separator is a record of one
    // field.
    int c = Peek();
    while (AtLineEnd(c)) {
        SkipLineEnd();
        c = Peek();
    }
    if (c < 0)
        return false;
    // Set after the blank lines are skipped, so errors and Line name the line where the record's
    // text starts.
    fRecordLine = fLine;
    fRecordChars = 0;
    size_t n = 0;
    for (;;) {
        // Checked before each field, so a record may hold MaxDataFields fields and raises only
        // when a separator asks for one more.
        if (n == zor::MaxDataFields)
            throw zor::Error(QStringLiteral("CsvWide"), fName, QString::number(fRecordLine),
                QString::number(zor::MaxDataFields));
        // The caller's strings are reused across records and only appended when a record is wider
        // than any before.
        if (n == fields.size())
            fields.emplace_back();
        QString& field = fields[n++];
        field.clear();
        // A quote counts only as the field's first character; a"b reads as plain text. The fQuote
        // check matters because Peek's -1 at the end would equal a quote of -1.
        if (fQuote >= 0 && Peek() == fQuote) {
            ReadQuoted(field);
            // Text after the closing quote is most often a stray quote that took the line
            // break and the next lines in: refused rather than joined silently.
            if (c = Peek(); c >= 0 && c != fSeparator && !AtLineEnd(c))
                throw zor::Error(QStringLiteral("CsvAfterQuote"), fName, QString::number(fRecordLine));
        } else
            ReadPlain(field);
        // A trailing separator gives one more, empty field: "a;b;" reads as three fields.
        c = Peek();
        if (c < 0 || c != fSeparator)
            break;
        Advance();
        Grow(1);
    }
    // The last record needs no line end before the end of the text.
    if (AtLineEnd(c))
        SkipLineEnd();
    // Drops strings left over from a wider earlier record.
    fields.resize(n);
    return true;
}

// --- Data set ---

TZORCsvDataSet::TZORCsvDataSet(TZORCsvSettings settings, TZORDataFields fields)
    : fSettings(std::move(settings))
    , fFields(std::move(fields))
{
}

std::unique_ptr<IZORRecordCursor> TZORCsvDataSet::Open() const
{
    // Each cursor opens the file again and keeps no reference to the settings or fields.
    return std::make_unique<TCsvCursor>(fSettings, fFields);
}

TZORDataFields TZORCsvDataSet::Scan(const TZORCsvSettings& settings)
{
    const std::unique_ptr<QFile> file = zor::OpenFileToRead(settings.fileName);
    TZORCsvReader reader(file.get(), settings.separator, settings.quote, settings.fileName);
    std::vector<QString> row;
    // A file that is empty or holds only empty lines has no fields.
    if (!reader.ReadRecord(row))
        throw zor::Error(QStringLiteral("CsvNoFields"), settings.fileName);
    TZORDataFields fields = FieldsOf(row, settings.header);
    std::vector<std::optional<TZORFieldType>> guesses(fields.size());
    // With a header, the first pass checks the header's width but guesses nothing from its names.
    bool data = !settings.header;
    do {
        if (row.size() != fields.size())
            RaggedRecord(settings.fileName, reader.Line(), row.size(), fields.size());
        // Empty values give no guess, so a column of "", "3" guesses from "3" alone; each guess is
        // merged into the column's so far through WidenFieldType.
        for (size_t i = 0; data && i < row.size(); ++i)
            if (const auto g = GuessOf(row[i]))
                guesses[i] = guesses[i] ? zor::WidenFieldType(*guesses[i], *g) : *g;
        data = true;
    } while (reader.ReadRecord(row));
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i].SetType(guesses[i].value_or(TZORFieldType::String));
    return fields;
}
