/*
 * Sets up a label's sheet in a dialog with three tabs: the label size and arrangement, the
 * printing range with the counters, and the data. A picture of the sheet sits beside the tabs. Ini
 * fills every control from the label while fIntro is set, and the change handlers ignore their
 * signals until it is cleared. GetValues then gathers the controls into a TZORLabelSetup, whereas
 * counter edits are written into the label at once, each one through ChangeLabel. Caption setters
 * pile up in fCaptions as the pages are built, and FillLanguage replays them.
 */
#include "Zor.Labelling.h"

#include "Zor.DataPage.h"
#include "Zor.DialogService.h"
#include "Zor.Forms.h"
#include "Zor.LengthEdit.h"
#include "Zor.Mnemonics.h"
#include "Zor.PageScroll.h"
#include "Zor.PaperBox.h"
#include "Zor.SheetPicture.h"
#include "Zor.Spinfloat.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Measure.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.PrintInfo.h"
#include "rtl/Zor.Utils.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// A sheet's margins, in the label's unit (within the lengths a label may have).
constexpr int64_t MarginLowUnits = -10;
constexpr int64_t MarginHighUnits = 100;
// The top of the step range, the largest int32_t, also used as a double bound.
constexpr double MaxCount = std::numeric_limits<int32_t>::max();
constexpr double MaxCounterNumber = 999'999'999'999'999; // whole numbers a double holds exactly

using zor::Dialogs;
using zor::Named;
using zor::Prop;

// A whole-number spin edit from min to max.
TZORSpinEditFloat* WholeEdit(QWidget* parent, const char* name, double min, double max)
{
    // The edit starts at the larger of min and 1. For the step, whose range begins at the smallest
    // int32_t, it therefore starts at 1.
    auto* edit = zor::Named(new TZORSpinEditFloat(parent), name);
    edit->SetDigits(0);
    edit->SetIncrement(1);
    edit->SetMinValue(min);
    edit->SetMaxValue(max);
    edit->SetValInt64(int64_t(std::max(min, 1.0)));
    return edit;
}

TZORLengthEdit* LengthEdit(QWidget* parent, const char* name)
{
    return zor::Named(new TZORLengthEdit(parent), name);
}

// Those margins in micrometres.
std::pair<int64_t, int64_t> MarginRange(TZORUnits units)
{
    // A unit worth 1000 micrometres gives a range of -10000 to 100000, with each end held within
    // plus or minus TZORMeasure::MaxLength.
    const int64_t unit = zor::UnitMicrometres(units);
    return { std::max(MarginLowUnits * unit, -TZORMeasure::MaxLength),
        std::min(MarginHighUnits * unit, TZORMeasure::MaxLength) };
}

} // namespace

TfLabelling::TfLabelling(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfLabelling"));
    PageLab = zor::Named(new QTabWidget(this), "PageLab");
    TabData = new TZORDataPage(this);
    // The tab order here fixes indices 0, 1 and 2, which the caption setter below and
    // PageLabChange rely on. Each page is wrapped in a scroller, so the data tab's page is an
    // ancestor of TabData rather than TabData itself.
    for (QWidget* page : { BuildDimensionPage(), BuildPrintingPage(), static_cast<QWidget*>(TabData) })
        PageLab->addTab(new TZORPageScroll(page), QString());
    fCaptions.push_back([this] {
        PageLab->setTabText(0, zor::Prop("Dimensions"));
        PageLab->setTabText(1, zor::Prop("Printing"));
        PageLab->setTabText(2, zor::Prop("Data"));
    });
    paintLab = new TZORSheetPicture(this);
    cbContinousPaper = zor::Named(new QCheckBox(this), "cbContinousPaper");
    fCaptions.push_back([this] { cbContinousPaper->setText(zor::Prop("ContinousPaper")); });
    QDialogButtonBox* buttons = zor::AddOkCancel(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfLabelling::butOKClick);

    auto* top = new QHBoxLayout;
    top->addWidget(PageLab, 1);
    top->addWidget(paintLab, 0, Qt::AlignTop);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbContinousPaper);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // These connections are made after the pages exist, because the Build functions create the
    // edits they name. The currentChanged signal that adding the first tab emits also comes before
    // this connection and does not reach PageLabChange.
    connect(PageLab, &QTabWidget::currentChanged, this, &TfLabelling::PageLabChange);
    connect(cbContinousPaper, &QCheckBox::clicked, this, &TfLabelling::cbContinousPaperClick);
    connect(paintLab, &TZORSheetPicture::FirstChosen, this, &TfLabelling::FirstChosen);
    connect(gbPaper, &TZORPaperBox::Changed, this, &TfLabelling::PaperSizeChange);
    // The size and geometry edits use textChanged, so values set by code also redraw the sheet.
    // That is why the programmatic fills below run under Quietly.
    connect(seWidth, &QLineEdit::textChanged, this, [this] { LabelSizeChange(true); });
    connect(seHeight, &QLineEdit::textChanged, this, [this] { LabelSizeChange(false); });
    for (TZORLengthEdit* e : { seGapX, seGapY, seMargLeft, seMargTop })
        connect(e, &QLineEdit::textChanged, this, &TfLabelling::Draw);
    for (TZORSpinEditFloat* e : { seRows, seColumns })
        connect(e, &QLineEdit::textChanged, this, &TfLabelling::RowsColumnsChange);
    for (TZORSpinEditFloat* e : { edFirstRow, edFirstCol })
        connect(e, &QLineEdit::textChanged, this, &TfLabelling::Draw);
    zor::FitToScreenWhenShown(*this);
}

QWidget* TfLabelling::BuildDimensionPage()
{
    auto* page = zor::Named(new QWidget(this), "TabDimension");
    auto* grid = new QGridLayout(page);
    // A group of captioned edits, the captions filled with the property texts of keys.
    const auto group
        = [this, page](const char* title, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
              // Each edit is moved into the group box, with a caption at its left whose text comes
              // from fCaptions.
              auto* box = new QGroupBox(page);
              auto* layout = new QGridLayout(box);
              int row = 0;
              for (const auto& [captionKey, edit] : rows) {
                  // The key is copied into a plain variable so the caption lambda can capture it.
                  const char* key = captionKey;
                  auto* caption = new QLabel(box);
                  caption->setBuddy(edit);
                  edit->setParent(box);
                  layout->addWidget(caption, row, 0);
                  layout->addWidget(edit, row++, 1);
                  fCaptions.push_back([caption, key] { caption->setText(zor::Prop(key)); });
              }
              fCaptions.push_back([box, title] { box->setTitle(zor::Prop(title)); });
              return box;
          };
    edName = zor::Named(new QLineEdit(page), "edName");
    seWidth = LengthEdit(page, "seWidth");
    seHeight = LengthEdit(page, "seHeight");
    grid->addWidget(
        group("LabelSize", { { "LabelName", edName }, { "Width", seWidth }, { "Height", seHeight } }), 0, 0,
        1, 2);
    seGapX = LengthEdit(page, "seGapX");
    seGapY = LengthEdit(page, "seGapY");
    grid->addWidget(group("LabelSeparation", { { "Horizontal", seGapX }, { "Vertical", seGapY } }), 1, 0);
    seMargLeft = LengthEdit(page, "seMargLeft");
    seMargTop = LengthEdit(page, "seMargTop");
    grid->addWidget(group("LabelMargins", { { "Left", seMargLeft }, { "Top", seMargTop } }), 1, 1);
    // Rows and columns run from 1 up to TZORMeasure::MaxSide.
    seRows = WholeEdit(page, "seRows", 1, TZORMeasure::MaxSide);
    seColumns = WholeEdit(page, "seColumns", 1, TZORMeasure::MaxSide);
    grid->addWidget(group("LabelDisposition", { { "Rows", seRows }, { "Columns", seColumns } }), 2, 0);
    gbPaper = new TZORPaperBox(page);
    fCaptions.push_back([this] { gbPaper->FillLanguage(zor::Prop("PaperSize")); });
    grid->addWidget(gbPaper, 2, 1);
    // The empty row 3 takes up the spare height, keeping the groups at the top.
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TfLabelling::BuildPrintingPage()
{
    auto* page = zor::Named(new QWidget(this), "TabPrinting");
    auto* grid = new QGridLayout(page);
    const auto captioned = [this](QGridLayout* layout, int row, const char* key, QWidget* edit) {
        auto* caption = new QLabel(edit->parentWidget());
        caption->setBuddy(edit);
        layout->addWidget(caption, row, 0);
        layout->addWidget(edit, row, 1);
        fCaptions.push_back([caption, key] { caption->setText(zor::Prop(key)); });
    };
    const auto box = [this, page](const char* title) {
        auto* b = new QGroupBox(page);
        fCaptions.push_back([b, title] { b->setTitle(zor::Prop(title)); });
        return b;
    };
    QGroupBox* first = box("FirstLabel");
    auto* firstLayout = new QGridLayout(first);
    // The first row and column start with a range of 1 to 1. RowsColumnsChange raises their
    // maximum to the row and column counts.
    edFirstRow = WholeEdit(first, "edFirstRow", 1, 1);
    edFirstCol = WholeEdit(first, "edFirstCol", 1, 1);
    captioned(firstLayout, 0, "Rows", edFirstRow);
    captioned(firstLayout, 1, "Columns", edFirstCol);
    grid->addWidget(first, 0, 0);
    QGroupBox* number = box("NumLabsToPrint");
    auto* numberLayout = new QGridLayout(number);
    using P = TZORPrintInfo;
    edNumLabs = WholeEdit(number, "edNumLabs", double(P::LabsRange.low), double(P::LabsRange.high));
    edRepetition
        = WholeEdit(number, "edRepetition", double(P::RepetitionRange.low), double(P::RepetitionRange.high));
    captioned(numberLayout, 0, "NumLabs", edNumLabs);
    captioned(numberLayout, 1, "Repetition", edRepetition);
    grid->addWidget(number, 0, 1);
    QGroupBox* counters = box("Counters");
    auto* countersLayout = new QGridLayout(counters);
    lbCounters = zor::Named(new QListWidget(counters), "lbCounters");
    // The list spans the seven field rows beside it, and the buttons take row 7 across both
    // columns.
    countersLayout->addWidget(lbCounters, 0, 0, 7, 1);
    auto* fields = new QGridLayout;
    countersLayout->addLayout(fields, 0, 1, 7, 1);
    edCounterName = zor::Named(new QLineEdit(counters), "edCounterName");
    seStep = WholeEdit(counters, "seStep", std::numeric_limits<int32_t>::min(), MaxCount);
    seFromNumber = WholeEdit(counters, "seFromNumber", -MaxCounterNumber, MaxCounterNumber);
    seToNumber = WholeEdit(counters, "seToNumber", -MaxCounterNumber, MaxCounterNumber);
    edTextBefore = zor::Named(new QLineEdit(counters), "edTextBefore");
    edTextAfter = zor::Named(new QLineEdit(counters), "edTextAfter");
    edFormat = zor::Named(new QLineEdit(counters), "edFormat");
    int row = 0;
    for (const auto& [key, edit] :
        std::initializer_list<std::pair<const char*, QWidget*>> { { "Name", edCounterName },
            { "Step", seStep }, { "FromNumber", seFromNumber }, { "ToNumber", seToNumber },
            { "TextBefore", edTextBefore }, { "TextAfter", edTextAfter }, { "Format", edFormat } })
        captioned(fields, row++, key, edit);
    auto* counterButtons = new QHBoxLayout;
    butAddCounter = zor::Named(new QPushButton(counters), "butAddCounter");
    butSaveCounter = zor::Named(new QPushButton(counters), "butSaveCounter");
    butDelCounter = zor::Named(new QPushButton(counters), "butDelCounter");
    for (const auto& [counterButton, buttonKey] : { std::pair { butAddCounter, "Add" },
             std::pair { butSaveCounter, "Save" }, std::pair { butDelCounter, "Delete" } }) {
        QPushButton* button = counterButton;
        const char* key = buttonKey;
        // With autoDefault off, these buttons do not become the default on focus, so Enter still
        // reaches the dialog's OK.
        button->setAutoDefault(false);
        counterButtons->addWidget(button);
        fCaptions.push_back([button, key] { button->setText(zor::Dialogs(key)); });
    }
    countersLayout->addLayout(counterButtons, 7, 0, 1, 2);
    grid->addWidget(counters, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);

    connect(lbCounters, &QListWidget::currentRowChanged, this, &TfLabelling::lbCountersChange);
    connect(butAddCounter, &QPushButton::clicked, this, &TfLabelling::butAddCounterClick);
    connect(butSaveCounter, &QPushButton::clicked, this, &TfLabelling::butSaveCounterClick);
    connect(butDelCounter, &QPushButton::clicked, this, &TfLabelling::butDelCounterClick);
    // The counter fields listen to textEdited, so only typing by the user marks the shown counter
    // as unsaved, never the fills done by ShowCounter or SaveCounter.
    for (QLineEdit* e : { static_cast<QLineEdit*>(edCounterName), static_cast<QLineEdit*>(seStep),
             static_cast<QLineEdit*>(seFromNumber), static_cast<QLineEdit*>(seToNumber), edTextBefore,
             edTextAfter, edFormat })
        connect(e, &QLineEdit::textEdited, this, &TfLabelling::CounterFieldChange);
    return page;
}

void TfLabelling::FillLanguage()
{
    setWindowTitle(zor::FormCaption(zor::Prop("Label")));
    for (const auto& fill : fCaptions)
        fill();
    TabData->FillLanguage();
    zor::FillOkCancel(*this);
    // Runs last, once every caption and button text is in place.
    zor::AssignMnemonics(*this);
}

void TfLabelling::Ini(TZORLabelVCL& label)
{
    fLabel = &label;
    // Raised for the whole fill, so that no handler draws, resizes the paper or asks about
    // counters while the controls are loaded.
    fIntro = true;
    fNeedSaveCounter = false;
    fAddingCounter = false;
    FillLanguage();
    const TZORMeasure& m = label.Measure();
    const TZORPrintInfo& info = label.PrintInfo();
    // The units and the margin range are set before any length, so each value goes in already
    // bounded and shown in the label's unit.
    for (TZORLengthEdit* e : { seWidth, seHeight, seGapX, seGapY, seMargLeft, seMargTop })
        e->SetUnits(label.GetUnits());
    const auto [marginLow, marginHigh] = MarginRange(label.GetUnits());
    seMargLeft->SetLengthRange(marginLow, marginHigh);
    seMargTop->SetLengthRange(marginLow, marginHigh);
    edName->setText(m.GetLabelName());
    seWidth->SetLength(m.GetSize(TZORSizeKind::LabelWidth));
    seHeight->SetLength(m.GetSize(TZORSizeKind::LabelHeight));
    seGapX->SetLength(m.GetSize(TZORSizeKind::GapHorizontal));
    seGapY->SetLength(m.GetSize(TZORSizeKind::GapVertical));
    seMargLeft->SetLength(m.GetSize(TZORSizeKind::MarginLeft));
    seMargTop->SetLength(m.GetSize(TZORSizeKind::MarginTop));
    seRows->SetValInt64(m.GetNuHor());
    seColumns->SetValInt64(m.GetNuVer());
    cbContinousPaper->setChecked(m.GetContinousPaper());
    edNumLabs->SetValInt64(info.GetLabs());
    edRepetition->SetValInt64(info.GetRepetition());
    // Runs before the first row and column are set, to raise their maximum from 1 to the sheet's
    // counts. Its Draw is skipped while fIntro holds.
    RowsColumnsChange();
    edFirstRow->SetValInt64(info.GetFirstRow());
    edFirstCol->SetValInt64(info.GetFirstCol());
    gbPaper->Ini(label.GetUnits(), m.GetPaperName(), m.GetSize(TZORSizeKind::PaperWidth),
        m.GetSize(TZORSizeKind::PaperHeight), !info.GetByRows());
    TabData->Ini(label);
    FillCounterList();
    CheckContinuous();
    PageLab->setCurrentIndex(0);
    // Called directly, because setCurrentIndex(0) emits nothing when tab 0 is already current.
    // With fIntro still set, it asks nothing about counters.
    PageLabChange(0);
    fIntro = false;
    // The one drawing of the sheet for the values Ini has loaded.
    Draw();
}

TZORLabelSetup TfLabelling::GetValues() const
{
    const TZORSheet sheet = Sheet();
    TZORLabelSetup v;
    v.continuousPaper = cbContinousPaper->isChecked();
    v.name = edName->text();
    v.byColumns = gbPaper->GetLandscape();
    v.width = sheet.labelWidth;
    v.height = sheet.labelHeight;
    v.paperWidth = sheet.paperWidth;
    v.paperHeight = sheet.paperHeight;
    v.paperIndex = gbPaper->GetPaperIndex();
    v.gapX = sheet.gapX;
    v.gapY = sheet.gapY;
    v.marginLeft = sheet.marginLeft;
    v.marginTop = sheet.marginTop;
    v.rows = sheet.rows;
    v.columns = sheet.columns;
    // Clamped to the edit's range in the same way Sheet clamps the whole numbers.
    v.labels = edNumLabs->CheckValue(edNumLabs->GetValInt64());
    v.firstRow = sheet.firstRow;
    v.firstCol = sheet.firstCol;
    v.repetition = edRepetition->CheckValue(edRepetition->GetValInt64());
    v.dataSel = TabData->GetDataSel();
    v.fieldRepeat = TabData->GetFieldRepeat();
    v.linkData = TabData->GetLinkData();
    v.saveJson = TabData->GetSaveJson();
    return v;
}

TZORSheet TfLabelling::Sheet() const
{
    // Whole numbers within their bounds, as leaving their edits would bring them.
    const auto whole = [](const TZORSpinEditFloat* e) { return int32_t(e->CheckValue(e->GetValInt64())); };
    TZORSheet s;
    s.paperWidth = gbPaper->GetPaperWidth();
    s.paperHeight = gbPaper->GetPaperHeight();
    s.labelWidth = seWidth->GetLength();
    s.labelHeight = seHeight->GetLength();
    s.marginLeft = seMargLeft->GetLength();
    s.marginTop = seMargTop->GetLength();
    s.gapX = seGapX->GetLength();
    s.gapY = seGapY->GetLength();
    s.rows = whole(seRows);
    s.columns = whole(seColumns);
    // The first row and column are capped by the counts: with 3 rows and a first row typed as 5,
    // the sheet starts at row 3.
    s.firstRow = std::min(whole(edFirstRow), s.rows);
    s.firstCol = std::min(whole(edFirstCol), s.columns);
    return s;
}

void TfLabelling::Draw()
{
    if (!fIntro)
        paintLab->SetSheet(Sheet());
}

// --- Paper and sheet ---

void TfLabelling::CheckContinuous()
{
    // Continuous paper has no gaps, margins or grid to set, so those edits are disabled, and the
    // user paper size is selected.
    const bool continuous = cbContinousPaper->isChecked();
    for (QWidget* w :
        std::initializer_list<QWidget*> { seGapX, seGapY, seMargLeft, seMargTop, seRows, seColumns })
        w->setEnabled(!continuous);
    if (!continuous)
        return;
    gbPaper->SelectPaper(ZOrPapersUser);
    // During Ini the label's own values stay as they are.
    if (fIntro)
        return;
    // The gaps and margins go to zero and the grid to 1 by 1. The paper then takes the label's
    // size, swapped when landscape, so a 100 by 50 label gives a 50 by 100 paper. Quietly keeps
    // the edits' signals from redrawing and resizing in between.
    zor::Quietly(fIntro, [this] {
        for (TZORLengthEdit* e : { seGapX, seGapY, seMargLeft, seMargTop })
            e->SetLength(0);
        seRows->SetValInt64(1);
        seColumns->SetValInt64(1);
        RowsColumnsChange();
        const int64_t w = seWidth->GetLength();
        const int64_t h = seHeight->GetLength();
        if (gbPaper->GetLandscape())
            gbPaper->SetPaperSize(h, w);
        else
            gbPaper->SetPaperSize(w, h);
    });
    // One drawing once all the values are settled.
    Draw();
}

void TfLabelling::cbContinousPaperClick()
{
    // clicked fires only for the user's click, not for setChecked in Ini.
    if (!fIntro)
        CheckContinuous();
}

void TfLabelling::LabelSizeChange(bool width)
{
    if (fIntro)
        return;
    // On continuous paper, the paper follows the label side being edited. If the paper box reports
    // this as a change, PaperSizeChange writes the sizes back quietly, and the exchange stops
    // there.
    if (cbContinousPaper->isChecked()) {
        if (width)
            gbPaper->SetPaperSize(seWidth->GetLength(), gbPaper->GetPaperHeight());
        else
            gbPaper->SetPaperSize(gbPaper->GetPaperWidth(), seHeight->GetLength());
    }
    Draw();
}

void TfLabelling::PaperSizeChange()
{
    if (fIntro)
        return;
    // The reverse direction: the label takes the paper's size. It is done quietly so
    // LabelSizeChange does not push the size back again.
    if (cbContinousPaper->isChecked())
        zor::Quietly(fIntro, [this] {
            seWidth->SetLength(gbPaper->GetPaperWidth());
            seHeight->SetLength(gbPaper->GetPaperHeight());
        });
    Draw();
}

void TfLabelling::RowsColumnsChange()
{
    // The first label lies on the sheet: a value past the new maximum is brought down when its
    // field is left, and read as the maximum until then (a row count half typed does not move
    // it).
    for (auto [first, side] : { std::pair { edFirstRow, seRows }, std::pair { edFirstCol, seColumns } })
        first->SetMaxValue(double(side->CheckValue(side->GetValInt64())));
    Draw();
}

void TfLabelling::FirstChosen(int32_t row, int32_t column)
{
    // A click on the picture sets both edits, and their textChanged signals redraw the sheet.
    edFirstRow->SetValInt64(row);
    edFirstCol->SetValInt64(column);
}

void TfLabelling::PageLabChange(int index)
{
    // Leaving a tab asks first about counter edits that have not been saved.
    if (!fIntro)
        CheckSaveCounter();
    cbContinousPaper->setVisible(index == 0);
    // The sheet picture is hidden on the data tab, which is the one whose page holds TabData.
    paintLab->setVisible(!PageLab->widget(index)->isAncestorOf(TabData));
}

QSize TfLabelling::sizeHint() const
{
    // The dialog is never smaller than 536 by 481, however little its layout asks for.
    return QDialog::sizeHint().expandedTo(QSize(536, 481));
}

void TfLabelling::butOKClick()
{
    // The dialog closes only when the data page takes its CSV file.
    if (TabData->TakeCsvFile()) {
        accept();
        return;
    }
    // The file refused stays on show where it was typed.
    for (int index = 0; index < PageLab->count(); ++index)
        if (PageLab->widget(index)->isAncestorOf(TabData))
            PageLab->setCurrentIndex(index);
}

void TfLabelling::done(int result)
{
    // Both OK and Cancel pass through here, so counter edits that have not been saved are offered
    // for saving before the form closes.
    CheckSaveCounter();
    QDialog::done(result);
}

// --- Counters ---

void TfLabelling::FillCounterList()
{
    // Counters are numbered from 1 and the list rows from 0, so counter i sits in row i - 1. The
    // first row is selected, or none when the list is empty. The fill runs quietly, so
    // lbCountersChange does not fire, and ShowCounter is called once afterwards.
    zor::Quietly(fIntro, [this] {
        lbCounters->clear();
        for (int32_t i = 1; i <= fLabel->GetCounterCount(); ++i)
            lbCounters->addItem(fLabel->GetCounter(i)->GetName());
        lbCounters->setCurrentRow(lbCounters->count() > 0 ? 0 : -1);
    });
    ShowCounter();
}

void TfLabelling::ShowCounter()
{
    // Zero when no row is selected. In that case a default TZORCounter fills the fields, and
    // Delete stays disabled.
    fShownCounter = lbCounters->currentRow() + 1;
    fAddingCounter = false;
    const TZORCounter* c = fShownCounter > 0 ? fLabel->GetCounter(fShownCounter) : nullptr;
    const TZORCounter blank;
    const TZORCounter& shown = c ? *c : blank;
    zor::Quietly(fIntro, [&] {
        edCounterName->setText(shown.GetName());
        seStep->SetValInt64(shown.GetStep());
        seFromNumber->SetValInt64(shown.GetNumFrom());
        seToNumber->SetValInt64(shown.GetNumTo());
        edTextBefore->setText(shown.GetTextBefore());
        edTextAfter->setText(shown.GetTextAfter());
        edFormat->setText(shown.GetFormat());
    });
    butDelCounter->setEnabled(c != nullptr);
    butSaveCounter->setEnabled(false);
    fNeedSaveCounter = false;
}

void TfLabelling::CounterFieldChange()
{
    // Only the user's own typing outside a fill marks the counter as needing a save.
    if (fIntro)
        return;
    butSaveCounter->setEnabled(true);
    fNeedSaveCounter = true;
}

void TfLabelling::lbCountersChange()
{
    if (fIntro)
        return;
    // fShownCounter still names the counter that was on show, so a Yes saves the edits to that
    // counter before the new selection is shown.
    CheckSaveCounter();
    ShowCounter();
}

void TfLabelling::CheckSaveCounter()
{
    if (!fNeedSaveCounter)
        return;
    // The flag is cleared before asking, so one round of edits is asked about only once, even when
    // done or a tab change follows straight after.
    fNeedSaveCounter = false;
    const QMessageBox::StandardButton answer = zor::DialogService().Message(this, QMessageBox::Question,
        windowTitle(), zor::Dialogs("SaveCounter"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        SaveCounter();
}

void TfLabelling::butAddCounterClick()
{
    // At TZORData::MaxCounters the user is warned and nothing is added.
    if (fLabel->GetCounterCount() >= TZORData::MaxCounters) {
        zor::ShowWarning(this, windowTitle(), TZORMsg::GetErrorValue(QStringLiteral("LimitCounters")));
        return;
    }
    // Pending edits of the shown counter are settled before its fields are overwritten.
    CheckSaveCounter();
    const QString name = zor::DialogService()
                             .Text(this, zor::Dialogs("AddCounter"), zor::Prop("Name"), QString())
                             .value_or(QString())
                             .trimmed();
    // A cancelled dialog and a blank name both end up empty here, and nothing is added.
    if (name.isEmpty())
        return;
    // The new counter starts with a step of 1 and a range from 0 to 0, and is saved at once. If
    // the save is refused, fAddingCounter stays set with the fields filled, so a later Save adds
    // the counter under a corrected name.
    fAddingCounter = true;
    zor::Quietly(fIntro, [&] {
        edCounterName->setText(name);
        seStep->SetValInt64(1);
        seFromNumber->SetValInt64(0);
        seToNumber->SetValInt64(0);
        edTextBefore->clear();
        edTextAfter->clear();
        edFormat->clear();
    });
    butDelCounter->setEnabled(false);
    seStep->setFocus();
    SaveCounter();
}

void TfLabelling::butSaveCounterClick()
{
    SaveCounter();
}

bool TfLabelling::SaveCounter()
{
    const QString name = edCounterName->text().trimmed();
    // When adding, there is no existing counter to keep the name against. Otherwise the shown
    // counter is passed to CounterName.
    const TZORCounter* existing = fAddingCounter ? nullptr : fLabel->GetCounter(fShownCounter);
    const bool refused
        = name.isEmpty() || (!fAddingCounter && !existing) || fLabel->CounterName(name, existing);
    if (refused) {
        // The edits stay, to be saved under another name.
        butSaveCounter->setEnabled(true);
        fNeedSaveCounter = true;
        // A name that CounterName rejects gets the RepeatName warning. An empty name, or nothing
        // shown to save into, gets only a beep.
        if (!name.isEmpty() && (fAddingCounter || existing))
            zor::ShowWarning(this, windowTitle(), TZORMsg::GetErrorValue(QStringLiteral("RepeatName")));
        else
            zor::DialogService().Beep();
        return false;
    }
    TZORCounter* saved = nullptr;
    // The whole change runs in one ChangeLabel, so an added or edited counter is one step in the
    // label's history.
    zor::ChangeLabel(*fLabel, [&] {
        saved = fAddingCounter ? fLabel->Data().AddCounter(name) : fLabel->GetCounter(fShownCounter);
        if (!saved)
            return;
        saved->SetName(name);
        saved->SetNumFrom(seFromNumber->CheckValue(seFromNumber->GetValInt64()));
        saved->SetNumTo(seToNumber->CheckValue(seToNumber->GetValInt64()));
        saved->SetStep(int32_t(seStep->CheckValue(seStep->GetValInt64())));
        saved->SetFormat(edFormat->text());
        saved->SetTextBefore(edTextBefore->text());
        saved->SetTextAfter(edTextAfter->text());
    });
    if (!saved) // the label holds as many counters as it can
        return false;
    zor::Quietly(fIntro, [&] {
        if (fAddingCounter) {
            lbCounters->addItem(name);
            lbCounters->setCurrentRow(lbCounters->count() - 1);
            // The new counter is the last one, so its 1-based number equals the row count.
            fShownCounter = lbCounters->count();
        } else {
            lbCounters->item(fShownCounter - 1)->setText(name);
        }
    });
    fAddingCounter = false;
    // The name and the range are shown again as the counter now holds them.
    zor::Quietly(fIntro, [&] {
        edCounterName->setText(saved->GetName());
        seFromNumber->SetValInt64(saved->GetNumFrom());
        seToNumber->SetValInt64(saved->GetNumTo());
    });
    butDelCounter->setEnabled(true);
    butSaveCounter->setEnabled(false);
    fNeedSaveCounter = false;
    return true;
}

void TfLabelling::butDelCounterClick()
{
    // Nothing is shown when fShownCounter names no counter, and then nothing is deleted.
    const TZORCounter* c = fLabel->GetCounter(fShownCounter);
    if (!c)
        return;
    const QMessageBox::StandardButton answer = zor::DialogService().Message(this, QMessageBox::Question,
        windowTitle(), zor::Dialogs("DelCounter"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return;
    // The removal is one ChangeLabel step. The list is then rebuilt, selecting the first counter
    // left, or none.
    zor::ChangeLabel(*fLabel, [&] { fLabel->Data().RemoveCounter(c); });
    FillCounterList();
}
