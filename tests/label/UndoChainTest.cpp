// What the history records is what it reads back, whatever a host does: every element kind,
// changed by the host's own calls (points put one by one past each other, moves, turns, the
// kinds' setters with values in and out of range), holds what a file of it would read back; and
// seeded chains of a few hundred such calls, inside update brackets, undo steps and outside any,
// undo to their start and redo to their end byte for byte.

#include "common/EveryKind.h"
#include "kit/LabelStreams.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Barcode.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.F2d.h"
#include "rtl/Zor.Flow.h"
#include "rtl/Zor.Line.h"
#include "rtl/Zor.Rank.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Symbol.h"
#include "rtl/Zor.Table.h"
#include "rtl/Zor.Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using zor::test::FirstKindCode;
using zor::test::LastKindCode;

using zor::test::OwnStream;

// Where two streams first differ; empty when they do not.
std::string Difference(const QByteArray& a, const QByteArray& b)
{
    if (a == b)
        return {};
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return "the streams of " + std::to_string(a.size()) + " and " + std::to_string(b.size())
        + " bytes differ from byte " + std::to_string(at);
}

// How the label's stream differs from what a label reading it holds; empty when it does not.
std::string ReadBackDifference(const QByteArray& bytes)
{
    TZORLabelVCL again;
    try {
        zor::TBinaryReader r(bytes);
        again.ReadLabel(r, TZORStreamForm::Own);
    } catch (const EZORError& e) {
        return "reading refuses it: " + e.Message().toStdString();
    }
    return Difference(bytes, OwnStream(again));
}

// The draws of one chain: numbers and picks from a seeded generator.
class TDraws {
public:
    explicit TDraws(uint32_t seed)
        : fGen(seed)
    {
    }
    int64_t Int(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(fGen); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // A coordinate on and around a label of 100 mm.
    int64_t Coordinate() { return Int(-20'000, 120'000); }
    // A value a setter is given: mostly sensible, sometimes out of any range or not a number.
    float Value(float lo, float hi)
    {
        switch (Int(0, 9)) {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return -1e30f;
        case 2:
            return 1e30f;
        case 3:
            return -lo - hi;
        default:
            return std::uniform_real_distribution<float>(lo, hi)(fGen);
        }
    }
    QString Text() { return Chance(20) ? QString() : QStringLiteral("T%1").arg(Int(0, 99999)); }
    template <class T> T Pick(const std::vector<T>& from)
    {
        return from[size_t(Int(0, int64_t(from.size()) - 1))];
    }

private:
    std::mt19937 fGen;
};

// A host's setter of the kinds it applies to, given a value drawn for it.
struct TSetter {
    const char* name;
    std::function<bool(TZORBaseItem&, TDraws&)> set; // false: not a setter of this kind
};

// A setter of kind K and the kinds derived from it.
template <class K> TSetter On(const char* name, void (*set)(K&, TDraws&))
{
    return { name, [set](TZORBaseItem& item, TDraws& d) {
                K* k = dynamic_cast<K*>(&item);
                if (k)
                    set(*k, d);
                return k != nullptr;
            } };
}

const std::vector<TSetter>& Setters()
{
    using D = TDraws;
    static const std::vector<TSetter> setters {
        On<TZORBaseItem>("colour",
            [](TZORBaseItem& k, D& d) { k.SetColor(zor::TAlphaColor(uint32_t(d.Int(0, 0xFFFFFFFF)))); }),
        On<TZORBaseItem>("pen width", [](TZORBaseItem& k, D& d) { k.SetPenWidth(d.Value(0.0f, 2.0f)); }),
        On<TZORBaseItem>(
            "line type", [](TZORBaseItem& k, D& d) { k.SetLineType(TZORineType(d.Int(0, 255))); }),
        On<TZOR2DItem>("fill",
            [](TZOR2DItem& k, D& d) {
                k.SetFilled(d.Chance(50));
                k.SetBackColor(zor::TAlphaColor(uint32_t(d.Int(0, 0xFFFFFFFF))));
            }),
        On<TZORBoxItem>("box width and height",
            [](TZORBoxItem& k, D& d) {
                k.SetWidth(d.Value(0.0f, 80.0f));
                k.SetHeight(d.Value(0.0f, 80.0f));
            }),
        On<TZORBoxItem>("box centre",
            [](TZORBoxItem& k, D& d) {
                k.SetCenterX(d.Value(-20.0f, 120.0f));
                k.SetCenterY(d.Value(-20.0f, 120.0f));
            }),
        On<TZORRoundItem>("radius", [](TZORRoundItem& k, D& d) { k.SetRadio(d.Value(0.0f, 40.0f)); }),
        On<TZORBaseEllipse>("ellipse radii",
            [](TZORBaseEllipse& k, D& d) {
                k.SetRadioX(d.Value(0.0f, 40.0f));
                k.SetRadioY(d.Value(0.0f, 40.0f));
            }),
        On<TZORBaseRectangle>(
            "corner radius", [](TZORBaseRectangle& k, D& d) { k.SetRadio(d.Value(0.0f, 10.0f)); }),
        On<TZORBaseSector>("sector angles",
            [](TZORBaseSector& k, D& d) {
                k.SetAngleStart(d.Value(-400.0f, 400.0f));
                k.SetAngleGap(d.Value(-400.0f, 400.0f));
            }),
        On<TZORBaseArc>("arc angles",
            [](TZORBaseArc& k, D& d) { k.SetAngles(d.Value(-7.0f, 7.0f), d.Value(-7.0f, 7.0f)); }),
        On<TZORBaseArc>("arc point",
            [](TZORBaseArc& k, D& d) {
                const int32_t p = int32_t(d.Int(1, 3));
                k.SetPX(p, d.Value(-20.0f, 120.0f));
                k.SetPY(p, d.Value(-20.0f, 120.0f));
            }),
        On<TZORBaseText>("text",
            [](TZORBaseText& k, D& d) {
                k.SetText(d.Text());
                k.SetScale(d.Value(0.0f, 3.0f));
                k.SetWidthLimit(d.Value(0.0f, 50.0f));
            }),
        On<TZORBasePara>("paragraph",
            [](TZORBasePara& k, D& d) {
                k.SetText(d.Text());
                k.SetScaleX(d.Value(0.0f, 3.0f));
                k.SetGrow(d.Chance(50));
            }),
        On<TZORBaseArrowLine>("arrow line caption",
            [](TZORBaseArrowLine& k, D& d) {
                k.SetText(d.Text());
                k.SetTextPos(TZORTextPos(d.Int(0, 9)));
            }),
        On<TZORBaseFlow>("flow node",
            [](TZORBaseFlow& k, D& d) {
                k.SetText(d.Text());
                k.SetShadowDX(d.Value(-5.0f, 5.0f));
            }),
        On<TZORBaseTable>("table rows and columns",
            [](TZORBaseTable& k, D& d) {
                k.SetColumns(int32_t(d.Int(-1, 6)));
                k.SetRows(int32_t(d.Int(-1, 6)));
            }),
        On<TZORBaseRank>("rating",
            [](TZORBaseRank& k, D& d) {
                k.SetMaximum(uint16_t(d.Int(0, 20)));
                k.SetPosition(uint16_t(d.Int(0, 20)));
            }),
        On<TZORBaseLevel>("level",
            [](TZORBaseLevel& k, D& d) {
                k.SetValue(d.Value(0.0f, 100.0f));
                k.SetMaxValue(d.Value(0.0f, 100.0f));
                k.SetAngleGap(d.Value(0.0f, 360.0f));
            }),
        On<TZORBasePackage>("package sizes",
            [](TZORBasePackage& k, D& d) {
                k.SetSizeWidth(d.Value(0.0f, 500.0f));
                k.SetSizeHeight(d.Value(0.0f, 500.0f));
                k.SetFontHeightBox(d.Value(0.0f, 10.0f));
            }),
        On<TZORBaseImage>("image",
            [](TZORBaseImage& k, D& d) {
                k.SetRadio(d.Value(0.0f, 5.0f));
                k.SetPadding(d.Value(0.0f, 5.0f));
                k.SetImageAlign(uint8_t(d.Int(0, 255)));
            }),
        On<TZORBaseBarcode>("barcode",
            [](TZORBaseBarcode& k, D& d) {
                k.SetCode(d.Text().toLatin1());
                k.SetFactor(d.Value(0.0f, 4.0f));
            }),
        On<TZORBaseSymbol>("symbol",
            [](TZORBaseSymbol& k, D& d) {
                k.SetScale(d.Value(0.0f, 4.0f));
                k.SetAngleDeg(d.Value(-400.0f, 400.0f));
            }),
    };
    return setters;
}

// A host's change of one element.
enum class TChange { SetBase, Move, Turn, Setter };

// Applies a change of that sort to item, telling what it did; false when it does not apply to
// the kind.
bool Change(TZORBaseItem& item, TChange change, TDraws& d, std::string& what)
{
    switch (change) {
    case TChange::SetBase: {
        // Any point, one past the last of a run, to any place: corners past their opposites.
        const int32_t last = item.GetPointsCount() + (item.FixedPoints() == 0 ? 1 : 0);
        if (last < 1)
            return false;
        const int32_t i = int32_t(d.Int(1, last));
        what += ", point " + std::to_string(i) + " put";
        item.SetBase(i, d.Coordinate(), d.Coordinate());
        return true;
    }
    case TChange::Move:
        what += ", moved";
        item.Move(double(d.Int(-30'000, 30'000)), double(d.Int(-30'000, 30'000)));
        return true;
    case TChange::Turn:
        what += ", turned";
        d.Chance(50) ? item.RotateLeft() : item.RotateRight();
        return true;
    case TChange::Setter: {
        const TSetter& setter = d.Pick(Setters());
        what += std::string(", ") + setter.name;
        return setter.set(item, d);
    }
    }
    return false;
}

TZORBaseItem* AddKind(TZORLabelVCL& label, int32_t code, int64_t x)
{
    const TZORUpdate update(label);
    return label.AddItem(zor::test::NewElement(label, code, x));
}

} // namespace

// Each kind, changed inside an update bracket as a host changes it, holds what a file of it reads
// back as.
TEST(UndoChain, EveryKindHoldsWhatReadingGivesAfterEachChange)
{
    for (int32_t code = FirstKindCode; code <= LastKindCode; ++code)
        for (TChange change : { TChange::SetBase, TChange::Move, TChange::Turn, TChange::Setter })
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                TDraws d(seed * 977 + uint32_t(code));
                TZORLabelVCL label;
                TZORBaseItem* item = AddKind(label, code, 5'000);
                bool applied = false;
                std::string what = "kind " + std::to_string(code) + ", seed " + std::to_string(seed);
                try {
                    const TZORUpdate update(label);
                    applied = Change(*item, change, d, what);
                } catch (const EZORError&) {
                    // A change the element refuses leaves it as it was.
                }
                if (!applied)
                    continue;
                EXPECT_EQ(ReadBackDifference(OwnStream(label)), "") << what;
            }
}

namespace {

// One seeded chain of host calls; states[k] is the label's stream after the k-th step the
// history records.
struct TChain {
    std::vector<QByteArray> states;
    std::vector<std::string> steps; // what made each state
};

// One host call of the sort drawn, telling what it did: an element added or deleted, a drag of
// three point moves in one step, or one change of an element, inside a bracket or (loose)
// outside any.
void HostCall(TZORLabelVCL& label, TDraws& d, int64_t sort, bool loose, std::string& what)
{
    const auto element = [&]() -> TZORBaseItem* {
        TZORBaseItem* item = label.GetItem(int32_t(d.Int(1, label.GetItemsCount())));
        what += "element " + std::to_string(item->Number()) + " of kind "
            + std::to_string(int(item->TypeCode()));
        return item;
    };
    if (sort < 15 || label.GetItemsCount() == 0) {
        const int32_t code = int32_t(d.Int(FirstKindCode, LastKindCode));
        what += "add kind " + std::to_string(code);
        AddKind(label, code, d.Coordinate());
        return;
    }
    if (sort < 22) {
        const TZORUpdate update(label);
        label.DeleteItem(element());
        what += " deleted";
        return;
    }
    if (sort < 28) {
        what += "drag of ";
        TZORBaseItem* item = element();
        const TZORUndoStep undoStep(label);
        for (int i = 0; i < 3; ++i) {
            const TZORUpdate update(label);
            Change(*item, TChange::SetBase, d, what);
        }
        return;
    }
    TZORBaseItem* item = element();
    const TChange change = sort < 55 ? TChange::SetBase
        : sort < 65                  ? TChange::Move
        : sort < 70                  ? TChange::Turn
                                     : TChange::Setter;
    if (loose) {
        Change(*item, change, d, what);
        return;
    }
    const TZORUpdate update(label);
    Change(*item, change, d, what);
}

TChain RunChain(TZORLabelVCL& label, uint32_t seed, int32_t steps)
{
    TDraws d(seed);
    TChain chain { { OwnStream(label) }, { "start" } };
    bool looseBefore = false;
    for (int32_t step = 0; step < steps; ++step) {
        const int64_t sort = d.Int(0, 99);
        // Outside any bracket the change is recorded once the next step begins, together with
        // the loose changes right before it.
        const bool loose = sort >= 90 && label.GetItemsCount() > 0;
        std::string what = "step " + std::to_string(step) + (loose ? " outside any bracket: " : ": ");
        try {
            HostCall(label, d, sort, loose, what);
        } catch (const EZORError&) {
            // A call the model refuses leaves the label as it was.
        }
        QByteArray now = OwnStream(label);
        if (loose && looseBefore) {
            chain.states.pop_back();
            what = chain.steps.back() + " and " + what;
            chain.steps.pop_back();
        }
        const bool changed = now != chain.states.back();
        if (changed) {
            chain.states.push_back(std::move(now));
            chain.steps.push_back(what);
        }
        looseBefore = loose && changed;
    }
    return chain;
}

} // namespace

TEST(UndoChain, SeededChainsUndoToTheirStartAndRedoToTheirEndByteForByte)
{
    for (uint32_t seed : { 11u, 23u, 47u, 2024u }) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TZORLabelVCL label;
        label.UndoHistory().SetLimits(10'000, int64_t(1) << 30);
        const TChain chain = RunChain(label, seed, 300);
        const size_t n = chain.states.size();
        ASSERT_GT(n, 100u);
        for (size_t k = n - 1; k > 0; --k) {
            ASSERT_TRUE(label.Undo()) << "undo of " << chain.steps[k];
            ASSERT_EQ(Difference(OwnStream(label), chain.states[k - 1]), "") << "undo of " << chain.steps[k];
        }
        EXPECT_FALSE(label.CanUndo());
        EXPECT_FALSE(label.Undo());
        for (size_t k = 1; k < n; ++k) {
            ASSERT_TRUE(label.CanRedo());
            ASSERT_TRUE(label.Redo()) << "redo of " << chain.steps[k];
            ASSERT_EQ(Difference(OwnStream(label), chain.states[k]), "") << "redo of " << chain.steps[k];
        }
        EXPECT_FALSE(label.CanRedo());
        EXPECT_FALSE(label.Redo());
    }
}
