// Diagram imports leave a label that holds the whole drawing, whatever label they land on: a
// drawing, a sheet of labels or a new label. Each exports, keeps every element inside its label
// and exports the page the editor shows.

#include "ShownEditor.h"
#include "editor/Zor.EditorOptions.h"
#include "editor/Zor.Vcl.Editor.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Item.h"
#include "rtl/Zor.PrintInfo.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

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
        }
}

} // namespace
