// A label printed into a PDF file by a process of its own, which the print-to-file tests run on a
// full file system and under a file-size limit:
//
//   quindle_print_file LABEL OUT
//
// reads LABEL and prints its run into OUT (TZORLabelVCL::SetPrintFileName). It exits 0 once the
// job has printed, 1 with the reason on its standard error.

#include "label/Zor.Vcl.Print.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Error.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: quindle_print_file LABEL OUT\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        TZORLabelVCL label;
        label.LoadFromFile(QFile::decodeName(argv[1]));
        label.SetPrintFileName(QFile::decodeName(argv[2]));
        label.Print();
        label.WaitForPrint();
        const TZORPrintOutcome outcome = label.GetLastPrintOutcome();
        if (outcome.status == TZORPrintStatus::Printed)
            return 0;
        std::fprintf(stderr, "%s\n", outcome.error.toUtf8().constData());
    } catch (const EZORError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
