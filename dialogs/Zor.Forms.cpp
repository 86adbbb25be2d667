#include "Zor.Forms.h"

#include "Zor.DialogService.h"
#include "label/Zor.Vcl.Print.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Stream.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>

#include <algorithm>

namespace zor {

QString Prop(const char* key)
{
    return TZORMsg::GetPropValue(QString::fromLatin1(key));
}

QString Dialogs(const char* key)
{
    return TZORMsg::GetDialogsValue(QString::fromLatin1(key));
}

QString FormCaption(const QString& text)
{
    // The title bar places the title; blanks around it only showed as a gap before it.
    return text.trimmed();
}

QDialogButtonBox* AddOkCancel(QDialog& form, QDialogButtonBox::StandardButtons buttons)
{
    auto* box = new QDialogButtonBox(buttons, &form);
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
        ok->setObjectName(QStringLiteral("butOK"));
        ok->setDefault(true);
    }
    if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
        cancel->setObjectName(QStringLiteral("butCancel"));
    QObject::connect(box, &QDialogButtonBox::rejected, &form, &QDialog::reject);
    return box;
}

void FillOkCancel(QDialog& form)
{
    if (auto* ok = form.findChild<QPushButton*>(QStringLiteral("butOK")))
        ok->setText(TZORMsg::GetDialogsValue(QStringLiteral("Ok")));
    if (auto* cancel = form.findChild<QPushButton*>(QStringLiteral("butCancel")))
        cancel->setText(TZORMsg::GetDialogsValue(QStringLiteral("Cancel")));
}

std::optional<QString> AskNewName(
    QWidget* parent, const QString& titleKey, const std::function<bool(const QString&)>& exists)
{
    const std::optional<QString> typed = DialogService().Text(parent, TZORMsg::GetDialogsValue(titleKey),
        TZORMsg::GetPropValue(QStringLiteral("Name")) + QLatin1Char(':'), QString());
    const QString name = typed.value_or(QString()).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    if (exists(name)) {
        ShowWarning(
            parent, TZORMsg::GetDialogsValue(titleKey), TZORMsg::GetErrorValue(QStringLiteral("SameName")));
        return std::nullopt;
    }
    return name;
}

void ShowNames(QComboBox& box, const QStringList& names)
{
    box.clear();
    box.addItems(names);
    box.setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void DropName(QComboBox& box, int index)
{
    box.removeItem(index);
    box.setCurrentIndex(box.count() == 0 ? -1 : std::max(index - 1, 0));
}

void ChangeLabel(TZORBaseLabel& label, const std::function<void()>& edit)
{
    const TZORUpdate update(label);
    edit();
}

bool ConfirmDelete(QWidget* parent, const QString& key)
{
    const QMessageBox::StandardButton answer
        = DialogService().Message(parent, QMessageBox::NoIcon, parent ? parent->windowTitle() : QString(),
            TZORMsg::GetActionsValue(key), QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

QString ProposedFolder(const QString& labelFile)
{
    if (!labelFile.isEmpty())
        return QFileInfo(labelFile).absolutePath();
    // A dialog given a folder that does not exist opens in the working folder: the home folder
    // stands in for missing documents.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString ProposedFile(const QString& labelFile, const QString& extension)
{
    const QString name = labelFile.isEmpty() ? Dialogs("Untitled") : QFileInfo(labelFile).completeBaseName();
    return QDir(ProposedFolder(labelFile)).filePath(name + QLatin1Char('.') + extension);
}

QString ChosenFile(const QString& fileName, const QString& extension)
{
    if (!QFileInfo(fileName).suffix().isEmpty() || NamesAFolder(fileName))
        return fileName;
    return fileName + QLatin1Char('.') + extension;
}

TZORPrintChoice ChoosePrinter(QWidget* parent, TZORLabelVCL& label, const QString& labelFile)
{
    if (!label.GetPrintFileName().isEmpty())
        return { TZORPrinterChoice::Ready, {}, {} };
    const QStringList printers = PrinterNames();
    QPrinter printer;
    const QString systemDefault = printer.printerName();
    // "Print to File" proposes the printer's output file. Naming it turns the printer into a PDF
    // file, which a printer of the system named after it turns back: the dialog starts at the
    // label's printer with the file proposed beside it, or, without a printer of the system, at
    // the file alone.
    printer.setOutputFileName(ProposedFile(labelFile, QStringLiteral("pdf")));
    if (!printers.isEmpty())
        printer.setPrinterName(PrinterForIndex(label.PrintInfo().GetPrinterIndex(), printers, systemDefault));
    if (!DialogService().PrintSetup(parent, printer))
        return { TZORPrinterChoice::Cancelled, {}, {} };
    // "Print to File" leaves the printer's name empty: the label's own printer stays.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return { TZORPrinterChoice::Ready, printer.outputFileName(), {} };
    // The system's list as it is now: a printer removed while the dialog was open is no longer
    // in it, and a job for it would print nothing.
    const qsizetype index = PrinterNames().indexOf(printer.printerName());
    if (index < 0) {
        ShowWarning(parent, Prop("Print"),
            TZORMsg::GetErrorValue(QStringLiteral("NoSuchPrinter")).arg(printer.printerName()));
        return { TZORPrinterChoice::NoPrinter, {}, printer.printerName() };
    }
    label.PrintInfo().SetPrinterIndex(int32_t(index));
    return { TZORPrinterChoice::Ready, {}, printer.printerName() };
}

void PrintAsChosen(TZORLabelVCL& label, const TZORPrintChoice& choice)
{
    if (choice.fileName.isEmpty()) {
        label.Print();
        return;
    }
    // Print takes the file for its job at once: the label goes back to where it prints.
    const QString kept = label.GetPrintFileName();
    const auto restore = qScopeGuard([&] { label.SetPrintFileName(kept); });
    label.SetPrintFileName(choice.fileName);
    label.Print();
}

QString UndrawnText(const QStringList& undrawn)
{
    if (undrawn.isEmpty())
        return {};
    QStringList lines { Dialogs("Undrawn") };
    lines << undrawn.mid(0, UndrawnShown);
    if (undrawn.size() > UndrawnShown)
        lines << Dialogs("UndrawnMore").arg(undrawn.size() - UndrawnShown);
    return lines.join(QLatin1Char('\n'));
}

QString PrintTrouble(const TZORPrintOutcome& outcome)
{
    QStringList paragraphs;
    if (outcome.status == TZORPrintStatus::Failed && !outcome.error.isEmpty())
        paragraphs << outcome.error;
    if (!outcome.undrawn.isEmpty())
        paragraphs << UndrawnText(outcome.undrawn);
    return paragraphs.join(QStringLiteral("\n\n"));
}

void TellPrintOutcome(
    QWidget* parent, const QString& title, const TZORPrintOutcome& outcome, const QString& headline)
{
    const bool failed = outcome.status == TZORPrintStatus::Failed;
    const QString trouble = PrintTrouble(outcome);
    if (!failed && trouble.isEmpty())
        return;
    const QString head = headline.isEmpty() ? Dialogs(failed ? "PrintFailed" : "Printed") : headline;
    ShowWarning(parent, title, trouble.isEmpty() ? head : head + QStringLiteral("\n\n") + trouble);
}

} // namespace zor
