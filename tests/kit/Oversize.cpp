/*
 * Makes the two oversize test files; when one cannot be made, it records a non-fatal GoogleTest
 * failure and answers false so the caller can stop.
 */
#include "kit/Oversize.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zor::test {

bool WriteSparseFile(const QString& path, int64_t bytes)
{
    QFile file(path);
    // resize grows the empty file without writing any of its bytes.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(bytes))
        return true;
    ADD_FAILURE() << "cannot make " << path.toStdString() << ": " << file.errorString().toStdString();
    return false;
}

bool LinkEndlessFile(const QString& path)
{
    if (QFile::link(QStringLiteral("/proc/self/pagemap"), path))
        return true;
    ADD_FAILURE() << "cannot link " << path.toStdString() << " to /proc/self/pagemap";
    return false;
}

} // namespace zor::test
