// The data page of the set-up: JSON data put in through its JSON dialog is kept with the label;
// a CSV file read when the dialog's OK takes the page keeps the run's data set chosen.

#include "dialogs/Zor.DataPage.h"
#include "kit/Dialogs.h"
#include "kit/TempDir.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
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

namespace {

// What the data page chose for the run after OK read a CSV file typed and not read.
struct TChoiceCase {
    bool json; // the label holds the data set "Pets" (which it then selects)
    const char* chosen; // the data set chosen on the page before OK
    const char* after;
};

} // namespace

// The data set chosen on the page stays chosen across the read; where the label had none and
// none is chosen, the file read drives the run, as "Read the file" makes it.
TEST_F(DataPage, OkReadingAFileKeepsTheDataSetChosen)
{
    ASSERT_TRUE(zor::test::WriteFile(Path(QStringLiteral("other.csv")), "title;qty\nCup;3\n"));
    const TChoiceCase cases[] = {
        { false, "", "CSV file" },
        { true, "", "" },
        { true, "Pets", "Pets" },
    };
    page.FillLanguage();
    for (const TChoiceCase& c : cases) {
        SCOPED_TRACE(c.chosen);
        TZORLabelVCL holder;
        if (c.json) {
            ASSERT_TRUE(holder.Data().SetJson(Pets));
        }
        page.Ini(holder);
        auto& sets = Child<QComboBox>(page, "cbData");
        sets.setCurrentIndex(sets.findText(QString::fromLatin1(c.chosen)));
        Child<QLineEdit>(page, "edCsvFile").setText(Path(QStringLiteral("other.csv")));
        ASSERT_TRUE(page.TakeCsvFile());
        EXPECT_EQ(holder.Data().GetCsvFile(), Path(QStringLiteral("other.csv")));
        EXPECT_EQ(page.GetDataSel(), QString::fromLatin1(c.after));
        EXPECT_TRUE(page.TakeCsvFile()) << "read once";
    }
}
