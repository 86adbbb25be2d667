#include "Zor.BaseDraw.h"

#include "Zor.Label.h"
#include "Zor.Utils.h"

#include <algorithm>
#include <utility>

void TZORBaseDraw::SetProjection(int32_t dpiX, int32_t dpiY, int32_t scale)
{
    const double inch = static_cast<double>(zor::UnitMicrometres(TZORUnits::Inch));
    fDPIX = std::max(dpiX, 0);
    fDPIY = std::max(dpiY, 0);
    fScale = scale > 0 ? scale : 1;
    fPixMicroX = fDPIX / (fScale * inch);
    fPixMicroY = fDPIY / (fScale * inch);
    fPixMM = static_cast<float>(zor::BasePtoY(1.0, *this));
}

double TZORBaseDraw::DrawBasePtoX(double widthMM) const
{
    return zor::DrawBasePtoX(widthMM, *this);
}

QString TZORBaseDraw::DataValue(
    const TZORBaseLabel* label, const QString& name, const QString& format, uint8_t fillType) const
{
    if (!label)
        return {};
    return fRecord ? label->DataValue(name, format, fillType, *fRecord)
                   : label->DataValue(name, format, fillType);
}

QByteArray TZORBaseDraw::DataGraphic(const TZORBaseLabel* label, const QString& name, QString* why) const
{
    if (!label)
        return {};
    if (fRecord)
        return label->DataGraphic(name, *fRecord, why);
    // The cursor's record goes through the label's own DataGraphic, which a host may give
    // pictures of its own; when it gives none, the label's data says why.
    const QByteArray bytes = label->DataGraphic(name);
    if (bytes.isEmpty() && why)
        label->DataGraphic(name, label->Data().Current(), why);
    return bytes;
}

void TZORBaseDraw::Tell(TZORBaseLabel* label, const QString& message) const
{
    if (fTell)
        fTell(message);
    else if (label && label->OnInfoMsg)
        label->OnInfoMsg(*label, message);
}

void TZORBaseDraw::TellOnce(TZORBaseLabel* label, const TZORTold& told, const QString& message) const
{
    // A job (an export) hears every message of its passes and keeps each once itself, so that
    // every job of the label tells what it could not draw; a view repaints at will, and the
    // element keeps what it told there.
    if (fTell) {
        if (!message.isEmpty())
            fTell(message);
        return;
    }
    if (told.Keep(message))
        Tell(label, message);
}

bool TZORTold::Keep(const QString& message) const
{
    const std::lock_guard lock(fMutex);
    return std::exchange(fLast, message) != message && !message.isEmpty();
}
