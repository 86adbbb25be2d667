#pragma once

#include "label/Zor.PrintExport.h"
#include "rtl/Zor.Error.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class TZORLabelVCL;

// How the last print job of a label ended.
enum class TZORPrintStatus : uint8_t {
    None = 0, // no job has ended yet
    Printed = 1, // every label of the run went to the printer
    Failed = 2, // the job was aborted: a label could not be printed or the printer refused it
    NoPrinter = 3, // the printer index named no printer: nothing was printed, no event fired
};

// How a print job ended, as its host learns it in the after-print event and afterwards.
struct TZORPrintOutcome {
    TZORPrintStatus status = TZORPrintStatus::None;
    // Why a job Failed: the system's reason (a file that cannot be written, a printer that
    // refuses the job), an element's, or the message of a host's event handler that raised.
    QString error;
    // What the job could not draw (a picture, a code that does not encode), each once, in the
    // order told; the job printed the rest.
    QStringList undrawn;
};

namespace zor {

// The printer settings of a label: paper always given as its shorter side by its longer side,
// in tenths of a millimetre, turned to landscape when the paper is wider than high.
struct QUINDLE_PRINT_EXPORT TDeviceMode {
    bool landscape = false;
    int32_t paperWidth = 0; // the shorter side, 0.1 mm
    int32_t paperLength = 0; // the longer side, 0.1 mm
    bool setCopies = false; // false: the printer's own copy count stays
    int16_t copies = 0;

    bool operator==(const TDeviceMode&) const = default;
};

// The settings for a paper of width x height micrometres and a copy count (0 or less leaves
// the printer's count).
QUINDLE_PRINT_EXPORT TDeviceMode DeviceMode(int64_t paperWidth, int64_t paperHeight, int32_t copies);
// Gives the printer the settings: a custom paper of exactly that size, the orientation and the
// copies. A printer that refuses them keeps its own.
QUINDLE_PRINT_EXPORT void ApplyDeviceMode(QPrinter& printer, const TDeviceMode& mode);
// The paper part of them on any paged device (a PDF file has no copies): the custom paper, the
// orientation and no margins.
QUINDLE_PRINT_EXPORT void ApplyPaper(QPagedPaintDevice& device, const TDeviceMode& mode);

// The printers CUPS offers, sorted by name (case-sensitively), so that a stored index names
// the same printer whatever order the server lists them in.
QUINDLE_PRINT_EXPORT QStringList PrinterNames();
// The printer of a stored index: a position in names, or -1 for the system's default printer
// (defaultName); empty, so that nothing prints, for any other index or without a default.
QUINDLE_PRINT_EXPORT QString PrinterForIndex(
    int32_t index, const QStringList& names, const QString& defaultName);
// The printer a job goes to when none is chosen (ResetPrinter sets it); empty for the
// system's default printer.
QUINDLE_PRINT_EXPORT QString CurrentPrinter();
QUINDLE_PRINT_EXPORT void SetCurrentPrinter(const QString& name);

// The steps of a print job's document that its device may refuse.
enum class TPageStep : uint8_t { Begin = 0, NewPage = 1, End = 2 };

// The pages a print job paints on. Begin starts the document with the painter on its first
// page; each call answers false when the device refuses, and Refused says why.
class QUINDLE_PRINT_EXPORT TPrintPages {
public:
    virtual ~TPrintPages() = default;
    virtual bool Begin(QPainter& painter) = 0;
    virtual bool NewPage(QPainter& painter) = 0;
    virtual bool End(QPainter& painter) = 0;
    // The file the pages go into; none for a printer.
    virtual QString FileName() const { return {}; }
    // The error of a step the device refused: a printer's refusal ("PrintRefused",
    // "PrintNewPage", "PrintNotEnded"), or for a file an error of that file ("FileWrite"), as an
    // export's is, where no printer takes part.
    EZORError Refused(TPageStep step) const;
    // Device pixels per inch, across and down.
    virtual QSize Dpi() const = 0;
    // The page in device pixels, as the label's paper stands.
    virtual QSize PageSize() const = 0;
};

// The pages of a paged device (a PDF writer, a printer), as its page layout gives them.
class QUINDLE_PRINT_EXPORT TPagedPages : public TPrintPages {
public:
    explicit TPagedPages(QPagedPaintDevice& device);
    bool Begin(QPainter& painter) override;
    bool NewPage(QPainter& painter) override;
    bool End(QPainter& painter) override;
    QSize Dpi() const override;
    QSize PageSize() const override;

private:
    QPagedPaintDevice& fDevice;
};

// The pages of a printer of the system: the paper from the paper's edge.
class QUINDLE_PRINT_EXPORT TPrinterPages : public TPagedPages {
public:
    TPrinterPages(QPrinter& printer, const QString& docName);
};

// The pages of a PDF file a job prints into, fileName the file the user named: a step the writer
// refuses is an error of that file. A write the system cuts short is told by the staging with
// the system's reason instead.
class QUINDLE_PRINT_EXPORT TPdfFilePages : public TPagedPages {
public:
    TPdfFilePages(QPagedPaintDevice& writer, const QString& fileName);
    QString FileName() const override { return fFileName; }

private:
    QString fFileName;
};

// Prints the run of job (a label snapshot whose run CheckPrintData prepared) on pages: every
// sheet from the current one (the first after CheckPrintData), each label with its record; the
// job is only read. Raises whatever an element raises, and the pages' Refused error when the
// device refuses the job, a page or its end; the caller aborts the job then.
QUINDLE_PRINT_EXPORT void PrintSheets(const TZORLabelVCL& job, TPrintPages& pages);

// The message of what a job or a host's handler raised: the text of an exception of the
// library or of the standard library, else the catalogue's "PrintUnknown".
QUINDLE_PRINT_EXPORT QString FailureReason(const std::exception_ptr& raised);
// The outcome of a job that failed, or failed besides, for that reason: a reason it already had
// comes first.
QUINDLE_PRINT_EXPORT TZORPrintOutcome FailedFor(TZORPrintOutcome outcome, const QString& reason);

// The print jobs of one label: each runs on its own thread, and the label waits for them all
// when it is destroyed.
class QUINDLE_PRINT_EXPORT TPrintJobs {
public:
    TPrintJobs() = default;
    TPrintJobs(const TPrintJobs&) = delete;
    TPrintJobs& operator=(const TPrintJobs&) = delete;
    ~TPrintJobs() { WaitAll(); }

    // Runs job on a thread of its own; then, once its outcome is the last (LastOutcome), ended
    // there too. What either raises fails the job with its message (FailureReason), and is
    // gone: the program goes on.
    void Start(std::function<TZORPrintOutcome()> job, std::function<void()> ended = {});
    void WaitAll();
    // How the job that ended last ended; in the ended step of a job, on its thread, how that
    // job ended, whatever others end meanwhile.
    TZORPrintOutcome LastOutcome() const;
    TZORPrintStatus LastStatus() const { return LastOutcome().status; }

private:
    struct TJob {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Runs on the job's thread.
    void End(TZORPrintOutcome outcome, const std::function<void()>& ended);
    void SetLast(const TZORPrintOutcome& outcome);

    std::mutex fMutex;
    std::vector<TJob> fJobs;
    mutable std::mutex fLastMutex;
    TZORPrintOutcome fLast;
};

} // namespace zor
