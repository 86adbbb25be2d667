#include "Zor.Vcl.Gantt.h"

#include "Zor.Vcl.DiagramFit.h"
#include "Zor.Vcl.Shared.Factory.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Layer.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Utils.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>

using zor::TAlphaColor;
using zor::TGanttElement;
using zor::TGanttParser;

namespace {

// --- Grammar ---

constexpr QStringView TitlePrefix = u"Vexlane:Gantt:";
constexpr int MaxLevel = 4;
constexpr QStringView DateFormat = u"d-M-yyyy";
constexpr qsizetype CostDecimals = 4; // currency amounts keep four decimals

enum class TGanttProp : uint8_t { StartDate, EndDate, Duration, Priority, Risk, Critical, Cost };

// Property words, each by the first prefix that matches (case-sensitive).
struct TPropWord {
    QStringView Prefix;
    TGanttProp Prop;
};

constexpr TPropWord PropWords[] = {
    { u"[StartDate:", TGanttProp::StartDate },
    { u"[EndDate:", TGanttProp::EndDate },
    { u"[Duration:", TGanttProp::Duration },
    { u"[Priority:", TGanttProp::Priority },
    { u"[Risk:", TGanttProp::Risk },
    { u"[Critical", TGanttProp::Critical },
    { u"[Cost:", TGanttProp::Cost },
};

// The level of a task line (1 to 4), 0 for any other line.
int TaskLevel(QStringView line)
{
    qsizetype dashes = 0;
    while (dashes < line.size() && line[dashes] == u'-')
        ++dashes;
    if (dashes == 0 || dashes >= line.size() || line[dashes] != u'>')
        return 0;
    if (dashes > MaxLevel)
        throw zor::Error(QStringLiteral("GanttArrow"));
    return int(dashes);
}

bool IsProperty(QStringView word)
{
    return word.startsWith(u'[') || word.startsWith(u'#');
}

// The value of a bracketed word: from its first ":" to its first "]"; empty without "]".
QString Value(QStringView word)
{
    const qsizetype colon = word.indexOf(u':');
    const qsizetype close = word.indexOf(u']');
    if (colon < 0 || close < 0 || close < colon)
        return {};
    return word.sliced(colon + 1, close - colon - 1).toString();
}

QDate ReadDate(const QString& value)
{
    return QDate::fromString(value, DateFormat.toString());
}

// "#AARRGGBB", or "#RRGGBB" for an opaque colour.
TAlphaColor ReadColor(QStringView word)
{
    const QStringView hex = word.sliced(1);
    bool ok = false;
    const uint32_t v = hex.toUInt(&ok, 16);
    if (!ok || (hex.size() != 8 && hex.size() != 6) || hex.startsWith(u'+') || hex.startsWith(u'-'))
        throw zor::Error(QStringLiteral("GanttColor"), word.toString());
    return TAlphaColor { hex.size() == 6 ? 0xFF000000u | v : v };
}

// A currency amount, "." for decimals in every locale, in ten-thousandths; digits past the
// fourth decimal round half to even. 0 when it does not read or does not fit.
int64_t ReadCost(const QString& value)
{
    static const QRegularExpression amount(QStringLiteral(R"(^([+-]?)(\d*)(?:\.(\d*))?$)"));
    const QRegularExpressionMatch m = amount.match(value);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(3) == 0))
        return 0;
    const QString decimals = m.captured(3);
    const QString kept = (decimals.left(CostDecimals) + QString(CostDecimals, u'0')).left(CostDecimals);
    const QString rest = decimals.mid(CostDecimals);
    bool ok = false;
    int64_t v = (m.captured(2) + kept).toLongLong(&ok);
    if (!ok)
        return 0;
    const bool half = rest.startsWith(u'5') && rest.mid(1).count(u'0') == rest.size() - 1;
    const bool above = !rest.isEmpty() && rest[0] >= u'5' && !half;
    if ((above || (half && v % 2 != 0)) && __builtin_add_overflow(v, 1, &v))
        return 0;
    return m.captured(1) == u"-" ? -v : v;
}

int64_t SaturatedSum(int64_t a, int64_t b)
{
    int64_t s;
    if (!__builtin_add_overflow(a, b, &s))
        return s;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

} // namespace

// --- TGanttElement ---

int64_t TGanttElement::GetTotalCost() const
{
    int64_t total = fCost;
    for (const auto& task : fSubTasks)
        total = SaturatedSum(total, task->GetTotalCost());
    return total;
}

// --- TGanttParser ---

void TGanttParser::Parse(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    Parse(text.split(lineBreak));
}

void TGanttParser::Parse(const QStringList& lines)
{
    TLevels levels;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        try {
            if (line.startsWith(TitlePrefix))
                fTitle = line.mid(TitlePrefix.size());
            else if (TaskLevel(line) > 0)
                ParseLine(line, levels);
        } catch (const EZORError& e) {
            throw zor::Error(QStringLiteral("DiagramLine"), QString::number(i + 1), e.Message());
        }
    }
}

void TGanttParser::ParseLine(const QString& line, TLevels& levels)
{
    const int level = TaskLevel(line);
    if (level == 0)
        return;
    if (qsizetype(levels.size()) < level - 1)
        throw zor::Error(QStringLiteral("GanttLevel"), QString::number(level), QString::number(level - 1));
    auto task = std::make_unique<TGanttElement>();
    ParseElementProperties(line, *task);
    TGanttElement* added = task.get();
    TGanttElement::TTasks& siblings = level == 1 ? fElements : levels[size_t(level - 2)]->fSubTasks;
    siblings.push_back(std::move(task));
    levels.resize(size_t(level - 1));
    levels.push_back(added);
}

void TGanttParser::ParseElementProperties(const QString& line, TGanttElement& element)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const auto apply = [&element](TGanttProp prop, const QString& value) {
        switch (prop) {
        case TGanttProp::StartDate:
            element.fStartDate = ReadDate(value);
            break;
        case TGanttProp::EndDate:
            element.fEndDate = ReadDate(value);
            break;
        case TGanttProp::Duration:
            element.fDuration = value.toInt();
            break;
        case TGanttProp::Priority:
            element.fPriority = value;
            break;
        case TGanttProp::Risk:
            element.fRisk = value;
            break;
        case TGanttProp::Critical:
            element.fIsCritical = true;
            break;
        case TGanttProp::Cost:
            element.fCost = ReadCost(value);
            break;
        }
    };
    const int level = TaskLevel(line);
    const QStringList words = line.mid(level > 0 ? level + 1 : 0).split(space, Qt::SkipEmptyParts);
    qsizetype named = 0;
    while (named < words.size() && !IsProperty(words[named]))
        ++named;
    if (named > 0) {
        element.fAlias = words[0];
        element.fName = named == 1 ? words[0] : words.mid(1, named - 1).join(u' ');
    }
    for (qsizetype i = named; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word.startsWith(u'#')) {
            element.fColor = ReadColor(word);
            continue;
        }
        const auto p = std::find_if(std::begin(PropWords), std::end(PropWords),
            [&word](const TPropWord& w) { return word.startsWith(w.Prefix); });
        if (p != std::end(PropWords))
            apply(p->Prop, Value(word));
    }
    if (element.fStartDate.isValid() && element.fEndDate.isValid())
        element.fDuration = int32_t(std::abs(element.fStartDate.daysTo(element.fEndDate)));
}

void TGanttParser::ParseMermaid(const QString&) { }

int64_t TGanttParser::GetTotalDuration() const
{
    int64_t total = 0;
    for (const auto& task : fElements)
        total += task->GetDuration();
    return total;
}

int64_t TGanttParser::GetTotalCost() const
{
    int64_t total = 0;
    for (const auto& task : fElements)
        total = SaturatedSum(total, task->GetTotalCost());
    return total;
}

QDate TGanttParser::GetMinStartDate() const
{
    QDate least;
    for (const auto& task : fElements)
        if (task->GetStartDate().isValid() && (!least.isValid() || task->GetStartDate() < least))
            least = task->GetStartDate();
    return least;
}

QDate TGanttParser::GetMaxEndDate() const
{
    QDate greatest;
    for (const auto& task : fElements)
        if (task->GetEndDate().isValid() && (!greatest.isValid() || task->GetEndDate() > greatest))
            greatest = task->GetEndDate();
    return greatest;
}

// --- Drawing on a label ---

namespace {

// Layout in micrometres; fonts and pens in millimetres.
struct TGanttLayout {
    static constexpr int64_t Left = 4000;
    static constexpr int64_t Top = 4000;
    static constexpr int64_t TitleHeight = 8000;
    static constexpr int64_t BarHeight = 5000;
    static constexpr int64_t Day = 10000;
    static constexpr int64_t Width = 120000;
    static constexpr float Pen = 0.1f;
    static constexpr float TitleFont = 8.0f;
    static constexpr float BarFont = 4.0f;
};

// The time scale of the chart: it runs from the earliest day a bar reaches, at the chart's left
// margin, 10 mm a day, or less where the chart would be longer than the largest paper.
class TTimeScale {
public:
    explicit TTimeScale(const TGanttParser& parser)
    {
        for (const auto& task : parser.GetElements())
            for (const QDate& date : { task->GetStartDate(), task->GetEndDate() })
                if (date.isValid() && (!fFirst.isValid() || date < fFirst))
                    fFirst = date;
        int64_t last = 0;
        for (const auto& task : parser.GetElements()) {
            fLow = std::min({ fLow, StartDay(*task), EndDay(*task) });
            last = std::max({ last, StartDay(*task), EndDay(*task) });
        }
        const int64_t room = TZORMeasure::MaxLength - 2 * TGanttLayout::Left;
        fDayWidth
            = std::min(double(TGanttLayout::Day), double(room) / double(std::max<int64_t>(last - fLow, 1)));
        fEnd = X(last);
    }

    // Days from the chart's first date: a task without a start begins there, one without an end
    // runs for its duration.
    int64_t StartDay(const TGanttElement& task) const
    {
        return task.GetStartDate().isValid() ? fFirst.daysTo(task.GetStartDate()) : 0;
    }
    int64_t EndDay(const TGanttElement& task) const
    {
        return task.GetEndDate().isValid() ? fFirst.daysTo(task.GetEndDate())
                                           : StartDay(task) + task.GetDuration();
    }
    int64_t X(int64_t day) const { return TGanttLayout::Left + zor::Round(fDayWidth * double(day - fLow)); }
    // Where the latest day a bar reaches lies.
    int64_t End() const { return fEnd; }

private:
    QDate fFirst; // the earliest date given
    int64_t fLow = 0; // the earliest day a bar reaches
    double fDayWidth = TGanttLayout::Day;
    int64_t fEnd = TGanttLayout::Left;
};

// The chart as planned: its texts' size and how far the title reaches.
struct TGanttPlan {
    double Factor = 1.0;
    int64_t ChartEnd = 0; // the right end of the latest bar
    int64_t TitleRight = 0;
    int64_t BarsBottom = 0;

    float TitleFont() const { return zor::ReducedFont(TGanttLayout::TitleFont, Factor); }
    float BarFont() const { return zor::ReducedFont(TGanttLayout::BarFont, Factor); }
    zor::TDrawingExtent Extent() const
    {
        return { std::max(ChartEnd, TitleRight), BarsBottom, TGanttLayout::Left, TGanttLayout::BarHeight };
    }
};

// The title in its font, where the chart shows it.
void ShowTitle(TZORText& title, const TGanttParser& parser, const TGanttPlan& plan)
{
    title.SetFontName(QStringLiteral("Verdana"));
    title.SetFontHeight(plan.TitleFont());
    title.SetText(parser.GetTitle());
    title.CalcValues(0);
}

// The chart with its texts `factor` times their size, the title measured on a text owned by
// `measuring`.
TGanttPlan PlanChart(const TZORBaseLabel& label, const TGanttParser& parser, const TTimeScale& time,
    TZORBaseLabel& measuring, double factor)
{
    TGanttPlan plan;
    plan.Factor = factor;
    plan.ChartEnd = time.End();
    plan.BarsBottom = TGanttLayout::Top + TGanttLayout::TitleHeight
        + TGanttLayout::BarHeight * int64_t(parser.GetElements().size());
    TZORText probe(&measuring);
    TZORFactory::TakeLayerDefaults(label, probe);
    const TZORPto at[]
        = { { TGanttLayout::Left, TGanttLayout::Top }, { TGanttLayout::Left, TGanttLayout::Top } };
    probe.AssignPoints(at);
    ShowTitle(probe, parser, plan);
    plan.TitleRight = probe.GetBounds().Normalized().Right;
    return plan;
}

// A task's bar, from the day it starts to the day it ends (the other way round when it ends
// before it starts).
void Bar(TZORBaseLabel& label, const TGanttElement& task, const TTimeScale& time, int64_t y)
{
    const int64_t x1 = time.X(time.StartDay(task));
    const int64_t x2 = time.X(time.EndDay(task));
    TZORParagraph* bar = TZORFactory::AddBaseParagraph(label, x1, y, x2 - x1, TGanttLayout::BarHeight);
    bar->SetHorzAlign(TZORHorzAlign::Left);
    bar->SetVertAlign(TZORVertAlign::Center);
    bar->SetBackColor(task.GetColor());
    bar->SetFilled(zor::Ord(task.GetColor()) >> 24 != 0);
    bar->SetText(task.GetName());
    bar->CalcValues(0);
}

} // namespace

bool TZORFactory::LoadGantt(TZORBaseLabel& label, const QString& text)
{
    // The whole text is read and the chart planned before the label changes, so that a text with
    // an error, one without a task and one whose chart no paper holds leave it as it was.
    TGanttParser parser;
    parser.Parse(text);
    if (parser.GetElements().empty())
        throw zor::Error(QStringLiteral("GanttEmpty"));
    const TTimeScale time(parser);
    const auto fitted = zor::FitPlan(label.GetUnits(), [&](TZORBaseLabel& measuring, double factor) {
        return PlanChart(label, parser, time, measuring, factor);
    });

    // The layer's defaults change inside the bracket: one step of the label's history.
    const TZORUpdate update(label);
    TZORLayer& layer = *label.GetActiveLayer();
    layer.SetColor(zor::claBlack);
    layer.SetPenWidth(TGanttLayout::Pen);
    layer.SetFontName(QStringLiteral("Verdana"));
    layer.SetFontColor(zor::claBlack);
    label.SetUnits(TZORUnits::Millimetre);
    label.Clear({ TZORClear::Items }, true);
    label.Measure().SetDrawScale(fitted.Scale);

    ShowTitle(*AddBaseText(label, TGanttLayout::Left, TGanttLayout::Top), parser, fitted.Plan);
    layer.SetFontHeight(fitted.Plan.BarFont());
    int64_t y = TGanttLayout::Top + TGanttLayout::TitleHeight;
    for (const auto& task : parser.GetElements()) {
        Bar(label, *task, time, y);
        y += TGanttLayout::BarHeight;
    }
    // Bars past the chart's width widen the paper, with the chart's left margin right of them.
    HoldDrawing(
        label, TGanttLayout::Width, zor::PaperFor(fitted.Plan.Extent(), fitted.Scale).Y, TGanttLayout::Left);
    return true;
}
