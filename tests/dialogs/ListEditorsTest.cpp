// The table and poly-text editors: every control writes its member of the selected part at once,
// parts are added, deleted and moved at both ends, and the whole session is one undo step.

#include "dialogs/Zor.Edpolytext.h"
#include "dialogs/Zor.Edtable.h"
#include "dialogs/Zor.Selcolor.h"
#include "dialogs/Zor.Spinfloat.h"
#include "kit/Dialogs.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Poly.h"
#include "rtl/Zor.Table.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using zor::TAlphaColor;

namespace {

using namespace zor::test;

const char* AnimalsJson = R"({"Animals":[{"name":"Ant","qty":1},{"name":"Bee","qty":2}]})";

// A label holding one selected element of the type code, offering the fonts "Alpha" and "Beta".
template <class E> class Editor : public testing::Test {
protected:
    // Builds the fixture's element from the type code, adds it to the label and selects it, so
    // `Ini` on either editor finds it as the selection. The history is then cleared, so building
    // the fixture is never a step that `Undo` could take back.
    explicit Editor(int32_t code)
    {
        // The C locale makes floats show and parse with a dot, so typed and compared texts such as
        // "5.5" and "1.5" mean the same in every test; the destructor restores the previous
        // default.
        QLocale::setDefault(QLocale::c());
        // The "Animals" set supplies the field combos: index 0 is "name" and index 1 is "qty", and
        // the cases below choose by those indexes.
        EXPECT_TRUE(label.Data().SetJson(QString::fromLatin1(AnimalsJson)));
        // The editors ask the label for fonts through this callback, so the font combos hold
        // exactly "Alpha" and "Beta". Any other font name, such as "Gamma", is one the list lacks.
        label.OnGetFontListEvent = [](QObject*, QStringList& fonts) {
            fonts = QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta") };
        };
        // `element` is the added item seen as `E`. Tests reach it through this pointer until an
        // undo, after which they fetch the selection again.
        element = dynamic_cast<E*>(label.AddItem(label.NewItem(code, false)));
        label.Select(element);
        // Without this, creating and selecting the element would be an undo step, and `CanUndo`
        // after the one-step session test would be true.
        label.ClearUndo();
    }
    ~Editor() override { QLocale::setDefault(fLocale); }

    // After an undo the history starts afresh for the next case.
    void Reset() { label.ClearUndo(); }

    // Both editors name their list of parts "listColumns", even the poly-text editor whose parts
    // are items.
    QListWidget& List(QObject& form) { return Child<QListWidget>(form, "listColumns"); }
    // Collects the list's row texts in row order. Tests compare them with `Headers()` or `Texts()`
    // to check that the list follows the model after each move or delete.
    QStringList Lines(QObject& form)
    {
        QStringList lines;
        for (int i = 0; i < List(form).count(); ++i)
            lines << List(form).item(i)->text();
        return lines;
    }
    // Tests check the enabled state here and then also call the handler directly, to show the
    // handler itself refuses the move.
    bool Enabled(QObject& form, const char* name) { return Child<QWidget>(form, name).isEnabled(); }

    // `fLocale` is constructed before the constructor body sets the C locale, so it holds the
    // default that was in effect; the destructor puts that back.
    QLocale fLocale;
    TScriptedDialogs dialogs;
    TZORLabelVCL label;
    E* element = nullptr;
};

// The fixture table reads the "Animals" set and has three columns headed "A", "B", "C". Columns
// are numbered from 1 in the model but listed from row 0 in the form.
class TableEditor : public Editor<TZORBaseTable> {
protected:
    TableEditor()
        : Editor(19)
    {
        // Set before the columns, so the editor has fields to offer for each of them.
        element->SetDataSet(QStringLiteral("Animals"));
        element->SetColumns(3);
        const char* names[] = { "A", "B", "C" };
        for (int32_t i = 1; i <= 3; ++i)
            element->GetColumn(i)->Header.Text = QString::fromLatin1(names[i - 1]);
        // The column setup is cleared from history again, so an undo returns to exactly three
        // columns A, B, C.
        label.ClearUndo();
    }
    // Headers in model order, 1-based. After `SBDownClick` on row 0 this reads B, A, C.
    QStringList Headers() const
    {
        QStringList headers;
        for (int32_t i = 1; i <= element->GetColumnCount(); ++i)
            headers << element->GetColumn(i)->Header.Text;
        return headers;
    }
};

// The poly-text element starts with no items. Tests that need items call `Hold` before opening the
// editor; one test relies on it being empty.
class PolyEditor : public Editor<TZORBasePoly> {
protected:
    PolyEditor()
        : Editor(20)
    {
    }
    // Each text becomes one item appended in order. Clearing history afterwards makes these items
    // the state an undo returns to.
    void Hold(std::initializer_list<const char*> texts)
    {
        for (const char* t : texts) {
            TZORDataPoly item;
            item.Text = QString::fromLatin1(t);
            element->AddItem(item);
        }
        label.ClearUndo();
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (int32_t i = 1; i <= element->GetItemCount(); ++i)
            texts << element->GetItem(i)->Text;
        return texts;
    }
};

// The hex text of the colour's ordinal. Per the expected values, an opaque pick of 0x12, 0x34,
// 0x56 reads "ff123456", with alpha first.
QString Colour(TAlphaColor c)
{
    return QString::number(zor::Ord(c), 16);
}

QString Flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Uses `QString::number`'s default "g" format with six significant digits: 30.0f gives "30" and
// 5.5f gives "5.5". Only values a float holds exactly are compared.
QString Number(float v)
{
    return QString::number(double(v));
}

} // namespace

// Each control of the three pages writes its own member of the column selected (the second),
// and nothing of the first.
TEST_F(TableEditor, EveryControlWritesItsMemberOfTheSelectedColumn)
{
    using TAct = std::function<void(TfEdTable&, TScriptedDialogs&)>;
    using TRead = std::function<QString(const TZORBaseTable&, const TZORColumn&)>;
    // `click()` toggles a checkable button or triggers a plain one, exactly as a mouse click
    // would.
    const auto click = [](const char* name) {
        return TAct([name](TfEdTable& f, TScriptedDialogs&) { Child<QAbstractButton>(f, name).click(); });
    };
    // `keyClicks` types after the text already in the box, so typing "x" into a header reading "B"
    // gives "Bx".
    const auto type = [](const char* name, const char* text) {
        return TAct([name, text](TfEdTable& f, TScriptedDialogs&) {
            QTest::keyClicks(&Child<QLineEdit>(f, name), QString::fromLatin1(text));
        });
    };
    const auto spin = [](const char* name, double v) {
        return TAct(
            [name, v](TfEdTable& f, TScriptedDialogs&) { Child<TZORSpinEditFloat>(f, name).SetValue(v); });
    };
    // Setting the index emits the change signal, as a user's pick would.
    const auto choose = [](const char* name, int index) {
        return TAct([name, index](TfEdTable& f, TScriptedDialogs&) {
            Child<QComboBox>(f, name).setCurrentIndex(index);
        });
    };
    // The index of "Beta" is looked up rather than fixed, since the combo may list other entries
    // before the fonts the label supplied.
    const auto chooseFont = [](const char* name) {
        return TAct([name](TfEdTable& f, TScriptedDialogs&) {
            auto& box = Child<QComboBox>(f, name);
            box.setCurrentIndex(box.findText(QStringLiteral("Beta")));
        });
    };
    // A Space key toggles the check box through keyboard focus, another path than `click()`.
    const auto press = [](const char* name) {
        return TAct([name](TfEdTable& f, TScriptedDialogs&) {
            QTest::keyClick(&Child<QCheckBox>(f, name), Qt::Key_Space);
        });
    };
    // The answer must be queued before the click, because clicking the swatch opens the colour
    // prompt at once and takes the queued colour.
    const auto colour = [](const char* name) {
        return TAct([name](TfEdTable& f, TScriptedDialogs& d) {
            d.AnswerColour(QColor(0x12, 0x34, 0x56));
            QTest::mouseClick(&Child<TZORColorSwatch>(f, name), Qt::LeftButton);
        });
    };
    // One row per control: the act that drives it, a reader that turns the result into text, and
    // the text expected. Readers get both the table and column 2. Table-wide heights (line,
    // header, footer) are read from the table; the others are read from the column.
    const struct {
        const char* control;
        // The acts need the dialogs only for the colour swatches, which take their answer from it.
        TAct act;
        TRead read;
        // Choosing a field sets the field name and also fills the header and line texts, hence
        // "qty|qty|qty". "CBVisibleHead" starts checked, so one click reads "0". "RGCalc4" is the
        // fifth aggregate button and reads as ordinal 4.
        const char* expected;
    } cases[] = {
        { "CBoxFields", choose("CBoxFields", 1),
            [](auto&, auto& c) { return c.FieldName + '|' + c.Header.Text + '|' + c.Line.Text; },
            "qty|qty|qty" },
        { "seWidth", spin("seWidth", 30), [](auto&, auto& c) { return Number(c.Width); }, "30" },
        { "edFormat", type("edFormat", "0.0"), [](auto&, auto& c) { return c.Format; }, "0.0" },
        { "cBoxColFont", chooseFont("cBoxColFont"), [](auto&, auto& c) { return c.Line.FontName; }, "Beta" },
        { "seColFontHeight", spin("seColFontHeight", 5.5),
            [](auto&, auto& c) { return Number(c.Line.FontHeight); }, "5.5" },
        { "ShColFontColor", colour("ShColFontColor"), [](auto&, auto& c) { return Colour(c.Line.FontColor); },
            "ff123456" },
        { "ShColColor", colour("ShColColor"), [](auto&, auto& c) { return Colour(c.Line.BackColor); },
            "ff123456" },
        { "ckFillCol", click("ckFillCol"), [](auto&, auto& c) { return Flag(c.Line.FillBack); }, "1" },
        { "SBColBold", click("SBColBold"), [](auto&, auto& c) { return Flag(c.Line.Bold); }, "1" },
        { "SBColItalic", click("SBColItalic"), [](auto&, auto& c) { return Flag(c.Line.Italic); }, "1" },
        { "SBColUnderline", click("SBColUnderline"), [](auto&, auto& c) { return Flag(c.Line.Underline); },
            "1" },
        { "SBCRight", click("SBCRight"), [](auto&, auto& c) { return Number(zor::Ord(c.Line.HorzAlign)); },
            "2" },
        { "seColHeight", spin("seColHeight", 8), [](auto& t, auto&) { return Number(t.GetLineHeight()); },
            "8" },
        { "seRowInterline", spin("seRowInterline", 1.5),
            [](auto&, auto& c) { return Number(c.Line.Interline); }, "1.5" },
        { "ckWrapText", click("ckWrapText"), [](auto&, auto& c) { return Flag(c.Line.WrapText); }, "1" },
        { "ckFixed", press("ckFixed"), [](auto&, auto& c) { return Flag(c.Fixed); }, "1" },
        { "sbVertBottom", click("sbVertBottom"),
            [](auto&, auto& c) { return Number(zor::Ord(c.Line.VertAlign)); }, "2" },
        { "sbVertCenter", click("sbVertCenter"),
            [](auto&, auto& c) { return Number(zor::Ord(c.Line.VertAlign)); }, "1" },
        { "edHeaderText", type("edHeaderText", "x"), [](auto&, auto& c) { return c.Header.Text; }, "Bx" },
        { "CBVisibleHead", click("CBVisibleHead"), [](auto&, auto& c) { return Flag(c.Header.Visible); },
            "0" },
        { "CBoxHFont", chooseFont("CBoxHFont"), [](auto&, auto& c) { return c.Header.FontName; }, "Beta" },
        { "seHeadFontHeight", spin("seHeadFontHeight", 4),
            [](auto&, auto& c) { return Number(c.Header.FontHeight); }, "4" },
        { "ShHeadFontColor", colour("ShHeadFontColor"),
            [](auto&, auto& c) { return Colour(c.Header.FontColor); }, "ff123456" },
        { "ShHColor", colour("ShHColor"), [](auto&, auto& c) { return Colour(c.Header.BackColor); },
            "ff123456" },
        { "ckHeadFill", click("ckHeadFill"), [](auto&, auto& c) { return Flag(c.Header.FillBack); }, "1" },
        { "SBHeadItalic", click("SBHeadItalic"), [](auto&, auto& c) { return Flag(c.Header.Italic); }, "1" },
        { "SBHeadCenter", click("SBHeadCenter"),
            [](auto&, auto& c) { return Number(zor::Ord(c.Header.HorzAlign)); }, "1" },
        { "seHeightHead", spin("seHeightHead", 7), [](auto& t, auto&) { return Number(t.GetHeaderHeight()); },
            "7" },
        { "seHeadInterline", spin("seHeadInterline", 2),
            [](auto&, auto& c) { return Number(c.Header.Interline); }, "2" },
        { "RGCalc", click("RGCalc4"), [](auto&, auto& c) { return Number(zor::Ord(c.Footer)); }, "4" },
        { "edFooterFormat", type("edFooterFormat", "0.00"), [](auto&, auto& c) { return c.FooterFormat; },
            "0.00" },
        { "CBoxFFont", chooseFont("CBoxFFont"), [](auto&, auto& c) { return c.FooterCell.FontName; },
            "Beta" },
        { "seFootFontHeight", spin("seFootFontHeight", 6),
            [](auto&, auto& c) { return Number(c.FooterCell.FontHeight); }, "6" },
        { "ShFFontColor", colour("ShFFontColor"),
            [](auto&, auto& c) { return Colour(c.FooterCell.FontColor); }, "ff123456" },
        { "ShFColor", colour("ShFColor"), [](auto&, auto& c) { return Colour(c.FooterCell.BackColor); },
            "ff123456" },
        { "ckFootFill", click("ckFootFill"), [](auto&, auto& c) { return Flag(c.FooterCell.FillBack); },
            "1" },
        { "SBFBold", click("SBFBold"), [](auto&, auto& c) { return Flag(c.FooterCell.Bold); }, "1" },
        { "SBFUnderline", click("SBFUnderline"), [](auto&, auto& c) { return Flag(c.FooterCell.Underline); },
            "1" },
        { "SBFRight", click("SBFRight"),
            [](auto&, auto& c) { return Number(zor::Ord(c.FooterCell.HorzAlign)); }, "2" },
        { "seHeightFoot", spin("seHeightFoot", 3), [](auto& t, auto&) { return Number(t.GetFooterHeight()); },
            "3" },
    };
    // Each case opens a fresh editor and undoes it afterwards, so every case starts from the same
    // three columns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // A copy of column 1 taken before the form opens, to prove afterwards that editing the
        // second column wrote nothing to the first.
        const TZORColumn first = *element->GetColumn(1);
        {
            // The inner block destroys the form before `Undo`, so the editor's session has ended
            // when the history is checked.
            TfEdTable form;
            form.Ini(label);
            // Row 1 of the list is column 2 of the model.
            List(form).setCurrentRow(1);
            c.act(form, dialogs);
            EXPECT_EQ(c.read(*element, *element->GetColumn(2)), QString::fromLatin1(c.expected));
            EXPECT_EQ(element->GetColumn(1)->Header.Text, first.Header.Text);
            EXPECT_EQ(element->GetColumn(1)->FieldName, first.FieldName);
        }
        // The editor's session is one step: undoing it puts the column back.
        EXPECT_TRUE(label.Undo());
        // After `Undo` the tests fetch the selection again instead of reusing the old `element`
        // pointer.
        element = dynamic_cast<TZORBaseTable*>(label.GetSelection(1));
        ASSERT_NE(element, nullptr);
        // Cleared so the next case's single `Undo` takes back only that case's session.
        Reset();
    }
}

// A width past what the model keeps comes back in the box as kept, without a second write.
TEST_F(TableEditor, AWidthTheModelAdjustsIsShownBack)
{
    TfEdTable form;
    form.Ini(label);
    auto& width = Child<TZORSpinEditFloat>(form, "seWidth");
    // 150 is above what the model keeps; the model stores 100, and the spin box reloads to show
    // 100 too.
    width.SetValue(150);
    EXPECT_EQ(element->GetColumn(1)->Width, 100.0f);
    EXPECT_EQ(width.GetValue(), 100.0);
}

// A column's font that the list lacks (not installed here) shows as it stands, and going from
// column to column keeps it.
TEST_F(TableEditor, AFontTheListLacksIsShownAndKept)
{
    // Set before `Ini`, so the form reads a font the combo's list of Alpha and Beta does not
    // contain.
    element->GetColumn(1)->Line.FontName = QStringLiteral("Gamma");
    TfEdTable form;
    form.Ini(label);
    auto& font = Child<QComboBox>(form, "cBoxColFont");
    EXPECT_EQ(font.currentText(), QStringLiteral("Gamma"));
    // Moving to column 2 and back reloads the controls from column 1. The combo must still show
    // "Gamma" and must not write a listed font back into the model.
    List(form).setCurrentRow(1);
    List(form).setCurrentRow(0);
    EXPECT_EQ(font.currentText(), QStringLiteral("Gamma"));
    EXPECT_EQ(element->GetColumn(1)->Line.FontName, QStringLiteral("Gamma"));
}

TEST_F(TableEditor, ColumnsAreAddedDeletedAndMovedAtBothEnds)
{
    TfEdTable form;
    form.Ini(label);
    // The first line cannot go up, the last cannot go down.
    List(form).setCurrentRow(0);
    EXPECT_FALSE(Enabled(form, "SBUp"));
    EXPECT_TRUE(Enabled(form, "SBDown"));
    // Called directly although disabled: the handler itself leaves the order unchanged.
    form.SBUpClick();
    EXPECT_EQ(Headers(), (QStringList { "A", "B", "C" }));
    // A and B swap, and the selection follows the moved column to row 1.
    form.SBDownClick();
    EXPECT_EQ(Headers(), (QStringList { "B", "A", "C" }));
    EXPECT_EQ(Lines(form), Headers());
    EXPECT_EQ(List(form).currentRow(), 1);

    // Row 2 is "C". Moving it up gives B, C, A, while moving it down does nothing.
    List(form).setCurrentRow(2);
    EXPECT_FALSE(Enabled(form, "SBDown"));
    form.SBDownClick();
    EXPECT_EQ(Headers(), (QStringList { "B", "A", "C" }));
    form.SBUpClick();
    EXPECT_EQ(Headers(), (QStringList { "B", "C", "A" }));
    EXPECT_EQ(Lines(form), Headers());

    // Added at the end and selected, the header showing the name.
    dialogs.AnswerText(QStringLiteral("D"));
    form.butAddClick();
    EXPECT_EQ(Headers(), (QStringList { "B", "C", "A", "D" }));
    EXPECT_EQ(List(form).currentRow(), 3);
    EXPECT_EQ(Child<QLineEdit>(form, "edHeaderText").text(), QStringLiteral("D"));
    EXPECT_FALSE(Enabled(form, "SBDown"));
    EXPECT_TRUE(Enabled(form, "SBUp"));
    // A cancelled name adds nothing.
    dialogs.AnswerText(std::nullopt);
    form.butAddClick();
    EXPECT_EQ(element->GetColumnCount(), 4);

    // Deleting the last and the first; line 0 is selected after.
    form.butDeleteClick();
    EXPECT_EQ(Headers(), (QStringList { "B", "C", "A" }));
    EXPECT_EQ(List(form).currentRow(), 0);
    form.butDeleteClick();
    EXPECT_EQ(Headers(), (QStringList { "C", "A" }));
    EXPECT_EQ(Lines(form), Headers());
    // A table keeps one column.
    form.butDeleteClick();
    EXPECT_EQ(Headers(), (QStringList { "A" }));
    EXPECT_FALSE(Enabled(form, "butDelete"));
    EXPECT_FALSE(Enabled(form, "SBUp"));
    EXPECT_FALSE(Enabled(form, "SBDown"));
    // A direct call on the last column is refused too, so the table keeps one column.
    form.butDeleteClick();
    EXPECT_EQ(element->GetColumnCount(), 1);
}

TEST_F(TableEditor, ATableWithoutFieldsSaysSoAndHidesThePages)
{
    // Without a data set there are no fields to list.
    element->SetDataSet(QString());
    TfEdTable form;
    form.Ini(label);
    // The message opens over the editor: once the editor shows, not before.
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    form.show();
    // Lets queued events run, so the message the editor posts once it is shown is actually shown.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.Messages, QStringList { "No fields" });
    // The column pages are hidden, but the list still shows the three columns.
    EXPECT_TRUE(Child<QTabWidget>(form, "PColumns").isHidden());
    EXPECT_EQ(Lines(form), (QStringList { "A", "B", "C" }));
}

TEST_F(PolyEditor, AnEmptyPolyTextAsksForItsFirstItemAtOnce)
{
    // Queued before `Ini`, because `Ini` on an empty poly-text prompts for the first item right
    // away.
    dialogs.AnswerText(QStringLiteral("First"));
    TfEdPoly form;
    form.Ini(label);
    EXPECT_EQ(Texts(), QStringList { "First" });
    EXPECT_EQ(Lines(form), QStringList { "First" });
    // `Asked` records each prompt that was shown; this entry is the add-text prompt that `Ini`
    // opened.
    EXPECT_TRUE(dialogs.Asked.contains(QStringLiteral("text Add text")));
}

TEST_F(PolyEditor, EveryControlWritesItsMemberOfTheSelectedItem)
{
    using TAct = std::function<void(TfEdPoly&, TScriptedDialogs&)>;
    const auto click = [](const char* name) {
        return TAct([name](TfEdPoly& f, TScriptedDialogs&) { Child<QAbstractButton>(f, name).click(); });
    };
    const auto press = [](const char* name) {
        return TAct([name](TfEdPoly& f, TScriptedDialogs&) {
            QTest::keyClick(&Child<QCheckBox>(f, name), Qt::Key_Space);
        });
    };
    // Each case edits item 2 (" two "). Typing "z " after it keeps its spaces, giving " two z ".
    // Picking field index 1 sets the fill type to 1 and the fill name to "qty".
    const struct {
        const char* control;
        TAct act;
        std::function<QString(const TZORDataPoly&)> read;
        const char* expected;
    } cases[] = {
        { "edText",
            [](auto& f, auto&) { QTest::keyClicks(&Child<QLineEdit>(f, "edText"), QStringLiteral("z ")); },
            [](auto& i) { return i.Text; }, " two z " },
        { "CBoxFields", [](auto& f, auto&) { Child<QComboBox>(f, "CBoxFields").setCurrentIndex(1); },
            [](auto& i) { return Number(i.FillType) + '|' + i.FillName; }, "1|qty" },
        { "edFormat",
            [](auto& f, auto&) { QTest::keyClicks(&Child<QLineEdit>(f, "edFormat"), QStringLiteral("000")); },
            [](auto& i) { return i.Format; }, "000" },
        { "cBoxColFont",
            [](auto& f, auto&) {
                auto& box = Child<QComboBox>(f, "cBoxColFont");
                box.setCurrentIndex(box.findText(QStringLiteral("Beta")));
            },
            [](auto& i) { return i.FontName; }, "Beta" },
        { "seColFontHeight",
            [](auto& f, auto&) { Child<TZORSpinEditFloat>(f, "seColFontHeight").SetValue(7); },
            [](auto& i) { return Number(i.FontHeight); }, "7" },
        { "SBColBold", click("SBColBold"), [](auto& i) { return Flag(i.Bold); }, "1" },
        { "SBColItalic", click("SBColItalic"), [](auto& i) { return Flag(i.Italic); }, "1" },
        { "SBColUnderline", click("SBColUnderline"), [](auto& i) { return Flag(i.Underline); }, "1" },
        { "ShColFontColor",
            [](auto& f, auto& d) {
                d.AnswerColour(QColor(0x12, 0x34, 0x56));
                QTest::mouseClick(&Child<TZORColorSwatch>(f, "ShColFontColor"), Qt::LeftButton);
            },
            [](auto& i) { return Colour(i.FontColor); }, "ff123456" },
        { "edIA",
            [](auto& f, auto&) { QTest::keyClicks(&Child<QLineEdit>(f, "edIA"), QStringLiteral("01")); },
            [](auto& i) { return i.IA; }, "01" },
        { "ckAddParenthesis", press("ckAddParenthesis"), [](auto& i) { return Flag(i.AddPar); }, "1" },
        { "ShColColor",
            [](auto& f, auto& d) {
                // A second colour, different from the font colour's, so the two swatches cannot be
                // mixed up.
                d.AnswerColour(QColor(0x65, 0x43, 0x21));
                QTest::mouseClick(&Child<TZORColorSwatch>(f, "ShColColor"), Qt::LeftButton);
            },
            [](auto& i) { return Colour(i.BackColor); }, "ff654321" },
        { "ckFill", press("ckFill"), [](auto& i) { return Flag(i.FillBack); }, "1" },
    };
    // The middle text has spaces on both sides, to show the editor stores the text untrimmed.
    Hold({ "one", " two ", "three" });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        {
            TfEdPoly form;
            form.Ini(label);
            // Row 1 is the second item, " two ".
            List(form).setCurrentRow(1);
            c.act(form, dialogs);
            EXPECT_EQ(c.read(*element->GetItem(2)), QString::fromLatin1(c.expected));
            EXPECT_EQ(element->GetItem(1)->Text, QStringLiteral("one"));
        }
        EXPECT_TRUE(label.Undo());
        element = dynamic_cast<TZORBasePoly*>(label.GetSelection(1));
        ASSERT_NE(element, nullptr);
        // Undo restores all three texts, including the spaces of " two ".
        EXPECT_EQ(Texts(), (QStringList { "one", " two ", "three" }));
        Reset();
    }
}

TEST_F(PolyEditor, TheListLineFollowsTheTrimmedTextAndClearEmptiesTheField)
{
    Hold({ "one", "two" });
    TfEdPoly form;
    form.Ini(label);
    // The two typed spaces reach the model as "one  ", but the list line shows the text trimmed,
    // so it stays "one".
    QTest::keyClicks(&Child<QLineEdit>(form, "edText"), QStringLiteral("  "));
    EXPECT_EQ(element->GetItem(1)->Text, QStringLiteral("one  "));
    EXPECT_EQ(Lines(form), (QStringList { "one", "two" }));

    auto& fields = Child<QComboBox>(form, "CBoxFields");
    fields.setCurrentIndex(0);
    EXPECT_EQ(element->GetItem(1)->FillName, QStringLiteral("name"));
    // When the context menu pops up, the scripted answer picks its "menuClear" action.
    dialogs.AnswerPopup([](QMenu& menu) { return &Child<QAction>(menu, "menuClear"); });
    // Emitting the signal directly stands in for a right-click at (2, 2).
    emit fields.customContextMenuRequested(QPoint(2, 2));
    // Clear empties the combo (index -1) and resets both the fill name and the fill type of the
    // item.
    EXPECT_EQ(fields.currentIndex(), -1);
    EXPECT_EQ(element->GetItem(1)->FillName, QString());
    EXPECT_EQ(element->GetItem(1)->FillType, 0);
}

TEST_F(PolyEditor, ItemsAreAddedDeletedAndMovedAtBothEnds)
{
    Hold({ "a", "b", "c" });
    TfEdPoly form;
    form.Ini(label);
    List(form).setCurrentRow(0);
    EXPECT_FALSE(Enabled(form, "SBUp"));
    // "a" and "b" swap. Row 2 is then "c"; moving it up gives b, c, a, and the text box follows
    // it.
    form.SBDownClick();
    EXPECT_EQ(Texts(), (QStringList { "b", "a", "c" }));
    List(form).setCurrentRow(2);
    EXPECT_FALSE(Enabled(form, "SBDown"));
    form.SBUpClick();
    EXPECT_EQ(Texts(), (QStringList { "b", "c", "a" }));
    EXPECT_EQ(Lines(form), Texts());
    EXPECT_EQ(Child<QLineEdit>(form, "edText").text(), QStringLiteral("c"));

    dialogs.AnswerText(QStringLiteral("d"));
    // "d" is appended and selected at row 3.
    form.butAddClick();
    EXPECT_EQ(Texts(), (QStringList { "b", "c", "a", "d" }));
    EXPECT_EQ(List(form).currentRow(), 3);

    // The first delete removes "d" and selects row 0, so the second removes "b".
    form.butDeleteClick();
    form.butDeleteClick();
    EXPECT_EQ(Texts(), (QStringList { "c", "a" }));
    // Unlike a table, a poly-text may lose every item. With none left, the list is empty and the
    // delete and move buttons are disabled.
    form.butDeleteClick();
    form.butDeleteClick();
    EXPECT_EQ(element->GetItemCount(), 0);
    EXPECT_EQ(List(form).count(), 0);
    EXPECT_FALSE(Enabled(form, "SBUp"));
    EXPECT_FALSE(Enabled(form, "SBDown"));
    EXPECT_FALSE(Enabled(form, "butDelete"));
}

// Several edits while the editor is open are one step of the label's history.
TEST_F(PolyEditor, TheWholeSessionIsOneUndoStep)
{
    Hold({ "a", "b" });
    {
        TfEdPoly form;
        form.Ini(label);
        // "c" is added at the end and selected, so "Bold" applies to it and `SBUpClick` moves it
        // above "b".
        dialogs.AnswerText(QStringLiteral("c"));
        form.butAddClick();
        Child<QAbstractButton>(form, "SBColBold").click();
        form.SBUpClick();
        // Closing the dialog as accepted ends the session. The block then destroys the form.
        form.done(QDialog::Accepted);
    }
    EXPECT_EQ(Texts(), (QStringList { "a", "c", "b" }));
    // One undo takes back the add, the bold and the move together. `CanUndo` then being false
    // shows there was only that one step.
    EXPECT_TRUE(label.Undo());
    element = dynamic_cast<TZORBasePoly*>(label.GetSelection(1));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(Texts(), (QStringList { "a", "b" }));
    EXPECT_FALSE(element->GetItem(2)->Bold);
    EXPECT_FALSE(label.CanUndo());
}

namespace {

// The text a control of the form shows: a caption, a button's or a page's text.
QString Shown(QWidget& form, const char* name)
{
    // Labels are tried first, then buttons, since both are widgets too. Any other widget found is
    // taken as a page of "PColumns".
    if (auto* label = form.findChild<QLabel*>(QString::fromLatin1(name)))
        return label->text();
    if (auto* button = form.findChild<QAbstractButton*>(QString::fromLatin1(name)))
        return button->text();
    if (auto* page = form.findChild<QWidget*>(QString::fromLatin1(name))) {
        auto& tabs = Child<QTabWidget>(form, "PColumns");
        // For a widget that is not one of its pages, `indexOf` returns -1, and `tabText` of -1
        // gives an empty string, which fails the comparison.
        return tabs.tabText(tabs.indexOf(page));
    }
    // A non-fatal failure, so the remaining captions are still checked.
    ADD_FAILURE() << "no control " << name;
    return {};
}

// A control's object name and the caption it should show, written in UTF-8.
struct TCaption {
    const char* control;
    const char* text;
};

void ExpectCaptions(QWidget& form, std::initializer_list<TCaption> captions)
{
    for (const TCaption& c : captions)
        EXPECT_EQ(Shown(form, c.control), QString::fromUtf8(c.text)) << c.control;
    // No caption is left without a text, nor shows a key the catalogue does not know.
    for (QLabel* label : form.findChildren<QLabel*>()) {
        // The match ignores case, so "LabHFontHeight" and "LabFFHeight" are checked as well. Only
        // the names' captions are checked for being non-empty, not for their wording.
        if (label->objectName().startsWith(QLatin1String("lab"), Qt::CaseInsensitive)) {
            EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
        }
    }
}

} // namespace

// Every caption, page and aggregate of the table editor reads from the catalogue; the footer's
// font, colour and height keep their own captions.
TEST_F(TableEditor, EveryCaptionComesFromTheCatalogue)
{
    TfEdTable form;
    form.Ini(label);
    // Trimmed, so spacing around the catalogue's title does not matter.
    EXPECT_EQ(form.windowTitle().trimmed(), QStringLiteral("Table"));
    // The three "Fill" check boxes, and the repeated "Font", "Color" and "Height" captions across
    // the pages, are looked up each by its own control.
    ExpectCaptions(form,
        { { "TabColumn", "Column" }, { "TabHeader", "Header" }, { "TabFooter", "Footer" },
            { "butAdd", "Add" }, { "butDelete", "Delete" }, { "ckFillCol", "Fill" }, { "ckHeadFill", "Fill" },
            { "ckFootFill", "Fill" }, { "ckWrapText", "Wrap text" }, { "ckFixed", "Fixed" },
            { "CBVisibleHead", "Visible" }, { "labColField", "Field" }, { "labColWidth", "Width (%)" },
            { "labColFormat", "Format" }, { "labFootFormat", "Format" }, { "labHeadText", "Title" },
            { "labColFont", "Font" }, { "labHeadFont", "Font" }, { "labFootFont", "Font" },
            { "labColFontHeight", "Font height" }, { "LabHFontHeight", "Font height" },
            { "LabFFHeight", "Font height" }, { "labColFontColor", "Color" }, { "labHeadColFont", "Color" },
            { "labFootColor", "Color" }, { "labColHeight", "Height" }, { "labHeightHead", "Height" },
            { "labFootHeight", "Height" }, { "labColInterline", "Line spacing" },
            { "labHeadInterline", "Line spacing" }, { "RGCalc0", "None" }, { "RGCalc1", "Count" },
            { "RGCalc2", "Minimum" }, { "RGCalc3", "Maximum" }, { "RGCalc4", "Sum" }, { "RGCalc5", "Mean" },
            { "RGCalc6", "Median" }, { "RGCalc7", "Variance" }, { "RGCalc8", "Standard deviation" } });
}

TEST_F(PolyEditor, EveryCaptionComesFromTheCatalogue)
{
    Hold({ "one" });
    TfEdPoly form;
    form.Ini(label);
    EXPECT_EQ(form.windowTitle().trimmed(), QStringLiteral("Poly text"));
    ExpectCaptions(form,
        { { "butAdd", "Add" }, { "butDelete", "Delete" }, { "labText", "Text" }, { "labField", "Field" },
            { "labFormat", "Format" }, { "labFont", "Font" }, { "labFontHeight", "Font height" },
            { "labFontColor", "Color" }, { "labIA", "IA" }, { "ckAddParenthesis", "Add parentheses" },
            { "ckFill", "Fill" } });
    // The Clear entry of the field combo's context menu is an action found among the form's
    // children.
    EXPECT_EQ(Child<QAction>(form, "menuClear").text(), QStringLiteral("Clear"));
}
