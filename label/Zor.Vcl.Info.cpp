/*
 * Reports the library's version and the label and image file forms it can read, and sets
 * XDG_RUNTIME_DIR for a process started without it. A fixed table maps each label extension to its
 * form, and both the format list and the lookup by file name walk it in order.
 */
#include "Zor.Vcl.Info.h"

#include "rtl/Zor.LibVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <sys/stat.h>
#include <unistd.h>

namespace zor {

namespace {

struct TLabelForm {
    const char* extension;
    TZORExt form;
};
constexpr TLabelForm LabelForms[] = {
    { "eti", TZORExt::Binary },
    { "json", TZORExt::Json },
};

} // namespace

QString LibraryVersion()
{
    return QStringLiteral(QUINDLE_VERSION_STR);
}

QStringList ReadableLabelFormats()
{
    QStringList formats;
    for (const TLabelForm& f : LabelForms)
        formats << QLatin1Char('.') + QLatin1String(f.extension);
    return formats;
}

bool LabelFileForm(const QString& fileName, TZORExt& form)
{
    // suffix() is the text after the last dot, so "a.b.json" gives "json"; a name without a dot
    // matches nothing.
    const QString suffix = QFileInfo(fileName).suffix();
    for (const TLabelForm& f : LabelForms)
        if (suffix.compare(QLatin1String(f.extension), Qt::CaseInsensitive) == 0) {
            form = f.form;
            return true;
        }
    return false;
}

QStringList ReadableImageFormats()
{
    QStringList formats;
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        formats << QString::fromLatin1(f).toLower();
    // Names that differ only in case become equal once lowered and are kept once.
    formats.removeDuplicates();
    return formats;
}

void ProvideRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray folder
        = QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-%1").arg(::geteuid()));
    ::mkdir(folder.constData(), 0700); // when missing; what is there is checked either way
    struct stat made { };
    // lstat does not follow a symbolic link, so a link at this path fails S_ISDIR and the variable
    // stays unset.
    if (::lstat(folder.constData(), &made) == 0 && S_ISDIR(made.st_mode) && made.st_uid == ::geteuid()
        && (made.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", folder);
}

} // namespace zor
