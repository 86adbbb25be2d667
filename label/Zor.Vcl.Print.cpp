#include "Zor.Vcl.Print.h"

#include "Zor.Vcl.SheetPainter.h"
#include "Zor.Vcl.h"
#include "drawing/Zor.Canvas.h"
#include "drawing/Zor.GdiPlus.h"
#include "drawing/Zor.Vcl.Types.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Utils.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace zor {

namespace {

// Why each step of a document was refused, by a printer and by a PDF file, as catalogue keys.
struct TRefusalRow {
    TPageStep step;
    const char* printer;
    const char* file;
};
constexpr std::array<TRefusalRow, 3> Refusals = { {
    { TPageStep::Begin, "PrintRefused", "PrintFileBegin" },
    { TPageStep::NewPage, "PrintNewPage", "PrintFileNewPage" },
    { TPageStep::End, "PrintNotEnded", "PrintFileEnd" },
} };

const TRefusalRow& RefusalOf(TPageStep step)
{
    for (const TRefusalRow& row : Refusals)
        if (row.step == step)
            return row;
    return Refusals.front();
}

// A paper side in micrometres as tenths of a millimetre, halves to even.
int32_t Tenths(int64_t micrometres)
{
    return int32_t(
        std::clamp<int64_t>(Round(double(micrometres) / 100.0), 0, std::numeric_limits<int32_t>::max()));
}

std::mutex& CurrentPrinterMutex()
{
    static std::mutex m;
    return m;
}

QString& CurrentPrinterName()
{
    static QString name;
    return name;
}

// Print jobs yield to the user interface: the calling thread runs one step below the thread
// that started it (threads take their creator's niceness).
void LowerThisThread()
{
    const pid_t self = ::gettid();
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, self);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, self, nice + 1);
}

// The job whose ended step runs on this thread, and how it ended (TPrintJobs::LastOutcome).
thread_local const TPrintJobs* tEndingJobs = nullptr;
thread_local const TZORPrintOutcome* tEndingOutcome = nullptr;

// Marks the ended step of a job on its thread while it lives.
class TEnding {
public:
    TEnding(const TPrintJobs& jobs, const TZORPrintOutcome& outcome)
    {
        tEndingJobs = &jobs;
        tEndingOutcome = &outcome;
    }
    ~TEnding()
    {
        tEndingJobs = nullptr;
        tEndingOutcome = nullptr;
    }
    TEnding(const TEnding&) = delete;
    TEnding& operator=(const TEnding&) = delete;
};

// The outcome of a step that raised instead of ending.
TZORPrintOutcome Guarded(const std::function<TZORPrintOutcome()>& job)
{
    try {
        return job();
    } catch (...) {
        return FailedFor({}, FailureReason(std::current_exception()));
    }
}

} // namespace

TDeviceMode DeviceMode(int64_t paperWidth, int64_t paperHeight, int32_t copies)
{
    TDeviceMode mode;
    mode.landscape = paperWidth > paperHeight;
    mode.paperWidth = Tenths(std::min(paperWidth, paperHeight));
    mode.paperLength = Tenths(std::max(paperWidth, paperHeight));
    mode.setCopies = copies > 0;
    // The count is a 16-bit value: more copies than it holds become its largest, not a count
    // cut to its low bits (which turns 65536 copies into none).
    if (mode.setCopies)
        mode.copies = int16_t(std::min<int32_t>(copies, std::numeric_limits<int16_t>::max()));
    return mode;
}

QString PrinterForIndex(int32_t index, const QStringList& names, const QString& defaultName)
{
    if (index == -1)
        return defaultName;
    return index >= 0 && index < names.size() ? names[index] : QString();
}

QString CurrentPrinter()
{
    std::lock_guard lock(CurrentPrinterMutex());
    return CurrentPrinterName();
}

void SetCurrentPrinter(const QString& name)
{
    std::lock_guard lock(CurrentPrinterMutex());
    CurrentPrinterName() = name;
}

EZORError TPrintPages::Refused(TPageStep step) const
{
    const TRefusalRow& row = RefusalOf(step);
    const QString file = FileName();
    if (file.isEmpty())
        return Error(QString::fromLatin1(row.printer));
    return Error(QStringLiteral("FileWrite"), file, TZORMsg::GetErrorValue(QString::fromLatin1(row.file)));
}

void PrintSheets(const TZORLabelVCL& job, TPrintPages& pages)
{
    const TZORPrintRun& run = job.PrintRun();
    QPainter painter;
    if (!pages.Begin(painter))
        throw pages.Refused(TPageStep::Begin);
    const int32_t dpiX = pages.Dpi().width();
    const int32_t dpiY = pages.Dpi().height();
    TZORPrintKit kit(painter);
    TZORDraw D;
    D.SetupPrint(kit, dpiX, dpiY, pages.PageSize().width(), pages.PageSize().height(),
        job.Measure().GetDrawScale(), job.GetUnits());
    TSheetPainter sheets(job, TSheetTarget::Print, D);
    for (int64_t sheet = run.sheetCounter; sheet <= run.sheetCount; ++sheet) {
        if (sheet > run.sheetCounter && !pages.NewPage(painter))
            throw pages.Refused(TPageStep::NewPage);
        sheets.PaintSheet(sheet, dpiX, dpiY);
    }
    if (!pages.End(painter))
        throw pages.Refused(TPageStep::End);
}

QString FailureReason(const std::exception_ptr& raised)
{
    try {
        std::rethrow_exception(raised);
    } catch (const std::exception& e) {
        // The library's errors give their message as UTF-8.
        return QString::fromUtf8(e.what());
    } catch (...) {
        return TZORMsg::GetErrorValue(QStringLiteral("PrintUnknown"));
    }
}

TZORPrintOutcome FailedFor(TZORPrintOutcome outcome, const QString& reason)
{
    outcome.error = outcome.status == TZORPrintStatus::Failed && !outcome.error.isEmpty()
        ? outcome.error + QLatin1Char('\n') + reason
        : reason;
    outcome.status = TZORPrintStatus::Failed;
    return outcome;
}

void TPrintJobs::Start(std::function<TZORPrintOutcome()> job, std::function<void()> ended)
{
    std::lock_guard lock(fMutex);
    // Jobs that have ended are joined here, so a label that prints all day holds no threads.
    std::erase_if(fJobs, [](TJob& j) {
        if (!j.done->load())
            return false;
        j.thread.join();
        return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    fJobs.push_back({ std::thread([this, done, job = std::move(job), ended = std::move(ended)] {
                         LowerThisThread();
                         End(Guarded(job), ended);
                         done->store(true);
                     }),
        done });
}

void TPrintJobs::End(TZORPrintOutcome outcome, const std::function<void()>& ended)
{
    SetLast(outcome);
    if (!ended)
        return;
    try {
        const TEnding ending(*this, outcome);
        ended();
    } catch (...) {
        // The host's handler ran with the job's own outcome; the label tells its failure after.
        SetLast(FailedFor(outcome, FailureReason(std::current_exception())));
    }
}

void TPrintJobs::SetLast(const TZORPrintOutcome& outcome)
{
    std::lock_guard lock(fLastMutex);
    fLast = outcome;
}

TZORPrintOutcome TPrintJobs::LastOutcome() const
{
    if (tEndingJobs == this)
        return *tEndingOutcome;
    std::lock_guard lock(fLastMutex);
    return fLast;
}

void TPrintJobs::WaitAll()
{
    std::vector<TJob> jobs;
    {
        std::lock_guard lock(fMutex);
        jobs.swap(fJobs);
    }
    for (TJob& j : jobs)
        j.thread.join();
}

} // namespace zor
