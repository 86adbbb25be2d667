// The page set-up dialogs take no more than a label may have: what OK writes, the label saves in
// both forms and opens again.

#include "dialogs/Zor.Drawing.h"
#include "dialogs/Zor.Labelling.h"
#include "dialogs/Zor.LengthEdit.h"
#include "dialogs/Zor.Spinfloat.h"
#include "kit/Dialogs.h"
#include "kit/Locale.h"
#include "kit/TempDir.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Measure.h"
#include "rtl/Zor.PrintInfo.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

using zor::test::Child;
using zor::test::TScriptedDialogs;

constexpr int64_t Metre = 1'000'000;

const char* UnitName(TZORUnits units)
{
    static constexpr const char* Names[] = { "mm", "in", "cm", "dm", "m", "ft", "yd" };
    return Names[size_t(units)];
}

// A label of one mode and unit, whose set-up opens through the dialog service.
std::unique_ptr<TZORLabelVCL> MakeLabel(bool drawing, TZORUnits units)
{
    auto label = std::make_unique<TZORLabelVCL>();
    label->SetEditorMode(drawing ? 2 : 0);
    label->SetUnits(units);
    return label;
}

// What the label holds of the value of a box.
int64_t Held(const TZORLabelVCL& label, const char* box)
{
    static constexpr std::pair<const char*, TZORSizeKind> Sizes[] = {
        { "sePaperWidth", TZORSizeKind::PaperWidth },
        { "sePaperHeight", TZORSizeKind::PaperHeight },
        { "seWidth", TZORSizeKind::LabelWidth },
        { "seHeight", TZORSizeKind::LabelHeight },
        { "seMargLeft", TZORSizeKind::MarginLeft },
        { "seMargTop", TZORSizeKind::MarginTop },
        { "seGapX", TZORSizeKind::GapHorizontal },
        { "seGapY", TZORSizeKind::GapVertical },
    };
    const TZORMeasure& m = label.Measure();
    for (const auto& [name, kind] : Sizes)
        if (qstrcmp(name, box) == 0)
            return m.GetSize(kind);
    if (qstrcmp(box, "seRows") == 0)
        return m.GetNuHor();
    if (qstrcmp(box, "seColumns") == 0)
        return m.GetNuVer();
    return m.GetDrawScale();
}

class SetupLimits : public zor::test::TempDirTest {
protected:
    // The dialog of the label's mode as the label opens it, handed to look.
    void Open(TZORLabelVCL& label, const std::function<void(QDialog&)>& look)
    {
        TScriptedDialogs dialogs;
        dialogs.AnswerDialog([&](QDialog& d) {
            look(d);
            return TScriptedDialogs::Press(d, QDialogButtonBox::Cancel);
        });
        label.EditProperties();
    }

    zor::test::DefaultLocale locale { QLocale(QStringLiteral("en_US")) };
};

// Each box's bounds in the label's unit: lengths up to 10 m, margins from -10 to 100 of the unit
// but within 10 m either way, rows and columns up to 200, the scale up to 1:50,000; the counts of
// a run as the print information keeps them, the first row and column within the sheet.
TEST_F(SetupLimits, EachBoxTakesWhatALabelMayHaveInTheLabelsUnit)
{
    const char* lengths[] = { "seWidth", "seHeight", "seGapX", "seGapY", "sePaperWidth", "sePaperHeight" };
    const struct {
        TZORUnits units;
        double length; // the longest length, in the unit
        double marginLow, marginHigh;
    } table[] = {
        { TZORUnits::Millimetre, 10000, -10, 100 },
        { TZORUnits::Centimetre, 1000, -10, 100 },
        { TZORUnits::Inch, 393.7007874015748, -10, 100 },
        { TZORUnits::Metre, 10, -10, 10 },
        { TZORUnits::Foot, 32.808398950131235, -10, 32.808398950131235 },
        { TZORUnits::Yard, 10.936132983377078, -10, 10.936132983377078 },
    };
    for (const auto& row : table) {
        const std::string unit = UnitName(row.units);
        const auto sheet = MakeLabel(false, row.units);
        Open(*sheet, [&](QDialog& d) {
            for (const char* name : lengths) {
                const auto& box = Child<TZORLengthEdit>(d, name);
                EXPECT_DOUBLE_EQ(box.GetMinValue(), 0) << unit << " " << name;
                EXPECT_DOUBLE_EQ(box.GetMaxValue(), row.length) << unit << " " << name;
            }
            for (const char* name : { "seMargLeft", "seMargTop" }) {
                const auto& box = Child<TZORLengthEdit>(d, name);
                EXPECT_DOUBLE_EQ(box.GetMinValue(), row.marginLow) << unit << " " << name;
                EXPECT_DOUBLE_EQ(box.GetMaxValue(), row.marginHigh) << unit << " " << name;
            }
            for (const char* name : { "seRows", "seColumns" })
                EXPECT_EQ(Child<TZORSpinEditFloat>(d, name).GetMaxValue(), 200) << name;
            for (const auto& [name, range] : { std::pair { "edNumLabs", TZORPrintInfo::LabsRange },
                     std::pair { "edRepetition", TZORPrintInfo::RepetitionRange } }) {
                EXPECT_EQ(Child<TZORSpinEditFloat>(d, name).GetMinValue(), double(range.low)) << name;
                EXPECT_EQ(Child<TZORSpinEditFloat>(d, name).GetMaxValue(), double(range.high)) << name;
            }
            for (const char* name : { "edFirstRow", "edFirstCol" })
                EXPECT_EQ(Child<TZORSpinEditFloat>(d, name).GetMaxValue(), 1) << name; // a sheet of one label
        });
        const auto drawing = MakeLabel(true, row.units);
        Open(*drawing, [&](QDialog& d) {
            for (const char* name : { "sePaperWidth", "sePaperHeight" })
                EXPECT_DOUBLE_EQ(Child<TZORLengthEdit>(d, name).GetMaxValue(), row.length)
                    << unit << " drawing " << name;
            EXPECT_EQ(Child<TZORSpinEditFloat>(d, "seScale").GetMaxValue(), 50000);
        });
    }
}

// A value typed up to or past a box's bound, then OK: the label takes the bound, saves in both
// forms, and each file opens again with that value.
TEST_F(SetupLimits, OkOnTheBoundsGivesALabelThatSavesAndOpensAgain)
{
    const struct {
        bool drawing;
        TZORUnits units;
        const char* box;
        const char* typed;
        int64_t written;
    } table[] = {
        { false, TZORUnits::Millimetre, "sePaperWidth", "12000", 10 * Metre },
        { false, TZORUnits::Millimetre, "sePaperHeight", "10000", 10 * Metre },
        { false, TZORUnits::Millimetre, "seWidth", "11000", 10 * Metre },
        { false, TZORUnits::Inch, "seHeight", "393.71", 10 * Metre },
        { false, TZORUnits::Millimetre, "seGapX", "11000", 10 * Metre },
        { false, TZORUnits::Foot, "seGapY", "32.81", 10 * Metre },
        { false, TZORUnits::Metre, "seMargLeft", "50", 10 * Metre },
        { false, TZORUnits::Metre, "seMargTop", "-50", -10 * Metre },
        { false, TZORUnits::Yard, "seMargLeft", "100", 10 * Metre },
        { false, TZORUnits::Inch, "seMargTop", "100", 2'540'000 },
        { false, TZORUnits::Millimetre, "seRows", "300", 200 },
        { false, TZORUnits::Millimetre, "seColumns", "200", 200 },
        { true, TZORUnits::Millimetre, "sePaperHeight", "12000", 10 * Metre },
        { true, TZORUnits::Metre, "sePaperWidth", "11", 10 * Metre },
        { true, TZORUnits::Millimetre, "seScale", "60000", 50000 },
    };
    int n = 0;
    for (const auto& row : table) {
        const std::string what = std::string(row.drawing ? "drawing " : "sheet ") + UnitName(row.units) + " "
            + row.box + " " + row.typed;
        const auto label = MakeLabel(row.drawing, row.units);
        TScriptedDialogs dialogs;
        dialogs.AnswerDialog([&](QDialog& d) {
            Child<QComboBox>(d, "cbPapers").setCurrentIndex(ZOrPapersUser);
            auto& box = Child<TZORSpinEditFloat>(d, row.box);
            box.selectAll();
            QTest::keyClicks(&box, QString::fromLatin1(row.typed));
            return TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
        });
        label->EditProperties();
        EXPECT_EQ(Held(*label, row.box), row.written) << what;

        for (const TZORExt kind : { TZORExt::Json, TZORExt::Binary }) {
            const QString path = Path(QStringLiteral("limit%1.%2")
                                          .arg(++n)
                                          .arg(QLatin1String(kind == TZORExt::Json ? "json" : "eti")));
            label->SaveToFile(path, kind);
            TZORLabelVCL again;
            again.SetEditorMode(row.drawing ? 2 : 0);
            try {
                again.LoadFromFile(path);
            } catch (const std::exception& e) {
                ADD_FAILURE() << what << ": " << e.what();
                continue;
            }
            EXPECT_EQ(Held(again, row.box), row.written) << what << " " << path.toStdString();
        }
    }
}

} // namespace
