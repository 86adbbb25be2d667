/*
 * Draws a label's background layer on a canvas or the printer from the cached picture, and
 * composes map images. ComposeImage plans the tiles and queues a job on the object's event loop
 * that downloads and draws them and saves a PNG into the image folder. EndMapJob then records the
 * outcome, clears the mapping's busy state when the last pending job ends, and notifies the host.
 */
#include "Zor.TileJob.h"
#include "Zor.Vcl.Background.h"
#include "Zor.Vcl.h"
#include "drawing/Zor.GdiPlus.h"
#include "drawing/Zor.Paint.h"
#include "drawing/Zor.Vcl.Types.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Stream.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>

#include <exception>

using zor::TSkCanvas;

namespace {

// The picture of the label's background layer when a target in draw state `state` shows it.
TZORLayer* ShownLayer(const TZORLabelVCL& label, TZORDrawState state)
{
    TZORLayer* layer = label.GetLayer(label.GetBackLayer());
    return layer && zor::ShowsBackground(*layer, state) ? layer : nullptr;
}

// The placement for a label origin on the context's device.
zor::TBackPlacement Placement(
    const TZORLabelVCL& label, const TZORLayer& layer, const TZORDraw& D, QPointF origin)
{
    const TZORMeasure& m = label.Measure();
    // Dots per inch over micrometres per inch gives device pixels per paper micrometre.
    return zor::BackPlacement(origin, D.fDPIX / zor::MicrometresPerInch, D.fDPIY / zor::MicrometresPerInch,
        m.GetSize(TZORSizeKind::LabelWidth), m.GetSize(TZORSizeKind::LabelHeight),
        zor::BackMargins(layer, label.GetUnits()), label.GetOrientation());
}

QByteArray MapPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image or a failed encoding raises "MapImage", so no empty map file is saved.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw zor::Error(QStringLiteral("MapImage"));
    return bytes;
}

} // namespace

QImage TZORLabelVCL::BackPicture(TZORLayer& layer, const TZORDraw& D) const
{
    QImage picture;
    QString why;
    {
        // Reading the picture and its error under one lock keeps the error matched to that
        // picture.
        const std::lock_guard lock(fBackMutex);
        picture = LImage.Get(layer, PictureRoot(), TakeImageChanged());
        why = LImage.Error();
    }
    // Told outside the lock: a host's handler may draw the label again.
    D.TellOnce(const_cast<TZORLabelVCL*>(this), fBackTold,
        why.isEmpty()
            ? QString()
            : TZORMsg::GetErrorValue(QStringLiteral("BackgroundUndrawn")).arg(layer.GetName(), why));
    return picture;
}

bool TZORLabelVCL::DrawBackImage(const std::shared_ptr<TSkCanvas>& canvas, TZORDraw& D) const
{
    TZORLayer* layer = ShownLayer(*this, D.fDrawState);
    if (!canvas || !layer)
        return false;
    return zor::PaintBackground(
        canvas->Painter(), BackPicture(*layer, D), Placement(*this, *layer, D, { D.fOrgFX, D.fOrgFY }));
}

bool TZORLabelVCL::PrintBackImage(TZORDraw& D) const
{
    // Printing always judges the layer as the printer does, whatever state D holds, so loPrintBack
    // decides.
    TZORLayer* layer = ShownLayer(*this, TZORDrawState::Printer);
    if (!D.aG || !layer)
        return false;
    return zor::PaintBackground(
        D.aG->Painter(), BackPicture(*layer, D), Placement(*this, *layer, D, QPointF(D.fOrgX, D.fOrgY)));
}

void TZORLabelVCL::ComposeImage(
    const QString& latitude, const QString& longitude, int32_t zoom, int32_t width, int32_t height)
{
    // Without a folder the map would land wherever the program runs, or in the root folder.
    if (GetImageFolder().trimmed().isEmpty())
        throw zor::Error(QStringLiteral("MapFolder"));
    TZORMapping& map = Mapping();
    map.SetZoom(zoom);
    // When the map cannot be planned no job starts and the job count is left alone.
    if (!map.LoadMap(latitude, longitude, width, height))
        return;
    // Counts pending jobs; EndMapJob counts down and clears busy only at zero, so an earlier job
    // ending cannot end a later one's busy state.
    ++fMapJobs;
    // The job takes its own plan: a second request queued behind it plans anew.
    QMetaObject::invokeMethod(
        this,
        [this, tiles = map.Tiles(), w = map.GetWidth(), h = map.GetHeight(), centre = map.GetShowCenter(),
            http = zor::HttpOptions(map), folder = PathOf(GetImageFolder()),
            name = TZORMapping::FileNameFor(latitude, longitude, map.GetZoom())] {
            QStringList tileErrors;
            QString error;
            try {
                const QImage image = zor::ComposeMap(tiles, w, h, centre, http, tileErrors);
                zor::SaveFileBytes(QDir(folder).filePath(name), MapPng(image));
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            EndMapJob(name, error, tileErrors);
        },
        Qt::QueuedConnection);
}

void TZORLabelVCL::EndMapJob(const QString& fileName, const QString& error, const QStringList& tileErrors)
{
    // Each job replaces the tile errors of the one before.
    fComposeErrors = tileErrors;
    if (error.isEmpty()) {
        Mapping().SetFileName(fileName);
        SetImageChanged(true);
    }
    if (--fMapJobs == 0)
        Mapping().SetBusy(false);
    // The handler hears only of success; ComposeDone is sent either way, with an empty error on
    // success.
    if (error.isEmpty() && OnComposeImage)
        OnComposeImage(*this);
    emit ComposeDone(fileName, error);
}
