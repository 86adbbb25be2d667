/*
 * Shows the label's layers in a table, one row per layer, and writes each edit back to the label
 * through Change. Ini stores the label and fills the grid through ReadLayers and ShowLayer while
 * fIntro is set, so the grid's own change signals write nothing back. After that, typed cells
 * reach CellChanged through itemChanged. Clicks on check boxes, double clicks on colours and the
 * space bar reach CellAction. Adding, deleting and moving a layer re-read the grid, set the
 * current cell and then re-enable the buttons through AdjustUpDown.
 */
#include "Zor.Layers.h"

#include "Zor.Back.Margins.h"
#include "Zor.DialogService.h"
#include "Zor.FontList.h"
#include "Zor.Forms.h"
#include "Zor.Selcolor.h"
#include "Zor.Selmap.h"
#include "Zor.Spinfloat.h"
#include "label/Zor.Vcl.DialogHelpers.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Format.h"
#include "rtl/Zor.Msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>

using zor::Dialogs;
using zor::Prop;
using zor::TAlphaColor;

namespace {

// The layer options of the grid's option columns, in column order.
constexpr std::array<uint16_t, 4> OptionBits = { loView, loPrint, loSelect, loExport };
// One width in pixels per column, in TColumn order; a column added to TColumn without a width here
// gets width 0.
constexpr std::array<int, TfLayers::ColumnCount> ColumnWidths
    = { 120, 170, 50, 60, 60, 60, 60, 60, 60, 60, 60 };
// Widest a colour swatch is drawn; a narrower cell shrinks it to the cell width less 4.
constexpr int SwatchWidth = 56;
// Options of the label that offer a background image and a background map.
constexpr uint32_t LabelBackImage = 0x0004;
constexpr uint32_t LabelBackMap = 0x0008;

// Sizes are shown with two decimals in the user's notation, and read back in it.
QString Decimal(double v)
{
    return zor::FormatFloat(QStringLiteral("0.00"), v, QLocale());
}

// An empty result makes CellChanged leave the font height or pen width as it was, and makes the
// spin editor start at 0.
std::optional<double> ReadDecimal(const QString& text)
{
    return zor::StrToFloat(text, QLocale());
}

// Option cells hold "1" or "0"; paint draws a checked box only for "1".
QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A colour is kept in its cell as the decimal text of its ordinal; paint reads it back with toUInt
// and QColor::fromRgba.
QString ColorText(TAlphaColor c)
{
    return QString::number(zor::Ord(c));
}

// Whether the cell of that column shows a check box.
bool IsCheckColumn(int column)
{
    // True for colActive and the four option columns after it in TColumn; the colour columns come
    // before colActive and are not check columns.
    return column >= TfLayers::colActive;
}

// Where a check-box cell draws its box: the style's indicator, centred in the cell.
QRect CheckBoxRect(const QStyleOptionViewItem& cell)
{
    // With no style the rect is empty, so paint draws no box and editorEvent finds no click inside
    // it.
    const QStyle* style = cell.widget ? cell.widget->style() : nullptr;
    if (!style)
        return {};
    QStyleOptionButton box;
    QRect rect = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, cell.widget);
    // The indicator's size comes from the style; only its position is moved to the cell's centre.
    rect.moveCenter(cell.rect.center());
    return rect;
}

// Font names in a list, sizes in a decimal spin edit, names as typed; colours are swatches
// (a double click picks one) and the flags check boxes, which a click on the box changes.
class TLayerDelegate : public QStyledItemDelegate {
public:
    // fonts: the families the font list offers; toggle: what a click on a check box does.
    TLayerDelegate(
        QObject* parent, std::function<QStringList()> fonts, std::function<void(const QModelIndex&)> toggle)
        : QStyledItemDelegate(parent)
        , fFonts(std::move(fonts))
        , fToggle(std::move(toggle))
    {
    }

    // A left click on a check box toggles it, as anywhere in Qt; the press before it and the
    // second press of a double click do nothing more, so a double click toggles once.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        // Text and colour columns keep the default handling, which opens editors.
        if (!IsCheckColumn(index.column()))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // Only the button's release acts; other events return false and are left to the view.
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        // A right click or a click beside the box is left to the view, so it can still select the
        // cell or open the pop-up menu.
        if (mouse->button() != Qt::LeftButton || !CheckBoxRect(option).contains(mouse->position().toPoint()))
            return false;
        // The toggle is TfLayers::CellAction, which changes the label and redraws the row.
        fToggle(index);
        return true;
    }

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The font list is fetched each time an editor opens; the name column gets the default
        // line edit.
        switch (index.column()) {
        case TfLayers::colFont: {
            auto* box = new QComboBox(parent);
            box->setObjectName(QStringLiteral("cbData"));
            box->addItems(fFonts());
            return box;
        }
        case TfLayers::colHeight:
        case TfLayers::colPenWidth: {
            auto* spin = new TZORSpinEditFloat(parent);
            spin->setObjectName(QStringLiteral("spinFloat"));
            spin->SetDigits(2);
            // Font heights step by 0.5 and pen widths by 0.1, both with two decimals.
            spin->SetIncrement(index.column() == TfLayers::colHeight ? 0.5 : 0.1);
            return spin;
        }
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        if (auto* box = qobject_cast<QComboBox*>(editor))
            zor::ShowFontName(*box, text);
        else if (auto* spin = qobject_cast<TZORSpinEditFloat*>(editor))
            spin->SetValue(ReadDecimal(text).value_or(0.0));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // A list left with no family chosen (the layer has none) writes nothing.
            if (box->currentIndex() >= 0)
                model->setData(index, box->currentText());
        } else if (auto* spin = qobject_cast<TZORSpinEditFloat*>(editor))
            model->setData(index, Decimal(spin->GetValue()));
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Name, font, height and pen width cells use the default painting.
        if (index.column() < TfLayers::colBackColor) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // Filling with the base colour means the cell text (a colour number or a flag) is never
        // drawn for these columns.
        painter->fillRect(option.rect, option.palette.base());
        const QString text = index.data().toString();
        if (index.column() <= TfLayers::colColor) {
            // Inset by 2 pixels on each side; for example a 100 by 24 cell gets a 56 by 20 swatch,
            // and a 40 pixel wide cell gets one 36 wide.
            const QRect swatch(option.rect.topLeft() + QPoint(2, 2),
                QSize(std::min(SwatchWidth, option.rect.width() - 4), option.rect.height() - 4));
            painter->fillRect(swatch, QColor::fromRgba(text.toUInt()));
            return;
        }
        QStyleOptionButton box;
        box.rect = CheckBoxRect(option);
        if (box.rect.isNull())
            return;
        // The box is drawn as enabled whatever the row; only its checked state comes from the
        // cell.
        box.state
            = QStyle::State_Enabled | (text == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
        option.widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
    }

private:
    std::function<QStringList()> fFonts;
    std::function<void(const QModelIndex&)> fToggle;
};

} // namespace

// fLabel stays null until Ini; the delegate asks for fonts and routes toggles through this dialog.
TfLayers::TfLayers(QWidget* parent)
    : QDialog(parent)
    , sgLayers(new QTableWidget(0, ColumnCount, this))
    , butAdd(new QPushButton(this))
    , butDelete(new QPushButton(this))
    , SBUp(new QPushButton(QStringLiteral("\u25B2"), this))
    , SBDown(new QPushButton(QStringLiteral("\u25BC"), this))
    , ckLayerZPos(new QCheckBox(this))
    , fPopLayer(new QMenu(this))
{
    setObjectName(QStringLiteral("TfLayers"));
    sgLayers->setObjectName(QStringLiteral("sgLayers"));
    butAdd->setObjectName(QStringLiteral("butAdd"));
    butDelete->setObjectName(QStringLiteral("butDelete"));
    SBUp->setObjectName(QStringLiteral("SBUp"));
    SBDown->setObjectName(QStringLiteral("SBDown"));
    ckLayerZPos->setObjectName(QStringLiteral("ckLayerZPos"));
    fPopLayer->setObjectName(QStringLiteral("PopLayer"));
    sgLayers->setItemDelegate(new TLayerDelegate(
        sgLayers, [this] { return zor::FontNames(fLabel, this); },
        [this](const QModelIndex& cell) { CellAction(cell.row(), cell.column()); }));
    sgLayers->verticalHeader()->hide();
    sgLayers->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double click is not an edit trigger, so a double click on a colour reaches cellDoubleClicked
    // instead of opening an editor.
    sgLayers->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
        | QAbstractItemView::SelectedClicked);
    // Right clicks reach PopupAt instead of a built-in menu.
    sgLayers->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int c = 0; c < ColumnCount; ++c)
        sgLayers->setColumnWidth(c, ColumnWidths[size_t(c)]);
    // Kept from being auto-default, so a focused button does not become the dialog's default for
    // Enter.
    for (QPushButton* button : { butAdd, butDelete, SBUp, SBDown })
        button->setAutoDefault(false);

    // Items start without text; FillLanguage gives them their captions.
    const auto action = [this](const char* name, void (TfLayers::*slot)()) {
        QAction* a = fPopLayer->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    menuApplyValues = action("menuApplyValues", &TfLayers::menuApplyValuesClick);
    fPopLayer->addSeparator();
    menuBackImage = action("menuBackImage", &TfLayers::menuBackImageClick);
    menuBackMap = action("menuBackMap", &TfLayers::menuBackMapClick);
    menuBackMargins = action("menuBackMargins", &TfLayers::menuBackMarginsClick);
    fPopLayer->addSeparator();
    menuPrintBackImage = action("menuPrintBackImage", &TfLayers::menuPrintBackImageClick);
    menuExportBackImage = action("menuExportBackImage", &TfLayers::menuExportBackImageClick);
    // Their check marks are set from the selected layer by PreparePopup before each showing.
    menuPrintBackImage->setCheckable(true);
    menuExportBackImage->setCheckable(true);

    // itemChanged also fires when ShowLayer sets text, which CellChanged ignores while fIntro is
    // set.
    connect(sgLayers, &QTableWidget::itemChanged, this, &TfLayers::CellChanged);
    // A check box took the click before the double click.
    connect(sgLayers, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (!IsCheckColumn(column))
            CellAction(row, column);
    });
    // AdjustUpDown ignores the cell coordinates and reads the current row itself.
    connect(sgLayers, &QTableWidget::currentCellChanged, this, &TfLayers::AdjustUpDown);
    connect(sgLayers, &QWidget::customContextMenuRequested, this, &TfLayers::PopupAt);
    // Acts only while the grid has focus; CellAction ignores the text columns, so space there does
    // nothing.
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), sgLayers, nullptr, nullptr, Qt::WidgetShortcut);
    connect(space, &QShortcut::activated, this,
        [this] { CellAction(sgLayers->currentRow(), sgLayers->currentColumn()); });
    // Insert adds a layer wherever the focus is in the dialog.
    auto* insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    connect(insert, &QShortcut::activated, this, &TfLayers::butAddClick);
    connect(butAdd, &QPushButton::clicked, this, &TfLayers::butAddClick);
    connect(butDelete, &QPushButton::clicked, this, &TfLayers::butDeleteClick);
    connect(SBUp, &QPushButton::clicked, this, &TfLayers::SBUpClick);
    connect(SBDown, &QPushButton::clicked, this, &TfLayers::SBDownClick);
    connect(ckLayerZPos, &QCheckBox::toggled, this, [this](bool on) {
        // The guard keeps Ini's setChecked from being written back as a change of the label.
        if (!fIntro && fLabel)
            Change([&] { fLabel->SetLayerZOrder(on); });
    });

    auto* layout = new QGridLayout(this);
    // The grid spans six layout columns; column 5 stretches so the buttons stay at the left.
    layout->addWidget(sgLayers, 0, 0, 1, 6);
    layout->addWidget(butAdd, 1, 0);
    layout->addWidget(butDelete, 1, 1);
    layout->addWidget(SBUp, 1, 2);
    layout->addWidget(SBDown, 1, 3);
    layout->addWidget(ckLayerZPos, 1, 4);
    layout->setColumnStretch(5, 1);
    resize(858, 353);
}

void TfLayers::FillLanguage()
{
    setWindowTitle(zor::FormCaption(zor::Dialogs("Layers")));
    // The captions must stay in TColumn order, since they are matched to columns by position.
    sgLayers->setHorizontalHeaderLabels({ zor::Dialogs("Layer"), zor::Prop("FontName"), zor::Prop("Height"),
        zor::Prop("PenWidth"), zor::Prop("BackColor"), zor::Prop("Color"), zor::Prop("Active"),
        zor::Prop("View"), zor::Prop("Print"), zor::Prop("Select"), zor::Dialogs("Export") });
    butAdd->setText(zor::Dialogs("Add") + QStringLiteral(" (Ins)"));
    butDelete->setText(zor::Dialogs("Delete"));
    menuApplyValues->setText(zor::Dialogs("ApplyLayer"));
    menuBackImage->setText(zor::Dialogs("BackImage"));
    menuBackMap->setText(zor::Dialogs("BackMap"));
    menuBackMargins->setText(zor::Dialogs("BackMargins"));
    menuPrintBackImage->setText(zor::Dialogs("PrintBack"));
    menuExportBackImage->setText(zor::Dialogs("ExportBack"));
    ckLayerZPos->setText(zor::Prop("ZOrderLayer"));
}

// fLabel must be set first, since ReadLayers and ShowLayer use it without a check.
void TfLayers::Ini(TZORLabelVCL& label)
{
    fLabel = &label;
    menuBackImage->setVisible(label.GetOptions() & LabelBackImage);
    menuBackMap->setVisible(label.GetOptions() & LabelBackMap);
    // The margins item is offered when either background kind is.
    menuBackMargins->setVisible(menuBackImage->isVisible() || menuBackMap->isVisible());
    // The rollback restores fIntro when Ini returns, so the nested guard in ReadLayers leaves it
    // set until then.
    const QScopedValueRollback intro(fIntro, true);
    FillLanguage();
    ReadLayers(true);
    ckLayerZPos->setChecked(label.GetLayerZOrder());
}

// reset moves the current cell to the last row; callers that choose a row themselves pass false.
void TfLayers::ReadLayers(bool reset)
{
    {
        const QScopedValueRollback intro(fIntro, true);
        // Shrinking the row count drops the rows of deleted layers; the remaining items are reused
        // by ShowLayer.
        sgLayers->setRowCount(fLabel->GetLayersCount());
        for (int32_t i = 1; i <= fLabel->GetLayersCount(); ++i)
            ShowLayer(i);
    }
    if (reset)
        sgLayers->setCurrentCell(sgLayers->rowCount() - 1, colName);
    // Outside the guard, so the buttons follow the current row after every refill.
    AdjustUpDown();
}

// index is 1-based and shows in row index - 1; a missing layer leaves its row as it was.
void TfLayers::ShowLayer(int32_t index)
{
    const TZORLayer* layer = fLabel->GetLayer(index);
    if (!layer)
        return;
    // Its own guard is needed because CellChanged and CellAction call it outside ReadLayers.
    const QScopedValueRollback intro(fIntro, true);
    const int row = index - 1;
    const auto cell = [&](int column, const QString& text) {
        QTableWidgetItem* item = sgLayers->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            // Colour and flag cells are made read-only, so they change only through CellAction.
            if (column >= colBackColor)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            sgLayers->setItem(row, column, item);
        }
        item->setText(text);
    };
    cell(colName, layer->GetName());
    cell(colFont, layer->GetFontName());
    cell(colHeight, Decimal(layer->GetFontHeight()));
    cell(colPenWidth, Decimal(layer->GetPenWidth()));
    cell(colBackColor, ColorText(layer->GetBackColor()));
    cell(colColor, ColorText(layer->GetColor()));
    // Only the active layer's row shows a checked box.
    cell(colActive, Flag(fLabel->GetActiveLayerIndex() == index));
    for (size_t b = 0; b < OptionBits.size(); ++b)
        cell(colView + int(b), Flag(layer->GetOptions() & OptionBits[b]));
}

void TfLayers::AdjustUpDown()
{
    const int32_t index = SelectedIndex();
    // Layer 1, the default, and no selection give index below 2, which disables all three buttons.
    const bool movable = index >= 2;
    // Layer 2 cannot move up past the default layer, and the last row cannot move down; with four
    // layers and index 3 selected both arrows are on, while index 4 turns off Down.
    SBUp->setEnabled(movable && index != 2);
    SBDown->setEnabled(movable && index != sgLayers->rowCount());
    butDelete->setEnabled(movable);
}

int32_t TfLayers::SelectedIndex() const
{
    // With no label or no current row the result is 0.
    return fLabel && sgLayers->currentRow() >= 0 ? sgLayers->currentRow() + 1 : 0;
}

TZORLayer* TfLayers::SelectedLayer() const
{
    return fLabel ? fLabel->GetLayer(SelectedIndex()) : nullptr;
}

void TfLayers::Change(const std::function<void()>& edit)
{
    // Dereferences fLabel, so every caller needs a label.
    zor::ChangeLabel(*fLabel, edit);
}

void TfLayers::CellChanged(QTableWidgetItem* item)
{
    if (fIntro || !fLabel)
        return;
    const int32_t index = item->row() + 1;
    TZORLayer* layer = fLabel->GetLayer(index);
    if (!layer)
        return;
    const QString text = item->text();
    // Parsed once for every column but used only for font height and pen width.
    const std::optional<double> number = ReadDecimal(text);
    Change([&] {
        switch (item->column()) {
        case colName:
            layer->SetName(text);
            break;
        case colFont:
            layer->SetFontName(text);
            break;
        case colHeight:
            if (number)
                layer->SetFontHeight(float(*number));
            break;
        case colPenWidth:
            if (number)
                layer->SetPenWidth(float(*number));
            break;
        default:
            break;
        }
    });
    // The cell shows what the layer took.
    ShowLayer(index);
}

void TfLayers::CellAction(int row, int column)
{
    const int32_t index = row + 1;
    TZORLayer* layer = fLabel ? fLabel->GetLayer(index) : nullptr;
    // Name, font and size columns do nothing here; they are edited in place.
    if (!layer || column < colBackColor)
        return;
    if (column == colBackColor || column == colColor) {
        TfSelColor picker(this);
        picker.Ini(column == colBackColor ? layer->GetBackColor() : layer->GetColor());
        // Cancelling the picker leaves the layer untouched.
        if (zor::DialogService().Exec(picker) != QDialog::Accepted)
            return;
        Change([&] {
            if (column == colBackColor)
                layer->SetBackColor(picker.fColor);
            else
                layer->SetColor(picker.fColor);
        });
    } else if (column == colActive) {
        bool changed = false;
        // SetActiveLayer reports whether the active layer changed; every row is then redrawn,
        // since the previous active row must lose its check.
        Change([&] { changed = fLabel->SetActiveLayer(index); });
        if (!changed)
            return;
        for (int32_t i = 1; i <= fLabel->GetLayersCount(); ++i)
            ShowLayer(i);
        return;
    } else {
        // The column is mapped to its option bit; for example colSelect (9) less colView (7) gives
        // OptionBits[2], loSelect.
        ToggleOption(index, OptionBits[size_t(column - colView)]);
    }
    ShowLayer(index);
}

void TfLayers::ToggleOption(int32_t index, uint16_t bit)
{
    TZORLayer* layer = fLabel->GetLayer(index);
    // XOR flips only that bit and keeps the layer's other options. The layer is not checked for
    // null, so callers must pass an existing index.
    Change([&] { layer->SetOptions(layer->GetOptions() ^ bit); });
}

void TfLayers::butAddClick()
{
    if (!fLabel)
        return;
    // The new layer is named after the count before it is added; with three layers it is named
    // "3".
    Change([&] { fLabel->AddLayer(QString::number(fLabel->GetLayersCount())); });
    ReadLayers(false);
    sgLayers->setCurrentCell(sgLayers->rowCount() - 1, colName);
    sgLayers->setFocus();
    AdjustUpDown();
}

void TfLayers::butDeleteClick()
{
    const int32_t index = SelectedIndex();
    // Both no selection and the default layer give an index below 2.
    if (index < 2) {
        zor::ShowWarning(this, windowTitle(), TZORMsg::GetErrorValue(QStringLiteral("DelDefLayer")));
        return;
    }
    // No is the default answer, so Enter does not delete.
    const QMessageBox::StandardButton answer = zor::DialogService().Message(this, QMessageBox::Question,
        windowTitle(), zor::Dialogs("DelLayer"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    bool deleted = false;
    Change([&] { deleted = fLabel->DeleteLayer(index); });
    // The grid is re-read only when the label removed the layer, and then the last row is
    // selected.
    if (deleted)
        ReadLayers(true);
}

// by is -1 for up and +1 for down; the label's ExchangeLayers decides whether the swap happens,
// and a refusal leaves the grid as it was.
void TfLayers::Move(int32_t by)
{
    const int32_t index = SelectedIndex();
    bool moved = false;
    if (index >= 2)
        Change([&] { moved = fLabel->ExchangeLayers(index, index + by); });
    if (!moved)
        return;
    ReadLayers(false);
    // The selection follows the moved layer, to row index + by - 1, keeping the current column or
    // column 0.
    sgLayers->setCurrentCell(index + by - 1, std::max(sgLayers->currentColumn(), 0));
    AdjustUpDown();
}

void TfLayers::SBUpClick()
{
    Move(-1);
}

void TfLayers::SBDownClick()
{
    Move(1);
}

void TfLayers::PreparePopup()
{
    const TZORLayer* layer = SelectedLayer();
    menuPrintBackImage->setChecked(layer && layer->HasOption(loPrintBack));
    menuExportBackImage->setChecked(layer && layer->HasOption(loExportBack));
}

void TfLayers::PopupAt(const QPoint& pos)
{
    // A right click on a row makes it current first, so the menu acts on that row; a click below
    // the rows keeps the current one.
    const int row = sgLayers->rowAt(pos.y());
    if (row >= 0)
        sgLayers->setCurrentCell(row, std::max(sgLayers->columnAt(pos.x()), 0));
    if (!SelectedLayer())
        return;
    PreparePopup();
    // The chosen action is triggered after the menu closes.
    if (QAction* chosen = zor::DialogService().Popup(*fPopLayer, sgLayers->viewport()->mapToGlobal(pos)))
        chosen->trigger();
}

void TfLayers::menuApplyValuesClick()
{
    if (SelectedLayer())
        Change([&] { fLabel->ApplyLayerValues(SelectedIndex()); });
}

void TfLayers::menuBackImageClick()
{
    TZORLayer* layer = SelectedLayer();
    if (!layer)
        return;
    const QString path = zor::DialogService().OpenFileName(
        this, zor::Dialogs("BackImage"), fLabel->OpenImgPath(), zor::PictureFilter());
    if (path.isEmpty())
        return;
    // The layer names a picture inside the image folder; one from elsewhere travels with the
    // label.
    zor::TPictureSource picture;
    try {
        picture = zor::ChosenPicture(*fLabel, path);
    } catch (const EZORError& e) {
        zor::ShowWarning(this, windowTitle(), e.Message());
        return;
    }
    // An empty file name from ChosenPicture means the image is kept inside the label.
    const bool embedded = picture.fileName.isEmpty();
    Change([&] {
        // A layer has either a background image or a map: the map bit is cleared as the image bit
        // is set.
        layer->SetOptions(uint16_t((layer->GetOptions() & ~loBackMap) | loBackImage));
        layer->SetFileImg(embedded ? QFileInfo(path).fileName() : picture.fileName);
        layer->SetImgBytes(picture.bytes);
        layer->SetKeepBytes(embedded);
        fLabel->SetImageChanged(true);
    });
}

void TfLayers::menuBackMapClick()
{
    TZORLayer* layer = SelectedLayer();
    if (!layer)
        return;
    const TZORMeasure& measure = fLabel->Measure();
    const int32_t scale = measure.GetDrawScale();
    TfSelMap map(this);
    // The map dialog is sized to the label in pixels at the label's draw scale.
    map.Ini(*fLabel, true, zor::MapPixels(measure.GetSize(TZORSizeKind::LabelWidth), scale),
        zor::MapPixels(measure.GetSize(TZORSizeKind::LabelHeight), scale));
    if (zor::DialogService().Exec(map) != QDialog::Accepted)
        return;
    Change([&] {
        // The reverse of the image case: the image bit is cleared and no image bytes are kept.
        layer->SetOptions(uint16_t((layer->GetOptions() & ~loBackImage) | loBackMap));
        layer->SetFileImg(fLabel->Mapping().GetFileName());
        layer->SetImgBytes({});
        layer->SetKeepBytes(false);
        // When the dialog asks for it, the label's draw scale is taken from the chosen map.
        if (map.AssignScale())
            fLabel->Measure().SetDrawScale(fLabel->Mapping().ScaleAt96Dpi());
        fLabel->SetImageChanged(true);
    });
}

void TfLayers::menuBackMarginsClick()
{
    TZORLayer* layer = SelectedLayer();
    if (!layer)
        return;
    TfBackMargins margins(this);
    // The margins dialog gets the selected layer's 1-based index, and its four margins are stored
    // as floats on OK.
    margins.Ini(*fLabel, SelectedIndex());
    if (zor::DialogService().Exec(margins) != QDialog::Accepted)
        return;
    Change([&] {
        layer->SetImgMarLeft(float(margins.MarginLeft()));
        layer->SetImgMarRight(float(margins.MarginRight()));
        layer->SetImgMarBottom(float(margins.MarginBottom()));
        layer->SetImgMarTop(float(margins.MarginTop()));
    });
}

void TfLayers::menuPrintBackImageClick()
{
    if (SelectedLayer())
        ToggleOption(SelectedIndex(), loPrintBack);
}

void TfLayers::menuExportBackImageClick()
{
    if (SelectedLayer())
        ToggleOption(SelectedIndex(), loExportBack);
}
