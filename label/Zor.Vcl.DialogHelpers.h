#pragma once

#include "drawing/Zor.VclExport.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Props.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TZORBaseLabel;
class TZORData;

// Helpers of the label's operations that open dialogs, and of the dialogs themselves.
namespace zor {

// The picture files a new image element takes, in the file dialog's form: all of them first.
QUINDLE_VCL_EXPORT QString PictureFilter();

// The name of a picture file relative to the image folder of a label, which counts from the
// label's folder when it is relative; nothing when the label has no image folder (a picture
// chosen then travels with the label) or the file is not a regular file inside it. The folder and
// the file are taken with their symbolic links resolved, as a picture of the data is read: a
// link inside the folder that leads out of it is outside, a file reached through another
// spelling of the folder inside.
QUINDLE_VCL_EXPORT std::optional<QString> InImageFolder(const TZORBaseLabel& label, const QString& path);
// The bytes of a picture file a user chose, read at once (zor::ReadPictureFile). A file that
// cannot be read, is empty, is not a regular file (a folder, a FIFO or a device, which is never
// opened), is larger than zor::MaxPictureBytes or does not hold a picture of a format this
// program decodes (a text file named "bad.png") raises "PictureChosen" saying why.
QUINDLE_VCL_EXPORT QByteArray ChosenPictureBytes(const QString& path);
// How an image of the label takes the picture file a user chose (zor::SetPicture): one inside
// the image folder by its name there; one outside it, which images never read, by its bytes.
// Either is read and judged first (ChosenPictureBytes): what is refused raises, and changes
// nothing.
QUINDLE_VCL_EXPORT TPictureSource ChosenPicture(const TZORBaseLabel& label, const QString& path);
// Pixels at 96 dpi of a length of the label on paper (a model length over the drawing scale),
// halves to even.
QUINDLE_VCL_EXPORT int32_t MapPixels(int64_t length, int32_t scale);

// A list or a question that a print run asks before it starts.
struct QUINDLE_VCL_EXPORT TPrintPrompt {
    bool list = false; // else a question
    QString name;
};

// What a run of the data asks: the lists, then the questions, that are asked at print time (in
// the order they are asked).
QUINDLE_VCL_EXPORT std::vector<TPrintPrompt> PrintPrompts(
    TZORData& data, bool lists = true, bool questions = true);
// The error of a run whose prompts no one answers, naming each of them.
QUINDLE_VCL_EXPORT EZORError UnansweredPrompts(const std::vector<TPrintPrompt>& prompts);

} // namespace zor
