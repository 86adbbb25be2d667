// An import into a new label reads and draws the diagram before the open label is set aside: a
// text the import refuses leaves the open label open and as it was, and the open label is offered
// for saving only when the diagram is there to take its place.

#include "WindowOnALabel.h"
#include "common/WholeFileRefusals.h"
#include "kit/Dialogs.h"
#include "kit/Fifo.h"
#include "kit/LabelStreams.h"
#include "kit/Oversize.h"
#include "rtl/Zor.GivenFile.h"
#include "rtl/Zor.Msg.h"

#include <QAction>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using zor::test::TScriptedDialogs;

class ImportIntoANewLabel : public TWindowOnALabel {
protected:
    // Imports the text as a file, answering "on a new label", then the questions after it with
    // the buttons given.
    void Import(const char* command, const char* text, TScriptedDialogs& dialogs,
        std::initializer_list<QMessageBox::StandardButton> then = {})
    {
        const QString file = Path(QStringLiteral("diagram.txt"));
        ASSERT_TRUE(zor::test::WriteFile(file, text));
        dialogs.AnswerFile(file);
        dialogs.AnswerMessage(QMessageBox::No);
        for (const QMessageBox::StandardButton button : then)
            dialogs.AnswerMessage(button);
        window->Command(QString::fromLatin1(command))->trigger();
    }

    // What the open label was before the import: its object, stream, file, flag and history.
    struct TOpen {
        const TZORLabelVCL* label;
        QByteArray stream;
        QString fileName;
        bool modified;
        int32_t steps, position;
    };
    TOpen Now() const
    {
        const TZORLabelVCL& label = window->Label();
        return { &label, zor::test::SaveBinary(label), window->FileName(), label.GetModified(),
            label.UndoHistory().GetStepsCount(), label.UndoHistory().GetPosition() };
    }
    void ExpectUnchanged(const TOpen& before)
    {
        const TOpen after = Now();
        EXPECT_EQ(after.label, before.label) << "the same label stays open";
        EXPECT_EQ(after.stream, before.stream);
        EXPECT_EQ(after.fileName, before.fileName);
        EXPECT_EQ(after.modified, before.modified);
        EXPECT_EQ(after.steps, before.steps);
        EXPECT_EQ(after.position, before.position);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("open.json[*] — quindle designer"));
        EXPECT_TRUE(window->isWindowModified());
        // Its history still takes back the edit made before the import.
        ASSERT_TRUE(window->Label().Undo());
        EXPECT_EQ(window->Label().GetItemsCount(), 1);
    }
};

} // namespace

// Mermaid and Gantt alike: the refusal is told, and nothing asks to save the open label.
TEST_F(ImportIntoANewLabel, ATextTheImportRefusesLeavesTheOpenLabelAsItWas)
{
    struct TCase {
        const char* command;
        const char* text;
        QString refusal; // the start of the message that tells it
    };
    const TCase cases[] = {
        { "actImportGantt", "Vexlane:Gantt:Plan\n--> Orphan [Duration:3]\n-> T1 Design [Duration:3]\n",
            QStringLiteral("Line 2:") },
        { "actImportGantt", "Vexlane:Gantt:Only a title\n",
            TZORMsg::GetErrorValue(QStringLiteral("GanttEmpty")) },
        { "actImportMermaid", "flowchart TD\nA --> B\nC[oops", QStringLiteral("Line 3:") },
        { "actImportMermaid", "graph LR\n%% nothing to draw\n",
            TZORMsg::GetErrorValue(QStringLiteral("MermaidEmpty")) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TOpen before = Now();
        {
            TScriptedDialogs dialogs;
            Import(c.command, c.text, dialogs);
            ASSERT_EQ(dialogs.Messages.size(), 2) << dialogs.Asked.join(u", ").toStdString();
            EXPECT_TRUE(dialogs.Messages[1].startsWith(c.refusal)) << dialogs.Messages[1].toStdString();
        }
        ExpectUnchanged(before);
        ASSERT_TRUE(window->Label().Redo());
    }
}

// A diagram file that is a FIFO without a writer is refused at once, never waited on: the open
// label stays as it was, and nothing more is asked.
TEST_F(ImportIntoANewLabel, AFifoChosenAsTheDiagramIsRefusedAtOnce)
{
    zor::test::TFifo fifo(Path(QStringLiteral("diagram.mmd")));
    for (const char* command : { "actImportMermaid", "actImportGantt" }) {
        SCOPED_TRACE(command);
        const TOpen before = Now();
        {
            TScriptedDialogs dialogs;
            dialogs.AnswerFile(fifo.Path());
            window->Command(QString::fromLatin1(command))->trigger();
            EXPECT_EQ(dialogs.Messages,
                QStringList { QStringLiteral("\"%1\" is not a file (a folder, a pipe or a device).")
                                  .arg(fifo.Path()) });
            EXPECT_EQ(dialogs.Asked.size(), 2) << dialogs.Asked.join(u", ").toStdString();
        }
        ExpectUnchanged(before);
        ASSERT_TRUE(window->Label().Redo());
    }
    EXPECT_FALSE(fifo.Waited());
}

// A diagram file larger than a diagram's text can be (a sparse file past the bound, a file
// without end) is refused in a warning that says so: the open label stays as it was, and nothing
// more is asked.
TEST_F(ImportIntoANewLabel, ADiagramFileLargerThanAnyIsRefused)
{
    const QString sparse = Path(QStringLiteral("sparse.mmd")), endless = Path(QStringLiteral("endless.mmd"));
    ASSERT_TRUE(zor::test::WriteSparseFile(sparse, zor::MaxFileBytes(zor::TWholeFile::Diagram) + 1));
    ASSERT_TRUE(zor::test::LinkEndlessFile(endless));
    for (const char* command : { "actImportMermaid", "actImportGantt" })
        for (const QString& file : { sparse, endless }) {
            SCOPED_TRACE(command + (" " + file.toStdString()));
            const TOpen before = Now();
            {
                TScriptedDialogs dialogs;
                dialogs.AnswerFile(file);
                window->Command(QString::fromLatin1(command))->trigger();
                EXPECT_EQ(dialogs.Messages,
                    QStringList {
                        zor::test::TooLargeRefusal(file, zor::TWholeFile::Diagram, "a diagram's text")
                        + u'.' });
                EXPECT_EQ(dialogs.Asked.size(), 2) << dialogs.Asked.join(u", ").toStdString();
            }
            ExpectUnchanged(before);
            ASSERT_TRUE(window->Label().Redo());
        }
}

// A diagram that reads is drawn first; a user who then cancels saving the open label keeps it,
// and hears nothing of what the unused drawing left out.
TEST_F(ImportIntoANewLabel, CancellingTheSaveKeepsTheOpenLabel)
{
    const TOpen before = Now();
    {
        TScriptedDialogs dialogs;
        // The open label has changed: the user keeps it.
        Import("actImportMermaid", "graph LR\nA -->|yes| B\n", dialogs, { QMessageBox::Cancel });
        ASSERT_EQ(dialogs.Messages.size(), 2) << dialogs.Asked.join(u", ").toStdString();
        EXPECT_TRUE(dialogs.Messages[1].startsWith(QStringLiteral("The label has changed")));
    }
    ExpectUnchanged(before);
}

// A diagram that reads goes on the new label once the open one is set aside.
TEST_F(ImportIntoANewLabel, ADiagramThatReadsReplacesTheOpenLabelAfterItIsSetAside)
{
    TScriptedDialogs dialogs;
    dialogs.AnswerMessage(QMessageBox::Discard); // the open label has changed: not saved
    Import("actImportGantt", "Vexlane:Gantt:Plan\n-> T1 Design [Duration:3]\n-> T2 Build [Duration:5]\n",
        dialogs);
    EXPECT_EQ(window->Label().GetItemsCount(), 3) << "the title and a bar for each task";
    EXPECT_TRUE(window->FileName().isEmpty()) << "a new label";
    ASSERT_TRUE(window->Label().CanUndo()) << "the import is one step of the new label's history";
    window->Label().Undo();
    EXPECT_EQ(window->Label().GetItemsCount(), 0);
}
