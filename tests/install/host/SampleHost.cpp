#include "Zor.Label.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.Info.h"
#include "label/Zor.Vcl.h"

#include <QGuiApplication>
#include <QTextStream>

#include <exception>

// Loads the label file named first on the command line with its data, as the library binds it,
// and exports every record, every sheet, to the PDF named second; says how many labels it wrote.
int main(int argc, char** argv)
{
    zor::ProvideRuntimeFolder();
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const HostLabel host { QStringLiteral("exported") };
    try {
        TZORLabelVCL label;
        label.LoadFromFile(QString::fromLocal8Bit(argv[1]));
        label.CheckPrintData();
        zor::TExportOptions options;
        options.kind = TZORExport::PDF;
        options.fileName = QString::fromLocal8Bit(argv[2]);
        options.allSheets = true;
        zor::ExportLabel(label, options);
        QTextStream(stdout) << host.caption << " " << label.PrintRun().labelCount << " labels\n";
    } catch (const std::exception& e) {
        QTextStream(stderr) << e.what() << "\n";
        return 1;
    }
    return 0;
}
