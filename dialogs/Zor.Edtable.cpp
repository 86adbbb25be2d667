/*
 * Builds the table editor: three tabs (column, header and footer) whose controls edit the column
 * selected in the inherited list, each control writing into the table as soon as it changes. Every
 * column edit goes through ChangeColumn, which takes the single selected object as a table,
 * fetches the column at Current() (1-based), applies the edit and then calls Sanitize. Band
 * heights belong to the whole table and go through Change alone. CellNames and fCells are indexed
 * by page, and the footer's radio ids are TZORFooter values, so their order must follow the tabs
 * and that enum. LoadPart fills every control from one column, and the part overrides add, remove
 * and reorder columns by copying them all out and back.
 */
#include "Zor.Edtable.h"

#include "Zor.DialogService.h"
#include "Zor.Forms.h"
#include "Zor.Selcolor.h"
#include "Zor.Spinfloat.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Table.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

using zor::Dialogs;
using zor::Prop;
using zor::TAlphaColor;

namespace {

// The captions of a page's cell controls: font, font height, colours, band height, spacing.
struct TCellCaptions {
    const char* Font;
    const char* FontHeight;
    const char* Color;
    const char* Height;
    const char* Interline;
};

// Object names of one page's cell controls, one CellNames entry per page; Align holds the left,
// centre and right buttons in the order of their ids 0 to 2, which BuildCell turns into
// TZORHorzAlign values.
struct TCellNames {
    TZORFontNames Font;
    const char* Back;
    const char* Fill;
    std::array<const char*, 3> Align;
    const char* Height;
    const char* Interline; // null: the page has none
    TCellCaptions Captions;
    bool Translated; // the footer's font, colour and height captions are not translated
};

// Indexed by TPage: column, header, footer. The footer alone names no interline, so its spin box
// and caption row are never built and FillLanguage passes over its null caption name.
const std::array<TCellNames, TfEdTable::PageCount> CellNames = { {
    { { "cBoxColFont", "seColFontHeight", "ShColFontColor", "SBColBold", "SBColItalic", "SBColUnderline" },
        "ShColColor", "ckFillCol", { "SBCLeft", "SBCCenter", "SBCRight" }, "seColHeight", "seRowInterline",
        { "labColFont", "labColFontHeight", "labColFontColor", "labColHeight", "labColInterline" }, true },
    { { "CBoxHFont", "seHeadFontHeight", "ShHeadFontColor", "SBHeadBold", "SBHeadItalic", "SBHeadUnderline" },
        "ShHColor", "ckHeadFill", { "SBHeadLeft", "SBHeadCenter", "SBHeadRight" }, "seHeightHead",
        "seHeadInterline",
        { "labHeadFont", "LabHFontHeight", "labHeadColFont", "labHeightHead", "labHeadInterline" }, true },
    { { "CBoxFFont", "seFootFontHeight", "ShFFontColor", "SBFBold", "SBFItalic", "SBFUnderline" }, "ShFColor",
        "ckFootFill", { "SBFLeft", "SBFCenter", "SBFRight" }, "seHeightFoot", nullptr,
        { "labFootFont", "LabFFHeight", "labFootColor", "labFootHeight", nullptr }, false },
} };

// The data cell's vertical alignment, top to bottom; the buttons are kept hidden.
constexpr std::array<const char*, 3> VertAlignNames = { "sbVertTop", "sbVertCenter", "sbVertBottom" };

// The footer's aggregates in the order of TZORFooter: the list text "None", then dialog texts.
constexpr std::array<const char*, 9> AggregateKeys
    = { "None", "Count", "Min", "Max", "Sum", "Mean", "Median", "Variance", "StdDev" };

// The cell a page edits within a column: Header, FooterCell, or Line for the column page;
// BuildCell and LoadPart reach a page's cell only through this.
template <class Column> auto& CellOf(Column& c, TfEdTable::TPage page)
{
    switch (page) {
    case TfEdTable::pgHeader:
        return c.Header;
    case TfEdTable::pgFooter:
        return c.FooterCell;
    default:
        return c.Line;
    }
}

// The band height of the table a page's cells lie in, millimetres.
float BandHeight(const TZORBaseTable& t, TfEdTable::TPage page)
{
    switch (page) {
    case TfEdTable::pgHeader:
        return t.GetHeaderHeight();
    case TfEdTable::pgFooter:
        return t.GetFooterHeight();
    default:
        return t.GetLineHeight();
    }
}

// Like BandHeight, any page other than header and footer writes the line band.
void SetBandHeight(TZORBaseTable& t, TfEdTable::TPage page, float h)
{
    switch (page) {
    case TfEdTable::pgHeader:
        t.SetHeaderHeight(h);
        break;
    case TfEdTable::pgFooter:
        t.SetFooterHeight(h);
        break;
    default:
        t.SetLineHeight(h);
        break;
    }
}

// The object name is what FillLanguage later uses with findChild to set the label's text.
QLabel* Caption(QWidget* owner, const char* name)
{
    auto* label = new QLabel(owner);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Moves the widgets into one margin-free row; the trailing stretch packs them to the left instead
// of spreading them across the grid cell.
QWidget* Row(QWidget* owner, std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget(owner);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        w->setParent(row);
        box->addWidget(w);
    }
    box->addStretch();
    return row;
}

} // namespace

TfEdTable::TfEdTable(QWidget* parent)
    : TfEdList(parent)
    , PColumns(new QTabWidget(this))
{
    setObjectName(QStringLiteral("fEdTable"));
    PColumns->setObjectName(QStringLiteral("PColumns"));
    // Tabs are added in TPage order, so pgColumn, pgHeader and pgFooter serve as tab indexes here
    // and in FillLanguage.
    PColumns->addTab(BuildColumnPage(), QString());
    PColumns->addTab(BuildHeaderPage(), QString());
    PColumns->addTab(BuildFooterPage(), QString());
    PColumns->widget(pgColumn)->setObjectName(QStringLiteral("TabColumn"));
    PColumns->widget(pgHeader)->setObjectName(QStringLiteral("TabHeader"));
    PColumns->widget(pgFooter)->setObjectName(QStringLiteral("TabFooter"));

    LayOut(PColumns);
    resize(574, 275);
}

QWidget* TfEdTable::BuildColumnPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    CBoxFields = new QComboBox(page);
    CBoxFields->setObjectName(QStringLiteral("CBoxFields"));
    seWidth = Spin(page, "seWidth", 1.0);
    edFormat = new QLineEdit(page);
    edFormat->setObjectName(QStringLiteral("edFormat"));
    ckWrapText = new QCheckBox(page);
    ckWrapText->setObjectName(QStringLiteral("ckWrapText"));
    ckFixed = new QCheckBox(page);
    ckFixed->setObjectName(QStringLiteral("ckFixed"));
    grid->addWidget(Caption(page, "labColField"), 0, 0);
    grid->addWidget(CBoxFields, 0, 1);
    grid->addWidget(Caption(page, "labColWidth"), 1, 0);
    grid->addWidget(seWidth, 1, 1);
    grid->addWidget(Caption(page, "labColFormat"), 2, 0);
    grid->addWidget(edFormat, 2, 1);
    // BuildCell takes rows 3 to 8 here, because the column page has an interline row, so the wrap
    // and fixed boxes go in row 9.
    BuildCell(pgColumn, page, grid, 3);
    grid->addWidget(Row(page, { ckWrapText, ckFixed }), 9, 1);
    sbVertAlign = new QButtonGroup(page);
    // The vertical buttons are hidden but still grouped and wired: ids 0 to 2 become TZORVertAlign
    // values, and LoadPart still checks the one matching the column.
    for (int i = 0; i < int(VertAlignNames.size()); ++i) {
        QToolButton* button = Toggle(page, VertAlignNames[size_t(i)], QString());
        button->hide();
        sbVertAlign->addButton(button, i);
    }
    // Only the button switched on writes; the one switched off in the same exclusive group is
    // ignored.
    connect(sbVertAlign, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            ChangeColumn([&](TZORColumn& c) { c.Line.VertAlign = TZORVertAlign(uint8_t(id)); });
    });

    connect(CBoxFields, &QComboBox::currentIndexChanged, this, [this] {
        const QString field = CBoxFields->currentText();
        // Nothing is written while fIntro is set, when no column is current, or when the combo is
        // empty or cleared, which makes currentText empty.
        if (fIntro || Current() == 0 || field.isEmpty())
            return;
        SetLineText(field);
        // Choosing a field also renames the column: field name, header text and line text all take
        // the field's name.
        ChangeColumn([&](TZORColumn& c) { c.FieldName = c.Header.Text = c.Line.Text = field; });
        const QScopedValueRollback intro(fIntro, true);
        edHeaderText->setText(field);
    });
    connect(seWidth, &QLineEdit::textChanged, this, [this] {
        // The width is written first; Sanitize may change it, so the stored width is read back
        // below and shown when it differs from the spin box.
        ChangeColumn([&](TZORColumn& c) { c.Width = float(seWidth->GetValue()); });
        const TZORBaseTable* t = Table();
        if (fIntro || !t || Current() == 0)
            return;
        // fIntro stays true while the stored width is shown, so any textChanged this raises writes
        // the same value and returns above without comparing again.
        const QScopedValueRollback intro(fIntro, true);
        const double kept = double(t->GetColumn(Current())->Width);
        if (kept != seWidth->GetValue())
            seWidth->SetValue(kept);
    });
    connect(edFormat, &QLineEdit::textEdited, this,
        [this](const QString& f) { ChangeColumn([&](TZORColumn& c) { c.Format = f; }); });
    connect(ckWrapText, &QCheckBox::toggled, this,
        [this](bool on) { ChangeColumn([&](TZORColumn& c) { c.Line.WrapText = on; }); });
    connect(ckFixed, &QCheckBox::toggled, this,
        [this](bool on) { ChangeColumn([&](TZORColumn& c) { c.Fixed = on; }); });
    return page;
}

QWidget* TfEdTable::BuildHeaderPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    edHeaderText = new QLineEdit(page);
    edHeaderText->setObjectName(QStringLiteral("edHeaderText"));
    CBVisibleHead = new QCheckBox(page);
    CBVisibleHead->setObjectName(QStringLiteral("CBVisibleHead"));
    grid->addWidget(Caption(page, "labHeadText"), 0, 0);
    grid->addWidget(edHeaderText, 0, 1);
    grid->addWidget(CBVisibleHead, 1, 1);
    BuildCell(pgHeader, page, grid, 2);
    connect(edHeaderText, &QLineEdit::textEdited, this, [this](const QString& text) {
        ChangeColumn([&](TZORColumn& c) { c.Header.Text = text; });
        // The typed title also goes to SetLineText, as a chosen field does, except while fIntro is
        // set.
        if (!fIntro)
            SetLineText(text);
    });
    connect(CBVisibleHead, &QCheckBox::toggled, this,
        [this](bool on) { ChangeColumn([&](TZORColumn& c) { c.Header.Visible = on; }); });
    return page;
}

QWidget* TfEdTable::BuildFooterPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    auto* calc = new QWidget(page);
    calc->setObjectName(QStringLiteral("RGCalcBox"));
    auto* calcGrid = new QGridLayout(calc);
    RGCalc = new QButtonGroup(calc);
    RGCalc->setObjectName(QStringLiteral("RGCalc"));
    // Nine buttons in three columns: button i goes to row i / 3, column i % 3, so Median (i = 6)
    // sits at row 2, column 0; each id is the TZORFooter value it stands for.
    for (int i = 0; i < int(AggregateKeys.size()); ++i) {
        auto* radio = new QRadioButton(calc);
        radio->setObjectName(QStringLiteral("RGCalc%1").arg(i));
        RGCalc->addButton(radio, i);
        calcGrid->addWidget(radio, i / 3, i % 3);
    }
    edFooterFormat = new QLineEdit(page);
    edFooterFormat->setObjectName(QStringLiteral("edFooterFormat"));
    grid->addWidget(calc, 0, 0, 1, 2);
    grid->addWidget(Caption(page, "labFootFormat"), 1, 0);
    grid->addWidget(edFooterFormat, 1, 1);
    // The footer's cell rows are 2 to 6, since it has no interline row.
    BuildCell(pgFooter, page, grid, 2);
    connect(RGCalc, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            ChangeColumn([&](TZORColumn& c) { c.Footer = TZORFooter(uint8_t(id)); });
    });
    connect(edFooterFormat, &QLineEdit::textEdited, this,
        [this](const QString& f) { ChangeColumn([&](TZORColumn& c) { c.FooterFormat = f; }); });
    return page;
}

void TfEdTable::BuildCell(TPage page, QWidget* owner, QGridLayout* grid, int row)
{
    // Names and controls are both indexed by page, so each page's controls are kept apart in
    // fCells.
    const TCellNames& names = CellNames[size_t(page)];
    TCellControls& c = fCells[size_t(page)];
    c.Font = FontControls(owner, names.Font);
    c.Back = Swatch(owner, names.Back);
    c.Fill = new QCheckBox(owner);
    c.Fill->setObjectName(QString::fromLatin1(names.Fill));
    c.Align = new QButtonGroup(owner);
    std::array<QToolButton*, 3> align {};
    const QString glyphs[] = { QStringLiteral("L"), QStringLiteral("C"), QStringLiteral("R") };
    for (int i = 0; i < 3; ++i) {
        align[size_t(i)] = Toggle(owner, names.Align[size_t(i)], glyphs[i]);
        c.Align->addButton(align[size_t(i)], i);
    }
    c.Height = Spin(owner, names.Height, page == pgFooter ? 0.1 : 0.2);
    if (names.Interline)
        c.Interline = Spin(owner, names.Interline, 0.01, 0.2, 3.0);

    const TCellCaptions& cap = names.Captions;
    // Rows from row: font, font height, font colour with back swatch and fill box, style and
    // alignment buttons, band height, and interline when present.
    grid->addWidget(Caption(owner, cap.Font), row, 0);
    grid->addWidget(c.Font.Font, row, 1);
    grid->addWidget(Caption(owner, cap.FontHeight), row + 1, 0);
    grid->addWidget(Row(owner, { c.Font.Height }), row + 1, 1);
    grid->addWidget(Caption(owner, cap.Color), row + 2, 0);
    grid->addWidget(Row(owner, { c.Font.Color, c.Back, c.Fill }), row + 2, 1);
    grid->addWidget(
        Row(owner, { c.Font.Bold, c.Font.Italic, c.Font.Underline, align[0], align[1], align[2] }), row + 3,
        1);
    grid->addWidget(Caption(owner, cap.Height), row + 4, 0);
    grid->addWidget(Row(owner, { c.Height }), row + 4, 1);
    if (c.Interline) {
        grid->addWidget(Caption(owner, cap.Interline), row + 5, 0);
        grid->addWidget(Row(owner, { c.Interline }), row + 5, 1);
    }

    // apply routes a cell edit through ChangeColumn to this page's cell of the current column, so
    // font, colour, fill, alignment and interline share one path, with Sanitize after each.
    const auto apply = [this, page](const std::function<void(TZORTableCell&)>& edit) {
        ChangeColumn([&](TZORColumn& col) { edit(CellOf(col, page)); });
    };
    WireFont<TZORTableCell>(c.Font, apply);
    WireSwatch(c.Back, [apply](TAlphaColor k) { apply([&](TZORTableCell& x) { x.BackColor = k; }); });
    connect(c.Fill, &QCheckBox::toggled, this,
        [apply](bool on) { apply([&](TZORTableCell& x) { x.FillBack = on; }); });
    connect(c.Align, &QButtonGroup::idToggled, this, [apply](int id, bool on) {
        if (on)
            apply([&](TZORTableCell& x) { x.HorzAlign = TZORHorzAlign(uint8_t(id)); });
    });
    // The band height belongs to the table, not the column, so it goes through Change with Table()
    // alone and is written even when there is no current column.
    TZORSpinEditFloat* height = c.Height;
    connect(height, &QLineEdit::textChanged, this, [this, page, height] {
        Change([&] {
            if (TZORBaseTable* t = Table())
                SetBandHeight(*t, page, float(height->GetValue()));
        });
    });
    if (TZORSpinEditFloat* interline = c.Interline)
        connect(interline, &QLineEdit::textChanged, this, [apply, interline] {
            apply([&](TZORTableCell& x) { x.Interline = float(interline->GetValue()); });
        });
}

void TfEdTable::FillLanguage()
{
    setWindowTitle(zor::FormCaption(zor::Prop("Table")));
    PColumns->setTabText(pgColumn, zor::Dialogs("Column"));
    PColumns->setTabText(pgHeader, zor::Dialogs("Header"));
    PColumns->setTabText(pgFooter, zor::Dialogs("Footer"));
    butAdd->setText(zor::Dialogs("Add"));
    butAdd->setToolTip(zor::Dialogs("Add") + QStringLiteral(" (Ins)"));
    butDelete->setText(zor::Dialogs("Delete"));
    for (TCellControls& c : fCells)
        c.Fill->setText(zor::Prop("Fill"));
    ckWrapText->setText(zor::Prop("WrapText"));
    ckFixed->setText(zor::Prop("Fixed"));
    CBVisibleHead->setText(zor::Prop("Visible"));
    // Labels are found by object name; a null name (the footer's interline) or a name no label has
    // is passed over.
    const auto caption = [this](const char* name, const QString& text) {
        if (auto* label = name ? findChild<QLabel*>(QString::fromLatin1(name)) : nullptr)
            label->setText(text);
    };
    caption("labColField", zor::Prop("Field"));
    caption("labColWidth", zor::Prop("Width") + QStringLiteral(" (%)"));
    caption("labColFormat", zor::Prop("Format"));
    caption("labFootFormat", zor::Prop("Format"));
    caption("labHeadText", zor::Prop("Title"));
    // For the footer, Translated is false, so its font, colour and height captions get fixed
    // English text while its font height caption is still translated.
    for (const TCellNames& names : CellNames) {
        const TCellCaptions& cap = names.Captions;
        const bool t = names.Translated;
        caption(cap.Font, t ? zor::Prop("FontName") : QStringLiteral("Font"));
        caption(cap.FontHeight, zor::Prop("FontHeight"));
        caption(cap.Color, t ? zor::Prop("Color") : QStringLiteral("Color"));
        caption(cap.Height, t ? zor::Prop("Height") : QStringLiteral("Height"));
        caption(cap.Interline, zor::Prop("Iterline"));
    }
    // Button 0 takes its text from the list values; buttons 1 to 8 take dialog texts keyed by
    // AggregateKeys.
    for (int i = 0; i < int(AggregateKeys.size()); ++i)
        RGCalc->button(i)->setText(
            i == 0 ? TZORMsg::GetListValue(QStringLiteral("None")) : zor::Dialogs(AggregateKeys[size_t(i)]));
}

void TfEdTable::FillFields()
{
    CBoxFields->clear();
    const TZORBaseTable* t = Table();
    // The fields come from the dataset the selected table names, looked up in the label's data; no
    // table, label or dataset leaves the combo empty.
    const TZORDataset* set = t && fLabel ? fLabel->Data().GetDataset(t->GetDataSet()) : nullptr;
    if (set)
        for (const TZORDataField& f : set->GetFields())
            CBoxFields->addItem(f.GetName());
    // With no field to choose, the tabs are hidden so no column can be edited, and the notice is
    // posted through a zero-delay timer.
    if (CBoxFields->count() == 0) {
        PColumns->hide();
        // Said over the editor once it shows (at once when it does already).
        QTimer::singleShot(0, this, [this] { zor::ShowInfo(this, windowTitle(), zor::Dialogs("NoFields")); });
        return;
    }
    CBoxFields->setCurrentIndex(0);
}

TZORBaseTable* TfEdTable::Table() const
{
    // Only a selection of exactly one object counts, fetched at index 1; an object that is not a
    // table gives null, which every caller treats as nothing to edit.
    return fLabel && fLabel->GetSelectionCount() == 1 ? dynamic_cast<TZORBaseTable*>(fLabel->GetSelection(1))
                                                      : nullptr;
}

void TfEdTable::ChangeColumn(const std::function<void(TZORColumn&)>& edit)
{
    Change([&] {
        TZORBaseTable* t = Table();
        TZORColumn* c = t ? t->GetColumn(Current()) : nullptr;
        // A missing table or a null column skips the edit.
        if (!c)
            return;
        edit(*c);
        // Sanitize runs after every edit so the stored column keeps its rules; the width handler
        // relies on this to show the corrected value.
        c->Sanitize();
    });
}

int32_t TfEdTable::PartCount() const
{
    const TZORBaseTable* t = Table();
    return t ? t->GetColumnCount() : 0;
}

QString TfEdTable::PartText(int32_t i) const
{
    const TZORBaseTable* t = Table();
    const TZORColumn* c = t ? t->GetColumn(i) : nullptr;
    return c ? c->Header.Text : QString();
}

void TfEdTable::AddPart(const QString& name)
{
    TZORBaseTable* t = Table();
    if (!t)
        return;
    // Columns are 1-based: after growing by one, the new column's index equals the count, so 4
    // columns become 5 and column 5 gets the name.
    t->SetColumns(t->GetColumnCount() + 1);
    t->GetColumn(t->GetColumnCount())->Header.Text = name;
}

namespace {

// The columns of a table taken out, and put back after a change of their order or number.
std::vector<TZORColumn> TakeColumns(const TZORBaseTable& t)
{
    std::vector<TZORColumn> columns;
    // Copies columns 1 to count into positions 0 to count - 1.
    for (int32_t i = 1; i <= t.GetColumnCount(); ++i)
        columns.push_back(*t.GetColumn(i));
    return columns;
}

void PutColumns(TZORBaseTable& t, const std::vector<TZORColumn>& columns)
{
    // SetColumns fixes the count first; each column i is then overwritten from position i - 1, so
    // order and content come wholly from the vector.
    t.SetColumns(int32_t(columns.size()));
    for (int32_t i = 1; i <= t.GetColumnCount(); ++i)
        *t.GetColumn(i) = columns[size_t(i - 1)];
}

} // namespace

void TfEdTable::RemovePart(int32_t i)
{
    TZORBaseTable* t = Table();
    // The last remaining column is never removed. i is 1-based: with 3 columns, removing column 2
    // erases position 1 and puts back 2 columns.
    if (!t || t->GetColumnCount() <= 1)
        return;
    std::vector<TZORColumn> columns = TakeColumns(*t);
    columns.erase(columns.begin() + (i - 1));
    PutColumns(*t, columns);
}

void TfEdTable::ExchangeParts(int32_t a, int32_t b)
{
    TZORBaseTable* t = Table();
    if (!t)
        return;
    std::vector<TZORColumn> columns = TakeColumns(*t);
    // a and b are 1-based: exchanging 1 and 3 swaps positions 0 and 2 before all columns are
    // written back.
    std::swap(columns[size_t(a - 1)], columns[size_t(b - 1)]);
    PutColumns(*t, columns);
}

void TfEdTable::LoadPart(int32_t i)
{
    const TZORBaseTable* t = Table();
    const TZORColumn* c = t ? t->GetColumn(i) : nullptr;
    if (!c)
        return;
    // A field name the combo lacks gives findText -1, which leaves no field selected.
    CBoxFields->setCurrentIndex(CBoxFields->findText(c->FieldName));
    seWidth->SetValue(double(c->Width));
    edFormat->setText(c->Format);
    ckWrapText->setChecked(c->Line.WrapText);
    ckFixed->setChecked(c->Fixed);
    edHeaderText->setText(c->Header.Text);
    CBVisibleHead->setChecked(c->Header.Visible);
    // button gives null for an id with no button, and the choice shown then stays as it was.
    if (QAbstractButton* b = RGCalc->button(zor::Ord(c->Footer)))
        b->setChecked(true);
    edFooterFormat->setText(c->FooterFormat);
    const TPage pages[] = { pgColumn, pgHeader, pgFooter };
    for (TPage page : pages) {
        TCellControls& cc = fCells[size_t(page)];
        const TZORTableCell& cell = CellOf(*c, page);
        LoadFont(cc.Font, cell);
        cc.Back->SetColor(cell.BackColor);
        cc.Fill->setChecked(cell.FillBack);
        if (QAbstractButton* b = cc.Align->button(zor::Ord(cell.HorzAlign)))
            b->setChecked(true);
        if (page == pgColumn)
            if (QAbstractButton* b = sbVertAlign->button(zor::Ord(cell.VertAlign)))
                b->setChecked(true);
        // The band height is the table's, so every column shows the same value for a given page.
        cc.Height->SetValue(double(BandHeight(*t, page)));
        if (cc.Interline)
            cc.Interline->SetValue(double(cell.Interline));
    }
}
