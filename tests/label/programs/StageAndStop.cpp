/*
 * Stages each named file in two halves through zor::TStagedFiles and commits them all at once. One
 * counter, pass, numbers the stop points in the order they are reached: it runs between the halves
 * of each file and is also handed to TStagedFiles, so its commit steps count after every file's
 * half point.
 */
#include "StageAndStop.h"

#include "label/Zor.StagedFiles.h"
#include "rtl/Zor.Error.h"

#include <QFile>
#include <QList>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    int first = 1;
    QByteArray tag;
    if (argc > 2 && std::strcmp(argv[1], "--tag") == 0) {
        tag = argv[2];
        first = 3;
    }
    if (argc < first + 2) {
        std::fputs("usage: quindle_stage_and_stop [--tag TAG] STOPS FILE...\n", stderr);
        return 2;
    }
    QList<int> stops;
    // A part that is not a number reads as 0, and since the first point is 1 it never matches.
    for (const QByteArray& stop : QByteArray(argv[first]).split(','))
        stops << stop.toInt();
    int point = 0;
    const auto pass = [&] {
        // Pre-increment, so the first point reached is 1.
        if (!stops.contains(++point))
            return;
        // An unbuffered write, so the test sees the byte before the process stops.
        if (write(STDOUT_FILENO, "s", 1) != 1)
            _exit(3);
        raise(SIGSTOP);
    };
    try {
        zor::TStagedFiles files(pass);
        for (int i = first + 1; i < argc; ++i) {
            const QString file = QFile::decodeName(argv[i]);
            const QByteArray content = zor::test::NewContent(file, tag);
            // Half rounds down and the second write takes the rest: 7 bytes go as 3, then 4.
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
