/*
 * Encodes and decodes the model's binary form. TBinaryWriter turns each value into little-endian
 * bytes through PutLE and Put on a device or an owned buffer. TBinaryReader does the reverse
 * through GetLE and Get, and Get calls Need first, so a short stream raises EZORError with its
 * offset. Dates go through DateTimeToDays and DaysToDateTime, counted from day zero. WriteAll
 * loops over short file writes while TFileSizeSignalHeld keeps SIGXFSZ from ending the process.
 */
#include "Zor.Stream.h"

#include "Zor.Msg.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>

#include <bit>
#include <cmath>
#include <csignal>
#include <ctime>
#include <limits>
#include <pthread.h>

using zor::TBinaryReader;
using zor::TBinaryWriter;

namespace {

constexpr int64_t MsPerDay = 86400000;
// Day 0 of the double form; day 1 is 1899-12-31 and day -1 is 1899-12-29.
const QDate DayZero(1899, 12, 30);

QString Num(int64_t value)
{
    return QString::number(value);
}

EZORError TooLong(qsizetype size)
{
    return zor::Error("StreamTooLong", Num(size));
}

// While it lives, a write on this thread past the process's file-size limit (ulimit -f) fails
// with EFBIG instead of the system's SIGXFSZ ending the process: the signal is held back on this
// thread, and the one such a write raises is taken before it is let through again. A thread
// that already holds it back keeps it as it is.
class TFileSizeSignalHeld {
public:
    TFileSizeSignalHeld()
    {
        sigemptyset(&fSignal);
        sigaddset(&fSignal, SIGXFSZ);
        // fBefore receives the old mask, so the destructor can tell whether SIGXFSZ was already
        // blocked and can restore that exact mask.
        pthread_sigmask(SIG_BLOCK, &fSignal, &fBefore);
    }
    ~TFileSizeSignalHeld()
    {
        // It was blocked before, so the mask and any pending SIGXFSZ are left to whoever blocked
        // it.
        if (sigismember(&fBefore, SIGXFSZ))
            return;
        const timespec now {};
        // A zero timeout makes sigtimedwait poll: each pending SIGXFSZ is taken, and the loop ends
        // when none is left. Taking it before the mask is restored keeps it from being delivered
        // then.
        while (sigtimedwait(&fSignal, nullptr, &now) == SIGXFSZ) { }
        pthread_sigmask(SIG_SETMASK, &fBefore, nullptr);
    }
    TFileSizeSignalHeld(const TFileSizeSignalHeld&) = delete;
    TFileSizeSignalHeld& operator=(const TFileSizeSignalHeld&) = delete;

private:
    sigset_t fSignal;
    sigset_t fBefore;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TBinaryWriter

TBinaryWriter::TBinaryWriter(QIODevice* device)
    : fDevice(device)
{
    // Checked once here, so Put can use fDevice without a null check.
    if (!fDevice || !fDevice->isWritable())
        throw zor::Error("StreamNotWritable");
}

TBinaryWriter::TBinaryWriter(QByteArray* bytes)
    : fOwnBuffer(std::make_unique<QBuffer>(bytes))
    , fDevice(fOwnBuffer.get())
{
    // Append writes after whatever bytes already holds; the QBuffer dies with the writer, the
    // array does not.
    fOwnBuffer->open(QIODevice::WriteOnly | QIODevice::Append);
}

TBinaryWriter::~TBinaryWriter() = default;

void TBinaryWriter::Put(const char* data, int64_t size)
{
    // A short write or a failure (-1) raises with the device's message; unlike WriteAll, nothing
    // is retried.
    if (fDevice->write(data, size) != size)
        throw zor::Error("StreamWrite", fDevice->errorString());
}

template <class U> void TBinaryWriter::PutLE(U value)
{
    static_assert(std::is_unsigned_v<U>);
    char bytes[sizeof(U)];
    // Byte i holds bits 8i to 8i+7, lowest first: 0x12345678 goes out as 78 56 34 12 on any host.
    for (size_t i = 0; i < sizeof(U); ++i)
        bytes[i] = char((value >> (8 * i)) & 0xFF);
    Put(bytes, sizeof(U));
}

void TBinaryWriter::WriteBoolean(bool value)
{
    WriteByte(value ? 1 : 0);
}

void TBinaryWriter::WriteByte(uint8_t value)
{
    PutLE(value);
}

void TBinaryWriter::WriteInt16(int16_t value)
{
    // Signed values go out as their two's-complement bits: -1 becomes FF FF.
    PutLE(uint16_t(value));
}

void TBinaryWriter::WriteUInt16(uint16_t value)
{
    PutLE(value);
}

void TBinaryWriter::WriteInt32(int32_t value)
{
    PutLE(uint32_t(value));
}

void TBinaryWriter::WriteUInt32(uint32_t value)
{
    PutLE(value);
}

void TBinaryWriter::WriteInt64(int64_t value)
{
    PutLE(uint64_t(value));
}

void TBinaryWriter::WriteSingle(float value)
{
    // The IEEE bits travel as an integer, so -0.0 and NaN bit patterns are kept.
    PutLE(std::bit_cast<uint32_t>(value));
}

void TBinaryWriter::WriteDouble(double value)
{
    PutLE(std::bit_cast<uint64_t>(value));
}

void TBinaryWriter::Write7BitEncodedInt(int32_t value)
{
    // Only 0 to 2^31 - 1 can be encoded; the reader's fifth-byte check matches this.
    if (value < 0)
        throw zor::Error("StreamNegative", Num(value));
    char bytes[5];
    int n = 0;
    auto rest = uint32_t(value);
    // Seven bits per byte, lowest first, with 0x80 meaning more follow. For 300: 300 & 0x7F = 44,
    // which becomes 0xAC, then 300 >> 7 = 2 gives 0x02.
    for (; rest >= 0x80; rest >>= 7)
        bytes[n++] = char((rest & 0x7F) | 0x80);
    bytes[n++] = char(rest);
    Put(bytes, n);
}

void TBinaryWriter::WriteString(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    // The prefix counts UTF-8 bytes, not UTF-16 units: "é" is one unit but two bytes.
    if (utf8.size() > std::numeric_limits<int32_t>::max())
        throw TooLong(utf8.size());
    Write7BitEncodedInt(int32_t(utf8.size()));
    Put(utf8.constData(), utf8.size());
}

void TBinaryWriter::WriteDateTime(const QDateTime& value)
{
    WriteDouble(zor::DateTimeToDays(value));
}

void TBinaryWriter::WriteColor(uint32_t value)
{
    WriteUInt32(value);
}

void TBinaryWriter::WriteBytes(const QByteArray& value)
{
    if (value.size() > std::numeric_limits<int32_t>::max())
        throw TooLong(value.size());
    // Unlike WriteString, the length is a fixed 4-byte int32, as ReadBytes expects.
    WriteInt32(int32_t(value.size()));
    WriteRaw(value);
}

void TBinaryWriter::WriteRaw(const QByteArray& value)
{
    Put(value.constData(), value.size());
}

// ---------------------------------------------------------------------------------------------
// TBinaryReader

TBinaryReader::TBinaryReader(QIODevice* device)
    : fDevice(device)
{
    if (!fDevice || !fDevice->isReadable())
        throw zor::Error("StreamNotReadable");
    // QFile::size asks the file system each time: take it once, since a file being read as a
    // label does not change under the reader.
    fSize = fDevice->isSequential() ? -1 : fDevice->size();
}

TBinaryReader::TBinaryReader(const QByteArray& bytes)
    : fOwnBuffer(std::make_unique<QBuffer>())
    , fDevice(fOwnBuffer.get())
{
    fOwnBuffer->setData(bytes);
    fOwnBuffer->open(QIODevice::ReadOnly);
    // fSize comes from bytes, so BytesLeft counts down as the buffer's position moves.
    fSize = bytes.size();
}

TBinaryReader::~TBinaryReader() = default;

int64_t TBinaryReader::Position() const
{
    return fDevice->pos();
}

int64_t TBinaryReader::BytesLeft() const
{
    // On a sequential device only buffered data counts, so a read needing more raises rather than
    // waits.
    if (fSize < 0)
        return fDevice->bytesAvailable();
    // The result is clamped at 0 in case the position has passed the size taken at construction.
    return std::max<int64_t>(0, fSize - fDevice->pos());
}

void TBinaryReader::Need(int64_t size) const
{
    const int64_t left = BytesLeft();
    if (size > left)
        throw zor::Error("StreamEnd", Num(Position()), Num(size), Num(left));
}

void TBinaryReader::Get(char* data, int64_t size)
{
    Need(size);
    const int64_t start = Position();
    const int64_t got = fDevice->read(data, size);
    // A device can still deliver less after Need passes; read returns -1 on error, reported as 0.
    if (got != size)
        throw zor::Error("StreamEnd", Num(start), Num(size), Num(std::max<int64_t>(got, 0)));
}

template <class U> U TBinaryReader::GetLE()
{
    static_assert(std::is_unsigned_v<U>);
    char bytes[sizeof(U)];
    Get(bytes, sizeof(U));
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        value |= U(uint8_t(bytes[i])) << (8 * i);
    return value;
}

bool TBinaryReader::ReadBoolean()
{
    return ReadByte() != 0;
}

uint8_t TBinaryReader::ReadByte()
{
    return GetLE<uint8_t>();
}

int16_t TBinaryReader::ReadInt16()
{
    return int16_t(GetLE<uint16_t>());
}

uint16_t TBinaryReader::ReadUInt16()
{
    return GetLE<uint16_t>();
}

int32_t TBinaryReader::ReadInt32()
{
    return int32_t(GetLE<uint32_t>());
}

uint32_t TBinaryReader::ReadUInt32()
{
    return GetLE<uint32_t>();
}

int64_t TBinaryReader::ReadInt64()
{
    return int64_t(GetLE<uint64_t>());
}

float TBinaryReader::ReadSingle()
{
    return std::bit_cast<float>(GetLE<uint32_t>());
}

double TBinaryReader::ReadDouble()
{
    return std::bit_cast<double>(GetLE<uint64_t>());
}

int32_t TBinaryReader::Read7BitEncodedInt()
{
    const int64_t start = Position();
    uint32_t value = 0;
    // Four 7-bit groups give 28 bits; a byte without 0x80 ends the number early.
    for (int shift = 0; shift < 28; shift += 7) {
        const uint8_t b = ReadByte();
        value |= uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return int32_t(value);
    }
    // The fifth byte holds the top 4 bits of 32; only 3 of them keep the value below 2^31.
    const uint8_t last = ReadByte();
    // A fifth byte of 0x08 or more would set bit 31 or carry a continuation bit, so it is refused.
    if (last > 0x07)
        throw zor::Error("StreamLength", Num(start));
    return int32_t(value | (uint32_t(last) << 28));
}

QString TBinaryReader::ReadString()
{
    const int64_t start = Position();
    // ReadRaw checks the length against the bytes left before allocating, so a corrupt prefix
    // raises instead of reserving up to 2 GB.
    const QByteArray utf8 = ReadRaw(Read7BitEncodedInt());
    // Stateless: a sequence cut at the end is an error, not a wait for more. A leading U+FEFF
    // is part of the text, not a mark to drop.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(utf8);
    // The error gives the offset of the length prefix, not of the bad byte.
    if (decoder.hasError())
        throw zor::Error("StreamUtf8", Num(start));
    return text;
}

QDateTime TBinaryReader::ReadDateTime()
{
    const int64_t start = Position();
    const double days = ReadDouble();
    QDateTime value = zor::DaysToDateTime(days);
    if (!value.isValid())
        throw zor::Error("StreamDate", Num(start), QString::number(days, 'g', 17));
    return value;
}

uint32_t TBinaryReader::ReadColor()
{
    return ReadUInt32();
}

QByteArray TBinaryReader::ReadBytes()
{
    const int64_t start = Position();
    const int32_t size = ReadInt32();
    // A stored length of 0x80000000 or more reads as negative and is refused here.
    if (size < 0)
        throw zor::Error("StreamLength", Num(start));
    return ReadRaw(size);
}

QByteArray TBinaryReader::ReadRaw(int64_t size)
{
    if (size < 0)
        throw zor::Error("StreamLength", Num(Position()));
    Need(size);
    // Need has already run, so a corrupt size fails before the allocation; Get still catches a
    // short read.
    QByteArray bytes(size, Qt::Uninitialized);
    Get(bytes.data(), size);
    return bytes;
}

int32_t TBinaryReader::ReadCount(int32_t maxItems, int64_t minBytesPerItem)
{
    const int64_t start = Position();
    const int32_t count = ReadInt32();
    // Division avoids overflowing count * minBytesPerItem: with 100 bytes left at 8 each, at most
    // 12 items fit. A negative count passes this test, but the next line rejects it.
    const bool fits = minBytesPerItem <= 0 || count <= BytesLeft() / minBytesPerItem;
    if (count < 0 || count > maxItems || !fits)
        throw zor::Error("StreamCount", Num(start), Num(count));
    return count;
}

// ---------------------------------------------------------------------------------------------
// TDateTime

double zor::DateTimeToDays(const QDateTime& value)
{
    if (!value.isValid())
        return 0;
    // daysTo is negative before day zero.
    const int64_t day = DayZero.daysTo(value.date());
    const double fraction = double(value.time().msecsSinceStartOfDay()) / double(MsPerDay);
    // Before day zero the fraction is subtracted, so 1899-12-29 06:00 (day -1, fraction 0.25)
    // gives -1.25.
    return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

QDateTime zor::DaysToDateTime(double days)
{
    // Beyond this the day count no longer fits the calendar range checked below.
    constexpr double Limit = 1e9;
    if (!std::isfinite(days) || std::fabs(days) > Limit)
        return {};
    const double whole = std::trunc(days);
    auto day = int64_t(whole);
    // Only the fraction's size is used, matching that sign rule: -1.25 gives trunc -1 and 0.25 *
    // 86400000 = 21600000 ms, which is 06:00.
    auto ms = int64_t(std::nearbyint(std::fabs(days - whole) * double(MsPerDay)));
    // Rounding can reach a full day, for example at .9999999999; that rolls into the next day
    // number at midnight.
    if (ms >= MsPerDay) {
        ++day;
        ms = 0;
    }
    const QDate date = DayZero.addDays(day);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    // No zone is given, so the QDateTime is in local time.
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

bool zor::WriteAll(QFileDevice& file, const char* data, int64_t size)
{
    // The signal stays held for the whole loop, so a write past the file-size limit returns an
    // error that the loop sees.
    const TFileSizeSignalHeld held;
    while (size > 0) {
        const qint64 n = file.write(data, size);
        // A short write just moves the pointer on; the first write that takes nothing or fails
        // stops the loop and leaves its errorString on the file.
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}
