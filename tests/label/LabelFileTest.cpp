#include "common/EveryKind.h"
#include "common/WholeFileRefusals.h"
#include "elements/composite/Zor.Vcl.Composite.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "kit/Fifo.h"
#include "kit/Oversize.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.GivenFile.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.LibSymbol.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Version.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using zor::Ord;
using zor::TAlphaColor;
using zor::TBinaryWriter;
using zor::TJsonObject;

namespace {

using zor::test::FirstKindCode;
using zor::test::GivePoints;
using zor::test::LastKindCode;
using zor::test::NewElement;
using zor::test::ReadFile;
using zor::test::WriteFile;

// A label holding one element of every kind and a library symbol.
void FillEveryKind(TZORLabelVCL& label)
{
    label.Measure().SetLabelName(QStringLiteral("All kinds"));
    label.AddLayer(QStringLiteral("Top"));
    auto symbol = std::make_unique<TZORLibSymbol>();
    QString error;
    ASSERT_TRUE(symbol->ReadJson(
        TJsonObject::Parse(QStringLiteral(R"({"Name":"Valve","ID":"{7}","Def":[]})")), error))
        << error.toStdString();
    label.AddSymbol(std::move(symbol), true);
    for (int32_t code = FirstKindCode; code <= LastKindCode; ++code) {
        std::unique_ptr<TZORBaseItem> item = NewElement(label, code, 10000 * code);
        ASSERT_NE(item, nullptr) << code;
        item->SetColor(TAlphaColor { 0xFF000000u + uint32_t(code) });
        item->SetLayerIndex(1 + code % 2);
        label.AddItem(std::move(item));
    }
}

class LabelFiles : public zor::test::TempDirTest { };

} // namespace

TEST_F(LabelFiles, EveryKindSavedAndLoadedGivesTheSameFileInBothForms)
{
    TZORLabelVCL original;
    FillEveryKind(original);
    ASSERT_EQ(original.GetItemsCount(), 29);

    for (const auto& [name, kind] : { std::pair { QStringLiteral("label.eti"), TZORExt::Binary },
             std::pair { QStringLiteral("label.json"), TZORExt::Json } }) {
        SCOPED_TRACE(name.toStdString());
        const QString first = Path(name), second = Path(QStringLiteral("again-") + name);
        original.SaveToFile(first, kind);
        EXPECT_FALSE(original.GetModified());

        TZORLabelVCL copy;
        copy.LoadFromFile(first);
        ASSERT_EQ(copy.GetItemsCount(), 29);
        for (int32_t i = 1; i <= 29; ++i)
            EXPECT_EQ(zor::Ord(copy.GetItem(i)->TypeCode()), i);
        EXPECT_EQ(copy.GetSymbolsCount(), 1);
        copy.SaveToFile(second, kind);
        EXPECT_EQ(ReadFile(second), ReadFile(first));
    }
    // The JSON form: no byte-order mark, indented.
    const QByteArray json = ReadFile(Path(QStringLiteral("label.json")));
    EXPECT_TRUE(json.startsWith("{\n ")) << json.left(20).toStdString();
}

// Both forms load by their extension in any case.
TEST_F(LabelFiles, TheExtensionNamesTheFormInAnyCase)
{
    TZORLabelVCL source;
    source.Measure().SetLabelName(QStringLiteral("named"));
    source.SaveToFile(Path(QStringLiteral("x.eti")), TZORExt::Binary);
    source.SaveToFile(Path(QStringLiteral("x.json")), TZORExt::Json);
    for (const char* name : { "a.eti", "a.ETI", "a.Eti", "b.json", "b.JSON" }) {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromLatin1(name));
        const bool binary = QString::fromLatin1(name).startsWith(QLatin1Char('a'));
        ASSERT_TRUE(
            WriteFile(path, ReadFile(Path(binary ? QStringLiteral("x.eti") : QStringLiteral("x.json")))));
        TZORLabelVCL label;
        label.LoadFromFile(path);
        EXPECT_EQ(label.Measure().GetLabelName(), QStringLiteral("named"));
    }
}

// A file that cannot be a label, or holds one beyond the sizes a label may have, is refused with
// an error that names the file and what is wrong with it; the label stays as it was.
TEST_F(LabelFiles, LoadErrorsNameTheFileAndWhatIsWrong)
{
    // A binary file of 100000 rows, as only a damaged or hostile file has it: a label saved
    // with 187 rows, its count changed in the bytes.
    TZORLabelVCL big;
    big.Measure().SetNuHor(187);
    big.SaveToFile(Path(QStringLiteral("rows.eti")), TZORExt::Binary);
    QByteArray rows = ReadFile(Path(QStringLiteral("rows.eti")));
    const auto int32Bytes = [](int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    ASSERT_EQ(rows.count(int32Bytes(187)), 1);
    rows.replace(int32Bytes(187), int32Bytes(100000));
    TZORLabelVCL current;
    current.SaveToFile(Path(QStringLiteral("current.eti")), TZORExt::Binary);
    QByteArray newer = ReadFile(Path(QStringLiteral("current.eti")));
    const int32_t later = ZORFileVersion + 1;
    newer.replace(0, 4, QByteArray(reinterpret_cast<const char*>(&later), 4));
    QByteArray noise(4096, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    const struct {
        const char* name;
        QByteArray bytes; // empty: the file is not written
        std::vector<const char*> says;
    } cases[] = {
        { "label.txt", "{}", { "is not a label file's name", ".eti or .json" } },
        { "label", "{}", { "is not a label file's name" } },
        { "label.eti.bak", "{}", { "is not a label file's name" } },
        { "missing.json", {}, { "The label file", "does not exist" } },
        { "noise.eti", noise, { "not a label file" } },
        { "noise.json", noise, { "not a label file", "JSON is not valid" } },
        { "array.json", "[1, 2]", { "not a label file" } },
        { "newer.eti", newer, { "Unsupported label file version" } },
        { "rows.eti", rows, { "NuHor", "100000", "1 to 200" } },
        // Lengths in the label's unit.
        { "wide.json", R"({"Measure":{"Width":1000000000000}})",
            { "\"Width\"", "1000000000 mm", "0.001 mm to 10000 mm" } },
        { "inches.json", R"({"Units":1,"Measure":{"Height":254000000}})",
            { "\"Height\"", "10000 in", "to 393.700787402 in" } },
        { "columns.json", R"({"Measure":{"NuVer":0}})", { "\"NuVer\"", "1 to 200" } },
        { "margin.json", R"({"Measure":{"MarLeft":-20000000}})", { "\"MarLeft\"", "-10000 mm to 10000 mm" } },
        { "scale.json", R"({"Measure":{"DrawScale":1000000}})", { "\"DrawScale\"", "1 to 50000" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QString::fromLatin1(c.name));
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(WriteFile(path, c.bytes));
        }
        TZORLabelVCL label;
        label.Measure().SetLabelName(QStringLiteral("before"));
        const QString message = zor::test::ErrorOf([&] { label.LoadFromFile(path); });
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        for (const char* part : c.says)
            EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << message.toStdString();
        EXPECT_EQ(label.Measure().GetLabelName(), QStringLiteral("before"));
        EXPECT_EQ(label.Measure().GetNuHor(), 1);
    }
}

// A label file's name that leads to no regular file (a FIFO without a writer, a folder) is refused
// at once in both forms, never waited on, and the label stays as it was.
TEST_F(LabelFiles, ALabelFileThatIsNoFileIsRefusedAtOnce)
{
    zor::test::TFifo json(Path(QStringLiteral("pipe.json"))), eti(Path(QStringLiteral("pipe.eti")));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("folder.json"))));
    for (const QString& path : { json.Path(), eti.Path(), Path(QStringLiteral("folder.json")) }) {
        SCOPED_TRACE(path.toStdString());
        TZORLabelVCL label;
        label.Measure().SetLabelName(QStringLiteral("before"));
        EXPECT_EQ(zor::test::ErrorOf([&] { label.LoadFromFile(path); }),
            QStringLiteral("\"%1\" is not a file (a folder, a pipe or a device)").arg(path));
        EXPECT_EQ(label.Measure().GetLabelName(), QStringLiteral("before"));
        EXPECT_EQ(label.GetFileName(), QString());
    }
    EXPECT_FALSE(json.Waited());
    EXPECT_FALSE(eti.Waited());
}

// A label file larger than any label file can be is refused in both forms, and the label stays
// as it was: a sparse file past the bound, refused by its size before a byte is read, and a file
// without end (its size says 0). Its JSON text is read until it has read on too far past its size;
// its binary form no further than the size the file tells, which holds no label.
TEST_F(LabelFiles, ALabelFileLargerThanAnyIsRefused)
{
    const QString tooLarge
        = zor::test::TooLargeRefusal(QStringLiteral("%1"), zor::TWholeFile::Label, "a label file");
    const QString empty = QStringLiteral(
        "Cannot read the label file \"%1\": Unexpected end of data at offset 0: 4 bytes needed, 0 left");
    const auto sparse = [](const QString& path) {
        return zor::test::WriteSparseFile(path, zor::MaxFileBytes(zor::TWholeFile::Label) + 1);
    };
    const QString readsOn = zor::test::EndlessFileRefusal(QStringLiteral("%1"));
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        const QString& says;
    } files[] = { { "sparse.json", sparse, tooLarge }, { "sparse.eti", sparse, tooLarge },
        { "endless.json", zor::test::LinkEndlessFile, readsOn },
        { "endless.eti", zor::test::LinkEndlessFile, empty } };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = Path(QString::fromLatin1(f.name));
        ASSERT_TRUE(f.make(path));
        TZORLabelVCL label;
        label.Measure().SetLabelName(QStringLiteral("before"));
        EXPECT_EQ(zor::test::ErrorOf([&] { label.LoadFromFile(path); }), f.says.arg(path));
        EXPECT_EQ(label.Measure().GetLabelName(), QStringLiteral("before"));
        EXPECT_EQ(label.GetFileName(), QString());
    }
}

// A whole number written with a fraction part of zero or an exponent, as a program that computes
// its numbers writes it, is read as that integer wherever one is read; a real fraction, a number
// beyond the integer's type and one beyond the field's range are refused, naming the field.
TEST_F(LabelFiles, WholeNumbersWithAFractionPartOrAnExponentAreRead)
{
    const auto labs = [](const TZORLabelVCL& l) { return int64_t(l.PrintInfo().GetLabs()); };
    const auto copies = [](const TZORLabelVCL& l) { return int64_t(l.PrintInfo().GetCopies()); };
    const auto rows = [](const TZORLabelVCL& l) { return int64_t(l.Measure().GetNuHor()); };
    const auto corner = [](const TZORLabelVCL& l) { return l.GetItem(1)->GetPoint(2).X; };
    const struct {
        const char* text; // the label's members
        std::function<int64_t(const TZORLabelVCL&)> value;
        int64_t read; // what value gives once the file is read
        std::vector<const char*> says; // what the refusal says, for a file refused
    } cases[] = {
        { R"("Measure": {"NuHor": 2.0})", rows, 2, {} },
        { R"("PrintInfo": {"Labs": 1e3})", labs, 1000, {} },
        { R"("PrintInfo": {"Copies": -0.0})", copies, 0, {} },
        { R"("Items": [{"Type": 6.0, "Points": [[0.0, 1e3], [2.5e4, 3e4]]}])", corner, 25000, {} },
        // The edges of a field's range, and of its type.
        { R"("Measure": {"NuHor": 2e2})", rows, 200, {} },
        { R"("Measure": {"NuHor": 201.0})", rows, 1, { "\"NuHor\"", "1 to 200" } },
        { R"("PrintInfo": {"Copies": 3.2767e4})", copies, 32767, {} },
        { R"("PrintInfo": {"Copies": 32768.0})", copies, 1, { "\"Copies\"", "0 to 32767" } },
        { R"("PrintInfo": {"Labs": 2147483647.0})", labs, 2147483647, {} },
        { R"("PrintInfo": {"Labs": 2147483648.0})", labs, 1, { "\"Labs\"", "2147483648", "out of range" } },
        // A real fraction; a number no integer holds.
        { R"("Measure": {"NuHor": 2.5})", rows, 1,
            { "\"Measure.NuHor\" is a fractional number where an integer is expected" } },
        { R"("PrintInfo": {"Labs": 1e300})", labs, 1, { "\"PrintInfo.Labs\" is out of range: 1e+300" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString path = Path(QStringLiteral("whole.json"));
        ASSERT_TRUE(WriteFile(path, QByteArray("{") + c.text + "}"));
        TZORLabelVCL label;
        QString message;
        try {
            label.LoadFromFile(path);
        } catch (const EZORError& e) {
            message = e.Message();
        }
        EXPECT_EQ(message.isEmpty(), c.says.empty()) << message.toStdString();
        for (const char* part : c.says)
            EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << message.toStdString();
        EXPECT_EQ(c.value(label), c.read); // a label refused stays as it was
    }
}

TEST_F(LabelFiles, JsonItemsOfNoKindAreKept)
{
    const QString path = Path(QStringLiteral("items.json"));
    ASSERT_TRUE(WriteFile(path,
        "\xEF\xBB\xBF" // a byte-order mark is accepted
        R"({"Items":[{"Type":0},{"Type":6,"Points":[[0,0],[10,10]]},{"Type":30},)"
        R"({"Type":262},{"Type":2,"Points":[[0,0],[5,5]]}]})"));
    TZORLabelVCL label;
    label.LoadFromFile(path);
    ASSERT_EQ(label.GetItemsCount(), 5);
    EXPECT_EQ(label.GetItem(2)->TypeCode(), TZORItemType::Rectangle);
    EXPECT_EQ(label.GetItem(5)->TypeCode(), TZORItemType::Line);
    for (int32_t i : { 1, 3, 4 })
        EXPECT_EQ(label.GetItem(i)->TypeCode(), TZORItemType::Unknown) << i;
}

// What a JSON load tells (an element of an unknown kind, a member a save leaves out) is told once
// the load is whole: the file is the label's, its data bound, its history cleared. A host's
// handler that raises then raises its own error, and the label stays loaded.
TEST_F(LabelFiles, WhatALoadTellsComesAfterTheLoadIsWhole)
{
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("run.csv")), "name\nA\nB\n"));
    const QString path = Path(QStringLiteral("later.json"));
    ASSERT_TRUE(WriteFile(path,
        R"({"Data": {"CsvFile": "run.csv", "Header": true, "Separator": 2}, "Bleed": 3, )"
        R"("Items": [{"Type": 6, "Points": [[0, 0], [10, 10]]}, {"Type": 30}]})"));
    const QStringList told = {
        QStringLiteral("1 element of a kind this version does not know (30) is kept but not shown."),
        QStringLiteral("This version does not know, and a save leaves out: \"Bleed\"."),
    };
    for (const bool raises : { false, true }) {
        SCOPED_TRACE(raises);
        TZORLabelVCL label;
        {
            const TZORUndoStep step(label); // a step the load clears
            label.Measure().SetLabelName(QStringLiteral("before"));
        }
        ASSERT_TRUE(label.CanUndo());
        struct THeard {
            QString message, fileName, dataSel;
            bool canUndo = true;
        };
        std::vector<THeard> heard;
        label.OnInfoMsg = [&](TZORBaseLabel& sender, const QString& message) {
            heard.push_back({ message, sender.GetFileName(), sender.Data().GetDataSel(), sender.CanUndo() });
            if (raises)
                throw EZORError(QStringLiteral("The host's log is full"));
        };
        if (raises)
            EXPECT_EQ(zor::test::ErrorOf([&] { label.LoadFromFile(path); }),
                QStringLiteral("The host's log is full"));
        else
            label.LoadFromFile(path);
        ASSERT_EQ(heard.size(), raises ? 1u : 2u);
        for (size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].message, told[qsizetype(i)]);
            EXPECT_EQ(heard[i].fileName, path);
            EXPECT_FALSE(heard[i].dataSel.isEmpty());
            EXPECT_FALSE(heard[i].canUndo);
        }
        EXPECT_EQ(label.GetFileName(), path);
        EXPECT_EQ(label.GetItemsCount(), 2);
        EXPECT_FALSE(label.Data().GetDataSel().isEmpty());
        EXPECT_FALSE(label.CanUndo());
    }
}

// Reading writes nothing: a label file its user may not write (a read-only medium, a shared
// folder, one installed with a program) still loads.
TEST_F(LabelFiles, ALabelFileThatMayNotBeWrittenLoads)
{
    TZORLabelVCL written;
    written.Measure().SetLabelName(QStringLiteral("kept"));
    const QString path = Path(QStringLiteral("read-only.eti"));
    written.SaveToFile(path, TZORExt::Binary);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (QFile probe(path); probe.open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this user may write any file";
    TZORLabelVCL label;
    label.LoadFromFile(path);
    EXPECT_EQ(label.Measure().GetLabelName(), QStringLiteral("kept"));
}

// A hand-written label states the IDs of some elements only: the others get fresh IDs once the
// whole file is read, so no stated ID is taken from a later element (whose links would then
// point elsewhere). Of two elements stating one ID, the first keeps it.
TEST_F(LabelFiles, StatedIdsAreKeptAndTheOthersNumberedAfterTheRead)
{
    TZORLabelVCL written;
    for (const int32_t id : { 0, 1, 2, 1 }) {
        TZORBaseItem* item = written.AddBaseRectangle(0, 0, 1000, 1000);
        item->SetID(id);
    }
    for (const auto& [name, kind] : { std::pair { QStringLiteral("ids.eti"), TZORExt::Binary },
             std::pair { QStringLiteral("ids.json"), TZORExt::Json } }) {
        SCOPED_TRACE(name.toStdString());
        written.SaveToFile(Path(name), kind);
        TZORLabelVCL label;
        label.LoadFromFile(Path(name));
        ASSERT_EQ(label.GetItemsCount(), 4);
        EXPECT_EQ(label.GetItem(2)->GetID(), 1);
        EXPECT_EQ(label.GetItem(3)->GetID(), 2);
        EXPECT_EQ(label.GetItem(1)->GetID(), 3);
        EXPECT_EQ(label.GetItem(4)->GetID(), 4);
        EXPECT_EQ(label.SearchItem(1), label.GetItem(2));
        EXPECT_EQ(label.SearchItem(3), label.GetItem(1));
        // An element added afterwards takes the next one.
        EXPECT_EQ(label.AddBaseRectangle(0, 0, 1000, 1000)->GetID(), 5);
    }
}

TEST_F(LabelFiles, SavingWithAnUnknownKindWritesNothing)
{
    TZORLabelVCL label;
    label.SetModified(true);
    label.SaveToFile(Path(QStringLiteral("none.eti")), TZORExt(uint8_t(2)));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("none.eti"))));
    EXPECT_TRUE(label.GetModified());
}

TEST_F(LabelFiles, AFailedSaveLeavesTheOldFileWholeAndTheLabelModified)
{
    TZORLabelVCL label;
    FillEveryKind(label);
    for (TZORExt kind : { TZORExt::Binary, TZORExt::Json }) {
        const QString path = Path(QStringLiteral("kept"));
        ASSERT_TRUE(WriteFile(path, "old contents"));
        label.SetModified(true);
        QString reason;
        {
            zor::test::FileSizeLimit full(64);
            reason = zor::test::ErrorOf([&] { label.SaveToFile(path, kind); });
        }
        // The system's reason for the short write, not "Unknown error".
        EXPECT_TRUE(reason.endsWith(zor::test::FileSizeLimit::ReasonEnding())) << reason.toStdString();
        EXPECT_EQ(ReadFile(path), QByteArray("old contents"));
        EXPECT_TRUE(label.GetModified());
    }
}

TEST_F(LabelFiles, ATruncatedFileIsRejectedAndTheLabelStaysAsItWas)
{
    TZORLabelVCL source;
    FillEveryKind(source);
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    source.SaveToStream(&whole);
    const QByteArray bytes = whole.data();

    TZORLabelVCL label;
    label.AddLayer(QStringLiteral("mine"));
    QBuffer before;
    before.open(QIODevice::WriteOnly);
    label.SaveToStream(&before);
    for (qsizetype cut :
        { qsizetype(0), qsizetype(3), bytes.size() / 3, bytes.size() / 2, bytes.size() - 1 }) {
        SCOPED_TRACE(cut);
        const QString path = Path(QStringLiteral("cut.eti"));
        ASSERT_TRUE(WriteFile(path, bytes.left(cut)));
        EXPECT_THROW(label.LoadFromFile(path), EZORError);
        QBuffer after;
        after.open(QIODevice::WriteOnly);
        label.SaveToStream(&after);
        EXPECT_EQ(after.data(), before.data());
        EXPECT_FALSE(label.IsUpdating());
    }
}

// A binary file as a version before wrote it: without the records' parts that later versions
// brought (each found once and cut) and with that version.
QByteArray AsVersion(QByteArray bytes, int32_t version, const QList<QByteArray>& parts)
{
    for (const QByteArray& part : parts) {
        EXPECT_EQ(bytes.count(part), 1) << part.toHex().toStdString();
        bytes.remove(bytes.indexOf(part), part.size());
    }
    bytes.replace(0, 4, QByteArray(reinterpret_cast<const char*>(&version), 4));
    return bytes;
}

// An element's name as a binary record holds it: its length, then its text.
QByteArray NameRecord(const TZORBaseItem& item)
{
    return char(item.GetName().size()) + item.GetName().toUtf8();
}

// A file written before a link's ends could lie anywhere along their sides has links that join
// the middles of the sides.
TEST_F(LabelFiles, AnOlderFilesLinksJoinTheMiddlesOfTheSides)
{
    TZORLabelVCL written;
    TZORFlow* left = TZORFactory::AddBaseFlow(written, 0, 0, 40000, 20000, TZORFlowType::Process);
    TZORFlow* right = TZORFactory::AddBaseFlow(written, 60000, 0, 40000, 20000, TZORFlowType::Process);
    using F = TZORBaseFlow;
    TZORLink* link = TZORFactory::AddBaseLink(
        written, left->GetID(), right->GetID(), F::TopAnchor, F::BottomAnchor, TZORinkType::Straight);
    link->SetFromAlong(0.3125f);
    link->SetToAlong(0.6875f);
    link->CalcValues(0);
    EXPECT_EQ(link->GetStartPoint(), (TZORPto { 12500, 0 }));
    EXPECT_EQ(link->GetEndPoint(), (TZORPto { 87500, 20000 }));
    // Names to find the names' records by: the version before had none.
    left->SetName(QStringLiteral("LeftOfTheTwo"));
    right->SetName(QStringLiteral("RightOfTheTwo"));
    link->SetName(QStringLiteral("TheLinkOfThem"));
    written.SaveToFile(Path(QStringLiteral("new.eti")), TZORExt::Binary);
    // The same file as the version before wrote it: without the two places.
    const QByteArray places("\x00\x00\xA0\x3E\x00\x00\x30\x3F", 8);
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("old.eti")),
        AsVersion(ReadFile(Path(QStringLiteral("new.eti"))), ZORLinkAlongVersion - 1,
            { places, NameRecord(*left), NameRecord(*right), NameRecord(*link) })));

    TZORLabelVCL old;
    old.LoadFromFile(Path(QStringLiteral("old.eti")));
    ASSERT_EQ(old.GetItemsCount(), 3);
    const auto* read = dynamic_cast<const TZORLink*>(old.GetItem(3));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFromAlong(), TZORBaseLink::MiddleAlong);
    EXPECT_EQ(read->GetToAlong(), TZORBaseLink::MiddleAlong);
    EXPECT_EQ(read->GetStartPoint(), (TZORPto { 20000, 0 }));
    EXPECT_EQ(read->GetEndPoint(), (TZORPto { 80000, 20000 }));
}

// A file written before elements had names reads as before: every element of every kind comes
// back whole, without a name; JSON without names reads the same.
TEST_F(LabelFiles, AnOlderFilesElementsReadWithoutNames)
{
    TZORLabelVCL written;
    for (int32_t code = FirstKindCode; code <= LastKindCode; ++code)
        written.AddItem(NewElement(written, code, 10000 * code));
    QList<QByteArray> names;
    for (int32_t i = 1; i <= written.GetItemsCount(); ++i) {
        written.GetItem(i)->SetName(QStringLiteral("Element%1OfAll").arg(i, 2, 10, QLatin1Char('0')));
        names << NameRecord(*written.GetItem(i));
    }
    written.SaveToFile(Path(QStringLiteral("named.eti")), TZORExt::Binary);
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("old.eti")),
        AsVersion(ReadFile(Path(QStringLiteral("named.eti"))), ZORItemNameVersion - 1, names)));

    TZORLabelVCL old;
    old.LoadFromFile(Path(QStringLiteral("old.eti")));
    ASSERT_EQ(old.GetItemsCount(), written.GetItemsCount());
    for (int32_t i = 1; i <= written.GetItemsCount(); ++i) {
        EXPECT_TRUE(old.GetItem(i)->GetName().isEmpty()) << i;
        written.GetItem(i)->SetName({});
    }
    written.SaveToFile(Path(QStringLiteral("unnamed.json")), TZORExt::Json);
    old.SaveToFile(Path(QStringLiteral("old.json")), TZORExt::Json);
    const QByteArray json = ReadFile(Path(QStringLiteral("unnamed.json")));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("old.json"))), json);
    EXPECT_FALSE(json.contains("\"Name\": \"Element")) << "an element without a name writes none";
}

TEST(LabelPaste, TwoElementsAreAddedSelectedAndAnEmptyBufferChangesNothing)
{
    TZORLabelVCL label;
    label.PasteSelection(); // nothing copied yet
    EXPECT_EQ(label.GetItemsCount(), 0);

    for (int32_t code : { 6, 10 }) {
        auto item = label.NewItem(code, false);
        GivePoints(*item, 0);
        label.AddItem(std::move(item));
    }
    label.Select(label.GetItem(1));
    label.Select(label.GetItem(2), true);
    label.CopySelection();
    label.Select(label.GetItem(1)); // the paste replaces this selection

    label.PasteSelection();
    ASSERT_EQ(label.GetItemsCount(), 4);
    EXPECT_EQ(label.GetItem(3)->TypeCode(), TZORItemType::Rectangle);
    EXPECT_EQ(label.GetItem(4)->TypeCode(), TZORItemType::Text);
    EXPECT_EQ(label.GetSelectionCount(), 2);
    EXPECT_TRUE(label.IsSelected(label.GetItem(3)));
    EXPECT_TRUE(label.IsSelected(label.GetItem(4)));
    EXPECT_NE(label.GetItem(3)->GetID(), label.GetItem(1)->GetID());
    EXPECT_TRUE(label.GetModified());
}

TEST(LabelStreams, OneElementFromTheSingleElementForm)
{
    TZORLabelVCL source;
    auto line = source.NewItem(2, false);
    GivePoints(*line, 0);
    TZORBaseItem* original = source.AddItem(std::move(line));
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    {
        TBinaryWriter w(&stream);
        w.WriteInt32(ZORFileVersion);
        original->Write(w);
    }

    TZORLabelVCL label;
    TZORBaseItem* read = label.CreateElementFromStream(&stream);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->TypeCode(), TZORItemType::Line);
    EXPECT_EQ(read->GetPoint(2), original->GetPoint(2));
    EXPECT_EQ(label.GetSelectionCount(), 0);

    // A record of no kind: only its code is read, nothing is added.
    QBuffer unknown;
    unknown.open(QIODevice::ReadWrite);
    {
        TBinaryWriter w(&unknown);
        w.WriteInt32(ZORFileVersion);
        w.WriteInt32(31);
    }
    EXPECT_EQ(label.CreateElementFromStream(&unknown), nullptr);
    EXPECT_EQ(label.GetItemsCount(), 1);
}

TEST(LabelSnapshot, AJobsCopyHoldsEverythingAndStaysApart)
{
    TZORLabelVCL label;
    FillEveryKind(label);
    label.Measure().SetDrawScale(50);
    QBuffer original;
    original.open(QIODevice::WriteOnly);
    label.SaveToStream(&original);

    const std::unique_ptr<TZORLabelVCL> copy = label.Snapshot();
    QBuffer copied;
    copied.open(QIODevice::WriteOnly);
    copy->SaveToStream(&copied);
    EXPECT_EQ(copied.data(), original.data());

    // Editing the label leaves the job's copy as it was.
    label.DeleteItem(label.GetItem(1));
    EXPECT_EQ(copy->GetItemsCount(), 29);
}
