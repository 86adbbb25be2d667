// How a print job begins and ends as its host sees it: a run of no labels is refused before
// anything prints, and the after-print event already knows how the job ended.

#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Documents.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Print.h"
#include "label/Zor.Vcl.Sheet.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Error.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace zor::test;

class PrintRun : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        TZORText* name = label.AddBaseText(5000, 5000);
        name->SetFillType(1);
        name->SetFillName(QStringLiteral("name"));
        label.SetPrintFileName(Pdf());
    }
    QString Pdf() const { return Path(QStringLiteral("run.pdf")); }

    TZORLabelVCL label;
};

// Data that gives no labels (a CSV file of its header alone, a repeat field of 0 in every
// record) prints nothing and says why, where the job used to print a page of the label's own
// content as if it were the run.
TEST_F(PrintRun, ARunOfNoLabelsIsRefusedSayingWhy)
{
    const struct {
        const char* csv;
        const char* repeat;
        const char* says;
    } table[] = {
        { "name,n\n", "", "the data set \"CSV file\" (%1) has no records" },
        { "name,n\nbolt,0\nnut,0\n", "n", "the repeat field \"n\" is 0 in every record of the data set" },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.csv);
        const QString csv = Path(QStringLiteral("data.csv"));
        ASSERT_TRUE(WriteFile(csv, c.csv));
        TZORData& data = label.Data();
        ASSERT_TRUE(data.SetCsvData(csv, true, 2, 0));
        ASSERT_TRUE(data.SetCsvField(1, TZORFieldType::Integer));
        data.SetFieldRepeat(QString::fromLatin1(c.repeat));
        try {
            label.Print();
            ADD_FAILURE() << "printed a run of no labels";
        } catch (const EZORError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The run has no labels: ")));
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.says).arg(csv))) << e.what();
        }
        label.WaitForPrint();
        EXPECT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::None);
        EXPECT_FALSE(QFileInfo::exists(Pdf()));
        EXPECT_THROW(zor::CheckRunHasLabels(label), EZORError);
    }
    // A record to print, and the run prints it.
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("data.csv")), "name,n\nbolt,1\n"));
    ASSERT_TRUE(label.Data().SetCsvData(Path(QStringLiteral("data.csv")), true, 2, 0));
    label.Print();
    label.WaitForPrint();
    EXPECT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::Printed);
    EXPECT_TRUE(PdfText(Pdf()).contains(QStringLiteral("bolt")));
}

// The after-print event runs once the label reports how the job ended, so that a host can tell
// its user there.
TEST_F(PrintRun, TheAfterPrintEventKnowsHowTheJobEnded)
{
    ASSERT_TRUE(label.Data().SetJson(QStringLiteral(R"([{"name":"bolt"}])")));
    label.Data().SetDataSel(QStringLiteral("JSON"));
    std::atomic<TZORPrintStatus> seen { TZORPrintStatus::None };
    label.OnAfterPrint = [&seen](TZORLabelVCL& sender) { seen = sender.GetLastPrintStatus(); };
    label.Print();
    label.WaitForPrint();
    EXPECT_EQ(seen.load(), TZORPrintStatus::Printed);
    // A file that cannot be written fails the job.
    label.SetPrintFileName(Path(QStringLiteral("no/such/folder/run.pdf")));
    label.Print();
    label.WaitForPrint();
    EXPECT_EQ(seen.load(), TZORPrintStatus::Failed);
}

} // namespace
