// The data page of the set-up: JSON data put in through its JSON dialog is kept with the label.

#include "dialogs/Zor.DataPage.h"
#include "kit/Dialogs.h"
#include "kit/TempDir.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zor::test::Child;
using zor::test::TScriptedDialogs;

const QString Pets = QStringLiteral(R"({"Pets":[{"Name":"Cat","Legs":4},{"Name":"Hen","Legs":2}]})");

class DataPage : public zor::test::TempDirTest {
protected:
    // Types text into the JSON dialog of the page and confirms it, as a user does.
    void TypeJson(const QString& text)
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerDialog([&text](QDialog& editor) {
            auto& memo = Child<QPlainTextEdit>(editor, "MemJson");
            memo.selectAll();
            QTest::keyClicks(&memo, text);
            return TScriptedDialogs::Press(editor, QDialogButtonBox::Ok);
        });
        Child<QPushButton>(page, "butJson").click();
    }
    // The label saved in both forms and read back: the records of its data set "Pets".
    void ExpectPetsAfterSaveAndReopen(int records)
    {
        for (const char* name : { "pets.json", "pets.eti" }) {
            SCOPED_TRACE(name);
            const QString file = Path(QString::fromLatin1(name));
            label.SaveToFile(file, file.endsWith(QStringLiteral(".eti")) ? TZORExt::Binary : TZORExt::Json);
            TZORLabelVCL reopened;
            reopened.LoadFromFile(file);
            const TZORDataset* pets = reopened.Data().GetDataset(QStringLiteral("Pets"));
            ASSERT_EQ(pets != nullptr, records > 0);
            if (pets) {
                EXPECT_EQ(
                    reopened.Data().DataLines(QStringLiteral("Pets"), { { QStringLiteral("Name"), {} } }, 10),
                    (std::vector<QStringList> { { QStringLiteral("Cat") }, { QStringLiteral("Hen") } }));
            }
        }
    }

    TZORLabelVCL label;
    TZORDataPage page;
};

// JSON typed in exists nowhere else: saving it with the label turns on at once, in the page and
// in the label, in the same step as the data.
TEST_F(DataPage, JsonTypedInIsSavedWithTheLabel)
{
    page.FillLanguage();
    page.Ini(label);
    ASSERT_FALSE(page.GetSaveJson());
    TypeJson(Pets);
    EXPECT_TRUE(page.GetSaveJson());
    EXPECT_TRUE(label.Data().GetSaveJson());
    ExpectPetsAfterSaveAndReopen(2);
    // One step of the label's history takes the data and the option back together.
    ASSERT_TRUE(label.Undo());
    EXPECT_TRUE(label.Data().GetJson().isEmpty());
    EXPECT_FALSE(label.Data().GetSaveJson());
}

// Unticked by the user, the option leaves the data out of the file (a host that gives the data
// when it prints); JSON the label refuses changes nothing.
TEST_F(DataPage, UntickedTheDataIsLeftOutAndBadJsonChangesNothing)
{
    page.FillLanguage();
    page.Ini(label);
    TypeJson(Pets);
    Child<QCheckBox>(page, "ckSaveJson").click();
    label.Data().SetSaveJson(page.GetSaveJson()); // as the opener writes it after OK
    ExpectPetsAfterSaveAndReopen(0);

    label.Data().SetSaveJson(false);
    page.Ini(label);
    TScriptedDialogs dialogs;
    dialogs.AnswerDialog([](QDialog& editor) {
        Child<QPlainTextEdit>(editor, "MemJson").setPlainText(QStringLiteral(R"({"Pets": 3})"));
        return TScriptedDialogs::Press(editor, QDialogButtonBox::Ok);
    });
    Child<QPushButton>(page, "butJson").click();
    EXPECT_EQ(dialogs.Messages.size(), 1) << "the model's reason";
    EXPECT_FALSE(page.GetSaveJson());
    EXPECT_FALSE(label.Data().GetSaveJson());
}

} // namespace
