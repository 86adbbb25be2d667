#pragma once

#include "Zor.DialogService.h"
#include "dialogs/Zor.WidgetsExport.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QScopeGuard>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QDialog;
class QWidget;
class TZORBaseLabel;
struct TZORPrintOutcome;

// What the library's dialogs share in building their forms.
class TZORLabelVCL;

namespace zor {

// The catalogue's property text and dialog text of key.
QUINDLE_WIDGETS_EXPORT QString Prop(const char* key);
QUINDLE_WIDGETS_EXPORT QString Dialogs(const char* key);

// Names a control for tests and style sheets, and answers it.
template <class W> W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Runs f with the flag set, restoring it afterwards, also when f raises: the flag a form's
// handlers read to keep still while the form fills its own controls.
template <class F> void Quietly(bool& flag, F&& f)
{
    const bool was = std::exchange(flag, true);
    const auto restore = qScopeGuard([&flag, was] { flag = was; });
    f();
}

// The caption of a dialog: the text without blanks around it.
QUINDLE_WIDGETS_EXPORT QString FormCaption(const QString& text);

// The button box of a form, with the buttons asked for among OK and Cancel named "butOK" and
// "butCancel"; OK is the default button and Cancel rejects. What OK does is the form's.
QUINDLE_WIDGETS_EXPORT QDialogButtonBox* AddOkCancel(
    QDialog& form, QDialogButtonBox::StandardButtons buttons);
// The captions of those buttons from the catalogue's dialog texts "Ok" and "Cancel".
QUINDLE_WIDGETS_EXPORT void FillOkCancel(QDialog& form);

// Asks for the name of something new in a text box titled with the dialog text titleKey, the
// prompt the property text "Name" and ":". Nothing for a cancel or an empty (blank) name; a name
// that exists is reported with the error text "SameName" and gives nothing too. The name comes
// back without surrounding blanks.
QUINDLE_WIDGETS_EXPORT std::optional<QString> AskNewName(
    QWidget* parent, const QString& titleKey, const std::function<bool(const QString&)>& exists);
// Fills a drop-down list of names and selects the first, or nothing when there is none.
QUINDLE_WIDGETS_EXPORT void ShowNames(QComboBox& box, const QStringList& names);
// Takes the name at index out of a drop-down list and selects the one before it (the first when
// it was the first, nothing when none is left).
QUINDLE_WIDGETS_EXPORT void DropName(QComboBox& box, int index);

// One change of the label made by a dialog: edit runs in an update bracket of its own that
// marks the label modified, so that each change is one step of the label's history; an edit
// that raises leaves the label as it was.
QUINDLE_WIDGETS_EXPORT void ChangeLabel(TZORBaseLabel& label, const std::function<void()>& edit);

// Asks the actions text of key with Yes and Cancel, without an icon; true for Yes.
QUINDLE_WIDGETS_EXPORT bool ConfirmDelete(QWidget* parent, const QString& key);

// Where a file made of a label is proposed (a save, an export, a print to a file), for the
// label's file labelFile: its folder, and its name with the extension; a label without a file
// is proposed as the dialog text "Untitled" in the user's documents folder (the home folder when
// there is none).
QUINDLE_WIDGETS_EXPORT QString ProposedFile(const QString& labelFile, const QString& extension);
QUINDLE_WIDGETS_EXPORT QString ProposedFolder(const QString& labelFile);
// The file a save dialog chose, with the extension added when its name has none. A name of a
// folder ("…/new.json/") stays as chosen, for the write to refuse it.
QUINDLE_WIDGETS_EXPORT QString ChosenFile(const QString& fileName, const QString& extension);

// Before a label prints: one that prints to a file (SetPrintFileName) has nothing to choose;
// otherwise the print dialog chooses among the system's printers, starting at the label's, and
// the choice is kept in the label's print information; or it chooses a PDF file ("Print to
// File"), which the next job alone writes and the label's printer stays. The dialog opens also
// without a printer of the system: the file is always there to print to, and it proposes the
// PDF file of labelFile (ProposedFile), the file the user knows the label by (as a rule its own,
// GetFileName). NoPrinter: the dialog named a printer the system does not list, which the user
// has been told (the error text "NoSuchPrinter" in a warning over parent).
enum class TZORPrinterChoice { Ready, NoPrinter, Cancelled };
struct TZORPrintChoice {
    TZORPrinterChoice answer = TZORPrinterChoice::Cancelled;
    QString fileName; // the PDF file chosen in place of a printer
    QString printer; // the printer chosen
};
QUINDLE_WIDGETS_EXPORT TZORPrintChoice ChoosePrinter(
    QWidget* parent, TZORLabelVCL& label, const QString& labelFile);
// Prints the label (TZORLabelVCL::Print) as chosen: into the file chosen, else where the label
// prints. Raises what Print raises.
QUINDLE_WIDGETS_EXPORT void PrintAsChosen(TZORLabelVCL& label, const TZORPrintChoice& choice);

// What a print or an export could not draw, for the user: the dialog text "Undrawn", then the
// messages one a line, no more than UndrawnShown of them ("UndrawnMore" counts the rest). Empty
// for none.
inline constexpr qsizetype UndrawnShown = 20;
QUINDLE_WIDGETS_EXPORT QString UndrawnText(const QStringList& undrawn);
// What the user is to learn of a print job's end besides whether it printed: why it failed and
// what it could not draw, a paragraph each; empty for a job that printed everything.
QUINDLE_WIDGETS_EXPORT QString PrintTrouble(const TZORPrintOutcome& outcome);
// Tells the user over parent, in a warning titled title, of a job that failed or could not draw
// everything: the headline (by default the dialog text "PrintFailed" or "Printed"), then what
// PrintTrouble finds. A job that printed everything is not told.
QUINDLE_WIDGETS_EXPORT void TellPrintOutcome(
    QWidget* parent, const QString& title, const TZORPrintOutcome& outcome, const QString& headline = {});

// A set-up form filled from the label and run through the dialog service: its values after OK,
// nothing after Cancel.
template <class Form, class Label> auto AskSetup(Label& label) -> std::optional<decltype(Form().GetValues())>
{
    Form form;
    form.Ini(label);
    if (DialogService().Exec(form) != QDialog::Accepted)
        return std::nullopt;
    return form.GetValues();
}

} // namespace zor
