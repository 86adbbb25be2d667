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

using P = TZORPrintInfo;
using zor::test::ErrorOf;

constexpr int64_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t Int32Max = std::numeric_limits<int32_t>::max();

// Each count, a value outside its range and the range told.
struct TCount {
    const char* key;
    P::TRange range;
    int64_t outside;
};
const TCount Counts[] = {
    { "PrinterIndex", P::PrinterRange, -2 },
    { "PrinterIndex", P::PrinterRange, Int32Min },
    { "Copies", P::CopiesRange, -1 },
    { "Copies", P::CopiesRange, 32768 },
    { "Labs", P::LabsRange, -5 },
    { "Labs", P::LabsRange, 0 },
    { "FirstRow", P::FirstRange, 0 },
    { "FirstRow", P::FirstRange, 201 },
    { "FirstCol", P::FirstRange, -3 },
    { "FirstCol", P::FirstRange, Int32Max },
    { "Repetition", P::RepetitionRange, 0 },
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
    for (const auto& f : P::Fields())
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
        { std::pair { "PrinterIndex", P::PrinterRange }, std::pair { "Copies", P::CopiesRange },
            std::pair { "Labs", P::LabsRange }, std::pair { "FirstRow", P::FirstRange },
            std::pair { "FirstCol", P::FirstRange }, std::pair { "Repetition", P::RepetitionRange } })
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
        void (P::*set)(int32_t);
        int32_t (P::*get)() const;
        P::TRange range;
    } setters[] = {
        { "printer", &P::SetPrinterIndex, &P::GetPrinterIndex, P::PrinterRange },
        { "copies", &P::SetCopies, &P::GetCopies, P::CopiesRange },
        { "labels", &P::SetLabs, &P::GetLabs, P::LabsRange },
        { "first row", &P::SetFirstRow, &P::GetFirstRow, P::FirstRange },
        { "first column", &P::SetFirstCol, &P::GetFirstCol, P::FirstRange },
        { "repetition", &P::SetRepetition, &P::GetRepetition, P::RepetitionRange },
    };
    for (const auto& s : setters) {
        SCOPED_TRACE(s.name);
        P info;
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
