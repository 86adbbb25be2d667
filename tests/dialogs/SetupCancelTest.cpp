// The label set-up changes the label's data while it is open, so that its pages show it: a cancel
// puts the label back as it was, and OK keeps all of it as one step to undo. A CSV file name
// typed on its data page counts from the label's folder.
#include "common/WorkingElsewhere.h"
#include "dialogs/Zor.Labelling.h"
#include "kit/Dialogs.h"
#include "kit/LabelStreams.h"
#include "kit/TempDir.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zor::test::Child;
using zor::test::TScriptedDialogs;

// A label in "labels/shelf.json" whose text prints the field "ean" of "labels/products.csv",
// opened from a working folder that holds neither.
class SetupCancel : public zor::test::WorkingElsewhere {
protected:
    void SetUp() override
    {
        WorkingElsewhere::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("labels"))));
        ASSERT_TRUE(zor::test::WriteFile(
            Path(QStringLiteral("labels/products.csv")), "name;ean\nTea;4006381333931\n"));
        ASSERT_TRUE(
            zor::test::WriteFile(Path(QStringLiteral("labels/other.csv")), "title;qty\nCup;3\nPot;1\n"));
        ASSERT_TRUE(zor::test::WriteFile(Path(QStringLiteral("labels/shelf.json")),
            R"({"Data": {"CsvFile": "products.csv", "Header": true, "Separator": 1},
                "Items": [{"Type": 10, "Points": [[2000, 5000], [30000, 9000]], "FillType": 1,
                           "FillName": "ean"}]})"));
        label.LoadFromFile(Path(QStringLiteral("labels/shelf.json")));
        label.CheckPrintData();
        fSaved = zor::test::SaveBinary(label);
    }

    // In the set-up, types "other.csv" on the data page and reads it, changes a field's type,
    // then leaves with the button given.
    void ReadOtherCsvThenPress(QDialogButtonBox::StandardButton button)
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerDialog([button](QDialog& d) {
            auto& file = Child<QLineEdit>(d, "edCsvFile");
            file.selectAll();
            QTest::keyClicks(&file, QStringLiteral("other.csv"));
            Child<QPushButton>(d, "butCheckCsv").click();
            auto& fields = Child<QTableWidget>(d, "sgFields");
            EXPECT_EQ(fields.rowCount(), 2) << "the file beside the label, read";
            EXPECT_EQ(fields.item(0, 0) ? fields.item(0, 0)->text() : QString(), QStringLiteral("title"));
            auto* type = qobject_cast<QComboBox*>(fields.cellWidget(1, 1));
            type->setCurrentIndex(0);
            emit type->activated(0);
            return TScriptedDialogs::Press(d, button);
        });
        label.EditProperties();
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(u'\n').toStdString();
    }

    TZORLabelVCL label;
    QByteArray fSaved;
};

} // namespace

// Cancel after "Read the file" leaves the label as it was: its data, not modified, nothing to
// undo, and the run still prints the field of its own file.
TEST_F(SetupCancel, CancelAfterReadingAFileLeavesTheLabelAsItWas)
{
    ReadOtherCsvThenPress(QDialogButtonBox::Cancel);
    EXPECT_EQ(zor::test::SaveBinary(label), fSaved);
    EXPECT_EQ(label.Data().GetCsvFile(), QStringLiteral("products.csv"));
    EXPECT_FALSE(label.GetModified());
    EXPECT_FALSE(label.CanUndo());
    EXPECT_NO_THROW(label.CheckPrintData());
    EXPECT_EQ(label.DataValue(QStringLiteral("ean"), QString(), 1), QStringLiteral("4006381333931"));
}

// OK keeps the file read and the type changed, and one undo takes all of it back to the label as
// it was saved.
TEST_F(SetupCancel, OkKeepsWhatThePagesChangedAsOneStep)
{
    ReadOtherCsvThenPress(QDialogButtonBox::Ok);
    EXPECT_EQ(label.Data().GetCsvFile(), QStringLiteral("other.csv"));
    EXPECT_EQ(label.Data().GetCsvDataset()->GetFields()[1].GetType(), TZORFieldType::String);
    EXPECT_TRUE(label.GetModified());
    EXPECT_EQ(label.UndoHistory().GetStepsCount(), 1);
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(zor::test::SaveBinary(label), fSaved);
    EXPECT_FALSE(label.GetModified());
}

// OK takes a CSV file typed on the data page and not read, as "Read the file" would: the label
// holds it and its fields after the dialog, one step to undo. A file the data refuses is told
// and the dialog stays open (cancelled then, the label is as it was); a name left as it was
// reads nothing, though the file has changed since.
TEST_F(SetupCancel, OkReadsACsvFileTypedAndNotRead)
{
    struct TCase {
        const char* typed;
        bool closes;
        const char* csvFile;
        QStringList fields;
    };
    const TCase cases[] = {
        { "other.csv", true, "other.csv", { QStringLiteral("title"), QStringLiteral("qty") } },
        { "missing.csv", false, "products.csv", { QStringLiteral("name"), QStringLiteral("ean") } },
        { "products.csv", true, "products.csv", { QStringLiteral("name"), QStringLiteral("ean") } },
    };
    ASSERT_TRUE(zor::test::WriteFile(Path(QStringLiteral("labels/products.csv")), "sku;ean;price\n1;2;3\n"));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        TScriptedDialogs dialogs;
        int closed = -1;
        dialogs.AnswerDialog([&](QDialog& d) {
            auto& file = Child<QLineEdit>(d, "edCsvFile");
            file.selectAll();
            QTest::keyClicks(&file, QString::fromLatin1(c.typed));
            closed = TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
            if (closed == QDialog::Accepted)
                return closed;
            EXPECT_TRUE(Child<QLineEdit>(d, "edCsvFile").isVisibleTo(&d)) << "the data page shows";
            return TScriptedDialogs::Press(d, QDialogButtonBox::Cancel);
        });
        label.EditProperties();
        EXPECT_EQ(closed == QDialog::Accepted, c.closes);
        EXPECT_EQ(dialogs.Messages.size(), c.closes ? 0 : 1) << dialogs.Messages.join(u'\n').toStdString();
        EXPECT_EQ(label.Data().GetCsvFile(), QString::fromLatin1(c.csvFile));
        QStringList fields;
        for (const TZORDataField& field : label.Data().GetCsvDataset()->GetFields())
            fields << field.GetName();
        EXPECT_EQ(fields, c.fields);
        EXPECT_TRUE(label.Data().GetCsvDataset()->IsNamed(label.Data().GetDataSel())) << "the run's data";
        if (c.closes && label.CanUndo()) {
            ASSERT_TRUE(label.Undo());
        }
        EXPECT_EQ(zor::test::SaveBinary(label), fSaved);
    }
}
