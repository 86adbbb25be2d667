#pragma once

// The writer that the staging tests stop and kill:
//
//   quindle_stage_and_stop STOP FILE...
//
// stages NewContent(FILE) for every file named and commits them together. It counts the points
// where a kill matters (half of each file written, then each step of the commit) and at point
// STOP (from 1; 0 for none) writes one byte to its standard output and stops itself (SIGSTOP),
// for the test to kill it or let it go on. It exits 0 once the files are in place, 1 with the
// error on its standard error.

#include <QByteArray>
#include <QString>

namespace zor::test {

// What the writer puts in a file: its name, over more than one block of the checked device, so
// that a file cut short or put in the place of another shows.
inline QByteArray NewContent(const QString& file)
{
    constexpr int Bytes = 150000;
    const QByteArray line = "new " + file.toUtf8() + '\n';
    return line.repeated(Bytes / line.size() + 1);
}

} // namespace zor::test
