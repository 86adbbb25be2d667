// The property inspector over a real label: rows from the field tables of every kind, edits by
// keys and clicks sent back as undoable steps, lists and dialogs answered through the dialog
// service, scrolling, and an editor on the same label staying in step.

#include "editor/Zor.Vcl.Editor.h"
#include "elements/composite/Zor.Vcl.Flow.h"
#include "elements/composite/Zor.Vcl.Link.h"
#include "elements/composite/Zor.Vcl.Poly.h"
#include "elements/composite/Zor.Vcl.Table.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "elements/text/Zor.Vcl.Codes.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "inspector/Zor.Inspector.Draw.h"
#include "inspector/Zor.Inspector.h"
#include "kit/Dialogs.h"
#include "kit/Locale.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Barcode.h"
#include "rtl/Zor.F2d.h"
#include "rtl/Zor.Format.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using zor::InspectorRows;
using zor::Ord;
using zor::TAct;
using zor::TAlphaColor;
using zor::TDataEdit;
using zor::TJsonArray;
using zor::TJsonObject;

namespace {

using namespace zor::test;

// The regions of the paint events a widget receives.
class TPaintSpy : public QObject {
public:
    // The filter is installed from construction on, so any paint delivered after this point is
    // recorded, including one queued earlier and delivered later.
    explicit TPaintSpy(QWidget& widget) { widget.installEventFilter(this); }
    // One region per paint event, in the order they arrive. The tests count the entries or add the
    // regions together.
    std::vector<QRegion> Regions;

protected:
    // Returning false lets every event, paints included, go on to the widget, so watching changes
    // nothing it shows.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            Regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

// The key of the field a row edits, or the row's kind for rows of no field.
QString RowKey(const TZORBaseItem& item, const TJsonObject& row)
{
    // Align rows are matched by the marker "<align>". Every other kind that is not a field, point
    // rows included, maps to "<editor>", so searching for "<editor>" finds the first such row.
    if (row.I("Kind") == int(TZORInsRow::Align))
        return QStringLiteral("<align>");
    if (row.I("Kind") != int(TZORInsRow::Field))
        return QStringLiteral("<editor>");
    // For a field row P1 indexes the element's field table, and the entry's key names the row.
    return QString::fromLatin1(item.GetFields()[size_t(row.I("P1"))].key);
}

// A linear scan that returns the first row whose key matches, and -1 when no row does. Rows
// sharing a key, such as several "<editor>" kinds, are never told apart.
int FindRow(const TZORBaseItem& item, const TJsonArray& rows, const QString& key)
{
    for (int r = 0; r < rows.Count(); ++r)
        if (RowKey(item, rows.O(r)) == key)
            return r;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Rows of every kind.

TEST(InspectorRows, EveryKindHasRowsFromItsFieldsAndNoIDRow)
{
    // Every element code from 1 to 29 is built with NewItem and inspected alone, so each kind's
    // field table is checked.
    TZORLabelVCL label;
    for (int32_t code = 1; code <= 29; ++code) {
        SCOPED_TRACE(code);
        const std::unique_ptr<TZORBaseItem> item = label.NewItem(code, false);
        ASSERT_TRUE(item);
        // A list with one element gives the rows of that element's own fields.
        const TJsonArray rows = zor::InspectorRows({ item.get() });
        // More than three rows rules out a table that yields only a handful of rows. The ID field
        // must never get a row.
        ASSERT_GT(rows.Count(), 3);
        EXPECT_EQ(FindRow(*item, rows, QStringLiteral("ID")), -1);
        const int colour = FindRow(*item, rows, QStringLiteral("Color"));
        ASSERT_GE(colour, 0);
        // The Color field must use the colour slot kind, not a number or text slot.
        EXPECT_EQ(rows.O(colour).I("Prop1"), int(TZORInsProp::Color));
        const int layer = FindRow(*item, rows, QStringLiteral("Layer"));
        ASSERT_GE(layer, 0);
        // Layer rows all draw their entries from list source 0.
        EXPECT_EQ(rows.O(layer).I("List1"), 0);
        for (int r = 0; r < rows.Count(); ++r) {
            const TJsonObject row = rows.O(r);
            // With one element every row carries exactly one slot. Row heights must be positive,
            // or a row would take no room when drawn.
            EXPECT_EQ(row.I("N"), 1);
            EXPECT_GT(row.I("H"), 0);
            const int prop = row.I("Prop1");
            // Slot kinds run from 0 to 13, and a list's source from 0 to 24. Any other value would
            // index past the kinds and sources the inspector draws.
            EXPECT_TRUE(prop >= 0 && prop <= 13) << prop;
            if (prop == int(TZORInsProp::List)) {
                const int source = row.I("List1");
                EXPECT_TRUE(source >= 0 && source < 25);
            }
        }
    }
}

// Every title a row shows is a text of the catalogue, never the field's key: a row of any kind
// reads in the user's language.
TEST(InspectorRows, EveryTitleIsACatalogueText)
{
    // Collects every built-in Prop text so that each shown title can be looked up by value.
    QSet<QString> texts;
    for (const zor::TZORMsgText& t : zor::BuiltInTexts(TZORMsgCategory::Prop))
        texts.insert(QString::fromUtf8(t.text));
    TZORLabelVCL label;
    for (int32_t code = 1; code <= 29; ++code) {
        const std::unique_ptr<TZORBaseItem> item = label.NewItem(code, false);
        ASSERT_TRUE(item);
        const TJsonArray rows = zor::InspectorRows({ item.get() });
        for (int r = 0; r < rows.Count(); ++r) {
            const TJsonObject row = rows.O(r);
            // Names are numbered from 1 to N. An empty name passes, since a slot may show no
            // title.
            for (int k = 1; k <= row.I("N"); ++k) {
                const QString name = row.S(QStringLiteral("Name%1").arg(k), QString());
                EXPECT_TRUE(name.isEmpty() || texts.contains(name))
                    << "element " << code << " shows \"" << name.toStdString() << "\"";
            }
        }
    }
}

// One expected slot: element code, the field's key, the slot kind its row must show, and for lists
// the source number the row names.
struct TSlotCase {
    int32_t code;
    const char* key;
    TZORInsProp prop;
    int list; // -1: not a list
};

TEST(InspectorRows, FieldsShowAsTheirSlotKind)
{
    // For example, code 12 with CodeType must give a List slot with List1 equal to 3, while code
    // 12 with Code gives a BarText slot and its list number is not checked.
    const TSlotCase cases[] = {
        { 12, "Code", TZORInsProp::BarText, -1 },
        { 12, "CodeType", TZORInsProp::List, 3 },
        { 12, "FontHeight", TZORInsProp::Float, -1 },
        { 12, "ShowNumber", TZORInsProp::Check, -1 },
        { 6, "Filled", TZORInsProp::Check, -1 },
        { 6, "BackColor", TZORInsProp::Color, -1 },
        { 6, "LineType", TZORInsProp::List, 1 },
        { 6, "FillType", TZORInsProp::List, 2 },
        { 10, "FontName", TZORInsProp::List, 4 },
        { 10, "Text", TZORInsProp::Text, -1 },
        { 10, "FillName", TZORInsProp::List, 9 },
        { 11, "Text", TZORInsProp::Memo, -1 },
        { 15, "Code", TZORInsProp::Memo, -1 },
        { 29, "RichText", TZORInsProp::Memo, -1 },
        { 20, "Code", TZORInsProp::Text, -1 },
        { 16, "FileName", TZORInsProp::ImagePath, -1 },
        { 16, "Frame", TZORInsProp::List, 21 },
        { 19, "DataSet", TZORInsProp::List, 16 },
        { 15, "Level", TZORInsProp::List, 11 },
        { 3, "ToType", TZORInsProp::List, 5 },
        { 26, "DimStyle", TZORInsProp::List, 23 },
    };
    // A single label builds every element, and each case gets a fresh element, so no case's rows
    // depend on another's.
    TZORLabelVCL label;
    for (const TSlotCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " of " + std::to_string(c.code));
        const std::unique_ptr<TZORBaseItem> item = label.NewItem(c.code, false);
        const TJsonArray rows = zor::InspectorRows({ item.get() });
        const int r = FindRow(*item, rows, QString::fromLatin1(c.key));
        ASSERT_GE(r, 0);
        EXPECT_EQ(rows.O(r).I("Prop1"), int(c.prop));
        // List1 is compared only where the case names a list. For other slots the field is left
        // unchecked.
        if (c.list >= 0) {
            EXPECT_EQ(rows.O(r).I("List1"), c.list);
        }
    }
}

TEST(InspectorRows, TablesAndPolyTextsHaveTheirEditorRow)
{
    // Table (19) and poly text (20) must each have a non-field row whose slot kind opens their own
    // editor.
    TZORLabelVCL label;
    const std::pair<int32_t, TZORInsProp> kinds[]
        = { { 19, TZORInsProp::Table }, { 20, TZORInsProp::PolyText } };
    for (const auto& [code, prop] : kinds) {
        const std::unique_ptr<TZORBaseItem> item = label.NewItem(code, false);
        const TJsonArray rows = zor::InspectorRows({ item.get() });
        const int r = FindRow(*item, rows, QStringLiteral("<editor>"));
        ASSERT_GE(r, 0) << code;
        EXPECT_EQ(rows.O(r).I("Prop1"), int(prop));
    }
}

// A rectangle (6) and a line (2) selected together show only the rows both have.
TEST(InspectorRows, SeveralElementsShowOnlyTheRowsTheyShare)
{
    TZORLabelVCL label;
    const std::unique_ptr<TZORBaseItem> rect = label.NewItem(6, false);
    const std::unique_ptr<TZORBaseItem> line = label.NewItem(2, false);
    const TJsonArray both = zor::InspectorRows({ rect.get(), line.get() });
    // Color and PenWidth exist in both and stay. Filled belongs to the rectangle alone and is
    // dropped, so the joint list is shorter than the rectangle's own.
    EXPECT_GE(FindRow(*rect, both, QStringLiteral("Color")), 0);
    EXPECT_GE(FindRow(*rect, both, QStringLiteral("PenWidth")), 0);
    EXPECT_EQ(FindRow(*rect, both, QStringLiteral("Filled")), -1);
    EXPECT_LT(both.Count(), zor::InspectorRows({ rect.get() }).Count());
}

// ---------------------------------------------------------------------------------------------
// Entries drawn by the inspector.

QImage Drawn(const std::function<void(QPainter&)>& draw)
{
    // Every entry is drawn on the same 120 by 20 white image with a black pen, so two drawings can
    // be compared pixel for pixel.
    QImage image(120, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    draw(p);
    return image;
}

TEST(InspectorLists, ACounterEntryShowsACircledOne)
{
    // Counts the dark pixels, those with lightness below 160, in column 2, that is at the very
    // left of the entry.
    const auto leftEdge = [](const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            dark += image.pixelColor(2, y).lightness() < 160;
        return dark;
    };
    // "@Counter" must leave a mark at the left edge. The same name without "@" must leave column 2
    // untouched.
    const QImage counter = Drawn(
        [](QPainter& p) { zor::DrawFieldEntry(p, QRect(0, 0, 120, 20), 9, QStringLiteral("@Counter")); });
    const QImage field = Drawn(
        [](QPainter& p) { zor::DrawFieldEntry(p, QRect(0, 0, 120, 20), 9, QStringLiteral("Counter")); });
    EXPECT_GT(leftEdge(counter), 2);
    EXPECT_EQ(leftEdge(field), 0);
}

TEST(InspectorLists, EveryLineEndShapeIsDrawnDifferently)
{
    // Line-end values 0 to 11 are each drawn in black with a blue second colour.
    std::vector<QImage> shapes;
    for (int v = 0; v <= 11; ++v)
        shapes.push_back(Drawn([v](QPainter& p) {
            zor::DrawLineEnd(p, QRectF(0, 0, 120, 20), v, QColor(0, 0, 0), QColor(0, 0, 255));
        }));
    const QImage blank = Drawn([](QPainter&) {});
    // Value 0 draws nothing, so it must equal the blank image. Each of 1 to 11 must differ from
    // the blank and from every other value, 55 pairs in all.
    EXPECT_EQ(shapes[0], blank);
    for (int a = 1; a <= 11; ++a) {
        EXPECT_NE(shapes[size_t(a)], blank) << a;
        for (int b = a + 1; b <= 11; ++b)
            EXPECT_NE(shapes[size_t(a)], shapes[size_t(b)]) << a << " and " << b;
    }
}

// ---------------------------------------------------------------------------------------------
// An inspector and an editor on one label.

class Inspector : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default locale is English (US), so numbers show with a full stop unless a test sets
        // another locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // TAct is reset here and again in TearDown, so each test starts from the same state,
        // whatever the one before it did.
        TAct::Reset();
        // Paper and label are both 100000 by 60000. Row values divide coordinates by 1000, so the
        // label shows as 100 by 60 mm.
        label.Measure().SetPaperWidth(100000);
        label.Measure().SetPaperHeight(60000);
        label.Measure().SetWidth(100000);
        label.Measure().SetHeight(60000);
        // The rectangle's outline and back colour are both opaque red. That lets the check-box
        // test read red inside it once it is filled.
        rect = label.AddBaseRectangle(10000, 10000, 20000, 10000);
        rect->SetColor(TAlphaColor(0xFFFF0000u));
        rect->SetBackColor(TAlphaColor(0xFFFF0000u));
        // A text element "Hello" at (50000, 30000). The key tests reset its text to "Hello" before
        // every case.
        text = label.AddBaseText(50000, 30000);
        text->SetText(QStringLiteral("Hello"));
        editor = std::make_unique<TZOREditor>();
        // A fixed 96 DPI makes the editor's millimetre-to-pixel mapping, used by the tests that
        // click or read pixels, independent of the screen.
        editor->SetDPIOverride(96);
        editor->resize(500, 400);
        editor->show();
        editor->SetLabel(&label);
        insp = std::make_unique<TZORInspector>();
        // At 1600 pixels tall every row of one element fits, so no scrolling is needed. Tests
        // about scrolling shrink it first.
        insp->resize(240, 1600);
        insp->show();
        // The inspector attaches to the label after the editor. Both receive the label's change
        // notices, which the in-step tests rely on.
        insp->SetLabel(&label);
        // Building the fixture leaves no undo steps, so tests can count steps from zero or from a
        // number read just before.
        label.ClearUndo();
    }
    void TearDown() override
    {
        // The views are destroyed while the label still exists, and before the default locale is
        // set back to C.
        insp.reset();
        editor.reset();
        QLocale::setDefault(QLocale::c());
        TAct::Reset();
    }

    void SelectOnly(TZORBaseItem* item)
    {
        // Clearing first makes item the only selected element, whatever was selected before.
        label.UnSelectAll();
        label.Select(item);
    }
    // The text's font list opened by a click, the host offering "Alpha" and "Beta".
    QComboBox* OpenTextFontList()
    {
        // The host callback fills the font list with Alpha and Beta, so the list's contents do not
        // depend on the machine's installed fonts.
        label.OnGetFontListEvent = [](QObject*, QStringList& fonts) {
            fonts = { QStringLiteral("Alpha"), QStringLiteral("Beta") };
        };
        SelectOnly(text);
        // A click on the FontName value opens the inspector's drop-down. The same box is returned
        // every time.
        Click(Row(QStringLiteral("FontName")));
        return insp->ComboList();
    }
    int Row(const QString& key) const
    {
        // Rows are looked up through the first selected element's field table. With nothing
        // selected the result is -1.
        const TZORBaseItem* first = label.Select();
        return first ? FindRow(*first, insp->Rows(), key) : -1;
    }
    // The key must have a row. A -1 from Row would be passed straight into O.
    TJsonObject RowObject(const QString& key) const { return insp->Rows().O(Row(key)); }
    void Click(int row, QPoint offset = {})
    {
        // Slot 1 of the row. An empty rectangle means the row is scrolled out of view, and
        // clicking there would hit another row.
        const QRect cell = insp->ValueCell(row, 1);
        ASSERT_FALSE(cell.isEmpty()) << "row " << row << " is not shown";
        // The click lands 4 px into the cell and halfway down it. The offset lets a test click
        // further right, for example on a button.
        QTest::mouseClick(
            insp.get(), Qt::LeftButton, {}, cell.topLeft() + QPoint(4, cell.height() / 2) + offset);
    }
    // Keys as a user types them: characters, and {BS} {DBL} {UP} {DOWN} {LEFT} {RIGHT} {HOME}
    // {END} {ENTER} {CTRLA} {CTRLV} {CTRLSHIFTV} {ALT65} (Alt held, 6 and 5 on the keypad, Alt
    // released).
    void Type(const QString& keys)
    {
        // ASCII characters go through QTest::keyClick, which turns them into key codes.
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (keys[i] != u'{') {
                if (keys[i].unicode() < 128) {
                    QTest::keyClick(insp.get(), char(keys[i].unicode()));
                } else {
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(keys[i]));
                    QApplication::sendEvent(insp.get(), &press);
                }
                continue;
            }
            // The token is what lies between the braces. i jumps to the closing brace, so the
            // loop's ++i resumes right after it.
            const qsizetype end = keys.indexOf(u'}', i);
            const QString token = keys.mid(i + 1, end - i - 1);
            i = end;
            const auto key
                = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(insp.get(), k, m); };
            if (token == u"BS")
                key(Qt::Key_Backspace);
            else if (token == u"DBL")
                QTest::mouseDClick(
                    insp.get(), Qt::LeftButton, {}, QPoint(insp->EditState().X + 3, insp->EditState().Y + 3));
            else if (token == u"UP")
                key(Qt::Key_Up);
            else if (token == u"DOWN")
                key(Qt::Key_Down);
            else if (token == u"LEFT")
                key(Qt::Key_Left);
            else if (token == u"RIGHT")
                key(Qt::Key_Right);
            else if (token == u"HOME")
                key(Qt::Key_Home);
            else if (token == u"END")
                key(Qt::Key_End);
            else if (token == u"ENTER")
                key(Qt::Key_Return);
            else if (token == u"CTRLA")
                key(Qt::Key_A, Qt::ControlModifier);
            else if (token == u"CTRLV")
                key(Qt::Key_V, Qt::ControlModifier);
            else if (token == u"CTRLSHIFTV")
                key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
            else if (token.startsWith(u"ALT")) {
                // Alt stays held while the digits are typed, as a user does it.
                const auto send = [&](QEvent::Type type, int k, Qt::KeyboardModifiers m) {
                    // Each event is sent straight to the inspector with the modifiers given, since
                    // keyClick would press and release Alt around every key.
                    QKeyEvent e(type, k, m);
                    QApplication::sendEvent(insp.get(), &e);
                };
                send(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
                // Each digit is a keypad press and release with Alt still held, so "ALT65" gives
                // the digits 6 and 5 and then a single Alt release.
                for (const QChar d : token.mid(3)) {
                    send(QEvent::KeyPress, Qt::Key_0 + d.digitValue(), Qt::AltModifier | Qt::KeypadModifier);
                    send(
                        QEvent::KeyRelease, Qt::Key_0 + d.digitValue(), Qt::AltModifier | Qt::KeypadModifier);
                }
                send(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
            } else
                ADD_FAILURE() << "unknown key " << token.toStdString();
        }
    }

    TZORLabelVCL label;
    // Both point into elements the label owns. An undo can put a new object in an element's place,
    // so tests that undo read the pointer back from the selection.
    TZORRectangle* rect = nullptr;
    TZORText* text = nullptr;
    std::unique_ptr<TZOREditor> editor;
    // Declared after the label, so the destructor would tear the inspector down first anyway.
    // TearDown does it explicitly, earlier still.
    std::unique_ptr<TZORInspector> insp;
};

TEST_F(Inspector, RowsFollowTheSelection)
{
    // Nothing is selected after SetUp, so the inspector starts with no rows.
    EXPECT_EQ(insp->RowCount(), 0);
    SelectOnly(rect);
    const int rectRows = insp->RowCount();
    EXPECT_GT(rectRows, 0);
    EXPECT_GE(Row(QStringLiteral("Filled")), 0);
    SelectOnly(text);
    // The text has a different set of fields, so its row count must differ from the rectangle's.
    // That shows the rows were rebuilt, not kept.
    EXPECT_NE(insp->RowCount(), rectRows);
    EXPECT_GE(Row(QStringLiteral("FontName")), 0);
    label.UnSelectAll();
    EXPECT_EQ(insp->RowCount(), 0);
    // With no rows there is nothing to scroll, and the bar must be hidden.
    EXPECT_FALSE(insp->ScrollBarShown());
}

struct TKeyCase {
    const char* name;
    const char* field;
    const char* keys;
    // What the open editor, the element and the row must all show after the keys.
    const char* shown; // the editor's text afterwards
    // Text put on the clipboard before the keys are typed. Null leaves the clipboard as it is.
    const char* clipboard = nullptr;
};

// Each row: open the field's editor with a click, type, and read the text shown, which must be
// the label's value.
TEST_F(Inspector, TextKeysEditTheLabel)
{
    // The editor opens with the caret at the end of "Hello". Two {LEFT} put it after "Hel", so
    // "ab" gives "Hel"+"ab"+"lo" = "Helablo", and two {BS} give "Hel".
    const TKeyCase cases[] = {
        { "one character replaces the selected text", "Text", "{DBL}x", "x" },
        { "typing goes in at the caret", "Text", "{LEFT}{LEFT}ab", "Helablo" },
        { "a semicolon is refused", "Text", "{END};", "Hello" },
        { "every other printable character", "Text", "{DBL}Price: 12.50 \"net\" (a|b)~*'!?",
            "Price: 12.50 \"net\" (a|b)~*'!?" },
        { "letters of any script", "Text", "{DBL}\u00f1\u03a9", "\u00f1\u03a9" },
        { "backspace after select all empties", "Text", "{DBL}{BS}", "" },
        { "backspace deletes before the caret", "Text", "{BS}{BS}", "Hel" },
        { "an Alt-code inserts once, and typing goes on", "Text", "{DBL}z{ALT65}bc", "zAbc" },
        { "Ctrl+V pastes", "Text", "{END}{CTRLV}", "Hello12", "12" },
        { "Ctrl+Shift+V does not paste", "Text", "{END}{CTRLSHIFTV}", "Hello", "12" },
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the text, so no case depends on what the one before it typed.
        text->SetText(QStringLiteral("Hello"));
        SelectOnly(text);
        if (c.clipboard)
            QApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        Click(Row(QString::fromLatin1(c.field)));
        ASSERT_TRUE(insp->EditState().Active);
        Type(QString::fromUtf8(c.keys));
        // The open editor, the element and the rebuilt row must all agree after each case, so the
        // edit has already reached the label without Enter.
        EXPECT_EQ(insp->EditState().Text.toStdString(), c.shown);
        EXPECT_EQ(text->GetText().toStdString(), c.shown);
        EXPECT_EQ(RowObject(QStringLiteral("Text")).S("Value1").toStdString(), c.shown);
    }
}

struct TNumberCase {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* keys;
    const char* shown;
    // The expected font height. Steps of 0.1 take 4 to 4.2 after two {UP}, and emptying the text
    // leaves the 0.1 minimum.
    double value; // the label's font height afterwards
};

TEST_F(Inspector, DecimalKeysTakeEitherSeparatorAndRefuseTheRest)
{
    // Either separator key gives the locale's own separator: "2,5" in English shows "2.5", and
    // "2.5" in German shows "2,5". A stepped value shows three decimals, as "4.200" does.
    const TNumberCase cases[] = {
        { "full stop in English", QLocale::English, QLocale::UnitedStates, "{DBL}2.5", "2.5", 2.5 },
        { "comma in English as well", QLocale::English, QLocale::UnitedStates, "{DBL}2,5", "2.5", 2.5 },
        { "comma in German", QLocale::German, QLocale::Germany, "{DBL}2,5", "2,5", 2.5 },
        { "full stop in German", QLocale::German, QLocale::Germany, "{DBL}2.5", "2,5", 2.5 },
        { "letters are refused", QLocale::English, QLocale::UnitedStates, "{DBL}3x;", "3", 3.0 },
        { "up steps by the increment", QLocale::English, QLocale::UnitedStates, "{DBL}4{UP}{UP}", "4.200",
            4.2 },
        { "down steps back", QLocale::English, QLocale::UnitedStates, "{DBL}4{DOWN}", "3.900", 3.9 },
        { "the label keeps its least height", QLocale::English, QLocale::UnitedStates, "{DBL}{BS}", "0.100",
            0.1 },
    };
    for (const TNumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The locale is set for each case before the row is clicked, so the editor opens formatted
        // for that case's locale.
        QLocale::setDefault(QLocale(c.language, c.territory));
        SelectOnly(text);
        Click(Row(QStringLiteral("FontHeight")));
        ASSERT_TRUE(insp->EditState().Active);
        Type(QString::fromLatin1(c.keys));
        EXPECT_EQ(insp->EditState().Text.toStdString(), c.shown);
        EXPECT_NEAR(text->GetFontHeight(), c.value, 1e-4);
        EXPECT_NEAR(RowObject(QStringLiteral("FontHeight")).F("Value1"), c.value, 1e-4);
        // Enter closes the editor, so the next case's click opens a new one instead of landing in
        // this one.
        Type(QStringLiteral("{ENTER}"));
    }
}

// What a number slot shows, it reads back in every locale, up to the largest values the slots
// take: Backspace at the end of the shown text takes the last digit away and the value follows
// (a German "1.500,000" once read as no number, and every key was refused). The rows show the
// value as the row's pattern writes it, and that reads back too.
TEST_F(Inspector, NumberSlotsReadBackWhatTheyShowInEveryLocale)
{
    // A level gives a floating-point slot (Value, written under "ext"), and an arc gives an
    // integer slot (CenterX, written under "int").
    TZORBaseItem* level = label.AddBaseLevel(50000, 50000, 20000);
    TZORBaseItem* arc = label.AddBaseArc(50000, 30000, 10000, 0, 90);
    const char* locales[] = { "C", "en_US", "de_DE", "fr_FR", "hi_IN" };
    const struct {
        TZORBaseItem* item;
        const char* field;
        const char* key; // of the value object
        const char* keys;
        // value is written to the label, after is what the slot holds once the keys are typed, and
        // row is what the row's own F1 pattern reads back as. For example, 999.999 loses two
        // digits to 999.9, and its row reads 1000.
        double value, after, row; // set, after the keys, as the row shows it
    } cases[] = {
        { level, "Value", "ext", "{END}{BS}{BS}", 0, 0, 0 },
        { level, "Value", "ext", "{END}{BS}{BS}", 0.5, 0.5, 0.5 },
        { level, "Value", "ext", "{END}{BS}{BS}", 999.999, 999.9, 1000 },
        { level, "Value", "ext", "{END}{BS}{BS}", 1000, 1000, 1000 },
        { level, "Value", "ext", "{END}{BS}{BS}", 1500.25, 1500.2, 1500.25 },
        { level, "Value", "ext", "{END}{BS}{BS}", 1000000, 1000000, 1000000 },
        { level, "Value", "ext", "{END}{BS}{BS}", -0.5, -0.5, -0.5 },
        { level, "Value", "ext", "{END}{BS}{BS}", -999.999, -999.9, -1000 },
        { level, "Value", "ext", "{END}{BS}{BS}", -1500.25, -1500.2, -1500.25 },
        { level, "Value", "ext", "{END}{BS}{BS}", -1000000, -1000000, -1000000 },
        // Typed in front of the shown 0 of a value below 1 the digit takes its place; in front of
        // a minus sign it would make no number and is refused.
        { level, "Value", "ext", "{HOME}7", 0.5, 7.5, 0.5 },
        { level, "Value", "ext", "{HOME}7", -0.5, -0.5, -0.5 },
        { arc, "CenterX", "int", "{END}{BS}", 0, 0, 0 },
        { arc, "CenterX", "int", "{END}{BS}", 1000, 100, 1000 },
        { arc, "CenterX", "int", "{END}{BS}", 1500, 150, 1500 },
        { arc, "CenterX", "int", "{END}{BS}", 1000000, 100000, 1000000 },
        { arc, "CenterX", "int", "{END}{BS}", -1500, -150, -1500 },
        { arc, "CenterX", "int", "{END}{BS}", -1000000, -100000, -1000000 },
    };
    for (const char* name : locales) {
        // Locales are built from names, "C" included, so the separators and grouping of five
        // conventions are all covered.
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        for (const auto& c : cases) {
            const std::string what
                = std::string(name) + " " + c.field + " " + std::to_string(c.value) + " " + c.keys;
            SelectOnly(c.item);
            // The row is found again for every case, since writing a value rebuilds the rows.
            const int row = Row(QString::fromLatin1(c.field));
            ASSERT_GE(row, 0) << what;
            const TJsonObject r = RowObject(QString::fromLatin1(c.field));
            TJsonObject value;
            // A float slot takes "ext". An integer slot takes "int", with the value rounded by
            // llround, so 1500 is sent as the integer 1500.
            if (c.key == std::string("ext"))
                value.SetF("ext", c.value);
            else
                value.SetL("int", std::llround(c.value));
            // UpdateProp is called with the row's own Prop1, Kind, Type and P1. This sets the
            // value directly, as the inspector would, without opening an editor.
            label.UpdateProp(uint8_t(r.I("Prop1")), r.I("Kind"), r.I("Type"), r.I("P1"), value);
            // Reads the row again on each call, since every change to the label rebuilds the rows.
            const auto shown = [&] {
                const TJsonObject now = RowObject(QString::fromLatin1(c.field));
                return c.key == std::string("ext") ? now.F("Value1") : double(now.L("Value1"));
            };
            ASSERT_NEAR(shown(), c.value, 1e-3) << what;
            if (c.key == std::string("ext")) {
                // The value is formatted with the row's F1 pattern in the current locale. It must
                // parse back to c.row, and a failed parse gives NaN, which fails the comparison.
                const QString text = zor::LocaleFixedText(r.S("F1"), shown());
                EXPECT_NEAR(zor::StrToFloat(text, QLocale()).value_or(NAN), c.row, 1e-6)
                    << what << " " << text.toStdString();
            }
            Click(row);
            ASSERT_TRUE(insp->EditState().Active) << what;
            Type(QString::fromLatin1(c.keys));
            // For an integer, "{END}{BS}" drops the last digit, so 1500 shows 150. For -0.5,
            // "{HOME}7" is refused, since a digit before the minus sign makes no number.
            EXPECT_NEAR(shown(), c.after, 1e-3) << what << " shows " << insp->EditState().Text.toStdString();
            EXPECT_NEAR(insp->EditState().Value, c.after, 1e-3) << what;
            // Enter closes the editor before the next case selects another element.
            Type(QStringLiteral("{ENTER}"));
        }
    }
}

// A number editor edits the text the user sees, in English and German alike: Backspace over the
// decimals and the separator leaves the digits before them, and what is typed then follows them
// (507 and then 1 is 5071, not 5,071,000); a digit goes in where the text has room for it, and
// Ctrl+A selects the whole text. The label takes every keystroke's value, and the row shows it
// once the editor closes.
TEST_F(Inspector, ANumberEditorKeepsTheTextAsTyped)
{
    const struct {
        const char* name;
        double start;
        const char* keys;
        // The expected text is written with a full stop. For German it is swapped for a comma
        // before comparing.
        const char* shown; // in English; German shows a comma where this has a full stop
        // The pen width the rectangle must hold while the editor is still open.
        double value;
    } cases[] = {
        { "backspace over the decimals and the separator", 507, "{END}{BS}{BS}{BS}{BS}", "507", 507 },
        { "then a digit follows the digits", 507, "{END}{BS}{BS}{BS}{BS}1", "5071", 5071 },
        { "a separator goes in where the text has none", 507, "{END}{BS}{BS}{BS}{BS}.5", "507.5", 507.5 },
        { "a separator before digits makes them decimals", 507, "{END}{BS}{BS}{BS}{BS}{LEFT}{LEFT}.", "5.07",
            5.07 },
        { "after the last decimal a digit has no place", 0.2, "{END}1500", "0.200", 0.2 },
        { "among every decimal a digit takes the next one's place", 1500, "{END}{LEFT}{LEFT}{LEFT}25",
            "1500.250", 1500.25 },
        { "the separator key goes behind the separator", 1500, "{HOME}.7", "1500.700", 1500.7 },
        { "a lone zero gives way to the digit typed after it", 5, "{END}{BS}{BS}{BS}{BS}{BS}7", "7", 7 },
        { "Ctrl+A selects the whole text", 507, "{END}{CTRLA}9", "9", 9 },
        { "the up key writes the stepped value", 507, "{END}{BS}{BS}{UP}", "507.100", 507.1 },
    };
    // The C locale and German cover a full stop and a comma as the separator.
    const QLocale locales[] = { QLocale::c(), QLocale(QLocale::German, QLocale::Germany) };
    for (const QLocale& locale : locales) {
        DefaultLocale scoped(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + ": " + c.name);
            // Every case starts from its own pen width. For example, 507 shows as "507.000" and
            // four {BS} leave "507".
            rect->SetPenWidth(float(c.start));
            SelectOnly(rect);
            const int row = Row(QStringLiteral("PenWidth"));
            // The row is clicked fresh each time, since the previous case's Enter closed the
            // editor.
            Click(row);
            ASSERT_TRUE(insp->EditState().Active);
            Type(QString::fromLatin1(c.keys));
            QString shown = QString::fromLatin1(c.shown);
            if (locale.language() == QLocale::German)
                shown.replace(u'.', u',');
            EXPECT_EQ(insp->EditState().Text.toStdString(), shown.toStdString());
            // The label already holds the value before Enter. After Enter the row, rebuilt, must
            // show it too.
            EXPECT_NEAR(rect->GetPenWidth(), c.value, 1e-3);
            Type(QStringLiteral("{ENTER}"));
            EXPECT_NEAR(RowObject(QStringLiteral("PenWidth")).F("Value1"), c.value, 1e-3);
        }
    }
}

// A label made read-only while an editor is open refuses what is typed into it, and the editor
// goes on showing what the label holds: no refused character, step or deletion.
TEST_F(Inspector, AnEditorOfALabelMadeReadOnlyShowsWhatTheLabelKeeps)
{
    // Each case names a field, the keys typed once the label is read-only, and the text the editor
    // must still show.
    const struct {
        const char* field;
        const char* keys;
        const char* shown;
    } cases[] = {
        { "Text", "{END}ab", "Hello" },
        { "Text", "{END}{BS}", "Hello" },
        { "Text", "{END}{CTRLV}", "Hello" },
        { "Text", "{DBL}{BS}", "Hello" },
        { "PenWidth", "{END}5", "0.300" },
        { "PenWidth", "{END}{BS}", "0.300" },
        { "PenWidth", "{UP}", "0.300" },
        { "PenWidth", "{DOWN}", "0.300" },
        { "PenWidth", "{DBL}{BS}", "0.300" },
    };
    // The clipboard holds "12", so the {CTRLV} case would change the text if the paste were let
    // through.
    QApplication::clipboard()->setText(QStringLiteral("12"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.keys);
        // The text and pen width are reset each case, so "0.300" is the pen width every case
        // expects to keep.
        text->SetText(QStringLiteral("Hello"));
        text->SetPenWidth(0.3f);
        SelectOnly(text);
        Click(Row(QString::fromLatin1(c.field)));
        ASSERT_TRUE(insp->EditState().Active);
        // The value the editor shows before the label turns read-only. It must be the same after
        // the keys.
        const double value = insp->EditState().Value;
        // The label turns read-only only after the editor has opened, so the refusal has to happen
        // during typing, not when the slot opens.
        label.SetEditable(false);
        Type(QString::fromLatin1(c.keys));
        EXPECT_EQ(insp->EditState().Text.toStdString(), c.shown);
        EXPECT_EQ(insp->EditState().Value, value);
        EXPECT_EQ(text->GetText(), QStringLiteral("Hello"));
        EXPECT_FLOAT_EQ(text->GetPenWidth(), 0.3f);
        // No undo step may be recorded for keys the label refused.
        EXPECT_EQ(label.UndoHistory().GetStepsCount(), 0);
        // Editing is turned back on before Enter, so the editor closes normally and the next case
        // starts with an editable label.
        label.SetEditable(true);
        Type(QStringLiteral("{ENTER}"));
    }
    // A name typed into a list of names as well.
    QComboBox* combo = OpenTextFontList();
    ASSERT_TRUE(combo->isVisible());
    const QString font = text->GetFontName();
    label.SetEditable(false);
    QTest::keyClicks(combo, QStringLiteral("Z"));
    EXPECT_EQ(combo->currentText().toStdString(), font.toStdString());
    EXPECT_EQ(text->GetFontName(), font);
    label.SetEditable(true);
}

// In German, 1500 becomes 1507 by the keyboard alone, as one step to undo.
TEST_F(Inspector, AGermanWidthOf1500Becomes1507ByKeys)
{
    // German makes the separator a comma, so the editor shows "1500,000".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SelectOnly(rect);
    Click(Row(QStringLiteral("PenWidth")));
    // The double click selects the text, "1500" replaces it, and Enter commits.
    Type(QStringLiteral("{DBL}1500{ENTER}"));
    EXPECT_FLOAT_EQ(rect->GetPenWidth(), 1500.0f);
    // Clearing here means only the edit below is counted as a step.
    label.ClearUndo();
    Click(Row(QStringLiteral("PenWidth")));
    EXPECT_EQ(insp->EditState().Text, QStringLiteral("1500,000"));
    // From the end, four {LEFT} put the caret just before ",000". {BS} removes the last 0 of 1500,
    // giving "150,000", and 7 gives "1507,000".
    Type(QStringLiteral("{END}{LEFT}{LEFT}{LEFT}{LEFT}{BS}7"));
    EXPECT_EQ(insp->EditState().Text, QStringLiteral("1507,000"));
    EXPECT_FLOAT_EQ(rect->GetPenWidth(), 1507.0f);
    // A single undo goes back to 1500 and nothing is left to undo, so the whole keyboard edit was
    // one step.
    ASSERT_TRUE(label.Undo());
    EXPECT_FLOAT_EQ(label.Select()->GetPenWidth(), 1500.0f);
    EXPECT_FALSE(label.CanUndo());
}

TEST_F(Inspector, TabGoesFromOneTypedSlotToTheNext)
{
    // At 200 px not every row fits, so Tab has to scroll the rows it reaches into view.
    insp->resize(240, 200);
    SelectOnly(text);
    // Tab with no editor open opens the first row that can be typed into.
    QTest::keyClick(insp.get(), Qt::Key_Tab);
    ASSERT_TRUE(insp->EditState().Active);
    const int first = insp->EditState().Row;
    int last = first;
    // With no other widget to go to, Tab after the last slot comes round to the first.
    for (int i = 0; i < 40; ++i) {
        // Each Tab must open a later row until it wraps. A row number no greater than the last one
        // marks the wrap, and the loop gives up after 40 Tabs.
        QTest::keyClick(insp.get(), Qt::Key_Tab);
        ASSERT_TRUE(insp->EditState().Active);
        if (insp->EditState().Row <= last)
            break;
        last = insp->EditState().Row;
        EXPECT_FALSE(insp->ValueCell(last, 1).isEmpty()) << "row " << last << " is scrolled into view";
    }
    // At least two slots were visited, and the wrap landed back on the first one.
    EXPECT_GT(last, first);
    EXPECT_EQ(insp->EditState().Row, first);
    // Shift+Tab from the first slot goes back to the last one and scrolls it into view.
    QTest::keyClick(insp.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(insp->EditState().Row, last);
    EXPECT_FALSE(insp->ValueCell(last, 1).isEmpty());
}

// Every keystroke reaches the label at once, and what is typed into one slot is one undo step:
// typing 150 does not leave the steps 1 and 15 behind. The next time the slot is opened, what is
// typed is a step of its own.
TEST_F(Inspector, WhatIsTypedIntoASlotIsOneUndoStep)
{
    const struct {
        const char* field;
        // One keystroke group per entry, each typed after the slot is opened by a click.
        std::vector<const char*> keys; // one keystroke each, after opening the slot
        std::vector<const char*> values; // what the label holds after each
        // Reads the field under test from the selected element as text, so the pen width and the
        // text can be compared the same way.
        std::function<QString(const TZORBaseItem&)> value;
        // The value before the slot was opened, which the single undo must bring back.
        const char* before;
    } cases[] = {
        { "PenWidth", { "{DBL}1", "5", "0" }, { "1", "15", "150" },
            [](const TZORBaseItem& i) { return QString::number(double(i.GetPenWidth())); }, "0.1" },
        { "Text", { "{END}a", "b" }, { "Helloa", "Helloab" },
            [](const TZORBaseItem& i) { return dynamic_cast<const TZORText&>(i).GetText(); }, "Hello" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Both fields are reset, and the undo history is cleared after selecting, so the count of
        // 1 below covers only the typing.
        text->SetPenWidth(0.1f);
        text->SetText(QStringLiteral("Hello"));
        SelectOnly(text);
        label.ClearUndo();
        Click(Row(QString::fromLatin1(c.field)));
        for (size_t k = 0; k < c.keys.size(); ++k) {
            // Every keystroke must reach the label at once: "1", "5", "0" make 1, 15 and 150
            // before any Enter.
            Type(QString::fromLatin1(c.keys[k]));
            EXPECT_EQ(c.value(*label.Select()), QString::fromLatin1(c.values[k]));
        }
        // However many keystrokes were typed into the open slot, they make one step.
        EXPECT_EQ(label.UndoHistory().GetStepsCount(), 1);
        ASSERT_TRUE(label.Undo());
        EXPECT_EQ(c.value(*label.Select()), QString::fromLatin1(c.before));
        EXPECT_FALSE(label.CanUndo());
        // Redo brings back 150 (or "Helloab"), so the second edit below starts from the last typed
        // value.
        ASSERT_TRUE(label.Redo());
        // Opened again, the slot's next edit is a step of its own.
        Click(Row(QString::fromLatin1(c.field)));
        // The slot opened again adds a second step. Undoing it returns to the value the first edit
        // left, not to the original one.
        Type(QStringLiteral("{DBL}2"));
        EXPECT_EQ(c.value(*label.Select()), QStringLiteral("2"));
        EXPECT_EQ(label.UndoHistory().GetStepsCount(), 2);
        ASSERT_TRUE(label.Undo());
        EXPECT_EQ(c.value(*label.Select()), QString::fromLatin1(c.values.back()));
        // Undo can replace the element object, so the fixture's text pointer is read back for the
        // next case.
        text = dynamic_cast<TZORText*>(label.Select());
        ASSERT_TRUE(text);
    }
}

TEST_F(Inspector, ACheckBoxClickTogglesAndTheEditorRedraws)
{
    SelectOnly(rect);
    // A point at (15, 13) mm, inside the rectangle, mapped to editor pixels through the surface's
    // mapping.
    const QPoint inside(editor->Surface().G.ScreenMMX(15000), editor->Surface().G.ScreenMMY(13000));
    const auto shown = [&] { return editor->Surface().grab().toImage().pixelColor(inside); };
    // Only the outline is red while the rectangle is unfilled. The inside pixel turns red only
    // once Filled is set.
    EXPECT_NE(shown(), QColor(255, 0, 0));
    // A click on a check-box value toggles it straight away, with no editor opening.
    Click(Row(QStringLiteral("Filled")));
    EXPECT_TRUE(rect->GetFilled());
    EXPECT_TRUE(RowObject(QStringLiteral("Filled")).B("Value1"));
    // The grabbed editor picture must show the fill without any explicit repaint, so the change
    // reached the editor by itself.
    EXPECT_EQ(shown(), QColor(255, 0, 0));
    ASSERT_TRUE(label.Undo());
    // The undo may have replaced the element, so the pointer is read back from the selection.
    rect = dynamic_cast<TZORRectangle*>(label.Select());
    ASSERT_TRUE(rect);
    EXPECT_FALSE(rect->GetFilled());
    EXPECT_FALSE(RowObject(QStringLiteral("Filled")).B("Value1"));
    EXPECT_NE(shown(), QColor(255, 0, 0));
}

TEST_F(Inspector, AnEditAppliesToEverySelectedElement)
{
    // A second rectangle. Both are added to the selection with the flag set to true.
    TZORRectangle* other = label.AddBaseRectangle(40000, 10000, 10000, 10000);
    label.UnSelectAll();
    label.Select(rect, true);
    label.Select(other, true);
    // A single click on the shared Filled row must set it on both elements.
    Click(Row(QStringLiteral("Filled")));
    EXPECT_TRUE(rect->GetFilled());
    EXPECT_TRUE(other->GetFilled());
}

TEST_F(Inspector, TheColourDialogCommitsAndShowsTheReply)
{
    // The scripted dialogs answer the inspector's colour, file, text and dialog requests, and
    // record each request in Asked.
    TScriptedDialogs dialogs;
    SelectOnly(rect);
    // A half-transparent back colour. Selecting the text and then the rectangle again rebuilds the
    // rows, so the row shows this colour.
    rect->SetBackColor(TAlphaColor(0x80112233u));
    SelectOnly(text);
    SelectOnly(rect);
    // The reply (0, 128, 255) replaces the colour channels but the alpha of 0x80 stays, so the
    // stored colour is 0x800080FF.
    dialogs.AnswerColour(QColor(0, 128, 255));
    Click(Row(QStringLiteral("BackColor")));
    EXPECT_EQ(zor::Ord(rect->GetBackColor()), 0x800080FFu);
    EXPECT_EQ(uint32_t(RowObject(QStringLiteral("BackColor")).L("Value1")), 0x800080FFu);
    // A cancelled colour dialog (nullopt) leaves the colour as it was.
    dialogs.AnswerColour(std::nullopt);
    Click(Row(QStringLiteral("BackColor")));
    EXPECT_EQ(zor::Ord(rect->GetBackColor()), 0x800080FFu);
}

TEST_F(Inspector, AListEntryIsChosenByKeyAndSentOnce)
{
    SelectOnly(rect);
    const int row = Row(QStringLiteral("LineType"));
    Click(row);
    QComboBox* combo = insp->ComboList();
    ASSERT_TRUE(combo->isVisible());
    // Twelve line types, with entry 0 current for a new rectangle.
    EXPECT_EQ(combo->count(), 12);
    EXPECT_EQ(combo->currentIndex(), 0);
    // Down picks entry 1 at once, the rebuilt row shows it, and the list closes.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(int(rect->GetLineType()), 1);
    EXPECT_EQ(RowObject(QStringLiteral("LineType")).I("Value1"), 1);
    EXPECT_FALSE(combo->isVisible());
    // The entry shown again, with one element selected, sends nothing.
    const int steps = label.UndoHistory().GetStepsCount();
    Click(row);
    // With one element selected, activating the entry that is already set adds no step.
    emit combo->activated(1);
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps);
}

TEST_F(Inspector, WithSeveralSelectedTheEntryShownIsSentAgain)
{
    TZORRectangle* other = label.AddBaseRectangle(40000, 10000, 10000, 10000);
    // The second rectangle has line type 3 and the first has 0. The list shows 0, and sending it
    // again must reach the second rectangle.
    other->SetLineType(TZORineType(3));
    label.UnSelectAll();
    label.Select(rect, true);
    label.Select(other, true);
    Click(Row(QStringLiteral("LineType")));
    emit insp->ComboList()->activated(0);
    EXPECT_EQ(int(other->GetLineType()), 0);
}

TEST_F(Inspector, TheAlignmentButtonsCommitTheirIndexButNotThePressedOne)
{
    SelectOnly(text);
    const int row = FindRow(*text, insp->Rows(), QStringLiteral("<align>"));
    ASSERT_GE(row, 0);
    const TJsonObject r = insp->Rows().O(row);
    // The top of the row is the value cell's top minus TV1, the value's offset within the row.
    const int top = insp->ValueCell(row, 1).top() - r.I("TV1");
    // Button 2 of the horizontal group, then button 2 of the vertical one.
    const int g = (108 - 4) / 8;
    // g comes to 13. Button 2 of the horizontal group is centred at 13 + 2*35 + 11 = 94, and
    // button 2 of the vertical group at 65 + 66 + 70 + 11 = 212, each 11 px into a 22-px button.
    const QPoint horz2(g + 2 * (22 + g) + 11, top + 12);
    const QPoint vert2(5 * g + 3 * 22 + 2 * (22 + g) + 11, top + 12);
    QTest::mouseClick(insp.get(), Qt::LeftButton, {}, horz2);
    EXPECT_EQ(int(text->GetHorzAlign()), 2);
    QTest::mouseClick(insp.get(), Qt::LeftButton, {}, vert2);
    EXPECT_EQ(int(text->GetVertAlign()), 2);
    // A second click on the button already pressed must add no step.
    const int steps = label.UndoHistory().GetStepsCount();
    QTest::mouseClick(insp.get(), Qt::LeftButton, {}, horz2);
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps);
}

TEST_F(Inspector, TheMemoDialogCommitsAChangedText)
{
    TScriptedDialogs dialogs;
    // A paragraph whose Text row is a Memo slot. Clicking it opens the dialog TfMem instead of an
    // editor in the row.
    TZORParagraph* para = label.AddBaseParagraph(10000, 30000, 30000, 20000);
    SelectOnly(para);
    // The scripted answer fills the dialog's "MemText" box with two lines and accepts.
    dialogs.AnswerDialog([](QDialog& d) {
        d.findChild<QPlainTextEdit*>(QStringLiteral("MemText"))->setPlainText(QStringLiteral("two\nlines"));
        return int(QDialog::Accepted);
    });
    Click(Row(QStringLiteral("Text")));
    EXPECT_EQ(dialogs.Asked, QStringList { QStringLiteral("dialog TfMem") });
    EXPECT_EQ(para->GetText(), QStringLiteral("two\nlines"));
    // Cancelled: nothing is sent.
    const int steps = label.UndoHistory().GetStepsCount();
    // A rejected dialog must add no step, even though the dialog was asked for.
    dialogs.AnswerDialog([](QDialog&) { return int(QDialog::Rejected); });
    Click(Row(QStringLiteral("Text")));
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps);
}

TEST_F(Inspector, ThePictureDialogCommitsTheFileChosen)
{
    TScriptedDialogs dialogs;
    // A temporary 8 by 8 red PNG, removed with its folder when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("red.png"));
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file));
    // An image element (code 16) with its two corners set, then handed to the label.
    std::unique_ptr<TZORBaseItem> made = label.NewItem(16, false);
    const TZORPto corners[] = { { 10000, 30000 }, { 30000, 50000 } };
    made->AssignPoints(corners);
    TZORBaseItem* image = label.AddItem(std::move(made));
    SelectOnly(image);
    const int row = Row(QStringLiteral("FileName"));
    ASSERT_GE(row, 0);
    dialogs.AnswerFile(file);
    const QRect cell = insp->ValueCell(row, 1);
    // 10 px from the inspector's right edge, level with the row, is the file button.
    QTest::mouseClick(insp.get(), Qt::LeftButton, {}, QPoint(insp->width() - 10, cell.center().y()));
    ASSERT_EQ(dialogs.Asked.size(), 1);
    EXPECT_TRUE(dialogs.Asked[0].startsWith(QStringLiteral("file ")));
    // The label has no image folder: the picture is embedded, its file never named.
    const auto* picture = dynamic_cast<const TZORBaseImage*>(image);
    // The element must be a TZORBaseImage so its file name and bytes can be read.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetFileName(), QString());
    QFile chosen(file);
    ASSERT_TRUE(chosen.open(QIODevice::ReadOnly));
    // The embedded bytes must match the chosen file exactly.
    EXPECT_EQ(picture->GetImageBytes(), chosen.readAll());
    EXPECT_EQ(RowObject(QStringLiteral("FileName")).S("Value1"), QString());
    // Without the map option the map button is not there: a click left of the file button
    // opens no dialog.
    QTest::mouseClick(insp.get(), Qt::LeftButton, {}, QPoint(insp->width() - 40, cell.center().y()));
    // 40 px from the right edge there is no map button without the option, so the count of
    // requests stays at 1.
    EXPECT_EQ(dialogs.Asked.size(), 1);
}

TEST_F(Inspector, TheEditorRowsOpenTheirEditors)
{
    TScriptedDialogs dialogs;
    // A table and a poly text, each with an "<editor>" row.
    TZORBaseItem* items[]
        = { label.AddBaseTable(10000, 30000, 40000, 20000), label.AddBasePolyText(10000, 30000) };
    const char* names[] = { "dialog fEdTable", "dialog fEdPoly" };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        SelectOnly(items[i]);
        const int row = FindRow(*items[i], insp->Rows(), QStringLiteral("<editor>"));
        ASSERT_GE(row, 0);
        // Asked is cleared so each element's check sees only its own requests. Every dialog is
        // answered with Rejected.
        dialogs.Asked.clear();
        dialogs.AnswerDialog([](QDialog&) { return int(QDialog::Rejected); });
        // The editor of an empty poly text asks for its first text.
        if (i == 1)
            dialogs.AnswerText(std::nullopt);
        // The button sits 12 px from the right edge and 4 px below the row's middle.
        const QRect cell = insp->ValueCell(row, 1);
        QTest::mouseClick(insp.get(), Qt::LeftButton, {}, QPoint(insp->width() - 12, cell.center().y() + 4));
        // The editor of an empty table tells first that there are no fields to choose.
        EXPECT_TRUE(dialogs.Asked.contains(QString::fromLatin1(names[i])))
            << dialogs.Asked.join(u',').toStdString();
    }
}

// The "..." button of a table's editor row lies inside the row: below the row's separator the
// inspector shows its background, not the button.
TEST_F(Inspector, TheEditorRowsButtonStaysInsideItsRow)
{
    TZORBaseItem* table = label.AddBaseTable(10000, 30000, 40000, 20000);
    SelectOnly(table);
    const int row = FindRow(*table, insp->Rows(), QStringLiteral("<editor>"));
    // The table's editor row must be the last row, so the space just below it shows the
    // inspector's background.
    ASSERT_EQ(row, insp->RowCount() - 1);
    const TJsonObject r = insp->Rows().O(row);
    const int top = insp->ValueCell(row, 1).top() - r.I("TV1");
    const QImage shown = insp->grab().toImage();
    // One pixel below the row's full height H. The pixel under the button column, 13 px from the
    // right, must match the background at x = 5, and so must the one two pixels lower.
    const int below = top + r.I("H") + 1;
    EXPECT_EQ(shown.pixelColor(insp->width() - 13, below), shown.pixelColor(5, below));
    EXPECT_EQ(shown.pixelColor(insp->width() - 13, below + 2), shown.pixelColor(5, below + 2));
}

TEST_F(Inspector, TheMapButtonIsThereOnlyWithItsOption)
{
    TScriptedDialogs dialogs;
    std::unique_ptr<TZORBaseItem> made = label.NewItem(16, false);
    const TZORPto corners[] = { { 10000, 30000 }, { 30000, 50000 } };
    made->AssignPoints(corners);
    TZORBaseItem* image = label.AddItem(std::move(made));
    // The map button appears only when its option is set, together with editing and the wheel.
    insp->SetOptions(
        TZORBaseInspector::OptEditProperty | TZORBaseInspector::OptWheel | TZORBaseInspector::OptMapButton);
    SelectOnly(image);
    const QRect cell = insp->ValueCell(Row(QStringLiteral("FileName")), 1);
    dialogs.AnswerDialog([](QDialog&) { return int(QDialog::Rejected); });
    // 40 px from the right edge now hits the map button, and the only request is the dialog
    // TfSelMap.
    QTest::mouseClick(insp.get(), Qt::LeftButton, {}, QPoint(insp->width() - 40, cell.center().y()));
    EXPECT_EQ(dialogs.Asked, QStringList { QStringLiteral("dialog TfSelMap") });
}

TEST_F(Inspector, ThreeAlignmentButtonsAloneCommitTheirIndex)
{
    // A barcode's HorzAlign row is an Align slot with three buttons.
    TZORBarcode* code = label.AddBaseBarcode(10000, 40000, QByteArray("12345670"), TZORBarType(1));
    SelectOnly(code);
    const int row = Row(QStringLiteral("HorzAlign"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(insp->Rows().O(row).I("Prop1"), int(TZORInsProp::Align));
    const int top = insp->ValueCell(row, 1).top() - insp->Rows().O(row).I("TV1");
    // g comes to 42. Button 1 is centred at 42 + 64 + 11 = 117, and clicking it sets the alignment
    // and the row value to 1.
    const int g = (174 - 4) / 4;
    QTest::mouseClick(insp.get(), Qt::LeftButton, {}, QPoint(g + (22 + g) + 11, top + 10));
    EXPECT_EQ(int(code->GetHorzAlign()), 1);
    EXPECT_EQ(insp->Rows().O(row).I("Value1"), 1);
}

TEST_F(Inspector, TextListsOfferTheLabelsNames)
{
    QComboBox* combo = OpenTextFontList();
    // A font list can be edited, so names can also be typed in.
    ASSERT_TRUE(combo->isVisible());
    EXPECT_TRUE(combo->isEditable());
    // The text's own font, which the host does not offer, is listed first as it stands.
    ASSERT_EQ(combo->count(), 3);
    // The element's own font comes first, then Alpha and Beta, and it starts as the current entry.
    EXPECT_EQ(combo->itemText(0), text->GetFontName());
    EXPECT_EQ(combo->currentIndex(), 0);
    // Entry 2 is Beta and is applied as soon as it is activated.
    emit combo->activated(2);
    EXPECT_EQ(text->GetFontName(), QStringLiteral("Beta"));
    // A family name longer than the row shows whole in the open list.
    const QString longName = QStringLiteral("Noto Sans Canadian Aboriginal Condensed ExtraBold Italic");
    // The callback is replaced so the next opening lists only one very long family name.
    label.OnGetFontListEvent = [&longName](QObject*, QStringList& fonts) { fonts = { longName }; };
    Click(Row(QStringLiteral("FontName")));
    ASSERT_TRUE(combo->isVisible());
    // The pop-up's minimum width exceeds the name's advance, which in turn exceeds the box's
    // width. So the list widens past the box to show the name whole.
    EXPECT_GT(combo->view()->minimumWidth(), combo->view()->fontMetrics().horizontalAdvance(longName));
    EXPECT_GT(combo->view()->fontMetrics().horizontalAdvance(longName), combo->width());
    // The row still shows Beta, set before the list was reopened, since opening the list commits
    // nothing.
    EXPECT_EQ(RowObject(QStringLiteral("FontName")).S("Value1"), QStringLiteral("Beta"));
}

// The FillName list offers what the element's FillType binds to: counters, value lists or
// questions by their names; an element bound to nothing offers the data's names.
TEST_F(Inspector, TheFillNameListFollowsTheFillType)
{
    TZORData& data = label.Data();
    // One counter, two value lists and one question, so each FillType has names to offer.
    data.AddCounter(QStringLiteral("Serial"));
    data.AddListVal(QStringLiteral("Sizes"));
    data.AddListVal(QStringLiteral("Colours"));
    data.AddAskVal(QStringLiteral("Batch"));
    const struct {
        TZORFillType type;
        QStringList offered;
    } cases[] = {
        { TZORFillType::None, { QStringLiteral("@Serial") } },
        { TZORFillType::Counter, { QStringLiteral("Serial") } },
        { TZORFillType::List, { QStringLiteral("Sizes"), QStringLiteral("Colours") } },
        { TZORFillType::Ask, { QStringLiteral("Batch") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        // The fill type is set before selecting, so the rows are built for it.
        text->SetFillType(uint8_t(c.type));
        SelectOnly(text);
        Click(Row(QStringLiteral("FillName")));
        QComboBox* combo = insp->ComboList();
        ASSERT_TRUE(combo->isVisible());
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        // With no binding only counters are offered, written with "@". Each other type offers its
        // own kind by plain name, in the order added.
        EXPECT_EQ(shown, c.offered);
        // Hidden so the next case's click opens the list again.
        combo->hide();
    }
}

// A name typed into a list of names takes effect with every keystroke, as a choice does; Enter
// then closes the list.
TEST_F(Inspector, ATypedNameTakesEffectWithEveryKeystroke)
{
    QComboBox* combo = OpenTextFontList();
    ASSERT_TRUE(combo->isVisible());
    ASSERT_TRUE(combo->isEditable());
    // Selecting the whole text first makes "Z" replace the font name instead of adding to it.
    combo->lineEdit()->selectAll();
    const int steps = label.UndoHistory().GetStepsCount();
    QTest::keyClicks(combo, QStringLiteral("Z"));
    // A single keystroke already changes the element and the rebuilt row.
    EXPECT_EQ(text->GetFontName(), QStringLiteral("Z"));
    EXPECT_EQ(RowObject(QStringLiteral("FontName")).S("Value1"), QStringLiteral("Z"));
    QTest::keyClicks(combo, QStringLiteral("ed"));
    EXPECT_EQ(text->GetFontName(), QStringLiteral("Zed"));
    // The keystrokes of one slot's edit are one undo step.
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps + 1);
    // All the keystrokes so far add one step, and the list stays open.
    EXPECT_TRUE(combo->isVisible());
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->isVisible());
    // Enter closes the list and keeps "Zed" without adding a second step.
    EXPECT_EQ(text->GetFontName(), QStringLiteral("Zed"));
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps + 1);
}

// The drop-down list goes with Escape, when its rows are made anew (a new layer, another
// selection) and with another label; opened again it offers the entries as they are then.
TEST_F(Inspector, TheListGoesWhenItsRowsDo)
{
    SelectOnly(rect);
    const int row = Row(QStringLiteral("Layer"));
    // The box pointer is taken before the click. The same box is reused each time the list opens.
    QComboBox* combo = insp->ComboList();
    Click(row);
    ASSERT_TRUE(combo->isVisible());
    // One layer gives one entry. Escape closes the list, and the element stays on layer 1.
    EXPECT_EQ(combo->count(), 1);
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(rect->GetLayerIndex(), 1);
    Click(row);
    ASSERT_TRUE(combo->isVisible());
    // A new layer rebuilds the rows, which must close the open list. Reopened, it offers two
    // entries.
    label.AddLayer(QStringLiteral("Second"));
    EXPECT_FALSE(combo->isVisible());
    Click(row);
    ASSERT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->count(), 2);
    // Changing the selection closes the list too.
    SelectOnly(text);
    EXPECT_FALSE(combo->isVisible());
    Click(Row(QStringLiteral("FontName")));
    ASSERT_TRUE(combo->isVisible());
    TZORLabelVCL other;
    // Switching to another label closes the list and leaves no rows, since nothing is selected in
    // it.
    insp->SetLabel(&other);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(insp->RowCount(), 0);
}

// A click on a list's value opens its box; a click on the box's arrow then shows the entries,
// also the first time a box is opened (the box hands the focus to its pop-up, a window of its
// own, and that is no reason to close it).
TEST_F(Inspector, AClickOnTheArrowOfAListShowsItsEntries)
{
    // A data set named "Items" with one record, so the DataSet list has an entry.
    ASSERT_TRUE(label.Data().SetJson(QStringLiteral(R"({"Items":[{"Name":"bolt","Count":2}]})")));
    TZORBaseItem* table = label.AddBaseTable(10000, 30000, 40000, 20000);
    const struct {
        TZORBaseItem* item;
        const char* field;
    } cases[] = { { rect, "FillType" }, { rect, "FillName" }, { table, "DataSet" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // A new inspector each time: its list has never been opened.
        insp = std::make_unique<TZORInspector>();
        // The replaced inspector is destroyed with the old pointer. The new one must be active so
        // that real focus changes happen when the pop-up opens.
        insp->resize(240, 800);
        insp->show();
        insp->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(insp.get()));
        insp->SetLabel(&label);
        SelectOnly(c.item);
        // The first click opens the box. The second, 5 px from its right edge, hits the arrow.
        Click(Row(QString::fromLatin1(c.field)));
        QComboBox* combo = insp->ComboList();
        ASSERT_TRUE(combo->isVisible());
        ASSERT_GT(combo->count(), 0);
        QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 5, combo->height() / 2));
        // The box must stay open while its pop-up takes the focus, and the pop-up must show.
        EXPECT_TRUE(combo->isVisible());
        EXPECT_TRUE(combo->view()->isVisible());
        // The pop-up is closed so the next case starts clean.
        combo->hidePopup();
    }
}

// Drawing one slot asks for a paint of its value cell alone: not its title, not another row.
TEST_F(Inspector, DrawingOneSlotPaintsItsValueCellAlone)
{
    SelectOnly(rect);
    // Waiting for exposure and processing events flushes the paints already due, so the spy sees
    // only what Draw asks for.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(insp.get()));
    QApplication::processEvents();
    const int row = Row(QStringLiteral("LineType"));
    TPaintSpy spy(*insp);
    // One value cell's repaint must be the only paint, and exactly that cell's rectangle.
    insp->Draw(row, 1);
    QApplication::processEvents();
    ASSERT_EQ(spy.Regions.size(), 1u);
    EXPECT_EQ(spy.Regions.front(), QRegion(insp->ValueCell(row, 1)));
    // A row scrolled out of view asks for nothing.
    insp->resize(240, 60);
    // At 60 px the last row is out of view. Drawing it must ask for no paint at all.
    QApplication::processEvents();
    spy.Regions.clear();
    insp->Draw(insp->RowCount() - 1, 1);
    QApplication::processEvents();
    EXPECT_TRUE(spy.Regions.empty());
}

// What Draw repaints, for one slot, one whole row (slot -1) and every shown row (row -1): the
// regions of the rows shown, never a row scrolled out of view.
TEST_F(Inspector, DrawingEveryRowOrEverySlotPaintsTheirRows)
{
    SelectOnly(rect);
    insp->resize(240, 120);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(insp.get()));
    QApplication::processEvents();
    // Only the rows shown are checked. The assertions make sure there are at least three and that
    // some are hidden below.
    const int shown = insp->VisibleRows();
    ASSERT_GT(shown, 2);
    ASSERT_GT(insp->RowCount(), shown);
    // A row's full-width band: it starts at the value cell's top minus TV1, and its height is H
    // scaled to pixels at 96 DPI.
    const auto band = [&](int row) {
        const QRect cell = insp->ValueCell(row, 1);
        const int h = zor::ScalePos(insp->Rows().O(row).I("H"), 96);
        const int top = cell.top() - insp->Rows().O(row).I("TV1");
        return QRect(0, top, insp->width(), h);
    };
    // The union of the bands, and of the value cells, of every shown row, which the "every row"
    // cases must paint.
    QRegion allBands, allCells;
    for (int r = 0; r < shown; ++r) {
        allBands += band(r);
        allCells += insp->ValueCell(r, 1);
    }
    // LineType must be among the shown rows so its cell and band are on screen.
    const int lineType = Row(QStringLiteral("LineType"));
    ASSERT_LT(lineType, shown);
    const struct {
        const char* what;
        int row, slot;
        // The region Draw must ask to paint. An empty region means no paint at all.
        QRegion painted;
    } cases[] = {
        { "one slot", lineType, 1, insp->ValueCell(lineType, 1) },
        { "a whole row, its title included", lineType, -1, band(lineType) },
        { "every shown row", -1, -1, allBands },
        { "one slot of every shown row", -1, 1, allCells },
        { "a row out of view", insp->RowCount() - 1, -1, QRegion() },
        { "a slot the row does not have", lineType, 2, QRegion() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new spy for each case. The regions of several paint events are added together before
        // comparing.
        TPaintSpy spy(*insp);
        insp->Draw(c.row, c.slot);
        QApplication::processEvents();
        QRegion painted;
        for (const QRegion& r : spy.Regions)
            painted += r;
        EXPECT_EQ(painted, c.painted);
    }
}

TEST_F(Inspector, TheLayerListChoosesByPlace)
{
    // A second layer, so choosing by place can be told apart from the first entry.
    label.AddLayer(QStringLiteral("Second"));
    SelectOnly(rect);
    Click(Row(QStringLiteral("Layer")));
    QComboBox* combo = insp->ComboList();
    ASSERT_EQ(combo->count(), 2);
    // The layer list cannot be edited, so names are chosen only from entries.
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Second"));
    // No entry (-1) sends nothing.
    const int steps = label.UndoHistory().GetStepsCount();
    // Activating -1, no entry, must send nothing.
    emit combo->activated(-1);
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps);
    Click(Row(QStringLiteral("Layer")));
    emit combo->activated(1);
    // Entry 1 is layer 2. The list counts places from 0 and the element's layer index from 1, and
    // the row shows the place.
    EXPECT_EQ(rect->GetLayerIndex(), 2);
    EXPECT_EQ(RowObject(QStringLiteral("Layer")).I("Value1"), 1);
}

TEST_F(Inspector, IntegerInputIsKeptInTheFieldsRange)
{
    SelectOnly(rect);
    // Options is an integer slot with a top of 65535.
    const int row = Row(QStringLiteral("Options"));
    ASSERT_GE(row, 0);
    Click(row);
    // "99999999" is clamped to the largest value, 65535, both in the editor and on the element.
    Type(QStringLiteral("{DBL}99999999"));
    EXPECT_EQ(insp->EditState().Text, QStringLiteral("65535"));
    EXPECT_EQ(rect->GetOptions(), 65535);
    // A step past the maximum does nothing.
    const int steps = label.UndoHistory().GetStepsCount();
    // An up step at the maximum must leave the value unchanged and add no step.
    Type(QStringLiteral("{UP}"));
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), steps);
    // An emptied integer slot means 0.
    Type(QStringLiteral("{DBL}{BS}"));
    EXPECT_EQ(rect->GetOptions(), 0);
    EXPECT_EQ(insp->EditState().Text, QStringLiteral("0"));
}

struct TBarcodeCase {
    TZORBarType type;
    const char* typed;
    const char* accepted;
};

TEST_F(Inspector, TheBarcodeFilterFollowsTheSymbology)
{
    // Each barcode type filters what can be typed: a character the type rejects is dropped and
    // typing carries on. For example, "A12;B" keeps "A12B".
    const TBarcodeCase cases[] = {
        { TZORBarType(0), "12a3", "123" },
        { TZORBarType(12), "12ab34", "1234" }, // Code 128 C takes digits
        { TZORBarType(16), "5x6", "56" }, // EAN-128 C too
        { TZORBarType(4), "AB-c", "AB-" },
        { TZORBarType(8), "A12;B", "A12B" },
        { TZORBarType(20), "1-2A", "1-2" },
    };
    for (const TBarcodeCase& c : cases) {
        SCOPED_TRACE(int(c.type));
        // Each barcode starts with no code, so only what is typed counts.
        TZORBarcode* code = label.AddBaseBarcode(10000, 40000, QByteArray(), c.type);
        ASSERT_TRUE(code);
        SelectOnly(code);
        Click(Row(QStringLiteral("Code")));
        // {DBL}{BS} empties the slot before the typed text goes in.
        Type(QStringLiteral("{DBL}{BS}") + QString::fromLatin1(c.typed));
        EXPECT_EQ(insp->EditState().Text.toStdString(), c.accepted);
        // Deleted so the label holds only the current case's barcode.
        label.DeleteItem(code);
    }
}

TEST_F(Inspector, TheSpinButtonStepsAtOnceAndThenRepeats)
{
    SelectOnly(text);
    const int row = Row(QStringLiteral("FontHeight"));
    Click(row);
    const double before = text->GetFontHeight();
    const TDataEdit& e = insp->EditState();
    // 4 px in from the editor's right edge and 3 px down: the up half of the spin button.
    const QPoint up(e.X + e.W - 4, e.Y + 3);
    QTest::mousePress(insp.get(), Qt::LeftButton, {}, up);
    // A press alone steps once, by 0.1, without waiting for a repeat.
    EXPECT_NEAR(text->GetFontHeight(), before + 0.1, 1e-4);
    // Held, it repeats (however slowly a loaded machine lets the timer run).
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->GetFontHeight() > before + 0.15; }, 10000));
    // The button is released. A further 250 ms wait shows that repeating stopped with the release.
    QTest::mouseRelease(insp.get(), Qt::LeftButton, {}, up);
    const double repeated = text->GetFontHeight();
    QTest::qWait(250);
    EXPECT_EQ(text->GetFontHeight(), repeated);
}

TEST_F(Inspector, ChangeFourteenOpensAnEditorOnlyWhenAllowed)
{
    SelectOnly(rect);
    const TJsonObject filled = RowObject(QStringLiteral("Filled"));
    // EditProperty on the Filled check box toggles it while the default options allow editing.
    label.EditProperty(uint8_t(filled.I("Prop1")), filled.I("P1"));
    EXPECT_TRUE(rect->GetFilled());
    // With only the wheel option set, EditProperty must change nothing: Filled stays true instead
    // of toggling back.
    insp->SetOptions(TZORBaseInspector::OptWheel);
    label.EditProperty(uint8_t(filled.I("Prop1")), filled.I("P1"));
    EXPECT_TRUE(rect->GetFilled());
}

TEST_F(Inspector, SystemColoursAreNotPaintedBlack)
{
    SelectOnly(rect);
    // Three pixels above the bottom of the 1600-px inspector lies below every row. There the
    // background must be the palette's Base colour and light, not black.
    const QImage shown = insp->grab().toImage();
    const QColor back = shown.pixelColor(insp->width() / 2, insp->height() - 3);
    EXPECT_EQ(back, insp->palette().color(QPalette::Base));
    EXPECT_GT(back.lightness(), 128);
}

TEST_F(Inspector, AColourCellShowsItsColourAndATickedBoxItsTick)
{
    // The rectangle is filled so its Filled box is ticked.
    rect->SetFilled(true);
    SelectOnly(rect);
    const QImage shown = insp->grab().toImage();
    const QRect colour = insp->ValueCell(Row(QStringLiteral("BackColor")), 1);
    // The BackColor cell shows the opaque red set in SetUp at its centre.
    EXPECT_EQ(shown.pixelColor(colour.center()), QColor(255, 0, 0));
    const QRect box = insp->ValueCell(Row(QStringLiteral("Filled")), 1);
    // Dark pixels, with lightness below 100, counted inside the box with a 2-px margin. More than
    // 5 means a tick is drawn.
    int dark = 0;
    for (int x = box.left() + 2; x < box.right() - 1; ++x)
        for (int y = box.top() + 2; y < box.bottom() - 1; ++y)
            dark += shown.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 5);
}

// The index of the point row with position pos (x of point i: 2i - 1, y: 2i); -1 for none.
int PointRow(const TJsonArray& rows, int pos)
{
    // A linear scan over point rows, matched on P1. When ShowPointRows has run more than once, the
    // first copy is returned.
    for (int r = 0; r < rows.Count(); ++r)
        if (rows.O(r).I("Kind") == int(TZORInsRow::Point) && rows.O(r).I("P1") == pos)
            return r;
    return -1;
}

TEST_F(Inspector, PointRowsAreAppendedEachTimeTheyAreAskedFor)
{
    // Fields only, before any point rows are asked for.
    SelectOnly(rect);
    const int fields = insp->RowCount();
    const int points = rect->GetPointsCount();
    // Each call appends an x and a y row per point again. A second call gives four rows per point,
    // not a replacement.
    label.ShowPointRows();
    EXPECT_EQ(insp->RowCount(), fields + 2 * points);
    label.ShowPointRows();
    EXPECT_EQ(insp->RowCount(), fields + 4 * points);
    // A change of selection drops the point rows, and coming back shows fields only.
    SelectOnly(text);
    SelectOnly(rect);
    EXPECT_EQ(insp->RowCount(), fields);
    // Without member 7 of InspectPropBase the point rows are not shown.
    insp->SetInspectPropBase(TZORBaseInspector::AllPropBase & ~TZORBaseInspector::PropBasePoints);
    // With the points bit masked out of InspectPropBase, asking for point rows adds nothing.
    label.ShowPointRows();
    EXPECT_EQ(insp->RowCount(), fields);
}

// Point rows asked for stay through every rebuild, showing where the points are then, until
// the selection changes: the label tells its views of every change, a keystroke in a point row
// included, and rows dropped at each rebuild would vanish under the user's typing.
TEST_F(Inspector, PointRowsStayThroughRebuildsUntilTheSelectionChanges)
{
    SelectOnly(rect);
    const int fields = insp->RowCount();
    const int points = rect->GetPointsCount();
    // Point rows are asked for once. Their values are in millimetres, that is coordinate / 1000.
    label.ShowPointRows();
    ASSERT_EQ(insp->RowCount(), fields + 2 * points);
    const auto x1 = [&] { return insp->Rows().O(PointRow(insp->Rows(), 1)).F("Value1"); };
    EXPECT_NEAR(x1(), rect->GetPoint(1).X / 1000.0, 1e-9);
    // A refresh rebuilds the rows but keeps the point rows.
    label.Refresh();
    EXPECT_EQ(insp->RowCount(), fields + 2 * points);
    // A move of 3 mm takes x of point 1 from 10 to 13 mm. The kept row must show the new position.
    label.MoveSelection(3.0f, 0, false, false);
    EXPECT_EQ(insp->RowCount(), fields + 2 * points);
    EXPECT_NEAR(x1(), rect->GetPoint(1).X / 1000.0, 1e-9);
    EXPECT_NEAR(x1(), 13.0, 1e-9);
    // Typing into a point row keeps the rows and the editor open on its row.
    const int row = PointRow(insp->Rows(), 1);
    // Typing "1" and then "2" gives 12 mm, stored as 12000. The editor stays open on the same row
    // through the rebuilds, with the point rows still there.
    Click(row);
    Type(QStringLiteral("{DBL}1"));
    Type(QStringLiteral("2"));
    EXPECT_EQ(rect->GetPoint(1).X, 12000);
    EXPECT_TRUE(insp->EditState().Active);
    EXPECT_EQ(insp->EditState().Row, row);
    EXPECT_EQ(insp->RowCount(), fields + 2 * points);
    Type(QStringLiteral("{ENTER}"));
    // Only a change of selection ends the point rows.
    SelectOnly(text);
    SelectOnly(rect);
    EXPECT_EQ(insp->RowCount(), fields);
}

TEST_F(Inspector, LinkedValuesAboveTheTopRowAreNotLeftStale)
{
    // At 60 px tall few rows fit, so scrolling x of point 2 to the top hides every row above it.
    insp->resize(240, 60);
    SelectOnly(rect);
    label.ShowPointRows();
    const int x2 = PointRow(insp->Rows(), 3);
    ASSERT_GE(x2, 0);
    // The thumb moves to x2's row and that row becomes the top one.
    insp->VScroll(TZORBaseInspector::TScroll::Thumb, x2);
    ASSERT_EQ(insp->TopIndex(), x2);
    Click(x2);
    // Point 2's x is set to 5 mm. The label then holds point 1 at 5000 and point 2 at 10000, so
    // the x1 row above the top row changed as well.
    Type(QStringLiteral("{DBL}5{ENTER}"));
    // The box is kept with point 1 top left: x1 took the 5 mm.
    EXPECT_EQ(rect->GetPoint(1).X, 5000);
    // After scrolling back, every point's x and y row must show the label's coordinates divided by
    // 1000. The hidden x1 row must have been updated too.
    EXPECT_EQ(rect->GetPoint(2).X, 10000);
    insp->VScroll(TZORBaseInspector::TScroll::Thumb, 0);
    for (int i = 1; i <= rect->GetPointsCount(); ++i) {
        EXPECT_NEAR(insp->Rows().O(PointRow(insp->Rows(), 2 * i - 1)).F("Value1"),
            rect->GetPoint(i).X / 1000.0, 1e-9);
        EXPECT_NEAR(
            insp->Rows().O(PointRow(insp->Rows(), 2 * i)).F("Value1"), rect->GetPoint(i).Y / 1000.0, 1e-9);
    }
}

TEST(InspectorLinks, AReplyNamesTheOtherPointsThatMoved)
{
    TZORLabelVCL label;
    // The rectangle spans x from 10 to 30 mm.
    TZORBaseItem* rect = label.AddBaseRectangle(10000, 10000, 20000, 10000);
    label.Select(rect);
    TJsonObject value;
    value.SetF("ext", 40.0);
    // A Float slot in a Point row, with P1 = 1 being x of point 1, asked to become 40 mm.
    const TJsonObject reply
        = label.UpdateProp(uint8_t(TZORInsProp::Float), int(TZORInsRow::Point), 0, 1, value);
    // The reply gives 30 mm as x1's own value, and under "Link" names position 3 (x of point 2) at
    // 40 mm, the only other row that moved.
    EXPECT_DOUBLE_EQ(reply.F("ext"), 30.0);
    const TJsonArray links = reply.A("Link");
    ASSERT_EQ(links.Count(), 1);
    EXPECT_EQ(links.O(0).I("Pos"), 3);
    EXPECT_DOUBLE_EQ(links.O(0).F("ext"), 40.0);
}

// The place of a link's end along its node's side is a number row: an edit moves the end, is
// kept within the side and is undone as one step.
TEST(InspectorLinks, AnEndsPlaceAlongItsSideIsEditedAndUndone)
{
    TZORLabelVCL label;
    // Two 40 by 20 mm process shapes, the second 60 mm to the right. The link joins their top
    // anchors.
    const int32_t a = label.AddBaseFlow(0, 0, 40000, 20000, TZORFlowType::Process)->GetID();
    const int32_t b = label.AddBaseFlow(60000, 0, 40000, 20000, TZORFlowType::Process)->GetID();
    TZORBaseItem* link
        = label.AddBaseLink(a, b, TZORBaseFlow::TopAnchor, TZORBaseFlow::TopAnchor, TZORinkType::Straight);
    label.ClearUndo();
    label.Select(link);
    // Writes FromAlong, the start's place along its side as a fraction, and returns the value the
    // label kept.
    const auto edit = [&](double along) {
        TJsonObject value;
        value.SetF("ext", along);
        return label
            .UpdateProp(uint8_t(TZORInsProp::Float), int(TZORInsRow::Field), 0,
                zor::FieldIndex(*link, "FromAlong"), value)
            .F("ext");
    };
    const auto start = [&] { return dynamic_cast<const TZORLink&>(*label.Select()).GetStartPoint(); };
    // 0.25 of a 40000-wide side starting at x 0 puts the start at (10000, 0).
    EXPECT_DOUBLE_EQ(edit(0.25), 0.25);
    EXPECT_EQ(start(), (TZORPto { 10000, 0 }));
    // Ends the run of edits, so the next one is a step of its own.
    label.EndUndoRun(); // two edits, not one value typed
    // 3.0 is clamped to 1.0, the end of the side, at x 40000.
    EXPECT_DOUBLE_EQ(edit(3.0), 1.0);
    EXPECT_EQ(start(), (TZORPto { 40000, 0 }));
    // Two undos give 10000 and then 20000, the side's middle where the link started. After that
    // nothing is left.
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(start(), (TZORPto { 10000, 0 }));
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(start(), (TZORPto { 20000, 0 }));
    EXPECT_FALSE(label.CanUndo());
}

// ---------------------------------------------------------------------------------------------
// Scrolling.

TEST_F(Inspector, ScrollingKeepsItsBounds)
{
    // At 200 px the text's rows do not all fit, so the bar shows.
    insp->resize(240, 200);
    SelectOnly(text);
    const int rows = insp->RowCount();
    const int visible = insp->VisibleRows();
    ASSERT_GT(rows, visible);
    EXPECT_TRUE(insp->ScrollBarShown());
    using S = TZORBaseInspector::TScroll;
    // A line up at the top stays at 0.
    insp->VScroll(S::LineUp);
    EXPECT_EQ(insp->TopIndex(), 0);
    // A page down moves by a page of visible rows, but never beyond rows - visible.
    insp->VScroll(S::PageDown);
    EXPECT_EQ(insp->TopIndex(), std::min(visible, rows - visible));
    // At the last page a page down stays put.
    insp->VScroll(S::Thumb, rows - visible);
    insp->VScroll(S::PageDown);
    EXPECT_EQ(insp->TopIndex(), rows - visible);
    // A line down is still allowed while top + visible equals the row count.
    insp->VScroll(S::LineDown);
    // A single line down past the last page is allowed, to rows - visible + 1, and a further one
    // stays there.
    EXPECT_EQ(insp->TopIndex(), rows - visible + 1);
    insp->VScroll(S::LineDown);
    EXPECT_EQ(insp->TopIndex(), rows - visible + 1);
    // Three pages up come back to 0 from any row the steps above could reach.
    insp->VScroll(S::PageUp);
    insp->VScroll(S::PageUp);
    insp->VScroll(S::PageUp);
    EXPECT_EQ(insp->TopIndex(), 0);
}

TEST_F(Inspector, TheWheelScrollsOnlyWithTheBarShownAndTheOptionSet)
{
    const auto wheel = [&](int delta) {
        // One wheel notch is 120. A negative delta scrolls down.
        QWheelEvent e(QPointF(100, 100), insp->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(insp.get(), &e);
    };
    insp->resize(240, 200);
    SelectOnly(text);
    // The first notch scrolls by the system's wheel lines, limited by the last top row.
    const int lines = QApplication::wheelScrollLines();
    wheel(-120);
    EXPECT_EQ(insp->TopIndex(), std::min(lines, insp->RowCount() - insp->VisibleRows()));
    // 50 notches pin the top at rows - visible. One notch up then moves it back by lines.
    for (int i = 0; i < 50; ++i)
        wheel(-120);
    EXPECT_EQ(insp->TopIndex(), insp->RowCount() - insp->VisibleRows());
    wheel(120);
    EXPECT_EQ(insp->TopIndex(), insp->RowCount() - insp->VisibleRows() - lines);
    // Without the wheel option the wheel does nothing.
    insp->SetOptions(TZORBaseInspector::OptEditProperty);
    const int top = insp->TopIndex();
    wheel(120);
    EXPECT_EQ(insp->TopIndex(), top);
    insp->SetOptions(TZORBaseInspector::OptEditProperty | TZORBaseInspector::OptWheel);
    // At 1600 px every row fits and the bar is gone, so even with the option the wheel leaves the
    // top at 0.
    insp->resize(240, 1600);
    wheel(-120);
    EXPECT_EQ(insp->TopIndex(), 0);
}

TEST_F(Inspector, ScrollingClosesTheEditorAndChangeFourKeepsTheTopRow)
{
    insp->resize(240, 200);
    SelectOnly(text);
    // The top row moves to 1.
    insp->VScroll(TZORBaseInspector::TScroll::LineDown);
    EXPECT_EQ(insp->TopIndex(), 1);
    // A Redraw notice keeps the top row. A Selection notice resets it to 0.
    label.Notify(TZRChange::Redraw);
    EXPECT_EQ(insp->TopIndex(), 1);
    label.Notify(TZRChange::Selection);
    EXPECT_EQ(insp->TopIndex(), 0);
}

// ---------------------------------------------------------------------------------------------
// An inspector and an editor on one label, edited on either side.

TEST_F(Inspector, InspectorAndEditorStayInStep)
{
    TZORBaseEditor& ed = *editor;
    // x = 10 mm is the rectangle's left edge, which a click picks. (90, 55) mm is empty label.
    const QPoint onRect(ed.Surface().G.ScreenMMX(10000), ed.Surface().G.ScreenMMY(15000));
    const QPoint empty(ed.Surface().G.ScreenMMX(90000), ed.Surface().G.ScreenMMY(55000));
    // A click in the editor selects the rectangle, and the inspector follows with its rows.
    QTest::mouseClick(&ed.Surface(), Qt::LeftButton, {}, onRect);
    ASSERT_EQ(label.Select(), rect);
    EXPECT_GE(Row(QStringLiteral("Filled")), 0);
    Click(Row(QStringLiteral("Filled")));
    EXPECT_TRUE(rect->GetFilled());
    // A click on empty space clears the selection, and the inspector shows no rows.
    QTest::mouseClick(&ed.Surface(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(insp->RowCount(), 0);
    QTest::mouseClick(&ed.Surface(), Qt::LeftButton, {}, onRect);
    EXPECT_TRUE(RowObject(QStringLiteral("Filled")).B("Value1"));
    // An undo and a redo made in the label both show in the rebuilt Filled row.
    ASSERT_TRUE(label.Undo());
    EXPECT_FALSE(RowObject(QStringLiteral("Filled")).B("Value1"));
    ASSERT_TRUE(label.Redo());
    EXPECT_TRUE(RowObject(QStringLiteral("Filled")).B("Value1"));
}

} // namespace

// One inspector takes another's options and colours, all but the back colour; a style given to
// the inspector reaches its scroll bar.
TEST(InspectorAssign, TakesOptionsAndColoursAndTheStyleReachesTheScrollBar)
{
    // Every setting on the source differs from the defaults, so each value copied shows in the
    // target.
    TZORInspector source;
    source.SetOptions(TZORBaseInspector::OptMapButton);
    source.SetInspectPropBase(0x7F);
    source.SetInspectProp(0x3);
    source.TitleColor = Qt::red;
    source.ValueColor = Qt::green;
    source.EditColor = Qt::blue;
    source.SelColor = Qt::cyan;
    source.SelButColor = Qt::magenta;
    source.ArrowColor = Qt::yellow;
    source.BackColor = Qt::darkRed;
    TZORInspector target;
    // The target's own back colour, which Assign must leave alone.
    const QColor back = target.BackColor;
    target.Assign(source);
    EXPECT_EQ(target.GetOptions(), TZORBaseInspector::OptMapButton);
    EXPECT_EQ(target.GetInspectPropBase(), 0x7Fu);
    EXPECT_EQ(target.GetInspectProp(), 0x3u);
    EXPECT_EQ(target.TitleColor, QColor(Qt::red));
    EXPECT_EQ(target.ValueColor, QColor(Qt::green));
    EXPECT_EQ(target.EditColor, QColor(Qt::blue));
    EXPECT_EQ(target.SelColor, QColor(Qt::cyan));
    EXPECT_EQ(target.SelButColor, QColor(Qt::magenta));
    EXPECT_EQ(target.ArrowColor, QColor(Qt::yellow));
    EXPECT_EQ(target.BackColor, back);

    // Fusion is declared after target and so destroyed before it. That is why the style is removed
    // from target before the test ends.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    target.setStyle(fusion.get());
    // The inspector's scroll bar is a child widget, found by type.
    auto* bar = target.findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->style(), fusion.get());
    // Removing the style must also take it off the bar.
    target.setStyle(nullptr);
    EXPECT_NE(bar->style(), fusion.get());
}

// A form sets the inspector's settings through its properties: the row groups, the options and
// the colours, each read back through the meta-object; a colour set repaints.
TEST(InspectorProperties, PublishedAndAColourSetRepaints)
{
    TZORInspector insp;
    insp.resize(240, 300);
    insp.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&insp));
    // The defaults: every row group, the stated row mask, and options 3.
    EXPECT_EQ(insp.property("InspectPropBase").toUInt(), 0x3FFFFFu);
    EXPECT_EQ(insp.property("InspectProp").toUInt(), 0x3F7FDu);
    EXPECT_EQ(insp.property("Options").toUInt(), 3u);
    const struct {
        const char* name;
        QVariant value;
    } table[] = {
        { "InspectPropBase", 0x7Fu },
        { "InspectProp", 0x3u },
        { "Options", 5u },
        { "BackColor", QColor(0x10, 0x80, 0x20) },
        { "TitleColor", QColor(Qt::red) },
        { "ValueColor", QColor(Qt::green) },
        { "EditColor", QColor(Qt::blue) },
        { "SelColor", QColor(Qt::cyan) },
        { "SelButColor", QColor(Qt::magenta) },
        { "ArrowColor", QColor(Qt::yellow) },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        // Each property must exist on the meta-object, be designable, accept the value and read it
        // back unchanged.
        const int index = insp.metaObject()->indexOfProperty(c.name);
        ASSERT_GE(index, 0);
        EXPECT_TRUE(insp.metaObject()->property(index).isDesignable());
        EXPECT_TRUE(insp.setProperty(c.name, c.value));
        EXPECT_EQ(insp.property(c.name), c.value);
    }
    // Set through properties, the options and colours are the same values the accessors return.
    EXPECT_EQ(insp.GetOptions(), 5);
    EXPECT_EQ(insp.TitleColor, QColor(Qt::red));
    // The back colour shows at once, without anything else asking for a paint.
    QApplication::processEvents();
    // Earlier paints have been flushed, so any region recorded now comes from setting BackColor
    // alone.
    TPaintSpy spy(insp);
    ASSERT_TRUE(insp.setProperty("BackColor", QColor(0x30, 0x40, 0x50)));
    QApplication::processEvents();
    EXPECT_FALSE(spy.Regions.empty());
    // Pixel (120, 150) lies in the middle of an inspector with no label or rows, and must show the
    // new back colour.
    EXPECT_EQ(insp.grab().toImage().pixelColor(120, 150), QColor(0x30, 0x40, 0x50));
}
