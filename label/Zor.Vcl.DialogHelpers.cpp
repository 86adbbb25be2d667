#include "Zor.Vcl.DialogHelpers.h"

#include "rtl/Zor.Base.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Utils.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <algorithm>

namespace zor {

QString PictureFilter()
{
    return QStringLiteral("All (*.png *.jpg *.jpeg *.gif);;Portable Network Graphics (*.png);;"
                          "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;GIF Image File (*.gif)");
}

namespace {

// The name of a regular file relative to folder, both with their links resolved; nothing when
// either is missing or the file lies outside the folder.
std::optional<QString> InsideFolder(const QString& folder, const QString& path)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(QFileInfo(path).canonicalFilePath());
    if (root.isEmpty() || !file.isFile())
        return std::nullopt;
    const QString relative = QDir(root).relativeFilePath(file.filePath());
    if (QDir::isAbsolutePath(relative) || relative.startsWith(QLatin1String("../")))
        return std::nullopt;
    return relative;
}

// Whether the bytes begin as a picture of a format a decoder of this program reads; the picture
// itself is decoded when it is drawn.
bool HoldsPicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}

} // namespace

std::optional<QString> InImageFolder(const TZORBaseLabel& label, const QString& path)
{
    if (label.GetImageFolder().trimmed().isEmpty())
        return std::nullopt;
    return InsideFolder(label.PathOf(label.GetImageFolder()), path);
}

QByteArray ChosenPictureBytes(const QString& path)
{
    QByteArray bytes;
    QString why = ReadPictureFile(path, bytes);
    if (why.isEmpty() && !HoldsPicture(bytes))
        why = TZORMsg::GetErrorValue(QStringLiteral("PictureUnknownFormat")).arg(path);
    if (!why.isEmpty())
        throw Error(QStringLiteral("PictureChosen"), why);
    return bytes;
}

TPictureSource ChosenPicture(const TZORBaseLabel& label, const QString& path)
{
    // Read and judged even when it is taken by its name: what is no picture is refused here,
    // not found empty at the next draw.
    QByteArray bytes = ChosenPictureBytes(path);
    if (std::optional<QString> name = InImageFolder(label, path))
        return { std::move(*name), {} };
    return { {}, std::move(bytes) };
}

int32_t MapPixels(int64_t length, int32_t scale)
{
    constexpr int32_t MapDpi = 96;
    return ClampToInt32(Round(double(length) * MapDpi / (zor::MicrometresPerInch * std::max(scale, 1))));
}

std::vector<TPrintPrompt> PrintPrompts(TZORData& d, bool lists, bool questions)
{
    // The same lists and questions the model's prompts go through.
    std::vector<TPrintPrompt> prompts;
    for (int32_t i = 1; lists && i <= d.GetNumListVal(); ++i)
        if (const TZRValList* list = d.GetListVal(i); list->GetAsk())
            prompts.push_back({ true, list->GetName() });
    for (int32_t i = 1; questions && i <= d.GetNumQuestions(); ++i)
        if (const TZRAskField* q = d.GetAskField(i); q->GetAsk() && q->GetAnsType() <= TZORAnsType::DateTime)
            prompts.push_back({ false, q->GetName() });
    return prompts;
}

EZORError UnansweredPrompts(const std::vector<TPrintPrompt>& prompts)
{
    QStringList names;
    for (const TPrintPrompt& p : prompts)
        names << TZORMsg::GetErrorValue(
            p.list ? QStringLiteral("PromptList") : QStringLiteral("PromptQuestion"))
                     .arg(p.name);
    return Error(QStringLiteral("PromptsUnanswered"), names.join(QStringLiteral(", ")));
}

} // namespace zor
