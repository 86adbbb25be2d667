/*
 * Drives the layers dialog over a label with three layers through its grid, buttons, pop-up menu
 * and colour picker, and checks what reaches the label and what the grid shows back. The Layers
 * fixture builds the label in its constructor, and each test calls Open to fill the dialog from
 * it. Open clears the modified flag, so only the test's own edits set it. Message boxes, dialogs,
 * pop-up choices and file answers are scripted through TScriptedDialogs, which records what was
 * asked in Asked or Messages. Grid rows count from 0 and the label's layers from 1, so row r is
 * layer r + 1.
 */
#include "dialogs/Zor.Back.Margins.h"
#include "dialogs/Zor.Layers.h"
#include "dialogs/Zor.Selcolor.h"
#include "dialogs/Zor.Spinfloat.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "kit/Dialogs.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Json.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using zor::claWhite;
using zor::Ord;
using zor::TAlphaColor;

namespace {

using namespace zor::test;

// A label with the layers "0" (default), "Walls" and "Doors"; the dialog open on it.
class Layers : public TempDirTest {
protected:
    Layers()
    {
        // Number cells are then formatted with a point and no grouping. fLocale is constructed
        // before this body runs, so it holds the default that was in force before, and the
        // destructor puts that default back.
        QLocale::setDefault(QLocale::c());
        label.AddLayer(QStringLiteral("Walls"));
        label.AddLayer(QStringLiteral("Doors"));
        label.SetModified(false);
    }
    ~Layers() override { QLocale::setDefault(fLocale); }

    void Open()
    {
        form.Ini(label);
        label.SetModified(false);
    }

    QTableWidget& Grid() { return Child<QTableWidget>(form, "sgLayers"); }
    QString Cell(int row, int column) { return Grid().item(row, column)->text(); }
    // Texts of one column from top to bottom, row 0 being the default layer.
    QStringList Column(int column)
    {
        QStringList texts;
        for (int row = 0; row < Grid().rowCount(); ++row)
            texts << Cell(row, column);
        return texts;
    }
    void Select(int row, int column = TfLayers::colName) { Grid().setCurrentCell(row, column); }
    bool Enabled(const char* name) { return Child<QPushButton>(form, name).isEnabled(); }

    // Chooses the pop-up menu's action of that name on the row.
    void Menu(int row, const char* action)
    {
        // The scripted answer picks the named action from whichever menu pops up next.
        dialogs.AnswerPopup([action](QMenu& menu) { return &Child<QAction>(menu, action); });
        // The menu is popped at the centre of the row's first cell, so its action applies to that
        // row.
        form.PopupAt(Grid().visualItemRect(Grid().item(row, 0)).center());
    }

    QLocale fLocale;
    TScriptedDialogs dialogs;
    TZORLabelVCL label;
    TfLayers form;
};

TEST_F(Layers, TheGridShowsEachLayer)
{
    TZORLayer* doors = label.GetLayer(3);
    doors->SetFontName(QStringLiteral("Courier"));
    doors->SetFontHeight(5.25f);
    doors->SetPenWidth(0.3f);
    doors->SetColor(TAlphaColor { 0x80FF0000 });
    doors->SetOptions(loView | loExport);
    label.SetActiveLayer(3);
    Open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Layers"));
    ASSERT_EQ(Grid().rowCount(), 3);
    ASSERT_EQ(Grid().columnCount(), 11);
    EXPECT_EQ(Column(TfLayers::colName), (QStringList { "0", "Walls", "Doors" }));
    // Cells in column order. Colours show as unsigned decimal numbers, 0x80FF0000 giving
    // 2164195328, and the flag cells read 1 for the active layer and for the options set above, 0
    // otherwise.
    const QStringList row { "Doors", "Courier", "5.25", "0.30", "4294967295", "2164195328", "1", "1", "0",
        "0", "1" };
    for (int c = 0; c < row.size(); ++c)
        EXPECT_EQ(Cell(2, c), row[c]) << "column " << c;
    EXPECT_EQ(Column(TfLayers::colActive), (QStringList { "0", "0", "1" }));
    EXPECT_EQ(Grid().horizontalHeaderItem(TfLayers::colName)->text(), QStringLiteral("Layer"));
    // Opening changes nothing; the last row is selected.
    EXPECT_FALSE(label.GetModified());
    EXPECT_EQ(Grid().currentRow(), 2);
}

TEST_F(Layers, MovingAndDeletingFollowTheSelectedRow)
{
    Open();
    struct Case {
        int row;
        bool up, down, remove;
    };
    // Row 0 is the default layer and neither moves nor is deleted. Row 1 cannot move up past it,
    // and the last row cannot move down.
    for (const Case c :
        { Case { 0, false, false, false }, Case { 1, false, true, true }, Case { 2, true, false, true } }) {
        Select(c.row);
        EXPECT_EQ(Enabled("SBUp"), c.up) << c.row;
        EXPECT_EQ(Enabled("SBDown"), c.down) << c.row;
        EXPECT_EQ(Enabled("butDelete"), c.remove) << c.row;
    }
}

TEST_F(Layers, RenamingInTheGridReachesTheLayerWhenTheEditEnds)
{
    Open();
    form.show();
    Select(1);
    // editItem opens a line editor inside the viewport, which is then found by its type.
    Grid().editItem(Grid().item(1, 0));
    auto* editor = Grid().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Roads"));
    // Nothing is written while the name is being typed.
    EXPECT_EQ(label.GetLayer(2)->GetName(), QStringLiteral("Walls"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the editor in a queued call
    EXPECT_EQ(label.GetLayer(2)->GetName(), QStringLiteral("Roads"));
    EXPECT_TRUE(label.GetModified());
}

TEST_F(Layers, SizesAndFontsGoToTheLayerAsTheLayerTakesThem)
{
    Open();
    struct Case {
        int column;
        QString typed;
        QString shown;
        std::function<QString(const TZORLayer&)> stored;
    };
    // setText goes through the dialog's cell-change handling. The shown text is what the dialog
    // writes back, with two decimals for sizes.
    const Case cases[] = {
        { TfLayers::colHeight, "7.50", "7.50",
            [](const TZORLayer& l) { return QString::number(l.GetFontHeight()); } },
        // A height of 0 is refused: the cell shows the height kept.
        { TfLayers::colHeight, "0.00", "7.50",
            [](const TZORLayer& l) { return QString::number(l.GetFontHeight()); } },
        { TfLayers::colPenWidth, "0.70", "0.70",
            [](const TZORLayer& l) { return QString::number(l.GetPenWidth()); } },
        { TfLayers::colFont, "Serif", "Serif", [](const TZORLayer& l) { return l.GetFontName(); } },
    };
    // The stored values go through QString::number on the floats, so 7.5 rather than 7.50. Cases
    // run in order on one label, so the refused zero leaves the 7.5 that the first case wrote.
    const QString stored[] = { "7.5", "7.5", "0.7", "Serif" };
    int i = 0;
    for (const Case& c : cases) {
        label.SetModified(false);
        Grid().item(1, c.column)->setText(c.typed);
        EXPECT_EQ(Cell(1, c.column), c.shown) << i;
        EXPECT_EQ(c.stored(*label.GetLayer(2)), stored[i]) << i;
        EXPECT_TRUE(label.GetModified()) << i;
        ++i;
    }
}

// A layer's font that is not installed here stays its font: the list shows it as it stands, and
// leaving the list without a choice (F2, then a click on another cell) changes nothing, in the
// label or in the file it saves.
TEST_F(Layers, AFontThatIsNotInstalledIsKeptWhenTheListIsLeft)
{
    const QString missing = QStringLiteral("Quindle Missing Sans");
    // The test needs a family that is not installed, and stops if one by this name is.
    ASSERT_FALSE(QFontDatabase::families().contains(missing));
    label.GetLayer(2)->SetFontName(missing);
    Open();
    form.show();
    // Undo is cleared after opening so that CanUndo below shows that leaving the list recorded no
    // step.
    label.ClearUndo();
    Select(1, TfLayers::colFont);
    QTest::keyClick(&Grid(), Qt::Key_F2);
    auto* box = Grid().viewport()->findChild<QComboBox*>(QStringLiteral("cbData"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->currentText(), missing);
    // The list marks the absent family by an italic font in the item's FontRole.
    EXPECT_TRUE(box->itemData(box->currentIndex(), Qt::FontRole).value<QFont>().italic());
    // A click on another cell ends the edit without a choice, and processEvents lets the queued
    // close run.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
        Grid().visualItemRect(Grid().item(2, TfLayers::colName)).center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(Cell(1, TfLayers::colFont), missing);
    EXPECT_EQ(label.GetLayer(2)->GetFontName(), missing);
    EXPECT_FALSE(label.GetModified());
    EXPECT_FALSE(label.CanUndo());
    // A JSON save and reload shows that the name also survives in the file.
    label.SaveToFile(Path(QStringLiteral("layers.json")), TZORExt::Json);
    TZORLabelVCL saved;
    saved.LoadFromFile(Path(QStringLiteral("layers.json")));
    ASSERT_EQ(saved.GetLayersCount(), 3);
    EXPECT_EQ(saved.GetLayer(2)->GetFontName(), missing);
}

// The font list is the host's when it gives one, asked by the dialog; a family chosen in it
// reaches the layer.
TEST_F(Layers, TheFontListIsTheHostsWhenItGivesOne)
{
    QObject* asker = nullptr;
    // The sender is recorded so the test can check that the dialog itself asks for the list.
    label.OnGetFontListEvent = [&asker](QObject* sender, QStringList& fonts) {
        asker = sender;
        fonts = { QStringLiteral("Alpha"), QStringLiteral("Beta") };
    };
    label.GetLayer(2)->SetFontName(QStringLiteral("Beta"));
    Open();
    form.show();
    Select(1, TfLayers::colFont);
    Grid().editItem(Grid().item(1, TfLayers::colFont));
    auto* box = Grid().viewport()->findChild<QComboBox*>(QStringLiteral("cbData"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(asker, &form);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    EXPECT_EQ(items, (QStringList { "Alpha", "Beta" }));
    EXPECT_EQ(box->currentText(), QStringLiteral("Beta"));
    // Choosing Alpha and then moving to another cell commits the combo's choice once the queued
    // close runs.
    box->setCurrentIndex(0);
    Select(2, TfLayers::colName);
    QCoreApplication::processEvents();
    EXPECT_EQ(label.GetLayer(2)->GetFontName(), QStringLiteral("Alpha"));
    EXPECT_EQ(Cell(1, TfLayers::colFont), QStringLiteral("Alpha"));
}

// Sizes show in the user's notation and read back in it, with group separators or without.
TEST_F(Layers, SizesReadBackInEveryLocale)
{
    // Typed is what a user of the locale might enter, with or without group separators. Shown is
    // the cell text afterwards, which has no grouping. The French rows cover a plain space and the
    // narrow no-break space U+202F as separators.
    const struct {
        const char* locale;
        const char* typed;
        const char* shown;
    } table[] = {
        { "C", "1,500.25", "1500.25" },
        { "en_US", "1500.25", "1500.25" },
        { "de_DE", "1.500,25", "1500,25" },
        { "de_DE", "1500,25", "1500,25" },
        { "fr_FR", "1 500,25", "1500,25" },
        { "fr_FR", "1\u202F500,25", "1500,25" },
        { "hi_IN", "1,500.25", "1500.25" },
    };
    for (const auto& row : table) {
        QLocale::setDefault(QLocale(QString::fromLatin1(row.locale)));
        // Resetting the width on each pass keeps one row's 1500.25 from carrying into the next.
        label.GetLayer(2)->SetPenWidth(0.5f);
        // Opening again rebuilds the grid under the locale just set.
        Open();
        Grid().item(1, TfLayers::colPenWidth)->setText(QString::fromUtf8(row.typed));
        EXPECT_FLOAT_EQ(label.GetLayer(2)->GetPenWidth(), 1500.25f) << row.locale << " " << row.typed;
        EXPECT_EQ(Cell(1, TfLayers::colPenWidth), QString::fromUtf8(row.shown)) << row.locale;
    }
}

TEST_F(Layers, TheHeightEditorIsTheDecimalSpinEdit)
{
    Open();
    form.show();
    Select(2, TfLayers::colHeight);
    Grid().editItem(Grid().item(2, TfLayers::colHeight));
    auto* spin = Grid().viewport()->findChild<TZORSpinEditFloat*>(QStringLiteral("spinFloat"));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetIncrement(), 0.5);
    spin->SetValue(9.5);
    // Return commits the spin edit, and processEvents runs the view's queued commit.
    QTest::keyClick(spin, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(label.GetLayer(3)->GetFontHeight(), 9.5f);
    // Height cells show two decimals, so 9.5 reads 9.50.
    EXPECT_EQ(Cell(2, TfLayers::colHeight), QStringLiteral("9.50"));
}

TEST_F(Layers, TheActiveColumnIsExclusive)
{
    Open();
    // CellAction runs a cell's action directly, without mouse events.
    form.CellAction(1, TfLayers::colActive);
    EXPECT_EQ(label.GetActiveLayerIndex(), 2);
    EXPECT_EQ(Column(TfLayers::colActive), (QStringList { "0", "1", "0" }));
    form.CellAction(2, TfLayers::colActive);
    EXPECT_EQ(Column(TfLayers::colActive), (QStringList { "0", "0", "1" }));
}

TEST_F(Layers, EachOptionColumnTogglesItsBit)
{
    Open();
    // Option bits as the layer stores them. The layer starts with all four, 0x000F, so a single
    // toggle leaves 0x000F without that bit and a second one restores 0x000F.
    const std::pair<int, uint16_t> columns[] = { { TfLayers::colView, 0x0001 },
        { TfLayers::colPrint, 0x0002 }, { TfLayers::colSelect, 0x0004 }, { TfLayers::colExport, 0x0008 } };
    for (const auto& [column, bit] : columns) {
        label.SetModified(false);
        form.CellAction(1, column);
        EXPECT_EQ(label.GetLayer(2)->GetOptions(), 0x000F & ~bit) << column;
        EXPECT_EQ(Cell(1, column), QStringLiteral("0"));
        EXPECT_TRUE(label.GetModified());
        form.CellAction(1, column);
        EXPECT_EQ(label.GetLayer(2)->GetOptions(), 0x000F);
        EXPECT_EQ(Cell(1, column), QStringLiteral("1"));
    }
}

TEST_F(Layers, AColourPickedWithAlphaKeepsItAndShowsThrough)
{
    Open();
    dialogs.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("TfSelColor"));
        // Only the alpha is changed, so the layer's colour keeps RGB 0 and takes 0x80 as its top
        // byte, giving 0x80000000.
        Child<QSpinBox>(d, "seAlpha").setValue(128);
        return TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
    });
    form.CellAction(1, TfLayers::colColor);
    ASSERT_TRUE(dialogs.Asked.contains(QStringLiteral("dialog TfSelColor")));
    EXPECT_EQ(zor::Ord(label.GetLayer(2)->GetColor()), 0x80000000u);
    EXPECT_EQ(Cell(1, TfLayers::colColor), QString::number(0x80000000u));

    // A red back colour at half alpha shows pink over the white cell.
    dialogs.AnswerDialog([](QDialog& d) {
        auto& picker = static_cast<TfSelColor&>(d);
        Child<QSpinBox>(d, "seAlpha").setValue(128);
        // The picker's colour field is set straight to red at alpha 128, without PickColor.
        picker.fColor = zor::WithAlpha(TAlphaColor { 0xFFFF0000 }, 128);
        return TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
    });
    form.CellAction(1, TfLayers::colBackColor);
    EXPECT_EQ(zor::Ord(label.GetLayer(2)->GetBackColor()), 0x80FF0000u);
    form.show();
    // The short wait lets the shown dialog paint its grid before it is grabbed.
    QTest::qWait(20);
    const QImage shot = Grid().viewport()->grab().toImage();
    const QRect cell = Grid().visualItemRect(Grid().item(1, TfLayers::colBackColor));
    // Red at alpha 128 over white blends to about (255, 127, 127). The pixel is 10 in from the
    // cell's left at mid height, and each channel may be off by 3.
    EXPECT_TRUE(ColourNear(shot, cell.topLeft() + QPoint(10, cell.height() / 2), QColor(255, 127, 127), 3));
}

TEST_F(Layers, ACancelledColourChangesNothing)
{
    Open();
    dialogs.AnswerDialog([](QDialog& d) { return TScriptedDialogs::Press(d, QDialogButtonBox::Cancel); });
    form.CellAction(1, TfLayers::colBackColor);
    // The back colour stays white after the cancel, and the modified flag stays clear.
    EXPECT_EQ(label.GetLayer(2)->GetBackColor(), zor::claWhite);
    EXPECT_FALSE(label.GetModified());
}

TEST(SelColor, KeepsTheAlphaOfItsSpinAcrossTheColourDialog)
{
    TScriptedDialogs dialogs;
    TfSelColor picker;
    // Ini puts the top byte, 0x40, into the alpha spin.
    picker.Ini(TAlphaColor { 0x4000FF00 });
    EXPECT_EQ(Child<QSpinBox>(picker, "seAlpha").value(), 0x40);
    dialogs.AnswerColour(QColor(0, 0, 255));
    // The scripted colour dialog returns blue. The picker keeps its own alpha, so 0x40 with 0000FF
    // gives 0x400000FF.
    picker.PickColor();
    EXPECT_EQ(zor::Ord(picker.fColor), 0x400000FFu);
    // Moving the spin to 200, 0xC8, rewrites the alpha of fColor at once.
    Child<QSpinBox>(picker, "seAlpha").setValue(200);
    EXPECT_EQ(zor::Ord(picker.fColor), 0xC80000FFu);
    // nullopt answers as a cancelled colour dialog, so fColor keeps its last value.
    dialogs.AnswerColour(std::nullopt);
    picker.PickColor();
    EXPECT_EQ(zor::Ord(picker.fColor), 0xC80000FFu);
}

TEST_F(Layers, AddingSelectsTheNewLayersName)
{
    Open();
    Child<QPushButton>(form, "butAdd").click();
    ASSERT_EQ(label.GetLayersCount(), 4);
    EXPECT_EQ(Grid().rowCount(), 4);
    EXPECT_EQ(Grid().currentRow(), 3);
    EXPECT_EQ(Grid().currentColumn(), TfLayers::colName);
    EXPECT_EQ(Cell(3, 0), label.GetLayer(4)->GetName());
    EXPECT_TRUE(label.GetModified());
}

TEST_F(Layers, DeletingAsksFirst)
{
    Open();
    Select(1);
    // After No the layer stays, and the same question is asked again before the Yes.
    dialogs.AnswerMessage(QMessageBox::No);
    Child<QPushButton>(form, "butDelete").click();
    EXPECT_EQ(label.GetLayersCount(), 3);
    dialogs.AnswerMessage(QMessageBox::Yes);
    Select(1);
    Child<QPushButton>(form, "butDelete").click();
    EXPECT_EQ(label.GetLayersCount(), 2);
    EXPECT_EQ(Column(TfLayers::colName), (QStringList { "0", "Doors" }));
    EXPECT_EQ(dialogs.Messages, (QStringList { "Delete this layer?", "Delete this layer?" }));
}

TEST_F(Layers, TheDefaultLayerIsNotDeleted)
{
    Open();
    Select(0);
    // The delete button is disabled on row 0, so its slot is called directly to reach the refusal
    // message.
    form.butDeleteClick();
    EXPECT_EQ(label.GetLayersCount(), 3);
    EXPECT_EQ(dialogs.Messages, (QStringList { "The default layer cannot be deleted" }));
}

TEST_F(Layers, MovingALayerTakesItsElementsAndTheSelection)
{
    // A rectangle on Doors, with Doors active, shows that moving a layer renumbers its elements
    // and the active index along with it.
    TZORBaseItem* door = TZORFactory::AddBaseRectangle(label, 0, 0, 1000, 1000);
    door->SetLayerIndex(3);
    label.SetActiveLayer(3);
    Open();
    Select(2);
    Child<QPushButton>(form, "SBUp").click();
    EXPECT_EQ(Column(TfLayers::colName), (QStringList { "0", "Doors", "Walls" }));
    // The selection moves with the layer to row 1.
    EXPECT_EQ(Grid().currentRow(), 1);
    EXPECT_EQ(door->GetLayerIndex(), 2);
    EXPECT_EQ(label.GetActiveLayerIndex(), 2);
    EXPECT_EQ(Column(TfLayers::colActive), (QStringList { "0", "1", "0" }));
    Child<QPushButton>(form, "SBDown").click();
    EXPECT_EQ(Column(TfLayers::colName), (QStringList { "0", "Walls", "Doors" }));
    EXPECT_EQ(door->GetLayerIndex(), 3);
}

TEST_F(Layers, TheZOrderBoxSetsTheLabels)
{
    Open();
    Child<QCheckBox>(form, "ckLayerZPos").setChecked(true);
    EXPECT_TRUE(label.GetLayerZOrder());
}

TEST_F(Layers, TheBackgroundItemsFollowTheLabelsOptions)
{
    struct Case {
        uint32_t options;
        bool image, map;
    };
    // Label option 4 shows the back-image item and 8 the map item, 12 sets both, and the margins
    // item shows with either one.
    for (const Case c : { Case { 0, false, false }, Case { 4, true, false }, Case { 8, false, true },
             Case { 12, true, true } }) {
        label.SetOptions(c.options);
        // A fresh dialog on each pass, so each menu is set up from that pass's options.
        TfLayers layers;
        layers.Ini(label);
        EXPECT_EQ(Child<QAction>(*layers.PopLayer(), "menuBackImage").isVisible(), c.image) << c.options;
        EXPECT_EQ(Child<QAction>(*layers.PopLayer(), "menuBackMap").isVisible(), c.map) << c.options;
        EXPECT_EQ(Child<QAction>(*layers.PopLayer(), "menuBackMargins").isVisible(), c.image || c.map)
            << c.options;
    }
}

TEST_F(Layers, PrintAndExportOfTheBackgroundToggleFromTheMenu)
{
    Open();
    Menu(1, "menuPrintBackImage");
    // Starting from 0x000F, printing the back image adds 0x0080 and exporting it adds 0x0100. A
    // second print choice clears only 0x0080, leaving 0x010F.
    EXPECT_EQ(label.GetLayer(2)->GetOptions(), 0x008F);
    EXPECT_TRUE(Child<QAction>(*form.PopLayer(), "menuPrintBackImage").isChecked());
    Menu(1, "menuExportBackImage");
    EXPECT_EQ(label.GetLayer(2)->GetOptions(), 0x018F);
    Menu(1, "menuPrintBackImage");
    EXPECT_EQ(label.GetLayer(2)->GetOptions(), 0x010F);
}

TEST_F(Layers, MarginsComeFromTheirDialog)
{
    label.SetOptions(4);
    label.GetLayer(2)->SetImgMarTop(1.5f);
    Open();
    dialogs.AnswerDialog([](QDialog& d) {
        // The dialog opens seeded with the layer's top margin of 1.5.
        EXPECT_EQ(Child<TZORSpinEditFloat>(d, "seMarginTop").GetValue(), 1.5);
        Child<TZORSpinEditFloat>(d, "seMarginTop").SetValue(2);
        Child<TZORSpinEditFloat>(d, "seMarginLeft").SetValue(3);
        Child<TZORSpinEditFloat>(d, "seMarginBottom").SetValue(4.5);
        Child<TZORSpinEditFloat>(d, "seMarginRight").SetValue(5);
        return TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
    });
    Menu(1, "menuBackMargins");
    const TZORLayer& l = *label.GetLayer(2);
    EXPECT_EQ(
        std::vector<float>({ l.GetImgMarTop(), l.GetImgMarLeft(), l.GetImgMarBottom(), l.GetImgMarRight() }),
        std::vector<float>({ 2, 3, 4.5f, 5 }));
}

TEST_F(Layers, ABackgroundImageFromElsewhereTravelsWithTheLabel)
{
    label.SetOptions(4);
    label.SetImageFolder(Path(QStringLiteral("images")));
    // One picture lies outside the image folder and one inside it.
    QDir().mkpath(Path(QStringLiteral("images")));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(Path(QStringLiteral("outside.png"))));
    ASSERT_TRUE(picture.save(Path(QStringLiteral("images/inside.png"))));
    Open();
    dialogs.AnswerFile(Path(QStringLiteral("outside.png")));
    Menu(1, "menuBackImage");
    TZORLayer& l = *label.GetLayer(2);
    EXPECT_TRUE(l.HasOption(loBackImage));
    // A picture from outside the folder is stored in the layer as bytes.
    EXPECT_FALSE(l.GetImgBytes().isEmpty());
    dialogs.AnswerFile(Path(QStringLiteral("images/inside.png")));
    Menu(1, "menuBackImage");
    // A picture inside the folder is kept by its name relative to the folder, and the stored bytes
    // are cleared.
    EXPECT_EQ(l.GetFileImg(), QStringLiteral("inside.png"));
    EXPECT_TRUE(l.GetImgBytes().isEmpty());
    // An empty answer is a cancelled file dialog and leaves the previous choice in place.
    dialogs.AnswerFile(QString());
    Menu(1, "menuBackImage");
    EXPECT_EQ(l.GetFileImg(), QStringLiteral("inside.png"));
}

// A file that holds no picture, inside the image folder or outside it, is told with why and
// changes nothing of the layer or the label.
TEST_F(Layers, ATextFileIsNoBackground)
{
    label.SetOptions(4);
    label.SetImageFolder(Path(QStringLiteral("images")));
    QDir().mkpath(Path(QStringLiteral("images")));
    ASSERT_TRUE(zor::test::WriteFile(Path(QStringLiteral("bad.png")), "not a picture"));
    ASSERT_TRUE(zor::test::WriteFile(Path(QStringLiteral("images/bad.png")), "not a picture"));
    Open();
    // The label's JSON before any attempt, compared after each attempt to show that nothing
    // changed.
    const QByteArray before = label.GetJson().ToJSON(false).toUtf8();
    for (const QString& chosen :
        { Path(QStringLiteral("bad.png")), Path(QStringLiteral("images/bad.png")) }) {
        SCOPED_TRACE(chosen.toStdString());
        dialogs.Asked.clear();
        dialogs.AnswerFile(chosen);
        dialogs.AnswerMessage(QMessageBox::Ok);
        Menu(1, "menuBackImage");
        ASSERT_EQ(dialogs.Asked.size(), 3) << dialogs.Asked.join(u',').toStdString();
        // The third recorded ask is the message, which names the chosen file.
        EXPECT_EQ(dialogs.Asked[2],
            QStringLiteral(
                "message The picture chosen cannot be taken: the file \"%1\" is not a picture of a "
                "format this program reads.")
                .arg(chosen));
        EXPECT_EQ(label.GetJson().ToJSON(false).toUtf8(), before);
    }
}

TEST_F(Layers, ApplyingValuesGivesTheLayersElementsItsPen)
{
    TZORBaseItem* wall = TZORFactory::AddBaseRectangle(label, 0, 0, 1000, 1000);
    wall->SetLayerIndex(2);
    TZORBaseItem* other = TZORFactory::AddBaseRectangle(label, 0, 0, 1000, 1000);
    other->SetLayerIndex(3);
    label.GetLayer(2)->SetColor(TAlphaColor { 0xFF123456 });
    label.GetLayer(2)->SetPenWidth(0.75f);
    label.GetLayer(2)->SetLineType(TZORineType::Dash2_2);
    Open();
    // The menu acts on row 1, which is Walls, layer 2.
    Menu(1, "menuApplyValues");
    EXPECT_EQ(zor::Ord(wall->GetColor()), 0xFF123456u);
    EXPECT_FLOAT_EQ(wall->GetPenWidth(), 0.75f);
    EXPECT_EQ(wall->GetLineType(), TZORineType::Dash2_2);
    // The element on Doors keeps its own colour, so only the layer's own elements take the values.
    EXPECT_NE(zor::Ord(other->GetColor()), 0xFF123456u);
}

TEST_F(Layers, TheLabelEditsItsLayersHere)
{
    dialogs.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("TfLayers"));
        EXPECT_EQ(Child<QTableWidget>(d, "sgLayers").rowCount(), 3);
        // label.EditLayers opens the dialog, and this scripted answer toggles print on row 1 and
        // then accepts.
        static_cast<TfLayers&>(d).CellAction(1, TfLayers::colPrint);
        return int(QDialog::Accepted);
    });
    label.EditLayers();
    // Print, 0x0002, toggled off from 0x000F leaves 0x000D.
    EXPECT_EQ(label.GetLayer(2)->GetOptions(), 0x000D);
}

} // namespace

namespace {

// Each change in the grid is one step the host can take back once the dialog has closed.
TEST_F(Layers, EachGridEditIsOneUndoStep)
{
    Open();
    label.ClearUndo();
    Select(2);
    Child<QPushButton>(form, "SBUp").click();
    // The dialog is closed before undoing, as the host would have it.
    form.close();
    ASSERT_EQ(label.UndoHistory().GetStepsCount(), 1);
    // One undo puts the layers back in their first order, and redo moves Doors up again.
    ASSERT_TRUE(label.Undo());
    QStringList names;
    for (int32_t i = 1; i <= label.GetLayersCount(); ++i)
        names << label.GetLayer(i)->GetName();
    EXPECT_EQ(names, (QStringList { "0", "Walls", "Doors" }));
    ASSERT_TRUE(label.Redo());
    EXPECT_EQ(label.GetLayer(2)->GetName(), QStringLiteral("Doors"));
}

} // namespace
