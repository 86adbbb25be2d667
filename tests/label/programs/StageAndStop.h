#pragma once

// The writer that the staging tests stop and kill:
//
//   quindle_stage_and_stop [--tag TAG] STOPS FILE...
//
// stages NewContent(FILE, TAG) for every file named and commits them together. It counts the
// points where a kill matters (half of each file written, then each step of the commit) and at
// each point STOPS names (numbers from 1, separated by commas; 0 for none) writes one byte to its
// standard output and stops itself (SIGSTOP), for the test to kill it or let it go on. It exits 0
// once the files are in place, 1 with the error on its standard error.

#include <QByteArray>
#include <QString>

namespace zor::test {

// What the writer puts in a file: its name and the writer's tag, over more than one block of the
// checked device, so that a file cut short, put in the place of another or another writer's
// shows.
inline QByteArray NewContent(const QString& file, const QByteArray& tag = {})
{
    constexpr int Bytes = 150000;
    const QByteArray line = "new" + tag + ' ' + file.toUtf8() + '\n';
    return line.repeated(Bytes / line.size() + 1);
}

} // namespace zor::test
