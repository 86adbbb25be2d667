// The list of what a job tells its host: each message once, in the order first told, and never an
// empty one.

#include "label/Zor.ToldOnce.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ToldOnce, KeepsEachMessageOnceInTheOrderFirstTold)
{
    const struct {
        const char* told;
        bool kept;
    } steps[] = {
        { "The code of element 3 cannot be drawn", true },
        { "The picture of element 2 on label 6 cannot be drawn", true },
        { "The code of element 3 cannot be drawn", false },
        { "", false },
        { "the code of element 3 cannot be drawn", true }, // another text, told as such
        { "The picture of element 2 on label 6 cannot be drawn", false },
        { "", false },
    };
    zor::TToldOnce told;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.told);
        EXPECT_EQ(told.Add(QString::fromUtf8(step.told)), step.kept);
    }
    EXPECT_EQ(told.Messages(),
        (QStringList { QStringLiteral("The code of element 3 cannot be drawn"),
            QStringLiteral("The picture of element 2 on label 6 cannot be drawn"),
            QStringLiteral("the code of element 3 cannot be drawn") }));
}

} // namespace
