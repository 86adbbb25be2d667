/*
 * Saves a label in binary or JSON form only after a fresh label of the same class has read back
 * the exact bytes or document about to be written, and hands the element creators on to
 * TZORFactory. LabelStream and the binary branch of SaveToFile both send their bytes through
 * CheckStream. CheckStream runs the binary-form check first, then the read-back through
 * CheckReadBack. The JSON branch reads its own document back in the same way. A read failure comes
 * out as a LabelSave error before the write call in that path runs.
 */
#include "Zor.Vcl.Shared.Label.h"

#include "rtl/Zor.Json.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Unknown.h"

using zor::TBinaryReader;
using zor::TBinaryWriter;
using zor::TJsonObject;

TZORSharedVCL::TZORSharedVCL(QObject* parent)
    : TZORBaseLabel(parent)
{
}

namespace {

// Reads what a save is about to write into a new label of the saving label's class: what it
// cannot read, the save does not write.
template <class Read> void CheckReadBack(const TZORBaseLabel& saving, Read read)
{
    // NewLabel may answer null, and then there is nothing to read into, so the save goes on
    // unchecked. The unique_ptr owns the probe label, so it is destroyed both on return and when a
    // throw leaves this function.
    const std::unique_ptr<TZORBaseLabel> label = saving.NewLabel();
    if (!label)
        return;
    // Only EZORError is turned into the LabelSave error that carries its message; any other
    // exception passes through unchanged.
    try {
        // Held notices: the label is dropped, never shown.
        label->BeginUpdate(false);
        read(*label);
    } catch (const EZORError& e) {
        throw zor::Error(QStringLiteral("LabelSave"), e.Message());
    }
}

} // namespace

QByteArray TZORSharedVCL::LabelStream() const
{
    QByteArray bytes;
    {
        // The writer lives in its own block, so it is destroyed before the bytes are checked and
        // returned.
        TBinaryWriter w(&bytes);
        WriteLabel(w);
    }
    // The check runs on the finished bytes, so it sees exactly what the caller gets; a throw here
    // leaves the caller with no bytes at all.
    CheckStream(bytes);
    return bytes;
}

void TZORSharedVCL::CheckStream(const QByteArray& bytes) const
{
    // The binary-form check runs first, so its refusal comes before any probe label is built.
    zor::CheckBinaryForm(*this);
    CheckReadBack(*this, [&bytes](TZORBaseLabel& label) {
        TBinaryReader r(bytes);
        // The bytes are read as TZORStreamForm::File, whether they are headed for a file or for
        // the device in SaveToStream.
        label.ReadLabel(r, TZORStreamForm::File);
    });
}

void TZORSharedVCL::SaveToFile(const QString& fileName, TZORExt kind)
{
    // The kind alone picks the form; any other value returns before SaveTransaction, so no file is
    // touched.
    switch (kind) {
    case TZORExt::Binary:
        // SaveTransaction supplies the file name and the stream. The check runs inside the
        // callback before SaveFileBytes, so a refused label throws out of the callback before it
        // writes.
        SaveTransaction(fileName, [&](const QString& file, const QByteArray& stream) {
            CheckStream(stream);
            zor::SaveFileBytes(file, stream);
        });
        break;
    case TZORExt::Json:
        // The JSON branch ignores the binary stream it is handed and builds its own document. It
        // reads that same document back into a probe label and only then saves it, so the file
        // holds exactly what was checked.
        SaveTransaction(fileName, [&](const QString& file, const QByteArray&) {
            const TJsonObject document = GetJson();
            CheckReadBack(*this, [&document](TZORBaseLabel& label) { label.ReadJsonLabel(document); });
            document.SaveToFile(file);
        });
        break;
    default:
        return;
    }
}

void TZORSharedVCL::SaveToStream(QIODevice* stream) const
{
    // LabelStream has already written and read back the whole stream, so a refused label throws
    // before any byte reaches the device. The checked bytes then go out in one WriteRaw call.
    const QByteArray bytes = LabelStream();
    TBinaryWriter w(stream);
    w.WriteRaw(bytes);
}

// --- Element creators ---

TZORText* TZORSharedVCL::AddBaseText(int64_t x, int64_t y)
{
    // Each creator passes *this as the target label and its arguments unchanged; this class adds
    // no checks of its own, so any checks on coordinates or sizes come from TZORFactory.
    return TZORFactory::AddBaseText(*this, x, y);
}

TZORParagraph* TZORSharedVCL::AddBaseParagraph(int64_t x, int64_t y, int64_t w, int64_t h)
{
    return TZORFactory::AddBaseParagraph(*this, x, y, w, h);
}

TZORRichText* TZORSharedVCL::AddBaseRichText(int64_t x, int64_t y, int64_t w, int64_t h)
{
    return TZORFactory::AddBaseRichText(*this, x, y, w, h);
}

TZORPoint* TZORSharedVCL::AddBasePoint(int64_t x, int64_t y)
{
    return TZORFactory::AddBasePoint(*this, x, y);
}

TZORLine* TZORSharedVCL::AddBaseLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    return TZORFactory::AddBaseLine(*this, x1, y1, x2, y2);
}

TZORArrowLine* TZORSharedVCL::AddBaseArrowLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    return TZORFactory::AddBaseArrowLine(*this, x1, y1, x2, y2);
}

// The span is passed on as is; how its coordinates pair into points is left to the factory.
TZORPolyLine* TZORSharedVCL::AddBasePolyLine(std::span<const int64_t> coords)
{
    return TZORFactory::AddBasePolyLine(*this, coords);
}

TZORBezier* TZORSharedVCL::AddBaseBezier(std::span<const int64_t> coords)
{
    return TZORFactory::AddBaseBezier(*this, coords);
}

// One overload takes a centre, a radius and float start and sweep angles; the other takes three
// points. Overload resolution picks between them by argument count and types.
TZORArc* TZORSharedVCL::AddBaseArc(int64_t cx, int64_t cy, int64_t r, float start, float sweep)
{
    return TZORFactory::AddBaseArc(*this, cx, cy, r, start, sweep);
}

TZORArc* TZORSharedVCL::AddBaseArc(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3)
{
    return TZORFactory::AddBaseArc(*this, x1, y1, x2, y2, x3, y3);
}

TZORRectangle* TZORSharedVCL::AddBaseRectangle(int64_t x, int64_t y, int64_t w, int64_t h)
{
    return TZORFactory::AddBaseRectangle(*this, x, y, w, h);
}

TZORPackage* TZORSharedVCL::AddBasePackage(int64_t x, int64_t y, int64_t w, int64_t h)
{
    return TZORFactory::AddBasePackage(*this, x, y, w, h);
}

TZORPolygon* TZORSharedVCL::AddBasePolygon(std::span<const int64_t> coords)
{
    return TZORFactory::AddBasePolygon(*this, coords);
}

TZORCircle* TZORSharedVCL::AddBaseCircle(int64_t cx, int64_t cy, int64_t r)
{
    return TZORFactory::AddBaseCircle(*this, cx, cy, r);
}

TZORCircle* TZORSharedVCL::AddBaseCircle2P(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    return TZORFactory::AddBaseCircle2P(*this, x1, y1, x2, y2);
}

TZORCircle* TZORSharedVCL::AddBaseCircle3P(
    int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3)
{
    return TZORFactory::AddBaseCircle3P(*this, x1, y1, x2, y2, x3, y3);
}

// Sectors take start and gap where arcs take start and sweep; the angles are float while every
// position is int64.
TZORSector* TZORSharedVCL::AddBaseSector(int64_t cx, int64_t cy, int64_t r, float start, float gap)
{
    return TZORFactory::AddBaseSector(*this, cx, cy, r, start, gap);
}

TZORSector* TZORSharedVCL::AddBaseSector2P(
    int64_t x1, int64_t y1, int64_t x2, int64_t y2, float start, float gap)
{
    return TZORFactory::AddBaseSector2P(*this, x1, y1, x2, y2, start, gap);
}

TZORSector* TZORSharedVCL::AddBaseSector3P(
    int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3, float start, float gap)
{
    return TZORFactory::AddBaseSector3P(*this, x1, y1, x2, y2, x3, y3, start, gap);
}

TZORLevel* TZORSharedVCL::AddBaseLevel(int64_t cx, int64_t cy, int64_t r)
{
    return TZORFactory::AddBaseLevel(*this, cx, cy, r);
}

TZOREllipse* TZORSharedVCL::AddBaseEllipse(int64_t cx, int64_t cy, int64_t rx, int64_t ry)
{
    return TZORFactory::AddBaseEllipse(*this, cx, cy, rx, ry);
}

TZORBarcode* TZORSharedVCL::AddBaseBarcode(int64_t x, int64_t y, const QByteArray& code, TZORBarType barType)
{
    return TZORFactory::AddBaseBarcode(*this, x, y, code, barType);
}

TZORPDF417* TZORSharedVCL::AddBasePDF417(int64_t x, int64_t y, const QByteArray& code)
{
    return TZORFactory::AddBasePDF417(*this, x, y, code);
}

TZORDataMatrix* TZORSharedVCL::AddBaseDataMatrix(int64_t x, int64_t y, const QByteArray& code)
{
    return TZORFactory::AddBaseDataMatrix(*this, x, y, code);
}

// The QR code content is a QString, unlike the QByteArray taken by the barcode, PDF417 and Data
// Matrix creators.
TZORQRCode* TZORSharedVCL::AddBaseQRCode(int64_t x, int64_t y, const QString& code)
{
    return TZORFactory::AddBaseQRCode(*this, x, y, code);
}

TZORFlow* TZORSharedVCL::AddBaseFlow(int64_t x, int64_t y, int64_t w, int64_t h, TZORFlowType flowType)
{
    return TZORFactory::AddBaseFlow(*this, x, y, w, h, flowType);
}

// Links are placed by element IDs and int16 indices, not by coordinates; the poly variant adds a
// span of coordinates and returns the same TZORLink type.
TZORLink* TZORSharedVCL::AddBaseLink(
    int32_t fromID, int32_t toID, int16_t fromIndex, int16_t toIndex, TZORinkType linkType)
{
    return TZORFactory::AddBaseLink(*this, fromID, toID, fromIndex, toIndex, linkType);
}

TZORLink* TZORSharedVCL::AddBasePolyLink(int32_t fromID, int32_t toID, int16_t fromIndex, int16_t toIndex,
    TZORinkType linkType, std::span<const int64_t> coords)
{
    return TZORFactory::AddBasePolyLink(*this, fromID, toID, fromIndex, toIndex, linkType, coords);
}

TZORTable* TZORSharedVCL::AddBaseTable(int64_t x, int64_t y, int64_t w, int64_t h)
{
    return TZORFactory::AddBaseTable(*this, x, y, w, h);
}

TZORPolyText* TZORSharedVCL::AddBasePolyText(int64_t x, int64_t y)
{
    return TZORFactory::AddBasePolyText(*this, x, y);
}

TZORRank* TZORSharedVCL::AddBaseRank(int64_t x, int64_t y, int64_t w, int64_t h)
{
    return TZORFactory::AddBaseRank(*this, x, y, w, h);
}

TZORNutriScore* TZORSharedVCL::AddBaseNutriScore(int64_t x, int64_t y, int64_t w, int64_t h)
{
    return TZORFactory::AddBaseNutriScore(*this, x, y, w, h);
}

TZORSymbol* TZORSharedVCL::AddBaseSymbol(int64_t x, int64_t y)
{
    return TZORFactory::AddBaseSymbol(*this, x, y);
}

TZORDim* TZORSharedVCL::AddBaseDim(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3)
{
    return TZORFactory::AddBaseDim(*this, x1, y1, x2, y2, x3, y3);
}

// The angle dimension takes five points, more than any other creator here.
TZORDim* TZORSharedVCL::AddBaseDimAngle(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3,
    int64_t y3, int64_t x4, int64_t y4, int64_t x5, int64_t y5)
{
    return TZORFactory::AddBaseDimAngle(*this, x1, y1, x2, y2, x3, y3, x4, y4, x5, y5);
}

TZORDim* TZORSharedVCL::AddBaseDimRadial1(int64_t cx, int64_t cy, int64_t r, float angle)
{
    return TZORFactory::AddBaseDimRadial1(*this, cx, cy, r, angle);
}

TZORDim* TZORSharedVCL::AddBaseDimRadial2(int64_t cx, int64_t cy, int64_t r, float angle)
{
    return TZORFactory::AddBaseDimRadial2(*this, cx, cy, r, angle);
}

TZORDim* TZORSharedVCL::AddBaseDimDiameter1(int64_t cx, int64_t cy, int64_t r, float angle)
{
    return TZORFactory::AddBaseDimDiameter1(*this, cx, cy, r, angle);
}

// The radial and diameter creators share one signature: a centre, a radius and a float angle.
TZORDim* TZORSharedVCL::AddBaseDimDiameter2(int64_t cx, int64_t cy, int64_t r, float angle)
{
    return TZORFactory::AddBaseDimDiameter2(*this, cx, cy, r, angle);
}
