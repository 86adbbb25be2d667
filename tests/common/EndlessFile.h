#pragma once

#include "rtl/Zor.GivenFile.h"

#include <QString>

namespace zor::test {

// The refusal of a file without end (kit/Oversize.h, LinkEndlessFile: its size says 0) by a
// reader whose bound lies beyond the most a file is read past its size.
inline QString EndlessFileRefusal(const QString& path)
{
    return QStringLiteral("\"%1\" does not end at its size (0 bytes): it reads on for more than %2 MB")
        .arg(path, QString::number(MaxBytesPastSize >> 20));
}

} // namespace zor::test
