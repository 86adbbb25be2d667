// The label's operations that open dialogs, each answered by a hook of the test in place of the
// dialog layer's, and what the label writes back.

#include "elements/composite/Zor.Vcl.Link.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "elements/text/Zor.Vcl.Image.h"
#include "kit/LabelStreams.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Measure.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <limits>

namespace {

using zor::test::SaveBinary;

using zor::test::ErrorOf;
using zor::test::TempDirTest;
using zor::test::WriteFile;

// Puts the dialog layer's hooks back when the test ends.
class THooks {
public:
    // Copies the whole hook set as it stands before the test changes any hook; the destructor
    // writes this copy back.
    THooks()
        : fSaved(zor::LabelDialogs())
    {
    }
    // Assigns the saved set back in one step, so the hooks a test installed, or the empty set that
    // SetUp assigns, do not reach the next test.
    ~THooks() { zor::LabelDialogs() = fSaved; }
    // Copying is removed so that a second object can never write the same saved set back again at
    // its own end.
    THooks(const THooks&) = delete;
    THooks& operator=(const THooks&) = delete;

private:
    zor::TLabelDialogs fSaved;
};

// Records every notice and, at each, takes a look at the model through `probe`: what a view sees
// when it is told.
struct TViewer : IZRObserver {
    // Both vectors are pushed together, so index i of changes and index i of values describe the
    // same notice.
    std::vector<TZRChange> changes;
    std::vector<TZRChangeValue> values;
    // Optional; it runs after the notice is recorded, so it sees the model exactly as the label
    // leaves it when it tells its views.
    std::function<void()> probe;

    void UpdateCtrl(TZRChange change, const TZRChangeValue& value) override
    {
        changes.push_back(change);
        values.push_back(value);
        if (probe)
            probe();
    }
    TZRObserverKind TypeDest() const override { return TZRObserverKind::Editor; }
};

// Sheet values away from every default, in micrometres.
TZORLabelSetup SheetValues()
{
    // Each field differs from its default, so a field that the write-back skipped shows up as a
    // failed comparison.
    TZORLabelSetup v;
    v.continuousPaper = true;
    v.name = QStringLiteral("Shelf");
    v.byColumns = true;
    v.width = 38100;
    v.height = 21200;
    v.paperWidth = 297000; // A4 turned to landscape
    v.paperHeight = 210000;
    // The first test expects this index to come back as the paper name A4.
    v.paperIndex = 4;
    v.gapX = 2500;
    v.gapY = 1500;
    v.marginLeft = 4700;
    v.marginTop = 10700;
    // Rows and columns differ, so if GetNuHor and GetNuVer were swapped the first test's checks
    // would fail.
    v.rows = 9;
    v.columns = 7;
    v.labels = 120;
    v.firstRow = 2;
    v.firstCol = 3;
    v.repetition = 4;
    v.dataSel = QStringLiteral("Stock");
    v.fieldRepeat = QStringLiteral("count");
    v.linkData = true;
    // The probe in the first test reads this flag at each notice, because it differs from its
    // default.
    v.saveJson = true;
    return v;
}

class Operations : public TempDirTest {
protected:
    // Declared first, so it is destroyed last and puts the hooks back only after the label is
    // gone.
    THooks hooks;
    TZORLabelVCL label;
    TViewer viewer;

    void SetUp() override
    {
        TempDirTest::SetUp();
        // Empties every hook, so any operation whose hook the test leaves unset opens nothing.
        zor::LabelDialogs() = {};
        label.Attach(&viewer);
    }
    // Detaches before the members are destroyed: viewer is declared after label, so it is
    // destroyed first, and the label would otherwise keep a pointer to it.
    void TearDown() override { label.Detach(&viewer); }
    // Counts the notices of one kind among all the notices recorded since the last clear.
    int Count(TZRChange c) const { return int(std::count(viewer.changes.begin(), viewer.changes.end(), c)); }
};

} // namespace

// Every value of the sheet set-up reaches its member, the gaps and counts to the model's names
// that count the other way; the views learn it once, with everything already written.
TEST_F(Operations, SheetSetUpIsWrittenBackInOneBracket)
{
    int asked = 0;
    // The hook also checks that it is handed the fixture's own label, not a copy.
    zor::LabelDialogs().LabelSetup = [&](TZORLabelVCL& l) {
        EXPECT_EQ(&l, &label);
        ++asked;
        return std::optional<TZORLabelSetup>(SheetValues());
    };
    bool wholeAtEveryNotice = true;
    // saveJson is set away from its default, so any notice sent before the data part was written
    // would read false here and clear the flag for good.
    viewer.probe = [&] { wholeAtEveryNotice = wholeAtEveryNotice && label.Data().GetSaveJson(); };
    // Cleared first, so the final check proves that EditProperties marked the label modified.
    label.SetModified(false);
    label.EditProperties();
    EXPECT_EQ(asked, 1);
    const TZORMeasure& m = label.Measure();
    EXPECT_TRUE(m.GetContinousPaper());
    EXPECT_EQ(m.GetLabelName(), QStringLiteral("Shelf"));
    // byColumns true is expected to come back as GetByRows false.
    EXPECT_FALSE(label.PrintInfo().GetByRows());
    const struct {
        TZORSizeKind kind;
        int64_t value;
    } sizes[] = {
        { TZORSizeKind::LabelWidth, 38100 },
        { TZORSizeKind::LabelHeight, 21200 },
        { TZORSizeKind::PaperWidth, 297000 },
        { TZORSizeKind::PaperHeight, 210000 },
        { TZORSizeKind::GapHorizontal, 2500 },
        { TZORSizeKind::GapVertical, 1500 },
        { TZORSizeKind::MarginLeft, 4700 },
        { TZORSizeKind::MarginTop, 10700 },
    };
    // The kind is printed with a failure, so a mismatch names the size it came from.
    for (const auto& s : sizes)
        EXPECT_EQ(m.GetSize(s.kind), s.value) << int(s.kind);
    EXPECT_EQ(m.GetPaperName(), QStringLiteral("A4"));
    EXPECT_EQ(m.GetNuHor(), 9); // rows
    EXPECT_EQ(m.GetNuVer(), 7); // columns
    EXPECT_EQ(label.PrintInfo().GetLabs(), 120);
    EXPECT_EQ(label.PrintInfo().GetFirstRow(), 2);
    EXPECT_EQ(label.PrintInfo().GetFirstCol(), 3);
    EXPECT_EQ(label.PrintInfo().GetRepetition(), 4);
    EXPECT_EQ(label.Data().GetDataSel(), QStringLiteral("Stock"));
    EXPECT_EQ(label.Data().GetFieldRepeat(), QStringLiteral("count"));
    EXPECT_TRUE(label.Data().GetLinkData());
    EXPECT_TRUE(label.Data().GetSaveJson());

    EXPECT_TRUE(wholeAtEveryNotice);
    // One Redraw and one Settings notice: the write-back is one update bracket, not one notice per
    // field.
    EXPECT_EQ(Count(TZRChange::Redraw), 1);
    ASSERT_EQ(Count(TZRChange::Settings), 1);
    // The first notice carries the paper width and height in micrometres, 297000 by 210000.
    EXPECT_EQ(viewer.values[0], (TZRChangeValue { 297000, 210000 }));
    EXPECT_TRUE(label.GetModified());
}

// A paper of the table with sizes of the user's own, counts beyond 32 bits, a paper index
// outside the table.
TEST_F(Operations, SheetSetUpKeepsCountsAndPapersInRange)
{
    // Starts from the full set, so only the four fields changed below are under test.
    TZORLabelSetup v = SheetValues();
    // An index beyond the table gives the name User, while the width the user typed, 123000, is
    // kept.
    v.paperIndex = 99;
    v.paperWidth = 123000;
    // 2147483647 + 5 = 2147483652 does not fit in 32 bits; it is expected to come back as
    // TZORMeasure::MaxSide.
    v.rows = int64_t(std::numeric_limits<int32_t>::max()) + 5;
    // A negative label count is expected to be raised to 1.
    v.labels = -7;
    zor::LabelDialogs().LabelSetup = [&](TZORLabelVCL&) { return std::optional<TZORLabelSetup>(v); };
    label.EditProperties();
    EXPECT_EQ(label.Measure().GetPaperName(), QStringLiteral("User"));
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperWidth), 123000);
    EXPECT_EQ(label.Measure().GetNuHor(), TZORMeasure::MaxSide);
    EXPECT_EQ(label.PrintInfo().GetLabs(), 1);
}

TEST_F(Operations, ACancelledOrMissingSetUpChangesNothing)
{
    // Both hooks add to this one counter, so it shows whether either dialog opened.
    int asked = 0;
    zor::LabelDialogs().LabelSetup = [&](TZORLabelVCL&) {
        ++asked;
        return std::optional<TZORLabelSetup>();
    };
    zor::LabelDialogs().DrawingSetup = [&](TZORLabelVCL&) {
        ++asked;
        return std::optional<TZORDrawingSetup>();
    };
    label.SetModified(false);
    // Mode 0 asks the sheet set-up, which cancels by returning an empty optional; the count
    // becomes 1.
    label.EditProperties();
    EXPECT_EQ(asked, 1);
    label.SetEditorMode(3); // no set-up of its own
    label.EditProperties();
    EXPECT_EQ(asked, 1);
    // With every hook emptied, modes 0 to 2 must open nothing and change nothing.
    zor::LabelDialogs() = {};
    for (uint8_t mode : { 0, 1, 2 }) {
        label.SetEditorMode(mode);
        label.EditProperties();
    }
    // No notice, still unmodified and still no label name: neither the cancel nor the missing hook
    // wrote anything.
    EXPECT_TRUE(viewer.changes.empty());
    EXPECT_FALSE(label.GetModified());
    EXPECT_EQ(label.Measure().GetLabelName(), QString());
}

TEST_F(Operations, DrawingSetUpIsWrittenBackInOneBracket)
{
    // Modes 1 and 2 each get a fresh label, so nothing written in one pass carries over into the
    // next.
    for (uint8_t mode : { 1, 2 }) {
        SCOPED_TRACE(int(mode));
        TZORLabelVCL drawing;
        TViewer seen;
        drawing.Attach(&seen);
        drawing.SetEditorMode(mode);
        // Fails the test if reached: in these modes only the drawing set-up may open.
        zor::LabelDialogs().LabelSetup = [](TZORLabelVCL&) {
            ADD_FAILURE() << "the sheet set-up opened for a drawing";
            return std::optional<TZORLabelSetup>();
        };
        zor::LabelDialogs().DrawingSetup = [](TZORLabelVCL&) {
            TZORDrawingSetup v;
            v.name = QStringLiteral("Plan");
            v.byColumns = true;
            v.scale = 50;
            v.paperWidth = 420000;
            v.paperHeight = 297000;
            v.paperIndex = 3; // A3, landscape
            v.title = QStringLiteral("Ground floor");
            v.author = QStringLiteral("R. Vega");
            v.date = QStringLiteral("2024-05-01");
            v.promoter = QStringLiteral("Town");
            // The line break checks that text over several lines is kept as given.
            v.note = QStringLiteral("Draft\nnot for building");
            v.project = QStringLiteral("P-7");
            return std::optional<TZORDrawingSetup>(v);
        };
        drawing.EditProperties();
        const TZORMeasure& m = drawing.Measure();
        EXPECT_TRUE(m.GetContinousPaper());
        EXPECT_EQ(m.GetLabelName(), QStringLiteral("Plan"));
        EXPECT_FALSE(drawing.PrintInfo().GetByRows());
        EXPECT_EQ(m.GetDrawScale(), 50);
        EXPECT_EQ(m.GetPaperName(), QStringLiteral("A3"));
        EXPECT_EQ(m.GetSize(TZORSizeKind::PaperWidth), 420000);
        EXPECT_EQ(m.GetSize(TZORSizeKind::PaperHeight), 297000);
        EXPECT_EQ(m.fTitle, QStringLiteral("Ground floor"));
        EXPECT_EQ(m.fAuthor, QStringLiteral("R. Vega"));
        EXPECT_EQ(m.fDate, QStringLiteral("2024-05-01"));
        EXPECT_EQ(m.fPromoter, QStringLiteral("Town"));
        EXPECT_EQ(m.fNote, QStringLiteral("Draft\nnot for building"));
        EXPECT_EQ(m.fProject, QStringLiteral("P-7"));
        EXPECT_EQ(std::count(seen.changes.begin(), seen.changes.end(), TZRChange::Redraw), 1);
        EXPECT_EQ(std::count(seen.changes.begin(), seen.changes.end(), TZRChange::Settings), 1);
        // seen is declared after drawing and is destroyed first, so it must be detached before the
        // pass ends.
        drawing.Detach(&seen);
    }
}

// The layers dialog changes the label itself; the views are refreshed once it closes.
TEST_F(Operations, LayersAreRefreshedAfterTheDialog)
{
    std::vector<TZRChange> seenInDialog;
    zor::LabelDialogs().Layers = [&](TZORLabelVCL& l) {
        // The hook makes its change inside its own update bracket, which sends one Redraw while
        // the dialog is still open.
        l.BeginUpdate(true);
        l.AddLayer(QStringLiteral("Notes"));
        l.EndUpdate();
        // A snapshot of the notices before EditLayers returns.
        seenInDialog = viewer.changes;
    };
    label.EditLayers();
    // One layer is there from the start, and the hook adds Notes.
    EXPECT_EQ(label.GetLayersCount(), 2);
    EXPECT_EQ(seenInDialog, std::vector<TZRChange> { TZRChange::Redraw });
    // The second Redraw is sent by EditLayers after the hook returns.
    EXPECT_EQ(viewer.changes, (std::vector<TZRChange> { TZRChange::Redraw, TZRChange::Redraw }));
}

// Only a drawing of EditorMode 2 opens its dimension styles; after the dialog the dimensions
// show their values in the styles as changed.
TEST_F(Operations, DimensionStylesInEveryModeThenTheDimensionsFollow)
{
    int asked = 0;
    // Changes style 1; the text of the dimension added below is expected to follow it.
    zor::LabelDialogs().DimStyles = [&](TZORLabelVCL& l) {
        ++asked;
        l.GetDimStyle(1)->fPrefix = QStringLiteral("L=");
        l.GetDimStyle(1)->fFormat = QStringLiteral("0.00");
    };
    // The span from x 0 to x 40000 micrometres is 40 mm, which the default style shows as 40.0.
    TZORDim* dim = label.AddBaseDim(0, 0, 40000, 0, 20000, 10000);
    ASSERT_NE(dim, nullptr);
    const QString before = dim->GetText();
    EXPECT_EQ(before, QStringLiteral("40.0"));
    for (uint8_t mode : { 0, 1, 2 }) {
        SCOPED_TRACE(int(mode));
        label.SetEditorMode(mode);
        // Cleared on each pass, so Count sees only the notices of this call.
        viewer.changes.clear();
        label.EditDimStyles();
        // The count becomes mode + 1 on each pass: the hook opens in modes 0, 1 and 2 alike.
        EXPECT_EQ(asked, mode + 1);
        // The prefix and the two-decimal format take effect: 40000 micrometres reads L=40.00.
        EXPECT_EQ(dim->GetText(), QStringLiteral("L=40.00"));
        EXPECT_EQ(Count(TZRChange::Redraw), 1);
    }
}

TEST_F(Operations, PreviewOpensThroughItsHook)
{
    std::vector<TZORLabelVCL*> shown;
    // Records which label the hook was given; exactly the fixture's label, once, is expected.
    zor::LabelDialogs().Preview = [&](TZORLabelVCL& l) { shown.push_back(&l); };
    label.Preview();
    EXPECT_EQ(shown, std::vector<TZORLabelVCL*> { &label });
}

// The map dialog is asked for an image of the box's size on paper at 96 dpi (halves to even);
// after OK the image shows the composed map, named as the mapping names it.
TEST_F(Operations, AMapImageTakesTheComposedMap)
{
    const struct {
        int scale;
        int64_t w, h; // model micrometres
        int32_t pw, ph;
        bool ok;
    } cases[] = {
        { 1, 100000, 50000, 378, 189, true },
        { 10, 1000000, 500000, 378, 189, true },
        { 1, 26194, 13229, 99, 50, true }, // 98.998 and 49.9994
        { 1, 100000, 50000, 378, 189, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        label.Measure().SetDrawScale(c.scale);
        std::vector<std::pair<int32_t, int32_t>> asked;
        zor::LabelDialogs().MapChoice = [&](TZORLabelVCL& l, int32_t w, int32_t h) {
            asked.emplace_back(w, h);
            // The image is expected to take this name from the mapping in place of the name passed
            // to AddBaseImage.
            l.Mapping().SetFileName(QStringLiteral("404168_-37038_15.png"));
            return c.ok;
        };
        // A map must never fall back to the picture file dialog.
        zor::LabelDialogs().PictureFile = [](const QString&, const QString&) {
            ADD_FAILURE() << "a picture was asked for a map";
            return QString();
        };
        // Kept so that a refused map can be shown to add no item.
        const int before = label.GetItemsCount();
        TZORImage* image = label.AddBaseImage(5000, 6000, c.w, c.h, true, QStringLiteral("ignored.png"));
        EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>> { { c.pw, c.ph } }));
        if (!c.ok) {
            EXPECT_EQ(image, nullptr);
            EXPECT_EQ(label.GetItemsCount(), before);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetFileName(), QStringLiteral("404168_-37038_15.png"));
        // Point 1 is the given origin, and point 2 is the origin plus the model size, not the size
        // divided by the scale.
        EXPECT_EQ(image->GetPoint(1), (TZORPto { 5000, 6000 }));
        EXPECT_EQ(image->GetPoint(2), (TZORPto { 5000 + c.w, 6000 + c.h }));
    }
}

// The picture dialog opens whatever file name the call gives, in the folder of pictures, with
// every kind it offers (GIF too) in the first filter.
TEST_F(Operations, APictureComesFromTheFileDialog)
{
    // The image folder has a subfolder; the open folder start is where the file dialog is expected
    // to begin.
    const QString images = Path(QStringLiteral("images"));
    ASSERT_TRUE(QDir().mkpath(images + QStringLiteral("/logos")));
    label.SetImageFolder(images);
    label.SetOpenImgFolder(Path(QStringLiteral("start")));
    // A GIF of one white pixel (Qt writes none), and a PNG.
    ASSERT_TRUE(WriteFile(images + QStringLiteral("/logos/a.gif"),
        QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==")));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(Path(QStringLiteral("b.png"))));
    // Each dialog call takes the next answer in order; the empty third answer acts as a cancel.
    QStringList answers { images + QStringLiteral("/logos/a.gif"), Path(QStringLiteral("b.png")), QString() };
    QStringList folders, filters;
    zor::LabelDialogs().PictureFile = [&](const QString& folder, const QString& filter) {
        folders << folder;
        filters << filter;
        return answers.takeFirst();
    };
    TZORImage* inside = label.AddBaseImage(0, 0, 10000, 10000, false, QStringLiteral("given.png"));
    ASSERT_NE(inside, nullptr);
    // A file inside the image folder is kept by its path relative to that folder, not by the name
    // passed in, and its bytes are not stored.
    EXPECT_EQ(inside->GetFileName(), QStringLiteral("logos/a.gif"));
    EXPECT_TRUE(inside->GetImageBytes().isEmpty());
    // A picture from elsewhere could never be found through the image folder: it is embedded.
    TZORImage* outside = label.AddBaseImage(0, 0, 10000, 10000, false, QString());
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->GetImageBytes(), zor::test::ReadFile(Path(QStringLiteral("b.png"))));
    EXPECT_EQ(outside->GetFileName(), QString());
    EXPECT_TRUE(outside->GetEmbedImage());
    EXPECT_FALSE(inside->GetEmbedImage());
    // The empty answer adds nothing, so the count stays at the two pictures added above.
    EXPECT_EQ(label.AddBaseImage(0, 0, 10000, 10000, false, QString()), nullptr);
    EXPECT_EQ(label.GetItemsCount(), 2);
    ASSERT_EQ(filters.size(), 3);
    // The dialog opens in the open-image folder, not in the image folder.
    EXPECT_EQ(folders[0], Path(QStringLiteral("start")));
    // The part before the first ";;" is the first filter, the one that lists every kind.
    const QString all = filters[0].section(QStringLiteral(";;"), 0, 0);
    EXPECT_EQ(all, QStringLiteral("All (*.png *.jpg *.jpeg *.gif)"));
    EXPECT_TRUE(filters[0].contains(QStringLiteral("GIF Image File (*.gif)")));
    // One Redraw for each picture added; the cancelled call sends none.
    EXPECT_EQ(Count(TZRChange::Redraw), 2);

    // A file that cannot be read, holds nothing, or holds no picture (inside the image folder or
    // outside it) adds nothing: the label stays as it was.
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("empty.png")), QByteArray()));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("bad.png")), "not a picture"));
    // A bad file inside the image folder is refused just like one outside it.
    ASSERT_TRUE(WriteFile(images + QStringLiteral("/bad.png"), "not a picture"));
    // A byte snapshot of the saved label: any change a refused call made would show as a
    // difference.
    const QByteArray before = SaveBinary(label);
    const struct {
        QString chosen;
        const char* why; // how the reason ends
    } refused[] = {
        { Path(QStringLiteral("missing.png")), "\"." },
        { Path(QStringLiteral("empty.png")), "is empty." },
        { Path(QStringLiteral("bad.png")), "is not a picture of a format this program reads." },
        { images + QStringLiteral("/bad.png"), "is not a picture of a format this program reads." },
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.chosen.toStdString());
        // One answer for each attempt, so the dialog hands back exactly the file under test.
        answers = { r.chosen };
        const QString why = ErrorOf([&] { label.AddBaseImage(0, 0, 10000, 10000, false, QString()); });
        EXPECT_TRUE(why.startsWith(QStringLiteral("The picture chosen cannot be taken: ")))
            << why.toStdString();
        EXPECT_TRUE(why.contains(r.chosen)) << why.toStdString();
        EXPECT_TRUE(why.endsWith(QString::fromUtf8(r.why))) << why.toStdString();
        // The label saves to the same bytes as before the refusal.
        EXPECT_EQ(SaveBinary(label), before);
    }
    EXPECT_EQ(label.GetItemsCount(), 2);
}

TEST_F(Operations, WithoutHooksNothingOpensAndNothingIsAdded)
{
    // Mode 2 uses the drawing path, and SetUp left every hook empty.
    label.SetEditorMode(2);
    label.EditLayers();
    label.EditDimStyles();
    label.Preview();
    // A map image and a picture image each return null when their hook is missing.
    EXPECT_EQ(label.AddBaseImage(0, 0, 1000, 1000, true, QString()), nullptr);
    EXPECT_EQ(label.AddBaseImage(0, 0, 1000, 1000, false, QString()), nullptr);
    EXPECT_EQ(label.GetItemsCount(), 0);
    EXPECT_TRUE(viewer.changes.empty());
}

TEST_F(Operations, ALinkJoinsTheElementsOfThoseNames)
{
    TZORRectangle* from = label.AddBaseRectangle(0, 0, 10000, 10000);
    TZORRectangle* to = label.AddBaseRectangle(30000, 0, 10000, 10000);
    TZORLink* link
        = label.AddLink(QString::number(from->GetID()), QString::number(to->GetID()), 2, 4, TZORinkType(0));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetFromID(), from->GetID());
    EXPECT_EQ(link->GetToID(), to->GetID());
    // An element ID that neither rectangle has gives no link.
    EXPECT_EQ(
        label.AddLink(QStringLiteral("999"), QString::number(to->GetID()), 1, 1, TZORinkType(0)), nullptr);
}
