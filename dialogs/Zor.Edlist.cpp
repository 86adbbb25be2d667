/*
 * Implements the common frame of the part-list editors: the list widget mirrors the edited
 * element's 1-based parts, which subclasses supply through PartCount, PartText, AddPart and their
 * kin. Ini fills the captions, fonts and fields, then Start opens one undo step on the label,
 * which stays open until done or the destructor calls EndStep. Every control edit goes through
 * Change, which wraps it in zor::ChangeLabel. fIntro is raised with QScopedValueRollback whenever
 * the code itself fills, selects or moves controls, so signals from those writes are not written
 * back into the label.
 */
#include "Zor.Edlist.h"

#include "Zor.DialogService.h"
#include "Zor.FontList.h"
#include "Zor.Forms.h"
#include "Zor.Selcolor.h"
#include "Zor.Spinfloat.h"
#include "label/Zor.Vcl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

using zor::TAlphaColor;

TfEdList::TfEdList(QWidget* parent)
    : QDialog(parent)
    , listColumns(new QListWidget(this))
    , butAdd(new QPushButton(this))
    , butDelete(new QPushButton(this))
    , SBUp(new QToolButton(this))
    , SBDown(new QToolButton(this))
{
    listColumns->setObjectName(QStringLiteral("listColumns"));
    butAdd->setObjectName(QStringLiteral("butAdd"));
    butDelete->setObjectName(QStringLiteral("butDelete"));
    SBUp->setObjectName(QStringLiteral("SBUp"));
    SBDown->setObjectName(QStringLiteral("SBDown"));
    SBUp->setArrowType(Qt::UpArrow);
    SBDown->setArrowType(Qt::DownArrow);
    butAdd->setAutoDefault(false);
    butDelete->setAutoDefault(false);
    connect(butAdd, &QPushButton::clicked, this, &TfEdList::butAddClick);
    connect(butDelete, &QPushButton::clicked, this, &TfEdList::butDeleteClick);
    connect(SBUp, &QToolButton::clicked, this, &TfEdList::SBUpClick);
    connect(SBDown, &QToolButton::clicked, this, &TfEdList::SBDownClick);
    // Row changes made under fIntro are ignored here; the paths that make them call AdjustUpDown
    // and ShowPart themselves once the flag drops.
    connect(listColumns, &QListWidget::currentRowChanged, this, [this] {
        if (fIntro)
            return;
        AdjustUpDown();
        ShowPart();
    });
    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    connect(insert, &QShortcut::activated, this, &TfEdList::butAddClick);
}

TfEdList::~TfEdList()
{
    // Closes a history step still open if the dialog is destroyed without passing through done.
    EndStep();
}

QHBoxLayout* TfEdList::LayOutList()
{
    auto* left = new QVBoxLayout;
    left->addWidget(listColumns);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(butAdd);
    buttons->addWidget(butDelete);
    buttons->addWidget(SBUp);
    buttons->addWidget(SBDown);
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    // The editor added by LayOut goes to the right of this column with stretch 1, so it takes the
    // extra width.
    layout->addLayout(left);
    return layout;
}

void TfEdList::LayOut(QWidget* editor)
{
    LayOutList()->addWidget(editor, 1);
}

void TfEdList::LayOut(QLayout* editor)
{
    LayOutList()->addLayout(editor, 1);
}

void TfEdList::done(int result)
{
    // The step is closed before QDialog::done, so the session ends as one history step whether it
    // was accepted or rejected; EndStep clears fStepOpen, so the later call from the destructor
    // does nothing.
    EndStep();
    QDialog::done(result);
}

void TfEdList::EndStep()
{
    // fLabel is a QPointer, so if the label has been destroyed meanwhile EndUndoStep is skipped.
    if (fStepOpen && fLabel)
        fLabel->EndUndoStep();
    fStepOpen = false;
}

void TfEdList::Ini(TZORLabelVCL& label)
{
    fLabel = &label;
    {
        // Filling the captions, font lists and field lists emits change signals; fIntro makes
        // Change and the row handler ignore them.
        const QScopedValueRollback intro(fIntro, true);
        FillLanguage();
        FillFonts();
        FillFields();
    }
    Start(label);
}

void TfEdList::Start(TZORLabelVCL& label)
{
    // A step left open by an earlier Start is ended first, so reopening on another label never
    // leaves two steps open.
    EndStep();
    fLabel = &label;
    label.BeginUndoStep();
    fStepOpen = true;
    {
        const QScopedValueRollback intro(fIntro, true);
        listColumns->clear();
        // Rows are 0-based and parts 1-based: part i goes to row i - 1.
        for (int32_t i = 1; i <= PartCount(); ++i)
            listColumns->addItem(PartText(i));
        listColumns->setCurrentRow(PartCount() > 0 ? 0 : -1);
    }
    AdjustUpDown();
    // An element without parts asks for a name at once; if that is cancelled the list stays empty
    // and no part is shown.
    if (PartCount() == 0)
        butAddClick();
    else
        ShowPart();
}

int32_t TfEdList::Current() const
{
    const int row = listColumns->currentRow();
    // Example: with 3 parts, row 2 gives part 3; row -1 (no selection) or a row past PartCount
    // gives 0.
    return row >= 0 && row < PartCount() ? row + 1 : 0;
}

void TfEdList::Change(const std::function<void()>& edit)
{
    // Changes made while controls are being filled, after the label is gone or with no part
    // selected are dropped.
    if (fIntro || !fLabel || Current() == 0)
        return;
    zor::ChangeLabel(*fLabel, edit);
}

void TfEdList::ShowPart()
{
    const int32_t i = Current();
    if (i == 0 || !fLabel)
        return;
    // LoadPart sets controls whose signals would otherwise write the values just read straight
    // back into the part.
    const QScopedValueRollback intro(fIntro, true);
    LoadPart(i);
}

void TfEdList::AdjustUpDown()
{
    const int count = listColumns->count();
    const int row = listColumns->currentRow();
    SBUp->setEnabled(count > 0 && row > 0);
    SBDown->setEnabled(count > 0 && row >= 0 && row < count - 1);
    // Delete needs a selected row, and either more than one part or a subclass that allows
    // removing the last; e.g. a single column stays undeletable when CanRemoveLast answers false.
    butDelete->setEnabled(row >= 0 && (count > 1 || CanRemoveLast()));
}

void TfEdList::SetLineText(const QString& text)
{
    if (QListWidgetItem* line = listColumns->currentItem())
        line->setText(text);
}

void TfEdList::butAddClick()
{
    if (!fLabel)
        return;
    // The predicate handed to AskNewName answers false for every candidate name.
    const std::optional<QString> name = zor::AskNewName(this, AddKey(), [](const QString&) { return false; });
    if (!name)
        return;
    {
        const QScopedValueRollback intro(fIntro, true);
        // The part is added to the label first, and its line text is read back through PartText,
        // so the list shows what the subclass stored (for poly text, the trimmed text).
        zor::ChangeLabel(*fLabel, [&] { AddPart(*name); });
        listColumns->addItem(PartText(PartCount()));
        listColumns->setCurrentRow(listColumns->count() - 1);
    }
    ShowPart();
    AdjustUpDown();
}

void TfEdList::butDeleteClick()
{
    const int32_t i = Current();
    // Example: with one part and CanRemoveLast false, nothing changes even when this is reached
    // with the button enabled.
    if (i == 0 || (PartCount() == 1 && !CanRemoveLast()))
        return;
    {
        const QScopedValueRollback intro(fIntro, true);
        zor::ChangeLabel(*fLabel, [&] { RemovePart(i); });
        // takeItem detaches the row from the list, which no longer owns it, so the item is deleted
        // here.
        delete listColumns->takeItem(i - 1);
        // Selection returns to the first row, not to a neighbour of the deleted part.
        listColumns->setCurrentRow(listColumns->count() > 0 ? 0 : -1);
    }
    AdjustUpDown();
    ShowPart();
}

void TfEdList::SBUpClick()
{
    Move(-1);
}

void TfEdList::SBDownClick()
{
    Move(1);
}

void TfEdList::Move(int by)
{
    const int32_t i = Current();
    const int32_t j = i + by;
    // Example: Move(-1) on part 1 gives j = 0 and does nothing; Move(1) on the last part gives j
    // past PartCount and does nothing.
    if (i == 0 || j < 1 || j > PartCount())
        return;
    {
        const QScopedValueRollback intro(fIntro, true);
        // The parts are swapped as one change of the label; then only the two line texts are
        // exchanged, so the list items stay where they are.
        zor::ChangeLabel(*fLabel, [&] { ExchangeParts(i, j); });
        QListWidgetItem* a = listColumns->item(i - 1);
        QListWidgetItem* b = listColumns->item(j - 1);
        const QString text = a->text();
        a->setText(b->text());
        b->setText(text);
        listColumns->setCurrentRow(j - 1);
    }
    ShowPart();
    AdjustUpDown();
}

QComboBox* TfEdList::FontBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Recorded so that FillFonts refills this box along with the others.
    fFontBoxes << box;
    return box;
}

void TfEdList::FillFonts()
{
    // The font names are fetched before fIntro is raised; clearing and refilling the boxes emits
    // currentTextChanged, which would otherwise write a font into the selected part.
    const QStringList fonts = zor::FontNames(fLabel, this);
    const QScopedValueRollback intro(fIntro, true);
    for (QComboBox* box : fFontBoxes) {
        box->clear();
        box->addItems(fonts);
    }
}

TZORSpinEditFloat* TfEdList::Spin(QWidget* parent, const char* name, double step, double min, double max)
{
    auto* spin = new TZORSpinEditFloat(parent);
    spin->setObjectName(QString::fromLatin1(name));
    // Spin values are shown with two decimals.
    spin->SetDigits(2);
    spin->SetIncrement(step);
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    return spin;
}

QToolButton* TfEdList::Toggle(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setCheckable(true);
    return button;
}

TZORColorSwatch* TfEdList::Swatch(QWidget* parent, const char* name)
{
    auto* swatch = new TZORColorSwatch(parent);
    swatch->setObjectName(QString::fromLatin1(name));
    swatch->setFixedSize(40, 20);
    return swatch;
}

TZORFontControls TfEdList::FontControls(QWidget* parent, const TZORFontNames& names)
{
    TZORFontControls c;
    c.Font = FontBox(parent, names.Font);
    c.Height = Spin(parent, names.Height, 0.1);
    c.Color = Swatch(parent, names.Color);
    c.Bold = Toggle(parent, names.Bold, QStringLiteral("B"));
    c.Italic = Toggle(parent, names.Italic, QStringLiteral("I"));
    c.Underline = Toggle(parent, names.Underline, QStringLiteral("U"));
    return c;
}

void TfEdList::WireSwatch(TZORColorSwatch* swatch, const std::function<void(TAlphaColor)>& write)
{
    // The swatch and the write function are captured by value, so the handler stays usable after
    // this call returns.
    connect(swatch, &TZORColorSwatch::Clicked, this, [this, swatch, write] {
        if (fIntro || Current() == 0)
            return;
        const std::optional<QColor> chosen = zor::DialogService().Color(
            this, QColor::fromRgba(zor::Ord(swatch->GetColor())), windowTitle(), false);
        if (!chosen)
            return;
        // The chosen colour is shown on the swatch and then written through Change, so it joins
        // the open history step.
        const TAlphaColor colour { chosen->rgba() };
        swatch->SetColor(colour);
        Change([&] { write(colour); });
    });
}

void TfEdList::WireFontBase(const TZORFontControls& c, const std::function<void(const QString&)>& font,
    const std::function<void(float)>& height, const std::function<void(TAlphaColor)>& color,
    const std::function<void(int, bool)>& style)
{
    // Each control writes only its own member of the selected part, through the callback the
    // subclass supplied; WireFont builds these callbacks from one apply function.
    connect(c.Font, &QComboBox::currentTextChanged, this,
        [this, font](const QString& f) { Change([&] { font(f); }); });
    TZORSpinEditFloat* spin = c.Height;
    connect(spin, &QLineEdit::textChanged, this,
        [this, spin, height] { Change([&] { height(float(spin->GetValue())); }); });
    WireSwatch(c.Color, color);
    // The index handed to style is 0 for Bold, 1 for Italic and 2 for Underline, which is the
    // order WireFont decodes.
    const QToolButton* buttons[] = { c.Bold, c.Italic, c.Underline };
    for (int which = 0; which < 3; ++which)
        connect(buttons[which], &QToolButton::toggled, this,
            [this, which, style](bool on) { Change([&] { style(which, on); }); });
}

void TfEdList::LoadFontBase(const TZORFontControls& c, const QString& font, float height, TAlphaColor color,
    bool bold, bool italic, bool underline)
{
    // Reached from LoadPart under ShowPart's fIntro, so these setters' signals write nothing back.
    zor::ShowFontName(*c.Font, font);
    c.Height->SetValue(double(height));
    c.Color->SetColor(color);
    c.Bold->setChecked(bold);
    c.Italic->setChecked(italic);
    c.Underline->setChecked(underline);
}
