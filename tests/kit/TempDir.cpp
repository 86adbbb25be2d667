/*
 * Implements the per-test folder and file helpers, which report trouble as non-fatal test
 * failures, and FileSizeLimit, which lowers the soft file-size limit while it lives and puts back
 * both the limit and the SIGXFSZ handler when destroyed.
 */
#include "kit/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

namespace zor::test {

void TempDirTest::SetUp()
{
    // A fatal assertion in SetUp stops the test before its body runs, so no test works in a folder
    // that was never made.
    ASSERT_TRUE(fDir.isValid()) << "cannot make a temporary folder: " << fDir.errorString().toStdString();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
        && file.flush())
        return true;
    ADD_FAILURE() << "cannot write " << path.toStdString() << ": " << file.errorString().toStdString();
    return false;
}

::testing::AssertionResult SameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    // canonicalFilePath is empty for a missing path, so two missing paths never match.
    if (!ca.isEmpty() && ca == cb)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.toStdString() << " is not " << b.toStdString();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    ADD_FAILURE() << "cannot read " << path.toStdString() << ": " << file.errorString().toStdString();
    return {};
}

FileSizeLimit::FileSizeLimit(unsigned long bytes)
{
    rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    fSavedLimit = limit.rlim_cur;
    // Past the limit a write fails with EFBIG instead of the process being stopped.
    fSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit moves; the hard limit read back is passed on unchanged.
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0) << "cannot limit the file size";
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = fSavedLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, fSavedHandler);
}

QString FileSizeLimit::ReasonEnding()
{
    return QStringLiteral(": ") + qt_error_string(EFBIG);
}

} // namespace zor::test
