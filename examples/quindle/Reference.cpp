#include "Reference.h"

#include "label/Zor.Vcl.h"
#include "rtl/Zor.Base.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Fields.h"
#include "rtl/Zor.Item.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Layer.h"
#include "rtl/Zor.LibSymbol.h"
#include "rtl/Zor.Measure.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Poly.h"
#include "rtl/Zor.PrintInfo.h"
#include "rtl/Zor.Props.h"
#include "rtl/Zor.Settings.h"
#include "rtl/Zor.Types.h"

#include <QTextStream>

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zor::tool {

namespace {

// The fields of one table as the reference shows them.
struct TRow {
    QString key;
    TZORFieldKind kind;
};
using TRows = std::vector<TRow>;

template <class Root> TRows Rows(const TZORFields<Root>& fields)
{
    TRows rows;
    for (const auto& f : fields)
        rows.push_back({ QString::fromLatin1(f.key), f.kind });
    return rows;
}

TRows KindRows(int32_t code)
{
    TZORLabelVCL label;
    const std::unique_ptr<TZORBaseItem> item = label.NewItem(code, false);
    return item ? Rows(item->GetFields()) : TRows {};
}

bool IsInteger(TZORFieldKind kind)
{
    return kind >= TZORFieldKind::UInt8 && kind <= TZORFieldKind::Int64;
}

// Lengths with a decimal point are millimetres of paper; whole-number lengths of elements are
// the label's base units, as its points are.
constexpr const char* Micrometres = "micrometres";
constexpr const char* BaseUnits = "micrometres × DrawScale";
constexpr const char* Millimetres = "millimetres";
constexpr const char* Degrees = "degrees";
constexpr const char* Code = "code";
constexpr const char* Count = "count";
constexpr const char* Ratio = "ratio";
constexpr const char* AlongSide
    = "ratio (along the connection point's side from its left or top end; left out: 0.5, the middle)";

enum class TNumber : uint8_t { Any, Whole, Real };

struct TUnitRow {
    const char* key;
    TNumber number;
    const char* unit;
    const char* table = nullptr; // only in this table (a kind's name, or Measure, PrintInfo, Layer)
};

// The unit of every numeric field. A numeric field missing here stops the reference: a field
// added to a table needs its unit.
constexpr TUnitRow Units[] = {
    // The sheet.
    { "PaperWidth", TNumber::Whole, Micrometres },
    { "PaperHeight", TNumber::Whole, Micrometres },
    { "Width", TNumber::Whole, Micrometres, "Measure" },
    { "Height", TNumber::Whole, Micrometres, "Measure" },
    { "MarLeft", TNumber::Whole, Micrometres },
    { "MarTop", TNumber::Whole, Micrometres },
    // The names count the other way: NuHor is the number of rows (labels down the sheet), DiVer
    // the gap between columns.
    { "DiVer", TNumber::Whole, "micrometres (the gap between columns, across the sheet)" },
    { "DiHor", TNumber::Whole, "micrometres (the gap between rows, down the sheet)" },
    { "NuHor", TNumber::Whole, "count (rows: the labels down the sheet)" },
    { "NuVer", TNumber::Whole, "count (columns: the labels across the sheet)" },
    { "DrawScale", TNumber::Whole, "ratio (1 : DrawScale)" },
    // Printing.
    { "PrinterIndex", TNumber::Whole, "index (-1: the default printer)" },
    { "Copies", TNumber::Whole, Count },
    { "Labs", TNumber::Whole, Count },
    { "FirstRow", TNumber::Whole, "row (from 1)" },
    { "FirstCol", TNumber::Whole, "column (from 1)" },
    { "Repetition", TNumber::Whole, Count },
    // Every element.
    { "ID", TNumber::Whole, "number (unique in the label)" },
    { "Layer", TNumber::Whole, "layer (from 1)" },
    { "Options", TNumber::Whole, "bit set" },
    { "PenWidth", TNumber::Real, Millimetres },
    // Lengths in millimetres.
    { "FontHeight", TNumber::Real, Millimetres },
    { "FontHeightBox", TNumber::Real, Millimetres },
    { "FontHeightSizes", TNumber::Real, Millimetres },
    { "BarWidth", TNumber::Real, "millimetres (a module)" },
    { "BarHeight", TNumber::Real, "millimetres (a bar, or a row of modules)" },
    { "PaddingX", TNumber::Real, Millimetres },
    { "PaddingY", TNumber::Real, Millimetres },
    { "Radio", TNumber::Real, "millimetres (corner radius)" },
    { "WidthLimit", TNumber::Real, "millimetres (0: none)" },
    { "HeaderHeight", TNumber::Real, Millimetres },
    { "FooterHeight", TNumber::Real, Millimetres },
    { "TitleHeight", TNumber::Real, Millimetres },
    { "LineHeight", TNumber::Real, Millimetres },
    { "GridWidth", TNumber::Real, Millimetres },
    { "SizeFrom", TNumber::Real, Millimetres },
    { "SizeTo", TNumber::Real, Millimetres },
    { "SizeWidth", TNumber::Real, Millimetres },
    { "SizeHeight", TNumber::Real, Millimetres },
    { "SizeLength", TNumber::Real, Millimetres },
    { "ShadowDX", TNumber::Real, Millimetres },
    { "ShadowDY", TNumber::Real, Millimetres },
    { "ImgMarLeft", TNumber::Real, Millimetres },
    { "ImgMarTop", TNumber::Real, Millimetres },
    { "ImgMarRight", TNumber::Real, Millimetres },
    { "ImgMarBottom", TNumber::Real, Millimetres },
    { "TermSize", TNumber::Real, "millimetres (line ends)" },
    { "DimPenWidth", TNumber::Real, Millimetres },
    { "ExtPenWidth", TNumber::Real, Millimetres },
    { "HeadSize", TNumber::Real, Millimetres },
    { "ExtSize", TNumber::Real, "millimetres (past the dimension line)" },
    { "ExtGap", TNumber::Real, "millimetres (from the element)" },
    { "DimBreak", TNumber::Real, "millimetres (around the text)" },
    { "ArrowOpen", TNumber::Whole, "number (the opening of the arrow heads)" },
    { "InsertX", TNumber::Real, "in the symbol's Units" },
    { "InsertY", TNumber::Real, "in the symbol's Units" },
    { "Version", TNumber::Whole, "the definition's version", "Symbol" },
    // Data.
    { "NumFrom", TNumber::Whole, "number (the first value)" },
    { "NumTo", TNumber::Whole, "number (the last value)" },
    { "Step", TNumber::Whole, "number (added each time)" },
    { "Repeat", TNumber::Whole, "count (of each value)" },
    { "Integer", TNumber::Whole, "number (the answer, whole)" },
    { "Number", TNumber::Real, "number (the answer)" },
    { "DateTime", TNumber::Real, "days since 1899-12-30 (the answer)" },
    // Whole-number lengths of elements.
    { "CenterX", TNumber::Whole, BaseUnits },
    { "CenterY", TNumber::Whole, BaseUnits },
    { "Radio", TNumber::Whole, BaseUnits },
    { "InnerRadio", TNumber::Whole, BaseUnits },
    { "Padding", TNumber::Whole, BaseUnits },
    { "Gap", TNumber::Whole, BaseUnits },
    { "GapValue", TNumber::Whole, BaseUnits },
    { "Margin", TNumber::Whole, BaseUnits },
    // Angles.
    { "Angle", TNumber::Real, Degrees },
    { "AngleGap", TNumber::Real, Degrees },
    { "StartAngle", TNumber::Real, Degrees },
    { "SweepAngle", TNumber::Real, Degrees },
    // An arc keeps its angles as it computes them: radians from +X, turning clockwise on the page.
    { "StartAngle", TNumber::Real, "radians (from +X, clockwise on the page)", "Arc" },
    { "SweepAngle", TNumber::Real, "radians (clockwise on the page; negative: counter-clockwise)", "Arc" },
    // Ratios.
    { "Scale", TNumber::Real, Ratio },
    { "ScaleX", TNumber::Real, "ratio (width of the characters)" },
    { "Factor", TNumber::Real, "ratio (wide to narrow bars)" },
    // Counts and values.
    { "Columns", TNumber::Whole, "count (0: the encoder chooses)", "PDF417" },
    { "Rows", TNumber::Whole, "count (0: the encoder chooses)", "PDF417" },
    { "Rows", TNumber::Whole, Count, "Table" },
    { "Maximum", TNumber::Whole, Count },
    { "Position", TNumber::Whole, "count (up to Maximum)" },
    { "Value", TNumber::Real, "number (up to MaxValue)" },
    { "MaxValue", TNumber::Real, "number" },
    { "Version", TNumber::Whole, "QR version 1 to 40 (0: the smallest that holds the code)" },
    // References to other parts of the label.
    { "DimStyle", TNumber::Whole, "dimension style ID" },
    { "FromID", TNumber::Whole, "element ID" },
    { "ToID", TNumber::Whole, "element ID" },
    { "FromIndex", TNumber::Whole, "connection point (index)" },
    { "ToIndex", TNumber::Whole, "connection point (index)" },
    { "FromAlong", TNumber::Real, AlongSide },
    { "ToAlong", TNumber::Real, AlongSide },
    // Codes: one of the values the inspector offers, from 0.
    { "Size", TNumber::Whole, "code (0: the smallest that holds the code)" },
    { "MatrixSize", TNumber::Whole, Code },
};

// The names of the codes of enumerations that the inspector does not list; the others are named
// by the inspector's own lists.
constexpr const char* HorzAlignNames[] = { "left", "centre", "right", "justified" };
constexpr const char* CorrectionNames[] = { "automatic", "level 0", "level 1", "level 2", "level 3",
    "level 4", "level 5", "level 6", "level 7", "level 8" };
constexpr const char* MatrixShapeNames[] = { "square", "any", "any, extended sizes" };
constexpr const char* DimTypeNames[] = { "horizontal", "vertical", "aligned", "radius",
    "radius, from outside", "diameter", "diameter, from outside", "angle" };
constexpr const char* FlowTypeNames[] = { "terminal", "process", "document", "multiple documents", "decision",
    "input/output", "database", "link", "manual input", "manual operation", "preparation", "connector",
    "start/end", "subroutine", "loop stop" };
constexpr const char* LinkTypeNames[] = { "straight", "one bend, across first", "one bend, up or down first",
    "two bends", "arc", "curve", "through the link points", "spline" };
constexpr const char* LevelTypeNames[] = { "segment, from the bottom", "segment, from the left",
    "ring, from the bottom", "ring, from the right" };
constexpr const char* ImageAlignNames[] = { "start (left or top)", "centre", "end (right or bottom)" };
constexpr const char* NutriTypeNames[] = { "title above", "title before" };
constexpr const char* OutputNames[] = { "text", "barcode", "QR code", "DataMatrix" };
constexpr const char* PackageStyleNames[]
    = { "outline", "outline with sizes", "filled", "filled with sizes", "holes", "holes with captions" };
constexpr const char* SeparatorNames[] = { "none", "semicolon", "comma", "tab", "space" };
constexpr const char* QuoteNames[] = { "none", "single quote", "double quote" };
constexpr const char* FieldTypeNames[] = { "text", "true/false", "whole number", "64-bit whole number",
    "number", "text (wide)", "image, base64 text", "image, bytes" };
constexpr const char* AnsTypeNames[] = { "text", "whole number", "number", "date and time" };

// A field whose value is a code: its names by code, from the inspector's list of that number
// (zor::FillList) or from names of its own.
struct TCodeRow {
    const char* key;
    int32_t list; // the inspector's list, or -1
    std::span<const char* const> names = {};
    const char* table = nullptr; // only in this table
};

constexpr TCodeRow Codes[] = {
    { "LineType", 1 },
    { "DimLineType", 1 },
    { "ExtLineType", 1 },
    { "FillType", 2 },
    { "CodeType", 3 },
    { "FromType", 5 },
    { "ToType", 5 },
    { "HeadType", 5 },
    { "Angle", 6 },
    { "TextPos", 7 },
    { "VertAlign", 8 },
    { "Level", 11 },
    { "Encoding", 17 },
    { "Gradient", 18 },
    { "GridType", 19 },
    { "Filter", 20 },
    { "Frame", 21 },
    { "RankType", 22 },
    { "RankPos", 24 },
    { "HorzAlign", -1, HorzAlignNames },
    { "CorrectionLevel", -1, CorrectionNames },
    { "Shape", -1, MatrixShapeNames },
    { "MatrixShape", -1, MatrixShapeNames },
    { "DimType", -1, DimTypeNames },
    { "FlowType", -1, FlowTypeNames },
    { "LinkType", -1, LinkTypeNames },
    { "ImageAlign", -1, ImageAlignNames },
    { "LevelType", -1, LevelTypeNames },
    { "NutriType", -1, NutriTypeNames },
    { "Output", -1, OutputNames },
    { "Style", -1, PackageStyleNames, "Package" },
    { "Separator", -1, SeparatorNames },
    { "Quote", -1, QuoteNames },
    { "Type", -1, FieldTypeNames, "Field" },
    { "AnsType", -1, AnsTypeNames },
};

// "code: 0 name, 1 name, ..." for a field of the table that takes codes; empty for another.
QString CodesOf(const QString& table, const QString& key)
{
    for (const TCodeRow& row : Codes) {
        if (key != QLatin1String(row.key) || (row.table && table != QLatin1String(row.table)))
            continue;
        QStringList names;
        if (row.list >= 0)
            names = zor::FillList(row.list);
        else
            for (const char* name : row.names)
                names << QString::fromUtf8(name);
        QStringList codes;
        for (qsizetype code = 0; code < names.size(); ++code)
            codes << QStringLiteral("%1 %2").arg(code).arg(names[code]);
        return QStringLiteral("code: ") + codes.join(QStringLiteral(", "));
    }
    return {};
}

const char* ValueOf(TZORFieldKind kind)
{
    switch (kind) {
    case TZORFieldKind::Bool:
        return "true/false";
    case TZORFieldKind::String:
        return "text";
    case TZORFieldKind::Color:
        return "colour";
    case TZORFieldKind::Bytes:
        return "base64";
    case TZORFieldKind::Float:
    case TZORFieldKind::Double:
        return "number";
    default:
        return "whole number";
    }
}

// The unit of a field of the table named; raises std::logic_error for a numeric field that has
// none.
QString UnitOf(const QString& table, const TRow& row)
{
    switch (row.kind) {
    case TZORFieldKind::Bool:
    case TZORFieldKind::String:
    case TZORFieldKind::Bytes:
        return {};
    case TZORFieldKind::Color:
        return QStringLiteral("ARGB");
    default:
        break;
    }
    const TNumber number = IsInteger(row.kind) ? TNumber::Whole : TNumber::Real;
    if (number == TNumber::Whole)
        if (const QString codes = CodesOf(table, row.key); !codes.isEmpty())
            return codes;
    const TUnitRow* found = nullptr;
    for (const TUnitRow& u : Units) {
        if (row.key != QLatin1String(u.key) || (u.number != TNumber::Any && u.number != number))
            continue;
        if (u.table && table == QLatin1String(u.table))
            return QString::fromUtf8(u.unit);
        if (!u.table && !found)
            found = &u;
    }
    if (!found)
        throw std::logic_error(QStringLiteral("the field %1 of %2 has no unit in the reference")
                                   .arg(row.key, table)
                                   .toStdString());
    return QString::fromUtf8(found->unit);
}

QString KindName(int32_t code)
{
    const std::string_view name = ItemTypeNames[size_t(code - 1)];
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

int32_t KindCount()
{
    return int32_t(ItemTypeNames.size());
}

// The 1-based code of a kind given by name (any case) or number; 0 for none.
int32_t KindCode(const QString& kind)
{
    bool number = false;
    const int32_t code = kind.toInt(&number);
    if (number)
        return code >= 1 && code <= KindCount() ? code : 0;
    for (int32_t c = 1; c <= KindCount(); ++c)
        if (KindName(c).compare(kind, Qt::CaseInsensitive) == 0)
            return c;
    return 0;
}

void MarkdownTable(QTextStream& out, const QString& table, const TRows& rows, size_t from = 0)
{
    out << "| key | value | unit |\n|---|---|---|\n";
    for (size_t i = from; i < rows.size(); ++i)
        out << "| `" << rows[i].key << "` | " << ValueOf(rows[i].kind) << " | " << UnitOf(table, rows[i])
            << " |\n";
}

// How many fields every kind's table starts with alike: the fields of every element.
size_t CommonFields(const std::vector<TRows>& kinds)
{
    size_t n = kinds.front().size();
    for (const TRows& rows : kinds) {
        size_t same = 0;
        while (same < std::min(n, rows.size()) && rows[same].key == kinds.front()[same].key)
            ++same;
        n = same;
    }
    return n;
}

// What each kind's `Points` are, by Type; count is the number a file gives (the kind's own,
// which the reference checks), 0 for a run of any length.
struct TPointsRow {
    int32_t count;
    const char* meaning;
};
constexpr const char* Box = "1 the top-left corner, 2 the bottom-right corner of its box";
constexpr const char* Placed
    = "the point the symbol is placed at by its alignments and paddings, and turned about";
constexpr TPointsRow PointsRows[] = {
    { 1, "the point" },
    { 2, "1 the start, 2 the end" },
    { 2,
        "1 the start, 2 the end, each with its line end; 3 and 4, which the library writes, are the "
        "ends of the gap a caption in the line leaves, laid out anew on reading" },
    { 0, "the corners of the chain, first to last; the line ends sit at the first and the last" },
    { 5,
        "written from the arc, not read: the arc is `CenterX`, `CenterY`, `Radio`, `StartAngle` and "
        "`SweepAngle`; 1 and 2 are the corners of the square round its circle, 3, 4 and 5 its start, "
        "middle and end" },
    { 2, Box },
    { 0, "the corners in order; the last joins the first" },
    { 2, "1 the top-left corner, 2 the bottom-right corner of the square the circle fills" },
    { 2, "1 the top-left corner, 2 the bottom-right corner of the box the ellipse fills" },
    { 2,
        "1 the anchor the text is placed at by its alignments and turned about; 2 its second "
        "corner, which the library keeps (give the anchor again)" },
    { 2, Box },
    { 1, Placed },
    { 1, Placed },
    { 1, Placed },
    { 1, Placed },
    { 2, Box },
    { 2, Box },
    { 0,
        "the bends between the link's two ends, which follow the elements it joins (`FromID`, "
        "`ToID`)" },
    { 2, Box },
    { 1, "the point the text or code is placed at by its alignments, and turned about" },
    { 2, Box },
    { 2, Box },
    { 2, "1 the top-left corner, 2 the bottom-right corner of the square the gauge fills" },
    { 1, "the point the symbol's insertion point (`InsertX`, `InsertY`) is placed at" },
    { 0,
        "1 the start; then for each segment its first control point, its second control point and "
        "its end (1 + 3 × the segments)" },
    { 8,
        "by `DimType`: a linear one (0 to 2) has its measured points at 1 and 2, the starts of its "
        "extension lines at 3 and 4, its dimension line from 5 to 6 and the ends of its extension "
        "lines at 7 and 8; an angle (7) its two lines from 1 to 2 and from 3 to 4, its arc from 5 to "
        "6 through 7, and 8 where its text goes; a radius or diameter (3 to 6) the centre, the "
        "points on the circle, the leader's bend and the end of the text's shelf, in the order of "
        "its type. 9 and 10, which the library writes, are laid out with the text" },
    { 2, "1 the top-left corner, 2 the bottom-right corner of the square round the sector's circle" },
    { 2, "1 the top-left corner, 2 the bottom-right corner of the frame the box is drawn in" },
    { 2, Box },
};
static_assert(std::size(PointsRows) == ItemTypeNames.size(), "a row for every kind");

// The points of every kind; raises std::logic_error for a row whose count the kind does not
// take.
void PointsSection(QTextStream& out)
{
    out << "\n## The points of each kind (`Points`)\n\n"
           "`Points` is an array of `[x, y]` pairs, counted from 1 below, in the units above. A kind\n"
           "takes the number of points given, a run any number; a file that gives a kind fewer is\n"
           "refused, but for the arc, whose points are not read.\n\n"
           "| Type | kind | points | what they are |\n|---:|---|---:|---|\n";
    TZORLabelVCL label;
    for (int32_t code = 1; code <= KindCount(); ++code) {
        const TPointsRow& row = PointsRows[code - 1];
        if (label.NewItem(code, false)->FixedPoints() != row.count)
            throw std::logic_error("the points of " + KindName(code).toStdString() + " are not "
                + std::to_string(row.count) + " in the reference");
        out << "| " << code << " | " << KindName(code) << " | "
            << (row.count == 0 ? QStringLiteral("any") : QString::number(row.count)) << " | "
            << QString::fromUtf8(row.meaning) << " |\n";
    }
}

// The label's own members beside its sections, as a label writes them.
struct TMemberRow {
    const char* key;
    const char* value;
    const char* unit;
};
constexpr TMemberRow LabelMembers[] = {
    { "Version", "whole number", "the file's version (left out: the current one)" },
    { "Units", "whole number",
        "code: 0 millimetre, 1 inch, 2 centimetre, 3 decimetre, 4 metre, 5 foot, 6 yard (the unit the "
        "dialogs show)" },
    { "EditorMode", "whole number", "code: 0 a sheet of labels, 1 a drawing, 2 a technical drawing" },
    { "Options", "whole number", "bit set" },
    { "BackSurf", "colour", "ARGB (the paper)" },
    { "Editable", "true/false", "" },
    { "LayerZOrder", "true/false", "" },
    { "Orientation", "whole number", "code: 0 0°, 1 90°, 2 180°, 3 270°" },
    { "LanguageFileName", "text", "the language file of the texts" },
    { "ImageFolder", "text", "folder of the pictures named by elements, layers and data" },
    { "OpenImgFolder", "text", "folder the picture dialogs open" },
    { "LibraryFolder", "text", "folder of the symbol libraries" },
    { "ActiveLayer", "whole number", "layer (from 1)" },
    { "ActiveDimStyle", "whole number", "dimension style (from 1)" },
};

// The table of the label's own members; raises std::logic_error for a member a label writes
// that the table does not describe.
void LabelMembersTable(QTextStream& out)
{
    TZORLabelVCL label;
    const TJsonObject written = label.GetJson();
    out << "| key | value | unit |\n|---|---|---|\n";
    for (int i = 0; i < written.Count(); ++i) {
        const QString key = written.Names(i);
        const TJsonDataType type = written.Types(key);
        if (type == TJsonDataType::jdtObject || type == TJsonDataType::jdtArray)
            continue;
        const auto row = std::find_if(std::begin(LabelMembers), std::end(LabelMembers),
            [&](const TMemberRow& m) { return key == QLatin1String(m.key); });
        if (row == std::end(LabelMembers))
            throw std::logic_error("the label's member " + key.toStdString() + " is not in the reference");
        out << "| `" << key << "` | " << row->value << " | " << QString::fromUtf8(row->unit) << " |\n";
    }
}

// The label's data sources: the CSV file, its fields, and the other sources.
void DataSection(QTextStream& out)
{
    out << "\n## Data (`Data`)\n\n"
           "An element takes its value from a data field when its `FillType` is 1 (Data field) and its\n"
           "`FillName` names the field. The CSV file is `CsvFile`, read with `Separator` and `Quote`: a\n"
           "relative name counts from the label file's folder, and with `Header` its first line names\n"
           "the fields. The library reads the fields from the CSV file when it loads the label;\n"
           "`CsvFields` (an array of the field objects below) may give them their types beforehand, and\n"
           "a field whose type nothing gives is read as its values show. `DataSel` names the data set\n"
           "the run goes through, a label for each record: `\""
        << TZORMsg::GetDialogsValue(QStringLiteral("CsvFile"))
        << "\"` for the CSV file, else the name of a\n"
           "JSON or a host data set. Left out or empty in a file that names a `CsvFile`, the CSV file's\n"
           "records run. A CSV file that cannot be read (missing, malformed, or no regular file: a\n"
           "folder, a pipe or a device, which is never waited on) does not stop the label from loading:\n"
           "the load says why, and the run says what is wrong with it.\n\n"
           "An image bound to a field prints each record's picture. A text field names a picture file,\n"
           "counted from `ImageFolder`, or, when the label has none, from the label file's folder, as\n"
           "the CSV file is; a name that leads out of that folder is not read. A field of type 6 holds\n"
           "the picture in base64. A picture that cannot be read or decoded, and a code whose value\n"
           "does not encode, leave their label without them and are told, naming the element and the\n"
           "label (the tool warns and exits with 3).\n\n"
           "The command-line tool `quindle` adds to this: `--data FILE` binds another CSV file\n"
           "(counted from the working folder) or the data of a pipe (`--data /dev/stdin`), `--separator`\n"
           "reads the CSV file with another separator, and `--list` and `--answer` answer the label's\n"
           "value lists and questions.\n\n";
    MarkdownTable(out, QStringLiteral("Data"), Rows(TZORData::Fields()));
    out << "\nBeside these: `CsvFields` and the arrays of the sources below; `Json`, the text of a JSON\n"
           "data source (an array of objects, or an object of such arrays).\n\n"
           "### A field (`CsvFields`, and `Fields` of a data set)\n\n";
    MarkdownTable(out, QStringLiteral("Field"), Rows(TZORDataField::Fields()));
    out << "\n### A data set of the host (`Datasets`)\n\nWith `Fields`, an array of field objects.\n\n";
    MarkdownTable(out, QStringLiteral("Dataset"), Rows(TZORDataset::Fields()));
    out << "\n### A counter (`Counters`)\n\n";
    MarkdownTable(out, QStringLiteral("Counter"), Rows(TZORCounter::Fields()));
    out << "\n### A value list (`Lists`)\n\nWith `Values`, an array of texts.\n\n";
    MarkdownTable(out, QStringLiteral("List"), Rows(TZRValList::Fields()));
    out << "\n### A question asked before printing (`Questions`)\n\n";
    MarkdownTable(out, QStringLiteral("Question"), Rows(TZRAskField::Fields()));
}

} // namespace

QStringList KindNames()
{
    QStringList names;
    for (int32_t code = 1; code <= KindCount(); ++code)
        names << KindName(code);
    return names;
}

QString KindList()
{
    QString text;
    QTextStream out(&text);
    out << "Type  kind (quindle fields KIND for its fields)\n";
    for (int32_t code = 1; code <= KindCount(); ++code)
        out << qSetFieldWidth(4) << Qt::right << code << qSetFieldWidth(0) << Qt::left << "  "
            << KindName(code) << "\n";
    return text;
}

bool KindFields(const QString& kind, QTextStream& out)
{
    const int32_t code = KindCode(kind);
    if (code == 0)
        return false;
    const QString name = KindName(code);
    out << name << " (Type " << code << "): the members of its object in \"Items\", beside \"Type\" and "
        << "\"Points\" ([x, y] pairs, micrometres × DrawScale)\n";
    const auto line = [&out](const QString& key, const QString& value, const QString& unit) {
        out << "  " << qSetFieldWidth(18) << Qt::left << key << qSetFieldWidth(14) << value
            << qSetFieldWidth(0) << unit << "\n";
    };
    line(QStringLiteral("key"), QStringLiteral("value"), QStringLiteral("unit"));
    for (const TRow& row : KindRows(code))
        line(row.key, QString::fromLatin1(ValueOf(row.kind)), UnitOf(name, row));
    return true;
}

QString ReferencePage()
{
    QString text;
    QTextStream out(&text);
    out << "# The label file\n\n"
           "<!-- Generated by `quindle fields --reference` from the field tables that read and write label\n"
           "     files; the test Reference.MatchesTheTables fails when they differ. Do not edit. -->\n\n"
           "This is the file as the library reads it (`TZORLabelVCL::LoadFromFile`, for every program\n"
           "that uses the library); what the command-line tool `quindle` adds is said where it applies.\n"
           "A label file (`.json`) is one object: the label's own members, `Measure` (the paper and\n"
           "the sheet), `PrintInfo`, `Settings`, `Layers`, `DimStyles`, `Data` (its data sources),\n"
           "`Symbols` and `Items`, the elements. A member left out keeps its default, so a label\n"
           "written by hand names only what it needs (see `examples/sample/qr.json`). The same fields,\n"
           "in the same order, make the binary `.eti` record.\n\n"
           "## Units\n\n"
           "- The paper and the sheet (`Measure`): micrometres (`210000` is 210 mm).\n"
           "- An element's `Points` (`[x, y]` pairs, from the label's top left corner) and its other\n"
           "  whole-number lengths: micrometres × the label's `DrawScale` (1 unless the label is a scaled\n"
           "  drawing).\n"
           "- Lengths with a decimal point (fonts, pens, code modules, paddings): millimetres.\n"
           "- Colours: one number, `0xAARRGGBB` (`4278190080` is opaque black, `4294967295` white).\n"
           "- Codes: whole numbers from 0, each listed with its name in the unit column, in the order\n"
           "  the inspector offers them.\n"
           "- A whole number may be written with a fraction part of zero or an exponent (`2.0`, `1e3`),\n"
           "  as a program that computes its numbers writes them; a real fraction (`2.5`) where a whole\n"
           "  number goes, or a number beyond the field's range, is refused, naming the field.\n\n"
           "## The label's own members\n\n";
    LabelMembersTable(out);
    out << "\nA relative `ImageFolder`, `OpenImgFolder`, `LibraryFolder` or `CsvFile` (of `Data`) counts\n"
           "from the label file's folder. Pictures (an image's `FileName`, a layer's `FileImg`, the\n"
           "pictures a data field names) count from `ImageFolder`, or, when the label has none, from the\n"
           "label file's folder, and a picture's name never leads out of that folder. A label saved\n"
           "under another name or into another folder names each of them so that it leads to the same\n"
           "file from there: relative where a path that does not pass through the root leads there,\n"
           "else absolute; a label without an `ImageFolder` that names pictures takes the folder it\n"
           "leaves as its `ImageFolder`. `LanguageFileName` is the program's: it is read when a\n"
           "program names it (counted from the working folder), not when a label is read.\n";
    out << "\n## Element kinds (`Type`)\n\n"
           "| Type | kind |\n|---:|---|\n";
    for (int32_t code = 1; code <= KindCount(); ++code)
        out << "| " << code << " | " << KindName(code) << " |\n";
    out << "\nAn element whose `Type` is another whole number (a kind of a later version, say) is kept\n"
           "as it is written and saved back in its place, but not drawn, and the label is not saved in\n"
           "the binary form (the tool warns and exits with 3).\n";
    PointsSection(out);
    out << "\n## The sheet (`Measure`)\n\n"
           "Paper and label lengths lie from 1 to "
        << TZORMeasure::MaxLength
        << " micrometres, margins within as much\n"
           "either way and gaps up to as much; `NuHor` and `NuVer` from 1 to "
        << TZORMeasure::MaxSide << ", `DrawScale` from 1 to\n"
        << TZORMeasure::MaxDrawScale << ". A file beyond these is refused, naming the field.\n\n";
    MarkdownTable(out, QStringLiteral("Measure"), Rows(TZORMeasure::Fields()));
    out << "\n## Printing (`PrintInfo`)\n\n";
    MarkdownTable(out, QStringLiteral("PrintInfo"), Rows(TZORPrintInfo::Fields()));
    out << "\n## A layer (`Layers`, from 1)\n\n"
           "`Layers` is an array of these objects; `ActiveLayer` (whole number, from 1) is the one new\n"
           "elements go on.\n\n";
    MarkdownTable(out, QStringLiteral("Layer"), Rows(TZORLayer::Fields()));
    out << "\n## The editor's settings (`Settings`)\n\n";
    MarkdownTable(out, QStringLiteral("Settings"), Rows(TZORSettings::Fields()));
    out << "\n## A dimension style (`DimStyles`, from 1)\n\n"
           "`DimStyles` is an array of these objects; `ActiveDimStyle` (whole number, from 1) is the one\n"
           "new dimensions take. A dimension names its style by `ID` (its `DimStyle` field).\n\n";
    MarkdownTable(out, QStringLiteral("DimStyle"), Rows(TZORDimStyle::Fields()));
    DataSection(out);
    out << "\n## A symbol of the label (`Symbols`)\n\n"
           "`Symbols` is an array of the library symbols the label's `Symbol` elements draw, each an\n"
           "object with these fields and `Def`, the array of its drawing's parts.\n\n";
    MarkdownTable(out, QStringLiteral("Symbol"), Rows(TZORLibSymbol::Fields()));
    std::vector<TRows> kinds;
    for (int32_t code = 1; code <= KindCount(); ++code)
        kinds.push_back(KindRows(code));
    const size_t common = CommonFields(kinds);
    out << "\n## Every element (`Items`)\n\n"
           "Each element is an object with its `Type`, its `Points` and these fields, followed by the\n"
           "fields of its kind.\n\n";
    MarkdownTable(out, KindName(1), TRows(kinds.front().begin(), kinds.front().begin() + ptrdiff_t(common)));
    for (int32_t code = 1; code <= KindCount(); ++code) {
        const TRows& rows = kinds[size_t(code - 1)];
        out << "\n### " << KindName(code) << " (Type " << code << ")\n\n";
        if (rows.size() == common)
            out << "The fields of every element only.\n";
        else
            MarkdownTable(out, KindName(code), rows, common);
        if (code == int32_t(TZORItemType::PolyText)) {
            out << "\n`Items`: an array of objects, one for each text of the element, with these fields.\n\n";
            MarkdownTable(out, QStringLiteral("PolyTextItem"), Rows(TZORDataPoly::Fields()));
        }
    }
    return text;
}

} // namespace zor::tool
