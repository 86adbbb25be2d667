#pragma once

#include "label/Zor.Vcl.h"
#include "rtl/Zor.Error.h"

#include <memory>

namespace zor::test {

// A label whose reading of elements can be made to fail, as a damaged record or a state that
// cannot be read back fails: every read path (load, paste, undo, sheet copies, copies of the
// modifying tools) makes its elements through NewItem.
class TFailingLabel : public TZORLabelVCL {
public:
    bool failReads = false;
    std::unique_ptr<TZORBaseItem> NewItem(int32_t code, bool aPreview) override
    {
        if (failReads)
            throw EZORError(QStringLiteral("no element can be read now"));
        return TZORLabelVCL::NewItem(code, aPreview);
    }
    // A save reads back into a label that fails as this one does.
    std::unique_ptr<TZORBaseLabel> NewLabel() const override
    {
        auto label = std::make_unique<TFailingLabel>();
        label->failReads = failReads;
        return label;
    }
};

} // namespace zor::test
