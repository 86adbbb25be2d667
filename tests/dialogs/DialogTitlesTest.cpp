// The title of every dialog and chooser the library opens: a text of the catalogue, in the
// language in force, without blanks around it and without a key shown in its place.

#include "dialogs/Zor.Back.Margins.h"
#include "dialogs/Zor.DataPage.h"
#include "dialogs/Zor.Eddata.h"
#include "dialogs/Zor.Edjson.h"
#include "dialogs/Zor.Edpolytext.h"
#include "dialogs/Zor.Edtable.h"
#include "dialogs/Zor.Layers.h"
#include "dialogs/Zor.Listask.h"
#include "dialogs/Zor.Listval.h"
#include "dialogs/Zor.Mem.h"
#include "dialogs/Zor.Selanswer.h"
#include "dialogs/Zor.Selcolor.h"
#include "dialogs/Zor.Sellisttext.h"
#include "dialogs/Zor.Selsymbol.h"
#include "dialogs/Zor.Settings.h"
#include "dialogs/Zor.Showpreview.h"
#include "elements/composite/Zor.Vcl.Poly.h"
#include "elements/composite/Zor.Vcl.Table.h"
#include "inspector/Zor.Inspector.h"
#include "kit/Dialogs.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Item.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Props.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using zor::TJsonArray;
using zor::TJsonObject;
using zor::test::TScriptedDialogs;

// MarkedLanguage pairs each position in this list with TZORMsgCategory of that position, so the
// n-th name heads the section of the file that gets the built-in texts of category n.
constexpr const char* CategoryNames[] = { "Prop", "Dialogs", "List", "Error", "Actions", "Editor" };

// A language file that gives every text of the catalogue between « and »: a title that comes from
// the catalogue shows them, a key the catalogue lacks shows bare.
QByteArray MarkedLanguage()
{
    // The file is one object with a section per category, each mapping a text's key to that text
    // wrapped in « and »; a built-in text "Layers" is written as "«Layers»".
    TJsonObject file;
    for (int c = 0; c < int(std::size(CategoryNames)); ++c) {
        TJsonObject texts;
        for (const zor::TZORMsgText& t : zor::BuiltInTexts(TZORMsgCategory(c)))
            texts.SetS(QString::fromLatin1(t.key), u'«' + QString::fromUtf8(t.text) + u'»');
        file.SetO(QString::fromLatin1(CategoryNames[c]), texts);
    }
    return file.ToJSON().toUtf8();
}

// Whether the text underlines a letter: an '&' that is not doubled.
bool HasMnemonic(QString text)
{
    // The parameter is a copy, so removing "&&" pairs leaves the caller's text alone; "Save &&
    // close" becomes "Save  close" and has no mnemonic, while "&Save" keeps its '&' and has one.
    return text.remove(QStringLiteral("&&")).contains(u'&');
}

// Gives each row of the title test a label named "Crate" with a table and an element made by
// NewItem. It also holds a second label for the prompter and the scripted dialog service that
// records what is asked.
class DialogTitles : public zor::test::TempDirTest {
protected:
    // The name "Crate" is what the preview test expects as its title. The element from NewItem
    // gets two corner points before it is added and is kept as the image the inspector row
    // selects. The modified flag is cleared after the additions.
    void SetUp() override
    {
        TempDirTest::SetUp();
        label.Measure().SetLabelName(QStringLiteral("Crate"));
        table = label.AddBaseTable(10000, 10000, 40000, 20000);
        std::unique_ptr<TZORBaseItem> made = label.NewItem(16, false);
        const TZORPto corners[] = { { 10000, 60000 }, { 30000, 80000 } };
        made->AssignPoints(corners);
        image = label.AddItem(std::move(made));
        label.SetModified(false);
    }
    // Loading a language file changes the texts for the whole process, so resetting here keeps the
    // marked texts of one test out of the next.
    void TearDown() override { TZORMsg::ResetLanguage(); }

    // A question of that kind, without a question text, on the prompts' label.
    TZRAskField& Question(TZORAnsType kind)
    {
        // The name carries the count plus one, so each call adds a new name. On an empty prompts
        // label the first call adds "Batch 1", and GetAskField(1) then reads that same question
        // back.
        TZORData& data = prompts.Data();
        data.AddAskVal(QStringLiteral("Batch %1").arg(data.GetNumQuestions() + 1));
        TZRAskField& question = *data.GetAskField(data.GetNumQuestions());
        question.SetAnsType(kind);
        return question;
    }

    // The title of the form a call opens through the dialog service (the form is cancelled).
    QString FormOpened(const std::function<void()>& open)
    {
        // The answer is queued before the call so the form the call opens finds it. The answer
        // records the title and rejects, so nothing the form holds is applied.
        QString title;
        dialogs.AnswerDialog([&title](QDialog& form) {
            title = form.windowTitle();
            return int(QDialog::Rejected);
        });
        open();
        return title;
    }
    // The title of the chooser or box a call asks the service for ("file ", "colour ", "text ").
    QString Asked(const char* kind, const std::function<void()>& open)
    {
        // Only entries added during this call are searched. Each entry starts with the kind, which
        // already ends in a blank, and the rest is the title: with kind "file ", an entry "file
        // Open" gives "Open".
        const qsizetype before = dialogs.Asked.size();
        open();
        for (qsizetype i = before; i < dialogs.Asked.size(); ++i)
            if (dialogs.Asked[i].startsWith(QString::fromLatin1(kind)))
                return dialogs.Asked[i].mid(qsizetype(strlen(kind)));
        ADD_FAILURE() << "no " << kind << "asked";
        return {};
    }
    // The title of a form made and prepared here.
    template <class Form> QString Prepared(const std::function<void(Form&)>& prepare)
    {
        // The form lives only for this call, and its title is read after prepare has run.
        Form form;
        prepare(form);
        return form.windowTitle();
    }

    // The inspector's picture chooser, for the image element.
    QString InspectorPicture()
    {
        // The file chooser the click opens is answered with no file, so the element keeps its
        // picture.
        dialogs.AnswerFile({});
        TZORInspector inspector;
        // The click goes 10 pixels in from the inspector's right edge, at the vertical middle of
        // the file row's value cell, so the width set here decides where it lands.
        inspector.resize(240, 600);
        inspector.SetLabel(&label);
        // With only the image selected, the inspector's rows are the image's fields.
        label.UnSelectAll();
        label.Select(image);
        inspector.show();
        // Each row is a JSON object. For a row of kind Field, "P1" is an index into the element's
        // fields, and the row whose field key is "FileName" is the one clicked.
        const TJsonArray& rows = inspector.Rows();
        for (int r = 0; r < rows.Count(); ++r) {
            const TJsonObject row = rows.O(r);
            if (row.I("Kind") == int(TZORInsRow::Field)
                && std::string_view(image->GetFields()[size_t(row.I("P1"))].key) == "FileName") {
                const QRect cell = inspector.ValueCell(r, 1);
                return Asked("file ", [&] {
                    QTest::mouseClick(
                        &inspector, Qt::LeftButton, {}, QPoint(inspector.width() - 10, cell.center().y()));
                });
            }
        }
        ADD_FAILURE() << "the image has no file row";
        return {};
    }

    // One dialog of the library: a name for the trace, a call that opens it and returns its title,
    // and whether the title must come from the catalogue.
    struct TRow {
        const char* name;
        std::function<QString()> title;
        bool catalogue = true; // false: the title is the label's name or a fixed text
    };
    // The list is built again on each pass of the test, after any language file is loaded, and
    // each title is only fetched when the test calls it.
    std::vector<TRow> Rows()
    {
        TZORLabelVCL& l = label;
        return {
            { "label set-up", [&] { return FormOpened([&] { l.EditProperties(); }); } },
            { "drawing set-up",
                [&] {
                    // The label is switched to editor mode 2 only for this row and set back to 0,
                    // so the rows after it open in mode 0.
                    l.SetEditorMode(2);
                    const QString title = FormOpened([&] { l.EditProperties(); });
                    l.SetEditorMode(0);
                    return title;
                } },
            { "layers", [&] { return FormOpened([&] { l.EditLayers(); }); } },
            { "dimension styles", [&] { return FormOpened([&] { l.EditDimStyles(); }); } },
            { "preview", [&] { return FormOpened([&] { l.Preview(); }); }, false },
            { "map", [&] { return FormOpened([&] { l.AddBaseImage(0, 0, 20000, 20000, true, {}); }); } },
            { "picture",
                [&] {
                    // AddBaseImage with false asks the service for a file, answered with none
                    // here; with true, as in the "map" row, it opens a form instead.
                    dialogs.AnswerFile({});
                    return Asked("file ", [&] { l.AddBaseImage(0, 0, 20000, 20000, false, {}); });
                } },
            { "symbol definition", [&] { return FormOpened([&] { l.AddSymbolDef(); }); } },
            { "inspector's picture", [&] { return InspectorPicture(); } },
            { "background image",
                [&] {
                    dialogs.AnswerFile({});
                    TfLayers form;
                    form.Ini(l);
                    return Asked("file ", [&] { form.menuBackImageClick(); });
                } },
            { "background margins",
                [&] { return Prepared<TfBackMargins>([&](TfBackMargins& f) { f.Ini(l, 1); }); } },
            { "colour picker",
                [&] {
                    return Prepared<TfSelColor>(
                        [](TfSelColor& f) { f.Ini(zor::TAlphaColor { 0xFF336699u }); });
                } },
            { "colour picker's colours",
                [&] {
                    // The colour asked for is answered with none. The row expects the form to ask
                    // the service for a colour once it is shown and pending events are handled.
                    dialogs.AnswerColour(std::nullopt);
                    TfSelColor form;
                    form.Ini(zor::TAlphaColor { 0xFF336699u });
                    return Asked("colour ", [&] {
                        form.show();
                        QCoreApplication::processEvents();
                    });
                } },
            { "json",
                [&] {
                    return Prepared<TfJsonData>([](TfJsonData& f) { f.IniDialog(QStringLiteral("{}")); });
                } },
            { "json file",
                [&] {
                    dialogs.AnswerFile({});
                    TfJsonData form;
                    form.IniDialog(QStringLiteral("{}"));
                    return Asked("file ", [&] { form.butLoadClick(); });
                } },
            { "csv file",
                [&] {
                    // The page's language texts are filled before Ini, the order the data page
                    // tests use too.
                    dialogs.AnswerFile({});
                    TZORDataPage page;
                    page.FillLanguage();
                    page.Ini(l);
                    return Asked("file ", [&] { page.butEdCsvFileClick(); });
                } },
            { "text",
                [&] { return Prepared<TfMem>([](TfMem& f) { f.Ini(QStringLiteral("text"), false); }); } },
            { "value lists", [&] { return Prepared<TfListVal>([&](TfListVal& f) { f.Ini(l); }); } },
            { "questions", [&] { return Prepared<TfListAsk>([&](TfListAsk& f) { f.Ini(l); }); } },
            { "list choice",
                [&] {
                    // GetListVal(1) is the first list of the prompts label. On the second pass
                    // this is still the list added on the first pass, since each pass adds
                    // another.
                    prompts.Data().AddListVal(QStringLiteral("Sizes"));
                    TZORDialogPrompter prompter(prompts);
                    return FormOpened([&] { prompter.ChooseFromList(*prompts.Data().GetListVal(1)); });
                } },
            { "number question",
                [&] {
                    // Question adds a new question on every call, so the second pass asks a
                    // question of its own.
                    TZORDialogPrompter prompter(prompts);
                    return FormOpened([&] { prompter.Answer(Question(TZORAnsType::Number)); });
                } },
            { "text question",
                [&] {
                    // A text question is asked through the service's text box, not a form, so its
                    // title is found among the recorded requests.
                    dialogs.AnswerText(std::nullopt);
                    TZORDialogPrompter prompter(prompts);
                    return Asked("text ", [&] { prompter.Answer(Question(TZORAnsType::Text)); });
                },
                false },
            { "symbols",
                [&] {
                    return Prepared<TfSelSymbol>([&](TfSelSymbol& f) { f.Ini(l, DirPath(), QString()); });
                } },
            { "settings", [&] { return Prepared<TfSettings>([&](TfSettings& f) { f.Ini(l, {}); }); } },
            { "table",
                [&] {
                    // The table must be the selection for the table form to have an element to
                    // edit.
                    l.UnSelectAll();
                    l.Select(table);
                    return Prepared<TfEdTable>([&](TfEdTable& f) { f.Ini(l); });
                } },
            { "poly text's first name",
                [&] {
                    // A fresh poly text is added and selected. Ini asks for a first name through
                    // the text box, answered with "First", and that box's title is the one
                    // checked.
                    l.UnSelectAll();
                    l.Select(l.AddBasePolyText(10000, 40000));
                    dialogs.AnswerText(QStringLiteral("First"));
                    TfEdPoly form;
                    return Asked("text ", [&] { form.Ini(l); });
                } },
            { "poly text", [&] { return Prepared<TfEdPoly>([&](TfEdPoly& f) { f.Ini(l); }); } },
            { "data binding", [&] { return Prepared<TFQNEdData>([&](TFQNEdData& f) { f.IniDialog(&l); }); },
                false },
        };
    }

    // Declared before the labels, the service is built before them and destroyed after them.
    TScriptedDialogs dialogs;
    TZORLabelVCL label;
    TZORLabelVCL prompts; // a label with a value list and a question of each kind to ask
    TZORBaseItem* table = nullptr;
    TZORBaseItem* image = nullptr;
};

} // namespace

// Each title stands as the user reads it, and follows the language file where the catalogue
// gives it.
TEST_F(DialogTitles, EveryTitleIsACatalogueTextWithoutBlanksAround)
{
    const QString marked = Path(QStringLiteral("marked.json"));
    ASSERT_TRUE(zor::test::WriteFile(marked, MarkedLanguage()));
    // The first pass checks the built-in texts and the second the marked file. Rows are rebuilt
    // inside each pass, so every title is fetched under the language in force.
    for (const bool translated : { false, true }) {
        SCOPED_TRACE(translated ? "marked language" : "built-in texts");
        if (translated) {
            ASSERT_TRUE(TZORMsg::LoadLanguageFile(marked));
        }
        for (const TRow& row : Rows()) {
            SCOPED_TRACE(row.name);
            const QString title = row.title();
            EXPECT_FALSE(title.isEmpty());
            // Compared as std::string so that a failure prints both texts.
            EXPECT_EQ(title.toStdString(), title.trimmed().toStdString());
            EXPECT_FALSE(HasMnemonic(title)) << title.toStdString();
            // Only rows whose title comes from the catalogue must show the marks; on the built-in
            // pass no title has them.
            if (translated && row.catalogue) {
                EXPECT_TRUE(title.startsWith(u'«') && title.endsWith(u'»')) << title.toStdString();
            }
        }
    }
}

// The preview is titled with the label's name; a label without one shows what the window is.
TEST_F(DialogTitles, ThePreviewOfALabelWithoutANameIsCalledPreview)
{
    TfPreview named;
    named.Ini(label);
    EXPECT_EQ(named.windowTitle(), QStringLiteral("Crate"));
    // A name of blanks only counts as no name. The title is then the Dialogs text "Preview", which
    // with the built-in texts reads "Preview".
    label.Measure().SetLabelName(QStringLiteral("   "));
    TfPreview unnamed;
    unnamed.Ini(label);
    EXPECT_EQ(unnamed.windowTitle(), TZORMsg::GetDialogsValue(QStringLiteral("Preview")));
    EXPECT_EQ(unnamed.windowTitle(), QStringLiteral("Preview"));
}
