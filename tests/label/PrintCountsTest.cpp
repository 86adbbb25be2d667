// The counts of a label's print information (printer, copies, labels, first row and column,
// repetition) keep one range each: a file that gives a count outside it is refused in both forms,
// naming the count and its range, the setters keep every count within it, and the set-up dialog's
// boxes offer no more.

#include "kit/LabelStreams.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.PrintInfo.h"
#include "rtl/Zor.Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using TInfo = TZORPrintInfo;
using zor::test::ErrorOf;

constexpr int64_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t Int32Max = std::numeric_limits<int32_t>::max();

// Each count, a value outside its range and the range told.
struct TCount {
    const char* key;
    TInfo::TRange range;
    int64_t outside;
};
const TCount Counts[] = {
    { "PrinterIndex", TInfo::PrinterRange, -2 },
    { "PrinterIndex", TInfo::PrinterRange, Int32Min },
    { "Copies", TInfo::CopiesRange, -1 },
    { "Copies", TInfo::CopiesRange, 32768 },
    { "Labs", TInfo::LabsRange, -5 },
    { "Labs", TInfo::LabsRange, 0 },
    { "FirstRow", TInfo::FirstRange, 0 },
    { "FirstRow", TInfo::FirstRange, 201 },
    { "FirstCol", TInfo::FirstRange, -3 },
    { "FirstCol", TInfo::FirstRange, Int32Max },
    { "Repetition", TInfo::RepetitionRange, 0 },
};

QString Refusal(const TCount& c)
{
    return QStringLiteral("The value %2 of \"%1\" is out of range: it may be from %3 to %4")
        .arg(QString::fromLatin1(c.key))
        .arg(c.outside)
        .arg(c.range.low)
        .arg(c.range.high);
}

// Sets the count key of label's print information as a file gives it, past any setter.
void Put(TZORLabelVCL& label, const char* key, int64_t v)
{
    for (const auto& f : TInfo::Fields())
        if (std::strcmp(f.key, key) == 0)
            f.set(label.PrintInfo(), TZORFieldValue(v));
}

// Reads a label file in the JSON form whose print information gives the count key.
void LoadJson(TZORLabelVCL& label, const char* key, int64_t v)
{
    label.LoadFromJson(zor::TJsonObject::Parse(
        QStringLiteral(R"({"PrintInfo": {"%1": %2}, "Items": []})").arg(QString::fromLatin1(key)).arg(v)));
}

} // namespace

TEST(PrintCounts, AFileWithACountOutsideItsRangeIsRefusedInBothFormsNamingIt)
{
    for (const TCount& c : Counts) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.outside);
        // JSON.
        TZORLabelVCL json;
        EXPECT_EQ(ErrorOf([&] { LoadJson(json, c.key, c.outside); }).toStdString(), Refusal(c).toStdString());
        // Binary: the label's stream holding the count.
        TZORLabelVCL written;
        Put(written, c.key, c.outside);
        QByteArray bytes;
        {
            zor::TBinaryWriter w(&bytes);
            written.WriteLabel(w);
        }
        TZORLabelVCL binary;
        EXPECT_EQ(
            ErrorOf([&] { zor::test::LoadBinary(binary, bytes); }).toStdString(), Refusal(c).toStdString());
        // The label refused keeps its own counts.
        EXPECT_EQ(binary.PrintInfo().GetLabs(), 1);
        EXPECT_EQ(binary.PrintInfo().GetPrinterIndex(), -1);
    }
}

TEST(PrintCounts, EachEndOfEachRangeReadsBackInBothForms)
{
    for (const auto& [key, range] :
        { std::pair { "PrinterIndex", TInfo::PrinterRange }, std::pair { "Copies", TInfo::CopiesRange },
            std::pair { "Labs", TInfo::LabsRange }, std::pair { "FirstRow", TInfo::FirstRange },
            std::pair { "FirstCol", TInfo::FirstRange }, std::pair { "Repetition", TInfo::RepetitionRange } })
        for (int64_t v : { range.low, range.high }) {
            SCOPED_TRACE(testing::Message() << key << " " << v);
            TZORLabelVCL label;
            LoadJson(label, key, v);
            const QByteArray bytes = zor::test::SaveBinary(label);
            TZORLabelVCL again;
            zor::test::LoadBinary(again, bytes);
            EXPECT_EQ(zor::test::SaveBinary(again), bytes);
            const zor::TJsonObject o = again.GetJson().O("PrintInfo");
            EXPECT_EQ(o.L(key), v);
        }
}

TEST(PrintCounts, TheSettersKeepEachCountInItsRange)
{
    const struct {
        const char* name;
        void (TInfo::*set)(int32_t);
        int32_t (TInfo::*get)() const;
        TInfo::TRange range;
    } setters[] = {
        { "printer", &TInfo::SetPrinterIndex, &TInfo::GetPrinterIndex, TInfo::PrinterRange },
        { "copies", &TInfo::SetCopies, &TInfo::GetCopies, TInfo::CopiesRange },
        { "labels", &TInfo::SetLabs, &TInfo::GetLabs, TInfo::LabsRange },
        { "first row", &TInfo::SetFirstRow, &TInfo::GetFirstRow, TInfo::FirstRange },
        { "first column", &TInfo::SetFirstCol, &TInfo::GetFirstCol, TInfo::FirstRange },
        { "repetition", &TInfo::SetRepetition, &TInfo::GetRepetition, TInfo::RepetitionRange },
    };
    for (const auto& s : setters) {
        SCOPED_TRACE(s.name);
        TInfo info;
        for (int64_t v :
            { Int32Min, s.range.low - 1, s.range.low, s.range.low + 1, s.range.high, Int32Max }) {
            if (v < Int32Min || v > Int32Max)
                continue;
            (info.*s.set)(int32_t(v));
            EXPECT_EQ((info.*s.get)(), s.range.Clamp(v)) << v;
        }
    }
    // A label that a host filled through them saves and reads back.
    TZORLabelVCL label;
    label.PrintInfo().SetCopies(-4);
    label.PrintInfo().SetFirstRow(1000);
    label.PrintInfo().SetLabs(0);
    const QByteArray bytes = zor::test::SaveBinary(label);
    TZORLabelVCL again;
    zor::test::LoadBinary(again, bytes);
    EXPECT_EQ(again.PrintInfo().GetCopies(), 0);
    EXPECT_EQ(again.PrintInfo().GetFirstRow(), TZORMeasure::MaxSide);
    EXPECT_EQ(again.PrintInfo().GetLabs(), 1);
}
