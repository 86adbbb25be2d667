/*
 * Tests printing a label: helpers that turn a paper size into a device mode and a stored index
 * into a printer name, and whole jobs printed to PDF files whose pages are rendered and sampled
 * for black or white pixels, read for text or decoded as QR codes. A job runs apart from the
 * caller, so each test starts it with Print and calls WaitForPrint before it reads
 * GetLastPrintStatus, the file, or counters that OnBeforePrint and OnAfterPrint update; those
 * counters are atomics. MakeSheet and AddBox give a known geometry, and PageAt and BoxCentre turn
 * it into the pixels a test samples.
 */
#include "elements/lines/Zor.Vcl.Lines.h"
#include "elements/text/Zor.Vcl.Codes.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Barcodes.h"
#include "kit/Documents.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Print.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Error.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using zor::CurrentPrinter;
using zor::DeviceMode;
using zor::PrinterForIndex;

namespace {

using namespace zor::test;

// At 100 dpi one millimetre is about 3.94 pixels, coarse enough to render quickly and fine enough
// to hit a 20 x 10 mm box.
constexpr int PageDpi = 100;

// A pixel of a page rendered at PageDpi, at a point given in millimetres from the paper's corner.
QPoint PageAt(double xmm, double ymm)
{
    // Truncates toward zero: (20, 15) mm gives (78.7, 59.05) and so the pixel (78, 59).
    return { int(xmm * PageDpi / 25.4), int(ymm * PageDpi / 25.4) };
}

// A sheet of 4 rows by 3 columns of 30 x 20 mm labels, 5 mm margins and 2 mm gaps, on a paper
// 104 mm wide and 96 mm high; each label holds a black box from (5, 5) to (25, 15) mm.
void MakeSheet(TZORLabelVCL& label)
{
    // Sizes are in thousandths of a millimetre. NuHor gives the 4 rows and NuVer the 3 columns:
    // the refusal test raises NuVer to 4 and is told of 4 labels across. The sheet fits: 5 + 3 *
    // 30 + 2 * 2 = 99 mm of 104 across, and 5 + 4 * 20 + 3 * 2 = 91 mm of 96 down.
    TZORMeasure& m = label.Measure();
    m.SetPaperWidth(104000);
    m.SetPaperHeight(96000);
    m.SetWidth(30000);
    m.SetHeight(20000);
    m.SetMarLeft(5000);
    m.SetMarTop(5000);
    m.SetDiVer(2000);
    m.SetDiHor(2000);
    m.SetNuHor(4);
    m.SetNuVer(3);
    m.SetLabelName(QStringLiteral("Sheet"));
}

TZORRectangle* AddBox(TZORLabelVCL& label)
{
    // Filled black so that its centre reads black in a rendered page, against white paper
    // elsewhere.
    TZORRectangle* box = label.AddBaseRectangle(5000, 5000, 20000, 10000);
    box->SetFilled(true);
    box->SetBackColor(zor::claBlack);
    return box;
}

// The centre of the box of the label at (row, column).
QPoint BoxCentre(int row, int column)
{
    // Columns step by 32 mm (30 of label, 2 of gap) and rows by 22. The box's centre lies 15 and
    // 10 mm into its label, so row 4, column 3 lands at (84, 81) mm.
    return PageAt(5 + (column - 1) * 32 + 15, 5 + (row - 1) * 22 + 10);
}

class Print : public TempDirTest {
protected:
    // Prints to a PDF file and waits for the job.
    void PrintPdf(TZORLabelVCL& label)
    {
        // The file name has to be set before Print. Without WaitForPrint the file could be read
        // while the job still writes it.
        label.SetPrintFileName(Pdf());
        label.Print();
        label.WaitForPrint();
    }
    QString Pdf() const { return Path(QStringLiteral("job.pdf")); }
};

// A mode holds a landscape flag, the short and long sides in tenths of a millimetre, a copies flag
// and the copies. A count of 0 or less clears the flag and gives 0 copies, and one above 32767 is
// held at 32767.
TEST(DeviceMode, ShortSideByLongSideInTenthsAndCopies)
{
    const struct {
        int64_t w, h;
        int32_t copies;
        zor::TDeviceMode mode;
    } table[] = {
        { 100000, 50000, 0, { true, 500, 1000, false, 0 } },
        { 50000, 100000, 0, { false, 500, 1000, false, 0 } },
        { 60000, 60000, 1, { false, 600, 600, true, 1 } }, // a square paper stays portrait
        { 100050, 200000, 3, { false, 1000, 2000, true, 3 } }, // halves to even: 1000.5 -> 1000
        { 100150, 200000, 3, { false, 1002, 2000, true, 3 } }, // 1001.5 -> 1002
        { 57000, 32000, 70000, { true, 320, 570, true, 32767 } }, // too many copies: the most
        { 57000, 32000, -2, { true, 320, 570, false, 0 } },
    };
    for (const auto& row : table)
        EXPECT_EQ(zor::DeviceMode(row.w, row.h, row.copies), row.mode)
            << row.w << " x " << row.h << ", " << row.copies;
}

// Twelve labels starting at row 2, column 3 skip positions 0 to 4, which are row 1 and the first
// two columns of row 2. Positions 5 to 11 take seven labels, and the other five begin the second
// sheet.
TEST_F(Print, SheetsStartAtTheFirstRowAndColumnThenAtTheCorner)
{
    TZORLabelVCL label;
    MakeSheet(label);
    AddBox(label);
    label.PrintInfo().SetLabs(12);
    label.PrintInfo().SetFirstRow(2);
    label.PrintInfo().SetFirstCol(3);
    PrintPdf(label);
    ASSERT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::Printed);
    ASSERT_EQ(PdfPageCount(Pdf()), 2);
    const QSizeF points = PdfPageSize(Pdf());
    // A PDF page is measured in points of 1/72 inch, so 104 mm is about 294.8 points; 0.4 mm
    // allows for rounding.
    EXPECT_NEAR(points.width() * 25.4 / 72, 104, 0.4);
    EXPECT_NEAR(points.height() * 25.4 / 72, 96, 0.4);
    const std::vector<QImage> pages = PdfPages(Pdf(), PageDpi);
    ASSERT_EQ(pages.size(), 2u);
    // Five positions are left free on the first sheet; the second holds the last five labels.
    for (int row = 1; row <= 4; ++row)
        for (int column = 1; column <= 3; ++column) {
            // Positions count from 0 across each row: row 2, column 3 is 1 * 3 + 2 = 5, the first
            // label printed.
            const int position = (row - 1) * 3 + column - 1;
            const QColor first = position >= 5 ? Qt::black : Qt::white;
            const QColor second = position < 5 ? Qt::black : Qt::white;
            // A tolerance of 40 allows for anti-aliasing in the rendered PDF.
            EXPECT_TRUE(ColourNear(pages[0], BoxCentre(row, column), first, 40)) << row << "," << column;
            EXPECT_TRUE(ColourNear(pages[1], BoxCentre(row, column), second, 40)) << row << "," << column;
            // The label's own corner stays paper.
            EXPECT_TRUE(ColourNear(
                pages[0], PageAt(5 + (column - 1) * 32 + 2, 5 + (row - 1) * 22 + 2), Qt::white, 40));
        }
}

// Four columns of 30 mm with their margin and gaps need 131 mm: the run is refused before a job
// starts, naming the sizes, and no file is written.
TEST_F(Print, ASheetThatRunsOffItsPaperIsRefusedBeforeTheJob)
{
    TZORLabelVCL label;
    MakeSheet(label);
    AddBox(label);
    label.Measure().SetNuVer(4);
    label.SetPrintFileName(Pdf());
    try {
        label.Print();
        ADD_FAILURE() << "printed";
    } catch (const EZORError& e) {
        // The whole message is compared, so the sizes it names must stay 4, 30, 5, 2, 131 and 104,
        // as 5 + 4 * 30 + 3 * 2 = 131.
        EXPECT_EQ(e.Message(),
            QStringLiteral(
                "The labels do not fit on the paper: 4 labels across of 30 mm, with a margin of 5 mm "
                "and gaps of 2 mm, need 131 mm; the paper is 104 mm wide"));
    }
    // Waiting first means that no job of this label is still running when the file's absence is
    // checked.
    label.WaitForPrint();
    EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(Print, LayersAndElementsWithoutThePrintBitStayWhite)
{
    TZORLabelVCL label;
    MakeSheet(label);
    label.Measure().SetNuHor(1);
    label.Measure().SetNuVer(1);
    AddBox(label);
    TZORRectangle* hidden = AddBox(label);
    // Moved 40 mm down, the box spans (5, 45) to (25, 55) mm, which holds the sample at (20, 50).
    hidden->Move(0, 40000);
    // Masks out the print bit alone, so every other default option stays.
    hidden->SetOptions(ioDefault & ~ioPrint);
    TZORLayer* layer = label.AddLayer(QStringLiteral("Notes"));
    layer->SetOptions(loDefault & ~loPrint);
    // Makes the new layer active so that the next box goes onto it; moved 40 mm right, that box
    // covers the sample at (60, 10).
    label.SetActiveLayer(label.GetLayersCount());
    AddBox(label)->Move(40000, 0);
    PrintPdf(label);
    const QImage page = PdfPage(Pdf(), 1, PageDpi);
    EXPECT_TRUE(ColourNear(page, BoxCentre(1, 1), Qt::black, 40));
    EXPECT_TRUE(ColourNear(page, PageAt(20, 50), Qt::white, 40)) << "element without the print bit";
    EXPECT_TRUE(ColourNear(page, PageAt(60, 10), Qt::white, 40)) << "layer without the print bit";
}

// A paper of one 60 x 40 mm label gives a page for each of the 25 records, so page i shows record
// i.
TEST_F(Print, EveryLabelOfABoundRunPrintsItsRecord)
{
    TZORLabelVCL label;
    MakeSheet(label);
    label.Measure().SetPaperWidth(60000);
    label.Measure().SetPaperHeight(40000);
    label.Measure().SetNuHor(1);
    label.Measure().SetNuVer(1);
    QString json = QStringLiteral("[");
    for (int i = 1; i <= 25; ++i)
        json += QStringLiteral(R"(%1{"name":"Item%2","code":"Q-%2"})").arg(i > 1 ? "," : "").arg(i);
    ASSERT_TRUE(label.Data().SetJson(json + QStringLiteral("]")));
    label.Data().SetDataSel(QStringLiteral("JSON"));
    TZORText* text = label.AddBaseText(5000, 5000);
    text->SetFillType(1);
    text->SetFillName(QStringLiteral("name"));
    TZORQRCode* qr = label.AddBaseQRCode(30000, 5000, QStringLiteral("none"));
    qr->SetFillType(1);
    qr->SetFillName(QStringLiteral("code"));
    PrintPdf(label);
    ASSERT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::Printed);
    ASSERT_EQ(PdfPageCount(Pdf()), 25);
    // Rendering at 200 dpi gives the QR decoder enough pixels per module; quietZone 20 lets it
    // find codes sitting close to the text.
    const std::vector<QImage> pages = PdfPages(Pdf(), 200);
    ASSERT_EQ(pages.size(), 25u);
    for (int i = 1; i <= 25; ++i) {
        EXPECT_EQ(PdfText(Pdf(), i).simplified(), QStringLiteral("Item%1").arg(i));
        const auto decoded = DecodeOne(pages[size_t(i - 1)], { .quietZone = 20 });
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->text, QStringLiteral("Q-%1").arg(i));
    }
}

// An element that cannot be printed.
class TFailingItem : public TZORBaseItem {
public:
    using TZORBaseItem::TZORBaseItem;
    // Draw does nothing so the label can still be drawn; only Print throws, so the failure happens
    // inside the job.
    TZORItemType TypeCode() const override { return TZORItemType::Rectangle; }
    void Draw(TZORBaseDraw&) const override { }
    void Print(TZORBaseDraw&) const override { throw std::runtime_error("cannot print"); }
};

// A label whose print jobs hold an element that cannot be printed.
class TSnapshotFailingLabel : public TZORLabelVCL {
public:
    // The failing item goes only into the copy the job prints, never into the label the test
    // holds.
    std::unique_ptr<TZORLabelVCL> Snapshot() const override
    {
        auto copy = TZORLabelVCL::Snapshot();
        copy->AddItem(std::make_unique<TFailingItem>(copy.get(), false));
        return copy;
    }
};

// Both events run exactly once even though the job throws, and the Printing state is already clear
// inside each of them.
TEST_F(Print, AFailingJobEndsCleanlyAndSaysSo)
{
    TSnapshotFailingLabel label;
    MakeSheet(label);
    AddBox(label);
    std::atomic<int> before = 0, after = 0;
    std::atomic<bool> printingBefore = false, printingAfter = true;
    label.OnBeforePrint = [&](TZORLabelVCL& sender) {
        ++before;
        printingBefore = sender.HasState(TZORLabelState::Printing);
    };
    label.OnAfterPrint = [&](TZORLabelVCL& sender) {
        ++after;
        printingAfter = sender.HasState(TZORLabelState::Printing);
    };
    PrintPdf(label);
    EXPECT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::Failed);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(printingBefore);
    EXPECT_FALSE(printingAfter);
    EXPECT_FALSE(label.HasState(TZORLabelState::Printing));
}

TEST_F(Print, APrinterThatRefusesTheJobEndsItCleanly)
{
    TZORLabelVCL label;
    MakeSheet(label);
    AddBox(label);
    std::atomic<int> after = 0;
    label.OnAfterPrint = [&](TZORLabelVCL&) { ++after; };
    // The folder does not exist, so the PDF cannot be opened; the job ends Failed and still raises
    // OnAfterPrint once.
    label.SetPrintFileName(Path(QStringLiteral("missing/folder/job.pdf")));
    label.Print();
    label.WaitForPrint();
    EXPECT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::Failed);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(label.HasState(TZORLabelState::Printing));
}

TEST(PrintTarget, AnIndexNamingNoPrinterPrintsNothing)
{
    const qsizetype printers = zor::PrinterNames().size();
    // -2 lies below the -1 that means the default, and the printer count is one past the last
    // index.
    for (const int32_t index : { -2, int32_t(printers) }) {
        TZORLabelVCL label;
        AddBox(label);
        std::atomic<int> events = 0;
        label.OnBeforePrint = [&](TZORLabelVCL&) { ++events; };
        label.OnAfterPrint = [&](TZORLabelVCL&) { ++events; };
        label.PrintInfo().SetPrinterIndex(index);
        label.Print();
        label.WaitForPrint();
        EXPECT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::NoPrinter) << index;
        // No event runs, since the job ends with NoPrinter before it begins.
        EXPECT_EQ(events, 0) << index;
    }
}

TEST(PrintTarget, AStoredIndexNamesAPrinterOrTheDefault)
{
    const QStringList names { QStringLiteral("a"), QStringLiteral("b") };
    const QString fallback = QStringLiteral("office");
    const struct {
        int32_t index;
        const char* printer;
    } cases[] = { { 0, "a" }, { 1, "b" }, { -1, "office" }, { 2, "" }, { -2, "" } };
    for (const auto& c : cases)
        EXPECT_EQ(zor::PrinterForIndex(c.index, names, fallback), QString::fromLatin1(c.printer)) << c.index;
    // A -1 with no default printer gives an empty name too.
    EXPECT_TRUE(zor::PrinterForIndex(-1, names, QString()).isEmpty()) << "no default printer";
}

// A label holds -1 until someone picks a printer, and keeps it through both file forms: such a
// label prints on the system's default printer, wherever it is opened.
TEST_F(Print, ALabelThatChoseNoPrinterPrintsOnTheDefault)
{
    TZORLabelVCL fresh;
    AddBox(fresh);
    EXPECT_EQ(fresh.PrintInfo().GetPrinterIndex(), -1);
    // Both the binary and the JSON form are saved and read back, each into a fresh label.
    for (const auto& [name, kind] : { std::pair { QStringLiteral("a.eti"), TZORExt::Binary },
             std::pair { QStringLiteral("a.json"), TZORExt::Json } }) {
        fresh.SaveToFile(Path(name), kind);
        TZORLabelVCL read;
        read.LoadFromFile(Path(name));
        EXPECT_EQ(read.PrintInfo().GetPrinterIndex(), -1) << name.toStdString();
    }
    const QString office = QStringLiteral("office");
    EXPECT_EQ(PrinterForIndex(fresh.PrintInfo().GetPrinterIndex(), { QStringLiteral("a") }, office), office);
}

TEST_F(Print, TheLabelWaitsForItsJobWhenDestroyed)
{
    std::atomic<int> after = 0;
    {
        TZORLabelVCL label;
        MakeSheet(label);
        for (int i = 0; i < 20; ++i)
            AddBox(label);
        // 600 labels at 12 a sheet fill exactly 50 sheets, so the last sheet is full and its row
        // 4, column 3 is black.
        label.PrintInfo().SetLabs(600);
        label.OnAfterPrint = [&](TZORLabelVCL&) { ++after; };
        label.SetPrintFileName(Pdf());
        label.Print();
        // The user goes on editing the label while the job runs: the job prints its snapshot.
        label.Clear({ TZORClear::Items }, true);
    }
    // Checked just after the label's scope ends: the destructor has waited for the job and its
    // OnAfterPrint.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(PdfPageCount(Pdf()), 50);
    EXPECT_TRUE(ColourNear(PdfPage(Pdf(), 50, PageDpi), BoxCentre(4, 3), Qt::black, 40));
}

// The job yields to the user interface: its thread runs one step below the one that started it.
TEST_F(Print, TheJobRunsBelowTheCallingThread)
{
    TZORLabelVCL label;
    MakeSheet(label);
    AddBox(label);
    // -100 lies outside the nice range of -20 to 19, so if the event never ran the comparison
    // below fails.
    std::atomic<int> jobNice = -100;
    label.OnBeforePrint = [&](TZORLabelVCL&) { jobNice = ::getpriority(PRIO_PROCESS, ::gettid()); };
    PrintPdf(label);
    // A higher nice value means a lower priority. Getpriority given a thread id reads that one
    // thread on Linux.
    EXPECT_GT(jobNice.load(), ::getpriority(PRIO_PROCESS, ::gettid()));
}

TEST(SheetCopies, OnePerPositionAndNeverCopiesOfCopies)
{
    TZORLabelVCL label;
    MakeSheet(label);
    AddBox(label);
    TZORText* bound = label.AddBaseText(1000, 1000);
    // Fill type 2 binds the text to a counter, the run data that makes sheet copies apply.
    bound->SetFillType(2);
    ASSERT_NE(label.Data().AddCounter(QStringLiteral("n")), nullptr);
    bound->SetFillName(QStringLiteral("n"));
    auto previews = [&] {
        int n = 0;
        for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
            n += label.GetItem(i)->IsPreview() ? 1 : 0;
        return n;
    };
    // Without SheetCopies, CheckPrintData adds no preview items.
    label.CheckPrintData();
    EXPECT_EQ(previews(), 0) << "no switch set";
    label.PrintInfo().SetSheetCopies(true);
    // Two runs give the same 12 previews and 14 items: the two originals, plus one preview per
    // position, and no copies made of earlier copies.
    for (int run = 0; run < 2; ++run) {
        label.CheckPrintData();
        EXPECT_EQ(previews(), 12) << "run " << run;
        EXPECT_EQ(label.GetItemsCount(), 14) << "run " << run;
    }
    // Each copy stands at its own position of the sheet of 3 columns by 4 rows.
    std::set<std::pair<int, int>> positions;
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
        if (const TZORBaseItem* item = label.GetItem(i); item->IsPreview())
            positions.insert({ item->GetPreviewColumn(), item->GetPreviewRow() });
    EXPECT_EQ(positions.size(), 12u);
    EXPECT_EQ(*positions.begin(), std::make_pair(1, 1));
    EXPECT_EQ(*positions.rbegin(), std::make_pair(3, 4));
}

// Answers every question on the thread that asks, and notes which thread that was.
class TThreadPrompter : public IZORPrompter {
public:
    bool ChooseFromList(TZRValList&) override { return Note(); }
    bool Answer(TZRAskField& question) override
    {
        question.SetText(QStringLiteral("yes"));
        return Note();
    }
    std::thread::id asked;

private:
    // Records the thread that asked, and returns true, which the caller reads as the question
    // being answered.
    bool Note()
    {
        asked = std::this_thread::get_id();
        return true;
    }
};

TEST_F(Print, QuestionsAreAskedOnTheCallingThreadBeforeTheJob)
{
    TZORLabelVCL label;
    MakeSheet(label);
    ASSERT_TRUE(label.Data().AddAskVal(QStringLiteral("q")));
    label.Data().GetAskField(1)->SetAsk(true);
    TZORText* text = label.AddBaseText(5000, 5000);
    // Fill type 4 binds the text to the ask field q, so the printed page shows the prompter's
    // answer.
    text->SetFillType(4);
    text->SetFillName(QStringLiteral("q"));
    TThreadPrompter prompter;
    label.SetPrompter(&prompter);
    PrintPdf(label);
    // The question is asked on the thread that called Print, before the job starts.
    EXPECT_EQ(prompter.asked, std::this_thread::get_id());
    EXPECT_EQ(PdfText(Pdf(), 1).simplified(), QStringLiteral("yes"));
}

} // namespace

namespace {

TEST(PrintTarget, ResetPrinterKeepsTheCurrentPrinterForAnIndexNamingNone)
{
    zor::SetCurrentPrinter(QStringLiteral("Kept"));
    TZORLabelVCL label;
    // -1 and one past the last index both name no printer, so ResetPrinter leaves the current one
    // alone.
    for (const int32_t index : { -1, int32_t(zor::PrinterNames().size()) }) {
        label.PrintInfo().SetPrinterIndex(index);
        label.ResetPrinter();
        EXPECT_EQ(zor::CurrentPrinter(), QStringLiteral("Kept")) << index;
    }
    // Clears the current printer so that later tests do not find "Kept".
    zor::SetCurrentPrinter({});
}

TEST_F(Print, JobsOneAfterAnotherEachEnd)
{
    TZORLabelVCL label;
    MakeSheet(label);
    AddBox(label);
    std::atomic<int> after = 0;
    label.OnAfterPrint = [&](TZORLabelVCL&) { ++after; };
    // Three jobs start without waiting in between; each keeps the file name set before its own
    // Print.
    for (int i = 0; i < 3; ++i) {
        label.SetPrintFileName(Path(QStringLiteral("job%1.pdf").arg(i)));
        label.Print();
    }
    label.WaitForPrint();
    EXPECT_EQ(after, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PdfPageCount(Path(QStringLiteral("job%1.pdf").arg(i))), 1);
}

// What a job tells (a picture that cannot be drawn) reaches the label's OnInfoMsg on its own
// thread, as an export job's does; the job prints the rest.
TEST_F(Print, WhatTheJobTellsReachesTheLabel)
{
    TZORLabelVCL label;
    MakeSheet(label);
    AddBox(label);
    // The image folder is the test folder, where none.png does not exist, so the picture cannot be
    // drawn.
    label.SetImageFolder(DirPath());
    TZORFactory::AddBaseImage(label, 1000, 1000, 5000, 5000, QStringLiteral("none.png"));
    QStringList told;
    std::atomic<bool> onItsThread = true;
    const std::thread::id thread = std::this_thread::get_id();
    label.OnInfoMsg = [&](TZORBaseLabel&, const QString& message) {
        onItsThread = onItsThread && std::this_thread::get_id() == thread;
        told << message;
    };
    PrintPdf(label);
    // The job's messages are posted to this thread, so delivering posted events is what brings
    // them to OnInfoMsg before told is checked.
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told[0].endsWith(
        QStringLiteral("cannot be drawn: there is no file \"%1\".").arg(Path(QStringLiteral("none.png")))))
        << told[0].toStdString();
    EXPECT_TRUE(onItsThread);
    // The missing picture fails no job: the page is still written.
    EXPECT_EQ(PdfPageCount(Pdf()), 1);
}

} // namespace
