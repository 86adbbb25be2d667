/*
 * Holds the data a label run prints: data sets parsed from JSON text, one read from a CSV file and
 * others attached by the host, plus counters, value lists and questions. StartRun picks the
 * selected data set, counts its labels as each record's copies, and builds a TWalk that steps
 * through them; Next and GoToLabel move it, and Value and Graphic turn a bound name into text or
 * picture bytes for the current record or a given one. TPageReader walks its own copy, so pages
 * are read without moving the run, and a copy reopens its source and walks forward to its label.
 * The path helpers keep picture names inside their folder and rewrite a relative CSV name when the
 * folder moves. Field bindings print nothing until StartRun has been called.
 */
#include "Zor.Data.h"

#include "Zor.Csv.h"
#include "Zor.Format.h"
#include "Zor.GivenFile.h"
#include "Zor.Msg.h"
#include "Zor.Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// A run counts at most this many labels: a record prints fewer than 2^62.
constexpr int64_t MaxRunLabels = std::numeric_limits<int64_t>::max() / 2;

// Names match without regard to case, so "Price" finds "PRICE"; every name lookup in this file
// uses this comparison.
bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first element whose name matches, as a pointer into the vector; any insertion that makes the
// vector grow invalidates it.
template <class T> T* FindNamed(std::vector<T>& list, const QString& name)
{
    const auto it
        = std::find_if(list.begin(), list.end(), [&](const T& e) { return SameName(e.GetName(), name); });
    return it == list.end() ? nullptr : &*it;
}

// The const overload reuses the mutable search through a const_cast; the search only reads, so
// nothing is changed.
template <class T> const T* FindNamed(const std::vector<T>& list, const QString& name)
{
    return FindNamed(const_cast<std::vector<T>&>(list), name);
}

// Indexes here are 1-based: for a list of 3, At(list, 3) is the last element, while 0 and 4 give
// null.
template <class T> T* At(std::vector<T>& list, int32_t i)
{
    return i < 1 || i > int32_t(list.size()) ? nullptr : &list[size_t(i - 1)];
}

template <class T> bool AddNamed(std::vector<T>& list, const QString& name)
{
    // A blank or whitespace-only name is refused, and so is one already used by any letter case. T
    // must be constructible from the name alone.
    if (name.trimmed().isEmpty() || FindNamed(list, name))
        return false;
    list.emplace_back(name);
    return true;
}

template <class T> bool DeleteAt(std::vector<T>& list, int32_t i)
{
    // The same 1-based range as At; an index out of range deletes nothing and reports false.
    if (i < 1 || i > int32_t(list.size()))
        return false;
    list.erase(list.begin() + (i - 1));
    return true;
}

bool IsBytes(const QVariant& v)
{
    return v.typeId() == QMetaType::QByteArray;
}

bool IsDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

QString TextOf(const QVariant& v)
{
    // An invalid or null value prints as empty. Bytes print as Base64, and dates and floats go
    // through the shared formatters with an empty pattern.
    if (!v.isValid() || v.isNull())
        return {};
    if (IsBytes(v))
        return QString::fromLatin1(v.toByteArray().toBase64());
    if (IsDate(v))
        return zor::FormatDateTime(QString(), v.toDateTime());
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return zor::FormatFloat(QString(), v.toDouble());
    return v.toString();
}

// A number in a text field: a point or, when there is none, one comma as the decimal separator.
bool ToDouble(const QVariant& v, double& d)
{
    // A value that is not text goes through QVariant's own conversion. Infinities and NaN count as
    // failures in both branches.
    if (v.typeId() != QMetaType::QString) {
        bool ok = false;
        d = v.toDouble(&ok);
        return ok && std::isfinite(d);
    }
    QString text = v.toString().trimmed();
    bool ok = false;
    d = text.toDouble(&ok);
    // "3,5" parses as 3.5. "1,234.5" has a point and "1,2,3" has two commas, so neither is
    // retried.
    if (!ok && !text.contains(u'.') && text.count(u',') == 1)
        d = text.replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(d);
}

bool ToInt64(const QVariant& v, int64_t& i)
{
    bool ok = false;
    // A Double or Float value leaves ok false, so 2.5 is refused rather than cut to 2; text is
    // trimmed before parsing.
    if (v.typeId() == QMetaType::QString)
        i = v.toString().trimmed().toLongLong(&ok);
    else if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
        i = v.toLongLong(&ok);
    return ok;
}

bool Truth(const QVariant& v)
{
    // Text is true only for the listed words, in any case and ignoring surrounding blanks, so
    // "no", "0" and "" are false.
    if (v.typeId() != QMetaType::QString)
        return v.toBool();
    static const QStringList yes = { QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("true"),
        QStringLiteral("t"), QStringLiteral("yes"), QStringLiteral("y") };
    return yes.contains(v.toString().trimmed(), Qt::CaseInsensitive);
}

// A field value as an element shows it. Without a format, the value as it stands; with one,
// numbers go through the float pattern, dates through the date pattern, and a Boolean field
// picks the part before or after the ";" of "yes;no".
QString FormatValue(const QVariant& v, TZORFieldType type, const QString& format)
{
    // A date is tested before the field type, so a date value uses the date pattern whatever the
    // field is declared as.
    if (format.isEmpty() || !v.isValid() || v.isNull())
        return TextOf(v);
    if (IsDate(v))
        return zor::FormatDateTime(format, v.toDateTime());
    int64_t i = 0;
    double d = 0;
    switch (type) {
    case TZORFieldType::Boolean: {
        const qsizetype semicolon = format.indexOf(u';');
        if (semicolon < 0)
            return TextOf(v);
        return Truth(v) ? format.left(semicolon) : format.mid(semicolon + 1);
    }
    case TZORFieldType::Integer:
    case TZORFieldType::Int64:
        // An Integer field whose value is not a whole number, such as "2.5", falls through and is
        // printed with the float pattern.
        if (ToInt64(v, i))
            return zor::FormatInteger(format, i);
        [[fallthrough]];
    case TZORFieldType::Float:
        return ToDouble(v, d) ? zor::FormatFloat(format, d) : TextOf(v);
    default:
        return TextOf(v);
    }
}

// A catalogue text of why a field gives no picture.
QString PictureText(const char* key)
{
    return TZORMsg::GetErrorValue(QString::fromLatin1(key));
}

// Base64 image text, with or without a "data:...;base64," prefix. Why it gives no picture;
// empty when it does, or when the text is empty.
QString DecodeImage(QByteArray text, QByteArray& bytes)
{
    // The prefix is dropped only when the text starts with "data:" and holds a comma; any other
    // text is decoded as it stands.
    const qsizetype comma = text.indexOf(',');
    if (text.startsWith("data:") && comma > 0)
        text = text.mid(comma + 1);
    text = text.trimmed();
    if (text.isEmpty())
        return {};
    // Decoding stops at the first invalid character. A decode that yields no bytes counts as a
    // failure too, and on failure bytes is left as it was.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return PictureText("PictureNotBase64");
    bytes = decoded.decoded;
    return {};
}

// The catalogue's words of a name that leads out of the folder, by what the folder is.
struct TOutsideTexts {
    // Rows are indexed by the TPictureRoot value, so their order must follow that enum's order.
    const char* absolute;
    const char* outside;
};
constexpr TOutsideTexts OutsideTexts[] = {
    { "PictureAbsolute", "PictureOutside" }, // TPictureRoot::ImageFolder
    { "PictureAbsoluteLabel", "PictureOutsideLabel" }, // TPictureRoot::LabelFolder
};

QString OutsideText(const QString& name, const QString& folder, zor::TPictureRoot root)
{
    // The "outside" message of the folder's kind, filled with the name and then the folder.
    return PictureText(OutsideTexts[size_t(root)].outside).arg(name, folder);
}

// Reads the picture file opened as path (ReadPictureFile).
QString ReadPicture(const QString& path, const zor::TOpenedFile& opened, QByteArray& bytes)
{
    using zor::MaxPictureBytes;
    using zor::TOpenFault;
    // Cleared first, so bytes is empty after every failure below.
    bytes.clear();
    switch (opened.fault) {
    case TOpenFault::None:
        break;
    case TOpenFault::Missing:
        return PictureText("PictureNotFound").arg(path);
    case TOpenFault::NotAFile:
        return PictureText("FileNotAFile").arg(path);
    case TOpenFault::Unopened:
        return PictureText("PictureUnread").arg(path, opened.reason);
    }
    QFile& f = *opened.file;
    // MaxPictureBytes >> 20 gives the bound in units of 2^20 bytes for the message.
    const QString tooLarge = PictureText("PictureTooLarge").arg(path, QString::number(MaxPictureBytes >> 20));
    if (f.size() > MaxPictureBytes)
        return tooLarge;
    // One byte more tells a file that grew past the bound since it was opened.
    bytes = f.read(MaxPictureBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        bytes.clear();
        return PictureText("PictureUnread").arg(path, f.errorString());
    }
    if (bytes.size() > MaxPictureBytes) {
        bytes.clear();
        return tooLarge;
    }
    // An empty file is reported as a fault, so success always means at least one byte was read.
    return bytes.isEmpty() ? PictureText("PictureEmpty").arg(path) : QString();
}

// A file named by a relative path inside folder, never outside it (a ".." or a link out of it).
// Why it cannot be read; empty when it was read, or when no file is named.
QString ReadInside(const zor::TPictureFolder& folder, const QString& name, QByteArray& bytes)
{
    // No name is not a fault: the reason and the bytes both stay empty.
    if (name.isEmpty())
        return {};
    // canonicalFilePath is empty when the folder does not exist, and it resolves links, so root is
    // the folder's real place.
    const QString root = QFileInfo(folder.path).canonicalFilePath();
    if (root.isEmpty())
        return PictureText("PictureFolder").arg(folder.path);
    // Climbing out is refused before the file is looked for, and a link out of the folder after.
    if (const QString why = zor::PictureNameFault(name, root, folder.root); !why.isEmpty())
        return why;
    // The name is joined to the resolved root, so the later inside test compares like with like.
    const QString named = QDir::cleanPath(QDir(root).filePath(name));
    zor::TOpenedFile opened = zor::OpenGivenFile(named);
    // Where the file opened lies, not where its name led when looked at: a link put in place
    // between a look and the open would lead out of the folder.
    if (opened.file) {
        switch (zor::OpenedPlace(*opened.file, named, root, zor::OpenedPath(*opened.file))) {
        case zor::TOpenedPlace::Inside:
            break;
        case zor::TOpenedPlace::Outside:
            return OutsideText(name, root, folder.root);
        case zor::TOpenedPlace::Untold:
            return PictureText("PictureUntold").arg(named);
        }
    }
    // When the open failed, opened.file is null and ReadPicture turns opened.fault into the
    // message.
    return ReadPicture(named, opened, bytes);
}

// Fields of the source, keeping the alias and type of those the entry knew already.
TZORDataFields Merged(const TZORDataFields& known, TZORDataFields fresh)
{
    // Keys are case-folded, so "Name" and "NAME" share one slot; keeping the first matches IndexOf
    // and FindNamed, which also stop at the first match.
    QHash<QString, const TZORDataField*> byName; // the first of a name, as a search would find
    for (const TZORDataField& k : known) {
        const QString key = zor::FoldedName(k.GetName());
        if (!byName.contains(key))
            byName.insert(key, &k);
    }
    // The fresh list keeps the source's order and names; only alias and type are carried over, and
    // known fields the source no longer has are dropped.
    for (TZORDataField& f : fresh)
        if (const TZORDataField* k = byName.value(zor::FoldedName(f.GetName()))) {
            f.SetAlias(k->GetAlias());
            f.SetType(k->GetType());
        }
    return fresh;
}

int32_t IndexOf(const TZORDataFields& fields, const QString& name)
{
    // 0-based, unlike the 1-based At; a field matches by its name or its alias, and -1 means no
    // match.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].IsNamed(name))
            return int32_t(i);
    return -1;
}

class TMemoryCursor : public IZORRecordCursor {
public:
    // The records are shared, not copied, so a cursor stays valid even after its data set is gone.
    explicit TMemoryCursor(std::shared_ptr<const std::vector<std::vector<QVariant>>> records)
        : fRecords(std::move(records))
    {
    }
    bool Next(std::vector<QVariant>& values) override
    {
        if (fNext >= fRecords->size())
            return false;
        // Each step copies one record into values; fNext only grows, so a cursor is read once from
        // the start.
        values = (*fRecords)[fNext++];
        return true;
    }

private:
    std::shared_ptr<const std::vector<std::vector<QVariant>>> fRecords;
    size_t fNext = 0;
};

} // namespace

// --- Fields, data sets ---

TZORFieldType zor::WidenFieldType(TZORFieldType a, TZORFieldType b)
{
    // Two numeric types widen to the later one in the enum, so Integer with Float gives Float; any
    // mix with a non-numeric type gives String.
    if (a == b)
        return a;
    const auto numeric
        = [](TZORFieldType t) { return t >= TZORFieldType::Integer && t <= TZORFieldType::Float; };
    return numeric(a) && numeric(b) ? std::max(a, b) : TZORFieldType::String;
}

TZORFieldType zor::WholeNumberType(int64_t v)
{
    // 2147483647 stays Integer, and 3000000000 needs Int64.
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()
        ? TZORFieldType::Integer
        : TZORFieldType::Int64;
}

QString zor::ReadPictureFile(const QString& path, QByteArray& bytes)
{
    // The same checks and messages as a picture found through a folder, but for a path given as it
    // stands.
    return ReadPicture(path, OpenGivenFile(path), bytes);
}

QString zor::FoldedName(const QString& name)
{
    QString key;
    key.reserve(name.size());
    // Each code point is case-folded on its own, which gives a key for hashing where SameName only
    // compares.
    for (const char32_t c : name.toUcs4()) {
        const char32_t folded = QChar::toCaseFolded(c);
        key += QString::fromUcs4(&folded, 1);
    }
    return key;
}

bool TZORDataField::IsNamed(const QString& name) const
{
    // An empty alias never matches, so an empty name cannot find a field through a blank alias.
    return SameName(fName, name) || (!fAlias.isEmpty() && SameName(fAlias, name));
}

TZORMemoryDataSet::TZORMemoryDataSet(TZORDataFields fields, std::vector<std::vector<QVariant>> records)
    : fFields(std::move(fields))
    , fRecords(std::make_shared<const std::vector<std::vector<QVariant>>>(std::move(records)))
{
}

std::unique_ptr<IZORRecordCursor> TZORMemoryDataSet::Open() const
{
    // Each call gives a new cursor at the first record, independent of any other.
    return std::make_unique<TMemoryCursor>(fRecords);
}

TZORDataset::TZORDataset(const QString& name, TZORDatasetKind kind, TZORDataFields fields,
    std::shared_ptr<const IZORDataSet> source)
    : fName(name)
    , fKind(kind)
    , fFields(std::move(fields))
    , fSource(std::move(source))
{
}

bool TZORDataset::IsNamed(const QString& name) const
{
    // The same rule as a field: the name or a non-empty alias, in any case.
    return SameName(fName, name) || (!fAlias.isEmpty() && SameName(fAlias, name));
}

int32_t TZORDataset::FieldIndex(const QString& name) const
{
    // 0-based position in this set's own field list, or -1.
    return IndexOf(fFields, name);
}

// --- Counters, questions ---

int64_t TZORCounter::ValueAt(int64_t label) const
{
    using Wide = __int128;
    // Labels below 0 count as 0. Each value holds for fRepeat labels, and the 128-bit sums cannot
    // overflow before the clamp.
    Wide steps = Wide(std::max<int64_t>(label, 0) / fRepeat);
    const bool bounded
        = fNumTo != 0 && ((fStep > 0 && fNumTo >= fNumFrom) || (fStep < 0 && fNumTo <= fNumFrom));
    // Bounded only when the end lies in the step's direction; a zero end means no bound, so a
    // counter cannot be set to wrap at 0.
    if (bounded)
        steps %= (Wide(fNumTo) - fNumFrom) / fStep + 1;
    const Wide v = fNumFrom + steps * fStep;
    return int64_t(
        std::clamp<Wide>(v, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()));
}

QString TZORCounter::TextAt(int64_t label) const
{
    const int64_t v = ValueAt(label);
    // Without a format the number is printed plainly; the text before and after is added either
    // way.
    return fTextBefore + (fFormat.isEmpty() ? QString::number(v) : zor::FormatInteger(fFormat, v))
        + fTextAfter;
}

void TZRAskField::SetNumber(double n)
{
    // A non-finite number is ignored and the old answer kept.
    if (std::isfinite(n))
        fNumber = n;
}

QDateTime TZRAskField::GetDateTime() const
{
    // The answer is held as a day count and turned back into a date and time on each read.
    return zor::DaysToDateTime(fDateTime);
}

void TZRAskField::SetDateTime(const QDateTime& d)
{
    fDateTime = zor::DateTimeToDays(d);
}

QString TZRAskField::Answer(const QString& format) const
{
    switch (fAnsType) {
    case TZORAnsType::Text:
        return fText;
    case TZORAnsType::Integer:
        // An Integer with no format prints as a plain number; Number and DateTime always go
        // through their formatter, even with an empty pattern.
        return format.isEmpty() ? QString::number(fInteger) : zor::FormatInteger(format, fInteger);
    case TZORAnsType::Number:
        return zor::FormatFloat(format, fNumber);
    case TZORAnsType::DateTime:
        return zor::FormatDateTime(format, GetDateTime());
    }
    // Reached only by an answer type outside the listed ones.
    return {};
}

void TZRAskField::TakeAnswer(const TZRAskField& other)
{
    // Only the part of the answer that fits this question's own type is taken; the other's type is
    // not looked at.
    switch (fAnsType) {
    case TZORAnsType::Text:
        fText = other.fText;
        break;
    case TZORAnsType::Integer:
        fInteger = other.fInteger;
        break;
    case TZORAnsType::Number:
        // Through SetNumber, so a non-finite number leaves this answer unchanged.
        SetNumber(other.fNumber);
        break;
    case TZORAnsType::DateTime:
        // An invalid date in the other question leaves this answer as it was.
        if (other.GetDateTime().isValid())
            fDateTime = other.fDateTime;
        break;
    }
}

// --- The run's counters ---

int64_t TZORPrintRun::FirstLabelOf(int64_t sheet) const
{
    // The first sheet starts at label 0 and loses firstOffset places. With 3 rows of 4 (12 per
    // sheet) and firstOffset 5, sheet 1 holds labels 0 to 6, sheet 2 starts at 12 - 5 = 7 and
    // sheet 3 at 19. A sheet past sheetCount is treated as the last.
    const int64_t perSheet = int64_t(rows) * columns;
    sheet = std::min(sheet, sheetCount);
    return sheet <= 1 ? 0 : perSheet - firstOffset + (sheet - 2) * perSheet;
}

int64_t TZORPrintRun::LabelAt(int64_t sheet, int32_t row, int32_t column) const
{
    // Out-of-range places return -1, the same as a blank place.
    if (sheet < 1 || sheet > sheetCount || row < 1 || row > rows || column < 1 || column > columns)
        return -1;
    // Places are counted row by row from 0.
    const int64_t position = int64_t(row - 1) * columns + (column - 1);
    // On sheet 1 the first firstOffset places stay blank: with offset 5, row 1 column 2 (place 1)
    // gives -4 and so -1, while row 2 column 2 (place 5) gives label 0.
    const int64_t label = sheet == 1 ? position - firstOffset : FirstLabelOf(sheet) + position;
    return label < 0 || label >= labelCount ? -1 : label;
}

// --- The cursor ---

// Where a run stands. A copy has no cursor: it opens one and walks to its label when moved.
struct TZORData::TWalk {
    // Without a source the walk only counts labels, and every Field binding reads an empty record.
    std::shared_ptr<const IZORDataSet> source; // null: a run without a data set
    TZORDataFields fields;
    std::unique_ptr<IZORRecordCursor> cursor;
    // Index into fields of the field whose value sets how many copies each record prints, or -1
    // when the field is not used.
    int32_t repeatField = -1;
    // At least 1, set by StartRun; every record prints this many labels times its repeat field.
    int64_t repetition = 1;
    int64_t labelCount = 0;
    // The label, the count of distinct records passed, and the values of the record that label
    // shows.
    TZORRecord slot;
    // copy counts the labels already given for the current record, and copies is how many it gives
    // in all.
    int64_t copy = 0;
    int64_t copies = 0;
    bool end = true;

    TWalk() = default;
    // The cursor is left out, because a unique_ptr cannot be shared; Skip and GoTo see the missing
    // cursor and walk anew from the first record.
    TWalk(const TWalk& o)
        : source(o.source)
        , fields(o.fields)
        , repeatField(o.repeatField)
        , repetition(o.repetition)
        , labelCount(o.labelCount)
        , slot(o.slot)
        , copy(o.copy)
        , copies(o.copies)
        , end(o.end)
    {
    }

    // Labels a record prints: the repetition times its repeat field (a value that is no whole
    // number counts as 1, a negative one as 0).
    int64_t CopiesOf(const std::vector<QVariant>& values) const
    {
        // With repetition 2, a field value "3" gives 6, "x" gives 2 and "-4" gives 0. A record too
        // short to hold the field counts as 1.
        if (repeatField < 0)
            return repetition;
        int64_t n = 1;
        if (size_t(repeatField) < values.size() && !ToInt64(values[size_t(repeatField)], n))
            n = 1;
        // At most (2^31 - 1) times (2^31 - 1), which is below 2^62.
        return std::clamp<int64_t>(n, 0, std::numeric_limits<int32_t>::max()) * repetition;
    }

    // Labels of the whole run, held within a bound that sums of copies cannot overflow.
    int64_t Count() const
    {
        // The source is read once in full through its own cursor, so a run's size is known before
        // the first label. It needs a source.
        int64_t count = 0;
        std::vector<QVariant> values;
        for (auto c = source->Open(); c->Next(values);)
            count = std::min(count + CopiesOf(values), MaxRunLabels);
        return count;
    }

    void Finish()
    {
        end = true;
        // Values are cleared, so reads past the last label print nothing.
        slot.values.clear();
    }

    // On to the next record that prints a label.
    void NextRecord()
    {
        // Records giving 0 copies are passed over without taking a label; running out of records
        // ends the walk.
        while (cursor->Next(slot.values))
            if ((copies = CopiesOf(slot.values)) > 0)
                return;
        Finish();
    }

    void First()
    {
        // Label 0 and no distinct record passed yet.
        slot = TZORRecord { 0, 0, {} };
        copy = 0;
        end = labelCount <= 0;
        if (source && !end) {
            // A new cursor each time, so walking back always starts at the first record.
            cursor = source->Open();
            NextRecord();
        }
    }

    // n labels on, the copies of a record passed over at once.
    void Skip(int64_t n)
    {
        if (end || n <= 0)
            return;
        // The walk goes back to the copy's label first; the skip then goes on from there.
        if (source && !cursor) { // a copy: open anew and walk to where it was
            const int64_t at = slot.label;
            First();
            Skip(at);
        }
        // The target is clamped at labelCount, so a large n lands at the end.
        const int64_t target = slot.label + std::min(n, labelCount - slot.label);
        if (!source) {
            slot.label = target;
            // Each record stands for repetition labels, so with repetition 3, label 7 belongs to
            // record 2.
            slot.distinct = target / repetition;
        }
        while (!end && slot.label < target) {
            // A whole record's remaining copies can go in one step: with copies 3, copy 1 and n =
            // 4, one step moves 2 labels and the next record covers the other 2.
            const int64_t step = std::min(target - slot.label, copies - copy);
            slot.label += step;
            // Still inside the current record, which then shows the label reached.
            if ((copy += step) < copies)
                break;
            copy = 0;
            ++slot.distinct;
            NextRecord();
        }
        // Reaching labelCount, including a sourceless run, ends the walk and clears the values.
        if (slot.label >= labelCount)
            Finish();
    }

    void GoTo(int64_t label)
    {
        // Moving backwards, or moving a copy that has no cursor, starts again from the first
        // record, so a backward jump rereads the source from the start.
        if (label < slot.label || (source && !cursor))
            First();
        Skip(label - slot.label);
    }
};

// --- The data object ---

TZORData::TZORData() = default;
TZORData::~TZORData() = default;

TZORData::TZORData(const TZORData& other)
{
    *this = other;
}

TZORData& TZORData::operator=(const TZORData& other)
{
    // Without this guard, a self-assignment would copy the walk from itself.
    if (this == &other)
        return *this;
    fLinkData = other.fLinkData;
    fSaveJson = other.fSaveJson;
    fDataSel = other.fDataSel;
    fFieldRepeat = other.fFieldRepeat;
    fCsvFile = other.fCsvFile;
    fFolder = other.fFolder;
    fHeader = other.fHeader;
    fSeparator = other.fSeparator;
    fQuote = other.fQuote;
    fJson = other.fJson;
    fJsonSets = other.fJsonSets;
    fCsvSet = other.fCsvSet;
    fHostSets = other.fHostSets;
    fCounters = other.fCounters;
    fLists = other.fLists;
    fQuestions = other.fQuestions;
    // The copied walk has no cursor: its first move reopens the source, while this object's own
    // cursor stays where it was.
    fWalk = other.fWalk ? std::make_unique<TWalk>(*other.fWalk) : nullptr;
    return *this;
}

// --- Data sets ---

std::vector<const TZORDataset*> TZORData::All() const
{
    // The order is JSON sets, then the CSV set, then host sets; the 1-based indexes of
    // GetDatasetAt follow it. The pointers are valid until any of those lists changes.
    std::vector<const TZORDataset*> all;
    for (const TZORDataset& s : fJsonSets)
        all.push_back(&s);
    if (fCsvSet)
        all.push_back(&*fCsvSet);
    for (const TZORDataset& s : fHostSets)
        all.push_back(&s);
    return all;
}

int32_t TZORData::GetDatasetCount() const
{
    return int32_t(All().size());
}

const TZORDataset* TZORData::GetDatasetAt(int32_t i) const
{
    const auto all = All();
    return i < 1 || i > int32_t(all.size()) ? nullptr : all[size_t(i - 1)];
}

const TZORDataset* TZORData::GetDataset(const QString& name) const
{
    // The first match by name or alias wins, so a JSON set hides a CSV or host set of the same
    // name.
    for (const TZORDataset* s : All())
        if (s->IsNamed(name))
            return s;
    return nullptr;
}

TZORDataset* TZORData::FindHost(const QString& name)
{
    // Host sets alone, by name only and not alias, so attaching never touches a JSON or CSV set.
    const auto it = std::find_if(fHostSets.begin(), fHostSets.end(),
        [&](const TZORDataset& s) { return SameName(s.GetName(), name); });
    return it == fHostSets.end() ? nullptr : &*it;
}

void TZORData::AttachDataset(const QString& name, std::shared_ptr<const IZORDataSet> source)
{
    // Attaching again under a known name reuses its entry, and the field types and aliases already
    // set there are kept.
    TZORDataset* entry = FindHost(name);
    if (!entry) {
        fHostSets.emplace_back(name, TZORDatasetKind::Host, TZORDataFields {}, nullptr);
        entry = &fHostSets.back();
    }
    // A null source detaches the data but keeps the entry and its fields.
    if (source)
        entry->fFields = Merged(entry->fFields, source->Fields());
    entry->fSource = std::move(source);
    // The first set attached becomes the selection if none is selected yet.
    if (fDataSel.isEmpty())
        fDataSel = name;
}

// --- Folders ---

QString zor::PathIn(const QString& folder, const QString& name)
{
    // An empty folder or name, or an absolute name, is returned unchanged; folder "/d" with name
    // "a.csv" gives "/d/a.csv".
    return folder.isEmpty() || name.isEmpty() || QDir::isAbsolutePath(name) ? name
                                                                            : QDir(folder).filePath(name);
}

bool zor::LeadsOutOfFolder(const QString& name)
{
    // An absolute name counts as leaving the folder, whatever it names.
    if (QDir::isAbsolutePath(name))
        return true;
    // Cleaning as text resolves ".." against what precedes it, so "a/../b" stays inside while
    // "a/../../b" becomes "../b".
    const QString clean = QDir::cleanPath(name);
    return clean == u".." || clean.startsWith(u"../");
}

QString zor::PictureNameFault(const QString& name, const QString& folder, TPictureRoot root)
{
    // An absolute name has its own message, separate from one that climbs out.
    if (QDir::isAbsolutePath(name))
        return PictureText(OutsideTexts[size_t(root)].absolute).arg(name, folder);
    return LeadsOutOfFolder(name) ? OutsideText(name, folder, root) : QString();
}

QString zor::PicturePathIn(const QString& folder, const QString& name)
{
    // Text only: a link inside the folder is not followed, so this does not prove the file lies
    // inside.
    if (name.isEmpty() || LeadsOutOfFolder(name))
        return {};
    return QDir(folder).filePath(QDir::cleanPath(name));
}

QString zor::ResolvedPath(const QString& path)
{
    // The longest start of the path that names something, resolved by the file system; what follows
    // names nothing yet, so it holds no link and climbs as written.
    const QStringList parts = QDir::fromNativeSeparators(path).split(u'/');
    for (qsizetype n = parts.size(); n > 0; --n) {
        const QString head = parts.first(n).join(u'/');
        // A path starting with "/" splits into an empty first part, so the empty head stands for
        // the root.
        const QString resolved = QFileInfo(head.isEmpty() ? QStringLiteral("/") : head).canonicalFilePath();
        if (!resolved.isEmpty())
            return QDir::cleanPath(resolved + u'/' + parts.sliced(n).join(u'/'));
    }
    // Nothing on the way exists, so the cleaned text is all there is.
    return QDir::cleanPath(path);
}

QString zor::AbsoluteName(const QString& path)
{
    // A relative path is taken from the current folder.
    const QString written = PathIn(QDir::currentPath(), path);
    // At the root ".." is the root itself; cleaned as text, "/../x" keeps its "..".
    QString clean = QDir::cleanPath(written);
    while (clean == u"/.." || clean.startsWith(u"/../"))
        clean = clean.size() == 3 ? QStringLiteral("/") : clean.sliced(3);
    const QString place = ResolvedPath(written);
    // The cleaned text is kept when it leads where the written path leads through links; otherwise
    // the resolved place is returned.
    return ResolvedPath(clean) == place ? clean : place;
}

namespace {

// The relative way from folder to target (both absolute and clean); none when it climbs as many
// folders as folder lies deep, passing through the root (the two places share nothing but the
// disk, and moving either breaks it where the full name does not), or crosses drives.
std::optional<QString> RelativeWay(const QString& folder, const QString& target)
{
    // An empty way means the target is the folder itself.
    const QString relative = QDir::cleanPath(QDir(folder).relativeFilePath(target));
    if (relative.isEmpty())
        return QStringLiteral(".");
    // An absolute answer means no relative way exists, as between drives.
    if (QDir::isAbsolutePath(relative))
        return std::nullopt;
    // With folder "/a/b" (depth 2), "../c" climbs 1 and is kept, while "../../c" climbs 2 and is
    // refused.
    const qsizetype depth = folder.split(u'/', Qt::SkipEmptyParts).size();
    qsizetype climbs = 0;
    for (const QStringView part : QStringView(relative).split(u'/')) {
        if (part != u"..")
            break;
        ++climbs;
    }
    return climbs > 0 && climbs >= depth ? std::nullopt : std::optional(relative);
}

} // namespace

QString zor::RebasedName(const QString& name, const QString& from, const QString& to)
{
    // Empty and absolute names do not depend on the folder and are returned as they are.
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    // A ".." climbs from where a link leads, so a way written between the folders as named may
    // lead elsewhere: each way is taken only when it leads to the place the name leads to now.
    const QString place = ResolvedPath(PathIn(from, name));
    const QString written = QDir::cleanPath(PathIn(from, name)), resolvedTo = ResolvedPath(to);
    // The folders as named; then through the links `from` and the name are named by; through the
    // name's alone; through none, which always leads there.
    const struct {
        QString folder, target;
    } ways[] = {
        { QDir::cleanPath(to), written },
        { resolvedTo, written },
        { resolvedTo, QDir::cleanPath(PathIn(ResolvedPath(from), name)) },
        { resolvedTo, place },
    };
    const auto leads = [&](const QString& way) { return ResolvedPath(PathIn(to, way)) == place; };
    // First pass: a relative way that reaches that place from the new folder.
    for (const auto& w : ways)
        if (const std::optional<QString> way = RelativeWay(w.folder, w.target); way && leads(*way))
            return *way;
    // Second pass: a full name that still reaches it. From "/p" to "/q", "img/a.png" gives
    // "../p/img/a.png", which climbs as deep as "/q" lies, so the first pass finds nothing and
    // "/p/img/a.png" is returned.
    for (const auto& w : ways)
        if (leads(w.target))
            return w.target;
    // Reached only when every way misses; the resolved place reaches itself.
    return place;
}

// --- CSV ---

void TZORData::SetFolder(const QString& folder)
{
    // The CSV set is rebuilt so its source reads from the new folder, while its field types and
    // aliases move over to it.
    fFolder = folder;
    if (fCsvSet)
        fCsvSet = MakeCsvSet(std::move(fCsvSet->fFields));
}

void TZORData::Rebase(const QString& from, const QString& to)
{
    // The name is rewritten for the new folder before the folder itself is changed.
    fCsvFile = zor::RebasedName(fCsvFile, from, to);
    SetFolder(to);
}

QString TZORData::CsvPath() const
{
    // A relative CSV name is read from the folder; an absolute one as it stands.
    return zor::PathIn(fFolder, fCsvFile);
}

TZORDataset TZORData::MakeCsvSet(TZORDataFields fields) const
{
    // The separator and quote bytes were range-checked in SetCsvData before they were stored.
    const TZORCsvSettings settings { CsvPath(), fHeader, TZORCsvSeparator(fSeparator), TZORCsvQuote(fQuote) };
    auto source = std::make_shared<TZORCsvDataSet>(settings, fields);
    // The set's name comes from the dialogs catalogue; the same field list goes to the source and
    // then to the entry.
    return TZORDataset(TZORMsg::GetDialogsValue(QStringLiteral("CsvFile")), TZORDatasetKind::Csv,
        std::move(fields), std::move(source));
}

bool TZORData::SetCsvData(
    const QString& fileName, bool header, uint8_t separator, uint8_t quote, QString* errorText)
{
    // An empty name removes the CSV set but keeps its header, separator and quote settings.
    if (fileName.isEmpty()) {
        fCsvFile.clear();
        fCsvSet.reset();
        return true;
    }
    TZORDataFields fields;
    try {
        if (separator > uint8_t(TZORCsvSeparator::Space) || quote > uint8_t(TZORCsvQuote::Double))
            throw zor::Error(QStringLiteral("FieldRange"), QStringLiteral("Separator"),
                QString::number(std::max(separator, quote)));
        fields = TZORCsvDataSet::Scan(
            { zor::PathIn(fFolder, fileName), header, TZORCsvSeparator(separator), TZORCsvQuote(quote) });
    } catch (const EZORError& e) {
        // On any error nothing is stored: file, settings and the old CSV set stay as they were.
        if (errorText)
            *errorText = e.Message();
        return false;
    }
    if (fCsvSet)
        fields = Merged(fCsvSet->GetFields(), std::move(fields));
    fCsvFile = fileName;
    fHeader = header;
    fSeparator = separator;
    fQuote = quote;
    fCsvSet = MakeCsvSet(std::move(fields));
    // The CSV set becomes the selection only if nothing is selected yet.
    if (fDataSel.isEmpty())
        fDataSel = fCsvSet->GetName();
    return true;
}

bool TZORData::SetCsvField(int32_t row, TZORFieldType type)
{
    // 0-based here, unlike the 1-based lists below; an index out of range changes nothing.
    if (!fCsvSet || row < 0 || row >= int32_t(fCsvSet->fFields.size()))
        return false;
    fCsvSet->fFields[size_t(row)].SetType(type);
    return true;
}

const TZORDataset* TZORData::GetCsvDataset() const
{
    // Null when no CSV file is set.
    return fCsvSet ? &*fCsvSet : nullptr;
}

// --- JSON ---

bool TZORData::SetJson(const QString& text, QString* errorText)
{
    // Blank text is not parsed: it clears the JSON sets.
    TZORDatasets sets;
    try {
        if (!text.trimmed().isEmpty())
            sets = ParseJsonData(text);
    } catch (const EZORError& e) {
        // A parse error leaves the old text and sets in place.
        if (errorText)
            *errorText = e.Message();
        return false;
    }
    fJson = text;
    fJsonSets = std::move(sets);
    // The selection is kept even when its set is gone, and RunDataset then throws for that name.
    if (fDataSel.isEmpty() && !fJsonSets.empty())
        fDataSel = fJsonSets.front().GetName();
    return true;
}

// --- Counters, lists, questions ---

TZORCounter* TZORData::GetCounter(int32_t i)
{
    // 1-based, as At.
    return At(fCounters, i);
}

const TZORCounter* TZORData::GetCounter(int32_t i) const
{
    // The const overload reuses At through a const_cast; nothing is changed.
    return At(const_cast<std::vector<TZORCounter>&>(fCounters), i);
}

TZORCounter* TZORData::AddCounter(const QString& name)
{
    // Refused once MaxCounters exist, for a blank name or for one already used. The pointer
    // returned stays valid until the counter list changes.
    if (GetCounterCount() >= MaxCounters || !AddNamed(fCounters, name))
        return nullptr;
    return &fCounters.back();
}

bool TZORData::CounterName(const QString& name, const TZORCounter* except) const
{
    // except lets a counter being renamed keep its own name without counting as taken.
    return std::any_of(fCounters.begin(), fCounters.end(),
        [&](const TZORCounter& c) { return &c != except && SameName(c.GetName(), name); });
}

bool TZORData::RemoveCounter(const TZORCounter* counter)
{
    // Matched by address, not by name; false when the counter is not in the list.
    return std::erase_if(fCounters, [&](const TZORCounter& c) { return &c == counter; }) > 0;
}

TZRValList* TZORData::GetListVal(int32_t i)
{
    return At(fLists, i);
}

bool TZORData::NameListExists(const QString& name) const
{
    return FindNamed(fLists, name) != nullptr;
}

bool TZORData::AddListVal(const QString& name)
{
    // Same name rules as counters, but with no limit on the count.
    return AddNamed(fLists, name);
}

bool TZORData::DeleteList(int32_t i)
{
    // 1-based; false when out of range.
    return DeleteAt(fLists, i);
}

TZRAskField* TZORData::GetAskField(int32_t i)
{
    return At(fQuestions, i);
}

bool TZORData::NameAskExists(const QString& name) const
{
    return FindNamed(fQuestions, name) != nullptr;
}

bool TZORData::AddAskVal(const QString& name)
{
    return AddNamed(fQuestions, name);
}

bool TZORData::DeleteAsk(int32_t i)
{
    // 1-based; false when out of range.
    return DeleteAt(fQuestions, i);
}

bool TZORData::HasListPrompts() const
{
    // True when any list is set to ask for its value.
    return std::any_of(fLists.begin(), fLists.end(), [](const TZRValList& l) { return l.GetAsk(); });
}

bool TZORData::HasAskPrompts() const
{
    return std::any_of(fQuestions.begin(), fQuestions.end(), [](const TZRAskField& q) { return q.GetAsk(); });
}

// --- Values ---

const TZORRecord& TZORData::Current() const
{
    // Callers get a reference even before a run starts: an empty record.
    static const TZORRecord none;
    return fWalk ? fWalk->slot : none;
}

QString TZORData::Value(const QString& name, const QString& format, uint8_t fillType) const
{
    return Value(name, format, fillType, Current());
}

QString TZORData::Value(
    const QString& name, const QString& format, uint8_t fillType, const TZORRecord& slot) const
{
    switch (TZORFillType(fillType)) {
    case TZORFillType::Field: {
        // Fields need a started run; they are looked up in the field list taken at StartRun, not
        // in the set's current fields.
        if (!fWalk)
            return {};
        const int32_t i = IndexOf(fWalk->fields, name);
        if (i < 0 || size_t(i) >= slot.values.size())
            return {};
        return FormatValue(slot.values[size_t(i)], fWalk->fields[size_t(i)].GetType(), format);
    }
    case TZORFillType::Counter: {
        const TZORCounter* c = FindNamed(fCounters, name);
        // Counters advance on distinct records, not copies, so every copy of a record shows the
        // same number.
        return c ? c->TextAt(slot.distinct) : QString();
    }
    case TZORFillType::List: {
        const TZRValList* l = FindNamed(fLists, name);
        // A list's value does not depend on the record.
        return l ? l->GetValue() : QString();
    }
    case TZORFillType::Ask: {
        const TZRAskField* q = FindNamed(fQuestions, name);
        return q ? q->Answer(format) : QString();
    }
    default:
        return {};
    }
}

bool TZORData::Graphic(const QString& name, const zor::TPictureFolder& folder, QByteArray& bytes) const
{
    return Graphic(name, folder, bytes, Current());
}

bool TZORData::Graphic(const QString& name, const zor::TPictureFolder& folder, QByteArray& bytes,
    const TZORRecord& slot, QString* why) const
{
    // No run, no field and a record too short for the field all give false and leave bytes and why
    // untouched.
    if (!fWalk)
        return false;
    const int32_t i = IndexOf(fWalk->fields, name);
    if (i < 0 || size_t(i) >= slot.values.size())
        return false;
    const QVariant& v = slot.values[size_t(i)];
    const TZORFieldType type = fWalk->fields[size_t(i)].GetType();
    // Bytes in a field not typed Img64 are used as the picture itself, and why is not set.
    if (IsBytes(v) && type != TZORFieldType::Img64) {
        bytes = v.toByteArray();
        return !bytes.isEmpty();
    }
    // Img64 and ImgBlob fields hold Base64; any other type names a file inside the picture folder.
    const QString reason = type == TZORFieldType::Img64 || type == TZORFieldType::ImgBlob
        ? DecodeImage(IsBytes(v) ? v.toByteArray() : TextOf(v).toLatin1(), bytes)
        : ReadInside(folder, TextOf(v).trimmed(), bytes);
    // why gets the reason, which is empty on success and also when no file is named.
    if (why)
        *why = reason;
    return !bytes.isEmpty();
}

void TZORData::CheckBinding(uint8_t fillType, const QString& name) const
{
    switch (TZORFillType(fillType)) {
    case TZORFillType::Field: {
        // RunDataset throws for a selected set it cannot use; with no selection, every field
        // binding fails.
        const TZORDataset* set = RunDataset();
        if (set && set->FieldIndex(name) < 0)
            set->GetSource()->Open(); // a source that cannot be read says why
        if (!set || set->FieldIndex(name) < 0)
            throw zor::Error(QStringLiteral("DataField"), name);
        break;
    }
    case TZORFillType::Counter:
        if (!FindNamed(fCounters, name))
            throw zor::Error(QStringLiteral("DataCounter"), name);
        break;
    case TZORFillType::List:
        if (!FindNamed(fLists, name))
            throw zor::Error(QStringLiteral("DataList"), name);
        break;
    case TZORFillType::Ask:
        if (!FindNamed(fQuestions, name))
            throw zor::Error(QStringLiteral("DataAsk"), name);
        break;
    default:
        // Unknown kinds pass unchecked, and Value prints them as empty.
        break; // a kind of binding this library does not know prints as unbound
    }
}

std::vector<QStringList> TZORData::DataLines(
    const QString& name, const std::vector<std::pair<QString, QString>>& fields, int32_t maxLines) const
{
    // A preview of any set by name or alias, without a run; the set's own field types choose the
    // formatting.
    const TZORDataset* set = GetDataset(name);
    if (!set || !set->GetSource())
        throw zor::Error(QStringLiteral("DataSet"), name);
    const TZORDataFields& known = set->GetFields();
    std::vector<QStringList> lines;
    std::vector<QVariant> values;
    // maxLines 0 or below gives no lines; each line holds one text per requested field and format,
    // in the order asked.
    for (auto cursor = set->GetSource()->Open(); int32_t(lines.size()) < maxLines && cursor->Next(values);) {
        QStringList& line = lines.emplace_back();
        for (const auto& [field, format] : fields) {
            const int32_t i = IndexOf(known, field);
            // An unknown field, or a record too short to hold it, gives an empty string.
            line << (i < 0 || size_t(i) >= values.size()
                    ? QString()
                    : FormatValue(values[size_t(i)], known[size_t(i)].GetType(), format));
        }
    }
    return lines;
}

// --- The run ---

const TZORDataset* TZORData::RunDataset() const
{
    // No selection means a run without a data set.
    if (fDataSel.isEmpty())
        return nullptr;
    const TZORDataset* set = GetDataset(fDataSel);
    // A selected name that finds no set, or a set with no source, stops the run.
    if (!set || !set->GetSource())
        throw zor::Error(QStringLiteral("DataSet"), fDataSel);
    return set;
}

int64_t TZORData::StartRun(int32_t labs, int32_t repetition)
{
    // The walk is built aside and stored only at the end, so a throw below leaves the previous run
    // as it was.
    auto walk = std::make_unique<TWalk>();
    // A repetition below 1 counts as 1.
    walk->repetition = std::max(repetition, 1);
    if (const TZORDataset* set = RunDataset()) {
        walk->source = set->GetSource();
        walk->fields = set->GetFields();
        // A repeat field that is named but not found stops the run.
        if (!fFieldRepeat.isEmpty() && (walk->repeatField = set->FieldIndex(fFieldRepeat)) < 0)
            throw zor::Error(QStringLiteral("DataField"), fFieldRepeat);
        walk->labelCount = walk->Count();
    } else {
        // 10 labels with repetition 3 give 30; a negative count gives 0.
        walk->labelCount = int64_t(std::max(labs, 0)) * walk->repetition;
    }
    walk->First();
    fWalk = std::move(walk);
    // The walk already stands on label 0.
    return fWalk->labelCount;
}

void TZORData::Next()
{
    // One label on; without a run, nothing happens.
    if (fWalk)
        fWalk->Skip(1);
}

void TZORData::GoToLabel(int64_t label)
{
    if (fWalk)
        fWalk->GoTo(std::max<int64_t>(label, 0));
}

int64_t TZORData::GetLabel() const
{
    // -1 when no run has started.
    return fWalk ? fWalk->slot.label : -1;
}

TZORData::TPageReader::TPageReader(const TZORData& data)
    : fWalk(data.fWalk ? std::make_unique<TWalk>(*data.fWalk) : nullptr)
{
}

TZORData::TPageReader::~TPageReader() = default;

std::vector<TZORRecord> TZORData::TPageReader::Read(const std::vector<int64_t>& labels)
{
    // Every entry starts empty; a negative label, or one past the end, stays empty.
    std::vector<TZORRecord> page(labels.size());
    for (size_t i = 0; fWalk && i < labels.size(); ++i) {
        if (labels[i] < 0)
            continue;
        // Labels in ascending order go on from where the last one stopped; a lower label reopens
        // the source from the start.
        fWalk->GoTo(labels[i]);
        if (!fWalk->end)
            page[i] = fWalk->slot;
    }
    return page;
}
