#include "Zor.RasterPages.h"
#include "Zor.ToldOnce.h"
#include "Zor.Vcl.Export.h"
#include "Zor.Vcl.Sheet.h"
#include "Zor.Vcl.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

// The label's printing on the system's printers, which the print library (quindle_print)
// holds: a program that only exports never loads Qt Print Support.

namespace {

// Where a job prints: a PDF file, or a printer by name (empty: the current or default one).
struct TPrintTarget {
    QString fileName;
    QString printerName;
};

// The raster route of the target printer for a paper it does not name itself; none for named
// papers and queues that pass no raster through.
std::optional<zor::TRasterRoute> CustomPaperRoute(const TPrintTarget& target, const zor::TDeviceMode& mode)
{
    if (target.printerName.isEmpty() || mode.paperWidth <= 0 || zor::IsNamedPaper(target.printerName, mode))
        return std::nullopt;
    return zor::RasterRoute(target.printerName);
}

// The resolution of a PDF file printed to, as a printer's in high resolution gives it.
constexpr int PdfFileDpi = 1200;

// Prints the job's pages into a PDF file as every file the library writes is written: staged
// beside it and put in place whole, so that a job that cannot write it all (a full disk, a
// file-size limit) raises, saying why, and leaves a file of that name as it was.
void PrintToFile(TZORLabelVCL& job, const QString& fileName, const zor::TDeviceMode& mode)
{
    zor::WritePdfFile(fileName, [&](QPdfWriter& writer) {
        writer.setResolution(PdfFileDpi);
        writer.setTitle(job.Measure().GetLabelName());
        zor::ApplyPaper(writer, mode);
        zor::TPdfFilePages pages(writer, fileName);
        zor::PrintSheets(job, pages);
    });
}

// Prints the job's pages on target. A custom paper goes to a printer as a raster at the
// printer's resolution, so that it arrives at its exact size; named papers go the system's way.
void PrintOn(TZORLabelVCL& job, const TPrintTarget& target)
{
    const TZORMeasure& M = job.Measure();
    const zor::TDeviceMode mode = zor::DeviceMode(M.GetSize(TZORSizeKind::PaperWidth),
        M.GetSize(TZORSizeKind::PaperHeight), job.PrintInfo().GetCopies());
    if (!target.fileName.isEmpty())
        return PrintToFile(job, target.fileName, mode);
    if (const std::optional<zor::TRasterRoute> route = CustomPaperRoute(target, mode)) {
        zor::TRasterPages pages(target.printerName, M.GetLabelName(), mode, *route);
        zor::PrintSheets(job, pages);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!target.printerName.isEmpty())
        printer.setPrinterName(target.printerName);
    try {
        zor::ApplyDeviceMode(printer, mode);
    } catch (...) {
        // The printer's own settings serve when it refuses ours.
    }
    zor::TPrinterPages pages(printer, M.GetLabelName());
    zor::PrintSheets(job, pages);
}

// Runs one job on the worker: the before-print event and the printing state on label, the pages
// from job. The after-print event follows once the label reports how the job ended.
TZORPrintOutcome RunPrintJob(TZORLabelVCL& label, TZORLabelVCL& job, const TPrintTarget& target,
    const std::function<void(TZORLabelVCL&)>& before)
{
    TZORPrintOutcome outcome;
    // What the job's labels tell (a picture, a code it cannot draw) goes on to the label and into
    // the outcome, each message once for the job, as an export tells it: a static element tells
    // the same on every label of a sheet.
    zor::TToldOnce told;
    const TZORBaseLabel::TZORInfoMsgEvent forward = job.OnInfoMsg;
    job.OnInfoMsg = [&](TZORBaseLabel& sender, const QString& message) {
        if (told.Add(message) && forward)
            forward(sender, message);
    };
    const auto untell = qScopeGuard([&] { job.OnInfoMsg = forward; });
    try {
        // A host's handler that raises ends the job as anything else that fails in it.
        if (before)
            before(label);
        label.AddState(TZORLabelState::Printing);
        const auto printed = qScopeGuard([&] { label.RemoveState(TZORLabelState::Printing); });
        PrintOn(job, target);
        outcome.status = TZORPrintStatus::Printed;
    } catch (...) {
        // A label that cannot be printed ends the job; the painter's end has aborted it.
        outcome = zor::FailedFor(outcome, zor::FailureReason(std::current_exception()));
    }
    outcome.undrawn = told.Messages();
    return outcome;
}

} // namespace

void TZORLabelVCL::ResetPrinter()
{
    const QString name = SelectedPrinter();
    if (!name.isEmpty())
        zor::SetCurrentPrinter(name);
}

QString TZORLabelVCL::SelectedPrinter() const
{
    return zor::PrinterForIndex(
        PrintInfo().GetPrinterIndex(), zor::PrinterNames(), QPrinterInfo::defaultPrinterName());
}

void TZORLabelVCL::Print()
{
    CheckPrintData();
    zor::CheckSheetFits(*this);
    zor::CheckRunHasLabels(*this);
    TPrintTarget target { fPrintFileName, {} };
    if (target.fileName.isEmpty()) {
        target.printerName = SelectedPrinter();
        if (target.printerName.isEmpty()) {
            fPrintJobs.Start([] { return TZORPrintOutcome { TZORPrintStatus::NoPrinter, {}, {} }; });
            return;
        }
    }
    std::shared_ptr<TZORLabelVCL> job = Snapshot();
    // The label waits for its print jobs while it is whole: it can take their messages.
    job->OnInfoMsg = InfoFromJob(*this);
    fPrintJobs.Start(
        [this, job, target, before = OnBeforePrint] { return RunPrintJob(*this, *job, target, before); },
        [this, after = OnAfterPrint] {
            if (after)
                after(*this);
        });
}
