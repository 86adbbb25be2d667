/*
 * Builds the page set-up dialog as one scrolled group holding the name, the paper box, the scale
 * with its drawn-area readout, the title-block edits and a note. Ini fills the controls from the
 * label's measure with fIntro set, then shows the area once. After that, the paper box's Changed
 * signal and the scale's text both redraw the area. GetValues only reads the controls back, and
 * TitleRows drives construction, captions and filling alike.
 */
#include "Zor.Drawing.h"

#include "Zor.DialogService.h"
#include "Zor.Forms.h"
#include "Zor.LengthEdit.h"
#include "Zor.Mnemonics.h"
#include "Zor.PageScroll.h"
#include "Zor.PaperBox.h"
#include "Zor.Spinfloat.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Format.h"
#include "rtl/Zor.Measure.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Utils.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

using zor::Dialogs;
using zor::Named;
using zor::Prop;

// The title-block texts: object name, caption key (a property text when prop), the member.
struct TTitleRow {
    const char* edit;
    const char* key;
    bool prop;
    QString TZORMeasure::*member;
};
// The order must match the edits arrays in the constructor and in Ini, which pair with these rows
// by index.
constexpr TTitleRow TitleRows[] = {
    { "edTitle", "Title", true, &TZORMeasure::fTitle },
    { "edAuthor", "Author", false, &TZORMeasure::fAuthor },
    { "edDate", "Date", false, &TZORMeasure::fDate },
    { "edPromoter", "Promoter", false, &TZORMeasure::fPromoter },
    { "edProject", "Project", false, &TZORMeasure::fProject },
};

// A length of the paper at a scale, in the label's unit as the area shows it, in the locale's
// notation: "29,700.00 mm".
QString AreaLength(int64_t micrometres, int64_t scale, TZORUnits units)
{
    // The length is converted to the unit and then multiplied by the scale. If GetValue gives 297
    // for 297000 micrometres in millimetres, scale 100 shows "29,700.00 mm".
    return zor::FormatFloat(
               QStringLiteral("#,##0.00 "), zor::GetValue(micrometres, units) * double(scale), QLocale())
        + zor::UnitSymbol(units);
}

} // namespace

TfDrawing::TfDrawing(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfDrawing"));
    auto* page = zor::Named(new QGroupBox(this), "TabDimension");
    auto* grid = new QGridLayout(page);
    const auto caption = [page](const char* name, QWidget* buddy) {
        auto* label = zor::Named(new QLabel(page), name);
        label->setBuddy(buddy);
        return label;
    };
    edName = zor::Named(new QLineEdit(page), "edName");
    grid->addWidget(caption("labName", edName), 0, 0);
    grid->addWidget(edName, 0, 1, 1, 3);
    gbPaper = new TZORPaperBox(page);
    grid->addWidget(gbPaper, 1, 0, 4, 2);
    seScale = zor::Named(new TZORSpinEditFloat(page), "seScale");
    seScale->SetDigits(0);
    seScale->SetIncrement(1);
    seScale->SetMinValue(1);
    seScale->SetMaxValue(TZORMeasure::MaxDrawScale);
    seScale->SetValInt64(1);
    labScale = caption("labScale", seScale);
    grid->addWidget(labScale, 1, 2);
    grid->addWidget(seScale, 1, 3);
    labDrawArea = zor::Named(new QLabel(page), "labDrawArea");
    grid->addWidget(labDrawArea, 2, 2, 1, 2);
    // Pointers to the members, so the loop can store each new edit into its field.
    QLineEdit** edits[] = { &edTitle, &edAuthor, &edDate, &edPromoter, &edProject };
    int row = 5;
    for (size_t i = 0; i < std::size(TitleRows); ++i) {
        *edits[i] = zor::Named(new QLineEdit(page), TitleRows[i].edit);
        // The caption's object name is the row's key, which FillLanguage later looks up to set its
        // text.
        grid->addWidget(caption(TitleRows[i].key, *edits[i]), row, 0);
        grid->addWidget(*edits[i], row++, 1, 1, 3);
    }
    memNote = zor::Named(new QPlainTextEdit(page), "memNote");
    memNote->setTabChangesFocus(true);
    grid->addWidget(caption("labNote", memNote), row, 0, Qt::AlignTop);
    grid->addWidget(memNote, row, 1, 1, 3);

    QDialogButtonBox* buttons = zor::AddOkCancel(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new TZORPageScroll(page, this), 1);
    layout->addWidget(buttons);

    connect(gbPaper, &TZORPaperBox::Changed, this, &TfDrawing::ShowDrawArea);
    // While Ini sets the scale, its text changes must not redraw the area from half-filled
    // controls.
    connect(seScale, &QLineEdit::textChanged, this, [this] {
        if (!fIntro)
            ShowDrawArea();
    });
    zor::FitToScreenWhenShown(*this);
}

QSize TfDrawing::sizeHint() const
{
    // Never smaller than 584 by 371, even when the layout asks for less.
    return QDialog::sizeHint().expandedTo(QSize(584, 371));
}

void TfDrawing::FillLanguage()
{
    setWindowTitle(zor::FormCaption(zor::Prop("Drawing")));
    const auto text = [this](const char* name, const QString& t) {
        // This relies on a label with that object name made in the constructor; findChild's result
        // is used unchecked.
        findChild<QLabel*>(QString::fromLatin1(name))->setText(t);
    };
    text("labName", zor::Prop("DrawingName"));
    text("labScale", zor::Prop("DrawingScale"));
    text("labNote", zor::Prop("Note"));
    // The prop flag picks whether the key is a property text or a dialog text.
    for (const TTitleRow& r : TitleRows)
        text(r.key, r.prop ? zor::Prop(r.key) : zor::Dialogs(r.key));
    // Before Ini there is no label, so the caption falls back to millimetres. Ini sets fLabel
    // first so its own FillLanguage call shows the label's unit.
    const QString unit
        = fLabel ? zor::UnitSymbol(fLabel->GetUnits()) : zor::UnitSymbol(TZORUnits::Millimetre);
    gbPaper->FillLanguage(zor::Prop("PaperSize") + QStringLiteral(" (") + unit + QLatin1Char(')'));
    findChild<QGroupBox*>(QStringLiteral("TabDimension"))->setTitle(zor::Prop("Dimensions"));
    zor::FillOkCancel(*this);
    zor::AssignMnemonics(*this);
}

void TfDrawing::Ini(TZORLabelVCL& label)
{
    fLabel = &label;
    // Raised before anything is filled so that the paper box and scale signals fired during
    // filling do not recompute the area.
    fIntro = true;
    FillLanguage();
    const TZORMeasure& m = label.Measure();
    edName->setText(m.GetLabelName());
    QLineEdit* edits[] = { edTitle, edAuthor, edDate, edPromoter, edProject };
    for (size_t i = 0; i < std::size(TitleRows); ++i)
        edits[i]->setText(m.*TitleRows[i].member);
    memNote->setPlainText(m.fNote);
    gbPaper->Ini(label.GetUnits(), m.GetPaperName(), m.GetSize(TZORSizeKind::PaperWidth),
        m.GetSize(TZORSizeKind::PaperHeight), !label.PrintInfo().GetByRows());
    // In EditorMode 1 the scale controls are hidden and not filled, so seScale keeps its
    // constructor value of 1, which GetValues still reports.
    const bool scaled = label.GetEditorMode() != 1;
    for (QWidget* w : std::initializer_list<QWidget*> { labScale, seScale, labDrawArea })
        w->setVisible(scaled);
    if (scaled)
        seScale->SetValInt64(m.GetDrawScale());
    fIntro = false;
    // This is the single area update after filling, now that fIntro is cleared.
    ShowDrawArea();
}

TZORDrawingSetup TfDrawing::GetValues() const
{
    TZORDrawingSetup v;
    v.name = edName->text();
    v.byColumns = gbPaper->GetLandscape();
    // This goes through CheckValue, as ShowDrawArea does, so the returned scale matches the area
    // that was shown.
    v.scale = seScale->CheckValue(seScale->GetValInt64());
    v.paperWidth = gbPaper->GetPaperWidth();
    v.paperHeight = gbPaper->GetPaperHeight();
    v.paperIndex = gbPaper->GetPaperIndex();
    v.title = edTitle->text();
    v.author = edAuthor->text();
    v.date = edDate->text();
    v.promoter = edPromoter->text();
    v.project = edProject->text();
    v.note = memNote->toPlainText();
    return v;
}

void TfDrawing::ShowDrawArea()
{
    // Without a label, during filling or in EditorMode 1 the readout keeps its previous text.
    if (!fLabel || fIntro || fLabel->GetEditorMode() == 1)
        return;
    const int64_t scale = seScale->CheckValue(seScale->GetValInt64());
    const TZORUnits units = fLabel->GetUnits();
    // Height comes first, then width, each scaled the same way.
    labDrawArea->setText(zor::Dialogs("DrawingArea") + QStringLiteral(": ")
        + AreaLength(gbPaper->GetPaperHeight(), scale, units) + QStringLiteral(" x ")
        + AreaLength(gbPaper->GetPaperWidth(), scale, units));
}
