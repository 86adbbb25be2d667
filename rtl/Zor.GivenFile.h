#pragma once

#include "rtl/Zor.RtlExport.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>

// Files read by a name the program was given (a label file, its CSV file and pictures, a JSON
// or language file, a symbol library, a diagram to import). Each is opened once, without
// waiting, and judged by what the open found: a name looked at before it is opened may lead to
// something else by the time it is (a FIFO renamed over a picture), and a FIFO without a writer
// would hold an open for ever.

namespace zor {

// Why a file given by name was not opened.
enum class TOpenFault : uint8_t {
    None, // open for reading
    Missing, // nothing has that name
    NotAFile, // a folder, a FIFO, a device or a socket: never read
    Unopened, // the system refused the open (no permission, a name too long …)
};

// The kinds of file a reader takes: regular files alone, or pipes (FIFOs) too, for a reader
// that takes its data as a stream.
enum class TReadable : uint8_t { Files, FilesAndPipes };

// A file opened for reading by its name, or why it was not.
struct QUINDLE_RTL_EXPORT TOpenedFile {
    std::unique_ptr<QFile> file; // open at its start; null unless fault is None
    TOpenFault fault = TOpenFault::None;
    QString reason; // the system's words, for Missing and Unopened
};

// Opens the file of that name (relative: from the working folder) for reading. The open never
// waits, and only a regular file (with FilesAndPipes, a FIFO too) is kept open; reads from it
// then wait for their bytes as a file's do. A caller with a bound on the size checks the open
// file's size(), which the descriptor gives, not the name (ReadRest does).
QUINDLE_RTL_EXPORT TOpenedFile OpenGivenFile(const QString& name, TReadable kinds = TReadable::Files);
// The file opened as OpenGivenFile opened it, or EZORError saying why not in the catalogue's
// words ("FileOpen" with the system's reason, "FileNotAFile").
QUINDLE_RTL_EXPORT std::unique_ptr<QFile> OpenedOrRaise(const QString& name, TOpenedFile opened);
// OpenGivenFile of a regular file, raising as OpenedOrRaise does.
QUINDLE_RTL_EXPORT std::unique_ptr<QFile> OpenFileToRead(const QString& name);
// The place of the file that is open, as the system names it now, links resolved: what was
// opened, whatever its name leads to since; empty when the system cannot tell (no /proc).
QUINDLE_RTL_EXPORT QString OpenedPath(const QFile& file);

// Where an open file lies against a folder.
enum class TOpenedPlace : uint8_t {
    Inside, // the file opened lies inside the folder
    Outside, // the file opened lies out of it
    Untold, // the system does not tell where it lies, and its name no longer leads to it
};
// Where `file`, opened by the absolute name `named`, lies against the canonical folder `root`.
// `opened` is where the system says the open file lies (OpenedPath), and decides when it is
// known. When it is not, the file is placed by its name: where the name leads now (links
// resolved without /proc), reached again from root through folders alone, must be the file
// opened (its device and inode); another file there (the name swapped since the open) is Untold.
QUINDLE_RTL_EXPORT TOpenedPlace OpenedPlace(
    const QFile& file, const QString& named, const QString& root, const QString& opened);

// The kinds of file read whole, each with the most a file of its kind may weigh
// (docs/DESIGN.md, "Failed reads", says why each bound is where it is).
enum class TWholeFile : uint8_t {
    Label, // a label file, JSON or binary
    Json, // JSON text: data, or any JSON file a host reads
    Language, // a language file of the catalogue's texts
    Library, // a symbol library
    Diagram, // a Mermaid or Gantt text to import
};
// The most a file of that kind may weigh, bytes.
QUINDLE_RTL_EXPORT int64_t MaxFileBytes(TWholeFile kind);
// The most a file read whole is read past the size its descriptor tells ("FileReadsOn"): a file
// that holds more than its size says is the system's (/proc and /sys say 0) or grows while it is
// read, and one without end is refused before it takes more memory than this.
constexpr int64_t MaxBytesPastSize = int64_t(64) << 20;
// Raises the refusal of a file too large for its kind ("LabelFileTooLarge" …, naming it `name`)
// when the descriptor's size of what is left to read passes the kind's bound: before a byte is
// read. A reader that reads no further than that size (a binary label's) is bound by it.
QUINDLE_RTL_EXPORT void CheckFileSize(const QFile& file, const QString& name, TWholeFile kind);
// What is left to read of an open file of that kind, named `name` in the errors. One larger than
// its kind's bound raises ("LabelFileTooLarge" …): at once, before a byte is read, when the
// descriptor's size tells; as soon as the reads pass the bound when it does not (a /proc file
// says 0 and reads on without end). One that reads on more than MaxBytesPastSize past its size
// raises "FileReadsOn" there, where that comes before the bound. A read that fails raises
// "FileRead".
QUINDLE_RTL_EXPORT QByteArray ReadRest(QFile& file, const QString& name, TWholeFile kind);
// The whole of a regular file, opened as OpenFileToRead opens it and read as ReadRest reads it.
QUINDLE_RTL_EXPORT QByteArray ReadFileWhole(const QString& name, TWholeFile kind);

} // namespace zor
