/*
 * Shows a small floating bar of ten buttons over the rich text edited in place and turns its
 * clicks into formatting calls on TZOREditorText. Place hides the bar, or it syncs the bold,
 * italic and underline checks with the selection and puts the bar above or below the element,
 * within the surface. Clicked dispatches on the button's index and then calls PlaceBar again, so
 * that the checks and the position follow the changed text. The font popup with its editable list,
 * the millimetre size menu, the colour dialog and the markup dialog each feed one Apply or Replace
 * call. ClickAt lets a caller forward a click, given in the bar's parent coordinates, to the
 * button under it.
 */
#include "Zor.RichTextBar.h"

#include "Zor.EditorText.h"
#include "Zor.Vcl.Editor.h"
#include "dialogs/Zor.DialogService.h"
#include "dialogs/Zor.Mem.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Text.h"

#include <QComboBox>
#include <QCursor>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

using zor::TAlphaColor;

namespace {

// Captions and object names are indexed by button. Clicked's switch depends on this order: 0 is
// the markup, 1 to 3 the styles, 4 the font, 5 the size, 6 the colour and 7 to 9 the alignment.
constexpr std::array<const char*, 10> ButtonCaptions
    = { "...", "B", "I", "U", "aBc", "Size", "Clr", "L", "C", "R" };
constexpr std::array<const char*, 10> Names = { "RichMore", "RichBold", "RichItalic", "RichUnderline",
    "RichFont", "RichSize", "RichColor", "RichLeft", "RichCentre", "RichRight" };
// The style tags of buttons 1 to 3, read at index i - 1.
constexpr std::array<const char*, 3> Styles = { "B", "I", "U" };
// Sizes in millimetres, both ends included, which gives twelve menu entries.
constexpr int FirstSize = 4;
constexpr int LastSize = 15;

} // namespace

TZORRichTextBar::TZORRichTextBar(TZORBaseEditor& editor, TZOREditorText& text)
    : QWidget(&editor)
    , fEditor(editor)
    , fText(text)
    , fSizeMenu(new QMenu(this))
    , fFontPopup(new QWidget(this, Qt::Popup))
    , fFontCombo(new QComboBox(fFontPopup))
{
    setObjectName(QStringLiteral("RichTextBar"));
    setFixedSize(BarWidth, BarHeight);
    for (int i = 0; i < int(fButtons.size()); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Names[size_t(i)]));
        b->setText(QString::fromLatin1(ButtonCaptions[size_t(i)]));
        // The buttons never take the focus, so clicking one leaves the keyboard focus with the
        // surface where the text is edited.
        b->setFocusPolicy(Qt::NoFocus);
        // Buttons are laid out 30 px apart. Button i starts at x = 4 + 30 * i, so the last one (i
        // = 9) spans 274 to 300.
        b->setGeometry(4 + 30 * i, 4, 26, 22);
        // Only the style buttons are checkable, and each of them shows its caption in its own
        // style.
        b->setCheckable(i >= 1 && i <= 3);
        QFont f = b->font();
        f.setPixelSize(11);
        f.setBold(i == 1);
        f.setItalic(i == 2);
        f.setUnderline(i == 3);
        b->setFont(f);
        connect(b, &QToolButton::clicked, this, [this, i] { Clicked(i); });
        fButtons[size_t(i)] = b;
    }
    for (int mm = FirstSize; mm <= LastSize; ++mm)
        fSizeMenu->addAction(QStringLiteral("%1 mm").arg(mm))->setData(mm);
    fFontPopup->setObjectName(QStringLiteral("RichFontPopup"));
    auto* layout = new QHBoxLayout(fFontPopup);
    layout->setContentsMargins(4, 4, 4, 4);
    fFontCombo->setObjectName(QStringLiteral("RichFontCombo"));
    fFontCombo->setEditable(true);
    // A name typed into the combo is passed on through textActivated without being added to the
    // list.
    fFontCombo->setInsertPolicy(QComboBox::NoInsert);
    fFontCombo->setFixedWidth(200);
    layout->addWidget(fFontCombo);
    connect(fFontCombo, &QComboBox::textActivated, this, &TZORRichTextBar::FontChosen);
    // The bar stays hidden until Place shows it.
    hide();
}

void TZORRichTextBar::Place(bool shown)
{
    const TZORBaseRichText* rich = fText.RichText();
    if (!shown || !rich) {
        hide();
        return;
    }
    for (int i = 1; i <= 3; ++i)
        fButtons[size_t(i)]->setChecked(fText.StyleActive(QLatin1StringView(Styles[size_t(i - 1)])));
    // Above the element, else below it; within the surface.
    const TZORBackEditor& s = fEditor.Surface();
    const TZORRect b = rich->GetBounds().Normalized();
    // The element's bounds are turned from millimetres into surface pixels. The bar goes 4 px
    // above the element's top; when that would be above the surface (y < 0), it goes 4 px below
    // the element's bottom instead. Both coordinates are then clamped inside the surface.
    int x = s.G.ScreenMMX(b.Left);
    int y = s.G.ScreenMMY(b.Top) - BarHeight - 4;
    x = std::max(0, std::min(x, s.width() - BarWidth));
    if (y < 0)
        y = s.G.ScreenMMY(b.Bottom) + 4;
    y = std::max(0, std::min(y, s.height() - BarHeight));
    // The offset within the surface is shifted by the surface's top-left in its parent, in which
    // move places the bar.
    const QPoint at = s.geometry().topLeft() + QPoint(x, y);
    // The bar is moved only when its position differs.
    if (pos() != at)
        move(at);
    raise();
    show();
}

bool TZORRichTextBar::ClickAt(QPoint p)
{
    // Returns false when the bar is hidden or the point falls in a gap between buttons.
    if (!isVisible())
        return false;
    const QPoint local = p - pos();
    for (QToolButton* b : fButtons)
        if (b->geometry().contains(local)) {
            b->click();
            return true;
        }
    return false;
}

void TZORRichTextBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    // The half-pixel inset keeps the 1 px antialiased border inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void TZORRichTextBar::Clicked(int i)
{
    TZORLabelVCL* label = fEditor.GetLabel();
    if (!label || !fText.RichText())
        return;
    // Font, size and colour need a selection. Without one, the font button opens the markup editor
    // instead, and size and colour do nothing.
    const bool selection = fText.SelStart() != fText.SelEnd();
    switch (i) {
    case 0:
        EditMarkup();
        break;
    case 1:
    case 2:
    case 3:
        fText.ToggleStyle(QLatin1StringView(Styles[size_t(i - 1)]));
        break;
    case 4:
        if (selection)
            ShowFonts();
        else
            EditMarkup();
        break;
    case 5:
        if (selection)
            ChooseSize();
        break;
    case 6:
        if (selection)
            ChooseColor();
        break;
    default:
        // Buttons 7, 8 and 9 pass alignments 0, 1 and 2.
        fText.ApplyAlignment(uint8_t(i - 7));
        break;
    }
    fText.PlaceBar();
}

void TZORRichTextBar::ShowFonts()
{
    QStringList fonts;
    TZORLabelVCL* label = fEditor.GetLabel();
    // Takes the label's font list for the surface, and falls back to the system's families when
    // there is no label or the call returns false.
    if (!label || !label->GetFontList(&fEditor.Surface(), fonts))
        fonts = QFontDatabase::families();
    fFontCombo->clear();
    fFontCombo->addItems(fonts);
    fFontCombo->setCurrentIndex(fonts.isEmpty() ? -1 : 0);
    fFontPopup->adjustSize();
    fFontPopup->move(QCursor::pos());
    fFontPopup->show();
    fFontCombo->setFocus();
    // The list opens at once at the mouse, with the first font current.
    fFontCombo->showPopup();
}

void TZORRichTextBar::FontChosen(const QString& name)
{
    // A blank name is ignored and the popup stays open.
    if (name.trimmed().isEmpty())
        return;
    fFontPopup->hide();
    fText.ApplyFontName(name);
    fText.PlaceBar();
}

void TZORRichTextBar::ChooseSize()
{
    // A menu dismissed without a choice gives null, and then nothing is applied.
    if (QAction* a = zor::DialogService().Popup(*fSizeMenu, QCursor::pos()))
        fText.ApplySize(a->data().toInt());
}

void TZORRichTextBar::EditMarkup()
{
    const TZORBaseRichText* rich = fText.RichText();
    if (!rich)
        return;
    const QString old = rich->GetRichText();
    TfMem dialog(this);
    dialog.Ini(old, true);
    // The markup is replaced only when the dialog is accepted and the text changed.
    if (zor::DialogService().Exec(dialog) == QDialog::Accepted && dialog.GetText() != old)
        fText.ReplaceMarkup(dialog.GetText());
}

void TZORRichTextBar::ChooseColor()
{
    const TAlphaColor now = fText.ColorAtSelection();
    const std::optional<QColor> c = zor::DialogService().Color(this,
        QColor::fromRgb(uint32_t(now) | 0xFF000000u), TZORMsg::GetPropValue(QStringLiteral("Color")), false);
    if (c)
        fText.ApplyColor(TAlphaColor { 0xFF000000u | (c->rgb() & 0xFFFFFFu) });
}
