/*
 * Tests the label component's Designer task menu. The label is placed on a TFakeFormWindow, its
 * QDesignerTaskMenuExtension is looked up through the design core's extension manager, and its
 * actions are triggered by object name. Dialogs are answered by TScriptedDialogs, either with a
 * file answer or with callbacks that fill a dialog's widgets and press a button or return
 * Rejected. Each case then checks the label's properties and the fake window's history: one
 * undoable step when a value is accepted, none when it is refused or cancelled.
 */
#include "DesignKit.h"
#include "FakeFormWindow.h"
#include "dialogs/Zor.Vcl.Component.h"
#include "kit/Dialogs.h"
#include "label/Zor.Vcl.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>

#include <gtest/gtest.h>

#include <functional>

namespace {

using zor::test::TFakeFormWindow;
using zor::test::TScriptedDialogs;

// A label placed on a form that Designer edits, with its task menu.
struct TDesigned {
    // Declared first so the form exists before the constructor parents the label to it; members
    // are built in declaration order.
    TFakeFormWindow Designer;
    TZORLabelComponent* Label = nullptr;
    QDesignerTaskMenuExtension* Menu = nullptr;

    TDesigned()
    {
        zor::test::TDesignCore& core = zor::test::DesignCore();
        QWidget* widget
            = zor::test::DesignComponent(QStringLiteral("TZORLabelComponent"))->createWidget(Designer.Form());
        Label = qobject_cast<TZORLabelComponent*>(widget);
        // Null when no task-menu extension is registered for the widget; the first test asserts it
        // is not null.
        Menu = qt_extension<QDesignerTaskMenuExtension*>(core.extensionManager(), widget);
    }
    QStringList ActionNames() const
    {
        QStringList names;
        for (const QAction* action : Menu->taskActions())
            names << action->objectName();
        return names;
    }
    // Triggers the first action whose object name matches. A missing name is a non-fatal failure,
    // so the test goes on to its property checks.
    void Trigger(const QString& name) const
    {
        for (QAction* action : Menu->taskActions()) {
            if (action->objectName() == name)
                return action->trigger();
        }
        ADD_FAILURE() << "no action " << name.toStdString();
    }
};

// The label's text properties each get a folder picker; the data's JSON and the paper name get
// their own editors, and the data sets the data-binding dialog. Nothing else.
TEST(LabelTaskMenu, OffersAnEditorForEachOfItsSettings)
{
    TDesigned designed;
    ASSERT_NE(designed.Menu, nullptr);
    EXPECT_EQ(designed.ActionNames(),
        (QStringList { "actFolderLanguageFileName", "actFolderImageFolder", "actFolderOpenImgFolder",
            "actFolderLibraryFolder", "actJson", "actPaper", "actDataSettings" }));
    // The data-binding action comes last and carries this exact text.
    EXPECT_EQ(designed.Menu->taskActions().last()->text(), QStringLiteral("DATA SETTINGS"));
    EXPECT_EQ(designed.Menu->preferredEditAction(), nullptr);
}

int TypeJson(QDialog& d)
{
    // This text is typed with spaces, but the row using this answer expects the compact
    // {"Items":[{"A":1}]}, so the stored JSON is not the raw typed text.
    d.findChild<QPlainTextEdit*>(QStringLiteral("MemJson"))
        ->setPlainText(QStringLiteral("{\"Items\": [{\"A\": 1}]}"));
    return TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
}

int ChooseA5(QDialog& d)
{
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Paper name")); // the catalogue's text, not its key
    auto* papers = d.findChild<QListWidget*>(QStringLiteral("lbPapers"));
    // 27 paper names with A0 first, because the list is sorted by name; A5 is then picked by exact
    // match.
    EXPECT_EQ(papers->count(), 27);
    EXPECT_EQ(papers->item(0)->text(), QStringLiteral("A0")); // sorted by name
    papers->setCurrentItem(papers->findItems(QStringLiteral("A5"), Qt::MatchExactly).first());
    return TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
}

int TickProducts(QDialog& d)
{
    auto* sets
        = qobject_cast<QStandardItemModel*>(d.findChild<QTableView*>(QStringLiteral("DBDatasets"))->model());
    // Row 0 is the Products set that the test adds. Field row 1 is Price, the second of the fields
    // created, and the expected DataSets JSON holds only Price, with an empty alias and type 0.
    sets->item(0, 0)->setCheckState(Qt::Checked);
    auto* fields
        = qobject_cast<QStandardItemModel*>(d.findChild<QTableView*>(QStringLiteral("DBFields"))->model());
    fields->item(1, 0)->setCheckState(Qt::Checked);
    return TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
}

// Each action, answered through the dialog service, sets its property through the form
// window's cursor: one step of Designer's history, which the undo takes back.
TEST(LabelTaskMenu, EachActionSetsItsPropertyAsOneUndoableStep)
{
    const struct {
        const char* action;
        std::function<void(TScriptedDialogs&)> answer;
        const char* property;
        QString expected;
    } table[] = {
        { "actFolderLanguageFileName", [](TScriptedDialogs& d) { d.AnswerFile("/srv/lang"); },
            "LanguageFileName", "/srv/lang" },
        { "actFolderImageFolder", [](TScriptedDialogs& d) { d.AnswerFile("/srv/images"); }, "ImageFolder",
            "/srv/images" },
        { "actFolderOpenImgFolder", [](TScriptedDialogs& d) { d.AnswerFile("/srv/pictures"); },
            "OpenImgFolder", "/srv/pictures" },
        { "actFolderLibraryFolder", [](TScriptedDialogs& d) { d.AnswerFile("/srv/symbols"); },
            "LibraryFolder", "/srv/symbols" },
        { "actJson", [](TScriptedDialogs& d) { d.AnswerDialog(TypeJson); }, "DataJson",
            R"({"Items":[{"A":1}]})" },
        { "actPaper", [](TScriptedDialogs& d) { d.AnswerDialog(ChooseA5); }, "PaperName", "A5" },
        { "actDataSettings", [](TScriptedDialogs& d) { d.AnswerDialog(TickProducts); }, "DataSets",
            R"([{"Name":"Products","Alias":"","Fields":[{"Name":"Price","Alias":"","Type":0}]}])" },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.action);
        // A fresh label and history for each row, so the count of 1 below comes from this row's
        // action alone.
        TDesigned designed;
        // Parented to the form, which owns it, so the data-binding dialog has a Products set with
        // Code and Price to list.
        new zor::test::TFormDataSet(
            designed.Designer.Form(), QStringLiteral("Products"), { "Code", "Price" });
        const QVariant before = designed.Label->property(row.property);
        {
            // The script lives only for the trigger; its scope closes before the checks.
            TScriptedDialogs dialogs;
            row.answer(dialogs);
            designed.Trigger(QString::fromLatin1(row.action));
        }
        EXPECT_EQ(designed.Label->property(row.property).toString(), row.expected);
        EXPECT_EQ(designed.Designer.History().count(), 1);
        EXPECT_TRUE(designed.Designer.isDirty());
        // Undo writes back the value read when the command was built, so the property must equal
        // before again.
        designed.Designer.History().undo();
        EXPECT_EQ(designed.Label->property(row.property), before);
    }
}

// JSON the data cannot take is reported and changes nothing.
TEST(LabelTaskMenu, JsonTheDataRefusesIsReported)
{
    TDesigned designed;
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerDialog([](QDialog& d) {
            d.findChild<QPlainTextEdit*>(QStringLiteral("MemJson"))
                ->setPlainText(QStringLiteral("{\"A\": 1}"));
            return TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
        });
        designed.Trigger(QStringLiteral("actJson"));
        // Exactly one message about the refused JSON, checked while the script is still alive.
        EXPECT_EQ(dialogs.Messages.size(), 1);
    }
    EXPECT_EQ(designed.Label->GetDataJson(), QString());
    EXPECT_EQ(designed.Designer.History().count(), 0);
}

// A cancelled dialog changes nothing and leaves the form unmodified.
TEST(LabelTaskMenu, ACancelChangesNothing)
{
    // An empty file answer stands for a cancelled folder picker; the dialog answers return
    // Rejected without touching any field.
    const struct {
        const char* action;
        std::function<void(TScriptedDialogs&)> answer;
    } table[] = {
        { "actFolderImageFolder", [](TScriptedDialogs& d) { d.AnswerFile(QString()); } },
        { "actJson",
            [](TScriptedDialogs& d) { d.AnswerDialog([](QDialog&) { return int(QDialog::Rejected); }); } },
        { "actPaper",
            [](TScriptedDialogs& d) { d.AnswerDialog([](QDialog&) { return int(QDialog::Rejected); }); } },
        { "actDataSettings",
            [](TScriptedDialogs& d) { d.AnswerDialog([](QDialog&) { return int(QDialog::Rejected); }); } },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.action);
        TDesigned designed;
        // Set through the setters, not the cursor, so the history stays empty and clean. Any step
        // or dirtiness seen below would come from the cancelled action.
        designed.Label->SetImageFolder(QStringLiteral("/old"));
        designed.Label->SetPaperName(QStringLiteral("Letter"));
        {
            TScriptedDialogs dialogs;
            row.answer(dialogs);
            designed.Trigger(QString::fromLatin1(row.action));
        }
        // Every row checks all three properties, so an action that writes a property other than
        // its own is caught too.
        EXPECT_EQ(designed.Label->GetImageFolder(), QStringLiteral("/old"));
        EXPECT_EQ(designed.Label->GetPaperName(), QStringLiteral("Letter"));
        EXPECT_EQ(designed.Label->GetDataJson(), QString());
        EXPECT_EQ(designed.Designer.History().count(), 0);
        EXPECT_FALSE(designed.Designer.isDirty());
    }
}

} // namespace
