/*
 * Shows a JSON object as text in a dialog and lets the user type, load it from a file or reformat
 * it; OK accepts only text that parses as a JSON object, and blank text cancels. ParsedObject is
 * the one parse step that IsValidJson, PrettyJson and GetJson share. GetJson answers the accepted
 * text serialized again through TJsonBaseObject. TZORDialogJsonEditor runs that round trip and
 * answers nothing on cancel.
 */
#include "Zor.Edjson.h"

#include "Zor.DialogService.h"
#include "Zor.Forms.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.GivenFile.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Msg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zor::TJsonBaseObject;

namespace {

// The text as a JSON object, or nothing when it is not one.
std::optional<TJsonBaseObject> ParsedObject(const QString& text)
{
    // Whitespace-only text yields nothing without reaching the parser.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // Parse failures arrive as EZORError and are swallowed; an exception of any other type still
    // reaches the caller.
    try {
        TJsonBaseObject json = TJsonBaseObject::Parse(text);
        // Valid JSON that is not an object, such as an array or a bare number, also yields
        // nothing, so IsValidJson answers false for it.
        if (json.IsObject())
            return json;
    } catch (const EZORError&) {
        // Not JSON: the caller reports it in its own words.
    }
    return std::nullopt;
}

QString DialogsText(const char* key)
{
    return TZORMsg::GetDialogsValue(QString::fromLatin1(key));
}

} // namespace

TfJsonData::TfJsonData(QWidget* parent)
    : QDialog(parent)
    , MemJson(new QPlainTextEdit(this))
    , butLoad(new QPushButton(this))
    , butFormat(new QPushButton(this))
{
    setObjectName(QStringLiteral("TfJsonData"));
    MemJson->setObjectName(QStringLiteral("MemJson"));
    MemJson->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemJson->setFont(QFont(QStringLiteral("Courier New")));
    butLoad->setObjectName(QStringLiteral("butLoad"));
    butFormat->setObjectName(QStringLiteral("butFormat"));
    // OK is routed to butOKClick, which decides whether the dialog closes, so invalid text cannot
    // be accepted by the button.
    QDialogButtonBox* buttons = zor::AddOkCancel(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfJsonData::butOKClick);
    connect(butLoad, &QPushButton::clicked, this, &TfJsonData::butLoadClick);
    connect(butFormat, &QPushButton::clicked, this, &TfJsonData::butFormatClick);
    auto* row = new QHBoxLayout;
    row->addWidget(butLoad);
    row->addWidget(butFormat);
    row->addStretch();
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(MemJson);
    layout->addLayout(row);
    resize(684, 501);
}

bool TfJsonData::IsValidJson(const QString& text)
{
    return ParsedObject(text).has_value();
}

QString TfJsonData::PrettyJson(const QString& text)
{
    const std::optional<TJsonBaseObject> json = ParsedObject(text);
    // Text that does not parse gives an empty string, so IniDialog with invalid input shows an
    // empty editor.
    return json ? json->ToJSON(false) : QString();
}

void TfJsonData::IniDialog(const QString& text)
{
    setWindowTitle(zor::FormCaption(DialogsText("JsonData")));
    zor::FillOkCancel(*this);
    butLoad->setText(QStringLiteral("  ") + DialogsText("LoadJson"));
    butFormat->setText(DialogsText("Format"));
    fFilter = DialogsText("FilterJson");
    MemJson->setPlainText(PrettyJson(text));
}

QString TfJsonData::GetJson() const
{
    // The editor text is parsed again rather than reused from butOKClick; invalid or blank text
    // gives an empty string.
    const std::optional<TJsonBaseObject> json = ParsedObject(MemJson->toPlainText());
    return json ? json->ToJSON(true) : QString();
}

void TfJsonData::butOKClick()
{
    const QString text = MemJson->toPlainText();
    // Example: an editor holding only spaces closes as rejected, so EditJson answers nothing; text
    // such as [1,2] keeps the dialog open with a warning.
    if (text.trimmed().isEmpty())
        reject();
    else if (IsValidJson(text))
        accept();
    else
        ShowNotValid();
}

void TfJsonData::ShowNotValid()
{
    zor::ShowWarning(this, windowTitle(), TZORMsg::GetErrorValue(QStringLiteral("JsonNotValid")));
}

void TfJsonData::butFormatClick()
{
    const QString text = MemJson->toPlainText();
    // Reformatting replaces the text only when it parses as an object; otherwise the text is left
    // as typed.
    if (IsValidJson(text))
        MemJson->setPlainText(PrettyJson(text));
    else
        ShowNotValid();
}

void TfJsonData::butLoadClick()
{
    // The load button's caption, without the leading spaces IniDialog adds, titles the file
    // dialog; an empty name means no file was chosen.
    const QString fileName = zor::DialogService().OpenFileName(this, butLoad->text().trimmed(), {}, fFilter);
    if (fileName.isEmpty())
        return;
    QString text;
    try {
        text = QString::fromUtf8(zor::ReadFileWhole(fileName, zor::TWholeFile::Json));
    } catch (const EZORError& e) {
        zor::ShowWarning(this, windowTitle(), e.Message());
        return;
    }
    // A leading U+FEFF byte-order mark left after decoding is removed, so the editor starts at the
    // JSON itself.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Loaded text is shown as read, not reformatted; it is checked only on Format or OK.
    MemJson->setPlainText(text);
}

std::optional<QString> TZORDialogJsonEditor::EditJson(const QString& text)
{
    TfJsonData dialog;
    dialog.IniDialog(text);
    // Anything but Accepted, including a blank text closed by OK, answers nothing.
    if (zor::DialogService().Exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetJson();
}

void TZORDialogJsonEditor::ShowMessage(const QString& text)
{
    // Shown without a parent widget, under the same JsonData caption the editor uses.
    zor::ShowInfo(nullptr, TZORMsg::GetDialogsValue(QStringLiteral("JsonData")), text);
}
