#pragma once

#include "label/Zor.Vcl.h"
#include "rtl/Zor.Stream.h"

#include <QBuffer>
#include <QByteArray>

namespace zor::test {

// The label in its binary form, as a file would hold it.
inline QByteArray SaveBinary(const TZORLabelVCL& label)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    label.SaveToStream(&buffer);
    return bytes;
}

// Reads the binary form into label; raises as the label's reader does.
inline void LoadBinary(TZORLabelVCL& label, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    label.LoadFromStream(&buffer);
}

// The label's own stream, the form its undo states and snapshots take.
inline QByteArray OwnStream(const TZORBaseLabel& label)
{
    QByteArray bytes;
    TBinaryWriter w(&bytes);
    label.WriteLabel(w);
    return bytes;
}

} // namespace zor::test
