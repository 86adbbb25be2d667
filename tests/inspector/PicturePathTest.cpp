// The picture of an image through the inspector's file name slot: chosen with its "..." button,
// from inside or outside the label's image folder, or typed, it draws on screen, in an export and
// on paper, reads back the same from a saved label, and is one step of the history. "Embed image"
// says whether the label holds the picture's bytes.

#include "editor/Zor.Vcl.Editor.h"
#include "elements/text/Zor.Vcl.Image.h"
#include "inspector/Zor.Inspector.h"
#include "kit/Colours.h"
#include "kit/Dialogs.h"
#include "kit/Documents.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Act.h"
#include "rtl/Zor.Msg.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using zor::TAct;
using zor::TJsonObject;

namespace {

using namespace zor::test;

constexpr int Dpi = 96;

QByteArray Png(const QColor& colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A point of the paper, in millimetres, on an image of it at dpi.
QPoint At(double xMm, double yMm, int dpi)
{
    return QPoint(int(xMm * dpi / 25.4), int(yMm * dpi / 25.4));
}

QImage Exported(TZORLabelVCL& label, const QString& fileName)
{
    zor::TExportOptions o;
    o.kind = TZORExport::PNG;
    o.fileName = fileName;
    zor::ExportLabel(label, o);
    return QImage(fileName).convertToFormat(QImage::Format_ARGB32);
}

QImage Printed(TZORLabelVCL& label, const QString& pdf)
{
    label.SetPrintFileName(pdf);
    label.Print();
    label.WaitForPrint();
    return PdfPage(pdf, 1, Dpi);
}

// A label of 60 x 40 mm with an image from (10, 10) to (30, 30) mm, its image folder "images"
// holding logos/blue.png, a red picture outside it; an editor and an inspector on the label.
class PicturePath : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        TAct::Reset();
        label.Measure().SetPaperWidth(60000);
        label.Measure().SetPaperHeight(40000);
        label.Measure().SetWidth(60000);
        label.Measure().SetHeight(40000);
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("images/logos"))));
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("elsewhere"))));
        label.SetImageFolder(Path(QStringLiteral("images")));
        ASSERT_TRUE(WriteFile(Inside(), Png(QBlue)));
        ASSERT_TRUE(WriteFile(Outside(), Png(QRed)));
        editor = std::make_unique<TZOREditor>();
        editor->SetDPIOverride(Dpi);
        editor->resize(500, 400);
        editor->show();
        editor->SetLabel(&label);
        insp = std::make_unique<TZORInspector>();
        insp->resize(240, 1200);
        insp->show();
        insp->SetLabel(&label);
        NewImage();
    }
    void TearDown() override
    {
        insp.reset();
        editor.reset();
        TAct::Reset();
    }

    QString Inside() const { return Path(QStringLiteral("images/logos/blue.png")); }
    QString Outside() const { return Path(QStringLiteral("elsewhere/red.png")); }

    // A new image, the only element and selected, with a history of nothing.
    void NewImage()
    {
        label.Clear({ TZORClear::Items }, true);
        image = TZORFactory::AddBaseImage(label, 10000, 10000, 20000, 20000, QString());
        label.Select(image);
        label.ClearUndo();
    }
    int Row(const char* key) const
    {
        const int index = zor::FieldIndex(*image, key);
        for (int r = 0; r < insp->Rows().Count(); ++r)
            if (insp->Rows().O(r).I("Kind") == int(TZORInsRow::Field) && insp->Rows().O(r).I("P1") == index)
                return r;
        return -1;
    }
    TJsonObject RowObject(const char* key) const { return insp->Rows().O(Row(key)); }
    // The label as it would be saved.
    QByteArray Saved()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        label.SaveToStream(&buffer);
        return buffer.data();
    }
    // A click on the file name slot's "..." button.
    void ChooseFile()
    {
        const QRect cell = insp->ValueCell(Row("FileName"), 1);
        ASSERT_FALSE(cell.isEmpty());
        QTest::mouseClick(insp.get(), Qt::LeftButton, {}, QPoint(insp->width() - 10, cell.center().y()));
    }
    void ClickCheck(const char* key)
    {
        const QRect cell = insp->ValueCell(Row(key), 1);
        ASSERT_FALSE(cell.isEmpty());
        QTest::mouseClick(insp.get(), Qt::LeftButton, {}, cell.center());
    }
    QPoint Middle() const
    {
        return QPoint(int(editor->Surface().G.ScreenMMX(20000)), int(editor->Surface().G.ScreenMMY(20000)));
    }
    // What the editor shows in the middle of the image.
    QColor OnScreen() const { return editor->Surface().grab().toImage().pixelColor(Middle()); }
    // The picture in the middle of the image on screen, in an export and on paper; the export.
    QImage ExpectDrawn(const QColor& colour, const QString& name)
    {
        EXPECT_TRUE(ColourNear(editor->Surface().grab().toImage(), Middle(), colour, 8)) << "on screen";
        const QImage exported = Exported(label, Path(name + QStringLiteral(".png")));
        EXPECT_TRUE(ColourNear(exported, At(20, 20, Dpi), colour, 8)) << "exported";
        EXPECT_TRUE(
            ColourNear(Printed(label, Path(name + QStringLiteral(".pdf"))), At(20, 20, Dpi), colour, 40))
            << "on paper";
        return exported;
    }
    // The label saved in both forms and read back draws what `exported` shows.
    void ExpectReadBack(const QImage& exported, const QString& name)
    {
        for (const TZORExt kind : { TZORExt::Json, TZORExt::Binary }) {
            const QString file
                = Path(name + (kind == TZORExt::Json ? QStringLiteral(".json") : QStringLiteral(".eti")));
            label.SaveToFile(file, kind);
            TZORLabelVCL back;
            back.LoadFromFile(file);
            ASSERT_EQ(back.GetItemsCount(), 1);
            const auto* read = dynamic_cast<const TZORBaseImage*>(back.GetItem(1));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetFileName(), image->GetFileName());
            EXPECT_EQ(read->GetImageBytes(), image->GetImageBytes());
            EXPECT_EQ(read->GetEmbedImage(), image->GetEmbedImage());
            EXPECT_EQ(Exported(back, Path(name + QStringLiteral("-back.png"))), exported)
                << file.toStdString();
        }
    }

    TZORLabelVCL label;
    TZORImage* image = nullptr;
    std::unique_ptr<TZOREditor> editor;
    std::unique_ptr<TZORInspector> insp;
};

} // namespace

// A picture inside the image folder is named relative to it; one outside it, which images never
// read, is embedded at once. Either shows everywhere and reads back the same; the choice is one
// step of the history, undone as one.
TEST_F(PicturePath, AChosenPictureDrawsEverywhereAndReadsBack)
{
    const struct {
        const char* name;
        bool outside;
        bool embedBefore; // "Embed image" ticked before the choice
        const char* fileName;
        bool bytes; // the element holds the picture's bytes
        QColor colour;
    } cases[] = {
        { "outside", true, false, "", true, QRed },
        { "inside", false, false, "logos/blue.png", false, QBlue },
        // Embedding asked for: the file's picture is embedded as the label brings it up to date.
        { "inside-embedded", false, true, "logos/blue.png", true, QBlue },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewImage();
        image->SetEmbedImage(c.embedBefore);
        label.ClearUndo();
        TScriptedDialogs dialogs;
        dialogs.AnswerFile(c.outside ? Outside() : Inside());
        ChooseFile();
        EXPECT_EQ(dialogs.Asked,
            QStringList {
                QStringLiteral("file ") + TZORMsg::GetDialogsValue(QStringLiteral("OpenPicture")) });
        EXPECT_EQ(image->GetFileName(), QString::fromUtf8(c.fileName));
        EXPECT_EQ(!image->GetImageBytes().isEmpty(), c.bytes);
        if (c.outside) {
            EXPECT_EQ(image->GetImageBytes(), Png(QRed));
        }
        EXPECT_EQ(image->GetEmbedImage(), c.bytes);
        EXPECT_EQ(RowObject("FileName").S("Value1"), QString::fromUtf8(c.fileName));
        EXPECT_EQ(RowObject("EmbedImage").B("Value1"), c.bytes);

        const QImage exported = ExpectDrawn(c.colour, QString::fromLatin1(c.name));
        ExpectReadBack(exported, QString::fromLatin1(c.name));

        EXPECT_EQ(label.UndoHistory().GetStepsCount(), 1);
        ASSERT_TRUE(label.Undo());
        image = dynamic_cast<TZORImage*>(label.GetItem(1));
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->GetFileName().isEmpty());
        EXPECT_TRUE(image->GetImageBytes().isEmpty());
        EXPECT_NE(OnScreen(), c.colour);
        EXPECT_FALSE(label.CanUndo());
    }
}

// Cancel changes nothing; a file that cannot be read, is empty, or holds no picture (a text file
// named "bad.png", inside the image folder or outside it) is told and changes nothing; a
// read-only label asks for no file.
TEST_F(PicturePath, NothingChangesWithoutAPictureToTake)
{
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("elsewhere/empty.png")), QByteArray()));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("elsewhere/bad.png")), "not a picture"));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("images/bad.png")), "not a picture"));
    const QString notAPicture
        = QStringLiteral("The picture chosen cannot be taken: the file \"%1\" is not a picture");
    const struct {
        const char* name;
        QString answer;
        QString told; // the start of the message, none when empty
    } cases[] = {
        { "cancel", QString(), QString() },
        { "missing", Path(QStringLiteral("elsewhere/none.png")),
            QStringLiteral("The picture chosen cannot be taken") },
        { "empty", Path(QStringLiteral("elsewhere/empty.png")),
            QStringLiteral("The picture chosen cannot be taken") },
        { "text outside", Path(QStringLiteral("elsewhere/bad.png")),
            notAPicture.arg(Path(QStringLiteral("elsewhere/bad.png"))) },
        { "text inside", Path(QStringLiteral("images/bad.png")),
            notAPicture.arg(Path(QStringLiteral("images/bad.png"))) },
    };
    const QByteArray before = Saved();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedDialogs dialogs;
        dialogs.AnswerFile(c.answer);
        if (!c.told.isEmpty())
            dialogs.AnswerMessage(QMessageBox::Ok);
        ChooseFile();
        ASSERT_EQ(dialogs.Asked.size(), c.told.isEmpty() ? 1 : 2) << dialogs.Asked.join(u',').toStdString();
        if (!c.told.isEmpty()) {
            EXPECT_TRUE(dialogs.Asked[1].startsWith(QStringLiteral("message ") + c.told))
                << dialogs.Asked[1].toStdString();
            EXPECT_TRUE(dialogs.Asked[1].contains(c.answer));
        }
        EXPECT_TRUE(image->GetFileName().isEmpty());
        EXPECT_TRUE(image->GetImageBytes().isEmpty());
        EXPECT_FALSE(label.CanUndo());
        EXPECT_EQ(Saved(), before);
    }
    label.SetEditable(false);
    TScriptedDialogs dialogs;
    label.EditProperty(uint8_t(TZORInsProp::ImagePath), zor::FieldIndex(*image, "FileName"));
    EXPECT_TRUE(dialogs.Asked.isEmpty());
}

// The slot takes a typed name as a text slot does, each keystroke sent and the whole edit one
// step; the name is another picture, which the embedded one before no longer hides.
TEST_F(PicturePath, ATypedNameIsTaken)
{
    TScriptedDialogs dialogs;
    dialogs.AnswerFile(Outside());
    ChooseFile();
    ASSERT_EQ(image->GetImageBytes(), Png(QRed));
    label.ClearUndo();
    QTest::mouseClick(
        insp.get(), Qt::LeftButton, {}, insp->ValueCell(Row("FileName"), 1).topLeft() + QPoint(4, 6));
    ASSERT_TRUE(insp->EditState().Active);
    EXPECT_LT(insp->EditState().X + insp->EditState().W, insp->width() - 24)
        << "the editor leaves the button free";
    QTest::keyClicks(insp.get(), QStringLiteral("logos/blue.png"));
    EXPECT_EQ(insp->EditState().Text, QStringLiteral("logos/blue.png"));
    QTest::keyClick(insp.get(), Qt::Key_Return);
    EXPECT_FALSE(insp->EditState().Active);
    EXPECT_EQ(image->GetFileName(), QStringLiteral("logos/blue.png"));
    EXPECT_EQ(RowObject("FileName").S("Value1"), QStringLiteral("logos/blue.png"));
    // Embedding stays asked for: the typed file's picture is the one embedded now.
    EXPECT_TRUE(image->GetEmbedImage());
    EXPECT_NE(image->GetImageBytes(), Png(QRed));
    const QImage exported = ExpectDrawn(QBlue, QStringLiteral("typed"));
    ExpectReadBack(exported, QStringLiteral("typed"));
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), 1);
    ASSERT_TRUE(label.Undo());
    image = dynamic_cast<TZORImage*>(label.GetItem(1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageBytes(), Png(QRed));
    EXPECT_EQ(OnScreen(), QRed);

    // Tab reaches the slot as it reaches every typed slot.
    QTest::keyClick(insp.get(), Qt::Key_Tab);
    int row = insp->EditState().Row;
    while (insp->EditState().Active && row != Row("FileName")) {
        QTest::keyClick(insp.get(), Qt::Key_Tab);
        row = insp->EditState().Row;
    }
    EXPECT_EQ(row, Row("FileName"));
}

// "Embed image" says whether the label holds the picture's bytes: ticked, a named file's picture
// is embedded; unticked, its picture comes from the file again. A picture with no file stays
// embedded, its bytes being all there is of it.
TEST_F(PicturePath, EmbedImageFollowsThePictureHeld)
{
    TScriptedDialogs dialogs;
    dialogs.AnswerFile(Inside());
    ChooseFile();
    ASSERT_FALSE(image->GetEmbedImage());
    ClickCheck("EmbedImage");
    EXPECT_TRUE(image->GetEmbedImage());
    EXPECT_FALSE(image->GetImageBytes().isEmpty());
    EXPECT_TRUE(RowObject("EmbedImage").B("Value1"));
    // Embedded, the file is no longer needed; unticked, the picture is the file's again.
    ASSERT_TRUE(QFile::rename(Inside(), Path(QStringLiteral("images/logos/kept.png"))));
    image->ReloadImage();
    EXPECT_EQ(OnScreen(), QBlue);
    ClickCheck("EmbedImage");
    EXPECT_FALSE(image->GetEmbedImage());
    EXPECT_TRUE(image->GetImageBytes().isEmpty());
    EXPECT_EQ(image->GetFileName(), QStringLiteral("logos/blue.png"));
    EXPECT_NE(OnScreen(), QBlue);
    ASSERT_TRUE(label.Undo());
    image = dynamic_cast<TZORImage*>(label.GetItem(1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(OnScreen(), QBlue);

    dialogs.AnswerFile(Outside());
    ChooseFile();
    ASSERT_TRUE(image->GetEmbedImage());
    const int steps = label.UndoHistory().GetStepsCount();
    ClickCheck("EmbedImage");
    EXPECT_TRUE(image->GetEmbedImage());
    EXPECT_EQ(image->GetImageBytes(), Png(QRed));
    EXPECT_TRUE(RowObject("EmbedImage").B("Value1"));
    EXPECT_EQ(OnScreen(), QRed);
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps);
}

// Each button opens its own chooser, and a host's EditProperty the picture chooser, whichever
// button was clicked before.
TEST_F(PicturePath, EachButtonOpensItsChooserAndAHostThePictures)
{
    insp->SetOptions(
        TZORBaseInspector::OptEditProperty | TZORBaseInspector::OptWheel | TZORBaseInspector::OptMapButton);
    const QRect cell = insp->ValueCell(Row("FileName"), 1);
    ASSERT_FALSE(cell.isEmpty());
    TScriptedDialogs dialogs;
    dialogs.AnswerDialog([](QDialog&) { return int(QDialog::Rejected); });
    // The map button stands left of the "..." button, each 22 pixels wide at 96 dpi.
    QTest::mouseClick(insp.get(), Qt::LeftButton, {}, QPoint(insp->width() - 40, cell.center().y()));
    dialogs.AnswerFile(QString());
    label.EditProperty(uint8_t(TZORInsProp::ImagePath), zor::FieldIndex(*image, "FileName"));
    EXPECT_EQ(dialogs.Asked,
        (QStringList { QStringLiteral("dialog TfSelMap"),
            QStringLiteral("file ") + TZORMsg::GetDialogsValue(QStringLiteral("OpenPicture")) }));
    EXPECT_TRUE(image->GetFileName().isEmpty());
    EXPECT_FALSE(label.CanUndo());
}

// The file name's buttons stand inside its row: below the row's separator the inspector shows
// its background beside them as at its left edge.
TEST_F(PicturePath, TheButtonsStayInsideTheirRow)
{
    for (const bool map : { false, true }) {
        SCOPED_TRACE(map ? "with the map button" : "without");
        insp->SetOptions(TZORBaseInspector::OptEditProperty | TZORBaseInspector::OptWheel
            | (map ? TZORBaseInspector::OptMapButton : 0));
        const int row = Row("FileName");
        const TJsonObject r = insp->Rows().O(row);
        const int next = insp->ValueCell(row, 1).top() - r.I("TV1") + r.I("H");
        const QImage shown = insp->grab().toImage();
        for (int y = next - 1; y < next + 2; ++y)
            for (const int x : { insp->width() - 13, insp->width() - 40 })
                EXPECT_EQ(shown.pixelColor(x, y), shown.pixelColor(5, y)) << x << ", " << y;
        // The button itself is there.
        EXPECT_NE(shown.pixelColor(insp->width() - 13, next - 6), shown.pixelColor(5, next - 6));
    }
}
