#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zor::test {

// What a script printed on a small disk; ran is false where this system gives a test no mount
// namespace of its own (the test is then skipped).
struct TSmallDiskRun {
    bool ran = false;
    QString out;
    QString err;
};

// Runs the shell script with a file system of kib KiB mounted on folder as its "$1" (a mount
// namespace of its own, so nothing else sees it), args as "$2" on. The script's first line of
// output starts with "exit " when it ran.
inline TSmallDiskRun RunOnASmallDisk(
    const QString& folder, int kib, const QString& script, const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("unshare"),
        QStringList { QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("mount -t tmpfs -o size=%1k tmpfs \"$1\" || exit 77; ").arg(kib) + script,
            QStringLiteral("sh"), folder }
            + args);
    p.waitForFinished(60000);
    TSmallDiskRun run { false, QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError()) };
    run.ran = run.out.startsWith(QStringLiteral("exit "));
    return run;
}

} // namespace zor::test
