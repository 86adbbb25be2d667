// A host's print events that raise: the job ends Failed with the handler's message, the
// after-print event still fires, the printing state is cleared, the program goes on and the
// next job prints.

#include "elements/lines/Zor.Vcl.Lines.h"
#include "kit/Documents.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Print.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Error.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace {

using namespace zor::test;

using THandler = std::function<void(TZORLabelVCL&)>;

// Both the paper and the label are 50000 by 30000 micrometres with one filled box, so each job
// that succeeds writes a one-page PDF.
class PrintEvents : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        label.Measure().SetPaperWidth(50000);
        label.Measure().SetPaperHeight(30000);
        label.Measure().SetWidth(50000);
        label.Measure().SetHeight(30000);
        TZORRectangle* box = label.AddBaseRectangle(5000, 5000, 20000, 10000);
        box->SetFilled(true);
        label.SetPrintFileName(Pdf());
    }
    QString Pdf() const { return Path(QStringLiteral("events.pdf")); }
    // Waits for the job to end, so the outcome read afterwards belongs to this job.
    void PrintAndWait()
    {
        label.Print();
        label.WaitForPrint();
    }

    TZORLabelVCL label;
};

TEST_F(PrintEvents, AHandlerThatRaisesFailsTheJobWithItsMessage)
{
    const THandler refuse
        = [](TZORLabelVCL&) { throw EZORError(QStringLiteral("The host refused the job")); };
    const THandler fail = [](TZORLabelVCL&) { throw std::runtime_error("the host's log is full"); };
    // Throws an int, which is neither an EZORError nor a std::exception.
    const THandler odd = [](TZORLabelVCL&) { throw 42; };
    const struct {
        const char* what;
        THandler before, after;
        const char* error;
        bool printed; // whether the file was written
    } table[] = {
        { "before raises", refuse, {}, "The host refused the job", false },
        { "after raises", {}, fail, "the host's log is full", true },
        { "both raise", fail, refuse, "the host's log is full\nThe host refused the job", false },
        { "something not an exception", odd, {}, "The print job was stopped by an error of unknown kind",
            false },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        // Removed first, so the file's existence afterwards shows what this row's job did.
        QFile::remove(Pdf());
        // Atomic, because they are written inside the after-print event and read here after the
        // wait.
        std::atomic<int> afterEvents = 0;
        // Starts true, so a false value shows the Printing state was cleared before the event ran.
        std::atomic<bool> printingAfter = true;
        std::atomic<TZORPrintStatus> seenAfter = TZORPrintStatus::None;
        label.OnBeforePrint = row.before;
        label.OnAfterPrint = [&, after = row.after](TZORLabelVCL& sender) {
            ++afterEvents;
            printingAfter = sender.HasState(TZORLabelState::Printing);
            seenAfter = sender.GetLastPrintStatus();
            if (after)
                after(sender);
        };
        PrintAndWait();
        const TZORPrintOutcome outcome = label.GetLastPrintOutcome();
        EXPECT_EQ(outcome.status, TZORPrintStatus::Failed);
        EXPECT_EQ(outcome.error, QString::fromUtf8(row.error));
        EXPECT_EQ(afterEvents, 1);
        EXPECT_FALSE(printingAfter);
        EXPECT_FALSE(label.HasState(TZORLabelState::Printing));
        // The after-print event tells the job as it ended; its own failure comes after it.
        EXPECT_EQ(seenAfter, row.printed ? TZORPrintStatus::Printed : TZORPrintStatus::Failed);
        EXPECT_EQ(QFileInfo::exists(Pdf()), row.printed);

        // The next job, with the host's handlers mended, prints.
        label.OnBeforePrint = {};
        label.OnAfterPrint = {};
        PrintAndWait();
        EXPECT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::Printed);
        EXPECT_TRUE(label.GetLastPrintOutcome().error.isEmpty());
        EXPECT_EQ(PdfPageCount(Pdf()), 1);
    }
}

// Jobs that end together: each after-print event learns its own job's end.
TEST_F(PrintEvents, EachAfterPrintEventLearnsItsOwnJob)
{
    std::atomic<int> printed = 0, failed = 0;
    label.OnAfterPrint = [&](TZORLabelVCL& sender) {
        const TZORPrintOutcome outcome = sender.GetLastPrintOutcome();
        ++(outcome.status == TZORPrintStatus::Printed ? printed : failed);
    };
    for (int i = 0; i < 6; ++i) {
        // Even jobs write jobN.pdf, while odd jobs name a file inside a folder that is never
        // created, so three jobs print and three fail.
        label.SetPrintFileName(
            i % 2 == 0 ? Path(QStringLiteral("job%1.pdf").arg(i)) : Path(QStringLiteral("none/job.pdf")));
        // Not waited on, so the six jobs can run at the same time.
        label.Print();
    }
    label.WaitForPrint();
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(failed, 3);
}

} // namespace
