#include "Zor.Vcl.Print.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

// The side of printing that talks to the system's printers through Qt Print Support; it
// belongs to the print library (quindle_print).

namespace zor {

void ApplyPaper(QPagedPaintDevice& device, const TDeviceMode& mode)
{
    if (mode.paperWidth > 0 && mode.paperLength > 0) {
        const QSizeF mm(mode.paperWidth / 10.0, mode.paperLength / 10.0);
        device.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    }
    device.setPageOrientation(mode.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
}

void ApplyDeviceMode(QPrinter& printer, const TDeviceMode& mode)
{
    ApplyPaper(printer, mode);
    if (mode.setCopies)
        printer.setCopyCount(mode.copies);
}

QStringList PrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.sort(Qt::CaseSensitive);
    return names;
}

TPagedPages::TPagedPages(QPagedPaintDevice& device)
    : fDevice(device)
{
}

bool TPagedPages::Begin(QPainter& painter)
{
    return painter.begin(&fDevice);
}

bool TPagedPages::NewPage(QPainter&)
{
    return fDevice.newPage();
}

bool TPagedPages::End(QPainter& painter)
{
    return painter.end();
}

QSize TPagedPages::Dpi() const
{
    return { fDevice.logicalDpiX(), fDevice.logicalDpiY() };
}

QSize TPagedPages::PageSize() const
{
    return { fDevice.width(), fDevice.height() };
}

TPrinterPages::TPrinterPages(QPrinter& printer, const QString& docName)
    : TPagedPages(printer)
{
    // Labels are placed from the paper's edge, as the margins of the measure are meant.
    printer.setFullPage(true);
    printer.setDocName(docName);
}

TPdfFilePages::TPdfFilePages(QPagedPaintDevice& writer, const QString& fileName)
    : TPagedPages(writer)
    , fFileName(fileName)
{
}

} // namespace zor
