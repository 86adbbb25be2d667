/*
 * Converts a single field value between the variant it travels in and its binary or JSON form,
 * checking it on the way in. The writer narrows each int64 to the field's own width. The reader
 * widens it back. The JSON side keeps integers as longs and byte blocks as base64 text. Range and
 * finiteness checks raise Error with code FieldRange or FieldBase64, the field's key and, for
 * ranges, the offending number. The header's table templates call these per field in table order.
 */
#include "Zor.Fields.h"

#include "Zor.Json.h"
#include "Zor.Msg.h"
#include "Zor.Stream.h"

#include <cmath>
#include <limits>

namespace zor {

namespace {

// Inclusive bounds that an integer kind's value must lie within, both held as int64.
struct TIntRange {
    int64_t min;
    int64_t max;
};

// Widens T's limits to int64; uint32's maximum of 4294967295 fits without loss.
template <class T> constexpr TIntRange RangeOf()
{
    return { int64_t(std::numeric_limits<T>::min()), int64_t(std::numeric_limits<T>::max()) };
}

// Color shares uint32's range because it is written as a uint32. The default case covers Int64,
// and also any non-integer kind, with the full int64 range, so checking against it never fails.
TIntRange IntRange(TZORFieldKind kind)
{
    switch (kind) {
    case TZORFieldKind::UInt8:
        return RangeOf<uint8_t>();
    case TZORFieldKind::Int16:
        return RangeOf<int16_t>();
    case TZORFieldKind::UInt16:
        return RangeOf<uint16_t>();
    case TZORFieldKind::Int32:
        return RangeOf<int32_t>();
    case TZORFieldKind::UInt32:
    case TZORFieldKind::Color:
        return RangeOf<uint32_t>();
    default:
        return RangeOf<int64_t>();
    }
}

// The kinds whose value is carried as int64 in the variant; the JSON paths use this to pick the
// long setter and getter.
bool IsInteger(TZORFieldKind kind)
{
    switch (kind) {
    case TZORFieldKind::UInt8:
    case TZORFieldKind::Int16:
    case TZORFieldKind::UInt16:
    case TZORFieldKind::Int32:
    case TZORFieldKind::UInt32:
    case TZORFieldKind::Int64:
    case TZORFieldKind::Color:
        return true;
    default:
        return false;
    }
}

// For example, UInt8 with 300 fails since 300 > 255, and -1 fails since it is below 0; both raise
// FieldRange with the key and the number as text.
int64_t Checked(int64_t v, TZORFieldKind kind, const char* key)
{
    const TIntRange r = IntRange(kind);
    if (v < r.min || v > r.max)
        throw Error(QStringLiteral("FieldRange"), QString::fromUtf8(key), QString::number(v));
    return v;
}

// A number that is not finite cannot stand in a record: it would also make the JSON form fail.
double Finite(double v, const char* key)
{
    // Both NaN and either infinity fail here.
    if (!std::isfinite(v))
        throw Error(QStringLiteral("FieldRange"), QString::fromUtf8(key), QString::number(v));
    return v;
}

// A float field holds what a float holds: a larger number would turn infinite.
double FiniteAs(TZORFieldKind kind, double v, const char* key)
{
    // The returned value is the float-rounded one, so a Float field read from JSON stores exactly
    // what the record's float member will hold.
    return Finite(kind == TZORFieldKind::Float ? double(float(v)) : v, key);
}

} // namespace

// The variant must hold the alternative the kind implies, or std::get throws. The integer casts
// keep the value only when it lies in the kind's range, as values taken from a member of that
// kind's own type do.
void WriteFieldValue(TBinaryWriter& w, TZORFieldKind kind, const TZORFieldValue& v)
{
    switch (kind) {
    case TZORFieldKind::Bool:
        w.WriteBoolean(std::get<bool>(v));
        break;
    case TZORFieldKind::UInt8:
        w.WriteByte(uint8_t(std::get<int64_t>(v)));
        break;
    case TZORFieldKind::Int16:
        w.WriteInt16(int16_t(std::get<int64_t>(v)));
        break;
    case TZORFieldKind::UInt16:
        w.WriteUInt16(uint16_t(std::get<int64_t>(v)));
        break;
    case TZORFieldKind::Int32:
        w.WriteInt32(int32_t(std::get<int64_t>(v)));
        break;
    case TZORFieldKind::UInt32:
        w.WriteUInt32(uint32_t(std::get<int64_t>(v)));
        break;
    case TZORFieldKind::Int64:
        w.WriteInt64(std::get<int64_t>(v));
        break;
    case TZORFieldKind::Color:
        w.WriteColor(uint32_t(std::get<int64_t>(v)));
        break;
    case TZORFieldKind::Float:
        w.WriteSingle(float(std::get<double>(v)));
        break;
    case TZORFieldKind::Double:
        w.WriteDouble(std::get<double>(v));
        break;
    case TZORFieldKind::String:
        w.WriteString(std::get<QString>(v));
        break;
    case TZORFieldKind::Bytes:
        w.WriteBytes(std::get<QByteArray>(v));
        break;
    }
}

// Integers are read at their own width and widened, so they cannot fall outside their range; only
// the floating kinds need a check here.
TZORFieldValue ReadFieldValue(TBinaryReader& r, TZORFieldKind kind, const char* key)
{
    switch (kind) {
    case TZORFieldKind::Bool:
        return r.ReadBoolean();
    case TZORFieldKind::UInt8:
        return int64_t(r.ReadByte());
    case TZORFieldKind::Int16:
        return int64_t(r.ReadInt16());
    case TZORFieldKind::UInt16:
        return int64_t(r.ReadUInt16());
    case TZORFieldKind::Int32:
        return int64_t(r.ReadInt32());
    case TZORFieldKind::UInt32:
        return int64_t(r.ReadUInt32());
    case TZORFieldKind::Int64:
        return r.ReadInt64();
    case TZORFieldKind::Color:
        return int64_t(r.ReadColor());
    case TZORFieldKind::Float:
        // A NaN or infinity in the stream raises FieldRange rather than entering the record.
        return Finite(r.ReadSingle(), key);
    case TZORFieldKind::Double:
        return Finite(r.ReadDouble(), key);
    case TZORFieldKind::String:
        return r.ReadString();
    case TZORFieldKind::Bytes:
        return r.ReadBytes();
    }
    // Reached only for a kind outside the enumeration; the default-constructed variant holds
    // false.
    return {};
}

// Only the floating kinds can hold a value that reading refuses. The same float rounding applies,
// so a double too large for a Float field is caught before it is saved. The rounded result is
// discarded.
void CheckFieldValue(TZORFieldKind kind, const TZORFieldValue& v, const char* key)
{
    if (kind == TZORFieldKind::Float || kind == TZORFieldKind::Double)
        FiniteAs(kind, std::get<double>(v), key);
}

// Any kind not matched by the earlier branches is treated as Bytes and written as Latin-1 base64
// text.
void PutFieldValue(TJsonObject& o, const char* key, TZORFieldKind kind, const TZORFieldValue& v)
{
    if (kind == TZORFieldKind::Bool)
        o.SetB(key, std::get<bool>(v));
    else if (IsInteger(kind))
        o.SetL(key, std::get<int64_t>(v));
    else if (kind == TZORFieldKind::Float || kind == TZORFieldKind::Double)
        o.SetF(key, std::get<double>(v));
    else if (kind == TZORFieldKind::String)
        o.SetS(key, std::get<QString>(v));
    else
        o.SetS(key, QString::fromLatin1(std::get<QByteArray>(v).toBase64()));
}

// v is left untouched when the member is absent. Otherwise it is replaced, alternative included,
// by the checked value, so one variant can be reused across fields.
bool GetFieldValue(const TJsonObject& o, const char* key, TZORFieldKind kind, TZORFieldValue& v)
{
    if (!o.Contains(key))
        return false;
    if (kind == TZORFieldKind::Bool)
        v = o.B(key);
    else if (IsInteger(kind))
        v = Checked(o.L(key), kind, key);
    else if (kind == TZORFieldKind::Float || kind == TZORFieldKind::Double)
        v = FiniteAs(kind, o.F(key), key);
    else if (kind == TZORFieldKind::String)
        v = o.S(key);
    else
        v = DecodeBase64(o.S(key), key);
    return true;
}

// AbortOnBase64DecodingErrors makes any invalid character fail the decode rather than be skipped;
// a failed decode converts to false and raises FieldBase64.
QByteArray DecodeBase64(const QString& text, const char* key)
{
    const auto decoded
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw Error(QStringLiteral("FieldBase64"), QString::fromUtf8(key));
    return *decoded;
}

// The header's ReadFields template only sees TBinaryReader as a forward declaration, so it reaches
// the stream's version through this.
int32_t StreamVersion(const TBinaryReader& r)
{
    return r.GetVersion();
}

} // namespace zor
