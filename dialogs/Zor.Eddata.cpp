/*
 * Binds a label to a form's data sets in a dialog. Masters are listed on the Data page and each
 * master's details on the Detail page, every row with an include box, an editable alias and a
 * read-only name, plus a grid of its fields. IniDialog copies the label's datasets, then
 * FillDataInfo builds one TListed per set with ticks and aliases looked up in that copy, so
 * IniDialog must run first. Choosing a master swaps the field and detail grids. GetDatasets merges
 * ticks and aliases back into a new collection, and EditDataBinding writes it into the label only
 * on OK.
 */
#include "Zor.Eddata.h"

#include "Zor.DialogService.h"
#include "Zor.Forms.h"
#include "rtl/Zor.Label.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// These column indexes are shared by all four grids and their models.
enum TColumn { ColInclude = 0, ColAlias = 1, ColName = 2 };

// The include column's check box, the alias to edit and the name to read.
QList<QStandardItem*> GridRow(bool include, const QString& alias, const QString& name)
{
    // The box is not editable as text, so only the check state changes in this column.
    auto* check = new QStandardItem;
    check->setCheckable(true);
    check->setEditable(false);
    check->setCheckState(include ? Qt::Checked : Qt::Unchecked);
    auto* aliasItem = new QStandardItem(alias);
    auto* nameItem = new QStandardItem(name);
    nameItem->setEditable(false);
    return { check, aliasItem, nameItem };
}

QStandardItemModel* GridModel(QObject* parent, const QString& aliasTitle, const QString& nameTitle)
{
    auto* model = new QStandardItemModel(0, 3, parent);
    model->setHorizontalHeaderLabels({ QStringLiteral("ADD"), aliasTitle, nameTitle });
    return model;
}

QTableView* Grid(QWidget* parent, const char* name)
{
    auto* grid = zor::Named(new QTableView(parent), name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    // Typing any key on a row starts editing its alias; the name column is read-only, so only
    // aliases are typed.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    return grid;
}

void SizeColumns(QTableView& grid)
{
    grid.setColumnWidth(ColInclude, 32);
    grid.setColumnWidth(ColAlias, 140);
    grid.setColumnWidth(ColName, 150);
}

bool Ticked(const QStandardItemModel& model, int row)
{
    // The row must exist in the model; item() is dereferenced unchecked.
    return model.item(row, ColInclude)->checkState() == Qt::Checked;
}

// The alias as the collection keeps it: empty where it says no more than the name.
QString StoredAlias(const QStandardItemModel& model, int row)
{
    // " Cust " is stored as "Cust", while "Customer" beside the name "Customer" is stored empty.
    // The comparison is case-sensitive, so "customer" would be kept.
    const QString alias = model.item(row, ColAlias)->text().trimmed();
    return alias == model.item(row, ColName)->text() ? QString() : alias;
}

} // namespace

struct TFQNEdData::TListed {
    QString Name;
    TZORDataFields Fields;
    // Its rows follow Fields one to one by index, which ListedEntry relies on.
    QStandardItemModel* FieldGrid = nullptr;
    QStandardItemModel* Grid = nullptr; // the grid holding its include flag and alias
    // Its row in Grid, taken before the row was appended.
    int Row = 0;
    QStandardItemModel* DetailGrid = nullptr; // a master's detail sets
    int Master = -1; // a detail's master row
};

namespace zor {

TZORFormDataSets FormDataSets(const QObject& form)
{
    TZORFormDataSets sets;
    // findChildren searches the whole tree; any named child implementing IZORDataSet is taken.
    for (const QObject* child : form.findChildren<QObject*>()) {
        if (dynamic_cast<const IZORDataSet*>(child) && !child->objectName().isEmpty())
            sets.push_back({ child->objectName(), child });
    }
    return sets;
}

bool EditDataBinding(TZORBaseLabel& label, const TZORFormDataSets& list, QWidget* parent)
{
    TFQNEdData form(parent);
    form.IniDialog(&label);
    form.FillDataInfo(list);
    if (DialogService().Exec(form) != QDialog::Accepted)
        return false;
    // Nothing in the label changes on Cancel; on OK the whole collection is replaced inside one
    // ChangeLabel call.
    ChangeLabel(label, [&] { label.Data().Datasets() = form.GetDatasets(); });
    return true;
}

} // namespace zor

TFQNEdData::TFQNEdData(QWidget* parent)
    : QDialog(parent)
    , CDDatasets(GridModel(this, QStringLiteral("   DATASET   ALIAS"), QStringLiteral("DATASET")))
    , PageControl(zor::Named(new QTabWidget(this), "PageControl"))
    , DBDatasets(Grid(this, "DBDatasets"))
    , DBFields(Grid(this, "DBFields"))
    , DBDetails(Grid(this, "DBDetails"))
    , DBFieldsDetail(Grid(this, "DBFieldsDetail"))
{
    setObjectName(QStringLiteral("TFQNEdData"));
    setWindowTitle(QStringLiteral("QUINDLE 3.0 DATA SETTINGS"));
    setFixedSize(722, 394);
    DBDatasets->setModel(CDDatasets);
    SizeColumns(*DBDatasets);
    // Moving the current row on the Data page shows that master's fields and details.
    connect(DBDatasets->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { ShowFields(current.row()); });

    QDialogButtonBox* buttons = zor::AddOkCancel(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOkBtn"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("CANCEL"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    const auto page = [this](const char* name, QTableView* top, QTableView* bottom) {
        auto* widget = zor::Named(new QWidget(PageControl), name);
        auto* grids = new QVBoxLayout(widget);
        grids->addWidget(top, 1);
        grids->addWidget(bottom, 1);
        PageControl->addTab(widget, QString::fromLatin1(name));
    };
    page("Data", DBDatasets, DBFields);
    page("Detail", DBDetails, DBFieldsDetail);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addWidget(buttons);
}

TFQNEdData::~TFQNEdData() = default;

void TFQNEdData::IniDialog(const TZORBaseLabel* label)
{
    // With no label the copy is empty, so every listed set and field starts unticked with its name
    // as alias.
    fCloneDatasets = label ? label->Data().Datasets() : TZORDatasets {};
}

void TFQNEdData::FillDataInfo(const TZORFormDataSets& list)
{
    for (const TZORFormDataSet& entry : list) {
        const auto* source = dynamic_cast<const IZORDataSet*>(entry.Object);
        // Details are skipped here and listed only under a master their link points to.
        if (!source || entry.Name.isEmpty() || IsDetail(*entry.Object))
            continue;
        TListed listed = List(entry, *source, CDDatasets);
        listed.DetailGrid
            = GridModel(this, QStringLiteral(" DETAIL DATASET ALIAS"), QStringLiteral("DATASET"));
        // The index is taken before the push, so a detail's Master equals its master's position in
        // fDatasetList.
        const int master = int(fDatasetList.size());
        fDatasetList.push_back(std::move(listed));
        for (const TZORFormDataSet& detail : list) {
            const auto* detailSource = dynamic_cast<const IZORDataSet*>(detail.Object);
            if (!detailSource || detail.Name.isEmpty() || !IsDetail(*detail.Object)
                || !CheckDetail(*entry.Object, *detail.Object))
                continue;
            // The detail's Grid is its master's detail model, and Row is its row there.
            TListed d = List(detail, *detailSource, fDatasetList.back().DetailGrid);
            d.Master = master;
            fDetailList.push_back(std::move(d));
        }
    }
    // Making the first row current fires currentRowChanged, which fills the lower grid and the
    // Detail page.
    if (CDDatasets->rowCount() > 0)
        DBDatasets->setCurrentIndex(CDDatasets->index(0, ColInclude));
}

TFQNEdData::TListed TFQNEdData::List(
    const TZORFormDataSet& entry, const IZORDataSet& source, QStandardItemModel* grid)
{
    QString alias;
    const bool include = FindDataset(entry.Name, alias);
    TListed listed { entry.Name, source.Fields(),
        GridModel(this, QStringLiteral("    FIELD   ALIAS"), QStringLiteral("FIELDS")), grid,
        grid->rowCount() };
    grid->appendRow(GridRow(include, alias, entry.Name));
    // For a set absent from the copy this is -1, so every field comes up unticked with its own
    // name.
    const int pos = DatasetPos(entry.Name);
    for (const TZORDataField& field : listed.Fields) {
        // This reuses alias as the out value for each field.
        const bool ticked = FindFieldName(pos, field.GetName(), alias);
        listed.FieldGrid->appendRow(GridRow(ticked, alias, field.GetName()));
    }
    return listed;
}

// The detail page follows the master current on the data page.
void TFQNEdData::ShowFields(int row)
{
    // A row of -1, as when the current index is cleared, empties all three dependent grids.
    const bool listed = row >= 0 && row < int(fDatasetList.size());
    fCurrentMaster = listed ? row : -1;
    DBFields->setModel(listed ? fDatasetList[size_t(row)].FieldGrid : nullptr);
    DBDetails->setModel(listed ? fDatasetList[size_t(row)].DetailGrid : nullptr);
    DBFieldsDetail->setModel(nullptr);
    if (!listed)
        return;
    SizeColumns(*DBFields);
    SizeColumns(*DBDetails);
    // setModel gives the view a new selection model, so the detail signal is connected again after
    // each swap.
    connect(DBDetails->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { ShowDetailFields(current.row()); });
    // Selecting the first detail fills the detail field grid through the connection above.
    if (DBDetails->model()->rowCount() > 0)
        DBDetails->setCurrentIndex(DBDetails->model()->index(0, ColInclude));
}

void TFQNEdData::ShowDetailFields(int row)
{
    for (const TListed& d : fDetailList) {
        // A detail is identified by its master and its row in that master's detail grid.
        if (d.Master == fCurrentMaster && d.Row == row) {
            DBFieldsDetail->setModel(d.FieldGrid);
            SizeColumns(*DBFieldsDetail);
            return;
        }
    }
    DBFieldsDetail->setModel(nullptr);
}

bool TFQNEdData::FindDataset(const QString& name, QString& alias) const
{
    const int pos = DatasetPos(name);
    const QString stored = pos < 0 ? QString() : fCloneDatasets[size_t(pos)].GetAlias();
    // An empty stored alias is shown as the name itself.
    alias = stored.isEmpty() ? name : stored;
    return pos >= 0;
}

int TFQNEdData::DatasetPos(const QString& name) const
{
    for (size_t i = 0; i < fCloneDatasets.size(); ++i) {
        if (fCloneDatasets[i].IsNamed(name))
            return int(i);
    }
    return -1;
}

bool TFQNEdData::FindFieldName(int pos, const QString& name, QString& alias) const
{
    // The alias defaults to the name for every false return and for a match with no stored alias.
    alias = name;
    if (pos < 0 || pos >= int(fCloneDatasets.size()))
        return false;
    const TZORDataset& entry = fCloneDatasets[size_t(pos)];
    for (const TZORDataField& field : entry.GetFields()) {
        // Field names match regardless of case.
        if (field.GetName().compare(name, Qt::CaseInsensitive) == 0) {
            if (!field.GetAlias().isEmpty())
                alias = field.GetAlias();
            return true;
        }
    }
    return false;
}

bool TFQNEdData::IsDetail(const QObject& dataSet)
{
    // A missing property gives an invalid QVariant, so only a non-empty MasterFields string marks
    // a detail.
    const QVariant master = dataSet.property("MasterFields");
    return master.isValid() && !master.toString().isEmpty();
}

bool TFQNEdData::CheckDetail(const QObject& master, const QObject& dataSet)
{
    // MasterSource is preferred and DataSource is the fallback; the link's DataSet property must
    // be the master object itself.
    QVariant link = dataSet.property("MasterSource");
    if (!link.isValid())
        link = dataSet.property("DataSource");
    const QObject* source = link.value<QObject*>();
    return source && source->property("DataSet").value<QObject*>() == &master;
}

TZORDataset TFQNEdData::ListedEntry(const TListed& listed, std::shared_ptr<const IZORDataSet> source) const
{
    TZORDataFields fields;
    // Row i of the grid stands for Fields[i], since List appended the rows in Fields order.
    for (int i = 0; i < listed.FieldGrid->rowCount(); ++i) {
        if (!Ticked(*listed.FieldGrid, i))
            continue;
        fields.push_back(listed.Fields[size_t(i)]);
        fields.back().SetAlias(StoredAlias(*listed.FieldGrid, i));
    }
    // Every entry built from the grids is of the Host kind.
    TZORDataset entry(listed.Name, TZORDatasetKind::Host, std::move(fields), std::move(source));
    entry.SetAlias(StoredAlias(*listed.Grid, listed.Row));
    return entry;
}

TZORDatasets TFQNEdData::GetDatasets() const
{
    // Masters come first, then details; placed and the listedAt results index into this combined
    // order.
    std::vector<const TListed*> all;
    for (const TListed& listed : fDatasetList)
        all.push_back(&listed);
    for (const TListed& listed : fDetailList)
        all.push_back(&listed);
    const auto listedAt = [&all](const TZORDataset& entry) {
        for (size_t i = 0; i < all.size(); ++i) {
            if (entry.IsNamed(all[i]->Name))
                return int(i);
        }
        return -1;
    };
    const auto ticked = [&all](size_t i) { return Ticked(*all[i]->Grid, all[i]->Row); };
    TZORDatasets result;
    std::vector<bool> placed(all.size(), false);
    // The copy's order is kept: unlisted entries pass through unchanged, listed ones are rebuilt
    // if ticked and dropped if not. For example, a copy [A, B] with A unticked, B not on the form
    // and a new C ticked gives [B, C].
    for (const TZORDataset& entry : fCloneDatasets) {
        const int i = listedAt(entry);
        if (i < 0)
            result.push_back(entry);
        else if (!placed[size_t(i)] && ticked(size_t(i)))
            result.push_back(ListedEntry(*all[size_t(i)], entry.GetSource()));
        // A listed set named twice in the copy is marked on its first occurrence, so it is emitted
        // at most once.
        if (i >= 0)
            placed[size_t(i)] = true;
    }
    // Ticked sets not yet in the copy are appended in list order with no source.
    for (size_t i = 0; i < all.size(); ++i) {
        if (!placed[i] && ticked(i))
            result.push_back(ListedEntry(*all[i], nullptr));
    }
    return result;
}
