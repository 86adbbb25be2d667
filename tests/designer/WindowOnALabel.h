#pragma once

#include "DesignerWindow.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The designer's window in the X server on a label saved as "open.json", with one edit made
// after the save: modified, one step of history.
class TWindowOnALabel : public zor::test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        TZORLabelVCL saved;
        saved.AddBaseRectangle(10000, 10000, 30000, 20000);
        saved.SaveToFile(Path(QStringLiteral("open.json")), TZORExt::Json);
        window = std::make_unique<TDesignerWindow>();
        ASSERT_TRUE(window->OpenLabel(Path(QStringLiteral("open.json"))));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        {
            const TZORUpdate edit(window->Label());
            window->Label().AddBaseLine(5000, 5000, 40000, 5000);
        }
        ASSERT_TRUE(window->Label().GetModified());
        ASSERT_EQ(window->Label().UndoHistory().GetStepsCount(), 1);
    }
    void TearDown() override
    {
        if (window)
            window->Label().SetModified(false);
        window.reset();
    }

    std::unique_ptr<TDesignerWindow> window;
};
