#pragma once

#include "rtl/Zor.GivenFile.h"

#include <QString>

// The refusals of a file read whole, in the catalogue's words, for the files of kit/Oversize.h.
namespace zor::test {

// The refusal of a file larger than a file of its kind (named by `what`: "a label file") can be.
inline QString TooLargeRefusal(const QString& path, TWholeFile kind, const char* what)
{
    return QStringLiteral("\"%1\" is larger than %2 MB, more than %3 can be")
        .arg(path, QString::number(MaxFileBytes(kind) >> 20), QString::fromUtf8(what));
}

// The refusal of a file without end (LinkEndlessFile: its size says 0) by a reader whose bound lies
// beyond the most a file is read past its size.
inline QString EndlessFileRefusal(const QString& path)
{
    return QStringLiteral("\"%1\" does not end at its size (0 bytes): it reads on for more than %2 MB")
        .arg(path, QString::number(MaxBytesPastSize >> 20));
}

} // namespace zor::test
