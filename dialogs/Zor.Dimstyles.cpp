/*
 * Dialog of dimension styles: a form with a control for every setting of the label's active
 * dimension style, beside a fixed-size sample image. Ini binds the label, fills the lists and
 * style names, and then shows the active style. Each control's change goes through Write, which
 * applies it to the active style as one zor::ChangeLabel step and redraws the sample into fBmp,
 * which TSampleView paints. fIntro is raised with QScopedValueRollback whenever the dialog sets
 * controls itself, and Write ignores changes while it is up, so showing a style never writes it
 * back.
 */
#include "Zor.Dimstyles.h"

#include "Zor.DialogService.h"
#include "Zor.Dimsample.h"
#include "Zor.FontList.h"
#include "Zor.Forms.h"
#include "Zor.Selcolor.h"
#include "Zor.Spinfloat.h"
#include "drawing/Zor.BackingImage.h"
#include "drawing/Zor.Paint.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Base.h"
#include "rtl/Zor.Msg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <cmath>

using zor::Named;
using zor::TAlphaColor;

namespace {

// Pixel size of the sample image and of its view.
constexpr int SampleWidth = 640;
constexpr int SampleHeight = 575;
// Row height that each head-type row reports in its size hint.
constexpr int HeadItemHeight = 20;
const QColor SelectedHead(0x00, 0x00, 0x80); // navy

// The list texts of the line types, head types and text positions, in the order of their values.
constexpr const char* LineTypeKeys[] = { "LineSolid", "LineDot", "LineDash1_1", "LineDash2_1", "LineDash1_2",
    "LineDash2_2", "LineDash3_1", "LineDash3_3", "LineDash4_1", "LineDash4_2", "LineDash4_4", "LineDashDot" };
constexpr const char* HeadTypeKeys[] = { "HeadNone", "HeadCircle", "HeadFilledCircle", "HeadOpenArrow",
    "HeadFilledArrow", "HeadSquare", "HeadFilledSquare", "HeadDiamond", "HeadFilledDiamond",
    "HeadFallingTick", "HeadRisingTick", "HeadCross" };
constexpr const char* TextPosKeys[] = { "TextAbove", "TextBelow", "TextOnLine", "TextInLine" };

// Replaces the combo's entries with the translated texts. Clearing passes the index through -1,
// which the index handlers skip.
template <size_t N> void FillList(QComboBox& box, const char* const (&keys)[N])
{
    box.clear();
    for (const char* key : keys)
        box.addItem(TZORMsg::GetListValue(QString::fromLatin1(key)));
}

// The head-type list shows each type's symbol in the active style's head and fill colours.
class THeadDelegate : public QStyledItemDelegate {
public:
    // style is called on every paint, so the symbols follow colour changes in the active style. A
    // null result paints only the background.
    THeadDelegate(QObject* parent, std::function<const TZORDimStyle*()> style)
        : QStyledItemDelegate(parent)
        , fStyle(std::move(style))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Focus counts as selected, so the row with keyboard focus also gets the navy fill.
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        painter->fillRect(option.rect, selected ? SelectedHead : option.palette.base().color());
        // The row number is the head type code DrawHeadSymbol expects, since HeadTypeKeys lists
        // the types in code order.
        if (const TZORDimStyle* s = fStyle())
            zor::DrawHeadSymbol(*painter, index.row(), option.rect, zor::ToQColor(s->fHeadColor),
                zor::ToQColor(s->fFillColor));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width comes from the base delegate, and the height is fixed at HeadItemHeight.
        return { QStyledItemDelegate::sizeHint(option, index).width(), HeadItemHeight };
    }

private:
    std::function<const TZORDimStyle*()> fStyle;
};

// The sample, copied from the dialog's image.
class TSampleView : public QWidget {
public:
    // Holds a reference to image, so each paint shows the image's current pixels, and a redraw of
    // the image appears on the next update.
    TSampleView(QWidget* parent, const QImage& image)
        : QWidget(parent)
        , fImage(image)
    {
        setFixedSize(SampleWidth, SampleHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, fImage); }

private:
    const QImage& fImage;
};

// A float spin edit with the given decimals and step, precision 9 and a width of 70 pixels. Most
// edits take 2 decimals and steps of 0.1.
TZORSpinEditFloat* Spin(QWidget* parent, const char* name, int digits = 2, double increment = 0.1)
{
    auto* edit = new TZORSpinEditFloat(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetDigits(digits);
    edit->SetPrecision(9);
    edit->SetIncrement(increment);
    edit->setFixedWidth(70);
    return edit;
}

// A checkable tool button for one font flag.
QToolButton* Toggle(QWidget* parent, const char* name, const QString& text)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setText(text);
    button->setCheckable(true);
    return button;
}

} // namespace

// The sample image is made at the widget's pixel ratio and filled white, so the view has something
// to show before the first style is drawn.
TfDimStls::TfDimStls(QWidget* parent)
    : QDialog(parent)
    , fBmp(zor::BackingImage(QSize(SampleWidth, SampleHeight), devicePixelRatioF()))
{
    setObjectName(QStringLiteral("TfDimStls"));
    fBmp.fill(Qt::white);
    cbDimStyles = Named(new QComboBox(this), "cbDimStyles");
    // Editable with NoInsert, so typing renames the active style instead of adding an entry.
    cbDimStyles->setEditable(true);
    cbDimStyles->setInsertPolicy(QComboBox::NoInsert);
    seAddStyle = Named(new QToolButton(this), "seAddStyle");
    seAddStyle->setText(QStringLiteral("+"));
    seDelStyle = Named(new QToolButton(this), "seDelStyle");
    // U+2212, the minus sign.
    seDelStyle->setText(QStringLiteral("\u2212"));
    cbFontName = Named(new QComboBox(this), "cbFontName");
    seFontHeight = Spin(this, "seFontHeight");
    ShColFontColor = Named(new TZORColorSwatch(this), "ShColFontColor");
    SBColBold = Toggle(this, "SBColBold", QStringLiteral("B"));
    SBColItalic = Toggle(this, "SBColItalic", QStringLiteral("I"));
    SBColUnderline = Toggle(this, "SBColUnderline", QStringLiteral("U"));
    // The underline toggle is hidden, but it stays connected to fUnderline, and ShowStyle still
    // sets it.
    SBColUnderline->hide();
    edPrefix = Named(new QLineEdit(this), "edPrefix");
    edFormat = Named(new QLineEdit(this), "edFormat");
    edSuffix = Named(new QLineEdit(this), "edSuffix");
    seHeadSize = Spin(this, "seHeadSize");
    cbHeadType = Named(new QComboBox(this), "cbHeadType");
    // The delegate calls Active() at each paint.
    cbHeadType->setItemDelegate(new THeadDelegate(cbHeadType, [this] { return Active(); }));
    shHeadColor = Named(new TZORColorSwatch(this), "shHeadColor");
    shFillColor = Named(new TZORColorSwatch(this), "shFillColor");
    seArrowOpen = Spin(this, "seArrowOpen", 0, 1);
    shDimColor = Named(new TZORColorSwatch(this), "shDimColor");
    cbLineType = Named(new QComboBox(this), "cbLineType");
    seDimPenWidth = Spin(this, "seDimPenWidth");
    cbPosText = Named(new QComboBox(this), "cbPosText");
    shExtColor = Named(new TZORColorSwatch(this), "shExtColor");
    seExtSize = Spin(this, "seExtSize");
    seExtGap = Spin(this, "seExtGap");
    seDimBreak = Spin(this, "seDimBreak");
    seExtPenWidth = Spin(this, "seExtPenWidth");
    paintLab = Named(new TSampleView(this, fBmp), "paintLab");
    for (TZORColorSwatch* swatch : { ShColFontColor, shHeadColor, shFillColor, shDimColor, shExtColor })
        swatch->setFixedSize(70, 20);

    // textEdited fires only on typing, so FillStyles filling the list renames nothing.
    connect(cbDimStyles->lineEdit(), &QLineEdit::textEdited, this,
        [this](const QString& text) { Write([&](TZORDimStyle& s) { s.SetName(text); }); });
    // activated fires only on the user's pick, so FillStyles setting the index does not reach
    // cbDimStylesSelect.
    connect(cbDimStyles, &QComboBox::activated, this, &TfDimStls::cbDimStylesSelect);
    connect(seAddStyle, &QToolButton::clicked, this, &TfDimStls::seAddStyleClick);
    connect(seDelStyle, &QToolButton::clicked, this, &TfDimStls::seDelStyleClick);
    connect(cbFontName, &QComboBox::currentTextChanged, this,
        [this](const QString& text) { Write([&](TZORDimStyle& s) { s.fFontName = text; }); });
    // Each toggle writes one bool member of the style, reached through its member pointer.
    const std::pair<QToolButton*, bool TZORDimStyle::*> flags[] = { { SBColBold, &TZORDimStyle::fBold },
        { SBColItalic, &TZORDimStyle::fItalic }, { SBColUnderline, &TZORDimStyle::fUnderline } };
    for (const auto& [button, member] : flags)
        connect(button, &QToolButton::toggled, this,
            [this, member = member](bool on) { Write([&](TZORDimStyle& s) { s.*member = on; }); });
    const std::pair<QLineEdit*, QString TZORDimStyle::*> texts[] = { { edPrefix, &TZORDimStyle::fPrefix },
        { edFormat, &TZORDimStyle::fFormat }, { edSuffix, &TZORDimStyle::fSuffix } };
    for (const auto& [edit, member] : texts)
        connect(edit, &QLineEdit::textChanged, this, [this, member = member](const QString& text) {
            Write([&](TZORDimStyle& s) { s.*member = text; });
        });
    connect(cbLineType, &QComboBox::currentIndexChanged, this, [this](int i) {
        // -1 arrives while FillList clears the combo and is skipped. Any other index is the line
        // type's code.
        if (i >= 0)
            Write([&](TZORDimStyle& s) { s.fDimLineType = TZORineType(uint8_t(i)); });
    });
    connect(cbPosText, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            Write([&](TZORDimStyle& s) { s.fTextPos = uint8_t(i); });
    });
    connect(cbHeadType, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            Write([&](TZORDimStyle& s) { s.fHeadType = TZORTermType(uint8_t(i)); });
    });
    // Each length edit writes through the style's setter and shows back what its getter returns.
    ConnectLength(seFontHeight, &TZORDimStyle::SetFontHeight, &TZORDimStyle::GetFontHeight);
    ConnectLength(seHeadSize, &TZORDimStyle::SetHeadSize, &TZORDimStyle::GetHeadSize);
    ConnectLength(seExtSize, &TZORDimStyle::SetExtSize, &TZORDimStyle::GetExtSize);
    ConnectLength(seExtGap, &TZORDimStyle::SetExtGap, &TZORDimStyle::GetExtGap);
    ConnectLength(seDimBreak, &TZORDimStyle::SetDimBreak, &TZORDimStyle::GetDimBreak);
    ConnectLength(seDimPenWidth, &TZORDimStyle::SetDimPenWidth, &TZORDimStyle::GetDimPenWidth);
    ConnectLength(seExtPenWidth, &TZORDimStyle::SetExtPenWidth, &TZORDimStyle::GetExtPenWidth);
    // The arrow opening is rounded and clamped to int16, so 40000 becomes 32767. The stored value
    // is then shown back under fIntro, so the edit's own textChanged writes nothing more.
    connect(seArrowOpen, &QLineEdit::textChanged, this, [this] {
        Write([&](TZORDimStyle& s) {
            s.fArrowOpen
                = int16_t(std::clamp<double>(std::round(seArrowOpen->GetValue()), INT16_MIN, INT16_MAX));
            const QScopedValueRollback intro(fIntro, true);
            seArrowOpen->SetValue(s.fArrowOpen);
        });
    });
    // Each swatch opens the colour dialog and writes one colour member of the style.
    ConnectColor(ShColFontColor, &TZORDimStyle::fFontColor);
    ConnectColor(shHeadColor, &TZORDimStyle::fHeadColor);
    ConnectColor(shFillColor, &TZORDimStyle::fFillColor);
    ConnectColor(shDimColor, &TZORDimStyle::fDimColor);
    ConnectColor(shExtColor, &TZORDimStyle::fExtColor);

    // Each row pairs a caption, named so that FillLanguage can find it later, with its control.
    // The font colour and the font flags share one uncaptioned row.
    auto* form = new QFormLayout;
    const auto row
        = [&](const char* name, QWidget* field) { form->addRow(Named(new QLabel(this), name), field); };
    auto* styles = new QHBoxLayout;
    styles->addWidget(cbDimStyles, 1);
    styles->addWidget(seAddStyle);
    styles->addWidget(seDelStyle);
    form->addRow(Named(new QLabel(this), "labActiveDimStyle"), styles);
    row("labFontName", cbFontName);
    row("labFontHeight", seFontHeight);
    auto* fontStyle = new QHBoxLayout;
    fontStyle->addWidget(ShColFontColor);
    fontStyle->addWidget(SBColBold);
    fontStyle->addWidget(SBColItalic);
    fontStyle->addWidget(SBColUnderline);
    form->addRow(QString(), fontStyle);
    row("labPrefix", edPrefix);
    row("labFormat", edFormat);
    row("labSuffix", edSuffix);
    row("labTextPos", cbPosText);
    row("labHeadType", cbHeadType);
    row("labHeadSize", seHeadSize);
    row("labHeadColor", shHeadColor);
    row("labFillColor", shFillColor);
    row("labArrowOpen", seArrowOpen);
    row("labDimColor", shDimColor);
    row("labLineType", cbLineType);
    row("labDimPenWidth", seDimPenWidth);
    row("labExtColor", shExtColor);
    row("labExtSize", seExtSize);
    row("labExtGap", seExtGap);
    row("labDimBreak", seDimBreak);
    row("labExtPenWidth", seExtPenWidth);
    // The form sits in a fixed 254-pixel column to the left of the sample.
    auto* left = new QWidget(this);
    left->setFixedWidth(254);
    left->setLayout(form);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left);
    layout->addWidget(paintLab);
    resize(910, 595);
}

// Connects one length edit to a setter and getter pair of the style.
void TfDimStls::ConnectLength(
    TZORSpinEditFloat* edit, void (TZORDimStyle::*set)(float), float (TZORDimStyle::*get)() const)
{
    connect(edit, &QLineEdit::textChanged, this, [this, edit, set, get] {
        Write([&](TZORDimStyle& s) {
            (s.*set)(float(edit->GetValue()));
            // The edit shows what the style took; a new extension size may move the gap.
            const QScopedValueRollback intro(fIntro, true);
            edit->SetValue((s.*get)());
            // The gap is shown back after every length change under the same fIntro, so its own
            // textChanged writes nothing.
            seExtGap->SetValue(s.GetExtGap());
        });
    });
}

// The swatch changes only when an active style exists and the user picks a colour. A cancelled
// colour dialog changes nothing.
void TfDimStls::ConnectColor(TZORColorSwatch* swatch, TAlphaColor TZORDimStyle::*member)
{
    swatch->setCursor(Qt::PointingHandCursor);
    connect(swatch, &TZORColorSwatch::Clicked, this, [this, swatch, member] {
        if (!Active())
            return;
        const std::optional<QColor> chosen
            = zor::DialogService().Color(this, zor::ToQColor(swatch->GetColor()), windowTitle(), false);
        if (!chosen)
            return;
        // Colours chosen here are opaque.
        const TAlphaColor colour = zor::WithAlpha(TAlphaColor { uint32_t(chosen->rgb()) }, 255);
        swatch->SetColor(colour);
        Write([&](TZORDimStyle& s) { s.*member = colour; });
    });
}

// Sets the title and each caption from the property texts, finding the labels by object name; the
// fill colour caption uses the BackColor text. Then sets the tooltips from the dialog texts and
// refills the three code lists.
void TfDimStls::FillLanguage()
{
    const auto prop = [](const char* key) { return TZORMsg::GetPropValue(QString::fromLatin1(key)); };
    setWindowTitle(zor::FormCaption(prop("DimStyles")));
    const std::pair<const char*, const char*> captions[] = { { "labActiveDimStyle", "ActiveDimStyle" },
        { "labFontName", "FontName" }, { "labFontHeight", "FontHeight" }, { "labFormat", "Format" },
        { "labSuffix", "Suffix" }, { "labPrefix", "Prefix" }, { "labHeadSize", "HeadSize" },
        { "labHeadType", "HeadType" }, { "labExtColor", "ExtColor" }, { "labDimColor", "DimColor" },
        { "labExtSize", "ExtSize" }, { "labExtGap", "ExtGap" }, { "labFillColor", "BackColor" },
        { "labArrowOpen", "ArrowOpen" }, { "labDimBreak", "DimBreak" }, { "labHeadColor", "HeadColor" },
        { "labTextPos", "TextPos" }, { "labLineType", "LineType" }, { "labDimPenWidth", "DimPenWidth" },
        { "labExtPenWidth", "ExtPenWidth" } };
    for (const auto& [name, key] : captions)
        findChild<QLabel*>(QString::fromLatin1(name))->setText(prop(key));
    seAddStyle->setToolTip(TZORMsg::GetDialogsValue(QStringLiteral("AddDimStyle")));
    seDelStyle->setToolTip(TZORMsg::GetDialogsValue(QStringLiteral("Delete")));
    FillList(*cbLineType, LineTypeKeys);
    FillList(*cbPosText, TextPosKeys);
    FillList(*cbHeadType, HeadTypeKeys);
}

// fIntro is up while the lists and style names fill, so the index and text signals they raise
// write nothing. ShowStyle then sets its own guard and draws the sample.
void TfDimStls::Ini(TZORLabelVCL& label)
{
    fLabel = &label;
    {
        const QScopedValueRollback intro(fIntro, true);
        FillLanguage();
        cbFontName->clear();
        cbFontName->addItems(zor::FontNames(fLabel, this));
        FillStyles();
    }
    ShowStyle();
}

// Lists the label's styles in order and selects the active one. Styles count from 1 and list
// entries from 0, so style i sits at entry i - 1. With no active style, fIdx stays -1 and the list
// shows none.
void TfDimStls::FillStyles()
{
    const QScopedValueRollback intro(fIntro, true);
    cbDimStyles->clear();
    fIdx = -1;
    for (int32_t i = 1; i <= fLabel->GetDimStylesCount(); ++i) {
        const TZORDimStyle* style = fLabel->GetDimStyle(i);
        cbDimStyles->addItem(style->GetName());
        if (style == fLabel->GetActiveDimStyle())
            fIdx = i - 1;
    }
    cbDimStyles->setCurrentIndex(fIdx);
}

// Null before Ini, or when the label has no active style; callers check for it.
TZORDimStyle* TfDimStls::Active() const
{
    return fLabel ? fLabel->GetActiveDimStyle() : nullptr;
}

// The one path for writes from the controls. Nothing is written while fIntro is up or without an
// active style; otherwise each change is one ChangeLabel step followed by a redraw.
void TfDimStls::Write(const std::function<void(TZORDimStyle&)>& edit)
{
    TZORDimStyle* style = Active();
    if (fIntro || !style)
        return;
    zor::ChangeLabel(*fLabel, [&] { edit(*style); });
    DrawSample();
}

// Shows every setting of the active style under fIntro, then draws the sample once.
void TfDimStls::ShowStyle()
{
    const TZORDimStyle* s = Active();
    if (!s)
        return;
    {
        const QScopedValueRollback intro(fIntro, true);
        seFontHeight->SetValue(s->GetFontHeight());
        zor::ShowFontName(*cbFontName, s->fFontName);
        ShColFontColor->SetColor(s->fFontColor);
        SBColBold->setChecked(s->fBold);
        SBColItalic->setChecked(s->fItalic);
        SBColUnderline->setChecked(s->fUnderline);
        edPrefix->setText(s->fPrefix);
        edFormat->setText(s->fFormat);
        edSuffix->setText(s->fSuffix);
        seHeadSize->SetValue(s->GetHeadSize());
        shExtColor->SetColor(s->fExtColor);
        shDimColor->SetColor(s->fDimColor);
        // A code past the end of the list selects no entry (-1) rather than a wrong one. The line
        // type and the text position are shown the same way.
        cbHeadType->setCurrentIndex(
            zor::Ord(s->fHeadType) < cbHeadType->count() ? int(zor::Ord(s->fHeadType)) : -1);
        seExtSize->SetValue(s->GetExtSize());
        seExtGap->SetValue(s->GetExtGap());
        seArrowOpen->SetValue(s->fArrowOpen);
        shFillColor->SetColor(s->fFillColor);
        seDimBreak->SetValue(s->GetDimBreak());
        shHeadColor->SetColor(s->fHeadColor);
        cbLineType->setCurrentIndex(
            zor::Ord(s->fDimLineType) < cbLineType->count() ? int(zor::Ord(s->fDimLineType)) : -1);
        cbPosText->setCurrentIndex(s->fTextPos < cbPosText->count() ? s->fTextPos : -1);
        seDimPenWidth->SetValue(s->GetDimPenWidth());
        seExtPenWidth->SetValue(s->GetExtPenWidth());
    }
    DrawSample();
}

// The view is updated even without a style, and then keeps the image last drawn.
void TfDimStls::DrawSample()
{
    if (const TZORDimStyle* s = Active())
        zor::DrawDimSample(fBmp, *s);
    paintLab->update();
}

// index is the list entry the user picked. If the label refuses it, fIdx and the controls stay as
// they were.
void TfDimStls::cbDimStylesSelect(int index)
{
    if (fIntro || !fLabel || !fLabel->SetActiveDimStyle(index))
        return;
    fIdx = index;
    ShowStyle();
}

// Asks for a name. A cancel or a blank name adds nothing, and surrounding spaces are trimmed.
void TfDimStls::seAddStyleClick()
{
    if (!fLabel)
        return;
    const std::optional<QString> typed
        = zor::DialogService().Text(this, TZORMsg::GetDialogsValue(QStringLiteral("AddDimStyle")),
            TZORMsg::GetPropValue(QStringLiteral("Name")), QString());
    const QString name = typed.value_or(QString()).trimmed();
    if (name.isEmpty())
        return;
    zor::ChangeLabel(*fLabel, [&] {
        // The new style is added as one step of the label's history.
        fLabel->AddDimStyle(std::make_unique<TZORDimStyle>(name, zor::claGray, zor::claGray, false, false));
    });
    // The list is read again so that it includes the new style.
    FillStyles();
    ShowStyle();
}

void TfDimStls::seDelStyleClick()
{
    const TZORDimStyle* s = Active();
    if (!s)
        return;
    // The style with ID 1 is never deleted; the user is warned instead.
    if (s->GetID() == 1) {
        zor::ShowWarning(this, windowTitle(), TZORMsg::GetErrorValue(QStringLiteral("DelDefStyle")));
        return;
    }
    // No is the default button, so pressing Enter keeps the style.
    const QMessageBox::StandardButton answer = zor::DialogService().Message(this, QMessageBox::Question,
        windowTitle(), TZORMsg::GetDialogsValue(QStringLiteral("DelStyle")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    bool deleted = false;
    zor::ChangeLabel(*fLabel, [&] { deleted = fLabel->DeleteActiveDimStyle(); });
    // A refused delete changes nothing on screen.
    if (!deleted)
        return;
    // The list is read again, so that no entry names a style that is gone.
    FillStyles();
    ShowStyle();
}
