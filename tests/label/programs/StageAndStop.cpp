#include "StageAndStop.h"

#include "label/Zor.StagedFiles.h"
#include "rtl/Zor.Error.h"

#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: quindle_stage_and_stop STOP FILE...\n", stderr);
        return 2;
    }
    const int stop = std::atoi(argv[1]);
    int point = 0;
    const auto pass = [&] {
        if (++point != stop)
            return;
        if (write(STDOUT_FILENO, "s", 1) != 1)
            _exit(3);
        raise(SIGSTOP);
    };
    try {
        zor::TStagedFiles files(pass);
        for (int i = 2; i < argc; ++i) {
            const QString file = QFile::decodeName(argv[i]);
            const QByteArray content = zor::test::NewContent(file);
            files.Stage(file, [&](QIODevice& device) {
                const qsizetype half = content.size() / 2;
                device.write(content.constData(), half);
                pass();
                device.write(content.constData() + half, content.size() - half);
            });
        }
        files.Commit();
    } catch (const EZORError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
