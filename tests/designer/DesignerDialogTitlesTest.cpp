// The title bars of the dialogs the designer's commands open: each names its dialog as it stands,
// without blanks before it or an underlined letter in it.

#include "WindowOnALabel.h"
#include "kit/Dialogs.h"

#include <QAction>
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>

namespace {

using zor::test::TScriptedDialogs;

class DesignerDialogTitles : public TWindowOnALabel { };

} // namespace

TEST_F(DesignerDialogTitles, EachCommandsDialogHasATitleAsItStands)
{
    struct TRow {
        const char* command;
        const char* title;
        std::function<void(TScriptedDialogs&)> before; // answers asked before the dialog
    };
    const auto none = [](TScriptedDialogs&) {};
    const TRow rows[] = {
        { "actPageSetup", "Label", none },
        { "actLayers", "Layers", none },
        { "actDataSources", "Data sources", none },
        { "actEditorSettings", "Settings", none },
        { "actPreview", "Preview of open.json — quindle designer", none },
        { "actExport", "Export PNG",
            [this](TScriptedDialogs& d) { d.AnswerFile(Path(QStringLiteral("run.png"))); } },
        // Dimension styles belong to technical drawings.
        { "actDimStyles", "Dimension styles",
            [this](TScriptedDialogs&) { window->Command(QStringLiteral("actDrawingMode"))->trigger(); } },
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.command);
        QString title;
        {
            TScriptedDialogs dialogs;
            row.before(dialogs);
            // Shown in the X server, where its title bar is drawn, then cancelled.
            dialogs.AnswerDialog([&title](QDialog& form) {
                form.show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
                title = form.windowTitle();
                form.hide();
                return int(QDialog::Rejected);
            });
            window->Command(QString::fromLatin1(row.command))->trigger();
        }
        EXPECT_EQ(title.toStdString(), row.title);
    }
}
