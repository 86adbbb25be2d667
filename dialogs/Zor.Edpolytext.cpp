/*
 * Edits the items of the label's single selected poly text element within the TfEdList frame: each
 * list line is one TZORDataPoly item, shown by its trimmed text. Every control writes through
 * ChangeItem, which copies the current item, changes one member of the copy and stores it with
 * SetItem inside the frame's Change. The field box binds an item to a data field by setting its
 * fill type to Field, and the Clear entry of the box's context menu drops that binding. Poly looks
 * the element up again on every call, so each method finds nothing unless exactly one poly element
 * is selected.
 */
#include "Zor.Edpolytext.h"

#include "Zor.DialogService.h"
#include "Zor.Forms.h"
#include "Zor.Selcolor.h"
#include "Zor.Spinfloat.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Poly.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

using zor::Dialogs;
using zor::Prop;
using zor::TAlphaColor;

namespace {

// The byte that TZORDataPoly::FillType holds when an item is bound to a data field.
constexpr uint8_t FillByField = uint8_t(TZORFillType::Field);

} // namespace

TfEdPoly::TfEdPoly(QWidget* parent)
    : TfEdList(parent)
    , edText(new QLineEdit(this))
    , CBoxFields(new QComboBox(this))
    , edFormat(new QLineEdit(this))
    , edIA(new QLineEdit(this))
    , ckAddParenthesis(new QCheckBox(this))
    , ShColColor(Swatch(this, "ShColColor"))
    , ckFill(new QCheckBox(this))
    , fPopMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("fEdPoly"));
    edText->setObjectName(QStringLiteral("edText"));
    CBoxFields->setObjectName(QStringLiteral("CBoxFields"));
    CBoxFields->setMaxVisibleItems(12);
    edFormat->setObjectName(QStringLiteral("edFormat"));
    edIA->setObjectName(QStringLiteral("edIA"));
    ckAddParenthesis->setObjectName(QStringLiteral("ckAddParenthesis"));
    ckFill->setObjectName(QStringLiteral("ckFill"));
    fPopMenu->setObjectName(QStringLiteral("PopMenu"));
    menuClear = fPopMenu->addAction(QString());
    menuClear->setObjectName(QStringLiteral("menuClear"));
    fFont = FontControls(this,
        { "cBoxColFont", "seColFontHeight", "ShColFontColor", "SBColBold", "SBColItalic", "SBColUnderline" });
    // Font height steps by whole units here, replacing the 0.1 step FontControls sets.
    fFont.Height->SetIncrement(1.0);

    auto* form = new QFormLayout;
    // Each caption is a QLabel known only by its object name; FillLanguage later finds it by that
    // name to set its text.
    const auto row = [this, form](const char* name, auto* field) {
        auto* caption = new QLabel(this);
        caption->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, field);
    };
    row("labText", edText);
    row("labField", CBoxFields);
    row("labFormat", edFormat);
    auto* ia = new QHBoxLayout;
    ia->addWidget(edIA);
    ia->addWidget(ckAddParenthesis);
    row("labIA", ia);
    row("labFont", fFont.Font);
    row("labFontHeight", fFont.Height);
    auto* colours = new QHBoxLayout;
    colours->addWidget(fFont.Color);
    colours->addWidget(ShColColor);
    colours->addWidget(ckFill);
    colours->addStretch();
    row("labFontColor", colours);
    auto* styles = new QHBoxLayout;
    styles->addWidget(fFont.Bold);
    styles->addWidget(fFont.Italic);
    styles->addWidget(fFont.Underline);
    styles->addStretch();
    // The style buttons' row has no caption.
    form->addRow(QString(), styles);

    LayOut(form);
    resize(590, 225);

    connect(edText, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The item keeps the text as typed, while its list line shows it trimmed, as PartText
        // does.
        ChangeItem([&](TZORDataPoly& item) { item.Text = text; });
        if (!fIntro)
            SetLineText(text.trimmed());
    });
    // Choosing a field binds the item to it; index -1, from clearing the box or from an unbound
    // item in LoadPart, writes nothing.
    connect(CBoxFields, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        const QString field = CBoxFields->currentText();
        ChangeItem([&](TZORDataPoly& item) {
            item.FillType = FillByField;
            item.FillName = field;
        });
    });
    connect(edFormat, &QLineEdit::textEdited, this,
        [this](const QString& f) { ChangeItem([&](TZORDataPoly& item) { item.Format = f; }); });
    connect(edIA, &QLineEdit::textEdited, this,
        [this](const QString& ia) { ChangeItem([&](TZORDataPoly& item) { item.IA = ia; }); });
    connect(ckAddParenthesis, &QCheckBox::toggled, this,
        [this](bool on) { ChangeItem([&](TZORDataPoly& item) { item.AddPar = on; }); });
    WireSwatch(
        ShColColor, [this](TAlphaColor k) { ChangeItem([&](TZORDataPoly& item) { item.BackColor = k; }); });
    connect(ckFill, &QCheckBox::toggled, this,
        [this](bool on) { ChangeItem([&](TZORDataPoly& item) { item.FillBack = on; }); });
    connect(menuClear, &QAction::triggered, this, &TfEdPoly::menuClearClick);
    CBoxFields->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CBoxFields, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The popup answers the chosen action, which is triggered here, so menuClearClick runs
        // only when Clear is picked.
        if (QAction* chosen = zor::DialogService().Popup(*fPopMenu, CBoxFields->mapToGlobal(pos)))
            chosen->trigger();
    });
    // Every font control writes its member of the selected item through ChangeItem.
    WireFont<TZORDataPoly>(
        fFont, [this](const std::function<void(TZORDataPoly&)>& edit) { ChangeItem(edit); });
}

void TfEdPoly::FillLanguage()
{
    setWindowTitle(zor::FormCaption(zor::Prop("PolyText")));
    butAdd->setText(zor::Dialogs("Add"));
    butAdd->setToolTip(zor::Dialogs("Add") + QStringLiteral(" (Ins)"));
    butDelete->setText(zor::Dialogs("Delete"));
    menuClear->setText(zor::Dialogs("Clear"));
    const auto caption = [this](const char* name, const QString& text) {
        // A caption whose label is not found is skipped.
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(text);
    };
    caption("labText", zor::Prop("Text"));
    caption("labField", zor::Prop("Field"));
    caption("labFormat", zor::Prop("Format"));
    caption("labFont", zor::Prop("FontName"));
    caption("labFontHeight", zor::Prop("FontHeight"));
    caption("labFontColor", zor::Prop("Color"));
    caption("labIA", QStringLiteral("IA"));
    ckAddParenthesis->setText(zor::Prop("AddParen"));
    ckFill->setText(zor::Prop("Fill"));
}

void TfEdPoly::FillFields()
{
    CBoxFields->clear();
    // Without a label the box stays empty.
    if (!fLabel)
        return;
    const TZORData& data = fLabel->Data();
    // Fields of all the label's data sets are merged by name: a field name found in two data sets
    // is listed once, at its first place.
    for (int32_t i = 1; i <= data.GetDatasetCount(); ++i)
        for (const TZORDataField& f : data.GetDatasetAt(i)->GetFields())
            if (CBoxFields->findText(f.GetName()) < 0)
                CBoxFields->addItem(f.GetName());
}

void TfEdPoly::menuClearClick()
{
    if (fIntro || Current() == 0)
        return;
    {
        // The box is blanked under fIntro so its index change does not bind anything; the
        // unbinding then follows as one ChangeItem.
        const QScopedValueRollback intro(fIntro, true);
        CBoxFields->setCurrentIndex(-1);
    }
    ChangeItem([](TZORDataPoly& item) {
        // With FillType no longer equal to FillByField, LoadPart shows the box blank for this
        // item.
        item.FillType = 0;
        item.FillName.clear();
    });
}

TZORBasePoly* TfEdPoly::Poly() const
{
    // Only a selection of exactly one element that is a TZORBasePoly counts; any other selection
    // answers null.
    return fLabel && fLabel->GetSelectionCount() == 1 ? dynamic_cast<TZORBasePoly*>(fLabel->GetSelection(1))
                                                      : nullptr;
}

void TfEdPoly::ChangeItem(const std::function<void(TZORDataPoly&)>& edit)
{
    Change([&] {
        TZORBasePoly* p = Poly();
        // With no poly or no item at Current, the edit is dropped.
        const TZORDataPoly* item = p ? p->GetItem(Current()) : nullptr;
        if (!item)
            return;
        // The item is copied, changed and stored back whole, so only the member the edit touches
        // differs.
        TZORDataPoly changed = *item;
        edit(changed);
        p->SetItem(Current(), changed);
    });
}

int32_t TfEdPoly::PartCount() const
{
    const TZORBasePoly* p = Poly();
    return p ? p->GetItemCount() : 0;
}

QString TfEdPoly::PartText(int32_t i) const
{
    const TZORBasePoly* p = Poly();
    const TZORDataPoly* item = p ? p->GetItem(i) : nullptr;
    return item ? item->Text.trimmed() : QString();
}

void TfEdPoly::AddPart(const QString& name)
{
    if (TZORBasePoly* p = Poly()) {
        TZORDataPoly item;
        item.Text = name;
        p->AddItem(item);
    }
}

void TfEdPoly::RemovePart(int32_t i)
{
    TZORBasePoly* p = Poly();
    if (!p)
        return;
    // The items other than i are copied out, the element is cleared and they are added back in
    // order; e.g. removing 2 of 4 leaves old items 1, 3 and 4 as 1, 2 and 3.
    std::vector<TZORDataPoly> items;
    for (int32_t k = 1; k <= p->GetItemCount(); ++k)
        if (k != i)
            items.push_back(*p->GetItem(k));
    p->ClearItems();
    for (const TZORDataPoly& item : items)
        p->AddItem(item);
}

void TfEdPoly::ExchangeParts(int32_t a, int32_t b)
{
    TZORBasePoly* p = Poly();
    // If either index has no item, both are left untouched.
    if (!p || !p->GetItem(a) || !p->GetItem(b))
        return;
    // The first item is copied before its slot is overwritten.
    const TZORDataPoly first = *p->GetItem(a);
    p->SetItem(a, *p->GetItem(b));
    p->SetItem(b, first);
}

void TfEdPoly::LoadPart(int32_t i)
{
    const TZORBasePoly* p = Poly();
    const TZORDataPoly* item = p ? p->GetItem(i) : nullptr;
    if (!item)
        return;
    edText->setText(item->Text);
    // An item bound to a field the box does not list gets index -1 from findText, so the box shows
    // blank.
    CBoxFields->setCurrentIndex(item->FillType == FillByField ? CBoxFields->findText(item->FillName) : -1);
    edFormat->setText(item->Format);
    edIA->setText(item->IA);
    ckAddParenthesis->setChecked(item->AddPar);
    LoadFont(fFont, *item);
    ShColColor->SetColor(item->BackColor);
    ckFill->setChecked(item->FillBack);
}
