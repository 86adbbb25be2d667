#pragma once

#include "kit/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace zor::test {

// A test that runs in a working folder of its own ("elsewhere" in the test's folder), which holds
// no label, no data and no picture: what a label names is found from the label's own file or not
// at all.
class WorkingElsewhere : public TempDirTest {
protected:
    // Subclasses that override SetUp call this one first.
    void SetUp() override
    {
        TempDirTest::SetUp();
        // This file's name is relative to the working folder the test starts in.
        fSamples = QFileInfo(QStringLiteral(__FILE__))
                       .dir()
                       .absoluteFilePath(QStringLiteral("../../examples/sample"));
        fBefore = QDir::currentPath();
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("elsewhere"))));
        QDir::setCurrent(Path(QStringLiteral("elsewhere")));
    }
    void TearDown() override { QDir::setCurrent(fBefore); }

    // A file of the bundled samples (examples/sample).
    QString Sample(const char* name) const { return QDir(fSamples).filePath(QString::fromLatin1(name)); }

private:
    QString fSamples;
    QString fBefore;
};

} // namespace zor::test
