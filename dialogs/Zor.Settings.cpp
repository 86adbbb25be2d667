/*
 * Builds and runs the editor's settings dialog from constant tables. Each row names its widget,
 * its caption key and the member or bit it stands for, so the constructor, FillLanguage, Ini and
 * GetValues walk the same tables and find their widgets again with findChild by object name. Ini
 * must come after construction: it keeps a copy of the editor values in fValues and the label's
 * line-end colours in fTermColors, and the colour shapes edit those copies directly. GetValues
 * lays the widget states over fValues, and WriteLabelSettings writes the line-end values into the
 * label.
 */
#include "Zor.Settings.h"

#include "Zor.DialogService.h"
#include "Zor.Forms.h"
#include "Zor.Spinfloat.h"
#include "drawing/Zor.Canvas.h"
#include "drawing/Zor.Vcl.Types.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Msg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

using zor::AlphaColorToColor;
using zor::ColorToARGB;
using zor::fSettings;
using zor::Named;
using zor::TColor;

// Each constructor sets it; a destructor clears it only while it still points at that dialog.
TfSettings* zor::fSettings = nullptr;

namespace {

using S = TZOREditorSettings;

// Captions are editor texts unless marked as property texts.
struct TCheckRow {
    const char* name;
    const char* key;
    // The flag of TZOREditorSettings that the check box shows and sets.
    bool S::*member;
};
// Order matters: OrtoLinesRow picks the ortho-lines entry, and each entry after it is laid out
// above colour row i - OrtoLinesRow + 1.
constexpr TCheckRow Checks[] = {
    { "ckRightRuler", "RightRuler", &S::rulerRight },
    { "ckLeftRuler", "LeftRuler", &S::rulerLeft },
    { "ckTopRuler", "TopRuler", &S::rulerTop },
    { "ckBottomRuler", "BottomRuler", &S::rulerBottom },
    { "ckOrtoLines", "OrtoLines", &S::ortoLines },
    { "cbShowSizes", "ShowSizes", &S::showSize },
    { "cbShowRefLines", "ShowRefLines", &S::showRefLines },
    { "cbShowAlignLines", "ShowAlignLines", &S::showAlign },
};
// The four entries before this index are the rulers, which head the right column.
constexpr int OrtoLinesRow = 4;

struct TSnapRow {
    const char* name;
    const char* key;
    // Bit of TZOREditorSettings::snap that the box shows and sets; the rows are in display order,
    // not bit order.
    int bit;
};
constexpr TSnapRow Snaps[] = {
    { "ckSnap", "SnapGrid", 1 },
    { "ckEndPoint", "EndPoint", 4 },
    { "ckMiddlePoint", "MiddlePoint", 2 },
    { "ckCenterPoint", "CenterPoint", 3 },
    { "ckTangentPoint", "TangentPoint", 7 },
    { "ckPerpendicularPoint", "PerpendicularPoint", 8 },
    { "ckPoint", "Point", 0 },
    { "ckRefSymbol", "RefSymbol", 5 },
    { "ckCrossPoint", "CrossPoint", 6 },
};

// The colour shapes: the editor's colours, then the label's line-end colour and fill (no member).
struct TColorRow {
    const char* shape;
    const char* label;
    const char* key;
    // True when the caption comes from the property texts instead of the editor texts.
    bool prop;
    // Null for the line-end colours, which live in fTermColors.
    TColor S::*member;
};
// Indices decide placement: 0 and 1 in the middle column, 2 to 4 under the display switches, 5
// after them, 6 and 7 in the line-end group.
constexpr TColorRow Colors[] = {
    { "shpGridColor", "labGridColor", "GridColor", false, &S::stepColor },
    { "shpUnitColor", "labUnitColor", "UnitsColor", false, &S::unitsColor },
    { "shSizeColor", "labSizeColor", "SizeColor", false, &S::sizeColor },
    { "shRefLinesColor", "labRefLinesColor", "RefLinesColor", false, &S::refLine },
    { "shAlignLinesColor", "labAlignLinesColor", "AlignLinesColor", false, &S::align },
    { "shAlignTextColor", "labAlignTextColor", "AlignTextColor", false, &S::alignText },
    { "shpTermColor", "labTermColor", "Color", true, nullptr },
    { "shpFillTermColor", "labFillTermColor", "BackColor", true, nullptr },
};
// Rows from here on read and write fTermColors at row - FirstTermColor.
constexpr int FirstTermColor = 6;

// The decimal spin edits, in the order of fNumbers.
struct TNumberRow {
    const char* edit;
    const char* label;
    const char* key;
    bool prop;
    // The spin edit's step.
    double increment;
};
constexpr TNumberRow Numbers[] = {
    { "seGridX", "labGridX", "GridX", false, 0.5 },
    { "seGridY", "labGridY", "GridY", false, 0.5 },
    { "seMoveX", "labMoveX", "MoveX", false, 0.5 },
    { "seMoveY", "labMoveY", "MoveY", false, 0.5 },
    { "spinEdTermSize", "labTermSize", "Size", true, 0.1 },
};
// Indexes both Numbers and fNumbers, whose orders match.
enum TNumberIndex { GridX, GridY, MoveX, MoveY, TermSize };

// Caption keys of the grid radio buttons; a button's id is its position, which is the gridStyle
// value.
constexpr const char* GridStyles[] = { "None", "Points", "Lines" };

QString Caption(const char* key, bool prop)
{
    const QString k = QString::fromLatin1(key);
    return prop ? TZORMsg::GetPropValue(k) : TZORMsg::GetEditorValue(k);
}

// Packs red into the low byte, green above it and blue above that, dropping alpha: red 0x12, green
// 0x34, blue 0x56 give 0x563412.
TColor FromQColor(const QColor& c)
{
    return TColor { uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16 };
}

// A swatch of a colour; a press opens the colour dialog.
class TColorShape : public QWidget {
public:
    // onPress receives the shape itself so one handler can tell shapes apart by object name.
    TColorShape(QWidget* parent, std::function<void(QWidget&)> onPress)
        : QWidget(parent)
        , fOnPress(std::move(onPress))
    {
        setFixedSize(24, 16);
        setCursor(Qt::PointingHandCursor);
    }
    void SetColor(const QColor& c)
    {
        fColor = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), fColor);
        p.setPen(Qt::black);
        // The outline is shrunk by one pixel so its right and bottom edges fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only the left button opens the colour dialog.
        if (event->button() == Qt::LeftButton)
            fOnPress(*this);
    }

private:
    std::function<void(QWidget&)> fOnPress;
    QColor fColor;
};

} // namespace

TfSettings::TfSettings(QWidget* parent)
    : QDialog(parent)
    , SEGap(Named<TZORSpinEditFloat>(new TZORSpinEditFloat(this), "SEGap"))
    , RGrid(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("TfSettings"));
    // Makes this the dialog that zor::fSettings points at.
    fSettings = this;
    SEGap->SetDigits(0);
    SEGap->SetMaxValue(MaxGap);
    // Widgets get object names here because FillLanguage, Ini and GetValues look them up by those
    // names.
    const auto check = [this](const char* name) { return Named<QCheckBox>(new QCheckBox(this), name); };
    const auto label = [this](const char* name) { return Named<QLabel>(new QLabel(this), name); };

    auto* snaps = new QVBoxLayout;
    for (const TSnapRow& row : Snaps)
        snaps->addWidget(check(row.name));
    snaps->addStretch();

    auto* gridBox = Named<QGroupBox>(new QGroupBox(this), "RGrid");
    auto* gridItems = new QVBoxLayout(gridBox);
    for (int i = 0; i < int(std::size(GridStyles)); ++i) {
        auto* item = new QRadioButton(gridBox);
        // Button id i is grid style i, read back through checkedId.
        RGrid->addButton(item, i);
        gridItems->addWidget(item);
    }
    auto* middle = new QGridLayout;
    middle->addWidget(gridBox, 0, 0, 1, 3);
    // All five edits are made first; the four grid and move edits go into the middle column here,
    // the line-end size into its group further down.
    for (size_t i = 0; i < std::size(Numbers); ++i) {
        TNumber& number = fNumbers[i];
        number.edit = Named<TZORSpinEditFloat>(new TZORSpinEditFloat(this), Numbers[i].edit);
        number.edit->SetIncrement(Numbers[i].increment);
    }
    for (int i = GridX; i <= MoveY; ++i) {
        middle->addWidget(label(Numbers[i].label), 1 + i, 0);
        middle->addWidget(fNumbers[size_t(i)].edit, 1 + i, 1, 1, 2);
    }
    const auto colourRow = [&](QGridLayout* into, int row, int index) {
        // Every shape shares shpGridColorMouseDown, which finds its row by name.
        auto* shape = new TColorShape(this, [this](QWidget& s) { shpGridColorMouseDown(s); });
        into->addWidget(Named<TColorShape>(shape, Colors[index].shape), row, 0);
        into->addWidget(label(Colors[index].label), row, 1, 1, 2);
    };
    colourRow(middle, 5, 0);
    colourRow(middle, 6, 1);
    middle->addWidget(label("labGap"), 7, 0);
    middle->addWidget(SEGap, 7, 1, 1, 2);
    // The ortho-lines box sits in the middle column, though its row lives in Checks.
    middle->addWidget(check(Checks[OrtoLinesRow].name), 8, 0, 1, 3);
    middle->setRowStretch(9, 1);

    auto* right = new QGridLayout;
    int r = 0;
    for (int i = 0; i < OrtoLinesRow; ++i)
        right->addWidget(check(Checks[i].name), r++, 0, 1, 3);
    // Each display switch above its colours.
    for (int i = OrtoLinesRow + 1; i < int(std::size(Checks)); ++i) {
        right->addWidget(check(Checks[i].name), r++, 0, 1, 3);
        // For example ShowSizes, at i 5, gets colour row 2, SizeColor, directly below it.
        colourRow(right, r++, i - OrtoLinesRow + 1);
    }
    colourRow(right, r++, 5);
    auto* term = Named<QGroupBox>(new QGroupBox(this), "gbLineTerm");
    auto* termItems = new QGridLayout(term);
    colourRow(termItems, 0, FirstTermColor);
    colourRow(termItems, 1, FirstTermColor + 1);
    termItems->addWidget(label(Numbers[TermSize].label), 2, 0);
    termItems->addWidget(fNumbers[TermSize].edit, 2, 1, 1, 2);
    right->addWidget(term, r++, 0, 1, 3);
    right->setRowStretch(r, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(snaps);
    columns->addLayout(middle);
    columns->addLayout(right);
    QDialogButtonBox* buttons = zor::AddOkCancel(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // OK only accepts; the opener reads GetValues and calls WriteLabelSettings itself.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    resize(444, 471);
}

TfSettings::~TfSettings()
{
    // A newer dialog may have taken fSettings, and then it is left alone.
    if (fSettings == this)
        fSettings = nullptr;
}

void TfSettings::FillLanguage()
{
    setWindowTitle(zor::FormCaption(Caption("Settings", false)));
    zor::FillOkCancel(*this);
    for (const TCheckRow& row : Checks)
        findChild<QCheckBox*>(QString::fromLatin1(row.name))->setText(Caption(row.key, false));
    // Replaces the caption set in the loop above with one carrying the F8 shortcut.
    findChild<QCheckBox*>(QString::fromLatin1(Checks[OrtoLinesRow].name))
        ->setText(Caption(Checks[OrtoLinesRow].key, false) + QStringLiteral(" (F8)"));
    for (const TSnapRow& row : Snaps)
        findChild<QCheckBox*>(QString::fromLatin1(row.name))->setText(Caption(row.key, false));
    findChild<QGroupBox*>(QStringLiteral("RGrid"))->setTitle(Caption("Grid", false));
    for (int i = 0; i < int(std::size(GridStyles)); ++i)
        RGrid->button(i)->setText(Caption(GridStyles[i], false));
    for (const TNumberRow& row : Numbers)
        findChild<QLabel*>(QString::fromLatin1(row.label))->setText(Caption(row.key, row.prop));
    for (const TColorRow& row : Colors)
        findChild<QLabel*>(QString::fromLatin1(row.label))->setText(Caption(row.key, row.prop));
    findChild<QLabel*>(QStringLiteral("labGap"))->setText(Caption("PickGap", false));
    findChild<QGroupBox*>(QStringLiteral("gbLineTerm"))->setTitle(Caption("StartEndLine", true));
}

void TfSettings::ShowNumber(TNumber& number, double value, double min, double max)
{
    number.edit->SetMinValue(min);
    number.edit->SetMaxValue(max);
    number.edit->SetValue(value);
    // The value and the text it shows as are kept so ReadNumber can return the exact value while
    // the text stays unchanged.
    number.given = value;
    number.shown = number.edit->text();
}

double TfSettings::ReadNumber(const TNumber& number) const
{
    // If the edit shows 0.25 as "0.3" and the text is still "0.3", 0.25 comes back; after an edit
    // the parsed value is used. Either way CheckValue gets the last word.
    const double value = number.edit->text() == number.shown ? number.given : number.edit->GetValue();
    return number.edit->CheckValue(value);
}

QColor TfSettings::ShapeColor(int row) const
{
    // Editor colours come from the fValues copy, so a colour chosen in the dialog shows at once.
    if (const auto member = Colors[row].member)
        return zor::ToQColor(fValues.*member);
    // Row 6 maps to fTermColors[0], the line-end colour, and row 7 to fTermColors[1], its fill.
    return zor::ToQColor(AlphaColorToColor(fTermColors[size_t(row - FirstTermColor)]));
}

void TfSettings::Ini(TZORBaseLabel& label, const TZOREditorSettings& values)
{
    // Captions first, so FillLanguage can still find every widget by name before values are set.
    FillLanguage();
    // The copy carries members that have no widget, such as the step ranges, through to GetValues.
    fValues = values;
    for (const TCheckRow& row : Checks)
        findChild<QCheckBox*>(QString::fromLatin1(row.name))->setChecked(values.*row.member);
    for (const TSnapRow& row : Snaps)
        findChild<QCheckBox*>(QString::fromLatin1(row.name))->setChecked((values.snap >> row.bit) & 1);
    // A style with no button leaves the radio buttons as they were.
    if (QAbstractButton* style = RGrid->button(values.gridStyle))
        style->setChecked(true);
    SEGap->SetValInt64(values.gap);
    ShowNumber(fNumbers[GridX], values.incX, values.minInc, values.maxInc);
    ShowNumber(fNumbers[GridY], values.incY, values.minInc, values.maxInc);
    ShowNumber(fNumbers[MoveX], values.moveX, values.minMove, values.maxMove);
    ShowNumber(fNumbers[MoveY], values.moveY, values.minMove, values.maxMove);
    const TZORSettings& settings = label.Settings();
    // Line-end colours are copied out of the label; shape edits change only this copy until
    // WriteLabelSettings.
    fTermColors = { settings.GetTermColor(), settings.GetFillTermColor() };
    ShowNumber(fNumbers[TermSize], settings.GetTermSize(), MinTermSize, MaxTermSize);
    // Shapes are coloured last, after fValues and fTermColors both hold the values to show.
    for (int row = 0; row < int(std::size(Colors)); ++row)
        static_cast<TColorShape*>(findChild<QWidget*>(QString::fromLatin1(Colors[row].shape)))
            ->SetColor(ShapeColor(row));
}

TZOREditorSettings TfSettings::GetValues() const
{
    // Starting from the copy keeps colours picked in the dialog and members without a widget.
    TZOREditorSettings values = fValues;
    for (const TCheckRow& row : Checks)
        values.*row.member = findChild<QCheckBox*>(QString::fromLatin1(row.name))->isChecked();
    // Bits without a box, 9 and above, keep their given state.
    for (const TSnapRow& row : Snaps) {
        const uint16_t bit = uint16_t(1u << row.bit);
        const bool on = findChild<QCheckBox*>(QString::fromLatin1(row.name))->isChecked();
        values.snap = on ? uint16_t(values.snap | bit) : uint16_t(values.snap & ~bit);
    }
    // checkedId is -1 when no button is checked, and then the given style stays.
    if (RGrid->checkedId() >= 0)
        values.gridStyle = RGrid->checkedId();
    // The gap is checked against its range before narrowing to int.
    values.gap = int(SEGap->CheckValue(SEGap->GetValInt64()));
    values.incX = ReadNumber(fNumbers[GridX]);
    values.incY = ReadNumber(fNumbers[GridY]);
    values.moveX = ReadNumber(fNumbers[MoveX]);
    values.moveY = ReadNumber(fNumbers[MoveY]);
    return values;
}

void TfSettings::WriteLabelSettings(TZORBaseLabel& label) const
{
    TZORSettings& settings = label.Settings();
    // The colours change only through the shapes; the size is read from the edit.
    settings.SetTermColor(fTermColors[0]);
    settings.SetFillTermColor(fTermColors[1]);
    settings.SetTermSize(float(ReadNumber(fNumbers[TermSize])));
}

void TfSettings::shpGridColorMouseDown(QWidget& shape)
{
    // Finds the shape's row by object name; a widget whose name is in no row is ignored.
    const auto* row = std::find_if(std::begin(Colors), std::end(Colors),
        [&](const TColorRow& c) { return shape.objectName() == QLatin1String(c.shape); });
    if (row == std::end(Colors))
        return;
    const int index = int(row - std::begin(Colors));
    const std::optional<QColor> chosen
        = zor::DialogService().Color(this, ShapeColor(index), Caption(row->key, row->prop), false);
    // A cancelled colour dialog changes nothing.
    if (!chosen)
        return;
    if (row->member)
        fValues.*row->member = FromQColor(*chosen);
    else
        fTermColors[size_t(index - FirstTermColor)] = ColorToARGB(FromQColor(*chosen));
    // The shape is recoloured from the stored value, so it shows what was actually kept.
    static_cast<TColorShape&>(shape).SetColor(ShapeColor(index));
}
