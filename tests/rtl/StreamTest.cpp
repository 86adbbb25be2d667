/*
 * Checks a binary reader and writer pair and a file-saving routine. A record holding every kind of
 * value is written, then read back from memory and from a file. Exact byte encodings are pinned:
 * little-endian numbers, 7-bit lengths, UTF-8 strings and dates counted in days. Cut, oversized or
 * malformed input must throw a catalogue error whose text starts with the words before the error's
 * first placeholder. The save tests run in a temporary-folder fixture and check mode bits,
 * ownership, links, refused names and long names.
 */
#include "ErrorOf.h"
#include "kit/TempDir.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Stream.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using zor::DateTimeToDays;
using zor::DaysToDateTime;
using zor::TBinaryReader;
using zor::TBinaryWriter;

using zor::test::ErrorOf;

namespace {

// Each int is narrowed to char, so 255 stores the byte 0xFF; this keeps expected encodings
// readable as plain numbers.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Runs the callback against a writer over a fresh array and returns what it appended, so every
// case starts from empty bytes.
QByteArray Written(const std::function<void(TBinaryWriter&)>& write)
{
    QByteArray bytes;
    TBinaryWriter w(&bytes);
    write(w);
    return bytes;
}

// The first words of a catalogue error text, before its first placeholder.
QString Lead(const char* key)
{
    const QString text = TZORMsg::GetErrorValue(key);
    // If the text holds no '%', indexOf gives -1 and left(-1) yields the whole text, so keys
    // without placeholders still compare by their full wording.
    return text.left(text.indexOf('%'));
}

// A record of every kind of value, written and read in the same order.
struct TRecord {
    bool b1 = true, b2 = false;
    uint8_t u8 = 0xFE;
    int16_t i16 = std::numeric_limits<int16_t>::min();
    uint16_t u16 = 0xFFFF;
    int32_t i32 = -123456789;
    uint32_t u32 = 0xDEADBEEF;
    int64_t i64 = std::numeric_limits<int64_t>::min() + 7;
    // -0.0f equals +0.0f under ==, so only the bit comparison in ReadAndCompare catches a lost
    // sign.
    float f32 = -0.0f;
    // A quiet NaN with a payload bit set; NaN never equals itself, so it is compared by bit
    // pattern, which also proves the payload survives.
    float nan32 = std::bit_cast<float>(0x7FC00001u);
    double f64 = 5e-324; // the smallest denormal
    double inf = -std::numeric_limits<double>::infinity();
    QString empty;
    QString unicode = QString::fromUtf8("Grüße € 𝄞");
    QString withMark = QChar(0xFEFF) + QStringLiteral("after a BOM");
    // 200 copies of é take 400 UTF-8 bytes, above 127, so the 7-bit length needs two bytes.
    QString medium = QString(200, QChar(0x00E9)); // a 2-byte length
    // 20000 copies of € take 60000 bytes, above 16383, so the 7-bit length needs three bytes.
    QString large = QString(20000, QChar(0x20AC)); // a 3-byte length
    QDateTime date = QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30, 250));
    uint32_t color = 0x80FF8040;
    QByteArray blob = Bytes({ 0, 1, 2, 255, 0 });
    QByteArray none;

    // The order here must match ReadAndCompare field for field, because the stream carries no tags
    // and values are found only by position.
    void Write(TBinaryWriter& w) const
    {
        w.WriteBoolean(b1);
        w.WriteBoolean(b2);
        w.WriteByte(u8);
        w.WriteInt16(i16);
        w.WriteUInt16(u16);
        w.WriteInt32(i32);
        w.WriteUInt32(u32);
        w.WriteInt64(i64);
        w.WriteSingle(f32);
        w.WriteSingle(nan32);
        w.WriteDouble(f64);
        w.WriteDouble(inf);
        for (const QString* s : { &empty, &unicode, &withMark, &medium, &large })
            w.WriteString(*s);
        w.WriteDateTime(date);
        w.WriteColor(color);
        w.WriteBytes(blob);
        w.WriteBytes(none);
    }

    // Each read is checked as soon as it returns, so a truncated stream throws from the read
    // before any wrong value is compared; the cut tests rely on this.
    void ReadAndCompare(TBinaryReader& r) const
    {
        EXPECT_EQ(r.ReadBoolean(), b1);
        EXPECT_EQ(r.ReadBoolean(), b2);
        EXPECT_EQ(r.ReadByte(), u8);
        EXPECT_EQ(r.ReadInt16(), i16);
        EXPECT_EQ(r.ReadUInt16(), u16);
        EXPECT_EQ(r.ReadInt32(), i32);
        EXPECT_EQ(r.ReadUInt32(), u32);
        EXPECT_EQ(r.ReadInt64(), i64);
        EXPECT_EQ(std::bit_cast<uint32_t>(r.ReadSingle()), std::bit_cast<uint32_t>(f32));
        EXPECT_EQ(std::bit_cast<uint32_t>(r.ReadSingle()), std::bit_cast<uint32_t>(nan32));
        EXPECT_EQ(r.ReadDouble(), f64);
        EXPECT_EQ(r.ReadDouble(), inf);
        for (const QString* s : { &empty, &unicode, &withMark, &medium, &large })
            EXPECT_EQ(r.ReadString(), *s);
        EXPECT_EQ(r.ReadDateTime(), date);
        EXPECT_EQ(r.ReadColor(), color);
        EXPECT_EQ(r.ReadBytes(), blob);
        EXPECT_EQ(r.ReadBytes(), none);
    }
};

} // namespace

TEST(BinaryStream, EveryKindOfValueReadsBackEqual)
{
    const TRecord record;
    const QByteArray bytes = Written([&](TBinaryWriter& w) { record.Write(w); });
    TBinaryReader r(bytes);
    record.ReadAndCompare(r);
    // Zero bytes left shows the reader consumed exactly what the writer produced.
    EXPECT_EQ(r.BytesLeft(), 0);

    // The same through a file.
    QTemporaryDir dir;
    QFile file(dir.filePath("record.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // WriteRaw copies the already encoded bytes without a length prefix, so the file holds the
    // same layout as the in-memory array.
    TBinaryWriter(&file).WriteRaw(bytes);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is reopened read-only, so the reader starts at position 0.
    TBinaryReader fr(&file);
    record.ReadAndCompare(fr);
    EXPECT_EQ(fr.BytesLeft(), 0);
}

TEST(BinaryStream, ExactEncoding)
{
    struct Case {
        const char* name;
        std::function<void(TBinaryWriter&)> write;
        QByteArray bytes;
    };
    // Integers and IEEE floats are little-endian. A 7-bit length carries seven value bits per
    // byte, with the high bit meaning more follows: 300 is 0x2C|0x80 = 0xAC, then 300>>7 = 2. A
    // string is a 7-bit count of its UTF-8 bytes, so "aé" is 3, 'a', C3 A9. WriteBytes instead
    // uses a four-byte count.
    const Case cases[] = {
        { "int32 little-endian", [](TBinaryWriter& w) { w.WriteInt32(0x01020304); }, Bytes({ 4, 3, 2, 1 }) },
        { "int16 negative", [](TBinaryWriter& w) { w.WriteInt16(-2); }, Bytes({ 0xFE, 0xFF }) },
        { "int64", [](TBinaryWriter& w) { w.WriteInt64(0x0102030405060708); },
            Bytes({ 8, 7, 6, 5, 4, 3, 2, 1 }) },
        { "bool", [](TBinaryWriter& w) { w.WriteBoolean(true); }, Bytes({ 1 }) },
        { "single 1.0", [](TBinaryWriter& w) { w.WriteSingle(1.0f); }, Bytes({ 0, 0, 0x80, 0x3F }) },
        { "double 1.0", [](TBinaryWriter& w) { w.WriteDouble(1.0); },
            Bytes({ 0, 0, 0, 0, 0, 0, 0xF0, 0x3F }) },
        { "7-bit 0", [](TBinaryWriter& w) { w.Write7BitEncodedInt(0); }, Bytes({ 0 }) },
        { "7-bit 127", [](TBinaryWriter& w) { w.Write7BitEncodedInt(127); }, Bytes({ 0x7F }) },
        { "7-bit 128", [](TBinaryWriter& w) { w.Write7BitEncodedInt(128); }, Bytes({ 0x80, 0x01 }) },
        { "7-bit 300", [](TBinaryWriter& w) { w.Write7BitEncodedInt(300); }, Bytes({ 0xAC, 0x02 }) },
        { "7-bit max", [](TBinaryWriter& w) { w.Write7BitEncodedInt(std::numeric_limits<int32_t>::max()); },
            Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 0x07 }) },
        { "string", [](TBinaryWriter& w) { w.WriteString(QString::fromUtf8("aé")); },
            Bytes({ 3, 'a', 0xC3, 0xA9 }) },
        { "bytes", [](TBinaryWriter& w) { w.WriteBytes(Bytes({ 9 })); }, Bytes({ 1, 0, 0, 0, 9 }) },
        { "date zero", [](TBinaryWriter& w) { w.WriteDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0))); },
            Bytes({ 0, 0, 0, 0, 0, 0, 0, 0 }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write).toHex(' '), c.bytes.toHex(' ')) << c.name;
    const QByteArray max = Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 0x07 });
    // The fifth byte 0x07 supplies only the top three bits of an int32, so decoding must accept it
    // and give int32 max.
    EXPECT_EQ(TBinaryReader(max).Read7BitEncodedInt(), std::numeric_limits<int32_t>::max());
    // Longer than needed, as .NET accepts.
    EXPECT_EQ(TBinaryReader(Bytes({ 0x80, 0x80, 0x00 })).Read7BitEncodedInt(), 0);
}

TEST(BinaryStream, WriterAppendsToBytes)
{
    // The writer does not clear the array it is given, so the new byte lands after the existing
    // "ab".
    QByteArray bytes = "ab";
    TBinaryWriter w(&bytes);
    w.WriteByte('c');
    EXPECT_EQ(bytes, "abc");
}

TEST(BinaryStream, EveryCutOfARecordIsRejected)
{
    const TRecord record;
    const QByteArray bytes = Written([&](TBinaryWriter& w) { record.Write(w); });
    const QString end = Lead("StreamEnd");
    // Every proper prefix, from empty to one byte short, must fail; ASSERT stops at the first cut
    // that does not, so one bad cut yields one message.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        TBinaryReader r(bytes.left(cut));
        // Values are compared only while they are whole; the cut raises before a wrong one.
        const QString message = ErrorOf([&] { record.ReadAndCompare(r); });
        ASSERT_TRUE(message.startsWith(end)) << "cut " << cut << ": " << message.toStdString();
    }
}

TEST(BinaryStream, CutsOfAFileAreRejectedToo)
{
    const TRecord record;
    const QByteArray bytes = Written([&](TBinaryWriter& w) { record.Write(w); });
    QTemporaryDir dir;
    // The cuts are empty, one byte, byte 40 (inside the doubles, which end at byte 47), half the
    // record and one byte short. Each cut gets its own file name.
    for (const qsizetype cut :
        { qsizetype(0), qsizetype(1), qsizetype(40), bytes.size() / 2, bytes.size() - 1 }) {
        QFile file(dir.filePath(QStringLiteral("cut%1.bin").arg(cut)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(cut));
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TBinaryReader r(&file);
        EXPECT_TRUE(ErrorOf([&] { record.ReadAndCompare(r); }).startsWith(Lead("StreamEnd"))) << cut;
    }
}

TEST(BinaryStream, TheMessageSaysWhereAndHowMuch)
{
    // After the first int32 the position is 4, four bytes are asked for and two remain. The
    // expected text fills the template with 4, 4 and 2.
    TBinaryReader r(Bytes({ 1, 2, 3, 4, 5, 6 }));
    r.ReadInt32();
    const QString message = ErrorOf([&] { r.ReadInt32(); });
    EXPECT_EQ(message, TZORMsg::GetErrorValue("StreamEnd").arg("4", "4", "2"));
    // Nothing was consumed by the failed read.
    EXPECT_EQ(r.ReadInt16(), 0x0605);
}

namespace {

// Keeps the address space within reach of what the process has, so that an allocation sized by
// a corrupt length fails loudly instead of quietly succeeding. Sanitizers reserve huge shadow
// regions and cannot run under such a limit.
class TAddressSpaceCap {
public:
    // Reads the current virtual size in kB from /proc/self/status and sets the soft address-space
    // limit 512 MiB above it. The hard limit is copied from the saved values.
    TAddressSpaceCap()
    {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // The old limits are saved first so that the destructor can put them back.
        getrlimit(RLIMIT_AS, &fSaved);
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0)
                fKb = std::stoull(line.substr(7));
        rlimit cap = fSaved;
        // For example, a VmSize of 100000 kB gives (100000 + 524288) × 1024 bytes.
        cap.rlim_cur = (fKb + 512 * 1024) * 1024; // 512 MiB more than now
        // The cap counts as active only when a size was found and setrlimit succeeded, so a
        // failure leaves nothing to undo.
        fActive = fKb > 0 && setrlimit(RLIMIT_AS, &cap) == 0;
#endif
    }
    ~TAddressSpaceCap()
    {
        // The limit is restored only if this object changed it.
        if (fActive)
            setrlimit(RLIMIT_AS, &fSaved);
    }

private:
    // The limits in force before the cap, restored on destruction.
    rlimit fSaved {};
    // The process's VmSize in kB; it stays 0 when the line is missing, which keeps the cap off.
    unsigned long long fKb = 0;
    bool fActive = false;
};

} // namespace

TEST(BinaryStream, LengthsBeyondTheDataAreRejectedBeforeAllocating)
{
    // A 7-bit length of 2^31-1 followed by only three bytes.
    const QByteArray hugeString = Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 'b', 'c' });
    // An int32 count of 0x7FFFFFFF, the same as -1 below, with one byte after.
    const QByteArray hugeBytes = Bytes({ 0xFF, 0xFF, 0xFF, 0x7F, 'a' });
    // The int32 count reads as -1, so it is refused as a bad length (StreamLength), not as running
    // past the end.
    const QByteArray negativeBytes = Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 'a' });
    // A string length of 4 with only three bytes after it.
    const QByteArray oneTooMany = Bytes({ 4, 'a', 'b', 'c' });
    // The cap starts after the inputs are built and lasts to the end of the test. An allocation of
    // about 2 GiB for a claimed length would then fail instead of passing unnoticed.
    TAddressSpaceCap cap;
    EXPECT_TRUE(ErrorOf([&] { TBinaryReader(hugeString).ReadString(); }).startsWith(Lead("StreamEnd")));
    EXPECT_TRUE(ErrorOf([&] { TBinaryReader(hugeBytes).ReadBytes(); }).startsWith(Lead("StreamEnd")));
    EXPECT_TRUE(ErrorOf([&] { TBinaryReader(negativeBytes).ReadBytes(); }).startsWith(Lead("StreamLength")));
    EXPECT_TRUE(ErrorOf([&] { TBinaryReader(oneTooMany).ReadString(); }).startsWith(Lead("StreamEnd")));
    EXPECT_TRUE(ErrorOf([&] { TBinaryReader(oneTooMany).ReadRaw(-1); }).startsWith(Lead("StreamLength")));
}

TEST(BinaryStream, MalformedSevenBitLengthsAreRejected)
{
    // The first case uses six bytes, one more than an int32 needs. The others fit in five bytes
    // but decode to 2^31 or more, which an int32 length cannot hold.
    const QByteArray cases[] = {
        Bytes({ 0x80, 0x80, 0x80, 0x80, 0x80, 0x00 }), // a sixth byte
        Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 0x0F }), // 2^32 - 1
        Bytes({ 0x80, 0x80, 0x80, 0x80, 0x08 }), // 2^31
        Bytes({ 0x80, 0x80, 0x80, 0x80, 0x7F }),
    };
    for (const QByteArray& bytes : cases) {
        // Each is refused as StreamLength, with the template filled with 0, where the length
        // begins.
        EXPECT_EQ(ErrorOf([&] { TBinaryReader(bytes).ReadString(); }),
            TZORMsg::GetErrorValue("StreamLength").arg("0"))
            << bytes.toHex().toStdString();
    }
    // A negative value has no 7-bit form, so writing it throws.
    EXPECT_THROW(Written([](TBinaryWriter& w) { w.Write7BitEncodedInt(-1); }), EZORError);
}

TEST(BinaryStream, InvalidUtf8IsRejected)
{
    const QByteArray cases[] = {
        Bytes({ 0xC0, 0x80 }), // overlong NUL
        Bytes({ 0xED, 0xA0, 0x80 }), // a UTF-16 surrogate
        Bytes({ 0xFF }), Bytes({ 'a', 0x80 }), // a lone continuation byte
        Bytes({ 'a', 0xE2, 0x82 }), // cut inside a sequence
        Bytes({ 0xF4, 0x90, 0x80, 0x80 }), // beyond U+10FFFF
    };
    for (const QByteArray& text : cases) {
        // Every text is under 128 bytes, so its size fits in a one-byte 7-bit length. Each record
        // is well-formed except for its UTF-8.
        const QByteArray bytes = char(text.size()) + text;
        EXPECT_EQ(ErrorOf([&] { TBinaryReader(bytes).ReadString(); }),
            TZORMsg::GetErrorValue("StreamUtf8").arg("0"))
            << text.toHex().toStdString();
    }
}

TEST(BinaryStream, CountsAreCheckedAgainstTheLimitAndTheBytesLeft)
{
    struct Case {
        int32_t count;
        int32_t maxItems;
        int64_t minBytes;
        int bytesAfter;
        bool ok;
    };
    // A count passes when it lies in 0..maxItems and count × minBytes fits in the bytes after the
    // four-byte count: 3 × 4 = 12 passes with 12 bytes and fails with 11. The last three cases
    // push that product to its extremes.
    const Case cases[] = {
        { 0, 10, 4, 0, true },
        { 3, 10, 4, 12, true },
        { 3, 10, 4, 11, false },
        { -1, 10, 4, 100, false },
        { 11, 10, 0, 100, false },
        { 10, 10, 0, 0, true },
        { std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 1, 10, false },
        { 1000, 100000, std::numeric_limits<int64_t>::max(), 10, false },
        { std::numeric_limits<int32_t>::min(), 10, 1, 0, false },
    };
    for (const Case& c : cases) {
        const QByteArray bytes = Written([&](TBinaryWriter& w) {
            w.WriteInt32(c.count);
            w.WriteRaw(QByteArray(c.bytesAfter, 'x'));
        });
        TBinaryReader r(bytes);
        if (c.ok)
            EXPECT_EQ(r.ReadCount(c.maxItems, c.minBytes), c.count) << c.count;
        else
            EXPECT_EQ(ErrorOf([&] { r.ReadCount(c.maxItems, c.minBytes); }),
                TZORMsg::GetErrorValue("StreamCount").arg("0", QString::number(c.count)));
    }
}

TEST(BinaryStream, DatesAreDaysSince1899)
{
    struct Case {
        QDateTime date;
        double days;
    };
    // Days count from 1899-12-30, so 1900-01-01 is 2, and the fraction is the time of day, noon
    // being 0.5. For negatives the whole part picks the day and the fraction still counts forward:
    // -1.25 is 1899-12-29 at 06:00. The first and last rows bound the range.
    const Case cases[] = {
        { QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0 },
        { QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0 },
        { QDateTime(QDate(2024, 2, 29), QTime(12, 0)), 45351.5 },
        { QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25 },
        { QDateTime(QDate(1, 1, 1), QTime(0, 0)), -693593.0 },
        { QDateTime(QDate(9999, 12, 31), QTime(0, 0)), 2958465.0 },
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(zor::DateTimeToDays(c.date), c.days) << c.date.toString().toStdString();
        // Both directions are checked, so each row must round-trip exactly.
        EXPECT_EQ(zor::DaysToDateTime(c.days), c.date) << c.days;
    }
    // Between -1 and 0 the day is 1899-12-30 too, the fraction counting forward.
    EXPECT_EQ(zor::DaysToDateTime(-0.5), QDateTime(QDate(1899, 12, 30), QTime(12, 0)));
    // A fraction that rounds to a whole day is the next midnight.
    EXPECT_EQ(zor::DaysToDateTime(1.9999999999), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // An invalid date-time maps to 0.0, the same number as 1899-12-30 at midnight.
    EXPECT_EQ(zor::DateTimeToDays(QDateTime()), 0.0);

    const double bad[]
        = { std::nan(""), std::numeric_limits<double>::infinity(), 1e300, -693594.0, 2958466.0 };
    for (double days : bad) {
        EXPECT_FALSE(zor::DaysToDateTime(days).isValid()) << days;
        const QByteArray bytes = Written([&](TBinaryWriter& w) { w.WriteDouble(days); });
        EXPECT_TRUE(ErrorOf([&] { TBinaryReader(bytes).ReadDateTime(); }).startsWith(Lead("StreamDate")))
            << days;
    }
}

TEST(BinaryStream, DevicesMustBeOpenTheRightWay)
{
    QBuffer closed;
    // The constructors check the device: a closed buffer fails both, a read-only one fails the
    // writer, and a null device fails the reader.
    EXPECT_THROW(TBinaryReader r(&closed), EZORError);
    EXPECT_THROW(TBinaryWriter w(&closed), EZORError);
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_THROW(TBinaryWriter w(&readOnly), EZORError);
    EXPECT_THROW(TBinaryReader r(static_cast<QIODevice*>(nullptr)), EZORError);
}

TEST(BinaryStream, AReaderStartsAtTheDevicePosition)
{
    QByteArray bytes = Written([](TBinaryWriter& w) {
        w.WriteInt32(1);
        w.WriteString(QStringLiteral("x"));
    });
    // The int32 takes four bytes and the string "x" two (a one-byte length and the letter), so
    // after seeking to 4, two bytes remain.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(4);
    TBinaryReader r(&buffer);
    EXPECT_EQ(r.BytesLeft(), 2);
    EXPECT_EQ(r.ReadString(), "x");
    // The position counts from the start of the device, not from where the reader began.
    EXPECT_EQ(r.Position(), 6);
}

// ---------------------------------------------------------------------------------------------
// Saving a file

namespace {

using zor::SaveFileBytes;

// Masking with 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the
// file-type bits. A failed stat is recorded and yields 0 from the zeroed struct.
mode_t ModeOf(const QString& path)
{
    struct stat st { };
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
}

class SaveFile : public zor::test::TempDirTest {
protected:
    // Everything in the folder, hidden files too: what a save leaves behind.
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static void SetMode(const QString& path, mode_t mode)
    {
        // chmod can set any bit, setuid included, which Qt's permission flags cannot express. A
        // failing ASSERT returns only from this helper, not from the test.
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
    }
};

} // namespace

// A file saved over keeps its mode bits, also for root (whose rights Qt's permissions fold into
// the owner's: a 0444 file came back 0644) and the bits Qt's permissions cannot say, and, saved
// by root, its owner; a new file gets the mode a plain create gives under the umask.
TEST_F(SaveFile, AFileSavedOverKeepsItsModeAndANewOneGetsAPlainCreates)
{
    // Each mode is set on an existing file, the file is saved over, and the same mode must come
    // back; 04755 carries the setuid bit.
    for (const mode_t mode : { 0444, 0604, 0640, 0755, 04755 }) {
        const QString path = Path(QStringLiteral("m%1").arg(mode, 0, 8));
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(zor::test::WriteFile(path, "old"));
        SetMode(path, mode);
        SaveFileBytes(path, "new");
        EXPECT_EQ(zor::test::ReadFile(path), "new");
        EXPECT_EQ(ModeOf(path), mode);
    }

    // A umask of 027 turns a plain create's 0666 into 0640. The old mask is restored straight
    // away.
    const mode_t mask = umask(027);
    SaveFileBytes(Path(QStringLiteral("fresh")), "new");
    umask(mask);
    EXPECT_EQ(ModeOf(Path(QStringLiteral("fresh"))), mode_t(0640));

    if (geteuid() != 0)
        return; // giving a file to another owner needs root
    const QString owned = Path(QStringLiteral("owned"));
    ASSERT_TRUE(zor::test::WriteFile(owned, "old"));
    // The file is handed to a non-root owner and group, so a save by root must restore them rather
    // than leave itself as owner.
    ASSERT_EQ(chown(QFile::encodeName(owned).constData(), 65534, 65534), 0);
    SaveFileBytes(owned, "new");
    EXPECT_EQ(QFileInfo(owned).ownerId(), 65534u);
    EXPECT_EQ(QFileInfo(owned).groupId(), 65534u);
    // No staging entry may remain in the folder after the save.
    EXPECT_EQ(Entries(DirPath()).filter(QStringLiteral(".stage")), QStringList());
}

// A symbolic link is written through to its file, in another folder too, and stays a link. A
// link that leads to no file, a folder and a name of a folder are refused, naming the file and
// why, and nothing is left behind.
TEST_F(SaveFile, ALinkIsWrittenThroughAndWhatIsNoFileIsRefused)
{
    const QString real = Path(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkdir(real));
    ASSERT_TRUE(zor::test::WriteFile(real + QStringLiteral("/file"), "old"));
    SetMode(real + QStringLiteral("/file"), 0640);
    const QString link = Path(QStringLiteral("link"));
    // The link target is relative and resolves from the link's folder, into real/file.
    ASSERT_EQ(symlink("real/file", QFile::encodeName(link).constData()), 0);
    SaveFileBytes(link, "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(zor::test::ReadFile(real + QStringLiteral("/file")), "new");
    EXPECT_EQ(ModeOf(real + QStringLiteral("/file")), mode_t(0640));
    // The target folder holds only the file afterwards, so nothing staged there is left.
    EXPECT_EQ(Entries(real), QStringList { QStringLiteral("file") });

    ASSERT_EQ(symlink("missing", QFile::encodeName(Path(QStringLiteral("dangling"))).constData()), 0);
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("folder"))));
    const struct {
        const char* name;
        const char* reason;
    } refused[] = {
        { "dangling", "the symbolic link leads to no file" },
        { "folder", "it is a folder" },
        // Names of a folder, as the system reads them: cleaned as text, they named a file.
        { "missing/", "the name is a folder's" },
        { "real/file/", "the name is a folder's" },
        { "real/file/.", "the name is a folder's" },
        { "real/file/..", "the name is a folder's" },
    };
    // Each refusal must name the full path and the reason. The checks after the loop show that no
    // refused name created "missing" or left entries behind.
    for (const auto& [name, reason] : refused) {
        const QString path = Path(QString::fromLatin1(name));
        const QString error = ErrorOf([&] { SaveFileBytes(path, "new"); });
        EXPECT_TRUE(error.contains(path) && error.contains(QString::fromLatin1(reason)))
            << error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing"))));
    EXPECT_EQ(zor::test::ReadFile(real + QStringLiteral("/file")), "new");
    EXPECT_EQ(Entries(real), QStringList { QStringLiteral("file") });
    const QStringList left { QStringLiteral("dangling"), QStringLiteral("folder"), QStringLiteral("link"),
        QStringLiteral("real") };
    // entryList sorts by name, so the expected list is in alphabetical order.
    EXPECT_EQ(Entries(DirPath()), left);
}

// A ".." after a folder link climbs from where the link leads, as the system opens the name: the
// file is written where cat would read it, not where the name cleaned as text leads, even when
// both folders exist.
TEST_F(SaveFile, ANameThatClimbsOutOfALinkIsWrittenWhereTheSystemOpensIt)
{
    for (const char* folder : { "p/q/r", "p/q/z", "z" })
        ASSERT_TRUE(QDir().mkpath(Path(QString::fromLatin1(folder))));
    ASSERT_EQ(symlink("p/q/r", QFile::encodeName(Path(QStringLiteral("ln"))).constData()), 0);
    // The system resolves ln to p/q/r and then .. to p/q, so the file belongs in p/q/z. Cleaning
    // the text first would give z/file, which is why z must stay empty.
    const QString name = Path(QStringLiteral("ln/../z/file"));
    SaveFileBytes(name, "new");
    EXPECT_EQ(zor::test::ReadFile(name), "new");
    EXPECT_EQ(zor::test::ReadFile(Path(QStringLiteral("p/q/z/file"))), "new");
    EXPECT_EQ(Entries(Path(QStringLiteral("z"))), QStringList());
}

// Any name that a plain create takes can be saved, up to the longest a folder takes: the
// staging name does not grow with it.
TEST_F(SaveFile, AnyNameAPlainCreateTakes)
{
    // Each length is saved once over an existing file and once as a new file after removal, and
    // both saves must succeed.
    for (const int length : { 231, 249, NAME_MAX }) {
        const QString path = Path(QString(length, QLatin1Char('n')));
        SCOPED_TRACE(length);
        ASSERT_TRUE(zor::test::WriteFile(path, "plain"));
        EXPECT_NO_THROW(SaveFileBytes(path, "saved"));
        EXPECT_EQ(zor::test::ReadFile(path), "saved");
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_NO_THROW(SaveFileBytes(path, "new"));
        EXPECT_EQ(zor::test::ReadFile(path), "new");
    }
}
