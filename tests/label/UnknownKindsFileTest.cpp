// A JSON label file with elements of kinds this version does not know: it opens with them kept
// and the host told once, saves and reopens with them in place, refuses the binary form naming
// them, goes back and forth through undo, and prints and exports as if they were not there.

#include "common/ItemTexts.h"
#include "common/UndoWalk.h"
#include "kit/Documents.h"
#include "kit/LabelStreams.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.Print.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Unknown.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

using zor::TJsonObject;

namespace {

using namespace zor::test;

// A filled rectangle, a text and a link between the rectangle and element 7; with the unknown
// ones, element 7 is of Type 30 (and a Type 99 lies between the text and the link).
QByteArray LabelText(bool withUnknown)
{
    const QByteArray type30
        = R"({ "Type": 30, "ID": 7, "Later": { "z": [ 1, 2.5, "x" ], "a": null }, "Points": [ [ 1000, 1000 ], [ 40000, 40000 ] ] },)";
    const QByteArray type99 = R"({ "Zeta": true, "Type": 99, "Text": "größer ✈", "Layer": 1 },)";
    return R"({ "Measure": { "PaperWidth": 50000, "PaperHeight": 50000, "Width": 50000, "Height": 50000 },
  "Items": [
    { "Type": 6, "ID": 1, "Filled": true, "BackColor": 4278190335, "Points": [ [ 5000, 5000 ], [ 25000, 15000 ] ] },)"
        + (withUnknown ? type30 : QByteArray())
        + R"({ "Type": 10, "Text": "Hello", "Points": [ [ 5000, 30000 ], [ 5000, 30000 ] ] },)"
        + (withUnknown ? type99 : QByteArray())
        + R"({ "Type": 18, "FromID": 7, "ToID": 1, "FromIndex": 1, "ToIndex": 1, "Points": [ [ 0, 0 ], [ 1, 1 ] ] }
  ] })";
}

const QString Told
    = QStringLiteral("2 elements of kinds this version does not know (30, 99) are kept but not shown.");

class UnknownKindsInFiles : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("later.json")), LabelText(true)));
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("known.json")), LabelText(false)));
    }

    // Opens the file into label, which then tells `told` what it tells.
    void Open(TZORLabelVCL& label, const QString& name)
    {
        label.OnInfoMsg = [this](TZORBaseLabel&, const QString& message) { told << message; };
        label.LoadFromFile(Path(name));
    }

    QStringList told;
};

} // namespace

TEST_F(UnknownKindsInFiles, ASaveKeepsThemInPlaceAndTheyReopenAsTheyWere)
{
    TZORLabelVCL label;
    Open(label, QStringLiteral("later.json"));
    ASSERT_EQ(label.GetItemsCount(), 5);
    EXPECT_EQ(told, QStringList { Told });
    EXPECT_FALSE(label.GetModified());

    const QString saved = Path(QStringLiteral("saved.json"));
    label.SaveToFile(saved, TZORExt::Json);
    EXPECT_FALSE(label.GetModified());
    const QStringList read = ItemTexts(TJsonObject::Parse(LabelText(true)));
    const QStringList written = ItemTexts(TJsonObject::ParseFromFile(saved));
    ASSERT_EQ(written.size(), 5);
    EXPECT_EQ(written[1], read[1]);
    EXPECT_EQ(written[3], read[3]);
    for (int i : { 0, 2, 4 })
        EXPECT_EQ(TJsonObject::Parse(written[i]).I("Type"), TJsonObject::Parse(read[i]).I("Type"));

    told.clear();
    TZORLabelVCL reopened;
    Open(reopened, QStringLiteral("saved.json"));
    EXPECT_EQ(told, QStringList { Told });
    const QString again = Path(QStringLiteral("again.json"));
    reopened.SaveToFile(again, TZORExt::Json);
    EXPECT_EQ(ReadFile(again), ReadFile(saved));
}

TEST_F(UnknownKindsInFiles, TheBinaryFormIsRefusedNamingThemAndWritesNothing)
{
    TZORLabelVCL label;
    Open(label, QStringLiteral("later.json"));
    label.AddBaseRectangle(30000, 30000, 5000, 5000);
    const QString eti = Path(QStringLiteral("label.eti"));
    ASSERT_TRUE(WriteFile(eti, "the old file"));
    const QString expected = QStringLiteral(
        "The label is not saved: the binary form has no place for elements of kinds this version does not "
        "know (element 2 of Type 30, element 4 of Type 99); the JSON form keeps them");
    try {
        label.SaveToFile(eti, TZORExt::Binary);
        ADD_FAILURE() << "saved";
    } catch (const EZORError& e) {
        EXPECT_EQ(e.Message(), expected);
    }
    EXPECT_EQ(ReadFile(eti), QByteArray("the old file"));
    EXPECT_TRUE(label.GetModified());

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_THROW(label.SaveToStream(&buffer), EZORError);
    EXPECT_TRUE(bytes.isEmpty());
}

// Loaded once, the label tells once: undo, redo and the snapshots of print and export read its
// own stream again and tell nothing.
TEST_F(UnknownKindsInFiles, UndoAndRedoAcrossEditsReachTheStartAndComeBackByteForByte)
{
    TZORLabelVCL label;
    Open(label, QStringLiteral("later.json"));
    const QString start = label.GetJson().ToJSON();
    ExpectUndoAndRedoRetrace(label,
        {
            [&] { label.AddBaseRectangle(30000, 30000, 5000, 5000); },
            [&] {
                label.Select(label.GetItem(1));
                label.MoveSelection(2.0f, 3.0f, false, false);
            },
            [&] { label.DeleteSelection(); },
            [&] {
                label.Select(label.GetItem(2));
                label.CopySelection();
                label.PasteSelection();
            },
        },
        [&] { EXPECT_EQ(label.GetJson().ToJSON(), start); });
    EXPECT_EQ(label.Snapshot()->GetJson().ToJSON(), label.GetJson().ToJSON());
    EXPECT_EQ(told, QStringList { Told });
}

// What prints and exports is what the label without them gives; the link to one of them joins
// nothing, as a link to an element the label does not hold.
TEST_F(UnknownKindsInFiles, PrintAndExportGiveWhatTheLabelWithoutThemGives)
{
    TZORLabelVCL later, known;
    Open(later, QStringLiteral("later.json"));
    Open(known, QStringLiteral("known.json"));
    const auto exported = [&](TZORLabelVCL& label, const QString& name) {
        zor::TExportOptions o;
        o.kind = TZORExport::PNG;
        o.fileName = Path(name);
        zor::ExportLabel(label, o);
        return QImage(o.fileName).convertToFormat(QImage::Format_ARGB32);
    };
    const QImage image = exported(later, QStringLiteral("later.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image, exported(known, QStringLiteral("known.png")));

    const auto printed = [&](TZORLabelVCL& label, const QString& name) {
        label.SetPrintFileName(Path(name));
        label.Print();
        label.WaitForPrint();
        EXPECT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::Printed) << name.toStdString();
        return PdfPage(Path(name), 1, 100);
    };
    const QImage page = printed(later, QStringLiteral("later.pdf"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page, printed(known, QStringLiteral("known.pdf")));
    EXPECT_EQ(PdfText(Path(QStringLiteral("later.pdf"))).simplified(), QStringLiteral("Hello"));
    EXPECT_EQ(told, QStringList { Told });
}
