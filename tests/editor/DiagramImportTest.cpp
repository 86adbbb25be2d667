// Diagram imports leave a label that holds the whole drawing, whatever label they land on: a
// drawing, a sheet of labels or a new label. Each exports, keeps every element inside its label
// and exports the page the editor shows.

#include "ShownEditor.h"
#include "common/LargeDiagrams.h"
#include "editor/Zor.EditorOptions.h"
#include "editor/Zor.Vcl.Editor.h"
#include "elements/composite/Zor.Vcl.Composite.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.DiagramFit.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Item.h"
#include "rtl/Zor.Layer.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.PrintInfo.h"

#include <QDate>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace zor::test;

using TImport = std::function<bool(TZORBaseLabel&, const QString&)>;

struct TDiagram {
    const char* Name;
    const char* Text;
    TImport Import;
};

bool Mermaid(TZORBaseLabel& label, const QString& text)
{
    return TZORFactory::LoadMermaid(label, text);
}

const TDiagram Diagrams[] = {
    { "flowchart",
        "flowchart LR\nOrderCheck{Order ok?} -->|yes| Ship[Ship it]\nOrderCheck --> Refuse([Refuse])\n"
        "Ship --> Done((Done))\nRefuse --> OrderCheck\n",
        Mermaid },
    { "sequence",
        "sequenceDiagram\nparticipant Alice\nparticipant Bob\nAlice->>Bob: Hello Bob\n"
        "Bob-->>Alice: Hi Alice\nNote right of Bob: thinks<br>twice\nAlice-xBob: lost\n",
        Mermaid },
    // The second bar runs past the chart's 120 mm.
    { "gantt",
        "Vexlane:Gantt:Release plan\n"
        "-> T1 Design [StartDate:01-03-2024] [EndDate:05-03-2024] #FF3366CC\n"
        "--> T1a Sketch [StartDate:01-03-2024] [EndDate:02-03-2024]\n"
        "-> T2 Build [StartDate:04-03-2024] [EndDate:20-03-2024] #FF33CC66\n"
        "-> T3 Ship [StartDate:20-03-2024] [EndDate:21-03-2024]\n",
        &TZORFactory::LoadGantt },
};

enum class TTarget { Drawing, Sheet, NewLabel };

struct TTargetCase {
    const char* Name;
    TTarget Target;
};

const TTargetCase Targets[] = {
    { "drawing", TTarget::Drawing },
    { "sheet", TTarget::Sheet },
    { "new label", TTarget::NewLabel },
};

// The bundled sample's sheet: 24 labels of 70 x 37 mm on A4, with an element on it; as a
// technical drawing for the drawing.
void Prepare(TZORLabelVCL& label, TTarget target)
{
    if (target == TTarget::NewLabel)
        return;
    TZORMeasure& m = label.Measure();
    m.SetPaperName(QStringLiteral("A4"));
    m.SetWidth(70000);
    m.SetHeight(37000);
    m.SetMarTop(500);
    m.SetNuHor(8);
    m.SetNuVer(3);
    label.PrintInfo().SetFirstRow(3);
    TZORFactory::AddBaseRectangle(label, 1000, 1000, 60000, 30000);
    if (target == TTarget::Drawing)
        label.SetEditorMode(2);
}

// The label's area on the page in base units: the size of one label at the drawing scale.
TZORRect LabelArea(const TZORLabelVCL& label)
{
    const TZORMeasure& m = label.Measure();
    const int64_t scale = m.GetDrawScale();
    return { 0, 0, m.GetSize(TZORSizeKind::LabelWidth) * scale,
        m.GetSize(TZORSizeKind::LabelHeight) * scale };
}

// What the editor shows of the paper at 96 dpi and 100 %, without a grid.
QImage EditorPage(TZORLabelVCL& label)
{
    const TZORMeasure& m = label.Measure();
    const QSize page(int(std::lround(double(m.GetSize(TZORSizeKind::PaperWidth)) * 96.0 / 25400.0)),
        int(std::lround(double(m.GetSize(TZORSizeKind::PaperHeight)) * 96.0 / 25400.0)));
    const std::unique_ptr<TZOREditor> editor = ShownEditor(label, page + QSize(200, 200));
    editor->Grid().SetStyle(TZORGridDraw::None);
    editor->SetZoom(TZORZoom::zm100);
    TZORBackEditor& surface = editor->Surface();
    surface.DrawEditor();
    const QImage shown = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown.copy(QRect(QPoint(surface.G.X0(), surface.G.Y0()), page));
}

// The largest difference of a colour channel between two images of one size.
int ChannelDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({ most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)) });
        }
    return most;
}

void ExpectSameElements(const TZORLabelVCL& a, const TZORLabelVCL& b, const std::string& name)
{
    ASSERT_EQ(a.GetItemsCount(), b.GetItemsCount()) << name;
    for (int32_t i = 1; i <= a.GetItemsCount(); ++i) {
        const TZORBaseItem& x = *a.GetItem(i);
        const TZORBaseItem& y = *b.GetItem(i);
        ASSERT_EQ(x.TypeCode(), y.TypeCode()) << name << ": element " << i;
        ASSERT_EQ(x.GetPointsCount(), y.GetPointsCount()) << name << ": element " << i;
        for (int32_t k = 1; k <= x.GetPointsCount(); ++k)
            ASSERT_EQ(x.GetPoint(k), y.GetPoint(k)) << name << ": element " << i << ", point " << k;
    }
}

class DiagramImport : public TempDirTest { };

TEST_F(DiagramImport, EveryImportFitsItsLabelAndExportsWhatTheEditorShows)
{
    for (const TDiagram& diagram : Diagrams)
        for (const TTargetCase& target : Targets) {
            const std::string name = std::string(diagram.Name) + " on a " + target.Name;
            TZORLabelVCL label;
            Prepare(label, target.Target);
            ASSERT_TRUE(diagram.Import(label, QString::fromUtf8(diagram.Text))) << name;
            ASSERT_GT(label.GetItemsCount(), 3) << name;

            // One label as large as the paper, on one sheet.
            const TZORMeasure& m = label.Measure();
            EXPECT_EQ(m.GetSize(TZORSizeKind::LabelWidth), m.GetSize(TZORSizeKind::PaperWidth)) << name;
            EXPECT_EQ(m.GetSize(TZORSizeKind::LabelHeight), m.GetSize(TZORSizeKind::PaperHeight)) << name;
            EXPECT_EQ(m.GetNuHor(), 1) << name;
            EXPECT_EQ(m.GetNuVer(), 1) << name;

            const TZORRect area = LabelArea(label);
            for (int32_t i = 1; i <= label.GetItemsCount(); ++i) {
                TZORBaseItem& item = *label.GetItem(i);
                const TZORRect b = item.GetBounds().Normalized();
                int64_t minX = b.Left, maxX = b.Right, minY = b.Top, maxY = b.Bottom;
                item.CheckFit(minX, maxX, minY, maxY);
                EXPECT_TRUE(
                    minX >= area.Left && maxX <= area.Right && minY >= area.Top && maxY <= area.Bottom)
                    << name << ": element " << i << " reaches " << minX << ", " << minY << " to " << maxX
                    << ", " << maxY << " outside " << area.Right << " x " << area.Bottom;
            }

            zor::TExportOptions pdf;
            pdf.kind = TZORExport::PDF;
            pdf.fileName = Path(QStringLiteral("diagram.pdf"));
            EXPECT_NO_THROW(zor::ExportLabel(label, pdf)) << name;
            zor::TExportOptions png;
            png.fileName = Path(QStringLiteral("diagram.png"));
            ASSERT_NO_THROW(zor::ExportLabel(label, png)) << name;

            const QImage exported = QImage(png.fileName).convertToFormat(QImage::Format_RGB32);
            const QImage shown = EditorPage(label);
            const SaveOnFailure keepShown(shown, QString::fromStdString("import-shown-" + name));
            const SaveOnFailure keepExported(exported, QString::fromStdString("import-exported-" + name));
            ASSERT_EQ(exported.size(), shown.size()) << name;
            // The same pixels, but for a level or two on the anti-aliased edges of thin lines,
            // which the editor blends on its premultiplied surface and the export on RGB32.
            EXPECT_LE(ChannelDifference(exported, shown), 2) << name;

            // What the import made is a label the library reads back.
            const QString file = Path(QStringLiteral("diagram.json"));
            ASSERT_NO_THROW(label.SaveToFile(file, TZORExt::Json)) << name;
            TZORLabelVCL reopened;
            ASSERT_NO_THROW(reopened.LoadFromFile(file)) << name;
            ExpectSameElements(label, reopened, name);
        }
}

// --- Drawings larger than the largest paper ---

struct TLargeDiagram {
    const char* Name;
    QString Text;
    TImport Import;
    int32_t Scale; // the drawing scale it takes
};

std::vector<TLargeDiagram> LargeDiagrams()
{
    return {
        { "301-node chain", Chain(301), Mermaid, 2 },
        { "900-message sequence", Messages(900), Mermaid, 2 },
        { "three-year plan", ThreeYearPlan(), &TZORFactory::LoadGantt, 1 },
    };
}

// Each saves in both forms within the sizes a label file may hold, opens again with the same
// elements, and an element deleted comes back with Undo.
TEST_F(DiagramImport, DrawingsLargerThanThePaperSaveReopenAndUndo)
{
    for (const TLargeDiagram& diagram : LargeDiagrams())
        for (const TZORExt form : { TZORExt::Json, TZORExt::Binary }) {
            const std::string name
                = std::string(diagram.Name) + (form == TZORExt::Json ? " in JSON" : " in binary");
            TZORLabelVCL label;
            ASSERT_TRUE(diagram.Import(label, diagram.Text)) << name;
            const TZORMeasure& m = label.Measure();
            EXPECT_EQ(m.GetDrawScale(), diagram.Scale) << name;
            EXPECT_LE(m.GetSize(TZORSizeKind::PaperWidth), TZORMeasure::MaxLength) << name;
            EXPECT_LE(m.GetSize(TZORSizeKind::PaperHeight), TZORMeasure::MaxLength) << name;
            EXPECT_NO_THROW(m.CheckSizes()) << name;

            const QString file
                = Path(form == TZORExt::Json ? QStringLiteral("big.json") : QStringLiteral("big.eti"));
            ASSERT_NO_THROW(label.SaveToFile(file, form)) << name;
            TZORLabelVCL reopened;
            ASSERT_NO_THROW(reopened.LoadFromFile(file)) << name;
            ExpectSameElements(label, reopened, name);
            EXPECT_EQ(reopened.Measure().GetDrawScale(), diagram.Scale) << name;
            EXPECT_EQ(
                reopened.Measure().GetSize(TZORSizeKind::PaperWidth), m.GetSize(TZORSizeKind::PaperWidth));

            const int32_t imported = label.GetItemsCount();
            label.Select(label.GetItem(imported / 2));
            label.DeleteSelection();
            ASSERT_EQ(label.GetItemsCount(), imported - 1) << name;
            ASSERT_TRUE(label.Undo()) << name;
            EXPECT_EQ(label.GetItemsCount(), imported) << name;
            EXPECT_FALSE(label.IsUpdating()) << name;
            ExpectSameElements(label, reopened, name);
            // The import itself is one step: the new label comes back, at 1:1 on A4.
            ASSERT_TRUE(label.Undo()) << name;
            EXPECT_EQ(label.GetItemsCount(), 0) << name;
            EXPECT_EQ(m.GetDrawScale(), 1) << name;
            EXPECT_EQ(m.GetSize(TZORSizeKind::PaperWidth), 210000) << name;
        }
}

// A flowchart drawn at 1:2 is the flowchart that fits at 1:1, smaller: the same boxes and links in
// base units, its texts and paddings halved, so that each node lays its text out as before.
TEST_F(DiagramImport, AReducedFlowchartIsTheSameDrawingSmaller)
{
    TZORLabelVCL small, large;
    ASSERT_TRUE(Mermaid(small, Chain(30)));
    ASSERT_TRUE(Mermaid(large, Chain(301)));
    EXPECT_EQ(small.Measure().GetDrawScale(), 1);
    ASSERT_EQ(large.Measure().GetDrawScale(), 2);
    const float font = small.GetActiveLayer()->GetFontHeight();
    for (int32_t i = 1; i <= 30; ++i) {
        const auto* a = dynamic_cast<const TZORFlow*>(small.GetItem(i));
        const auto* b = dynamic_cast<const TZORFlow*>(large.GetItem(i));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->GetPoint(1), b->GetPoint(1)) << i;
        EXPECT_EQ(a->GetPoint(2), b->GetPoint(2)) << i;
        EXPECT_EQ(a->GetText(), b->GetText());
        EXPECT_FLOAT_EQ(a->GetFontHeight(), font);
        EXPECT_FLOAT_EQ(b->GetFontHeight(), font / 2);
        EXPECT_FLOAT_EQ(b->GetPaddingX(), a->GetPaddingX() / 2);
        EXPECT_EQ(a->GetLines().size(), b->GetLines().size()) << i;
    }
    // The paper holds the row with its 1 mm margin at the drawing scale.
    const TZORFlow& last = dynamic_cast<const TZORFlow&>(*large.GetItem(301));
    const TZORMeasure& m = large.Measure();
    EXPECT_EQ(m.GetSize(TZORSizeKind::PaperWidth), (last.GetPoint(2).X + 1000 + 1) / 2);
    EXPECT_EQ(m.GetSize(TZORSizeKind::PaperHeight), 297000); // the A4 it landed on is higher
}

// The same for a sequence diagram: its rows where they were, its texts and arrowheads half the
// size.
TEST_F(DiagramImport, AReducedSequenceIsTheSameDrawingSmaller)
{
    TZORLabelVCL small, large;
    ASSERT_TRUE(Mermaid(small, Messages(9)));
    ASSERT_TRUE(Mermaid(large, Messages(900)));
    ASSERT_EQ(large.Measure().GetDrawScale(), 2);
    // Head boxes and names, lifelines, then an arrow and a text per message.
    for (int32_t i = 1; i <= 6 + 9 * 2; ++i) {
        const TZORBaseItem& a = *small.GetItem(i);
        const TZORBaseItem& b = *large.GetItem(i);
        ASSERT_EQ(a.TypeCode(), b.TypeCode()) << i;
        EXPECT_EQ(a.GetPoint(1), b.GetPoint(1)) << i;
        if (const auto* p = dynamic_cast<const TZORParagraph*>(&a)) {
            const auto& q = dynamic_cast<const TZORParagraph&>(b);
            EXPECT_FLOAT_EQ(q.GetFontHeight(), p->GetFontHeight() / 2) << i;
            EXPECT_EQ(q.GetPoint(2), p->GetPoint(2)) << i;
        }
        if (const auto* arrow = dynamic_cast<const TZORArrowLine*>(&a)) {
            EXPECT_FLOAT_EQ(dynamic_cast<const TZORArrowLine&>(b).GetSizeTo(), arrow->GetSizeTo() / 2) << i;
            EXPECT_EQ(b.GetPoint(2), a.GetPoint(2)) << i;
        }
    }
    const TZORMeasure& m = large.Measure();
    EXPECT_EQ(m.GetSize(TZORSizeKind::PaperWidth), 210000);
    EXPECT_EQ(m.GetSize(TZORSizeKind::PaperHeight), (20000 + 900 * 15000 + 7500 + 15000 + 20000) / 2);
}

// An import takes the drawing scale its drawing needs, 1:1 unless it is larger than the largest
// paper, whatever scale the label had: a drawing's boxes are made for its texts at 1:1.
TEST_F(DiagramImport, AnImportTakesTheScaleItsDrawingNeeds)
{
    TZORLabelVCL label;
    label.Measure().SetDrawScale(50);
    const struct {
        const char* Name;
        QString Text;
        TImport Import;
        int32_t Scale;
    } steps[] = {
        { "a flowchart on a drawing at 1:50", Chain(3), Mermaid, 1 },
        { "a long flowchart", Chain(301), Mermaid, 2 },
        { "a sequence after it", Messages(3), Mermaid, 1 },
        { "a long sequence", Messages(900), Mermaid, 2 },
        { "a plan after it", ThreeYearPlan(), &TZORFactory::LoadGantt, 1 },
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(step.Import(label, step.Text)) << step.Name;
        EXPECT_EQ(label.Measure().GetDrawScale(), step.Scale) << step.Name;
    }
    for (size_t i = 0; i < std::size(steps); ++i)
        ASSERT_TRUE(label.Undo());
    EXPECT_EQ(label.Measure().GetDrawScale(), 50) << "undo gives the label's own scale back";
}

// The least scale that holds a drawing, up to the greatest a label may have.
TEST(DiagramFit, TheLeastScaleThatHoldsTheDrawing)
{
    constexpr int64_t most = TZORMeasure::MaxLength;
    const struct {
        zor::TDrawingExtent Extent;
        int32_t From;
        int32_t Scale;
    } cases[] = {
        { { 200000, 100000, 1000, 1000 }, 1, 1 },
        { { most - 1000, 100000, 1000, 1000 }, 1, 1 }, // the largest paper exactly
        { { most - 999, 100000, 1000, 1000 }, 1, 2 },
        { { 100000, 3 * most - 20000, 1000, 20000 }, 1, 3 },
        { { 100000, 100000, 1000, 1000 }, 7, 7 }, // never below the label's own
        { { most * TZORMeasure::MaxDrawScale - 1000, 0, 1000, 0 }, 1, TZORMeasure::MaxDrawScale },
        { { most * TZORMeasure::MaxDrawScale, 0, 1000, 0 }, 1, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zor::FitScale(c.Extent, c.From), c.Scale) << c.Extent.Right << " x " << c.Extent.Bottom;
        if (c.Scale == 0)
            continue;
        const TZORPto paper = zor::PaperFor(c.Extent, c.Scale);
        EXPECT_LE(paper.X, most);
        EXPECT_LE(paper.Y, most);
    }
}

// A drawing that no scale holds is refused, naming its size; where the texts reduced at a scale
// need more than at full size, the next scale is tried.
TEST(DiagramFit, ADrawingNoScaleHoldsIsRefused)
{
    struct TPlan {
        zor::TDrawingExtent Size;
        zor::TDrawingExtent Extent() const { return Size; }
    };
    try {
        zor::FitPlan(TZORUnits::Metre, [](TZORBaseLabel&, double) {
            return TPlan { { TZORMeasure::MaxLength * TZORMeasure::MaxDrawScale, 50000, 1000, 1000 } };
        });
        ADD_FAILURE();
    } catch (const EZORError& e) {
        EXPECT_EQ(e.Message(),
            TZORMsg::GetErrorValue(QStringLiteral("DiagramTooLarge"))
                .arg("500000.001 m", "0.051 m", "10 m", QString::number(TZORMeasure::MaxDrawScale)));
    }
    std::vector<double> factors;
    const auto fitted
        = zor::FitPlan(TZORUnits::Millimetre, [&factors](TZORBaseLabel& measuring, double factor) {
              factors.push_back(factor);
              EXPECT_EQ(measuring.Measure().GetDrawScale(), int32_t(std::lround(1.0 / factor)));
              const int64_t right
                  = factor < 1.0 ? 5 * TZORMeasure::MaxLength / 2 : 3 * TZORMeasure::MaxLength / 2;
              return TPlan { { right, 0, 0, 0 } };
          });
    EXPECT_EQ(fitted.Scale, 3);
    EXPECT_EQ(factors, (std::vector<double> { 1.0, 0.5, 1.0 / 3.0 }));
}

} // namespace
