/*
 * Gives Designer a context menu for the label component in place of property editors. The
 * constructor makes one action for each string property the label class declares itself, plus the
 * JSON, paper and data-settings actions; each action calls its editor only while the component
 * still exists. Each editor opens its dialog through the dialog service and, when it is accepted
 * with a usable result, passes the value to Write, which goes through the form window's cursor or,
 * outside a form, sets the property directly. The factory makes such a menu only for label
 * components and only for the task-menu interface.
 */
#include "Zor.LabelTaskMenu.h"

#include "dialogs/Zor.DialogService.h"
#include "dialogs/Zor.Eddata.h"
#include "dialogs/Zor.Edjson.h"
#include "dialogs/Zor.Forms.h"
#include "dialogs/Zor.Vcl.Component.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Measure.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMetaProperty>
#include <QVBoxLayout>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QExtensionManager>

TZORLabelTaskMenu::TZORLabelTaskMenu(TZORLabelComponent* component, QObject* parent)
    : QObject(parent)
    , fComponent(component)
{
    // The label's own text properties are all folders and files; the flattened ones of its
    // data and measure have their own editors below.
    const QMetaObject& label = TZORLabelVCL::staticMetaObject;
    // Starting at propertyOffset skips the properties inherited from the base classes, such as
    // objectName.
    for (int i = label.propertyOffset(); i < label.propertyCount(); ++i) {
        const QMetaProperty property = label.property(i);
        if (property.metaType().id() != QMetaType::QString)
            continue;
        const QString name = QString::fromLatin1(property.name());
        // A property P gives the action "actFolderP" with the text "P..." and P as the argument
        // EditFolder receives.
        AddAction(QStringLiteral("actFolder") + name, name + QStringLiteral("..."),
            &TZORLabelTaskMenu::EditFolder, name);
    }
    AddAction(QStringLiteral("actJson"), QStringLiteral("DataJson..."), &TZORLabelTaskMenu::EditJson);
    AddAction(QStringLiteral("actPaper"), QStringLiteral("PaperName..."), &TZORLabelTaskMenu::EditPaper);
    AddAction(
        QStringLiteral("actDataSettings"), QStringLiteral("DATA SETTINGS"), &TZORLabelTaskMenu::EditData);
}

QAction* TZORLabelTaskMenu::AddAction(const QString& name, const QString& text,
    void (TZORLabelTaskMenu::*run)(const QString&), const QString& argument)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    // The lambda holds the member pointer and the argument by value; fComponent is a QPointer, so
    // after the component is deleted a click does nothing.
    connect(action, &QAction::triggered, this, [this, run, argument] {
        if (fComponent)
            (this->*run)(argument);
    });
    fActions << action;
    return action;
}

void TZORLabelTaskMenu::Write(const char* property, const QVariant& value)
{
    // Without a form window there is no cursor, and the change is made directly without an undo
    // entry.
    if (QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(fComponent))
        form->cursor()->setWidgetProperty(fComponent, QString::fromLatin1(property), value);
    else
        fComponent->setProperty(property, value);
}

void TZORLabelTaskMenu::EditFolder(const QString& property)
{
    const QByteArray name = property.toLatin1();
    // The picker starts at the folder the property holds now.
    const QString folder
        = zor::DialogService().ExistingDirectory(fComponent, property, fComponent->property(name).toString());
    // An empty result is a cancelled picker and leaves the property as it was.
    if (!folder.isEmpty())
        Write(name.constData(), folder);
}

void TZORLabelTaskMenu::EditJson(const QString&)
{
    TfJsonData form(fComponent);
    form.IniDialog(fComponent->GetDataJson());
    if (zor::DialogService().Exec(form) != QDialog::Accepted)
        return;
    // The data takes only arrays of records; anything else would be dropped without a word.
    QString error;
    // A throwaway TZORData only checks the text; the component's own data changes only through
    // Write.
    if (TZORData().SetJson(form.GetJson(), &error))
        Write("DataJson", form.GetJson());
    else
        zor::ShowWarning(fComponent, QStringLiteral("DataJson"), error);
}

void TZORLabelTaskMenu::EditPaper(const QString&)
{
    TfPaperList form(fComponent);
    form.Ini(fComponent->GetPaperName());
    // Accepting with no paper chosen writes nothing.
    if (zor::DialogService().Exec(form) == QDialog::Accepted && !form.GetPaper().isEmpty())
        Write("PaperName", form.GetPaper());
}

void TZORLabelTaskMenu::EditData(const QString&)
{
    QDesignerFormWindowInterface* window = QDesignerFormWindowInterface::findFormWindow(fComponent);
    // In Designer the data sets are looked up on the form's main container, at run time on the
    // component's window; with neither, the dialog gets an empty list.
    const QObject* form = window ? window->mainContainer() : fComponent->window();
    TFQNEdData dialog(fComponent);
    dialog.IniDialog(&fComponent->Label());
    dialog.FillDataInfo(form ? zor::FormDataSets(*form) : TZORFormDataSets {});
    // The chosen sets go back as text through Write, not into the label that IniDialog was given.
    if (zor::DialogService().Exec(dialog) == QDialog::Accepted)
        Write("DataSets", TZORLabelComponent::DataSetsText(dialog.GetDatasets()));
}

TZORLabelTaskMenuFactory::TZORLabelTaskMenuFactory(QExtensionManager* parent)
    : QExtensionFactory(parent)
{
}

QObject* TZORLabelTaskMenuFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    auto* component = qobject_cast<TZORLabelComponent*>(object);
    // Returning null for other objects or interfaces lets Designer ask its other factories.
    if (!component || iid != Q_TYPEID(QDesignerTaskMenuExtension))
        return nullptr;
    return new TZORLabelTaskMenu(component, parent);
}

TfPaperList::TfPaperList(QWidget* parent)
    : QDialog(parent)
    , lbPapers(zor::Named(new QListWidget(this), "lbPapers"))
{
    setObjectName(QStringLiteral("TfPaperList"));
    setWindowTitle(zor::FormCaption(zor::Prop("PaperName")));
    // Sorting is on before any item is added, so Ini's list comes out sorted by name.
    lbPapers->setSortingEnabled(true);
    QDialogButtonBox* buttons = zor::AddOkCancel(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // A double click chooses the paper as OK does.
    connect(lbPapers, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbPapers);
    layout->addWidget(buttons);
}

void TfPaperList::Ini(const QString& current)
{
    zor::FillOkCancel(*this);
    // Clearing first keeps a second Ini from listing each paper twice.
    lbPapers->clear();
    for (const TZORPaper& paper : ZOrPapers)
        lbPapers->addItem(QString::fromLatin1(paper.name));
    const QList<QListWidgetItem*> found = lbPapers->findItems(current, Qt::MatchExactly);
    // With no exact match nothing is current, so GetPaper returns empty.
    lbPapers->setCurrentItem(found.isEmpty() ? nullptr : found.first());
}

QString TfPaperList::GetPaper() const
{
    const QListWidgetItem* item = lbPapers->currentItem();
    return item ? item->text() : QString();
}
