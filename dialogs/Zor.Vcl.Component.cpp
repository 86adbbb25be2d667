/*
 * Implements the form-held label component. The widget owns a TZORLabelVCL and forwards each
 * property getter and setter to it, or to its data and measure. It links the views that Views
 * names once the form's building hands control back to the event loop. SetViews queues at most one
 * link at a time through fLinkQueued, which LinkViews clears. Design mode shows the tile and never
 * queues a link. DataSets goes through a temporary TZORData, so the text has the same "Datasets"
 * array form the data itself writes.
 */
#include "Zor.Vcl.Component.h"

#include "Zor.LabelDialogs.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Json.h"

#include <QMetaObject>
#include <QPainter>

using zor::TJsonArray;
using zor::TJsonObject;

TZORLabelComponent::TZORLabelComponent(QWidget* parent)
    : QWidget(parent)
    , fLabel(new TZORLabelVCL(this))
{
    zor::InstallLabelDialogs();
    // A component, not a control: nothing of it shows on the running form.
    hide();
}

void TZORLabelComponent::SetDesignMode(bool design)
{
    fDesign = design;
    // The component is visible only in design mode. Leaving design mode queues no link, so views
    // named while in it are linked only by a later SetViews or LinkViews.
    setVisible(design);
}

int TZORLabelComponent::LinkViews()
{
    // Cleared first, so a SetViews made during or after this call queues a new link instead of
    // being swallowed.
    fLinkQueued = false;
    int linked = 0;
    // findChild searches recursively under the top-level window, so a view anywhere on the form is
    // found, not only a sibling.
    QWidget* form = window();
    for (const QString& name : fViews) {
        // findChild with an empty name matches any widget, so empty names are skipped. setProperty
        // answers true only for a declared Quindle property that takes the value. Otherwise Qt
        // adds a dynamic property and answers false, and the view is not counted.
        QWidget* view = name.isEmpty() ? nullptr : form->findChild<QWidget*>(name);
        if (view && view->setProperty("Quindle", QVariant::fromValue(fLabel)))
            ++linked;
    }
    return linked;
}

void TZORLabelComponent::SetViews(const QStringList& names)
{
    fViews = names;
    // The views of a form being built may not exist yet: link when its building has ended.
    if (fDesign || fLinkQueued)
        return;
    // Several SetViews calls while a link is pending share it. The queued call reads fViews when
    // it runs, so it links the latest list.
    fLinkQueued = true;
    // The lambda runs from the event loop after the current work, for example after setupUi has
    // made the remaining widgets. Bound to this as context, it is dropped if the component is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { LinkViews(); }, Qt::QueuedConnection);
}

TZORUnits TZORLabelComponent::GetUnits() const
{
    return fLabel->GetUnits();
}
void TZORLabelComponent::SetUnits(TZORUnits units)
{
    fLabel->SetUnits(units);
}
bool TZORLabelComponent::GetLayerZOrder() const
{
    return fLabel->GetLayerZOrder();
}
void TZORLabelComponent::SetLayerZOrder(bool on)
{
    fLabel->SetLayerZOrder(on);
}
QString TZORLabelComponent::GetLanguageFileName() const
{
    return fLabel->GetLanguageFileName();
}
void TZORLabelComponent::SetLanguageFileName(const QString& fileName)
{
    fLabel->SetLngFileName(fileName);
}
bool TZORLabelComponent::GetEditable() const
{
    return fLabel->GetEditable();
}
void TZORLabelComponent::SetEditable(bool on)
{
    fLabel->SetEditable(on);
}
QString TZORLabelComponent::GetImageFolder() const
{
    return fLabel->GetImageFolder();
}
void TZORLabelComponent::SetImageFolder(const QString& folder)
{
    fLabel->SetImageFolder(folder);
}
QString TZORLabelComponent::GetOpenImgFolder() const
{
    return fLabel->GetOpenImgFolder();
}
void TZORLabelComponent::SetOpenImgFolder(const QString& folder)
{
    fLabel->SetOpenImgFolder(folder);
}
QString TZORLabelComponent::GetLibraryFolder() const
{
    return fLabel->GetLibraryFolder();
}
void TZORLabelComponent::SetLibraryFolder(const QString& folder)
{
    fLabel->SetLibraryFolder(folder);
}
TZOREditorMode TZORLabelComponent::GetEditorMode() const
{
    // The label keeps the editor mode as its ordinal, which is cast back here.
    return TZOREditorMode(fLabel->GetEditorMode());
}
void TZORLabelComponent::SetEditorMode(TZOREditorMode mode)
{
    fLabel->SetEditorMode(zor::Ord(mode));
}
QString TZORLabelComponent::GetDataJson() const
{
    return fLabel->Data().GetJson();
}
void TZORLabelComponent::SetDataJson(const QString& text)
{
    fLabel->Data().SetJson(text);
}
QString TZORLabelComponent::GetPaperName() const
{
    return fLabel->Measure().GetPaperName();
}
void TZORLabelComponent::SetPaperName(const QString& name)
{
    fLabel->Measure().SetPaperName(name);
}

QString TZORLabelComponent::GetDataSets() const
{
    return DataSetsText(fLabel->Data().Datasets());
}

QString TZORLabelComponent::DataSetsText(const TZORDatasets& sets)
{
    // The sets go into a blank TZORData so that WriteJson writes only them. Only the "Datasets"
    // member of that output is returned.
    TZORData data;
    data.Datasets() = sets;
    TJsonObject form;
    data.WriteJson(form);
    return form.A("Datasets").ToJSON(true);
}

void TZORLabelComponent::SetDataSets(const QString& json)
{
    // Parsed into a separate TZORData first, so a parse or read failure throws before the label's
    // own sets are touched.
    TZORData read;
    try {
        TJsonObject data;
        // The array is wrapped as the "Datasets" member of an object, the shape that ReadJson
        // reads, mirroring DataSetsText.
        data.SetA("Datasets", TJsonArray::Parse(json));
        read.ReadJson(data);
    } catch (const std::exception&) {
        // A property read from a form: a text that does not read leaves the bindings as they were.
        return;
    }
    TZORDatasets& sets = fLabel->Data().Datasets();
    TZORDatasets bound;
    // Every entry becomes a Host set with the name, fields and alias it was read with; any other
    // kind in the text is dropped. The source is kept only when the label already binds a Host set
    // of that name. A new name, or an old set of another kind, gets a null source.
    for (const TZORDataset& entry : read.Datasets()) {
        const TZORDataset* before = fLabel->Data().GetDataset(entry.GetName());
        bound.emplace_back(entry.GetName(), TZORDatasetKind::Host, entry.GetFields(),
            before && before->GetKind() == TZORDatasetKind::Host ? before->GetSource() : nullptr);
        bound.back().SetAlias(entry.GetAlias());
    }
    // Replaced in one move after the loop, so every lookup above sees the bindings as they were.
    // Sets the text does not name are gone.
    sets = std::move(bound);
}

QSize TZORLabelComponent::sizeHint() const
{
    return { 32, 32 };
}

void TZORLabelComponent::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Shrunk by one pixel so the right and bottom edges of the outline fall inside the widget.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    p.fillRect(box, palette().base());
    p.setPen(palette().text().color());
    p.drawRect(box);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("Q"));
}
