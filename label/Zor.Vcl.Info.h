#pragma once

#include "drawing/Zor.VclExport.h"
#include "rtl/Zor.Types.h"

#include <QString>
#include <QStringList>

// What this build of the library is and what it can read, for host programs that report it.
namespace zor {

QUINDLE_VCL_EXPORT QString LibraryVersion();
// File extensions of label files that can be loaded, with the leading dot.
QUINDLE_VCL_EXPORT QStringList ReadableLabelFormats();
// The form of the label file a name's extension gives: ".eti" binary, ".json" JSON, in any
// case; false for any other name.
QUINDLE_VCL_EXPORT bool LabelFileForm(const QString& fileName, TZORExt& form);
// Image formats that image elements and layer backgrounds can decode, lower case.
QUINDLE_VCL_EXPORT QStringList ReadableImageFormats();

// For a program run without a desktop session (by cron, in a container): when XDG_RUNTIME_DIR is
// not set, sets it to the folder Qt falls back to then ("runtime-" and the user's id, in the
// temporary folder, private to the user), so that Qt does not warn on standard error that it is
// missing. Call it before the application object is made. A folder that cannot be made, or that
// another user owns or may enter, is left to Qt, which says what is wrong with it.
QUINDLE_VCL_EXPORT void ProvideRuntimeFolder();

} // namespace zor
