#pragma once

#include "rtl/Zor.Label.h"
#include "rtl/Zor.Stream.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zor::test {

// Runs the edits one by one, each of which must change the label's own stream (WriteLabel); then
// undoes them all, back through each state to the one the label began with, where atStart checks
// what it needs; then redoes them all, forward through the same states, byte for byte.
inline void ExpectUndoAndRedoRetrace(TZORBaseLabel& label, const std::vector<std::function<void()>>& edits,
    const std::function<void()>& atStart = {})
{
    const auto stream = [&label] {
        QByteArray bytes;
        TBinaryWriter w(&bytes);
        label.WriteLabel(w);
        return bytes;
    };
    std::vector<QByteArray> states { stream() };
    for (const auto& edit : edits) {
        edit();
        states.push_back(stream());
        ASSERT_NE(states.back(), states[states.size() - 2])
            << "edit " << states.size() - 1 << " changed nothing";
    }
    for (size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(label.Undo()) << k;
        EXPECT_EQ(stream(), states[k - 1]) << "undo to state " << k - 1;
    }
    EXPECT_FALSE(label.CanUndo());
    if (atStart)
        atStart();
    for (size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(label.Redo()) << k;
        EXPECT_EQ(stream(), states[k]) << "redo to state " << k;
    }
}

} // namespace zor::test
