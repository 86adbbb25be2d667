#include "Zor.F2d.h"
#include "Zor.Label.h"
#include "Zor.Stream.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

// The label's file, and the names the label keeps that count from its folder.

using zor::RebasedName;

QString TZORBaseLabel::GetFolder() const
{
    return fFileName.isEmpty() ? QString() : QFileInfo(fFileName).absolutePath();
}

QString TZORBaseLabel::BaseFolder() const
{
    return fFileName.isEmpty() ? QDir::currentPath() : GetFolder();
}

QString TZORBaseLabel::PathOf(const QString& name) const
{
    return zor::PathIn(BaseFolder(), name);
}

QString TZORBaseLabel::PictureFolder() const
{
    return fImageFolder.trimmed().isEmpty() ? BaseFolder() : PathOf(fImageFolder);
}

QString TZORBaseLabel::OpenImgPath() const
{
    return fOpenImgFolder.trimmed().isEmpty() ? PictureFolder() : PathOf(fOpenImgFolder);
}

void TZORBaseLabel::SetFileName(const QString& fileName)
{
    fFileName = fileName.isEmpty() ? QString() : zor::AbsoluteName(fileName);
    const QString folder = GetFolder();
    fData.SetFolder(folder);
    fUndo.SetFolder(folder);
    if (fUndoBefore)
        fUndoBefore->folder = folder;
    // The same names may now be other pictures: they are decoded anew.
    for (const auto& item : fItems)
        if (auto* image = dynamic_cast<TZORBaseImage*>(item.get()))
            image->ReloadImage();
    SetImageChanged(true);
}

void TZORBaseLabel::SaveTransaction(
    const QString& fileName, const std::function<void(const QString& file, const QByteArray& stream)>& write)
{
    // Read as a clean name, one that names a folder would name the file before it.
    zor::CheckFileTarget(fileName);
    const QString file = zor::AbsoluteName(fileName);
    const QString folder = QFileInfo(file).absolutePath();
    // One write of the label serves the history and the file. What changed since the last step
    // goes into the history first, with the names as they were: the move itself is no edit.
    const bool inStep = fUndoStepCount > 0;
    TZORUndoState state = UndoState();
    if (!inStep)
        RecordLoose(state);
    const bool moves = folder != state.folder;
    QString folders[] = { fImageFolder, fOpenImgFolder, fLibraryFolder };
    TZORData data = fData;
    if (moves) {
        RebaseNames(BaseFolder(), folder);
        state = UndoState();
        state.folder = folder;
    }
    try {
        write(file, state.bytes);
    } catch (...) {
        std::swap(fImageFolder, folders[0]);
        std::swap(fOpenImgFolder, folders[1]);
        std::swap(fLibraryFolder, folders[2]);
        fData = std::move(data);
        throw;
    }
    fFileName = file;
    fData.SetFolder(folder); // a label without a file counted from the working folder
    // In its own folder the label is the history's current state already.
    if (moves && !inStep)
        fUndo.Settle(state);
    MarkSaved();
}

void TZORBaseLabel::RebaseNames(const QString& from, const QString& to)
{
    if (from == to)
        return;
    // A picture's name may not lead out of its folder: pictures named without an image folder
    // keep the folder they are in as their image folder.
    if (!fImageFolder.trimmed().isEmpty())
        fImageFolder = RebasedName(fImageFolder, from, to);
    else if (HasFolderPictures())
        fImageFolder = RebasedName(QStringLiteral("."), from, to);
    fOpenImgFolder = RebasedName(fOpenImgFolder, from, to);
    fLibraryFolder = RebasedName(fLibraryFolder, from, to);
    fData.Rebase(from, to);
}

bool TZORBaseLabel::HasFolderPictures() const
{
    const bool backgrounds = std::any_of(
        fLayers.begin(), fLayers.end(), [](const auto& layer) { return !layer->GetFileImg().isEmpty(); });
    // A bound image names pictures once the label has data to name them; until then the pictures
    // of data bound later count from where the label is.
    const bool data = fData.GetDatasetCount() > 0;
    return backgrounds || std::any_of(fItems.begin(), fItems.end(), [data](const auto& item) {
        const auto* image = dynamic_cast<const TZORBaseImage*>(item.get());
        return image && (!image->GetFileName().isEmpty() || (data && image->FillType() != 0));
    });
}
