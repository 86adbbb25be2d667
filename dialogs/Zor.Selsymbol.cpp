/*
 * Runs the symbol chooser. Ini collects each library file of a folder that the label agrees to
 * read, with the category list read from it, sorts the files by path and hands them to FillTree.
 * FillTree builds the category tree: each node keeps in FileRole the index of its file in
 * listCategories (or OwnSymbols) and in IdRole a number unique within one fill. Choosing a node
 * makes tvCategoryChange rebuild the slash-joined category path and load that file's symbols into
 * the viewer, whose pointer moves fill the three labels. OK accepts only when the viewer holds a
 * selection, which GetSelection passes on.
 */
#include "Zor.Selsymbol.h"

#include "Zor.DialogService.h"
#include "Zor.Forms.h"
#include "Zor.Viewlibrary.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Utils.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <array>

using zor::TAlphaColor;

namespace {

// Caption of the node for the label's own symbols; tvCategoryChange also passes it as the file
// when loading them.
QString CurDrawing()
{
    return TZORMsg::GetDialogsValue(QStringLiteral("CurDrawing"));
}

} // namespace

TfSelSymbol::TfSelSymbol(QWidget* parent)
    : QDialog(parent)
    , tvCategory(new QTreeWidget(this))
    , labName(new QLabel(this))
    , labUnits(new QLabel(this))
    , labNote(new QLabel(this))
    , ZORViewLibrary(new TZORViewLibrary(this))
{
    setObjectName(QStringLiteral("fSelSymbol"));
    tvCategory->setObjectName(QStringLiteral("tvCategory"));
    tvCategory->setHeaderHidden(true);
    tvCategory->setIndentation(19);
    labName->setObjectName(QStringLiteral("labName"));
    labUnits->setObjectName(QStringLiteral("labUnits"));
    labNote->setObjectName(QStringLiteral("labNote"));
    labName->setAlignment(Qt::AlignCenter);
    labName->setWordWrap(true);
    labUnits->setAlignment(Qt::AlignCenter);
    labNote->setWordWrap(true);
    ZORViewLibrary->setCursor(Qt::PointingHandCursor);
    ZORViewLibrary->SetColor(TAlphaColor { 0xFFD8D8D8 });
    ZORViewLibrary->SetSymbolWidth(120);
    ZORViewLibrary->SetSymbolHeight(100);
    // Each pointer move over the symbols refreshes the name, unit and note labels; the viewer
    // argument is not needed.
    ZORViewLibrary->OnChangePos = [this](TZORBaseViewLib&, const QString& name, const QString& note,
                                      TZORUnits unit) { ZORViewLibraryChangePos(name, note, unit); };

    QDialogButtonBox* buttons = zor::AddOkCancel(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // OK goes through butOKClick rather than accept, so the viewer's selection decides the result.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfSelSymbol::butOKClick);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("gridCategories"));
    panel->setFixedWidth(240);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(tvCategory, 0, 0, 1, 2);
    grid->addWidget(labName, 1, 0);
    grid->addWidget(labUnits, 1, 1);
    grid->addWidget(labNote, 2, 0, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 2);
    grid->setRowStretch(0, 1);
    // The panel keeps its fixed 240 pixels and the viewer, with stretch 1, takes all remaining
    // width.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(ZORViewLibrary, 1);
    resize(798, 511);

    // Only the new current item is used. While FillTree runs, fReading makes these calls do
    // nothing.
    connect(tvCategory, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* node) { tvCategoryChange(node); });
}

void TfSelSymbol::FillLanguage()
{
    setWindowTitle(zor::FormCaption(TZORMsg::GetDialogsValue(QStringLiteral("SymbolLib"))));
    zor::FillOkCancel(*this);
}

void TfSelSymbol::Ini(TZORLabelVCL& label, const QString& folder, const QString& lastCat)
{
    fLabel = &label;
    FillLanguage();
    // The viewer lays its grid out for the size it has when the symbols load.
    layout()->activate();
    // -2 matches no IdRole, since ids are OwnSymbols (-1) or counts from 1, so the first node
    // chosen after Ini always loads.
    fIndex = -2;
    ZORViewLibrary->SetQuindle(&label);
    listCategories.clear();
    const QDir dir(folder);
    // On a bad folder the error is shown and FillTree is not called, so the tree is not rebuilt.
    if (folder.isEmpty() || !dir.exists()) {
        zor::DialogService().Message(this, QMessageBox::Critical, windowTitle(),
            QStringLiteral("Incorrect path or search mask"), QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    for (const QFileInfo& file : dir.entryInfoList({ QStringLiteral("*.lyp") }, QDir::Files)) {
        const QString path = file.absoluteFilePath();
        // The category list is read before ReadSymFile decides whether the file is kept; a refused
        // file is dropped with its categories.
        const QString categories = TZORViewLibrary::GetCatList(path);
        if (label.ReadSymFile(path))
            listCategories.emplace_back(path, categories.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
    // Indices into listCategories are taken only after this sort, in FillTree, so every FileRole
    // points into the sorted list. The stable sort keeps discovery order among paths that differ
    // only in case.
    std::stable_sort(listCategories.begin(), listCategories.end(),
        [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    FillTree(lastCat);
}

// Every node but the own-symbols one gets the next counter value, so after FillTree resets the
// counter the ids run 1, 2, 3 in creation order.
QTreeWidgetItem* TfSelSymbol::AddNode(QTreeWidgetItem* parent, const QString& text, int file)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvCategory);
    node->setText(0, text);
    node->setData(0, FileRole, file);
    node->setData(0, IdRole, file == OwnSymbols ? OwnSymbols : ++fNodeCount);
    return node;
}

QTreeWidgetItem* TfSelSymbol::FindNode(const QString& text, int file) const
{
    // Walks nodes at every depth for one with the same text, without case, whose file has the same
    // path, without case. The own-symbols node is skipped because its FileRole is not an index.
    const QString& path = listCategories[size_t(file)].first;
    for (QTreeWidgetItemIterator it(tvCategory); *it; ++it) {
        const int at = (*it)->data(0, FileRole).toInt();
        if (at != OwnSymbols && (*it)->text(0).compare(text, Qt::CaseInsensitive) == 0
            && listCategories[size_t(at)].first.compare(path, Qt::CaseInsensitive) == 0)
            return *it;
    }
    return nullptr;
}

void TfSelSymbol::FillTree(const QString& lastCat)
{
    // Clearing and adding items emit currentItemChanged; fReading keeps those calls from loading
    // symbols half-way.
    fReading = true;
    tvCategory->clear();
    fNodeCount = 0;
    QTreeWidgetItem* remembered = nullptr;
    const auto isLast = [&lastCat](const QString& text) {
        return !lastCat.isEmpty() && text.compare(lastCat, Qt::CaseInsensitive) == 0;
    };
    // The own-symbols node comes first and only when the label holds symbols.
    if (fLabel && fLabel->GetSymbolsCount() > 0)
        AddNode(nullptr, CurDrawing(), OwnSymbols);
    for (int file = 0; file < int(listCategories.size()); ++file) {
        for (const QString& category : listCategories[size_t(file)].second) {
            // A category "Signs/Arrows" splits into "Signs", reused if already present for this
            // file, and "Arrows", always added below it.
            const QStringList pieces = category.split(QLatin1Char('/'));
            QTreeWidgetItem* node = FindNode(pieces.front(), file);
            if (!node) {
                node = AddNode(nullptr, pieces.front(), file);
                // A new top-level node counts for lastCat only when the category has a single
                // piece; deeper pieces are checked below, and the last match found wins.
                if (pieces.size() == 1 && isLast(pieces.front()))
                    remembered = node;
            }
            for (qsizetype p = 1; p < pieces.size(); ++p) {
                node = AddNode(node, pieces[p], file);
                if (isLast(pieces[p]))
                    remembered = node;
            }
        }
    }
    fReading = false;
    if (tvCategory->topLevelItemCount() > 0) {
        // Without a match the first top-level node is taken, which is the own-symbols node when
        // present.
        QTreeWidgetItem* chosen = remembered ? remembered : tvCategory->topLevelItem(0);
        tvCategory->setCurrentItem(chosen);
        // The direct call loads symbols even if setCurrentItem emitted nothing; if the signal
        // already loaded them, the equal fIndex makes this call return at once.
        tvCategoryChange(chosen);
    }
}

void TfSelSymbol::tvCategoryChange(QTreeWidgetItem* node)
{
    // Choosing the node already shown again does nothing.
    if (fReading || !node || node->data(0, IdRole).toInt() == fIndex)
        return;
    fIndex = node->data(0, IdRole).toInt();
    const int file = node->data(0, FileRole).toInt();
    if (file == OwnSymbols) {
        // Own symbols load every category ("*") of the current drawing; fLastFile and fLastCat
        // keep the last library choice untouched.
        ZORViewLibrary->LoadSymbols(CurDrawing(), QStringLiteral("*"));
        return;
    }
    fLastFile = listCategories[size_t(file)].first;
    fLastCat = node->text(0);
    QString path = node->text(0);
    // Prefixes each ancestor's text: node "Arrows" under "Signs" gives "Signs/Arrows", the form
    // used in the file's category list.
    for (QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        path = up->text(0) + QLatin1Char('/') + path;
    ZORViewLibrary->LoadSymbols(fLastFile, path);
}

void TfSelSymbol::ZORViewLibraryChangePos(const QString& name, const QString& note, TZORUnits unit)
{
    labName->setText(name);
    // An empty name means the pointer is on no symbol, so the unit and note are cleared too.
    labUnits->setText(name.isEmpty() ? QString() : zor::UnitSymbol(unit));
    labNote->setText(name.isEmpty() ? QString() : note);
}

void TfSelSymbol::butOKClick()
{
    // An id below 1 means no symbol is chosen, and OK then closes as a cancel.
    done(ZORViewLibrary->IdSelection() >= 1 ? QDialog::Accepted : QDialog::Rejected);
}

std::unique_ptr<TZORLibSymbol> TfSelSymbol::GetSelection() const
{
    return ZORViewLibrary->GetSelection();
}
