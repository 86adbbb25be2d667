#include "Zor.Vcl.h"

#include "Zor.Vcl.DialogHelpers.h"
#include "Zor.Vcl.Info.h"
#include "Zor.Vcl.ItemTypes.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.GivenFile.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Unknown.h"
#include "rtl/Zor.Version.h"

#include <QFile>

using zor::TBinaryReader;
using zor::TBinaryWriter;
using zor::TJsonAsked;
using zor::TJsonObject;

namespace {

// Read-only: a label file the user may not write is still a label to show. file is the name
// fileName, as given, reads as (zor::AbsoluteName), which the errors name as given.
std::unique_ptr<QFile> OpenLabelFile(const QString& file, const QString& fileName)
{
    zor::TOpenedFile opened = zor::OpenGivenFile(file);
    if (opened.fault == zor::TOpenFault::Missing)
        throw zor::Error(QStringLiteral("LabelFileMissing"), fileName);
    return zor::OpenedOrRaise(fileName, std::move(opened));
}

// The JSON document of a label file's text; one that is not a JSON object is not a label file.
TJsonObject LabelDocument(const QByteArray& text)
{
    try {
        return TJsonObject::Parse(text);
    } catch (const EZORError& e) {
        throw zor::Error(QStringLiteral("NotLabelJson"), e.Message());
    }
}

// What a load of document into label tells the host, its first element the label's firstItem
// and `asked` the members its readers asked for: the elements kept but not shown, the members a
// save leaves out. The label is read by then, so a message that cannot be made is told by its
// reason, and never fails the load.
QStringList LoadMessages(
    const TZORBaseLabel& label, const TJsonObject& document, const TJsonAsked& asked, int32_t firstItem)
{
    QStringList told;
    try {
        told << zor::UnknownKindsMessage(label, firstItem)
             << zor::LeftOutMessage(label, document, asked, firstItem);
    } catch (const EZORError& e) {
        told << e.Message();
    }
    told.removeAll(QString());
    return told;
}

void Tell(TZORBaseLabel& label, const QStringList& messages)
{
    if (label.OnInfoMsg)
        for (const QString& message : messages)
            label.OnInfoMsg(label, message);
}

} // namespace

TZORLabelVCL::TZORLabelVCL(QObject* parent)
    : TZORSharedVCL(parent)
{
}

std::unique_ptr<TZORBaseItem> TZORLabelVCL::NewItem(int32_t code, bool aPreview)
{
    return zor::NewElement(*this, code, aPreview);
}

std::unique_ptr<TZORBaseLabel> TZORLabelVCL::NewLabel() const
{
    return std::make_unique<TZORLabelVCL>();
}

void TZORLabelVCL::LayerDefaults(TZORBaseItem& item) const
{
    TZORFactory::TakeLayerDefaults(*this, item);
}

void TZORLabelVCL::LoadFromFile(const QString& fileName)
{
    LoadFromFile(fileName, TZORFileData::Bind);
}

void TZORLabelVCL::LoadFromFile(const QString& fileName, TZORFileData data)
{
    TZORExt form {};
    if (!zor::LabelFileForm(fileName, form))
        throw zor::Error(QStringLiteral("LabelFileName"), fileName);
    QStringList told;
    QString unbound;
    try {
        ReadTransaction([&] {
            // One reading of the name serves the open and the label's file.
            const QString name = zor::AbsoluteName(fileName);
            const std::unique_ptr<QFile> file = OpenLabelFile(name, fileName);
            // The file is the label's before its elements are read: a picture an image embeds
            // as it is read counts from the file's folder, not from where the program runs. A
            // failed read puts the label's file back with the rest.
            SetFileName(name);
            // The binding is part of the read: the history starts from the label bound.
            const auto bind = [&] {
                if (data == TZORFileData::Bind)
                    unbound = BindFileData();
            };
            // The binary form is read no further than the size the descriptor tells, the JSON
            // text whole: each within the bound of a label file.
            if (form == TZORExt::Binary) {
                zor::CheckFileSize(*file, fileName, zor::TWholeFile::Label);
                ReadStream(file.get(), bind);
            } else {
                told = ReadJson(LabelDocument(zor::ReadRest(*file, fileName, zor::TWholeFile::Label)), bind);
            }
        });
    } catch (const EZORError& e) {
        if (e.Message().contains(fileName))
            throw;
        throw zor::Error(QStringLiteral("LabelFileRead"), fileName, e.Message());
    }
    if (!unbound.isEmpty())
        told << unbound;
    // Told once the load is whole: a host's handler that raises finds the label loaded.
    Tell(*this, told);
}

QString TZORLabelVCL::BindFileData()
{
    TZORData& data = Data();
    if (data.GetCsvFile().isEmpty())
        return {};
    // A file that cannot be read now keeps the fields the label lists; the host hears why, and
    // the run says what is wrong with it when it opens the file.
    QString why;
    const bool bound
        = data.SetCsvData(data.GetCsvFile(), data.GetHeader(), data.GetSeparator(), data.GetQuote(), &why);
    if (data.GetDataSel().isEmpty())
        data.SetDataSel(data.GetCsvDataset()->GetName());
    return bound ? QString() : TZORMsg::GetErrorValue(QStringLiteral("CsvUnbound")).arg(why);
}

void TZORLabelVCL::LoadFromJson(const TJsonObject& document)
{
    Tell(*this, ReadJson(document));
}

QStringList TZORLabelVCL::ReadJson(const TJsonObject& document, const std::function<void()>& bind)
{
    const int32_t before = GetItemsCount();
    const auto read = [&] {
        ReadTransaction([&] {
            BeginRead(false);
            ReadJsonLabel(document);
            if (bind)
                bind();
            EndRead(true);
        });
    };
    // Kept without being shown, or not kept at all (members no reader knows): a host that
    // listens hears of them once, after the load; for one that does not, nothing is noted.
    if (!OnInfoMsg) {
        read();
        return {};
    }
    const TJsonAsked asked = TJsonAsked::While(document, read);
    return LoadMessages(*this, document, asked, before + 1);
}

void TZORLabelVCL::LoadFromStream(QIODevice* stream)
{
    ReadStream(stream);
}

void TZORLabelVCL::ReadStream(QIODevice* stream, const std::function<void()>& bind)
{
    ReadTransaction([&] {
        TBinaryReader reader(stream);
        BeginRead(false);
        ReadLabel(reader, TZORStreamForm::File);
        if (bind)
            bind();
        EndRead(true);
    });
}

TZORBaseItem* TZORLabelVCL::CreateFromStream(TBinaryReader& reader, int32_t version, TZORReadType readType)
{
    return ReadItem(reader, version, readType);
}

TZORBaseItem* TZORLabelVCL::CreateElementFromStream(QIODevice* stream)
{
    TZORBaseItem* item = nullptr;
    ReadTransaction([&] {
        stream->seek(0);
        TBinaryReader reader(stream);
        const int32_t version = reader.ReadInt32();
        const TZORUpdate update(*this);
        item = CreateFromStream(reader, version, TZORReadType::Load);
    });
    return item;
}

void TZORLabelVCL::PasteSelection()
{
    if (GetCopyBuffer().isEmpty())
        return;
    // One step from the selection as it was to the pasted elements selected.
    const TZORUndoStep step(*this);
    ReadTransaction([&] {
        Clear({ TZORClear::Selection }, false);
        TBinaryReader reader(GetCopyBuffer());
        BeginRead(true);
        const int32_t count = reader.ReadCount(INT32_MAX, 4);
        for (int32_t i = 0; i < count; ++i)
            // The buffer's records carry no length: one of no kind leaves the rest unreadable.
            if (!CreateFromStream(reader, ZORFileVersion, TZORReadType::Paste))
                throw zor::Error(QStringLiteral("UnknownItemType"));
        EndRead(false);
    });
}

std::unique_ptr<TZORLabelVCL> TZORLabelVCL::Snapshot() const
{
    QByteArray bytes;
    {
        TBinaryWriter w(&bytes);
        WriteLabel(w);
    }
    auto copy = std::make_unique<TZORLabelVCL>();
    // Its names count from where the label's do, already while it is read.
    copy->SetFileName(GetFileName());
    TBinaryReader r(bytes);
    copy->ReadLabel(r, TZORStreamForm::Own);
    copy->Data() = Data();
    copy->PrintRun() = PrintRun();
    copy->SetDPI(fDPIX, fDPIY);
    copy->SetModified(GetModified());
    return copy;
}

TZORBaseLabel::TZORInfoMsgEvent TZORLabelVCL::InfoFromJob(QObject& context)
{
    return [this, &context](TZORBaseLabel&, const QString& message) {
        QMetaObject::invokeMethod(
            &context,
            [this, message] {
                if (OnInfoMsg)
                    OnInfoMsg(*this, message);
            },
            Qt::QueuedConnection);
    };
}

void TZORLabelVCL::SetDPI(int32_t x, int32_t y)
{
    fDPIX = x;
    fDPIY = y;
}

namespace {

// While it lives, the label has someone to answer the lists and questions a run asks: the
// prompter its host set, else one the dialog layer makes. With neither, a run that asks
// something fails before anything changes, naming what it would have asked.
class TPromptScope {
public:
    TPromptScope(TZORLabelVCL& label, bool lists, bool questions)
    {
        const std::vector<zor::TPrintPrompt> asked = zor::PrintPrompts(label.Data(), lists, questions);
        if (asked.empty() || label.GetPrompter())
            return;
        if (const auto& make = zor::LabelDialogs().Prompter)
            fPrompter = make(label);
        if (!fPrompter)
            throw zor::UnansweredPrompts(asked);
        label.SetPrompter(fPrompter.get());
        fLabel = &label;
    }
    ~TPromptScope()
    {
        if (fLabel)
            fLabel->SetPrompter(nullptr);
    }
    TPromptScope(const TPromptScope&) = delete;
    TPromptScope& operator=(const TPromptScope&) = delete;

private:
    std::unique_ptr<IZORPrompter> fPrompter;
    TZORLabelVCL* fLabel = nullptr;
};

} // namespace

void TZORLabelVCL::GetListValues()
{
    const TPromptScope prompts(*this, true, false);
    TZORSharedVCL::GetListValues();
}

void TZORLabelVCL::GetAskValues()
{
    const TPromptScope prompts(*this, false, true);
    TZORSharedVCL::GetAskValues();
}

void TZORLabelVCL::CheckPrintData()
{
    const TPromptScope prompts(*this, true, true);
    TZORSharedVCL::CheckPrintData();
    Clear({ TZORClear::SheetCopies }, true);
    if (!PrintInfo().GetSheetCopies() && !Data().HasListPrompts() && !Data().HasAskPrompts())
        return;
    // The originals are listed first: the copies join the same list and must not be copied.
    std::vector<const TZORBaseItem*> bound;
    for (int32_t i = 1; i <= GetItemsCount(); ++i) {
        const TZORBaseItem* item = GetItem(i);
        if (item->HasOption(ioView) && item->HasOption(ioPrint) && item->GetIsData())
            bound.push_back(item);
    }
    const int64_t positions = int64_t(PrintRun().rows) * PrintRun().columns;
    // A copy that cannot be made takes the others with it.
    ReadTransaction([&] {
        const TZORUpdate update(*this, false);
        for (const TZORBaseItem* item : bound) {
            QByteArray record;
            {
                TBinaryWriter w(&record);
                item->Write(w);
            }
            for (int64_t p = 0; p < positions; ++p) {
                TBinaryReader r(record);
                TZORBaseItem* copy = CreateFromStream(r, ZORFileVersion, TZORReadType::SheetCopy);
                if (copy)
                    copy->PreviewPos(
                        int16_t(p % PrintRun().columns + 1), int16_t(p / PrintRun().columns + 1));
            }
        }
    });
}
