#include "DataFile.h"
#include "PrintCommands.h"
#include "Reference.h"
#include "label/Zor.ToldOnce.h"
#include "label/Zor.Vcl.DialogHelpers.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.Info.h"
#include "label/Zor.Vcl.Sheet.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Unknown.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <optional>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

// The library's command-line tool: `quindle export` loads a label with its data and exports it
// (PDF, XPS, BMP, PNG, GIF, JPEG), `quindle print` prints it on a named printer, `quindle fields`
// describes the label file. Without a command it reports the version and the files the library
// reads.
namespace {

using zor::tool::TDataFile;

// A mistake in what the user asked for: reported with the usage hint.
struct TUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct TSeparatorRow {
    const char* name;
    uint8_t code; // TZORCsvSeparator
};
constexpr std::array<TSeparatorRow, 4> Separators = { {
    { ";", 1 },
    { ",", 2 },
    { "tab", 3 },
    { "space", 4 },
} };

// The commands each option serves: an option given to another command would change nothing, so
// it is refused.
enum TCommands : uint8_t { cmExport = 1, cmPrint = 2, cmFields = 4 };
struct TOptionUse {
    const char* option;
    uint8_t commands;
    const char* serves; // what the refusal names
};
struct TCommand {
    const char* name;
    uint8_t options; // the TCommands bit of the options it takes
};
constexpr TCommand Commands[] = {
    { "export", cmExport },
    { "print", cmPrint },
    { "printers", 0 },
    { "fields", cmFields },
};
constexpr TOptionUse OptionUses[] = {
    { "output", cmExport, "export" },
    { "sheet", cmExport, "export" },
    { "dpi", cmExport, "export" },
    { "scale", cmExport, "export" },
    { "quality", cmExport, "export" },
    { "transparent", cmExport, "export" },
    { "fit", cmExport, "export" },
    { "quiet", cmExport, "export" },
    { "printer", cmPrint, "print" },
    { "data", cmExport | cmPrint, "export and print" },
    { "separator", cmExport | cmPrint, "export and print" },
    { "list", cmExport | cmPrint, "export and print" },
    { "answer", cmExport | cmPrint, "export and print" },
    { "reference", cmFields, "fields" },
};

QTextStream& Err()
{
    static QTextStream err(stderr);
    return err;
}

constexpr const char* Usage = "usage: quindle export LABEL --output FILE [options]\n"
                              "       quindle print LABEL --printer NAME [options]\n"
                              "       quindle printers\n"
                              "       quindle fields [KIND | LABEL]\n";

void Info()
{
    QTextStream out(stdout);
    out << "quindle " << zor::LibraryVersion() << "\n";
    out << "label files: " << zor::ReadableLabelFormats().join(QStringLiteral(", ")) << "\n";
    out << "images: " << zor::ReadableImageFormats().join(QStringLiteral(", ")) << "\n" << Usage;
}

// A bar on standard error, redrawn in place; only for runs of more than one step.
class TProgress {
public:
    TProgress(bool enabled, QString what)
        : fEnabled(enabled)
        , fWhat(std::move(what))
    {
    }
    ~TProgress()
    {
        if (fShown)
            Err() << "\n" << Qt::flush;
    }

    void operator()(int64_t done, int64_t total)
    {
        if (!fEnabled || total < 2)
            return;
        constexpr int Width = 30;
        const int filled = int(done * Width / total);
        Err() << "\r" << fWhat << " [" << QString(filled, QLatin1Char('#'))
              << QString(Width - filled, QLatin1Char('.')) << "] " << done << "/" << total << Qt::flush;
        fShown = true;
    }

private:
    bool fEnabled;
    QString fWhat;
    bool fShown = false;
};

// What the label tells while it is read, drawn and printed (a picture or a library symbol that
// cannot be drawn, elements of kinds this version does not know, which it keeps but cannot
// draw, members it does not know, which a save leaves out), each message once: the files are
// written all the same, and the tool names what they lack and exits with ExitWarned.
class TWarnings {
public:
    static constexpr int ExitWarned = 3;

    explicit TWarnings(TZORBaseLabel& label)
    {
        // Empty messages clear an editor's status line; a label drawn here has nothing to clear.
        label.OnInfoMsg = [this](TZORBaseLabel&, const QString& message) { Add({ message }); };
    }

    // Messages told otherwise: what a print job told, which reaches the label only through its
    // event queue.
    void Add(const QStringList& messages)
    {
        for (const QString& message : messages)
            fLacking = fTold.Add(message) || fLacking;
    }
    // A message named with the others that says nothing of what the files lack.
    void Note(const QString& message) { fTold.Add(message); }

    // Names the messages on standard error; answers the exit status of a run that has done its
    // work: ExitWarned when something in it is missing, else 0.
    int Report() const
    {
        for (const QString& message : fTold.Messages())
            Err() << "quindle: warning: " << message << "\n";
        return fLacking ? ExitWarned : 0;
    }

private:
    zor::TToldOnce fTold;
    bool fLacking = false;
};

uint8_t SeparatorCode(const QString& name)
{
    for (const TSeparatorRow& row : Separators)
        if (name == QLatin1String(row.name))
            return row.code;
    throw TUsageError("unknown separator \"" + name.toStdString() + "\" (use ; , tab or space)");
}

QString SeparatorName(uint8_t code)
{
    for (const TSeparatorRow& row : Separators)
        if (row.code == code)
            return QString::fromLatin1(row.name);
    return QString::number(code);
}

// "1 label", "2 labels".
QString Labels(int64_t count)
{
    return count == 1 ? QStringLiteral("1 label") : QStringLiteral("%1 labels").arg(count);
}

// Refuses the options the command does not use (commands: a TCommands set, 0 for none).
void CheckOptionsServe(const QCommandLineParser& p, uint8_t commands)
{
    for (const TOptionUse& use : OptionUses)
        if ((use.commands & commands) == 0 && p.isSet(QString::fromLatin1(use.option)))
            throw TUsageError("--" + std::string(use.option) + " is for " + use.serves);
}

// The value is compared in the type of its bounds: 0.2 as a float is the float bound 0.2f.
template <class T> T Number(const QCommandLineParser& p, const QString& option, T low, T high)
{
    bool ok = false;
    const double given = p.value(option).toDouble(&ok);
    const T v = T(given);
    if (!ok || !std::isfinite(given) || v < low || v > high)
        throw TUsageError(QStringLiteral("--%1 takes a number from %2 to %3, not \"%4\"")
                              .arg(option)
                              .arg(low)
                              .arg(high)
                              .arg(p.value(option))
                              .toStdString());
    return v;
}

// Answers the label's print-time lists and questions from the options --list NAME=VALUE and
// --answer NAME=VALUE; names compare without regard to case, as the label compares them.
class TOptionPrompter : public IZORPrompter {
public:
    TOptionPrompter(const QStringList& lists, const QStringList& answers)
        : fLists(Pairs(QStringLiteral("list"), lists))
        , fAnswers(Pairs(QStringLiteral("answer"), answers))
    {
    }

    // Every name given is the label's, every value fits, and everything the run asks has an
    // answer; otherwise an error naming what is wrong or missing, before anything is written.
    void Check(TZORData& data) const
    {
        for (const auto& given : fLists)
            if (!data.NameListExists(given.first))
                throw TUsageError(
                    "--list " + given.first.toStdString() + ": the label has no such value list");
        for (const auto& given : fAnswers)
            if (!data.NameAskExists(given.first))
                throw TUsageError(
                    "--answer " + given.first.toStdString() + ": the label has no such question");
        for (int32_t i = 1; i <= data.GetNumListVal(); ++i) {
            const TZRValList& list = *data.GetListVal(i);
            const QString* value = Given(fLists, list.GetName());
            if (value && !list.GetValues().isEmpty() && !list.GetValues().contains(*value))
                throw TUsageError(
                    QStringLiteral("--list %1: \"%2\" is not one of %3")
                        .arg(list.GetName(), *value, list.GetValues().join(QStringLiteral(", ")))
                        .toStdString());
        }
        for (int32_t i = 1; i <= data.GetNumQuestions(); ++i) {
            TZRAskField question = *data.GetAskField(i);
            const QString* value = Given(fAnswers, question.GetName());
            if (value && !Take(question, *value))
                throw TUsageError(QStringLiteral("--answer %1: \"%2\" is not %3")
                                      .arg(question.GetName(), *value, Expected(question.GetAnsType()))
                                      .toStdString());
        }
        std::vector<zor::TPrintPrompt> missing;
        for (const zor::TPrintPrompt& prompt : zor::PrintPrompts(data))
            if (!Given(prompt.list ? fLists : fAnswers, prompt.name))
                missing.push_back(prompt);
        if (!missing.empty())
            throw zor::UnansweredPrompts(missing);
    }

    bool ChooseFromList(TZRValList& list) override
    {
        const QString* value = Given(fLists, list.GetName());
        if (value)
            list.SetValue(*value);
        return value != nullptr;
    }
    bool Answer(TZRAskField& question) override
    {
        const QString* value = Given(fAnswers, question.GetName());
        return value && Take(question, *value);
    }

private:
    using TPairs = std::vector<std::pair<QString, QString>>;

    static TPairs Pairs(const QString& option, const QStringList& values)
    {
        TPairs pairs;
        for (const QString& v : values) {
            const qsizetype equals = v.indexOf(QLatin1Char('='));
            if (equals < 1)
                throw TUsageError(
                    QStringLiteral("--%1 takes NAME=VALUE, not \"%2\"").arg(option, v).toStdString());
            pairs.emplace_back(v.left(equals), v.mid(equals + 1));
        }
        return pairs;
    }
    static const QString* Given(const TPairs& pairs, const QString& name)
    {
        for (const auto& [n, value] : pairs)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return &value;
        return nullptr;
    }
    // Sets the answer of the question's kind from the text; false when the text is not one.
    static bool Take(TZRAskField& question, const QString& value)
    {
        bool ok = true;
        switch (question.GetAnsType()) {
        case TZORAnsType::Text:
            question.SetText(value);
            break;
        case TZORAnsType::Integer:
            question.SetInteger(value.toInt(&ok));
            break;
        case TZORAnsType::Number: {
            const double number = value.toDouble(&ok);
            ok = ok && std::isfinite(number);
            question.SetNumber(number);
            break;
        }
        case TZORAnsType::DateTime: {
            const QDateTime at = QDateTime::fromString(value, Qt::ISODate);
            ok = at.isValid();
            question.SetDateTime(at);
            break;
        }
        }
        return ok;
    }
    static QString Expected(TZORAnsType kind)
    {
        switch (kind) {
        case TZORAnsType::Integer:
            return QStringLiteral("a whole number");
        case TZORAnsType::Number:
            return QStringLiteral("a number (with a \".\")");
        case TZORAnsType::DateTime:
            return QStringLiteral("a date and time (2024-05-31T14:30)");
        case TZORAnsType::Text:
            break;
        }
        return QStringLiteral("a text");
    }

    TPairs fLists;
    TPairs fAnswers;
};

bool IsLabelFileName(const QString& fileName)
{
    TZORExt form {};
    return zor::LabelFileForm(fileName, form);
}

// What the label's own CSV file that cannot be read means for the run (told: the load's words). A
// run that reads the CSV data set fails on it, saying why; a run that reads another data set is
// whole without it: the reason is told with the warnings, but is nothing the files lack.
void TellUnreadCsv(const TZORData& data, const QString& told, TWarnings& warnings)
{
    if (data.GetDataSel() == data.GetCsvDataset()->GetName())
        warnings.Add({ told });
    else
        warnings.Note(told);
}

// Reads the label and binds its data: the CSV file it names (counted from the label's folder) or,
// with --data, another CSV file instead (counted from the working folder), read with the label's
// separator or --separator's. The label's own CSV file is bound after the load (BindFileData),
// not by it (TZORFileData::Bind): why it cannot be read is then the tool's to weigh
// (TellUnreadCsv), where the load would tell it among what the files lack.
void LoadLabel(TZORLabelVCL& label, const QString& fileName, const QCommandLineParser& p,
    std::optional<TDataFile>& dataFile, TWarnings& warnings)
{
    if (!IsLabelFileName(fileName))
        throw TUsageError("a label file ends in .eti or .json: " + fileName.toStdString());
    const bool given = p.isSet(QStringLiteral("data"));
    const bool separated = p.isSet(QStringLiteral("separator"));
    label.LoadFromFile(fileName, TZORFileData::Leave);
    TZORData& data = label.Data();
    if (given && data.GetCsvFile().isEmpty() && data.GetDataSel().isEmpty() && data.GetDatasetCount() == 0)
        throw TUsageError("--data: the label " + fileName.toStdString()
            + " has no data source: none of its elements takes a value from a data field");
    if (!given && separated && data.GetCsvFile().isEmpty())
        throw TUsageError("--separator: the label " + fileName.toStdString()
            + " has no CSV file to read with it (give one with --data)");
    if (!given && !separated) {
        if (const QString told = label.BindFileData(); !told.isEmpty())
            TellUnreadCsv(data, told, warnings);
        return;
    }
    if (given)
        dataFile.emplace(p.value(QStringLiteral("data")));
    const uint8_t separator
        = separated ? SeparatorCode(p.value(QStringLiteral("separator"))) : data.GetSeparator();
    // Data the call names is the data the run is to read.
    QString why;
    if (!data.SetCsvData(given ? dataFile->Path() : data.GetCsvFile(),
            data.GetCsvFile().isEmpty() || data.GetHeader(), separator, data.GetQuote(), &why))
        throw EZORError(why);
}

// True when the data set's records can be read (its file opens).
bool Readable(const TZORDataset& set)
{
    try {
        set.GetSource()->Open();
        return true;
    } catch (const EZORError&) {
        return false;
    }
}

// Prepares the run; a binding the CSV cannot serve is told with the separator it was read with
// and the fields found, as a wrong separator leaves a single field with the whole line.
void PrepareRun(TZORLabelVCL& label)
{
    try {
        label.CheckPrintData();
    } catch (const EZORError& e) {
        const TZORData& data = label.Data();
        const TZORDataset* csv = data.GetCsvDataset();
        if (!csv || !Readable(*csv))
            throw;
        QStringList names;
        for (const TZORDataField& field : csv->GetFields())
            names << QLatin1Char('"') + field.GetName() + QLatin1Char('"');
        throw EZORError(
            QStringLiteral("%1\nThe CSV file %2 was read with the separator \"%3\" and has the "
                           "fields %4; if it uses another separator, give --separator (; , tab or space)")
                .arg(zor::Sentence(e.Message()), data.GetCsvFile(), SeparatorName(data.GetSeparator()),
                    names.join(QStringLiteral(", "))));
    }
}

// The scale of the export: --dpi for images (relative to the images' 96 dpi), else --scale.
float ExportScale(const QCommandLineParser& p, TZORExport kind)
{
    const bool dpi = p.isSet(QStringLiteral("dpi"));
    if (dpi && p.isSet(QStringLiteral("scale")))
        throw TUsageError("give --dpi or --scale, not both");
    if (!dpi)
        return p.isSet(QStringLiteral("scale"))
            ? float(Number(p, QStringLiteral("scale"), zor::MinExportScale, zor::MaxExportScale))
            : 1.0f;
    if (!zor::IsRaster(kind))
        throw TUsageError("--dpi is for images (bmp, png, gif, jpg); documents keep their paper size");
    const double base = zor::ExportResolution(kind);
    return float(
        Number(p, QStringLiteral("dpi"), base * zor::MinExportScale, base * zor::MaxExportScale) / base);
}

// The labels on sheets first to last of the prepared run.
int64_t LabelsOn(const TZORPrintRun& run, int64_t first, int64_t last)
{
    const int64_t end = last < run.sheetCount ? run.FirstLabelOf(last + 1) : run.labelCount;
    return std::max<int64_t>(end - run.FirstLabelOf(first), 0);
}

// Writes the export; answers the files written and the labels they hold.
std::pair<QString, int64_t> Export(TZORLabelVCL& label, const QCommandLineParser& p, bool progress)
{
    zor::TExportOptions o;
    o.fileName = p.value(QStringLiteral("output"));
    if (!zor::ExportKindOf(QFileInfo(o.fileName).suffix(), o.kind))
        throw TUsageError("the output's extension names the format: pdf, xps, bmp, png, gif or jpg: "
            + o.fileName.toStdString());
    o.scale = ExportScale(p, o.kind);
    if (p.isSet(QStringLiteral("quality"))) {
        if (o.kind != TZORExport::JPEG)
            throw TUsageError("--quality is for JPEG images (jpg)");
        o.quality = int16_t(Number(p, QStringLiteral("quality"), 0.0, 100.0));
    }
    o.transparent = p.isSet(QStringLiteral("transparent"));
    if (o.transparent && o.kind != TZORExport::PNG && o.kind != TZORExport::GIF)
        throw TUsageError("--transparent is for PNG and GIF images");
    o.fit = p.isSet(QStringLiteral("fit"));
    o.page = o.fit ? 0 : 1;
    PrepareRun(label);
    zor::CheckRunHasLabels(label);
    const int64_t sheets = std::max<int64_t>(label.PrintRun().sheetCount, 1);
    int64_t first = 1, last = o.fit ? 1 : sheets;
    if (p.isSet(QStringLiteral("sheet"))) {
        first = last = int64_t(Number(p, QStringLiteral("sheet"), 1.0, double(sheets)));
    }
    TProgress bar(progress, QStringLiteral("Exporting"));
    if (zor::IsRaster(o.kind) && !o.fit) {
        zor::ExportSheets(label, o, first, last, 0, std::ref(bar));
        const int64_t count = last - first + 1;
        const int64_t labels = LabelsOn(label.PrintRun(), first, last);
        if (count > 1)
            return { QStringLiteral("%1 to %2 (%3 sheets)")
                         .arg(zor::SheetFileName(o.fileName, first, count),
                             zor::SheetFileName(o.fileName, last, count))
                         .arg(count),
                labels };
        return { o.fileName, labels };
    }
    o.allSheets = !p.isSet(QStringLiteral("sheet"));
    label.GoToPage(first, true);
    zor::ExportLabel(label, o, std::ref(bar));
    return { o.fileName, o.fit ? 1 : LabelsOn(label.PrintRun(), first, last) };
}

// The print commands, from their module beside the tool (in the build tree) or in the library
// folder of an installation. Raises when it cannot be loaded.
const zor::tool::TPrintCommands& PrintCommands()
{
    static const zor::tool::TPrintCommands* commands = [] {
        const QDir here(QCoreApplication::applicationDirPath());
        QString reasons;
        for (const QString& dir : { here.path(), here.filePath(QStringLiteral(QUINDLE_PRINT_MODULE_DIR)) }) {
            const QString file = QDir(dir).filePath(QString::fromLatin1(zor::tool::PrintModuleName));
            void* module = ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                reasons += QStringLiteral("\n  ") + QString::fromLocal8Bit(::dlerror());
                continue;
            }
            if (auto entry = reinterpret_cast<zor::tool::TPrintCommandsEntry>(
                    ::dlsym(module, zor::tool::PrintCommandsSymbol)))
                return entry();
        }
        throw EZORError(QStringLiteral("Printing is not available:") + reasons);
    }();
    return *commands;
}

// Prints the run; answers what the job could not draw.
QStringList Print(TZORLabelVCL& label, const QString& printer)
{
    const QStringList names = PrintCommands().printers();
    const qsizetype index = names.indexOf(printer);
    if (index < 0)
        throw EZORError(
            QStringLiteral("No printer is called \"%1\"; the printers are: %2")
                .arg(printer, names.isEmpty() ? QStringLiteral("(none)") : names.join(QStringLiteral(", "))));
    PrepareRun(label);
    label.PrintInfo().SetPrinterIndex(int32_t(index));
    const TZORPrintOutcome outcome = PrintCommands().print(label);
    if (outcome.status == TZORPrintStatus::NoPrinter)
        // The system's list changed between the look above and the job.
        throw EZORError(
            QStringLiteral("The printer \"%1\" did not take the job: the system no longer lists it")
                .arg(printer));
    if (outcome.status != TZORPrintStatus::Printed)
        throw EZORError(
            QStringLiteral("The printer \"%1\" did not take the job: %2").arg(printer, outcome.error));
    return outcome.undrawn;
}

// Loads the label with its data and answers, for export and print.
void Load(TZORLabelVCL& label, const QStringList& args, TOptionPrompter& prompter,
    const QCommandLineParser& p, std::optional<TDataFile>& dataFile, TWarnings& warnings)
{
    if (args.size() < 2)
        throw TUsageError("name the label file: quindle " + args[0].toStdString() + " LABEL");
    if (args.size() > 2)
        throw TUsageError("one label file at a time");
    LoadLabel(label, args[1], p, dataFile, warnings);
    prompter.Check(label.Data());
    label.SetPrompter(&prompter);
}

// The element kinds a label file uses, with how many of each, in the order of their codes. What
// the load tells is written as the export's warnings are, but the exit status stays 0: nothing
// is drawn or written that could lack it.
void KindsUsed(const QString& fileName, QTextStream& out)
{
    TZORLabelVCL label;
    const TWarnings warnings(label);
    label.LoadFromFile(fileName);
    warnings.Report();
    std::map<int64_t, int32_t> counts;
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i) {
        // An element of a kind this version does not know counts by the "Type" its file gives.
        const TZORBaseItem* item = label.GetItem(i);
        const auto* unknown = dynamic_cast<const TZORUnknownItem*>(item);
        ++counts[unknown ? unknown->StatedType() : zor::Ord(item->TypeCode())];
    }
    const QStringList names = zor::tool::KindNames();
    out << "Type  kind  (elements in " << QFileInfo(fileName).fileName() << ")\n";
    for (const auto& [code, count] : counts)
        out << qSetFieldWidth(4) << Qt::right << code << qSetFieldWidth(0) << Qt::left << "  "
            << (zor::IsItemType(code) ? names.value(qsizetype(code - 1)) : QStringLiteral("not known here"))
            << " (" << count << ")\n";
    if (counts.empty())
        out << "(no elements)\n";
}

// The fields command: the kinds, a kind's fields, the kinds a label file uses or the reference.
void Fields(const QCommandLineParser& p, const QStringList& args)
{
    if (args.size() > 2)
        throw TUsageError("one kind or label file at a time: quindle fields KIND");
    QTextStream out(stdout);
    if (p.isSet(QStringLiteral("reference")))
        out << zor::tool::ReferencePage();
    else if (args.size() < 2)
        out << zor::tool::KindList();
    else if (IsLabelFileName(args[1]))
        KindsUsed(args[1], out);
    else if (!zor::tool::KindFields(args[1], out))
        throw TUsageError("no element kind is called \"" + args[1].toStdString()
            + "\"; the kinds are: " + zor::tool::KindNames().join(QStringLiteral(", ")).toStdString());
}

int Run(const QCommandLineParser& p)
{
    const QStringList args = p.positionalArguments();
    if (args.isEmpty()) {
        CheckOptionsServe(p, 0);
        Info();
        return 0;
    }
    const QString command = args[0];
    const auto known = std::find_if(std::begin(Commands), std::end(Commands),
        [&command](const TCommand& c) { return command == QLatin1String(c.name); });
    if (known == std::end(Commands))
        throw TUsageError(
            "unknown command \"" + command.toStdString() + "\" (export, print, printers or fields)");
    CheckOptionsServe(p, known->options);
    if (command == QLatin1String("printers")) {
        const QStringList printers = PrintCommands().printers();
        if (printers.isEmpty())
            Err() << "quindle: there is no printer\n";
        else
            QTextStream(stdout) << printers.join(QLatin1Char('\n')) << "\n";
        return 0;
    }
    if (command == QLatin1String("fields")) {
        Fields(p, args);
        return 0;
    }
    const bool exporting = command == QLatin1String("export");
    const QString option = exporting ? QStringLiteral("output") : QStringLiteral("printer");
    if (!p.isSet(option))
        throw TUsageError(
            exporting ? "give the file to write: --output FILE" : "give the printer: --printer NAME");
    TOptionPrompter prompter(p.values(QStringLiteral("list")), p.values(QStringLiteral("answer")));
    TZORLabelVCL label;
    TWarnings warnings(label);
    std::optional<TDataFile> dataFile;
    try {
        Load(label, args, prompter, p, dataFile, warnings);
        if (exporting) {
            // The bar redraws itself in place: only on a terminal, never into a file or a pipe.
            const bool progress = !p.isSet(QStringLiteral("quiet")) && isatty(STDERR_FILENO) == 1;
            const auto [written, labels] = Export(label, p, progress);
            QTextStream(stdout) << "wrote " << written << ", " << Labels(labels) << "\n";
        } else {
            warnings.Add(Print(label, p.value(option)));
            QTextStream(stdout) << "printed " << Labels(label.PrintRun().labelCount) << " on "
                                << p.value(option) << "\n";
        }
    } catch (const EZORError& e) {
        if (!dataFile)
            throw;
        throw EZORError(dataFile->Named(e.Message()));
    }
    return warnings.Report();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Run by cron or in a container there is no runtime folder: standard error stays for the
    // tool's own messages.
    zor::ProvideRuntimeFolder();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quindle"));
    QGuiApplication::setApplicationVersion(zor::LibraryVersion());
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "export: writes a label (.eti or .json) with its data to PDF, XPS, BMP, PNG, GIF or JPEG.\n"
        "print: prints it on a printer (see: quindle printers).\n"
        "fields: the element kinds of a label file; with a KIND its fields, their units and codes; with a\n"
        "LABEL file (.json or .eti) the kinds it uses.\n"
        "Without a command: the library's version and the files it reads.\n"
        "Exit status: 0 done, 1 the work failed (a file, the data, the printer; data that makes no labels),\n"
        "2 a usage error (also an option that the command or the output's format does not use), 3 done,\n"
        "but something could not be drawn (a picture, a library symbol, an element of a kind this version\n"
        "does not know, a member it does not know and a save leaves out: each named on standard error)."));
    p.addHelpOption();
    p.addVersionOption();
    p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("export, print, printers or fields."));
    p.addPositionalArgument(
        QStringLiteral("label"), QStringLiteral("The label file (or the KIND of fields)."));
    p.addOptions({
        { { QStringLiteral("o"), QStringLiteral("output") },
            QStringLiteral(
                "export: write <file>; its extension names the format (pdf, xps, bmp, png, gif, jpg). A "
                "document "
                "holds every sheet; images are written one per sheet (name-N.ext), all of them or none."),
            QStringLiteral("file") },
        { { QStringLiteral("p"), QStringLiteral("printer") }, QStringLiteral("print: on the printer <name>."),
            QStringLiteral("name") },
        { { QStringLiteral("d"), QStringLiteral("data") },
            QStringLiteral("Bind the CSV <file> (with a header line) instead of the label's own; a pipe too "
                           "(/dev/stdin)."),
            QStringLiteral("file") },
        { QStringLiteral("separator"),
            QStringLiteral("The CSV's separator: ; , tab or space (default: the label's)."),
            QStringLiteral("sep") },
        { QStringLiteral("sheet"), QStringLiteral("Export sheet <n> only."), QStringLiteral("n") },
        { QStringLiteral("dpi"),
            QStringLiteral("Images: the resolution in dots per inch, from 19.2 to 480 (default 96); the file "
                           "states it."),
            QStringLiteral("dpi") },
        { QStringLiteral("scale"),
            QStringLiteral("The size from 0.2 to 5 times the paper (default 1: images at 96 dpi)."),
            QStringLiteral("s") },
        { QStringLiteral("quality"), QStringLiteral("JPEG quality from 0 to 100 (default 90)."),
            QStringLiteral("q") },
        { QStringLiteral("transparent"), QStringLiteral("White becomes transparent (PNG, GIF).") },
        { QStringLiteral("fit"),
            QStringLiteral("Export the label's content, cropped, instead of the sheet.") },
        { QStringLiteral("list"),
            QStringLiteral("Choose <value> of the label's value list <name> (repeat for each list)."),
            QStringLiteral("name=value") },
        { QStringLiteral("answer"),
            QStringLiteral("Answer the label's question <name> (repeat for each question): a text, a whole "
                           "number, a number with a \".\" or a date and time (2024-05-31T14:30)."),
            QStringLiteral("name=value") },
        { { QStringLiteral("q"), QStringLiteral("quiet") },
            QStringLiteral("No progress bar (it is drawn only when standard error is a terminal).") },
        { QStringLiteral("reference"),
            QStringLiteral("fields: the whole reference of the label file, in Markdown.") },
    });
    // Mistakes on the command line exit 2, as every other usage error; --help and --version 0.
    if (!p.parse(QCoreApplication::arguments())) {
        Err() << "quindle: " << p.errorText() << "\n" << Usage << "(see quindle --help)\n";
        return 2;
    }
    if (p.isSet(QStringLiteral("help")))
        p.showHelp(0);
    if (p.isSet(QStringLiteral("version")))
        p.showVersion();
    try {
        return Run(p);
    } catch (const TUsageError& e) {
        Err() << "quindle: " << e.what() << "\n" << Usage << "(see quindle --help)\n";
        return 2;
    } catch (const std::exception& e) {
        Err() << "quindle: error: " << zor::Sentence(QString::fromUtf8(e.what())) << "\n";
        return 1;
    }
}
