// A label saved by a process of its own, which the staging tests run without file locks:
//
//   quindle_save_label LABEL OUT...
//
// reads LABEL and saves it as each OUT, in the form its extension names (.eti or .json). It
// exits 0 once every file is saved, 1 with the error on its standard error.

#include "label/Zor.Vcl.Info.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Error.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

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
