#pragma once

#include "kit/Dialogs.h"

#include <QPrintEngine>
#include <QPrinter>

namespace zor::test {

// Dialogs whose print dialog names a printer the system does not list (one removed while the
// dialog was open). QPrinter takes only a name the system lists; the engine of its PDF output
// holds any. A printer chosen leaves no output file, as the dialog leaves it.
struct TGonePrinter : TScriptedDialogs {
    bool PrintSetup(QWidget*, QPrinter& printer) override
    {
        Asked << QStringLiteral("print setup");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, QString());
        printer.printEngine()->setProperty(QPrintEngine::PPK_PrinterName, QStringLiteral("Gone"));
        return true;
    }
};

} // namespace zor::test
