#include "DesignerWindow.h"
#include "common/GonePrinter.h"
#include "common/ProposedFiles.h"
#include "common/WholeFileRefusals.h"
#include "editor/Zor.Vcl.Editor.h"
#include "elements/text/Zor.Vcl.Image.h"
#include "inspector/Zor.Inspector.h"
#include "kit/Colours.h"
#include "kit/Dialogs.h"
#include "kit/Documents.h"
#include "kit/Fifo.h"
#include "kit/LabelStreams.h"
#include "kit/Oversize.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Print.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Act.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Edit.h"
#include "rtl/Zor.GivenFile.h"
#include "rtl/Zor.Item.h"
#include "rtl/Zor.Props.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintEngine>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using zor::acRectangle;
using zor::acSelect;
using zor::TAct;
using zor::TAlphaColor;
using zor::TJsonArray;
using zor::TJsonObject;

// The example designer in a real X server (tests/designer/RunInXvfb.sh starts one for each run):
// the window is shown, driven with mouse input and photographed from the screen.
namespace {

using zor::test::TGonePrinter;
using zor::test::TScriptedDialogs;

using zor::test::Red;

// Pixels of two images of one size that differ by more than a faint fringe, as a share of all.
double DifferentShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int64_t different = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > 32 || std::abs(qGreen(p) - qGreen(q)) > 32
                || std::abs(qBlue(p) - qBlue(q)) > 32)
                ++different;
        }
    return double(different) / double(int64_t(x.width()) * x.height());
}

// What the X server shows of a window.
QImage FromScreen(QWidget& window)
{
    QCoreApplication::processEvents();
    QTest::qWait(100);
    return window.screen()->grabWindow(window.winId()).toImage();
}

class Designer : public zor::test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "the designer's test needs an X server";
        // The sample label with its CSV, where the test may write beside them.
        const QDir sample(QStringLiteral(QUINDLE_SAMPLE_DIR));
        for (const char* name : { "products.json", "products.csv" })
            ASSERT_TRUE(
                QFile::copy(sample.filePath(QString::fromLatin1(name)), Path(QString::fromLatin1(name))));
        window = std::make_unique<TDesignerWindow>();
        ASSERT_TRUE(window->OpenLabel(Path(QStringLiteral("products.json"))));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        if (window)
            window->Label().SetModified(false);
        window.reset();
    }

    TZORLabelVCL& Label() { return window->Label(); }
    TZORBackEditor& Surface() { return window->Editor().Surface(); }
    // A point of the label (millimetres) on the editor's surface.
    QPoint At(double xmm, double ymm)
    {
        return { Surface().G.ScreenMMX(int64_t(xmm * 1000)), Surface().G.ScreenMMY(int64_t(ymm * 1000)) };
    }
    // The same point in the window's picture from the screen.
    QPoint OnScreen(double xmm, double ymm) { return Surface().mapTo(window.get(), At(xmm, ymm)); }

    // Chooses a command as a user does: a click on its menu in the menu bar, then on the command.
    void Choose(const char* name)
    {
        QAction* action = window->Command(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        QMenu* menu = nullptr;
        for (QAction* entry : window->menuBar()->actions())
            if (entry->menu() && entry->menu()->actions().contains(action))
                menu = entry->menu();
        ASSERT_NE(menu, nullptr) << name << " is in no menu";
        QMenuBar& bar = *window->menuBar();
        QTest::mouseClick(
            &bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        QCoreApplication::processEvents();
    }

    // Presses a key as a user does: in the active window, on the control with the focus.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), key, modifiers);
    }

    // Ctrl+P, then the job's end delivered to the window.
    void PrintAndWait()
    {
        PressKey(Qt::Key_P, Qt::ControlModifier);
        Label().WaitForPrint();
        QCoreApplication::processEvents();
    }

    // The inspector's row of the element's field of that key; -1 when it shows none.
    int RowOf(const TZORBaseItem& item, const char* key) const
    {
        const TJsonArray& rows = window->Inspector().Rows();
        for (int r = 0; r < rows.Count(); ++r) {
            const TJsonObject row = rows.O(r);
            if (row.I("Kind") == int(TZORInsRow::Field)
                && std::string_view(item.GetFields()[size_t(row.I("P1"))].key) == key)
                return r;
        }
        return -1;
    }

    // Clicks the tool's button in the tool bar.
    void ChooseTool(int action)
    {
        auto* bar = window->findChild<QToolBar*>(QStringLiteral("ToolBar"));
        ASSERT_NE(bar, nullptr);
        QWidget* button = bar->widgetForAction(window->Tool(action));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<TDesignerWindow> window;
};

// Shows a dialog the service was asked to run in the X server, keeps its picture from the
// screen, and closes it as cancelled.
TScriptedDialogs::TDialogAnswer ShowAndCancel(QImage& shot, QString* title = nullptr)
{
    return [&shot, title](QDialog& dialog) {
        if (title)
            *title = dialog.windowTitle();
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << dialog.objectName().toStdString();
        shot = FromScreen(dialog);
        dialog.hide();
        return int(QDialog::Rejected);
    };
}

// A dialog drawn on the screen: its controls and texts stand out from its background.
::testing::AssertionResult Drawn(const QImage& shot)
{
    if (shot.isNull() || shot.width() < 50 || shot.height() < 50)
        return ::testing::AssertionFailure() << "no picture of the dialog";
    const int ink = zor::test::InkCount(shot, { shot.pixelColor(shot.width() / 2, 2), 32 });
    if (ink < 200)
        return ::testing::AssertionFailure() << "a blank dialog: " << ink << " pixels drawn";
    return ::testing::AssertionSuccess();
}

// The whole round: the sample label shows, a rectangle is drawn with the mouse and changed in the
// inspector, the label is saved in both forms and reopened, previewed and exported to a PDF that
// is read back.
TEST_F(Designer, DrawsSavesReopensPreviewsAndExportsTheSampleLabel)
{
    // The sample label is on the screen as the editor drew it.
    const int items = Label().GetItemsCount();
    ASSERT_EQ(items, 4);
    QImage shot = FromScreen(*window);
    const QRect surface(Surface().mapTo(window.get(), QPoint(0, 0)), Surface().size());
    EXPECT_LT(DifferentShare(shot.copy(surface), Surface().BackImage()), 0.01);
    EXPECT_GT(zor::test::InkCount(shot, {}, QRect(OnScreen(5, 5), OnScreen(30, 9))), 20)
        << "the product's name";
    EXPECT_TRUE(zor::test::ColourNear(shot, OnScreen(53, 9), Qt::white, 8));

    // A rectangle drawn with the rectangle tool: two clicks for its corners.
    ChooseTool(zor::acRectangle);
    EXPECT_EQ(TAct::fCurAction.load(), zor::acRectangle);
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(45, 5));
    QTest::mouseMove(&Surface(), At(55, 10));
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(62, 13));
    ASSERT_EQ(Label().GetItemsCount(), items + 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isWindowModified()) << "the title's mark";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("products.json[*] — quindle designer"));
    TZORBaseItem* drawn = Label().GetItem(items + 1);
    const TZORRect box = drawn->GetBounds().Normalized();
    EXPECT_NEAR(box.Left, 45000, 500);
    EXPECT_NEAR(box.Right, 62000, 500);
    EXPECT_NEAR(box.Top, 5000, 500);
    EXPECT_NEAR(box.Bottom, 13000, 500);
    // Esc in the editor ends the tool, and the tool bar shows the select tool again.
    QTest::keyClick(&Surface(), Qt::Key_Escape);
    EXPECT_TRUE(window->Tool(zor::acSelect)->isChecked());
    EXPECT_FALSE(window->Tool(zor::acRectangle)->isChecked());

    // Undo takes it away and redo brings it back, from the Edit menu.
    Choose("actUndo");
    EXPECT_EQ(Label().GetItemsCount(), items);
    Choose("actRedo");
    ASSERT_EQ(Label().GetItemsCount(), items + 1);
    drawn = Label().GetItem(items + 1);

    // Selected with a click on its edge, it turns red in the inspector's colour row.
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(45, 9));
    ASSERT_EQ(Label().Select(), drawn);
    const int colourRow = RowOf(*drawn, "Color");
    ASSERT_GE(colourRow, 0);
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerColour(QColor(Qt::red));
        const QRect cell = window->Inspector().ValueCell(colourRow, 1);
        ASSERT_FALSE(cell.isEmpty()) << "the colour row is not shown";
        QTest::mouseClick(&window->Inspector(), Qt::LeftButton, Qt::NoModifier, cell.center());
        EXPECT_EQ(dialogs.Asked.value(0).left(7), QStringLiteral("colour "));
    }
    EXPECT_EQ(drawn->GetColor(), Red);
    Label().UnSelectAll();
    shot = FromScreen(*window);
    zor::test::SaveOnFailure keep(shot, QStringLiteral("designer"));
    // The README's picture is this one: QUINDLE_SCREENSHOT=docs/img/designer.png keeps it.
    if (const QString keepAs = qEnvironmentVariable("QUINDLE_SCREENSHOT"); !keepAs.isEmpty())
        shot.save(keepAs);
    EXPECT_GT(zor::test::InkCount(shot, { Qt::red, 60 }, QRect(OnScreen(52, 4), OnScreen(55, 6))), 0)
        << "no red edge";
    // Its inside stays paper.
    EXPECT_TRUE(zor::test::ColourNear(shot, OnScreen(53, 9), Qt::white, 8));

    // Selected again, its rows show in the inspector on the screen (the README's picture).
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(45, 9));
    shot = FromScreen(*window);
    const QRect inspector(window->Inspector().mapTo(window.get(), QPoint(0, 0)), window->Inspector().size());
    EXPECT_GT(zor::test::InkCount(
                  shot.copy(inspector), { shot.pixelColor(inspector.bottomRight() - QPoint(2, 2)), 32 }),
        500)
        << "no rows in the inspector";
    zor::test::SaveForInspection(shot, QStringLiteral("window"));
    Label().UnSelectAll();

    // Saved in both forms through the save dialog, then reopened from the binary one.
    TScriptedDialogs dialogs;
    for (const char* name : { "saved.json", "saved.eti" }) {
        dialogs.AnswerFile(Path(QString::fromLatin1(name)));
        Choose("actSaveAs");
        EXPECT_TRUE(QFileInfo::exists(Path(QString::fromLatin1(name)))) << name;
    }
    EXPECT_FALSE(Label().GetModified());
    EXPECT_EQ(window->FileName(), Path(QStringLiteral("saved.eti")));
    dialogs.AnswerFile(Path(QStringLiteral("saved.json")));
    Choose("actOpen");
    ASSERT_EQ(Label().GetItemsCount(), items + 1);
    EXPECT_EQ(Label().GetItem(items + 1)->GetColor(), Red);
    EXPECT_EQ(Label().GetItem(items + 1)->GetBounds().Normalized(), box);
    EXPECT_EQ(window->FileName(), Path(QStringLiteral("saved.json")));
    EXPECT_FALSE(Label().CanUndo()) << "a label opened starts a history of its own";
    shot = FromScreen(*window);
    EXPECT_GT(zor::test::InkCount(shot, { Qt::red, 60 }, QRect(OnScreen(52, 4), OnScreen(55, 6))), 0);

    // The preview window, shown in the X server, shows the sheet.
    QImage preview;
    QString title;
    dialogs.AnswerDialog(ShowAndCancel(preview, &title));
    Choose("actPreview");
    EXPECT_TRUE(Drawn(preview));
    EXPECT_EQ(title, QStringLiteral("Preview of saved.json — quindle designer"));
    EXPECT_GT(zor::test::InkCount(preview, { Qt::red, 80 }), 100)
        << "the red rectangle on the sheet's labels";
    zor::test::SaveForInspection(preview, QStringLiteral("preview"));

    // The export asks what to write, shown in the X server: every sheet of the run, with the
    // CSV's 40 records on two sheets of 24, and says what it wrote.
    const QString pdf = Path(QStringLiteral("sheet.pdf"));
    dialogs.AnswerFile(pdf);
    QImage options;
    dialogs.AnswerDialog([&options](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        options = FromScreen(dialog);
        auto* all = dialog.findChild<QRadioButton*>(QStringLiteral("rbAll"));
        EXPECT_TRUE(all && all->isChecked() && all->text().contains(QStringLiteral("(2)")));
        EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("edDpi")), nullptr) << "a PDF has no resolution";
        dialog.hide();
        return int(QDialog::Accepted);
    });
    Choose("actExport");
    EXPECT_TRUE(Drawn(options));
    zor::test::SaveForInspection(options, QStringLiteral("export-options"));
    ASSERT_TRUE(QFileInfo::exists(pdf)) << dialogs.Messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(zor::test::PdfPageCount(pdf), 2);
    const QString first = zor::test::PdfText(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Apple juice #1"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Oat biscuits #2"))) << first.toStdString();
    const QString second = zor::test::PdfText(pdf, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Lentils #40"))) << second.toStdString();
    EXPECT_EQ(dialogs.Messages,
        QStringList { QStringLiteral("Wrote sheet.pdf: 2 sheets, one page each.\nFolder: ")
            + QDir::toNativeSeparators(DirPath()) });
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith(QStringLiteral("Wrote sheet.pdf")));
}

// Images: a range of sheets at the resolution asked, one file each.
TEST_F(Designer, ExportsARangeOfSheetsAsImagesAtTheResolutionAsked)
{
    TScriptedDialogs dialogs;
    const QString png = Path(QStringLiteral("run.png"));
    dialogs.AnswerFile(png);
    dialogs.AnswerDialog([](QDialog& dialog) {
        auto* from = dialog.findChild<QSpinBox*>(QStringLiteral("edFrom"));
        auto* dpi = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("edDpi"));
        EXPECT_TRUE(from && dpi);
        if (!from || !dpi)
            return int(QDialog::Rejected);
        EXPECT_DOUBLE_EQ(dpi->value(), 300.0);
        from->setValue(2);
        dpi->setValue(150);
        EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("rbRange"))->isChecked());
        return int(QDialog::Accepted);
    });
    Choose("actExport");
    const QImage second(png);
    ASSERT_FALSE(second.isNull()) << dialogs.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("run-1.png"))));
    EXPECT_EQ(second.width(), int(std::lround(210 * 150 / 25.4)));
    EXPECT_EQ(dialogs.Messages.value(0).section(QLatin1Char('\n'), 0, 0),
        QStringLiteral("Wrote run.png: sheet 2."));
}

// A picture that cannot be drawn is named when the export is done, not left out without a word.
TEST_F(Designer, AnExportTellsWhatItCouldNotDraw)
{
    Label().SetImageFolder(DirPath());
    TZORFactory::AddBaseImage(Label(), 1000, 1000, 10000, 10000, QStringLiteral("gone.png"));
    TScriptedDialogs dialogs;
    const QString pdf = Path(QStringLiteral("out.pdf"));
    dialogs.AnswerFile(pdf);
    dialogs.AnswerDialog([](QDialog&) { return int(QDialog::Accepted); });
    Choose("actExport");
    EXPECT_TRUE(QFileInfo::exists(pdf));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral(
        "Some of it could not be drawn:\nThe picture of element %1 cannot be drawn: there is no file \"%2\".")
                                                 .arg(Label().GetItem(Label().GetItemsCount())->GetID())
                                                 .arg(Path(QStringLiteral("gone.png")))))
        << dialogs.Messages[0].toStdString();
}

// A message the label tells while it opens (a picture it lacks) shows in the status bar in place
// of the tool's hint, not over it.
TEST_F(Designer, AMessageOfTheOpeningLabelHidesTheHint)
{
    const QString label = Path(QStringLiteral("picture.json"));
    ASSERT_TRUE(zor::test::WriteFile(label,
        QStringLiteral(
            R"({"ImageFolder": "%1", "Items": [{"Type": 16, "Points": [[5000, 5000], [40000, 40000]],
            "FileName": "gone.png"}]})")
            .arg(DirPath())
            .toUtf8()));
    window = std::make_unique<TDesignerWindow>();
    ASSERT_TRUE(window->OpenLabel(label));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->statusBar()->currentMessage().contains(QStringLiteral("cannot be drawn")));
    EXPECT_FALSE(window->statusBar()->findChild<QLabel*>(QStringLiteral("ToolHint"))->isVisible());
}

// The status bar says what the tool in use takes next, and the tool buttons say all its steps;
// the label's own messages show there too.
TEST_F(Designer, TheStatusBarShowsTheToolsNextStep)
{
    EXPECT_TRUE(
        window->Tool(zor::acRectangle)->toolTip().contains(QStringLiteral("Click the opposite corner")));
    ChooseTool(zor::acRectangle);
    QCoreApplication::processEvents();
    auto* hint = window->statusBar()->findChild<QLabel*>(QStringLiteral("ToolHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Click a corner (Esc: done)"));
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(45, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(hint->text(),
        QStringLiteral("Click the opposite corner, or type a distance and press Enter (Esc: done)"));
    const QImage shot = FromScreen(*window);
    zor::test::SaveForInspection(shot, QStringLiteral("status-bar"));
    const QRect bar(window->statusBar()->mapTo(window.get(), QPoint(0, 0)), window->statusBar()->size());
    EXPECT_GT(zor::test::InkCount(
                  shot.copy(bar), { shot.pixelColor(bar.topLeft() + QPoint(bar.width() - 3, 3)), 60 }),
        100)
        << "the step drawn in the status bar";
    QTest::keyClick(&Surface(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hint->text().startsWith(QStringLiteral("Click an element to select it")));

    Label().Select(Label().GetItem(1));
    Label().FireInfoEvent(true);
    EXPECT_FALSE(window->statusBar()->currentMessage().isEmpty()) << "the selection's box";
    Label().FireInfoEvent(false);
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
}

// The bundled sample opens as an untitled copy: saving it asks where, starting in the user's
// documents, never in the sample's folder.
TEST_F(Designer, TheSampleOpensUntitledAndSaveAsStartsOutsideTheSources)
{
    window = std::make_unique<TDesignerWindow>();
    ASSERT_TRUE(window->OpenCopy(QStringLiteral(QUINDLE_SAMPLE_DIR "/products.json")));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(window->FileName().isEmpty());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Untitled")))
        << window->windowTitle().toStdString();
    ASSERT_EQ(Label().GetItemsCount(), 4);

    struct TWhere : TScriptedDialogs {
        QStringList Dirs;
        QString SaveFileName(
            QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override
        {
            Dirs << dir;
            return TScriptedDialogs::SaveFileName(parent, caption, dir, filter);
        }
    } dialogs;
    dialogs.AnswerFile({});
    Choose("actSaveAs");
    dialogs.AnswerFile({});
    Choose("actExport");
    ASSERT_EQ(dialogs.Dirs.size(), 2);
    const QString sources = QFileInfo(QStringLiteral(QUINDLE_SAMPLE_DIR "/..")).canonicalFilePath();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir())
        documents = QDir::homePath();
    for (const QString& dir : dialogs.Dirs) {
        EXPECT_FALSE(QFileInfo(dir).absoluteFilePath().startsWith(sources)) << dir.toStdString();
        EXPECT_TRUE(dir.startsWith(documents)) << dir.toStdString();
    }
    EXPECT_EQ(QFileInfo(dialogs.Dirs[0]).fileName(), QStringLiteral("Untitled.json"));

    // Saved elsewhere, the copy keeps its data: the CSV is named so that it leads to the sample's.
    dialogs.AnswerFile(Path(QStringLiteral("mine.json")));
    Choose("actSaveAs");
    EXPECT_EQ(window->FileName(), Path(QStringLiteral("mine.json")));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("mine.json")));
    TZORLabelVCL reread;
    reread.LoadFromFile(Path(QStringLiteral("mine.json")));
    EXPECT_EQ(QFileInfo(reread.Data().CsvPath()).canonicalFilePath(),
        QFileInfo(QStringLiteral(QUINDLE_SAMPLE_DIR "/products.csv")).canonicalFilePath());
    reread.CheckPrintData();
    EXPECT_EQ(reread.PrintRun().labelCount, 40);
    // The file dialogs now start in the label's folder.
    dialogs.AnswerFile({});
    Choose("actSaveAs");
    EXPECT_EQ(dialogs.Dirs.last(), Path(QStringLiteral("mine.json")));
}

// An import asks whether the diagram replaces the open label (which undo brings back) or goes on
// a new one; the drawing mode opens the dimension styles.
TEST_F(Designer, AnImportReplacesTheLabelOrStartsANewOne)
{
    const QString mermaid = Path(QStringLiteral("flow.mmd"));
    ASSERT_TRUE(zor::test::WriteFile(mermaid, "graph LR\nA[Start] --> B[End]\n"));
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerFile(mermaid);
        dialogs.AnswerMessage(QMessageBox::Yes);
        Choose("actImportMermaid");
        EXPECT_TRUE(dialogs.Asked.value(1).startsWith(QStringLiteral("message Draw the diagram in place")));
    }
    EXPECT_EQ(Label().GetItemsCount(), 3);
    EXPECT_EQ(window->FileName(), Path(QStringLiteral("products.json")));
    Choose("actUndo");
    EXPECT_EQ(Label().GetItemsCount(), 4) << "undo brings the label back";
    Label().SetModified(true);
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerFile(mermaid);
        dialogs.AnswerMessage(QMessageBox::No);
        dialogs.AnswerMessage(QMessageBox::Discard); // the open label has changed: not saved
        Choose("actImportMermaid");
    }
    EXPECT_EQ(Label().GetItemsCount(), 3);
    EXPECT_TRUE(window->FileName().isEmpty()) << "a new label";

    QAction* dimStyles = window->Command(QStringLiteral("actDimStyles"));
    QAction* drawing = window->Command(QStringLiteral("actDrawingMode"));
    ASSERT_NE(drawing, nullptr);
    Choose("actDrawingMode");
    EXPECT_EQ(Label().GetEditorMode(), 2);
    EXPECT_TRUE(drawing->isChecked());
    EXPECT_TRUE(dimStyles->isEnabled());
    QImage shot;
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerDialog(ShowAndCancel(shot));
        Choose("actDimStyles");
    }
    EXPECT_TRUE(Drawn(shot));
    Choose("actDrawingMode");
    EXPECT_EQ(Label().GetEditorMode(), 0);
    EXPECT_FALSE(dimStyles->isEnabled());
}

// Every menu command that asks the user opens its dialog through the dialog service, and each
// dialog is drawn in the X server.
TEST_F(Designer, EveryMenuCommandOpensItsDialog)
{
    const QString mermaid = Path(QStringLiteral("flow.mmd"));
    ASSERT_TRUE(zor::test::WriteFile(mermaid, "graph LR\nA[Start] --> B[End]\n"));
    const QString gantt = Path(QStringLiteral("plan.txt"));
    ASSERT_TRUE(zor::test::WriteFile(
        gantt, "Vexlane:Gantt:Plan\n-> T1 Design [Duration:3]\n-> T2 Build [Duration:5]\n"));

    struct TRow {
        const char* command;
        const char* asked; // the start of what the service was asked
        std::function<void(TScriptedDialogs&, QImage&)> answer;
    };
    const auto cancelFile = [](TScriptedDialogs& d, QImage&) { d.AnswerFile({}); };
    const auto showDialog = [](TScriptedDialogs& d, QImage& shot) { d.AnswerDialog(ShowAndCancel(shot)); };
    const TRow rows[] = {
        { "actOpen", "file Open label", cancelFile },
        { "actSaveAs", "file Save label", cancelFile },
        { "actImportMermaid", "file Import Mermaid",
            [&](TScriptedDialogs& d, QImage&) {
                d.AnswerFile(mermaid);
                d.AnswerMessage(QMessageBox::Yes);
            } },
        { "actImportGantt", "file Import Gantt",
            [&](TScriptedDialogs& d, QImage&) {
                d.AnswerFile(gantt);
                d.AnswerMessage(QMessageBox::Yes);
            } },
        { "actPreview", "dialog ", showDialog },
        // Without a printer of the system the dialog still offers a PDF file to print to.
        { "actPrint", "print setup", [](TScriptedDialogs& d, QImage&) { d.AnswerPrintSetup(false); } },
        { "actExport", "file Export", cancelFile },
        { "actEditorSettings", "dialog ", showDialog },
        { "actPageSetup", "dialog ", showDialog },
        { "actLayers", "dialog ", showDialog },
        { "actDataSources", "dialog fDataSources", showDialog },
        { "actDimStyles", "dialog ", showDialog },
        { "actNew", "message The label has changed",
            [](TScriptedDialogs& d, QImage&) { d.AnswerMessage(QMessageBox::Discard); } },
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.command);
        // Dimension styles belong to technical drawings; a new label is asked for a changed one.
        Label().SetEditorMode(std::string_view(row.command) == "actDimStyles" ? 2 : 0);
        Label().SetModified(std::string_view(row.command) == "actNew");
        QImage shot;
        {
            TScriptedDialogs dialogs;
            row.answer(dialogs, shot);
            Choose(row.command);
            ASSERT_FALSE(dialogs.Asked.isEmpty());
            EXPECT_TRUE(dialogs.Asked.first().startsWith(QString::fromLatin1(row.asked)))
                << dialogs.Asked.join(QStringLiteral(", ")).toStdString();
        }
        if (QString::fromLatin1(row.asked).startsWith(QStringLiteral("dialog "))) {
            EXPECT_TRUE(Drawn(shot));
        }
        if (std::string_view(row.command) == "actImportMermaid") {
            EXPECT_EQ(Label().GetItemsCount(), 3) << "two nodes and their link";
        }
        if (std::string_view(row.command) == "actImportGantt") {
            EXPECT_GE(Label().GetItemsCount(), 3) << "the title and a bar for each task";
        }
    }
    EXPECT_EQ(Label().GetItemsCount(), 0) << "the new label";
    EXPECT_TRUE(window->FileName().isEmpty());
}

// The tools that change drawn elements go by the tool's state: the trim tool asks for its edge,
// then for the parts to cut away, and cuts the clicked part at the edge.
TEST_F(Designer, TheTrimToolTellsItsStepsAndCuts)
{
    Label().AddBaseLine(10000, 20000, 60000, 20000);
    Label().AddBaseLine(40000, 5000, 40000, 30000);
    const int32_t count = Label().GetItemsCount();
    ChooseTool(zor::acTrim);
    QCoreApplication::processEvents();
    auto* hint = window->statusBar()->findChild<QLabel*>(QStringLiteral("ToolHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("Click the cutting edge (Esc: done)"));
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(40, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(hint->text(), QStringLiteral("Click each part to cut away; right-click to end (Esc: done)"));
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(50, 20));
    QCoreApplication::processEvents();
    ASSERT_EQ(Label().GetItemsCount(), count);
    // The horizontal line now ends at the edge; the part clicked is gone.
    std::vector<std::pair<int64_t, int64_t>> horizontal;
    for (int32_t i = 1; i <= count; ++i) {
        const TZORBaseItem& item = *Label().GetItem(i);
        if (item.TypeCode() == TZORItemType::Line && item.GetPoint(1).Y == 20000)
            horizontal.push_back(std::minmax(item.GetPoint(1).X, item.GetPoint(2).X));
    }
    EXPECT_EQ(horizontal, (std::vector<std::pair<int64_t, int64_t>> { { 10000, 40000 } }));
    EXPECT_EQ(hint->text(), QStringLiteral("Click each part to cut away; right-click to end (Esc: done)"));
    QTest::keyClick(&Surface(), Qt::Key_Escape);
}

// What a Mermaid import leaves out is told once, after the drawing is made.
TEST_F(Designer, AMermaidImportNamesWhatItLeavesOut)
{
    const QString mermaid = Path(QStringLiteral("left-out.mmd"));
    ASSERT_TRUE(zor::test::WriteFile(mermaid, "graph LR\nA -->|yes| B\nB --> C\n"));
    TScriptedDialogs dialogs;
    dialogs.AnswerFile(mermaid);
    dialogs.AnswerMessage(QMessageBox::Yes); // in place of the open label
    Choose("actImportMermaid");
    EXPECT_EQ(Label().GetItemsCount(), 5) << "three nodes and their links";
    ASSERT_EQ(dialogs.Messages.size(), 2) << "the question, then what was left out";
    EXPECT_TRUE(dialogs.Messages[1].contains(QStringLiteral("Line 2: A -->|yes| B")))
        << dialogs.Messages[1].toStdString();
}

} // namespace

// A double click on a text edits it in place, as in any label program.
TEST_F(Designer, ADoubleClickEditsATextInPlace)
{
    const TZORRect box = Label().GetItem(2)->GetBounds().Normalized();
    const QPoint on = At((box.Left + box.Right) / 2000.0, (box.Top + box.Bottom) / 2000.0);
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, on);
    QTest::mouseDClick(&Surface(), Qt::LeftButton, Qt::NoModifier, on);
    QCoreApplication::processEvents();
    ASSERT_NE(Label().GetTextObject(), nullptr) << "no text is edited";
    EXPECT_EQ(Label().GetTextObject()->Item(), Label().GetItem(2));
    QTest::keyClick(&Surface(), Qt::Key_Escape);
}

namespace {

// The print dialog answered with "Print to File": the PDF file given, as QPrintDialog leaves the
// printer (no printer's name).
struct TPrintToFile : TScriptedDialogs {
    explicit TPrintToFile(QString file)
        : fFile(std::move(file))
    {
    }
    bool PrintSetup(QWidget*, QPrinter& printer) override
    {
        Asked << QStringLiteral("print setup");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fFile);
        return true;
    }
    QString fFile;
};

} // namespace

// Ctrl+P, "Print to File", a file: the run is printed into it (and the label's printer stays),
// and the status bar says so once the job is done.
TEST_F(Designer, PrintingToAFileWritesTheFile)
{
    Label().PrintInfo().SetPrinterIndex(-1);
    const QString pdf = Path(QStringLiteral("printed.pdf"));
    {
        TPrintToFile dialogs(pdf);
        PressKey(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(dialogs.Asked, QStringList { QStringLiteral("print setup") });
        Label().WaitForPrint();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(Label().GetLastPrintStatus(), TZORPrintStatus::Printed);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    ASSERT_EQ(zor::test::PdfPageCount(pdf), 2);
    EXPECT_TRUE(zor::test::PdfText(pdf, 1).contains(QStringLiteral("Apple juice #1")));
    EXPECT_TRUE(zor::test::PdfText(pdf, 2).contains(QStringLiteral("Lentils #40")));
    EXPECT_EQ(Label().PrintInfo().GetPrinterIndex(), -1) << "the label's printer stays";
    EXPECT_TRUE(Label().GetPrintFileName().isEmpty()) << "the next print asks again";
    EXPECT_EQ(window->statusBar()->currentMessage(),
        QStringLiteral("Printed 40 labels to %1.").arg(QDir::toNativeSeparators(pdf)));
}

// A print started in the preview window is told in the status bar too, without what the last
// print of the window printed.
TEST_F(Designer, APrintFromThePreviewIsTold)
{
    const QString pdf = Path(QStringLiteral("preview.pdf"));
    TPrintToFile dialogs(pdf);
    dialogs.AnswerDialog([this](QDialog& preview) {
        preview.findChild<QToolButton*>(QStringLiteral("butPrint"))->click();
        Label().WaitForPrint();
        return int(QDialog::Rejected);
    });
    Choose("actPreview");
    QCoreApplication::processEvents();
    EXPECT_EQ(zor::test::PdfPageCount(pdf), 2);
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Printed."));
}

// A print of a run that holds a code that does not encode and a picture that is not there tells
// both when the job has ended, as the export does; the job prints the rest.
TEST_F(Designer, APrintTellsWhatItCouldNotDraw)
{
    Label().SetImageFolder(DirPath());
    Label().AddBaseBarcode(1000, 20000, "ABC", TZORBarType::EAN13);
    TZORFactory::AddBaseImage(Label(), 1000, 1000, 10000, 10000, QStringLiteral("gone.png"));
    const QString pdf = Path(QStringLiteral("printed.pdf"));
    TPrintToFile dialogs(pdf);
    PrintAndWait();
    EXPECT_EQ(Label().GetLastPrintStatus(), TZORPrintStatus::Printed);
    EXPECT_EQ(zor::test::PdfPageCount(pdf), 2);
    const QString printed = QStringLiteral("Printed 40 labels to %1.").arg(QDir::toNativeSeparators(pdf));
    EXPECT_EQ(window->statusBar()->currentMessage(), printed);
    const int32_t code = Label().GetItem(Label().GetItemsCount() - 1)->GetID();
    const int32_t picture = Label().GetItem(Label().GetItemsCount())->GetID();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].toStdString(),
        (printed
            + QStringLiteral("\n\nSome of it could not be drawn:\n"
                             "The code of element %1 cannot be drawn: \"ABC\" does not encode as EAN-13.\n"
                             "The picture of element %2 cannot be drawn: there is no file \"%3\".")
                  .arg(code)
                  .arg(picture)
                  .arg(Path(QStringLiteral("gone.png"))))
            .toStdString());
}

// A job that cannot write its file is told with why.
TEST_F(Designer, APrintThatFailsSaysWhy)
{
    const QString pdf = Path(QStringLiteral("missing/printed.pdf"));
    TPrintToFile dialogs(pdf);
    PrintAndWait();
    EXPECT_EQ(Label().GetLastPrintStatus(), TZORPrintStatus::Failed);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    const QString failed = QStringLiteral("The print job failed: 40 labels to %1 could not be printed.")
                               .arg(QDir::toNativeSeparators(pdf));
    EXPECT_EQ(window->statusBar()->currentMessage(), failed);
    EXPECT_TRUE(
        dialogs.Messages[0].startsWith(failed + QStringLiteral("\n\nCannot save the file \"%1\": ").arg(pdf)))
        << dialogs.Messages[0].toStdString();
}

// The designer and the preview window say the same of a printer that is not in the list, and
// print nothing.
TEST_F(Designer, APrinterThatIsNotInTheListIsTold)
{
    Label().SetPrintFileName(QString());
    TGonePrinter dialogs;
    PressKey(Qt::Key_P, Qt::ControlModifier);
    dialogs.AnswerDialog([](QDialog& preview) {
        preview.findChild<QToolButton*>(QStringLiteral("butPrint"))->click();
        return int(QDialog::Rejected);
    });
    Choose("actPreview");
    Label().WaitForPrint();
    const QString told = QStringLiteral("message There is no printer called \"Gone\"");
    EXPECT_EQ(dialogs.Asked.join(QLatin1Char('|')).toStdString(),
        QStringList({ QStringLiteral("print setup"), told, QStringLiteral("dialog fPreview"),
                        QStringLiteral("print setup"), told })
            .join(QLatin1Char('|'))
            .toStdString());
    EXPECT_EQ(Label().GetLastPrintStatus(), TZORPrintStatus::None);
}

// JSON data typed in "Data sources" and driving the run is saved with the label: reopened, the
// label prints its records.
TEST_F(Designer, TypedJsonDataSurvivesSaveAndReopen)
{
    const QString json = QStringLiteral(
        R"({"Pets":[{"name":"Cat food","price":3.5,"code":"PT-1"},{"name":"Dog lead","price":12,"code":"PT-2"}]})");
    TScriptedDialogs dialogs;
    dialogs.AnswerDialog([](QDialog& form) {
        form.findChild<QPushButton*>(QStringLiteral("butJson"))->click();
        auto* data = form.findChild<QComboBox*>(QStringLiteral("cbData"));
        data->setCurrentIndex(data->findText(QStringLiteral("Pets")));
        EXPECT_TRUE(form.findChild<QCheckBox*>(QStringLiteral("ckSaveJson"))->isChecked());
        return TScriptedDialogs::Press(form, QDialogButtonBox::Ok);
    });
    dialogs.AnswerDialog([&json](QDialog& editor) {
        auto* text = editor.findChild<QPlainTextEdit*>(QStringLiteral("MemJson"));
        text->setFocus();
        QTest::keyClicks(text, json);
        return TScriptedDialogs::Press(editor, QDialogButtonBox::Ok);
    });
    Choose("actDataSources");
    ASSERT_EQ(Label().Data().GetDataSel(), QStringLiteral("Pets"));
    const QString saved = Path(QStringLiteral("pets.json"));
    dialogs.AnswerFile(saved);
    Choose("actSaveAs");
    dialogs.AnswerFile(saved);
    Choose("actOpen");
    ASSERT_EQ(window->FileName(), saved);
    const QString pdf = Path(QStringLiteral("pets.pdf"));
    dialogs.AnswerFile(pdf);
    dialogs.AnswerDialog([](QDialog&) { return int(QDialog::Accepted); });
    Choose("actExport");
    ASSERT_TRUE(QFileInfo::exists(pdf)) << dialogs.Messages.join(QLatin1Char('\n')).toStdString();
    const QString text = zor::test::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Cat food")) && text.contains(QStringLiteral("Dog lead")))
        << text.toStdString();
}

// A run of images names the files it wrote: sheets 2 to 3 of 4 are run-2.png and run-3.png.
TEST_F(Designer, AnImageExportNamesTheFilesItWrote)
{
    Label().PrintInfo().SetRepetition(2); // 80 labels, 4 sheets
    TScriptedDialogs dialogs;
    const QString png = Path(QStringLiteral("run.png"));
    dialogs.AnswerFile(png);
    dialogs.AnswerDialog([](QDialog& dialog) {
        dialog.findChild<QSpinBox*>(QStringLiteral("edFrom"))->setValue(2);
        dialog.findChild<QSpinBox*>(QStringLiteral("edTo"))->setValue(3);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("edDpi"))->setValue(50);
        return int(QDialog::Accepted);
    });
    Choose("actExport");
    EXPECT_EQ(QDir(DirPath()).entryList({ QStringLiteral("run*") }),
        (QStringList { QStringLiteral("run-2.png"), QStringLiteral("run-3.png") }));
    EXPECT_EQ(dialogs.Messages.value(0).section(QLatin1Char('\n'), 0, 0),
        QStringLiteral("Wrote 2 sheets, one image each: run-2.png to run-3.png."));
}

// Data without records makes no labels: the export says so and writes nothing.
TEST_F(Designer, AnExportOfNoLabelsSaysSoAndWritesNothing)
{
    const QString header = Path(QStringLiteral("header.csv"));
    ASSERT_TRUE(zor::test::WriteFile(header, "name,price,code\n"));
    TZORData& data = Label().Data();
    ASSERT_TRUE(data.SetCsvData(header, true, data.GetSeparator(), data.GetQuote()));
    TScriptedDialogs dialogs;
    const QString pdf = Path(QStringLiteral("none.pdf"));
    dialogs.AnswerFile(pdf);
    Choose("actExport");
    EXPECT_FALSE(QFileInfo::exists(pdf));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("has no records")))
        << dialogs.Messages[0].toStdString();
}

// Save As has its key, Ctrl+Shift+S, and the File menu shows it.
TEST_F(Designer, CtrlShiftSSavesAs)
{
    QAction* saveAs = window->Command(QStringLiteral("actSaveAs"));
    EXPECT_TRUE(saveAs->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    TScriptedDialogs dialogs;
    const QString copy = Path(QStringLiteral("copy.json"));
    dialogs.AnswerFile(copy);
    PressKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs.Asked, QStringList { QStringLiteral("file Save label") });
    EXPECT_EQ(window->FileName(), copy);
    EXPECT_TRUE(QFileInfo::exists(copy));
}

// A label with elements of kinds this version does not know opens with a word about them; drawn
// on, undone and saved, it keeps them in the JSON form and is refused in the binary one, and it
// reopens with them as the file first gave them.
TEST_F(Designer, ALabelWithKindsNotKnownHereSaysSoOnOpeningAndKeepsThem)
{
    const QByteArray later = R"({"Items": [{"Type": 6, "Points": [[5000, 5000], [20000, 12000]]},
        {"Type": 30, "ID": 7, "Later": {"z": [1, 2.5], "a": null}}, {"Zeta": true, "Type": 99}]})";
    const QString file = Path(QStringLiteral("later.json"));
    ASSERT_TRUE(zor::test::WriteFile(file, later));
    const QString told
        = QStringLiteral("2 elements of kinds this version does not know (30, 99) are kept but not shown.");
    TScriptedDialogs dialogs;
    // Opens a file through the menu: the message comes once the label shows.
    const auto open = [&](const QString& name) {
        dialogs.Messages.clear();
        dialogs.AnswerFile(name);
        Choose("actOpen");
        EXPECT_EQ(window->FileName(), name);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages.isEmpty(); }, 2000));
        EXPECT_EQ(dialogs.Messages, QStringList { told });
    };
    open(file);
    ASSERT_EQ(Label().GetItemsCount(), 3);

    ChooseTool(zor::acRectangle);
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(30, 5));
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(45, 15));
    ASSERT_EQ(Label().GetItemsCount(), 4);
    QTest::keyClick(&Surface(), Qt::Key_Escape);
    Choose("actUndo");
    EXPECT_EQ(Label().GetItemsCount(), 3);
    Choose("actRedo");
    ASSERT_EQ(Label().GetItemsCount(), 4);
    zor::test::SaveForInspection(FromScreen(*window), QStringLiteral("unknown-kinds"));

    dialogs.Messages.clear();
    const QString eti = Path(QStringLiteral("later.eti"));
    dialogs.AnswerFile(eti);
    Choose("actSaveAs");
    EXPECT_FALSE(QFileInfo::exists(eti));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("(element 2 of Type 30, element 3 of Type 99)")))
        << dialogs.Messages[0].toStdString();
    EXPECT_TRUE(window->isWindowModified());

    const QString saved = Path(QStringLiteral("saved.json"));
    dialogs.AnswerFile(saved);
    Choose("actSaveAs");
    EXPECT_FALSE(window->isWindowModified());
    open(saved);
    ASSERT_EQ(Label().GetItemsCount(), 4);
    const TJsonArray written = TJsonObject::ParseFromFile(saved).A("Items");
    const TJsonArray read = TJsonObject::Parse(later).A("Items");
    EXPECT_EQ(written.O(1).ToJSON(), read.O(1).ToJSON());
    EXPECT_EQ(written.O(2).ToJSON(), read.O(2).ToJSON());
}

// A label whose CSV file is a FIFO without a writer opens at once: the designer never waits on
// it, says why the data cannot be read, and goes on working with the label.
TEST_F(Designer, ALabelWhoseCsvFileIsAFifoOpensAtOnceAndSaysWhy)
{
    zor::test::TFifo fifo(Path(QStringLiteral("pipe.csv")));
    const QString file = Path(QStringLiteral("fifo.json"));
    ASSERT_TRUE(
        zor::test::WriteFile(file, R"({"Data": {"CsvFile": "pipe.csv", "Header": true, "Separator": 2},
        "Items": [{"Type": 6, "Points": [[5000, 5000], [20000, 12000]]}]})"));
    TScriptedDialogs dialogs;
    dialogs.AnswerFile(file);
    Choose("actOpen");
    EXPECT_EQ(window->FileName(), file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Messages.isEmpty(); }, 2000));
    EXPECT_EQ(dialogs.Messages,
        QStringList {
            QStringLiteral("The label's CSV file cannot be read: \"%1\" is not a file (a folder, a pipe "
                           "or a device).")
                .arg(fifo.Path()) });
    EXPECT_FALSE(fifo.Waited());
    // The preview refuses the run in the same words.
    const QStringList told = dialogs.Messages;
    dialogs.Messages.clear();
    Choose("actPreview");
    EXPECT_EQ(dialogs.Messages, told);
    // Still at work: a rectangle drawn with the mouse joins the label.
    ASSERT_EQ(Label().GetItemsCount(), 1);
    ChooseTool(zor::acRectangle);
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(30, 5));
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(45, 15));
    EXPECT_EQ(Label().GetItemsCount(), 2);
}

// A label file larger than any label file can be (a sparse file past the bound, a file without
// end) is refused in a warning that says so: the open label stays, and the window goes on working.
TEST_F(Designer, ALabelFileLargerThanAnyIsRefusedAndTheWindowWorksOn)
{
    const QString sparse = Path(QStringLiteral("sparse.eti")), endless = Path(QStringLiteral("endless.json"));
    ASSERT_TRUE(zor::test::WriteSparseFile(sparse, zor::MaxFileBytes(zor::TWholeFile::Label) + 1));
    ASSERT_TRUE(zor::test::LinkEndlessFile(endless));
    const QString opened = window->FileName();
    const QString tooLarge = zor::test::TooLargeRefusal(sparse, zor::TWholeFile::Label, "a label file");
    for (const auto& [file, says] :
        { std::pair { sparse, tooLarge }, std::pair { endless, zor::test::EndlessFileRefusal(endless) } }) {
        SCOPED_TRACE(file.toStdString());
        TScriptedDialogs dialogs;
        dialogs.AnswerFile(file);
        Choose("actOpen");
        EXPECT_EQ(dialogs.Messages, QStringList { says + u'.' });
        EXPECT_EQ(window->FileName(), opened);
    }
    // Still at work: a rectangle drawn with the mouse joins the label.
    const int32_t before = Label().GetItemsCount();
    ChooseTool(zor::acRectangle);
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(30, 5));
    QTest::mouseClick(&Surface(), Qt::LeftButton, Qt::NoModifier, At(45, 15));
    EXPECT_EQ(Label().GetItemsCount(), before + 1);
}

// Saved into another folder, the label keeps its data: the export runs its 40 records from there,
// and the title shows it saved with nothing to undo.
TEST_F(Designer, SavedIntoAnotherFolderTheLabelKeepsItsData)
{
    TScriptedDialogs dialogs;
    const QString copy = Path(QStringLiteral("copies/one/copy.json"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
    dialogs.AnswerFile(copy);
    Choose("actSaveAs");
    EXPECT_EQ(window->FileName(), copy);
    EXPECT_EQ(Label().Data().GetCsvFile(), QStringLiteral("../../products.csv"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(Label().CanUndo());

    const QString pdf = Path(QStringLiteral("copies/copy.pdf"));
    dialogs.AnswerFile(pdf);
    dialogs.AnswerDialog([](QDialog&) { return int(QDialog::Accepted); });
    Choose("actExport");
    ASSERT_EQ(zor::test::PdfPageCount(pdf), 2) << dialogs.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(zor::test::PdfText(pdf, 2).contains(QStringLiteral("Lentils #40")));
}

// Save As to a name of a folder ("copies/new/", "copies/other.json/") is refused in a sentence
// that names it as typed: nothing is written, no extension is added to make it a file's, and the
// window keeps its file.
TEST_F(Designer, SaveAsToANameOfAFolderIsRefusedAndWritesNothing)
{
    const QString copies = Path(QStringLiteral("copies"));
    ASSERT_TRUE(QDir().mkpath(copies + QStringLiteral("/new")));
    ASSERT_TRUE(zor::test::WriteFile(copies + QStringLiteral("/other.json"), "{}"));
    const QString before = window->FileName();
    for (const QString& name :
        { copies + QStringLiteral("/new/"), copies + QStringLiteral("/other.json/") }) {
        TScriptedDialogs dialogs;
        dialogs.AnswerFile(name);
        Choose("actSaveAs");
        EXPECT_EQ(dialogs.Messages,
            QStringList { QStringLiteral(
                "Cannot save the file \"%1\": the name is a folder's (it ends in \"/\", \".\" or \"..\").")
                              .arg(name) });
        EXPECT_EQ(window->FileName(), before);
    }
    EXPECT_EQ(QDir(copies + QStringLiteral("/new"))
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList());
    EXPECT_EQ(zor::test::ReadFile(copies + QStringLiteral("/other.json")), "{}");
}

// After the untitled sample, a new label saved elsewhere counts from its own file: a CSV name
// typed in "Data sources" is read from beside it, and the pictures its records name beside it
// show in the preview and the export, without a word of a missing picture.
TEST_F(Designer, ANewLabelSavedElsewhereFindsItsDataAndPicturesBesideIt)
{
    ASSERT_TRUE(window->OpenCopy(QStringLiteral(QUINDLE_SAMPLE_DIR "/products.json")));
    const QString shelf = Path(QStringLiteral("shelf"));
    ASSERT_TRUE(QDir().mkpath(shelf));
    const auto picture = [&shelf](const char* name, Qt::GlobalColor colour) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        return image.save(QDir(shelf).filePath(QString::fromLatin1(name)));
    };
    ASSERT_TRUE(picture("pic1.png", Qt::red) && picture("pic2.png", Qt::blue));
    ASSERT_TRUE(zor::test::WriteFile(
        shelf + QStringLiteral("/prodpics.csv"), "name;image\nTea;pic1.png\nCoffee;pic2.png\n"));

    TScriptedDialogs dialogs;
    Choose("actNew");
    dialogs.AnswerFile(shelf + QStringLiteral("/shelf.json"));
    Choose("actSaveAs");
    dialogs.AnswerDialog([](QDialog& form) {
        auto* file = form.findChild<QLineEdit*>(QStringLiteral("edCsvFile"));
        file->setFocus();
        QTest::keyClicks(file, QStringLiteral("prodpics.csv"));
        form.findChild<QPushButton*>(QStringLiteral("butCheckCsv"))->click();
        EXPECT_EQ(form.findChild<QTableWidget*>(QStringLiteral("sgFields"))->rowCount(), 2);
        auto* data = form.findChild<QComboBox*>(QStringLiteral("cbData"));
        data->setCurrentIndex(data->findText(QStringLiteral("CSV file")));
        return TScriptedDialogs::Press(form, QDialogButtonBox::Ok);
    });
    Choose("actDataSources");
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(Label().Data().GetCsvFile(), QStringLiteral("prodpics.csv"));
    {
        const TZORUpdate add(Label());
        TZORImage* image = TZORFactory::AddBaseImage(Label(), 2000, 2000, 20000, 20000, QString());
        image->SetFillType(uint8_t(TZORFillType::Field));
        image->SetFillName(QStringLiteral("image"));
    }

    QImage preview;
    dialogs.AnswerDialog(ShowAndCancel(preview));
    Choose("actPreview");
    EXPECT_GT(zor::test::InkCount(preview, { Qt::red, 60 }), 100) << "the first record's picture";
    zor::test::SaveForInspection(preview, QStringLiteral("bound-picture-preview"));

    const QString png = Path(QStringLiteral("run.png"));
    dialogs.AnswerFile(png);
    dialogs.AnswerDialog([](QDialog& dialog) {
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("edDpi"))->setValue(96);
        return int(QDialog::Accepted);
    });
    Choose("actExport");
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_FALSE(dialogs.Messages[0].contains(QStringLiteral("could not be drawn")))
        << dialogs.Messages[0].toStdString();
    EXPECT_EQ(QImage(Path(QStringLiteral("run-1.png"))).pixelColor(45, 45), QColor(Qt::red));
    EXPECT_EQ(QImage(Path(QStringLiteral("run-2.png"))).pixelColor(45, 45), QColor(Qt::blue));
}

// Cancel in "Data sources" after a file was read leaves the label as it was: its data, the title
// without the modified mark, nothing to undo, and the preview prints the label's own fields.
TEST_F(Designer, CancelInDataSourcesLeavesTheLabelAsItWas)
{
    ASSERT_TRUE(zor::test::WriteFile(Path(QStringLiteral("other.csv")), "title\nCup\n"));
    const QByteArray before = zor::test::SaveBinary(Label());
    TScriptedDialogs dialogs;
    QImage shot;
    dialogs.AnswerDialog([&shot](QDialog& form) {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        auto* file = form.findChild<QLineEdit*>(QStringLiteral("edCsvFile"));
        file->selectAll();
        QTest::keyClicks(file, QStringLiteral("other.csv"));
        form.findChild<QPushButton*>(QStringLiteral("butCheckCsv"))->click();
        EXPECT_EQ(form.findChild<QTableWidget*>(QStringLiteral("sgFields"))->rowCount(), 1);
        shot = FromScreen(form);
        form.hide();
        return TScriptedDialogs::Press(form, QDialogButtonBox::Cancel);
    });
    Choose("actDataSources");
    EXPECT_TRUE(Drawn(shot));
    zor::test::SaveForInspection(shot, QStringLiteral("data-sources"));
    EXPECT_EQ(zor::test::SaveBinary(Label()), before);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(Label().CanUndo());

    QImage preview;
    dialogs.AnswerDialog(ShowAndCancel(preview));
    Choose("actPreview");
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Drawn(preview));
}

// OK in "Data sources" reads a CSV file typed and not read, as "Read the file" does: the label
// is bound to it after the form. A file the data refuses is told and the form stays open.
TEST_F(Designer, OkInDataSourcesReadsAFileTyped)
{
    ASSERT_TRUE(zor::test::WriteFile(Path(QStringLiteral("other.csv")), "title\nCup\n"));
    TScriptedDialogs dialogs;
    bool open = false;
    dialogs.AnswerDialog([&open](QDialog& form) {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        auto* file = form.findChild<QLineEdit*>(QStringLiteral("edCsvFile"));
        for (const QString& typed : { QStringLiteral("missing.csv"), QStringLiteral("other.csv") }) {
            file->selectAll();
            QTest::keyClicks(file, typed);
            TScriptedDialogs::Press(form, QDialogButtonBox::Ok);
            open = open || form.isVisible();
        }
        return form.result();
    });
    Choose("actDataSources");
    EXPECT_TRUE(open) << "after the file refused";
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("missing.csv")))
        << dialogs.Messages[0].toStdString();
    EXPECT_EQ(Label().Data().GetCsvFile(), QStringLiteral("other.csv"));
    ASSERT_NE(Label().Data().GetCsvDataset(), nullptr);
    EXPECT_EQ(Label().Data().GetCsvDataset()->GetFields()[0].GetName(), QStringLiteral("title"));
    EXPECT_TRUE(window->isWindowModified());
}

// "Print to File" proposes what Export proposes, from Ctrl+P and from the preview window alike:
// the label's folder and name with ".pdf"; for a new label and for the untitled copy of a label
// (the sample the designer starts with), "Untitled.pdf" in the user's documents.
TEST_F(Designer, PrintToFileProposesWhatExportProposes)
{
    const QString untitled = zor::test::UntitledProposal(QStringLiteral("Untitled.pdf"));
    const QString products = Path(QStringLiteral("products.pdf"));
    zor::test::TProposedFiles dialogs;
    const auto propose = [&] {
        Choose("actExport");
        PressKey(Qt::Key_P, Qt::ControlModifier);
        dialogs.AnswerDialog([](QDialog& preview) {
            preview.findChild<QToolButton*>(QStringLiteral("butPrint"))->click();
            return int(QDialog::Rejected);
        });
        Choose("actPreview");
    };
    propose();
    ASSERT_TRUE(window->OpenCopy(Path(QStringLiteral("products.json"))));
    propose();
    Choose("actNew");
    propose();
    EXPECT_EQ(dialogs.proposed,
        (QStringList {
            products, products, products, untitled, untitled, untitled, untitled, untitled, untitled }));
}

// Saved as a name that passes a folder link and then climbs with "..", the window holds the file
// the save wrote, where the system opens that name: the next Save writes that same file again,
// and an export by such a name tells the folder it was written in.
TEST_F(Designer, ANameThatClimbsOutOfALinkIsTheFileTheNextSaveWrites)
{
    for (const char* folder : { "p/q/r", "p/q/z", "z" })
        ASSERT_TRUE(QDir().mkpath(Path(QString::fromLatin1(folder))));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("p/q/r")), Path(QStringLiteral("ln"))));
    TScriptedDialogs dialogs;
    dialogs.AnswerFile(Path(QStringLiteral("ln/../z/copy.json")));
    Choose("actSaveAs");
    const QString opened = Path(QStringLiteral("p/q/z/copy.json"));
    EXPECT_TRUE(zor::test::SameFile(window->FileName(), opened)) << window->FileName().toStdString();

    const int32_t count = Label().GetItemsCount();
    TZORFactory::AddBaseRectangle(Label(), 1000, 1000, 5000, 5000);
    Label().SetModified(true);
    PressKey(Qt::Key_S, Qt::ControlModifier);
    TZORLabelVCL saved;
    saved.LoadFromFile(opened);
    EXPECT_EQ(saved.GetItemsCount(), count + 1);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("z/copy.json"))));

    const QString pdf = Path(QStringLiteral("ln/../z/copy.pdf"));
    dialogs.AnswerFile(pdf);
    dialogs.AnswerDialog([](QDialog&) { return int(QDialog::Accepted); });
    Choose("actExport");
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("p/q/z/copy.pdf"))));
    const QString folder = QFileInfo(zor::ResolvedPath(opened)).absolutePath();
    EXPECT_TRUE(dialogs.Messages.join(u'\n').contains(QStringLiteral("Folder: ") + folder))
        << dialogs.Messages.join(u'\n').toStdString();
}
