/*
 * Loads Designer-style .ui markup through QUiLoader, with only the built design plugin on its
 * path, and checks that the components and their properties come back. One form holds a label with
 * its data settings and a Views list naming an editor, an inspector and a preview, plus a symbol
 * viewer with its own settings. The fullest test draws a rectangle in the editor with simulated
 * mouse clicks and follows it into the inspector's rows and the preview's pixels. The last test
 * checks the names of the enumeration values, and that a form loads whether it gives those values
 * by name or by number.
 */
#include "DesignKit.h"
#include "dialogs/Zor.Preview.h"
#include "dialogs/Zor.Vcl.Component.h"
#include "dialogs/Zor.Viewlibrary.h"
#include "editor/Zor.Vcl.Editor.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "inspector/Zor.Inspector.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Act.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>
#include <QUiLoader>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using zor::TAct;
using zor::TAlphaColor;

namespace {

// A form as Designer saves it: the label first (its views come after it), then an editor, an
// inspector and a preview that show it.
constexpr char FormUi[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <property name="geometry"><rect><x>0</x><y>0</y><width>500</width><height>700</height></rect></property>
  <layout class="QVBoxLayout" name="layout">
   <item>
    <widget class="TZORLabelComponent" name="Label1">
     <property name="PaperName"><string>A5</string></property>
     <property name="ImageFolder"><string>/srv/images</string></property>
     <property name="DataSets"><string>[{"Name":"Products","Alias":"Goods","Fields":[{"Name":"Price","Alias":"","Type":4}]}]</string></property>
     <property name="Views"><stringlist><string>Editor1</string><string>Inspector1</string><string>Preview1</string></stringlist></property>
    </widget>
   </item>
   <item><widget class="TZOREditor" name="Editor1"/></item>
   <item>
    <widget class="TZORInspector" name="Inspector1">
     <property name="Options"><number>5</number></property>
     <property name="InspectPropBase"><number>127</number></property>
     <property name="TitleColor"><color><red>255</red><green>0</green><blue>0</blue></color></property>
    </widget>
   </item>
   <item><widget class="TZORPreview" name="Preview1"/></item>
   <item>
    <widget class="TZORViewLibrary" name="Viewer1">
     <property name="BorderStyle"><bool>false</bool></property>
     <property name="SymbolWidth"><number>60</number></property>
     <property name="FrameColor"><color><red>0</red><green>128</green><blue>0</blue></color></property>
    </widget>
   </item>
  </layout>
 </widget>
</ui>
)";

// On a load failure this records a non-fatal failure and returns null; callers assert before use.
std::unique_ptr<QWidget> LoadForm()
{
    QUiLoader loader;
    // Drops the default plugin directories so the components can come only from the plugin built
    // for these tests.
    loader.clearPluginPaths();
    loader.addPluginPath(QFileInfo(zor::test::DesignPluginFile()).absolutePath());
    // Copies the markup into a byte array that the QBuffer reads in place.
    QByteArray text(FormUi);
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    EXPECT_NE(form, nullptr) << loader.errorString().toStdString();
    return form;
}

// The settings a form gives the inspector and the symbol viewer reach them through their
// published properties.
TEST(UiForm, TheViewsTakeTheirSettingsFromTheForm)
{
    const std::unique_ptr<QWidget> form = LoadForm();
    ASSERT_NE(form, nullptr);
    auto* inspector = form->findChild<TZORInspector*>(QStringLiteral("Inspector1"));
    auto* viewer = form->findChild<TZORViewLibrary*>(QStringLiteral("Viewer1"));
    ASSERT_TRUE(inspector && viewer);
    EXPECT_EQ(inspector->GetOptions(), 5);
    EXPECT_EQ(inspector->GetInspectPropBase(), 127u);
    EXPECT_EQ(inspector->TitleColor, QColor(Qt::red));
    // The form's BorderStyle of false reads back through GetBorder.
    EXPECT_FALSE(viewer->GetBorder());
    EXPECT_EQ(viewer->GetSymbolWidth(), 60);
    // The form's colour of red 0, green 128 and blue 0 with full alpha packs as 0xFF008000.
    EXPECT_EQ(zor::Ord(viewer->GetFrameColor()), 0xFF008000u);
}

// QUiLoader knows the components through the plugin.
TEST(UiForm, TheLoaderKnowsTheComponents)
{
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QFileInfo(zor::test::DesignPluginFile()).absolutePath());
    // The same six class names the plugin lists as its components.
    const QStringList known = loader.availableWidgets();
    for (const char* name : { "TZORLabelComponent", "TZOREditor", "TZORInspector", "TZORPreview",
             "TZORViewLibrary", "TZORSpinEditFloat" })
        EXPECT_TRUE(known.contains(QString::fromLatin1(name))) << name;
}

// The red pixels a view shows.
int RedCount(QWidget& view)
{
    // Converted so that pixelColor reads a known 32-bit format, whatever format grab returns.
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // A strong red means red above 200 and green and blue below 60; the bool adds 0 or 1.
            count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    return count;
}

// The form comes back with the label's settings, the label hidden and the views linked to it
// once the form is built: a box drawn in the editor shows in the inspector and the preview.
TEST(UiForm, AFormWithTheLabelAndItsViewsLoadsAndWorks)
{
    // The current tool is global, so it is reset at both ends: no tool left by an earlier test is
    // in effect, and none is left for later tests.
    TAct::Reset();
    const std::unique_ptr<QWidget> form = LoadForm();
    ASSERT_NE(form, nullptr);
    auto* component = form->findChild<TZORLabelComponent*>(QStringLiteral("Label1"));
    auto* editor = form->findChild<TZOREditor*>(QStringLiteral("Editor1"));
    auto* inspector = form->findChild<TZORInspector*>(QStringLiteral("Inspector1"));
    auto* preview = form->findChild<TZORPreview*>(QStringLiteral("Preview1"));
    ASSERT_TRUE(component && editor && inspector && preview);
    TZORLabelVCL& label = component->Label();
    EXPECT_EQ(label.Measure().GetPaperName(), QStringLiteral("A5"));
    // Sizes are in thousandths of a millimetre, as the at helper below shows by scaling
    // millimetres by 1000. So 148000 is 148 mm, the A5 width.
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperWidth), 148000);
    EXPECT_EQ(label.GetImageFolder(), QStringLiteral("/srv/images"));
    ASSERT_EQ(label.Data().Datasets().size(), 1u);
    EXPECT_EQ(label.Data().Datasets()[0].GetAlias(), QStringLiteral("Goods"));
    // Type 4 in the form's DataSets JSON reads back as Float.
    EXPECT_EQ(label.Data().Datasets()[0].GetFields()[0].GetType(), TZORFieldType::Float);

    form->show();
    QCoreApplication::processEvents();
    // Hidden on the running form, yet once events have run, each view named in Views holds this
    // label.
    EXPECT_FALSE(component->isVisible());
    EXPECT_EQ(editor->GetLabel(), &label);
    EXPECT_EQ(inspector->GetLabel(), &label);
    EXPECT_EQ(preview->GetLabel(), &label);
    // Nothing is selected yet, so the inspector has no rows, and nothing red has been drawn.
    EXPECT_EQ(inspector->RowCount(), 0);
    EXPECT_EQ(RedCount(*preview->viewport()), 0);

    // Fixes the pixel scale so the screen points from at() do not depend on the display.
    editor->SetDPIOverride(96);
    // The editor draws on the label: one large enough for the box.
    label.Measure().SetWidth(150000);
    label.Measure().SetHeight(100000);
    // Notify follows each change so the editor takes up the new paper size and then the rectangle
    // tool.
    label.Notify(TZRChange::PaperSize);
    TAct::SetCurAction(zor::acRectangle);
    label.Notify(TZRChange::Tool);
    TZOREditorGeometry& g = editor->Surface().G;
    const auto at
        = [&](int64_t xmm, int64_t ymm) { return QPoint(g.ScreenMMX(xmm * 1000), g.ScreenMMY(ymm * 1000)); };
    // The first click starts the rectangle, the move drags it and the second click ends it at the
    // far corner. This must give one item, read back at index 1 and selected.
    QTest::mouseClick(&editor->Surface(), Qt::LeftButton, Qt::NoModifier, at(10, 10));
    QTest::mouseMove(&editor->Surface(), at(60, 40));
    QTest::mouseClick(&editor->Surface(), Qt::LeftButton, Qt::NoModifier, at(100, 80));
    ASSERT_EQ(label.GetItemsCount(), 1);
    auto* box = dynamic_cast<TZORRectangle*>(label.GetItem(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(label.Select(), box);
    QCoreApplication::processEvents();
    // Once the queued events run, the selected box gives the inspector rows.
    EXPECT_GT(inspector->RowCount(), 0);

    box->SetFilled(true);
    box->SetBackColor(TAlphaColor { 0xFFFF0000u });
    // 0xFFFF0000 is opaque red. After Refresh and the event loop, the preview must show more than
    // 100 strong-red pixels.
    label.Refresh();
    QCoreApplication::processEvents();
    EXPECT_GT(RedCount(*preview->viewport()), 100);
    TAct::Reset();
}

// The label's units and editor mode are enumerations whose values Designer lists by name; a form
// that names them reads them back.
TEST(UiForm, UnitsAndEditorModeAreListedByName)
{
    const struct {
        const char* property;
        QStringList keys;
    } cases[] = {
        { "Units",
            { QStringLiteral("Millimetre"), QStringLiteral("Inch"), QStringLiteral("Centimetre"),
                QStringLiteral("Decimetre"), QStringLiteral("Metre"), QStringLiteral("Foot"),
                QStringLiteral("Yard") } },
        { "EditorMode",
            { QStringLiteral("Labels"), QStringLiteral("Drawing"), QStringLiteral("TechnicalDrawing") } },
    };
    // The component and the label class must both publish the same keys in the same order.
    for (const QMetaObject* meta : { &TZORLabelComponent::staticMetaObject, &TZORLabelVCL::staticMetaObject })
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(meta->className()) + "." + c.property);
            // indexOfProperty gives -1 for a missing name, which yields an invalid property and
            // fails the isEnumType assertion.
            const QMetaProperty property = meta->property(meta->indexOfProperty(c.property));
            ASSERT_TRUE(property.isEnumType());
            QStringList keys;
            for (int i = 0; i < property.enumerator().keyCount(); ++i)
                keys << QString::fromLatin1(property.enumerator().key(i));
            EXPECT_EQ(keys, c.keys);
        }

    // Designer writes an enumeration's value by its scope and name; a form of numbers, from before
    // they were enumerations, still reads.
    for (const char* values : { "<enum>zor::Inch</enum>|<enum>zor::TechnicalDrawing</enum>",
             "<number>1</number>|<number>2</number>" }) {
        SCOPED_TRACE(values);
        // The part before the bar is the Units value and the part after it is the EditorMode
        // value.
        const QList<QByteArray> value = QByteArray(values).split('|');
        QByteArray ui = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <widget class="TZORLabelComponent" name="Label1">
   <property name="Units">%1</property>
   <property name="EditorMode">%2</property>
  </widget>
 </widget>
</ui>
)";
        // replace edits ui in place, so both placeholders are filled before loading.
        ui.replace("%1", value[0]).replace("%2", value[1]);
        QUiLoader loader;
        loader.clearPluginPaths();
        loader.addPluginPath(QFileInfo(zor::test::DesignPluginFile()).absolutePath());
        QBuffer text(&ui);
        text.open(QIODevice::ReadOnly);
        const std::unique_ptr<QWidget> form(loader.load(&text));
        ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
        auto* label = form->findChild<TZORLabelComponent*>(QStringLiteral("Label1"));
        ASSERT_NE(label, nullptr);
        // Both forms must give these values, so the numbers 1 and 2 must read as Inch and
        // TechnicalDrawing.
        EXPECT_EQ(label->GetUnits(), TZORUnits::Inch);
        EXPECT_EQ(label->GetEditorMode(), TZOREditorMode::TechnicalDrawing);
    }
}

} // namespace
