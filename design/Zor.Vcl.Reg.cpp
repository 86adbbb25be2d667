/*
 * Lists the widgets the Designer plugin offers, each as a record of class name, header, tooltip,
 * factory, default size, custom XML and an optional start-up hook. Control fills the record for a
 * widget built the same way in Designer and at run time. LabelComponent replaces the factory so
 * the component learns whether it runs in Designer, gives its DataJson and DataSets properties a
 * multiline text editor, and registers the task menu factory when Designer starts the plugin.
 * Register returns the label component first, then the other five controls.
 */
#include "Zor.Vcl.Reg.h"

#include "Zor.LabelTaskMenu.h"
#include "dialogs/Zor.Preview.h"
#include "dialogs/Zor.Spinfloat.h"
#include "dialogs/Zor.Vcl.Component.h"
#include "dialogs/Zor.Viewlibrary.h"
#include "editor/Zor.Vcl.Editor.h"
#include "inspector/Zor.Inspector.h"

#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>

namespace {

// The size a view asks for; none for a control sized by its content.
template <class W> QSize DefaultSizeOf()
{
    // The requires expression checks at compile time for a static DefaultSize, so classes without
    // one still compile.
    if constexpr (requires { W::DefaultSize; })
        return W::DefaultSize;
    else
        return {};
}

// A control that is the same in Designer and at run time.
template <class W>
TZORComponentRecord Control(const char* className, const char* includeFile, const char* toolTip)
{
    // Plain controls ignore the design flag and get no custom XML and no start-up hook.
    return { QString::fromLatin1(className), QString::fromLatin1(includeFile), QString::fromLatin1(toolTip),
        [](QWidget* parent, bool) -> QWidget* { return new W(parent); }, DefaultSizeOf<W>(), QString(), {} };
}

TZORComponentRecord LabelComponent()
{
    TZORComponentRecord record = Control<TZORLabelComponent>(
        "TZORLabelComponent", "dialogs/Zor.Vcl.Component.h", "The label the form's views show");
    // Replaces Control's factory so the component is told whether it is being made inside
    // Designer.
    record.Create = [](QWidget* parent, bool design) -> QWidget* {
        auto* component = new TZORLabelComponent(parent);
        component->SetDesignMode(design);
        return component;
    };
    // notr keeps both texts out of translation, and multiline gives them a text editor instead of
    // a single line.
    record.CustomWidgetXml = QStringLiteral(
        "<customwidgets><customwidget><class>TZORLabelComponent</class><propertyspecifications>"
        "<stringpropertyspecification name=\"DataJson\" notr=\"true\" type=\"multiline\"/>"
        "<stringpropertyspecification name=\"DataSets\" notr=\"true\" type=\"multiline\"/>"
        "</propertyspecifications></customwidget></customwidgets>");
    record.Initialize = [](QDesignerFormEditorInterface& core) {
        QExtensionManager* manager = core.extensionManager();
        // The factory is parented to the manager and answers only for the task-menu interface.
        manager->registerExtensions(
            new TZORLabelTaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
    };
    return record;
}

} // namespace

namespace zor {

std::vector<TZORComponentRecord> Register()
{
    return {
        LabelComponent(),
        Control<TZOREditor>("TZOREditor", "editor/Zor.Vcl.Editor.h", "The label editor"),
        Control<TZORInspector>("TZORInspector", "inspector/Zor.Inspector.h", "The property inspector"),
        Control<TZORPreview>("TZORPreview", "dialogs/Zor.Preview.h", "The label's preview"),
        Control<TZORViewLibrary>("TZORViewLibrary", "dialogs/Zor.Viewlibrary.h", "The symbol library viewer"),
        Control<TZORSpinEditFloat>("TZORSpinEditFloat", "dialogs/Zor.Spinfloat.h", "A decimal spin edit"),
    };
}

} // namespace zor
