/*
 * Implements the label editor widget and its drawing surface. TZORBaseEditor places the surface,
 * two scroll bars, the zoom and units buttons, the settings and rotate buttons and two indicators
 * around it. TZORBackEditor keeps a rendered image of the label and passes mouse and key events to
 * its input handler. Layout starts from PaperChanged or a resize and goes through Resize, which
 * has the editor's CheckDScroll work out zoom, rulers, margins and totals, then sets the scroll
 * ranges and draws. The surface's Ready flag gates drawing and scroll handling, and BeginUpdate
 * and EndUpdate clear and set it around batches. DrawEditor re-renders the elements at once, while
 * DrawOverlay only marks the image stale for the next paint; the label reports its changes through
 * UpdateCtrl.
 */
#include "Zor.Vcl.Editor.h"

#include "Zor.EditorInput.h"
#include "Zor.EditorPaint.h"
#include "Zor.EditorText.h"
#include "dialogs/Zor.DialogService.h"
#include "dialogs/Zor.LabelDialogs.h"
#include "dialogs/Zor.Settings.h"
#include "drawing/Zor.Canvas.h"
#include "drawing/Zor.Paint.h"
#include "drawing/Zor.Vcl.Types.h"
#include "label/Zor.Vcl.Observe.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "rtl/Zor.Edit.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Utils.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

using zor::AlphaColorToColor;
using zor::ColorToAlphaColor;
using zor::TAct;
using zor::TColor;

namespace {

// The fixed zoom steps in order, indexed by the TZORZoom value itself for the non-fitted steps;
// the fitted steps have no entry here.
constexpr std::array<float, 14> ZoomScales
    = { 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f };

// A step is fitted when it lies at or past zmWidth. Its scale is then worked out from the surface
// size in CustomZoom rather than read from ZoomScales.
bool IsFitted(TZORZoom z)
{
    return z >= TZORZoom::zmWidth;
}

// The menu tag of a zoom step: its percentage, or 1, 2, 3 for the fitted steps.
int ZoomTag(TZORZoom z)
{
    // Example: the step at index 2 gives round(0.75 × 100) = 75, while zmWidth gives 1 and the two
    // fitted steps after it give 2 and 3. The percentages start at 25, so they never meet the
    // fitted tags.
    return IsFitted(z) ? int(z) - int(TZORZoom::zmWidth) + 1 : zor::Round(ZoomScales[size_t(z)] * 100);
}

// The area being edited: one label of the sheet; a drawing is its page, whose set-up writes
// only the paper.
TZRChangeValue EditedArea(const TZORLabelVCL& label)
{
    const TZORMeasure& m = label.Measure();
    // A non-zero editor mode takes the paper's width and height, and mode 0 takes the single
    // label's. The pair goes out as v1 = width and v2 = height in base units, which is how
    // PaperChanged reads it.
    const bool drawing = label.GetEditorMode() != 0;
    return { m.GetSize(drawing ? TZORSizeKind::PaperWidth : TZORSizeKind::LabelWidth),
        m.GetSize(drawing ? TZORSizeKind::PaperHeight : TZORSizeKind::LabelHeight) };
}

// Calls press with the mouse button that went down on the watched widget.
class TPressFilter : public QObject {
public:
    // The filter is a child of parent, so it is destroyed together with it.
    TPressFilter(QObject* parent, std::function<void(Qt::MouseButton)> press)
        : QObject(parent)
        , fPress(std::move(press))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Presses are reported before the widget sees them, so both the left and the right button
        // reach press, where the clicked signal would give only the left one.
        if (e->type() == QEvent::MouseButtonPress)
            fPress(static_cast<QMouseEvent*>(e)->button());
        // The event is never swallowed: the base filter lets it go on to the watched widget, which
        // still shows its pressed state.
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void(Qt::MouseButton)> fPress;
};

} // namespace

// ============================== Surface ==============================

TZORBackEditor::TZORBackEditor(TZORBaseEditor& editor)
    : QWidget(&editor)
    , fEditor(editor)
    , fDrw(std::make_unique<TZORDraw>())
    , fPaint(std::make_unique<TZOREditorPaint>(*this))
{
    // The input handler is made in the body, after fPaint, with both the editor and this surface;
    // every mouse and key handler below passes its event to it.
    fInput = std::make_unique<TZOREditorInput>(editor, *this);
    // paintEvent covers every pixel, either with the margin colour or by copying the full image,
    // so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The surface takes the focus by Tab and by click, so that key events reach KeyDown.
    setFocusPolicy(Qt::StrongFocus);
    // Click-move-click tools follow the pointer with no button held.
    setMouseTracking(true);
    // The DPI must be known before any layout converts paper sizes to pixels.
    GetDPIs();
}

TZORBackEditor::~TZORBackEditor() = default;

void TZORBackEditor::GetDPIs()
{
    // An override above 0 replaces both axes. Otherwise the screen's logical DPI is used, raised
    // to at least 1 because conversions such as SetGap divide by it. The factory gets the same
    // values.
    const int32_t o = fEditor.DPIOverride();
    G.DPIX = o > 0 ? o : std::max(1, logicalDpiX());
    G.DPIY = o > 0 ? o : std::max(1, logicalDpiY());
    TZORFactory::SetDPI(G.DPIX, G.DPIY);
}

bool TZORBackEditor::event(QEvent* e)
{
    // Tab selects the next element here instead of moving the focus.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Handled here because QWidget::event would otherwise use the key to move the focus
            // before keyPressEvent runs; returning true stops that.
            keyPressEvent(key);
            return true;
        }
    }
    // Moved to a screen of another resolution: the page is laid out again at the new one.
    if (e->type() == QEvent::ScreenChangeInternal) {
        // The DPIs come first, since PaperChanged turns the stored base sizes into pixels with
        // them. The event still goes on to QWidget::event.
        GetDPIs();
        fEditor.PaperChanged({ G.D.PaperBaseW, G.D.PaperBaseH });
    }
    return QWidget::event(e);
}

void TZORBackEditor::Resize()
{
    // A surface with no area yet keeps its old state; a later resize lays it out.
    if (width() <= 0 || height() <= 0)
        return;
    // Kept not ready while the sizes change, so nothing draws from half-updated values.
    fState.Ready = false;
    // CheckDScroll fills in the zoom, ruler sizes, margins and TotalW/TotalH that the ranges below
    // need.
    fEditor.CheckDScroll();
    auto range = [](QScrollBar& bar, int32_t total, int32_t view) {
        // Blocked so that a range change that moves the value does not call ChangeScroll; the
        // clamped value is read back instead. Example: a total of 1200 and a view of 800 give a
        // range of 0 to 400 with a page of 800, while a total of 700 disables the bar at 0.
        const QSignalBlocker block(&bar);
        if (view < total) {
            bar.setRange(0, total - view);
            bar.setPageStep(view);
            bar.setEnabled(true);
        } else {
            bar.setRange(0, 0);
            bar.setEnabled(false);
        }
        return bar.value();
    };
    G.D.ViewW = width();
    G.D.ViewH = height();
    // RangeX and RangeY are the furthest scroll offsets, 0 when the page fits. ChangeScroll clamps
    // to them.
    G.D.RangeX = std::max(0, G.D.TotalW - width());
    G.D.RangeY = std::max(0, G.D.TotalH - height());
    G.D.ScrollX = range(fEditor.HorzScroll(), G.D.TotalW, width());
    G.D.ScrollY = range(fEditor.VertScroll(), G.D.TotalH, height());
    SetGap();
    fState.Ready = true;
    // Ready is set before DrawEditor, which renders only then.
    DrawEditor();
}

void TZORBackEditor::SetGap()
{
    // The gap is set in screen pixels and stored in base units at the present DPI and zoom.
    // Example: 5 px at 96 DPI and zoom 1 give round(5 × 25400 / 96) = 1323, and at zoom 2 the
    // result is 661.
    fState.Gap = zor::Round(fEditor.GetGap() * zor::MicrometresPerInch / (G.DPIX * double(G.ZScale)));
}

int64_t TZORBackEditor::GridX(int64_t v) const
{
    // A return of -1 tells the caller that the bit of value 2 in the snap options is clear.
    // Otherwise v is rounded to the grid's base increment.
    if (!(fEditor.GetSnap() & 2))
        return -1;
    return TZOREditorGeometry::GridRound(v, fEditor.fGrid->BaseIncX());
}

int64_t TZORBackEditor::GridY(int64_t v) const
{
    if (!(fEditor.GetSnap() & 2))
        return -1;
    return TZOREditorGeometry::GridRound(v, fEditor.fGrid->BaseIncY());
}

void TZORBackEditor::DrawEditor()
{
    // The element cache is dropped even while not ready, so the first render after EndUpdate or
    // Resize draws the elements anew.
    fPaint->InvalidateElements();
    if (!fState.Ready)
        return;
    // Rendered at once; a paint is then queued to copy the image to the screen.
    Render();
    update();
}

void TZORBackEditor::DrawOverlay()
{
    if (!fState.Ready)
        return;
    // Only marked here. The render waits for paintEvent or BackImage, so several calls before one
    // paint cost a single pass, and the element cache is kept.
    fOverlayDue = true;
    update();
}

const QImage& TZORBackEditor::BackImage()
{
    // Callers that read the image get it with any pending overlay drawn in.
    if (fOverlayDue)
        Render();
    return fImage;
}

int TZORBackEditor::ElementRenderCount() const
{
    return fPaint->ElementRenderCount();
}

void TZORBackEditor::Render()
{
    // Cleared first, so the flag holds only requests made after this pass; fRenderCount counts the
    // passes.
    fOverlayDue = false;
    ++fRenderCount;
    fPaint->Render(fImage);
}

void TZORBackEditor::paintEvent(QPaintEvent*)
{
    // While not ready, the old image stays on screen, stale overlay and all, until Resize or
    // EndUpdate draws.
    if (fOverlayDue && fState.Ready)
        Render();
    QPainter painter(this);
    // Before the first render there is no image, so the margin colour fills the whole surface.
    if (fImage.isNull()) {
        painter.fillRect(rect(), zor::ToQColor(fEditor.GetMarginColor()));
        return;
    }
    // Source copies the pixels as they are, alpha included, with no blending against what was
    // there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, fImage);
}

void TZORBackEditor::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // While the editor is still being built, its layout is not done. AdjustCtrls later leads to a
    // Resize of its own.
    if (!fEditor.fIni)
        Resize();
}

std::array<TZORBackEditor::TBarPosition, 2> TZORBackEditor::CentreOn(const TZORBaseItem& item) const
{
    // Normalized, so the centre is right whatever corner order the bounds were stored in.
    const TZORRect b = item.GetBounds().Normalized();
    const int64_t cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
    // Each value is the centre's pixel on the zoomed page, plus the near margin and ruler, less
    // half the surface: the scroll offset that puts the centre in the middle. Example: a centre at
    // 400 px at zoom 1, a margin of 10, a ruler of 20 and a surface 600 wide give 400 + 30 − 300 =
    // 130.
    return { { { &fEditor.HorzScroll(),
                   int(G.BaseToScreenX(cx) * G.ZScale) + G.D.MarginL + G.D.RulerL - width() / 2 },
        { &fEditor.VertScroll(),
            int(G.BaseToScreenY(cy) * G.ZScale) + G.D.MarginT + G.D.RulerT - height() / 2 } } };
}

void TZORBackEditor::EnsureItemVisible(const TZORBaseItem& item)
{
    if (!fState.Ready)
        return;
    const TZORRect b = item.GetBounds().Normalized();
    // Nothing moves while the centre of the bounds already lies on the surface.
    if (rect().contains(G.ScreenMMX((b.Left + b.Right) / 2), G.ScreenMMY((b.Top + b.Bottom) / 2)))
        return;
    // A disabled bar means the page fits. The other values are clamped to their range, so an
    // element near an edge scrolls only as far as the bar allows.
    for (const TBarPosition& p : CentreOn(item))
        if (p.bar->isEnabled())
            p.bar->setValue(std::clamp(p.value, 0, p.bar->maximum()));
}

void TZORBackEditor::ScrollItem(const TZORBaseItem& item)
{
    if (!fState.Ready)
        return;
    // This moves even when the element is already in view. A bar whose new value falls outside its
    // range is left where it is rather than clamped.
    for (const TBarPosition& p : CentreOn(item)) {
        const int v = std::max(0, p.value) / 2;
        if (p.bar->isEnabled() && v >= p.bar->minimum() && v <= p.bar->maximum())
            p.bar->setValue(v);
    }
}

void TZORBackEditor::MoveScrollPoint(int dx, int dy)
{
    // dx and dy are the old minus the new scroll offsets. Scrolling right by 30 px gives dx = −30,
    // so the press point moves 30 px left together with the page.
    const QPoint d(dx, dy);
    // The press point is a place on the page: a tool's placed point, the corner of a window.
    fState.Press += d;
    // The pointer stays where the mouse is, so that a rubber band keeps its end under it. In a
    // drag it stands for where the element was last moved to, from which the next move takes its
    // step: it moves with the element, which then stays under the pointer.
    if (TAct::fCurEditor)
        fState.Pointer += d;
}

void TZORBackEditor::mousePressEvent(QMouseEvent* e)
{
    fInput->MouseDown(*e);
}

void TZORBackEditor::mouseMoveEvent(QMouseEvent* e)
{
    fInput->MouseMove(*e);
}

void TZORBackEditor::mouseReleaseEvent(QMouseEvent* e)
{
    fInput->MouseUp(*e);
}

void TZORBackEditor::mouseDoubleClickEvent(QMouseEvent* e)
{
    fInput->DoubleClick(*e);
}

void TZORBackEditor::keyPressEvent(QKeyEvent* e)
{
    fInput->KeyDown(*e);
    // Keys that the input handler leaves unaccepted go to QWidget, which passes them on to the
    // parent.
    if (!e->isAccepted())
        QWidget::keyPressEvent(e);
}

void TZORBackEditor::wheelEvent(QWheelEvent* e)
{
    // Ignored, so the wheel goes on to the parent widget when wheel handling is off in the
    // options.
    if (!(fEditor.GetOptions() & eoWheel)) {
        e->ignore();
        return;
    }
    e->accept();
    // Only Shift, Ctrl and Alt are kept, and they are compared as a whole, so Ctrl with Shift
    // scrolls vertically rather than zooming.
    const Qt::KeyboardModifiers keys
        = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The vertical turn wins; a device that reports only a sideways turn uses that one.
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    if (keys == Qt::ControlModifier) {
        // Any positive turn zooms in one step about the pointer; any other turn zooms out.
        fEditor.ZoomAbout(delta >= 1, e->position().toPoint());
        return;
    }
    QScrollBar& bar = keys == Qt::ShiftModifier ? fEditor.HorzScroll() : fEditor.VertScroll();
    if (!bar.isEnabled())
        return;
    // One notch moves 10 pixels per configured wheel line, which is 30 with the common 3 lines. A
    // positive turn scrolls up or left; setValue clamps and reaches ChangeScroll through
    // valueChanged.
    const int step = 10 * QApplication::wheelScrollLines();
    bar.setValue(bar.value() + (delta <= 0 ? step : -step));
}

// ============================== Editor ==============================

TZORBaseEditor::TZORBaseEditor(QWidget* parent)
    : QFrame(parent)
    , fRulers(std::make_unique<TZORRulers>(this))
    , fGrid(std::make_unique<TZORGrid>(this))
    , fSelColors(std::make_unique<TZORSelColors>(this))
{
    zor::InstallLabelDialogs();
    TAct::Reset();
    setFrameShape(QFrame::NoFrame);
    fHorzScroll = new QScrollBar(Qt::Horizontal, this);
    fVertScroll = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : { fHorzScroll, fVertScroll }) {
        // A single step of 10 pixels, the same unit the wheel uses per line.
        bar->setSingleStep(10);
        // Every value change of either bar goes through ChangeScroll, which moves the view.
        connect(bar, &QScrollBar::valueChanged, this, &TZORBaseEditor::ChangeScroll);
    }
    fBackEdit = new TZORBackEditor(*this);

    fEbZoom = new QToolButton(this);
    fPopZoom = new QMenu(fEbZoom);
    auto* group = new QActionGroup(fPopZoom);
    // Each step is a checkable action in one exclusive group, with its tag kept in the action's
    // data. A trigger looks up the step whose ZoomTag matches, so the menu and SetZoom share one
    // numbering.
    auto addZoom = [&](const QString& caption, int tag) {
        QAction* a = fPopZoom->addAction(caption);
        a->setData(tag);
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] {
            for (int z = 0; z <= int(TZORZoom::zmFitAll); ++z)
                if (ZoomTag(TZORZoom(z)) == tag)
                    SetZoom(TZORZoom(z));
        });
    };
    for (float s : ZoomScales)
        addZoom(QStringLiteral("%1 %").arg(zor::Round(s * 100)), int(zor::Round(s * 100)));
    fPopZoom->addSeparator();
    addZoom(TZORMsg::GetPropValue(QStringLiteral("Width")), 1);
    addZoom(TZORMsg::GetPropValue(QStringLiteral("Height")), 2);
    addZoom(TZORMsg::GetDialogsValue(QStringLiteral("Fit")), 3);
    // The checks are set from fZoom each time the menu opens, so they follow zoom changes made by
    // the wheel or by code.
    connect(fPopZoom, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : fPopZoom->actions())
            if (!a->isSeparator())
                a->setChecked(a->data().toInt() == ZoomTag(fZoom));
    });
    fEbZoom->setMenu(fPopZoom);
    // The button is its menu of steps: a press anywhere on it opens the menu.
    fEbZoom->setPopupMode(QToolButton::InstantPopup);

    fEbUnits = new QToolButton(this);
    connect(fEbUnits, &QToolButton::clicked, this, &TZORBaseEditor::ClickUnits);
    fEbSettings = new QToolButton(this);
    fEbSettings->setText(QStringLiteral("\u2699"));
    connect(fEbSettings, &QToolButton::clicked, this, &TZORBaseEditor::EditSettings);
    fEbRotate = new QToolButton(this);
    fEbRotate->setText(QStringLiteral("\u21BB"));
    // The press decides the turn: the left button turns the selection left and the right button
    // turns it right. With no label the press does nothing.
    fEbRotate->installEventFilter(new TPressFilter(fEbRotate, [this](Qt::MouseButton button) {
        if (!fBaseLab)
            return;
        if (button == Qt::LeftButton)
            fBaseLab->RotateSelectionLeft();
        else if (button == Qt::RightButton)
            fBaseLab->RotateSelectionRight();
    }));
    QFont small(QStringLiteral("Arial"));
    small.setPointSize(7);
    for (QToolButton* b : { fEbZoom, fEbUnits, fEbSettings, fEbRotate }) {
        b->setFont(small);
        // None of these buttons takes the focus, which stays on the surface for the keys.
        b->setFocusPolicy(Qt::NoFocus);
    }
    fInfoEdOrto = new TZORInfoEd(this, TZORTypeInfo::Orto);
    fInfoEdSnap = new TZORInfoEd(this, TZORTypeInfo::SnapToGrid);
    fText = new TZOREditorText(*this);

    DrawLinkPointColor();
    // fIni is cleared only here. Until then AdjustCtrls and both resize handlers do nothing, and
    // the layout is made once by the AdjustCtrls call below.
    fIni = false;
    ShowZoom();
    ShowUnits();
    AdjustCtrls();
}

TZORBaseEditor::~TZORBaseEditor()
{
    // The surface outlives this body (QWidget deletes it later): its last events must not reach
    // the text editing, which would call back into an editor half destroyed.
    fBackEdit->removeEventFilter(fText);
    fBackEdit->State().Ready = false;
    if (fBaseLab)
        fBaseLab->Detach(this);
}

// --- The label ---

void TZORBaseEditor::SetLabel(TZORLabelVCL* label)
{
    // An editor shows one label: it leaves the one before.
    if (!zor::Observe(*this, *this, fBaseLab, label, fLabelGone, [this] { LabelGone(); }))
        return;
    // A new label brings its background colour and its area, and PaperChanged then lays out and
    // draws. Without a label, only a redraw is asked for.
    if (label) {
        fBackColor = AlphaColorToColor(label->GetBackSurf());
        PaperChanged(EditedArea(*label));
    } else {
        fBackEdit->DrawEditor();
    }
    // The buttons show the new label's unit and zoom, or millimetres when there is no label.
    ShowUnits();
    ShowZoom();
}

void TZORBaseEditor::LabelGone()
{
    // Cleared before the redraw, so the drawing no longer reaches the label that is gone.
    fBaseLab = nullptr;
    fBackEdit->DrawEditor();
}

int32_t TZORBaseEditor::DrawScale() const
{
    // At least 1, since the move limits divide by it.
    return fBaseLab ? std::max(1, fBaseLab->Measure().GetDrawScale()) : 1;
}

TZORUnits TZORBaseEditor::Units() const
{
    return fBaseLab ? fBaseLab->GetUnits() : TZORUnits::Millimetre;
}

void TZORBaseEditor::PaperChanged(const TZRChangeValue& value)
{
    TZOREditorGeometry& G = fBackEdit->G;
    const int64_t scale = DrawScale();
    G.D.PaperBaseW = value.v1;
    G.D.PaperBaseH = value.v2;
    G.D.PaperScaledW = value.v1 * scale;
    G.D.PaperScaledH = value.v2 * scale;
    // Example: a width of 210000 at 96 DPI gives PaperW = round(210000 × 96 / 25400) = 794 px and
    // PaperMMW = 210.0; with a drawing scale of 10, PaperScaledW = 2100000.
    G.D.PaperW = int32_t(zor::Round(double(value.v1) * G.DPIX / zor::MicrometresPerInch));
    G.D.PaperH = int32_t(zor::Round(double(value.v2) * G.DPIY / zor::MicrometresPerInch));
    G.D.PaperMMW = value.v1 / 1000.0;
    G.D.PaperMMH = value.v2 / 1000.0;
    // Resize then works out zoom, margins and scroll ranges from these values and draws.
    fBackEdit->Resize();
}

void TZORBaseEditor::UpdateCtrl(TZRChange change, const TZRChangeValue& value)
{
    // Changes that arrive with no label shown are dropped.
    if (!fBaseLab)
        return;
    switch (change) {
    case TZRChange::Settings:
        fBackColor = AlphaColorToColor(fBaseLab->GetBackSurf());
        PaperChanged(EditedArea(*fBaseLab));
        // A label put back whole by an undo or a redo tells its settings anew, first of all.
        fText->Restored();
        break;
    case TZRChange::PaperColor:
        fBackColor = AlphaColorToColor(fBaseLab->GetBackSurf());
        DrawEditor();
        break;
    // The change names the paper; the editor shows the area being edited.
    case TZRChange::PaperSize:
        PaperChanged(EditedArea(*fBaseLab));
        break;
    // A redraw of the selection alone redraws only the elements whose state changed.
    case TZRChange::Redraw:
        // A set flag means only the selection's look changed, so the cached elements are kept.
        if (value.flag)
            fBackEdit->DrawOverlay();
        else
            DrawEditor();
        break;
    case TZRChange::SelectionGeometry:
        DrawEditor();
        break;
    case TZRChange::RedrawTool:
        DrawEditor();
        // After the redraw, the tool step is applied again from the label's action and state.
        ApplyToolStep(zor::ToolStep(fBaseLab->GetAction(), fBaseLab->GetState()));
        break;
    case TZRChange::Selection:
        fBackEdit->DrawOverlay();
        break;
    case TZRChange::Units:
        UpdateRulers(false);
        ShowUnits();
        break;
    case TZRChange::Update:
        // A v1 of 0 starts a batch with drawing held off; any other value ends it with one redraw.
        if (value.v1 == 0)
            BeginUpdate();
        else
            EndUpdate();
        break;
    case TZRChange::Action:
        ApplyToolStep(zor::ActionStep(fBaseLab->GetAction(), fBaseLab->GetState()));
        break;
    case TZRChange::Tool:
        ApplyToolStep(zor::ToolStep(fBaseLab->GetAction(), fBaseLab->GetState()));
        // Listeners learn of the new tool after its step has been applied.
        emit ToolChanged(fBaseLab->GetAction());
        break;
    case TZRChange::ScrollToSelection:
        // The view moves only when something is selected; it redraws either way.
        if (TZORBaseItem* item = fBaseLab->Select())
            fBackEdit->ScrollItem(*item);
        DrawEditor();
        break;
    case TZRChange::EndText:
        // The inserting state ends before the text editing is told, and the redraw comes last.
        fBackEdit->State().Inserting = false;
        fText->Ended();
        DrawEditor();
        break;
    case TZRChange::StartText:
    case TZRChange::RefreshText:
        // StartText fills the in-place editor. RefreshText only refreshes it, and only while the
        // label still has a text object.
        if (change == TZRChange::StartText)
            FillEditText();
        else if (fBaseLab->GetTextObject())
            fText->Refreshed();
        DrawEditor();
        break;
    case TZRChange::ChooseSymbol:
        // The tool step runs only when a symbol was chosen.
        if (SelectSymbol())
            ApplyToolStep({ 10, zor::TZOREdition::Start, zor::TZORToolEffect::None });
        break;
    default:
        break;
    }
}

// --- Settings ---

void TZORBaseEditor::SetGap(int g)
{
    // Example: 45 becomes 30 and −3 becomes 0. An unchanged value skips the surface update.
    g = std::clamp(g, 0, 30);
    if (g == fGap)
        return;
    fGap = g;
    fBackEdit->SetGap();
}

void TZORBaseEditor::SetSizeRef(int s)
{
    // Values outside 2 to 24 are pulled to the nearer end; nothing is redrawn.
    fSizeRef = std::clamp(s, 2, 24);
}

void TZORBaseEditor::SetSizePoint(int s)
{
    fSizePoint = std::clamp(s, 1, 24);
}

void TZORBaseEditor::SetMargin(int m)
{
    // The layout depends on the margin, so a change of it lays the surface out again.
    m = std::clamp(m, 0, 100);
    if (m == fMargin)
        return;
    fMargin = m;
    fBackEdit->Resize();
}

// Only the moves and picks read it; the picture does not change.
void TZORBaseEditor::SetShowRefLines(bool s)
{
    fShowRefLines = s;
}

void TZORBaseEditor::SetMarginColor(TColor c)
{
    if (c == fMarginColor)
        return;
    fMarginColor = c;
    DrawEditor();
}

void TZORBaseEditor::SetZoom(TZORZoom z)
{
    // An unchanged step and a value past zmFitAll are ignored.
    if (z == fZoom || int(z) > int(TZORZoom::zmFitAll))
        return;
    fZoom = z;
    // A fitted step keeps the old scale here. CustomZoom, run by Resize through CheckDScroll,
    // replaces it from the surface size.
    if (!IsFitted(z))
        fBackEdit->G.ZScale = ZoomScales[size_t(z)];
    fBackEdit->Resize();
    ShowZoom();
}

void TZOREditor::SetZoomValue(int z)
{
    // Integers outside the steps are ignored.
    if (z >= 0 && z <= int(TZORZoom::zmFitAll))
        SetZoom(TZORZoom(z));
}

void TZORBaseEditor::IncZoom()
{
    // From a fitted step the next is the next fitted one; the fit of both is the last.
    if (fZoom != TZORZoom::zm500 && fZoom != TZORZoom::zmFitAll)
        SetZoom(TZORZoom(int(fZoom) + 1));
}

void TZORBaseEditor::DecZoom()
{
    // Any step but zm25 goes one down, a fitted step included.
    if (fZoom != TZORZoom::zm25)
        SetZoom(TZORZoom(int(fZoom) - 1));
}

void TZORBaseEditor::ZoomAbout(bool in, QPoint pos)
{
    TZOREditorGeometry& G = fBackEdit->G;
    // The pointer's place on the paper is taken before the zoom changes, and that point's new
    // screen place gives the scroll correction. Example: a point at x 200 that lands at 240 after
    // zooming moves the bar by 40, which brings it back to 200.
    const int64_t bx = G.BaseMMX(pos.x()), by = G.BaseMMY(pos.y());
    if (in)
        IncZoom();
    else
        DecZoom();
    // The paper point under the pointer stays under it, as far as the scroll ranges allow.
    fHorzScroll->setValue(fHorzScroll->value() + G.ScreenMMX(bx) - pos.x());
    fVertScroll->setValue(fVertScroll->value() + G.ScreenMMY(by) - pos.y());
}

void TZORBaseEditor::ShowZoom()
{
    // Shows the scale in force, so a fitted step reads as its worked-out percentage; 0.873 shows
    // as 87 %.
    fEbZoom->setText(QStringLiteral("%1 %").arg(zor::Round(double(fBackEdit->G.ZScale) * 100)));
}

void TZORBaseEditor::SetLabelPos(TZORLabelPos p)
{
    if (p == fLabelPos)
        return;
    fLabelPos = p;
    // Where the page sits changes the margins and totals, so the surface is laid out again.
    fBackEdit->Resize();
}

void TZORBaseEditor::SetOptions(uint16_t o)
{
    if (o == fOptions)
        return;
    fOptions = o;
    // The option bits choose which buttons and indicators are shown, so the controls are placed
    // again and the picture is redrawn.
    AdjustCtrls();
    DrawEditor();
}

void TZORBaseEditor::SetSnap(uint16_t s)
{
    if (s == fSnap)
        return;
    fSnap = s;
    // The indicator reads On when the bit of value 2 is set, the same bit GridX tests.
    fInfoEdSnap->SetState(s & 2 ? TZORStateInfo::On : TZORStateInfo::Off);
}

void TZORBaseEditor::SetOrtoLines(bool o)
{
    if (o == fOrtoLines)
        return;
    fOrtoLines = o;
    fInfoEdOrto->SetState(o ? TZORStateInfo::On : TZORStateInfo::Off);
}

void TZORBaseEditor::SetBorder(bool b)
{
    // The frame changes the contents rectangle, so the controls are placed again.
    setFrameShape(b ? QFrame::Box : QFrame::NoFrame);
    AdjustCtrls();
}

void TZORBaseEditor::SetDPIOverride(int32_t dpi)
{
    // A value of 0 or below means no override, and GetDPIs then reads the screen. The stored paper
    // sizes are converted again at the new DPI.
    fDPIOverride = std::max(0, dpi);
    fBackEdit->GetDPIs();
    PaperChanged({ fBackEdit->G.D.PaperBaseW, fBackEdit->G.D.PaperBaseH });
}

double TZORBaseEditor::ReadMove(int32_t& step)
{
    if (!fBaseLab)
        return 0.0;
    const int64_t d = DrawScale();
    // step is written back, clamped between 100 and max(100, 1000000 / d), and the result is step
    // × d in the label's unit. Example: d = 1 allows 100 to 1000000, while d = 20000 gives a bound
    // of 50, so the step is held at 100.
    step = int32_t(std::clamp<int64_t>(step, 100, std::max<int64_t>(100, 1000000 / d)));
    return zor::GetValue(step * d, Units());
}

void TZORBaseEditor::WriteMove(int32_t& step, double v)
{
    if (!fBaseLab)
        return;
    const int64_t d = DrawScale();
    // The reverse of ReadMove: the value goes to base units, is divided by the drawing scale with
    // the remainder dropped, and is clamped the same way. Example: with d = 3, 1000 base units
    // give 333.
    step = int32_t(
        std::clamp<int64_t>(zor::SetValue(v, Units()) / d, 100, std::max<int64_t>(100, 1000000 / d)));
}

double TZORBaseEditor::MinMoveValue() const
{
    // The smallest move is 100 base units at the drawing scale, in the label's unit; it is 0
    // without a label.
    return fBaseLab ? zor::GetValue(int64_t(DrawScale()) * 100, Units()) : 0.0;
}

double TZORBaseEditor::MaxMoveValue() const
{
    if (!fBaseLab)
        return 0.0;
    const int64_t d = DrawScale();
    return zor::GetValue(std::max<int64_t>(100, 1000000 / d) * d, Units());
}

// --- Layout ---

int TZORBaseEditor::ScrollMetric() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TZORBaseEditor::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    if (!fIni)
        AdjustCtrls();
}

void TZORBaseEditor::AdjustCtrls()
{
    if (fIni)
        return;
    const QRect c = contentsRect();
    const int s = ScrollMetric();
    // Fixed sizes are given for 96 DPI and scaled: at 144 DPI k = 1.5, so the 60-pixel zoom button
    // becomes 90 wide. The scroll bar extent s sizes the bars, the indicators and the button
    // heights.
    const double k = fBackEdit->G.DPIX / 96.0;
    auto px = [k](int v) { return int(zor::Round(v * k)); };
    const bool zoom = fOptions & eoZoomButton, units = fOptions & eoUnitsButton;
    fEbZoom->setVisible(zoom);
    fEbUnits->setVisible(units);
    // The bottom row sits 4 pixels above the contents' bottom edge. From left to right it holds
    // the zoom button, the units button, the orto indicator and the horizontal bar, with the snap
    // indicator in the corner under the vertical bar.
    const int hTop = c.bottom() + 1 - 4 - s;
    int left = (zoom ? px(2) + px(60) : 0) + (units ? px(2) + px(40) : 0);
    fInfoEdOrto->setVisible(fOptions & eoOrtoIndicator);
    if (fOptions & eoOrtoIndicator) {
        fInfoEdOrto->setGeometry(c.left() + left + px(2), hTop, s, s);
        fInfoEdOrto->SetState(fOrtoLines ? TZORStateInfo::On : TZORStateInfo::Off);
        left += s;
    }
    left += px(4);
    // The right column sits 4 pixels in from the contents' right edge. The settings and rotate
    // buttons stack at its top, and the vertical bar runs from under them to 4 pixels above the
    // bottom row.
    const int vLeft = c.right() + 1 - 4 - s;
    // The width is never below 0, for a frame too small to hold the buttons.
    fHorzScroll->setGeometry(c.left() + left, hTop, std::max(0, vLeft - 4 - c.left() - left), s);
    fEbZoom->setGeometry(c.left() + px(2), hTop - 2, px(60), s + 4);
    fEbUnits->setGeometry(c.left() + px(2) + (zoom ? px(60) + px(2) : 0), hTop - 2, px(40), s + 4);

    const bool settings = fOptions & eoSettingsButton, rotate = fOptions & eoRotateButton;
    fEbSettings->setVisible(settings);
    fEbRotate->setVisible(rotate);
    fEbSettings->setGeometry(vLeft - 2, c.top() + px(2), s + 4, px(24));
    fEbRotate->setGeometry(vLeft - 2, c.top() + (settings ? px(2) + px(24) + px(2) : px(2)), s + 4, px(24));
    const int vTop = c.top() + 2 + (settings ? px(24) + 2 : 0) + (rotate ? px(24) + 2 : 0);
    fVertScroll->setGeometry(vLeft, vTop, s, std::max(0, hTop - 4 - vTop));
    fInfoEdSnap->setVisible(fOptions & eoSnapIndicator);
    if (fOptions & eoSnapIndicator) {
        fInfoEdSnap->setGeometry(vLeft, hTop, s, s);
        fInfoEdSnap->SetState(fSnap & 2 ? TZORStateInfo::On : TZORStateInfo::Off);
    }
    // The surface takes the rest, with a 2-pixel inset, and stops short of both bars.
    const QRect surface(QPoint(c.left() + 2, c.top() + 2), QPoint(vLeft - 4 - 2 - 1, hTop - 4 - 2 - 1));
    // When the rectangle is unchanged or invalid, Resize is called directly, so changed options
    // still reach the layout; Resize itself returns at once for an empty surface.
    if (surface.isValid() && surface != fBackEdit->geometry())
        fBackEdit->setGeometry(surface);
    else
        fBackEdit->Resize();
}

void TZORBaseEditor::CustomZoom()
{
    // Only fitted steps are handled; fixed steps keep their scale from ZoomScales.
    if (!IsFitted(fZoom))
        return;
    TZOREditorGeometry& G = fBackEdit->G;
    const int32_t dpi = G.DPIX;
    auto ruler = [&](uint8_t side) {
        return fRulers->GetVisible() & side ? int(zor::Round(fRulers->GetSize() * dpi / 96.0)) : 0;
    };
    // The paper fills the surface less the margins and the rulers; never a zoom of 0 or below.
    const double w
        = double(fBackEdit->width() - 2 * fMargin - ruler(rvLeft) - ruler(rvRight)) / std::max(1, G.D.PaperW);
    const double h = double(fBackEdit->height() - 2 * fMargin - ruler(rvTop) - ruler(rvBottom))
        / std::max(1, G.D.PaperH);
    // Example: a surface 1000 wide with a margin of 10 and a 24-pixel left ruler, over a page of
    // 794 pixels, gives (1000 − 20 − 24) / 794 ≈ 1.204. Fit takes the smaller of the width and
    // height ratios.
    const double z = fZoom == TZORZoom::zmWidth ? w : fZoom == TZORZoom::zmHeight ? h : std::min(w, h);
    G.ZScale = std::max(TZOREditorGeometry::MinZoom, float(z));
    ShowZoom();
}

void TZORBaseEditor::CheckDScroll()
{
    TZOREditorGeometry& G = fBackEdit->G;
    // Scale, units and zoom are refreshed first, since every size below derives from them.
    G.Scale = DrawScale();
    G.Units = Units();
    CustomZoom();
    TZORDimScroll& D = G.D;
    D.RulerMM = G.CoordX(fRulers->GetSize() - 1) / G.ZScale;
    D.ZoomW = int32_t(zor::Round(D.PaperW * double(G.ZScale)));
    D.ZoomH = int32_t(zor::Round(D.PaperH * double(G.ZScale)));
    const uint8_t visible = fRulers->GetVisible();
    // Ruler sizes are given for 96 DPI and scaled per axis; a hidden ruler takes no room.
    auto ruler = [&](uint8_t side, int32_t dpi) {
        return visible & side ? int32_t(zor::Round(fRulers->GetSize() * dpi / 96.0)) : 0;
    };
    D.RulerL = ruler(rvLeft, G.DPIX);
    D.RulerR = ruler(rvRight, G.DPIX);
    D.RulerT = ruler(rvTop, G.DPIY);
    D.RulerB = ruler(rvBottom, G.DPIY);
    auto place = [&](int32_t content, int32_t view, int32_t& nearM, int32_t& farM) {
        // Centre with room to spare splits the free space between both sides, with the odd pixel
        // going to the far side. Example: a view of 1000 and content of 801 give 99 and 100.
        if (fLabelPos == TZORLabelPos::Center && content + 2 * fMargin < view) {
            nearM = (view - content) / 2;
            farM = view - content - nearM;
        } else {
            // Otherwise the near margin is fMargin. For TopLeft with room to spare, the far margin
            // takes all the rest, so the total equals the view and nothing scrolls; in every other
            // case it is fMargin too.
            nearM = fMargin;
            farM = fLabelPos == TZORLabelPos::TopLeft && content + 2 * fMargin < view
                ? view - content - fMargin
                : fMargin;
        }
        // Resize compares this total with the view to set the scroll ranges.
        return content + nearM + farM;
    };
    D.TotalW = place(D.ZoomW + D.RulerL + D.RulerR, fBackEdit->width(), D.MarginL, D.MarginR);
    D.TotalH = place(D.ZoomH + D.RulerT + D.RulerB, fBackEdit->height(), D.MarginT, D.MarginB);
}

void TZORBaseEditor::ChangeScroll()
{
    TZORDimScroll& D = fBackEdit->G.D;
    // Changes while not ready are ignored; Resize sets the values itself with the signals blocked.
    if (!fBackEdit->State().Ready)
        return;
    // Clamped to the ranges Resize worked out, so a bar value past them cannot move the page
    // further.
    const int32_t x = std::min(fHorzScroll->value(), D.RangeX);
    const int32_t y = std::min(fVertScroll->value(), D.RangeY);
    // Old minus new: the points on the page move by this many pixels on screen.
    fBackEdit->MoveScrollPoint(D.ScrollX - x, D.ScrollY - y);
    D.ScrollX = x;
    D.ScrollY = y;
    // The elements stay as they were: the paint pass moves them and draws what comes into view.
    fBackEdit->DrawOverlay();
}

// --- Units ---

void TZORBaseEditor::ShowUnits()
{
    fEbUnits->setText(zor::UnitSymbol(Units()));
}

void TZORBaseEditor::ClickUnits()
{
    if (!fBaseLab)
        return;
    using U = TZORUnits;
    const U u = fBaseLab->GetUnits();
    U next = u;
    if (fBaseLab->GetEditorMode() <= 1) {
        // A sheet of labels offers the three small units; others stay as they are.
        if (u == U::Millimetre)
            next = U::Inch;
        else if (u == U::Inch)
            next = U::Centimetre;
        else if (u == U::Centimetre)
            next = U::Millimetre;
    } else {
        // Other modes step to the next unit in the enumeration, with Yard wrapping round to
        // Millimetre.
        next = u == U::Yard ? U::Millimetre : U(zor::Ord(u) + 1);
    }
    if (next != u)
        fBaseLab->SetUnits(next);
    // The button is refreshed even when the unit stays the same.
    ShowUnits();
}

// --- Commands ---

void TZORBaseEditor::AlignSelected(int side)
{
    // Nothing is aligned without a label or a selection.
    if (!fBaseLab || fBaseLab->GetSelectionCount() == 0)
        return;
    const TZORRect b = fBaseLab->SelectionBounds().Normalized();
    // side 1 aligns the left edge and side 2 the right edge to the left guide; side 3 aligns the
    // top edge, and any other value the bottom edge, to the top guide. Example: a guide at 50000
    // and a left edge at 42000 give d = 8000 base units, moved horizontally in the label's unit.
    const int64_t edge = side == 1 ? b.Left : side == 2 ? b.Right : side == 3 ? b.Top : b.Bottom;
    // The guides and the bounds are both base units; the move goes in the label's unit.
    const int64_t d = (side <= 2 ? fRulers->fAlignLeft : fRulers->fAlignTop) - edge;
    // A selection already on the guide is not moved, and nothing is redrawn.
    if (d == 0)
        return;
    const float v = float(zor::GetValue(d, Units()));
    fBaseLab->MoveSelection(side <= 2 ? v : 0.0f, side <= 2 ? 0.0f : v, fShowRefLines, true);
    DrawEditor();
}

void TZORBaseEditor::ScrollToItem(TZORBaseItem* item)
{
    if (item)
        fBackEdit->EnsureItemVisible(*item);
}

void TZORBaseEditor::Assign(const TZORBaseEditor& source)
{
    if (&source == this)
        return;
    // The label comes first. SetLabel takes the label's background colour, and the fBackColor
    // copied next overrides it.
    SetLabel(source.fBaseLab);
    fRulers->Assign(*source.fRulers);
    fGrid->Assign(*source.fGrid);
    fBackColor = source.fBackColor;
    SetMarginColor(source.fMarginColor);
    SetLabelPos(source.fLabelPos);
    // Each setter runs its own redraw or relayout where its value changes; fMouseFilter and
    // fShowRefLines are copied as they are.
    SetSnap(source.fSnap);
    SetGap(source.fGap);
    SetSizeRef(source.fSizeRef);
    SetZoom(source.fZoom);
    SetOptions(source.fOptions);
    fMouseFilter = source.fMouseFilter;
    fShowRefLines = source.fShowRefLines;
    // Placed and drawn once more at the end, so the copy shows even where every setter found its
    // value unchanged.
    AdjustCtrls();
    DrawEditor();
}

float TZORBaseEditor::SizeSelection(int16_t kind) const
{
    // -1 stands for no label.
    return fBaseLab ? fBaseLab->SizeSelection(kind) : -1.0f;
}

TZOREditorSettings TZORBaseEditor::CurrentSettings()
{
    // A snapshot for the settings dialog, including the move and grid limits.
    TZOREditorSettings s;
    const uint8_t v = fRulers->GetVisible();
    s.rulerLeft = v & rvLeft;
    s.rulerTop = v & rvTop;
    s.rulerRight = v & rvRight;
    s.rulerBottom = v & rvBottom;
    s.showSize = fRulers->GetShowSize();
    s.sizeColor = fRulers->GetSizeColor();
    s.showAlign = fRulers->GetShowAlign();
    s.ortoLines = fOrtoLines;
    s.gap = fGap;
    s.snap = fSnap;
    s.showRefLines = fShowRefLines;
    s.moveX = GetMoveX();
    s.moveY = GetMoveY();
    s.minMove = MinMoveValue();
    s.maxMove = MaxMoveValue();
    s.gridStyle = int(fGrid->GetStyle());
    s.incX = fGrid->GetIncX();
    s.incY = fGrid->GetIncY();
    s.minInc = fGrid->MinInc();
    s.maxInc = fGrid->MaxInc();
    s.stepColor = fGrid->GetStepColor();
    s.unitsColor = fGrid->GetUnitsColor();
    s.refLine = fSelColors->fRefLine;
    s.align = fSelColors->fAlign;
    s.alignText = fSelColors->fAlignText;
    return s;
}

void TZORBaseEditor::ApplySettings(const TZOREditorSettings& s)
{
    // The four flags are combined into the ruler mask again.
    fRulers->SetVisible(uint8_t((s.rulerRight ? rvRight : 0) | (s.rulerLeft ? rvLeft : 0)
        | (s.rulerTop ? rvTop : 0) | (s.rulerBottom ? rvBottom : 0)));
    fRulers->SetShowSize(s.showSize);
    fRulers->SetSizeColor(s.sizeColor);
    fShowRefLines = s.showRefLines;
    fSelColors->fRefLine = s.refLine;
    fRulers->SetShowAlign(s.showAlign);
    fSelColors->fAlign = s.align;
    fSelColors->fAlignText = s.alignText;
    SetOrtoLines(s.ortoLines);
    SetGap(s.gap);
    // Only the low nine bits of the snap are kept, and the grid style below is clamped to 0 to 2.
    SetSnap(uint16_t(s.snap & 0x1FF));
    SetMoveX(s.moveX);
    SetMoveY(s.moveY);
    fGrid->SetStepColor(s.stepColor);
    fGrid->SetUnitsColor(s.unitsColor);
    fGrid->SetIncX(s.incX);
    fGrid->SetIncY(s.incY);
    fGrid->SetStyle(TZORGridDraw(std::clamp(s.gridStyle, 0, 2)));
}

void TZORBaseEditor::EditSettings()
{
    if (!fBaseLab)
        return;
    TfSettings dialog(this);
    dialog.Ini(*fBaseLab, CurrentSettings());
    // The label may go while the modal dialog is open, since LabelGone clears the pointer, so it
    // is checked again before anything is written.
    if (zor::DialogService().Exec(dialog) != QDialog::Accepted || !fBaseLab)
        return;
    // One batch: the editor's settings and the label's own settings apply with drawing held off,
    // and EndUpdate draws once.
    BeginUpdate();
    ApplySettings(dialog.GetValues());
    dialog.WriteLabelSettings(*fBaseLab);
    EndUpdate();
}

// --- Painting ---

void TZORBaseEditor::BeginUpdate()
{
    // While not ready, DrawEditor only drops the element cache, and DrawOverlay and ChangeScroll
    // do nothing. The calls are not counted: one EndUpdate ends any number of BeginUpdate calls.
    fBackEdit->State().Ready = false;
}

void TZORBaseEditor::EndUpdate()
{
    fBackEdit->State().Ready = true;
    fBackEdit->DrawEditor();
}

void TZORBaseEditor::DrawEditor()
{
    fBackEdit->DrawEditor();
}

void TZORBaseEditor::UpdateRulers(bool full)
{
    // A full update lays out again, since ruler visibility and size change the margins and totals;
    // otherwise only the overlay is redrawn.
    if (full)
        fBackEdit->Resize();
    else
        fBackEdit->DrawOverlay();
}

void TZORBaseEditor::DrawLinkPointColor()
{
    // The selection colours keep the link point colour; the drawing state gets it as an alpha
    // colour, which the next render reads.
    fBackEdit->Draw().aLinkPoint = ColorToAlphaColor(fSelColors->GetLinkPoint());
}
