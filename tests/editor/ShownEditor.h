#pragma once

#include "editor/Zor.Vcl.Editor.h"
#include "rtl/Zor.Label.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

namespace zor::test {

// The font the editing tests type in: one every machine of the project has.
inline const QString EditFont = QStringLiteral("DejaVu Sans");

// Paper and label of width by height micrometres.
inline void SetPage(TZORBaseLabel& label, int64_t width, int64_t height)
{
    label.Measure().SetPaperWidth(width);
    label.Measure().SetPaperHeight(height);
    label.Measure().SetWidth(width);
    label.Measure().SetHeight(height);
}

// An editor of size pixels at 96 dpi, shown and linked to label, with extra option bits.
inline std::unique_ptr<TZOREditor> ShownEditor(TZORLabelVCL& label, QSize size, uint16_t options = 0)
{
    auto e = std::make_unique<TZOREditor>();
    e->SetDPIOverride(96);
    if (options)
        e->SetOptions(uint16_t(e->GetOptions() | options));
    e->resize(size);
    e->show();
    e->SetLabel(&label);
    return e;
}

} // namespace zor::test
