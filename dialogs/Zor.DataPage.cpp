/*
 * Builds and drives the data page of the label set-up: a grid of edits for the data set, the
 * repeat field, the CSV file and its reading settings, a table of the CSV fields with a type list
 * in each row, and a preview of the first records. Ini binds the page to a label and fills every
 * control from the label's data. All later reads go through Data(), so Ini must come before any
 * handler or fill. Changes that reach the label's data run inside zor::ChangeLabel, and
 * ChangeSource adds a refill of the page or a warning. The fills run inside zor::Quietly on
 * fIntro, and the handlers that check fIntro return early while it is set.
 */
#include "Zor.DataPage.h"

#include "Zor.DialogService.h"
#include "Zor.Edjson.h"
#include "Zor.Forms.h"
#include "Zor.Listask.h"
#include "Zor.Listval.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// The field types the page offers, in the order of their codes; other codes show their own text.
constexpr const char* ChosenTypes[] = { "String", "Boolean", "Integer", "Int64", "Float" };
constexpr const char* OtherTypes[] = { "String", "Img64", "ImgBlob" }; // codes 5 to 7
// Code of the first entry of OtherTypes. A field of this code shares the String entry of
// ChosenTypes, so only codes above it add an entry of their own.
constexpr int FirstOtherType = 5;
// Combo order of the CSV separators. Ini and Separator() map entry index i to separator code i +
// 1.
constexpr const char* Separators[] = { "Semicolon", "Comma", "Tabulator", "Space" };
// Combo order of the quote settings; the entry index is the data's quote code as it stands.
constexpr const char* Quotes[] = { "None", "Quotes", "DoubleQuotes" };
// Pixel widths of the name and type columns of sgFields, set again on each FillCsvFields.
constexpr int NameColumnWidth = 220;
constexpr int TypeColumnWidth = 140;

using zor::Dialogs;
using zor::Named;
using zor::Prop;

// Looks the key up among the translated list values.
QString ListText(const char* key)
{
    return TZORMsg::GetListValue(QString::fromLatin1(key));
}

// Refills the combo with the translated texts of keys and keeps the chosen index, so a change of
// language leaves the same setting chosen. An index of -1 stays -1.
template <size_t N> void RefillList(QComboBox& box, const char* const (&keys)[N])
{
    const int index = box.currentIndex();
    box.clear();
    for (const char* key : keys)
        box.addItem(ListText(key));
    box.setCurrentIndex(index);
}

// A caption for an edit, taking it as its buddy.
QLabel* Caption(QWidget* parent, const char* name, QWidget* buddy)
{
    // The object name lets FillLanguage find this label later through findChild.
    auto* label = zor::Named(new QLabel(parent), name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TZORDataPage::TZORDataPage(QWidget* parent)
    : QWidget(parent)
    , ckLinkData(zor::Named(new QCheckBox(this), "ckLinkData"))
    , ckSaveJson(zor::Named(new QCheckBox(this), "ckSaveJson"))
    , cbData(zor::Named(new QComboBox(this), "cbData"))
    , cbFieldRepeat(zor::Named(new QComboBox(this), "cbFieldRepeat"))
    , butJson(zor::Named(new QPushButton(QStringLiteral("{JSON}"), this), "butJson"))
    , edCsvFile(zor::Named(new QLineEdit(this), "edCsvFile"))
    , butEdCsvFile(zor::Named(new QToolButton(this), "butEdCsvFile"))
    , cbSeparator(zor::Named(new QComboBox(this), "cbSeparator"))
    , cbQuotes(zor::Named(new QComboBox(this), "cbQuotes"))
    , ckHeader(zor::Named(new QCheckBox(this), "ckHeader"))
    , butCheckCsv(zor::Named(new QPushButton(this), "butCheckCsv"))
    , sgFields(zor::Named(new QTableWidget(0, 2, this), "sgFields"))
    , sgPreview(zor::Named(new QTableWidget(0, 0, this), "sgPreview"))
    , butListVal(zor::Named(new QPushButton(this), "butListVal"))
    , butAskList(zor::Named(new QPushButton(this), "butAskList"))
{
    setObjectName(QStringLiteral("TabData"));
    butEdCsvFile->setText(QStringLiteral("…"));
    butEdCsvFile->setCursor(Qt::PointingHandCursor);
    // Both grids hide their headers and take no typing. Field types change only through the combo
    // in each row of sgFields.
    for (QTableWidget* grid : { sgFields, sgPreview }) {
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Only the preview shows its column header, which FillPreview fills with the field names.
    sgPreview->horizontalHeader()->show();
    sgFields->setMinimumSize(392, 140);
    // No button becomes the dialog's default, so Enter in an edit presses none of them.
    for (QPushButton* b : { butJson, butCheckCsv, butListVal, butAskList })
        b->setAutoDefault(false);

    // A four-column grid: rows 0 to 4 hold captions and settings, rows 5 to 7 hold the field
    // caption, the field table and the preview at full width, and row 8 holds the list buttons.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Caption(this, "labData", cbData), 0, 0);
    grid->addWidget(cbData, 0, 1);
    grid->addWidget(Caption(this, "labFieldRepeat", cbFieldRepeat), 0, 2);
    grid->addWidget(cbFieldRepeat, 0, 3);
    grid->addWidget(ckLinkData, 1, 0, 1, 2);
    grid->addWidget(ckSaveJson, 1, 2);
    grid->addWidget(butJson, 1, 3);
    auto* file = new QHBoxLayout;
    file->addWidget(edCsvFile);
    file->addWidget(butEdCsvFile);
    grid->addWidget(Caption(this, "labCsvFile", edCsvFile), 2, 0);
    grid->addLayout(file, 2, 1, 1, 3);
    grid->addWidget(Caption(this, "labSeparator", cbSeparator), 3, 0);
    grid->addWidget(cbSeparator, 3, 1);
    grid->addWidget(Caption(this, "labQuotes", cbQuotes), 3, 2);
    grid->addWidget(cbQuotes, 3, 3);
    grid->addWidget(ckHeader, 4, 0, 1, 2);
    grid->addWidget(butCheckCsv, 4, 3);
    grid->addWidget(Caption(this, "labFields", sgFields), 5, 0, 1, 4);
    grid->addWidget(sgFields, 6, 0, 1, 4);
    grid->addWidget(sgPreview, 7, 0, 1, 4);
    auto* lists = new QHBoxLayout;
    lists->addWidget(butListVal);
    lists->addWidget(butAskList);
    lists->addStretch();
    grid->addLayout(lists, 8, 0, 1, 4);

    // currentIndexChanged also fires when FillData rebuilds cbData, which is why cbDataChange
    // checks fIntro.
    connect(cbData, &QComboBox::currentIndexChanged, this, &TZORDataPage::cbDataChange);
    connect(butEdCsvFile, &QToolButton::clicked, this, &TZORDataPage::butEdCsvFileClick);
    connect(butCheckCsv, &QPushButton::clicked, this, &TZORDataPage::butCheckCsvClick);
    connect(butJson, &QPushButton::clicked, this, &TZORDataPage::butJsonClick);
    connect(butListVal, &QPushButton::clicked, this, &TZORDataPage::butListValClick);
    connect(butAskList, &QPushButton::clicked, this, &TZORDataPage::butAskListClick);
}

// Sets each caption by finding its label by the object name Caption gave it. The two lists are
// refilled so that their texts follow the language while the chosen entries stay.
void TZORDataPage::FillLanguage()
{
    const auto caption = [this](const char* name, const QString& text) {
        findChild<QLabel*>(QString::fromLatin1(name))->setText(text);
    };
    caption("labData", zor::Prop("DataSource"));
    caption("labFieldRepeat", zor::Prop("FieldRepeat"));
    caption("labCsvFile", zor::Dialogs("FileCsv"));
    caption("labSeparator", zor::Dialogs("Separator"));
    caption("labQuotes", zor::Dialogs("Quotes"));
    caption("labFields", zor::Dialogs("FieldList"));
    ckLinkData->setText(zor::Prop("LinkData"));
    ckSaveJson->setText(zor::Prop("SaveJson"));
    ckHeader->setText(zor::Dialogs("CsvHeader"));
    butCheckCsv->setText(zor::Dialogs("CheckCsv"));
    butListVal->setText(zor::Dialogs("ValList"));
    butAskList->setText(zor::Dialogs("AskList"));
    RefillList(*cbSeparator, Separators);
    RefillList(*cbQuotes, Quotes);
}

// Keeps the label for Data() and shows its settings. The separator code is shifted down by one to
// reach its entry index, so code 2 shows entry 1.
void TZORDataPage::Ini(TZORBaseLabel& label)
{
    fLabel = &label;
    const TZORData& d = Data();
    zor::Quietly(fIntro, [&] {
        ckLinkData->setChecked(d.GetLinkData());
        ckSaveJson->setChecked(d.GetSaveJson());
        edCsvFile->setText(d.GetCsvFile());
        cbSeparator->setCurrentIndex(int(d.GetSeparator()) - 1);
        cbQuotes->setCurrentIndex(d.GetQuote());
        ckHeader->setChecked(d.GetHeader());
        FillData();
    });
}

// Needs Ini first, because fLabel is dereferenced without a check.
TZORData& TZORDataPage::Data() const
{
    return fLabel->Data();
}

// The empty first entry yields an empty string, meaning no data set.
QString TZORDataPage::GetDataSel() const
{
    return cbData->currentText();
}

QString TZORDataPage::GetFieldRepeat() const
{
    return cbFieldRepeat->currentText();
}

bool TZORDataPage::GetLinkData() const
{
    return ckLinkData->isChecked();
}

bool TZORDataPage::GetSaveJson() const
{
    return ckSaveJson->isChecked();
}

// Rebuilds the data-set list, then the repeat list and field table that depend on it. Does nothing
// before Ini.
void TZORDataPage::FillData()
{
    if (!fLabel)
        return;
    const TZORData& d = Data();
    zor::Quietly(fIntro, [&] {
        cbData->clear();
        cbData->addItem(QString()); // no data set: the run is the print information's labels
        int selected = 0;
        // Data sets count from 1, so set i becomes list entry i after the empty entry at 0. If no
        // set matches the label's selection, the empty entry stays chosen.
        for (int32_t i = 1; i <= d.GetDatasetCount(); ++i) {
            const TZORDataset* set = d.GetDatasetAt(i);
            cbData->addItem(set->GetName());
            if (set->IsNamed(d.GetDataSel()))
                selected = cbData->count() - 1;
        }
        cbData->setCurrentIndex(selected);
        FillFieldRepeat();
        FillCsvFields();
    });
}

// Only Integer fields of the chosen set are offered as repeat fields. With the empty entry chosen,
// or a set name the data does not find, only the empty entry is left.
void TZORDataPage::FillFieldRepeat()
{
    if (!fLabel)
        return;
    const TZORData& d = Data();
    cbFieldRepeat->clear();
    // As the first item added, it becomes current, and it stays current unless a field matches the
    // label's repeat field.
    cbFieldRepeat->addItem(QString()); // no repeat field
    if (const TZORDataset* set = cbData->currentIndex() > 0 ? d.GetDataset(cbData->currentText()) : nullptr)
        for (const TZORDataField& field : set->GetFields())
            if (field.GetType() == TZORFieldType::Integer) {
                cbFieldRepeat->addItem(field.GetName());
                if (field.IsNamed(d.GetFieldRepeat()))
                    cbFieldRepeat->setCurrentIndex(cbFieldRepeat->count() - 1);
            }
}

// Shows the fields of the label's CSV data set, one row each with its name and a type combo, and
// then refreshes the preview. Without a label or a CSV set the table stays empty.
void TZORDataPage::FillCsvFields()
{
    // Setting the row count to 0 first drops the old rows and their cell widgets before the new
    // rows are made.
    sgFields->setRowCount(0);
    sgFields->setColumnWidth(0, NameColumnWidth);
    sgFields->setColumnWidth(1, TypeColumnWidth);
    const TZORDataset* set = fLabel ? Data().GetCsvDataset() : nullptr;
    const int rows = set ? int(set->GetFields().size()) : 0;
    sgFields->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const TZORDataField& field = set->GetFields()[size_t(row)];
        sgFields->setItem(row, 0, new QTableWidgetItem(field.GetName()));
        auto* types = new QComboBox(sgFields);
        types->setObjectName(QStringLiteral("cbFieldTypes"));
        for (const char* key : ChosenTypes)
            types->addItem(ListText(key));
        // The field's type code. Codes above FirstOtherType add one entry from OtherTypes after
        // the chosen types.
        const int code = int(field.GetType());
        if (code > FirstOtherType) // Img64 and ImgBlob cannot be chosen, only shown
            types->addItem(ListText(OtherTypes[code - FirstOtherType]));
        // Code 5 shows as the String entry at index 0, and codes 0 to 4 are their own index.
        types->setCurrentIndex(code == FirstOtherType ? 0 : code);
        sgFields->setCellWidget(row, 1, types);
        // activated fires only on the user's choice, so setting the index above does not reach
        // FieldTypeChange. The row is captured by value.
        connect(types, &QComboBox::activated, this, [this, row](int index) { FieldTypeChange(row, index); });
    }
    FillPreview();
}

// Empties the preview, headers included, and shows up to PreviewRecords records of the CSV set,
// with one column per field in field order.
void TZORDataPage::FillPreview()
{
    sgPreview->clear();
    sgPreview->setRowCount(0);
    sgPreview->setColumnCount(0);
    const TZORDataset* set = fLabel ? Data().GetCsvDataset() : nullptr;
    if (!set)
        return;
    // Each field is asked for by name and paired with an empty string.
    std::vector<std::pair<QString, QString>> fields;
    QStringList names;
    for (const TZORDataField& field : set->GetFields()) {
        fields.emplace_back(field.GetName(), QString());
        names << field.GetName();
    }
    std::vector<QStringList> lines;
    try {
        lines = Data().DataLines(set->GetName(), fields, PreviewRecords);
    } catch (const EZORError&) {
        // The file changed since it was read: the fields still show, the records do not.
    }
    sgPreview->setColumnCount(int(names.size()));
    sgPreview->setHorizontalHeaderLabels(names);
    sgPreview->setRowCount(int(lines.size()));
    // A record with more values than fields is cut to the field count, and a shorter record leaves
    // its last cells empty.
    for (int r = 0; r < int(lines.size()); ++r)
        for (int c = 0; c < int(lines[size_t(r)].size()) && c < int(names.size()); ++c)
            sgPreview->setItem(r, c, new QTableWidgetItem(lines[size_t(r)][c]));
}

// Applies the type chosen in a row's combo to that CSV field. Indices past ChosenTypes, such as an
// Img64 or ImgBlob entry shown for the field, are ignored, so those types can be shown but never
// set here.
void TZORDataPage::FieldTypeChange(int row, int index)
{
    if (fIntro || index < 0 || index >= int(std::size(ChosenTypes)))
        return;
    const TZORDataset* set = Data().GetCsvDataset();
    // A row beyond the field list, or the type the field already has, changes nothing and adds no
    // step.
    if (!set || row >= int(set->GetFields().size()) || int(set->GetFields()[size_t(row)].GetType()) == index)
        return;
    zor::ChangeLabel(*fLabel, [&] { Data().SetCsvField(row, TZORFieldType(index)); });
    // The repeat list holds only Integer fields, so it is rebuilt when the CSV set is the chosen
    // set and one of its fields may have gained or lost that type.
    if (const TZORDataset* csv = Data().GetCsvDataset(); csv && csv->IsNamed(cbData->currentText()))
        FillFieldRepeat();
}

// When the user chooses a data set, its own Integer fields fill the repeat list.
void TZORDataPage::cbDataChange()
{
    if (fIntro)
        return;
    FillFieldRepeat();
}

void TZORDataPage::butEdCsvFileClick()
{
    // A name typed counts from the label's folder, where the dialog starts without one.
    const QString typed = edCsvFile->text().trimmed();
    // Without a label, the typed text is used as the start as it stands.
    const QString start = fLabel ? (typed.isEmpty() ? fLabel->BaseFolder() : fLabel->PathOf(typed)) : typed;
    const QString name = zor::DialogService().OpenFileName(
        this, zor::Dialogs("FileCsv"), start, QStringLiteral("CSV Files (*.csv)"));
    // A cancelled dialog gives an empty name and leaves the edit as it was. The chosen file is
    // read later, by butCheckCsvClick or TakeCsvFile.
    if (!name.isEmpty())
        edCsvFile->setText(name);
}

uint8_t TZORDataPage::Separator() const
{
    return uint8_t(cbSeparator->currentIndex() + 1); // no entry chosen: none
}

uint8_t TZORDataPage::Quote() const
{
    // With nothing chosen (-1), the code is 0, the same as the first entry.
    return uint8_t(std::max(cbQuotes->currentIndex(), 0));
}

void TZORDataPage::butCheckCsvClick()
{
    ReadCsvFile();
}

// Reads the page's file name and settings into the label as one step. A refusal is reported under
// the FileCsv caption.
bool TZORDataPage::ReadCsvFile()
{
    return ChangeSource("FileCsv", [this](QString& error) {
        return Data().SetCsvData(edCsvFile->text(), ckHeader->isChecked(), Separator(), Quote(), &error);
    });
}

// Example: with an empty name on both the page and the label, ticking the header box still returns
// false. The names compare equal, and the empty file name of the label ends the test.
bool TZORDataPage::CsvChanged() const
{
    const TZORData& d = Data();
    if (edCsvFile->text() != d.GetCsvFile())
        return true;
    // Settings of no file have nothing to read.
    return !d.GetCsvFile().isEmpty()
        && (ckHeader->isChecked() != d.GetHeader() || Separator() != d.GetSeparator()
            || Quote() != d.GetQuote());
}

bool TZORDataPage::TakeCsvFile()
{
    // With no label, or nothing changed, there is nothing to read and OK may go on.
    if (!fLabel || !CsvChanged())
        return true;
    // The read shows the data anew. What the page chose for the run stays chosen, but for no
    // data set where the label had none: the file read then drives the run, as "Read the file"
    // makes it.
    const QString set = cbData->currentText();
    const QString repeat = cbFieldRepeat->currentText();
    // keepSet is false only when neither the page nor the label has a data set. The list then
    // keeps whatever FillData chose after the read.
    const bool keepSet = !set.isEmpty() || !Data().GetDataSel().isEmpty();
    if (!ReadCsvFile())
        return false;
    // The read ran FillData, which chose entries from the label's data. Here the page's own
    // choices are put back wherever the new lists still hold them.
    zor::Quietly(fIntro, [&] {
        if (const int index = cbData->findText(set); keepSet && index >= 0)
            cbData->setCurrentIndex(index);
        FillFieldRepeat();
        // A repeat field that is no longer in the list leaves the entry FillFieldRepeat chose.
        if (const int index = cbFieldRepeat->findText(repeat); index >= 0)
            cbFieldRepeat->setCurrentIndex(index);
    });
    return true;
}

// change runs inside zor::ChangeLabel. Only a taken change refills the page, so a refused one
// leaves the controls as the user set them.
bool TZORDataPage::ChangeSource(const char* captionKey, const std::function<bool(QString& error)>& change)
{
    QString error;
    bool taken = false;
    zor::ChangeLabel(*fLabel, [&] { taken = change(error); });
    if (taken)
        FillData();
    else
        zor::ShowWarning(this, zor::Dialogs(captionKey), error);
    return taken;
}

// Edits the label's JSON data in a modal form. A cancel, or unchanged text, leaves the label
// untouched.
void TZORDataPage::butJsonClick()
{
    TfJsonData form;
    form.IniDialog(Data().GetJson());
    if (zor::DialogService().Exec(form) != QDialog::Accepted)
        return;
    const QString json = form.GetJson();
    if (json == Data().GetJson())
        return;
    // Data typed here exists nowhere else: it is saved with the label from now on, in the same
    // step. Unticked again, the option leaves it out (a host that gives the data at run time).
    const bool keep = !json.trimmed().isEmpty();
    // SetJson and SetSaveJson run in one ChangeSource call, so both land in one step of the
    // label's history. A refused JSON sets neither.
    const bool taken = ChangeSource("JsonData", [&](QString& error) {
        if (!Data().SetJson(json, &error))
            return false;
        if (keep)
            Data().SetSaveJson(true);
        return true;
    });
    // The check box follows the flag just set in the data. Emptied JSON leaves the box as it is.
    if (taken && keep)
        ckSaveJson->setChecked(true);
}

// The value lists are edited in their own modal form on the label. The page shows nothing of them,
// so nothing is refilled afterwards.
void TZORDataPage::butListValClick()
{
    TfListVal form;
    form.Ini(*fLabel);
    zor::DialogService().Exec(form);
}

// The question list is edited the same way, with nothing refilled afterwards.
void TZORDataPage::butAskListClick()
{
    TfListAsk form;
    form.Ini(*fLabel);
    zor::DialogService().Exec(form);
}
