// A label written by a process of its own, which the staging tests run without file locks and
// the print-to-file tests on a full file system and under a file-size limit:
//
//   quindle_save_label LABEL OUT...
//
// reads LABEL and writes it as each OUT: saved in the form its extension names (.eti or .json),
// or, for a .pdf, its run printed into it (TZORLabelVCL::SetPrintFileName). It exits 0 once every
// file is written, 1 with the error on its standard error.

#include "label/Zor.Vcl.Info.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Error.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Prints the label's run into the PDF file; raises why the job failed.
void PrintInto(TZORLabelVCL& label, const QString& file)
{
    label.SetPrintFileName(file);
    label.Print();
    label.WaitForPrint();
    const TZORPrintOutcome outcome = label.GetLastPrintOutcome();
    if (outcome.status != TZORPrintStatus::Printed)
        throw EZORError(outcome.error);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: quindle_save_label LABEL OUT...\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        TZORLabelVCL label;
        label.LoadFromFile(QFile::decodeName(argv[1]));
        for (int i = 2; i < argc; ++i) {
            const QString file = QFile::decodeName(argv[i]);
            if (QFileInfo(file).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
                PrintInto(label, file);
                continue;
            }
            TZORExt form = TZORExt::Json;
            if (!zor::LabelFileForm(file, form))
                throw EZORError(QStringLiteral("not a label file: ") + file);
            label.SaveToFile(file, form);
        }
    } catch (const EZORError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
