/*
 * Tests the value-list dialog and the question dialog by driving their child widgets by object
 * name and reading back what reaches the label's data. Each fixture fills a label in its
 * constructor and only then calls form.Ini, so the form opens on that data. Text prompts and
 * message boxes are answered by TScriptedDialogs from answers queued before the click, one answer
 * per prompt, and the prompts and messages shown are recorded for the checks. Lists and questions
 * in the data are numbered from 1, while combo and grid indexes start at 0.
 */
#include "dialogs/Zor.Listask.h"
#include "dialogs/Zor.Listval.h"
#include "kit/Dialogs.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zor::test::Child;

using zor::test::TScriptedDialogs;

// Presses the form's button with this object name through Child, so the button's own clicked
// handler runs.
void Click(QWidget& form, const char* name)
{
    Child<QPushButton>(form, name).click();
}

// Reads the list by its number in the label's data; GetListVal is dereferenced at once, so the
// list must exist.
QStringList Values(TZORLabelVCL& label, int32_t list)
{
    return label.Data().GetListVal(list)->GetValues();
}

// A row without a cell item counts as an empty string, so a freshly added blank row compares equal
// to QString().
QStringList Column(QWidget& form)
{
    auto& grid = Child<QTableWidget>(form, "sgValues");
    QStringList values;
    for (int row = 0; row < grid.rowCount(); ++row)
        values << (grid.item(row, 0) ? grid.item(row, 0)->text() : QString());
    return values;
}

// A new row may have no item yet, and setText needs one, so the item is created first.
void Edit(QWidget& form, int row, const QString& text)
{
    auto& grid = Child<QTableWidget>(form, "sgValues");
    if (!grid.item(row, 0))
        grid.setItem(row, 0, new QTableWidgetItem);
    grid.item(row, 0)->setText(text);
}

// A label with the lists "Size" (S, M, L) and "Empty" (no values).
class ValueLists : public ::testing::Test {
protected:
    // "Size" becomes list 1 with three values and "Empty" list 2 with none.
    ValueLists()
    {
        TZORData& data = label.Data();
        data.AddListVal(QStringLiteral("Size"));
        data.GetListVal(1)->AssignValues({ QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L") });
        data.AddListVal(QStringLiteral("Empty"));
        form.Ini(label);
    }

    // Members are built in this order and destroyed in reverse, so the scripted dialogs and the
    // label outlive the form that uses them.
    TScriptedDialogs dialogs;
    TZORLabelVCL label;
    TfListVal form;
};

TEST_F(ValueLists, OpensOnTheFirstListWithItsCaptions)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Value lists"));
    EXPECT_EQ(Child<QPushButton>(form, "butAdd").text(), QStringLiteral("Add (Ctrl + Ins)"));
    EXPECT_EQ(Child<QPushButton>(form, "butAddVal").text(), QStringLiteral("Add (Ins)"));
    EXPECT_EQ(Child<QPushButton>(form, "butDelete").text(), QStringLiteral("Delete"));
    auto& names = Child<QComboBox>(form, "cbListVal");
    ASSERT_EQ(names.count(), 2);
    EXPECT_EQ(names.currentText(), QStringLiteral("Size"));
    EXPECT_EQ(Column(form), (QStringList { QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L") }));
    // Opening and closing unchanged writes nothing.
    form.reject();
    EXPECT_EQ(Values(label, 2), QStringList());
}

TEST_F(ValueLists, AnEmptyRowIsFilledBeforeAnotherIsAdded)
{
    // Index 1 of the combo is list 2, "Empty", which shows as one blank row.
    Child<QComboBox>(form, "cbListVal").setCurrentIndex(1);
    EXPECT_EQ(Column(form), QStringList { QString() });
    // With the only row still blank, Add leaves the grid at one row.
    Click(form, "butAddVal");
    EXPECT_EQ(Column(form), QStringList { QString() });
    Edit(form, 0, QStringLiteral("red"));
    // Ins, wherever the focus is, adds a value.
    QTest::keyClick(&Child<QTableWidget>(form, "sgValues"), Qt::Key_Insert);
    EXPECT_EQ(Column(form), (QStringList { QStringLiteral("red"), QString() }));
    // The added row becomes current, so typing goes straight into it.
    EXPECT_EQ(Child<QTableWidget>(form, "sgValues").currentRow(), 1);
    Edit(form, 1, QStringLiteral("blue"));
    // Even reject keeps the edits: the grid is written back into the list shown, as the check
    // below proves.
    form.reject();
    EXPECT_EQ(Values(label, 2), (QStringList { QStringLiteral("red"), QStringLiteral("blue") }));
}

TEST_F(ValueLists, DeletingTheOnlyValueSavesOneEmptyValue)
{
    Child<QTableWidget>(form, "sgValues").setCurrentCell(1, 0);
    Click(form, "butDeleteVal");
    EXPECT_EQ(Column(form), (QStringList { QStringLiteral("S"), QStringLiteral("L") }));
    // This second delete leaves one row, so deleting row 0 next empties the grid to a single blank
    // row.
    Click(form, "butDeleteVal");
    Child<QTableWidget>(form, "sgValues").setCurrentCell(0, 0);
    Click(form, "butDeleteVal");
    EXPECT_EQ(Column(form), QStringList { QString() });
    // An emptied list is saved as one empty value, not as no values.
    form.accept();
    EXPECT_EQ(Values(label, 1), QStringList { QString() });
}

TEST_F(ValueLists, SwitchingListsSavesTheEditIntoTheListShown)
{
    Edit(form, 1, QStringLiteral("Medium"));
    // Switching to list 2 first writes the edited grid into list 1, the list that was shown.
    Child<QComboBox>(form, "cbListVal").setCurrentIndex(1);
    EXPECT_EQ(Values(label, 1),
        (QStringList { QStringLiteral("S"), QStringLiteral("Medium"), QStringLiteral("L") }));
    EXPECT_EQ(Values(label, 2), QStringList());
}

TEST_F(ValueLists, ANameInUseIsRefusedWithSameName)
{
    // The three queued answers are used by the three clicks in turn: a name in use, a blank name
    // and a cancelled prompt.
    const int before = label.Data().GetNumListVal();
    dialogs.AnswerText(QStringLiteral("size")); // names compare without regard to case
    dialogs.AnswerText(QStringLiteral("   "));
    dialogs.AnswerText(std::nullopt);
    Click(form, "butAdd");
    Click(form, "butAdd");
    Click(form, "butAdd");
    EXPECT_EQ(label.Data().GetNumListVal(), before);
    // Only the name in use brings a message; the blank name and the cancel add nothing and say
    // nothing.
    EXPECT_EQ(dialogs.Messages, QStringList { QStringLiteral("This name already exists") });
    // The first prompt is recorded as TScriptedDialogs stores it, its kind and then the caption.
    EXPECT_EQ(dialogs.Asked.first(), QStringLiteral("text New value list"));
}

TEST_F(ValueLists, ANewListIsSelectedWithOneEmptyRowAndTheShownOneSaved)
{
    Edit(form, 0, QStringLiteral("XS"));
    // The answer's surrounding spaces are trimmed from the new list's name.
    dialogs.AnswerText(QStringLiteral(" Colour "));
    // Ctrl+Ins on the combo adds a list as butAdd does; the edit "XS" is saved into list 1 before
    // the new list 3 is shown.
    QTest::keyClick(&Child<QComboBox>(form, "cbListVal"), Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(label.Data().GetNumListVal(), 3);
    EXPECT_EQ(label.Data().GetListVal(3)->GetName(), QStringLiteral("Colour"));
    EXPECT_EQ(Values(label, 1).first(), QStringLiteral("XS"));
    EXPECT_EQ(Child<QComboBox>(form, "cbListVal").currentText(), QStringLiteral("Colour"));
    EXPECT_EQ(Column(form), QStringList { QString() });
    EXPECT_EQ(Child<QTableWidget>(form, "sgValues").currentRow(), 0);
}

TEST_F(ValueLists, DeletingAListAsksAndShowsTheOneBefore)
{
    auto& names = Child<QComboBox>(form, "cbListVal");
    names.setCurrentIndex(1);
    Edit(form, 0, QStringLiteral("lost"));
    // Cancel keeps the list; the Yes queued next lets the second click delete it, and its edited
    // value "lost" goes with it.
    dialogs.AnswerMessage(QMessageBox::Cancel);
    Click(form, "butDelete");
    EXPECT_EQ(label.Data().GetNumListVal(), 2);
    dialogs.AnswerMessage(QMessageBox::Yes);
    Click(form, "butDelete");
    ASSERT_EQ(label.Data().GetNumListVal(), 1);
    EXPECT_EQ(dialogs.Messages,
        (QStringList { QStringLiteral("Delete this list?"), QStringLiteral("Delete this list?") }));
    EXPECT_EQ(names.count(), 1);
    // After the delete the list before it, "Size", is shown again.
    EXPECT_EQ(names.currentText(), QStringLiteral("Size"));
    EXPECT_EQ(Column(form), (QStringList { QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L") }));
    // The last list goes too: one empty row, nothing shown.
    dialogs.AnswerMessage(QMessageBox::Yes);
    Click(form, "butDelete");
    EXPECT_EQ(label.Data().GetNumListVal(), 0);
    // With no list left the combo selects nothing and the grid keeps one blank row.
    EXPECT_EQ(names.currentIndex(), -1);
    EXPECT_EQ(Column(form), QStringList { QString() });
    Click(form, "butAddVal"); // no list: nothing to add to
    EXPECT_EQ(Column(form), QStringList { QString() });
}

// A label with the questions "Lot" (text) and "Qty" (integer).
class Questions : public ::testing::Test {
protected:
    // "Lot" is question 1 with the default answer type (combo index 0); "Qty" is question 2 with
    // Integer (combo index 1).
    Questions()
    {
        TZORData& data = label.Data();
        data.AddAskVal(QStringLiteral("Lot"));
        data.GetAskField(1)->SetQuest(QStringLiteral("Which lot?"));
        data.AddAskVal(QStringLiteral("Qty"));
        data.GetAskField(2)->SetQuest(QStringLiteral("How many?"));
        data.GetAskField(2)->SetAnsType(TZORAnsType::Integer);
        form.Ini(label);
    }
    QPlainTextEdit& Text() { return Child<QPlainTextEdit>(form, "memQuest"); }
    QComboBox& Type() { return Child<QComboBox>(form, "cbType"); }
    QComboBox& Names() { return Child<QComboBox>(form, "cbListAsk"); }

    TScriptedDialogs dialogs;
    TZORLabelVCL label;
    TfListAsk form;
};

TEST_F(Questions, ShowTheFirstQuestionAndTheAnswerTypes)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Questions"));
    EXPECT_EQ(Child<QLabel>(form, "labQuestion").text(), QStringLiteral("Question"));
    EXPECT_EQ(Child<QLabel>(form, "labType").text(), QStringLiteral("Answer type"));
    EXPECT_EQ(Child<QPushButton>(form, "butAdd").text(), QStringLiteral("Add (Ins)"));
    // Four answer types are offered; index 3 maps to TZORAnsType::DateTime, as the edit test
    // shows.
    ASSERT_EQ(Type().count(), 4);
    EXPECT_EQ(Type().itemText(3), QStringLiteral("Date and time"));
    EXPECT_EQ(Text().toPlainText(), QStringLiteral("Which lot?"));
    EXPECT_EQ(Type().currentIndex(), 0);
    Names().setCurrentIndex(1);
    EXPECT_EQ(Text().toPlainText(), QStringLiteral("How many?"));
    EXPECT_EQ(Type().currentIndex(), 1);
    // Showing a question wrote nothing.
    EXPECT_EQ(label.Data().GetAskField(1)->GetQuest(), QStringLiteral("Which lot?"));
    EXPECT_EQ(label.Data().GetAskField(2)->GetAnsType(), TZORAnsType::Integer);
}

TEST_F(Questions, EditsReachTheQuestionAtOnce)
{
    // No accept is called: a text or type change is written to the question shown as soon as it is
    // made.
    Names().setCurrentIndex(1);
    Text().setPlainText(QStringLiteral("How many boxes?"));
    Type().setCurrentIndex(3);
    EXPECT_EQ(label.Data().GetAskField(2)->GetQuest(), QStringLiteral("How many boxes?"));
    EXPECT_EQ(label.Data().GetAskField(2)->GetAnsType(), TZORAnsType::DateTime);
    EXPECT_EQ(label.Data().GetAskField(1)->GetQuest(), QStringLiteral("Which lot?"));
}

TEST_F(Questions, ANewQuestionStartsBlankAndANameInUseIsRefused)
{
    // "QTY" matches "Qty" without regard to case, so Ins on the names combo is refused with a
    // message.
    dialogs.AnswerText(QStringLiteral("QTY"));
    QTest::keyClick(&Names(), Qt::Key_Insert);
    EXPECT_EQ(label.Data().GetNumQuestions(), 2);
    EXPECT_EQ(dialogs.Messages, QStringList { QStringLiteral("This name already exists") });
    dialogs.AnswerText(QStringLiteral("Date"));
    Click(form, "butAdd");
    ASSERT_EQ(label.Data().GetNumQuestions(), 3);
    EXPECT_EQ(Names().currentText(), QStringLiteral("Date"));
    EXPECT_EQ(Text().toPlainText(), QString());
    // A new question has blank text and no answer type selected, index -1.
    EXPECT_EQ(Type().currentIndex(), -1);
    Text().setPlainText(QStringLiteral("When?"));
    EXPECT_EQ(label.Data().GetAskField(3)->GetQuest(), QStringLiteral("When?"));
    EXPECT_EQ(dialogs.Asked.last(), QStringLiteral("text New question"));
}

TEST_F(Questions, DeletingTheLastLeavesNothingSelected)
{
    // Each pass queues a Yes, selects the last question and deletes it: after "Qty" goes "Lot" is
    // shown, after "Lot" goes nothing is.
    for (const char* expected : { "Lot", "" }) {
        dialogs.AnswerMessage(QMessageBox::Yes);
        Names().setCurrentIndex(Names().count() - 1);
        Click(form, "butDelete");
        EXPECT_EQ(Names().currentText(), QString::fromLatin1(expected));
    }
    EXPECT_EQ(label.Data().GetNumQuestions(), 0);
    EXPECT_EQ(Names().currentIndex(), -1);
    EXPECT_EQ(Text().toPlainText(), QString());
    EXPECT_EQ(Type().currentIndex(), -1);
    EXPECT_EQ(dialogs.Messages.first(), QStringLiteral("Delete this question?"));
    // With no question selected, this edit has no question to reach.
    Text().setPlainText(QStringLiteral("to no one")); // nothing to write to
}

} // namespace
