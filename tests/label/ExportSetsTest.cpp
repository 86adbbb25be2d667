// Two exports of one set of images at once, on two threads of one process: one puts its whole set
// in place after the other, never a set mixed from both.

#include "kit/BoundRun.h"
#include "label/Zor.StagedFiles.h"
#include "label/Zor.Vcl.Export.h"
#include "rtl/Zor.Error.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace zor::test;
using namespace Qt::StringLiterals;

class ExportSets : public BoundRunTest {
protected:
    QStringList Hidden() const { return QDir(DirPath()).entryList({ u".*"_s }, QDir::Files | QDir::Hidden); }
};

QByteArray Content(const QString& file, char writer)
{
    return QByteArray(1, writer) + ' ' + file.toUtf8();
}

QByteArray ContentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The first writer is held in its commit with the first file of its set in place; the second,
// committing the same set meanwhile, waits for it and then puts its whole set in place.
TEST_F(ExportSets, TheSecondWriterOfASetWaitsForTheFirstToFinish)
{
    const QStringList files { Path(u"v-1.png"_s), Path(u"v-2.png"_s), Path(u"v-3.png"_s) };
    for (const QString& file : files)
        ASSERT_TRUE(WriteFile(file, "old"));
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, released = false, secondDone = false;
    const auto write = [&](zor::TStagedFiles& staged, char writer) {
        try {
            for (const QString& file : files)
                staged.Stage(file, [&](QIODevice& device) { device.write(Content(file, writer)); });
            staged.Commit();
        } catch (const EZORError& e) {
            ADD_FAILURE() << writer << ": " << e.what();
        }
    };
    zor::TStagedFiles first([&] {
        std::unique_lock lock(mutex);
        if (held || ContentOf(files[0]) != Content(files[0], 'a'))
            return;
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    std::thread a([&] { write(first, 'a'); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    std::thread b([&] {
        zor::TStagedFiles second;
        write(second, 'b');
        const std::lock_guard lock(mutex);
        secondDone = true;
        changed.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        EXPECT_FALSE(changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return secondDone; }));
        EXPECT_EQ(ContentOf(files[0]), Content(files[0], 'a'));
        EXPECT_EQ(ContentOf(files[1]), "old");
        EXPECT_EQ(ContentOf(files[2]), "old");
        released = true;
        changed.notify_all();
    }
    a.join();
    b.join();
    for (const QString& file : files)
        EXPECT_EQ(ContentOf(file), Content(file, 'b')) << file.toStdString();
    EXPECT_EQ(Hidden(), QStringList());
}

// Two exports of the same run of sheets at once, at two scales: every time, all the sheets are
// of one scale, and nothing is left beside them.
TEST_F(ExportSets, TwoExportsOfOneRunAtOnceLeaveOneWholeRun)
{
    QByteArray csv = "code\n";
    for (int i = 1; i <= 78; ++i)
        csv += "REC-" + QByteArray::number(i) + "\n";
    ASSERT_TRUE(WriteFile(Path(u"data.csv"_s), csv));
    ASSERT_TRUE(label.Data().SetCsvData(Path(u"data.csv"_s), true, 1, 2));
    label.CheckPrintData();
    const int64_t sheets = label.PrintRun().sheetCount;
    ASSERT_EQ(sheets, 20);
    const std::unique_ptr<TZORLabelVCL> other = label.Snapshot();
    other->CheckPrintData();
    const auto exportAt = [&](TZORLabelVCL& exported, float scale) {
        zor::TExportOptions o;
        o.kind = TZORExport::PNG;
        o.fileName = Path(u"run.png"_s);
        o.scale = scale;
        try {
            zor::ExportSheets(exported, o, 1, sheets, 1);
        } catch (const EZORError& e) {
            ADD_FAILURE() << e.what();
        }
    };
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        std::thread a([&] { exportAt(label, 0.2f); });
        std::thread b([&] { exportAt(*other, 0.4f); });
        a.join();
        b.join();
        const QSize size = QImageReader(Path(u"run-1.png"_s)).size();
        for (int64_t sheet = 2; sheet <= sheets; ++sheet)
            EXPECT_EQ(QImageReader(Path(u"run-%1.png"_s.arg(sheet))).size(), size) << sheet;
        EXPECT_EQ(Hidden(), QStringList());
    }
}
