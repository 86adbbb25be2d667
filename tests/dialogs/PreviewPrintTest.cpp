// What the preview window's print tells: what the job could not draw, why it failed (a host's
// after-print handler that raised too), also once the window has closed, and a printer the print
// dialog names that the system does not list.

#include "dialogs/Zor.Showpreview.h"
#include "elements/text/Zor.Vcl.Codes.h"
#include "kit/Dialogs.h"
#include "kit/Documents.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Print.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Error.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPrintEngine>
#include <QPrinter>
#include <QToolButton>

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

using namespace zor::test;

// The print dialog names a printer the system does not list (one removed while the dialog was
// open), as it leaves it after OK. QPrinter takes only a name the system lists; its engine holds
// any.
struct TGonePrinter : TScriptedDialogs {
    bool PrintSetup(QWidget*, QPrinter& printer) override
    {
        Asked << QStringLiteral("print setup");
        printer.printEngine()->setProperty(QPrintEngine::PPK_PrinterName, QStringLiteral("Gone"));
        return true;
    }
};

class PreviewPrint : public TempDirTest {
protected:
    // Three labels of 60 x 40 mm, one a sheet, each with an EAN-13 of "ABC", which does not
    // encode, and a picture that is not there.
    void SetUp() override
    {
        TempDirTest::SetUp();
        TZORMeasure& m = label.Measure();
        m.SetPaperWidth(60000);
        m.SetPaperHeight(40000);
        m.SetWidth(60000);
        m.SetHeight(40000);
        m.SetLabelName(QStringLiteral("Crate"));
        label.PrintInfo().SetLabs(3);
        label.SetImageFolder(DirPath());
        label.AddBaseBarcode(5000, 5000, "ABC", TZORBarType::EAN13);
        TZORFactory::AddBaseImage(label, 30000, 5000, 20000, 20000, QStringLiteral("none.png"));
        label.SetPrintFileName(Path(QStringLiteral("printed.pdf")));
    }
    // Waits for the print jobs, then delivers what they posted to this thread.
    void FinishPrint()
    {
        label.WaitForPrint();
        QCoreApplication::processEvents();
    }
    static void Print(TfPreview& window)
    {
        window.findChild<QToolButton*>(QStringLiteral("butPrint"))->click();
    }
    static QString Page(TfPreview& window)
    {
        return window.findChild<QLineEdit*>(QStringLiteral("edNumPage"))->text();
    }

    TZORLabelVCL label;
};

// The job prints the rest and the window says what it could not draw, each once, back on the
// page it showed.
TEST_F(PreviewPrint, TheWindowTellsWhatTheJobCouldNotDraw)
{
    TScriptedDialogs dialogs;
    TfPreview window;
    window.Ini(label);
    window.butNextClick();
    Print(window);
    FinishPrint();
    EXPECT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::Printed);
    EXPECT_EQ(PdfPageCount(Path(QStringLiteral("printed.pdf"))), 3);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    const QStringList lines = dialogs.Messages[0].split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5) << dialogs.Messages[0].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("The labels are printed."));
    EXPECT_EQ(lines[2], QStringLiteral("Some of it could not be drawn:"));
    EXPECT_EQ(
        lines[3], QStringLiteral("The code of element 1 cannot be drawn: \"ABC\" does not encode as EAN-13"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("The picture of element 2 cannot be drawn: ")))
        << lines[4].toStdString();
    EXPECT_EQ(Page(window), QStringLiteral("2 / 3"));
}

// A job that fails is told with why; so is a host's after-print handler that raises, which the
// window still calls first.
TEST_F(PreviewPrint, AFailedJobIsToldWithWhy)
{
    label.OnAfterPrint = [](TZORLabelVCL&) { throw EZORError(QStringLiteral("The host's log is full")); };
    TScriptedDialogs dialogs;
    TfPreview window;
    window.Ini(label);
    Print(window);
    FinishPrint();
    EXPECT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::Failed);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(
        dialogs.Messages[0].startsWith(QStringLiteral("The print job failed: The host's log is full\n\n"
                                                      "Some of it could not be drawn:")))
        << dialogs.Messages[0].toStdString();

    label.OnAfterPrint = {};
    TfPreview again;
    again.Ini(label);
    const QString missing = Path(QStringLiteral("no/such/folder/printed.pdf"));
    label.SetPrintFileName(missing);
    Print(again);
    FinishPrint();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_TRUE(dialogs.Messages[1].startsWith(
        QStringLiteral("The print job failed: Cannot save the file \"%1\": ").arg(missing)))
        << dialogs.Messages[1].toStdString();
}

// The window closes while its job runs: the job's end is told all the same, over the window
// under it.
TEST_F(PreviewPrint, AJobThatEndsAfterTheWindowClosedIsStillTold)
{
    std::mutex m;
    std::condition_variable cv;
    bool closed = false;
    label.OnBeforePrint = [&](TZORLabelVCL&) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return closed; });
    };
    TScriptedDialogs dialogs;
    QWidget host;
    auto window = std::make_unique<TfPreview>(&host);
    window->Ini(label);
    Print(*window);
    window.reset();
    {
        std::lock_guard lock(m);
        closed = true;
    }
    cv.notify_all();
    FinishPrint();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("\"ABC\" does not encode")))
        << dialogs.Messages[0].toStdString();
}

// The print dialog names a printer the system does not list: the window says so, as the
// designer does, and prints nothing.
TEST_F(PreviewPrint, APrinterThatIsNotInTheListIsTold)
{
    label.SetPrintFileName(QString());
    TGonePrinter dialogs;
    TfPreview window;
    window.Ini(label);
    Print(window);
    FinishPrint();
    EXPECT_EQ(dialogs.Asked.join(QLatin1Char('|')).toStdString(),
        "print setup|message There is no printer called \"Gone\"");
    EXPECT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::None);
}

} // namespace
