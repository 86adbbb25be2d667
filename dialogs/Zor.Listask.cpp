/*
 * Edits the ask-fields of a label's data. Ini fills cbListAsk with the fields' names, and choosing
 * a name loads that field's question and answer type into memQuest and cbType. Edits in those
 * controls are written straight back to the field. Add and Delete change the data first and the
 * combo only if the data accepted the change. fLoading is set while the dialog sets its own
 * controls, so the change handlers neither write back nor reload. Combo entry i stands for data
 * field i + 1.
 */
#include "Zor.Listask.h"

#include "Zor.Forms.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Msg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

// The entries of cbType: the answer types 0 to 3 in order.
constexpr const char* AnswerTypes[] = { "Text", "Integer", "Number", "DateTime" };

} // namespace

TfListAsk::TfListAsk(QWidget* parent)
    : QDialog(parent)
    , cbListAsk(new QComboBox(this))
    , butAdd(new QPushButton(this))
    , butDelete(new QPushButton(this))
    , labQuestion(new QLabel(this))
    , memQuest(new QPlainTextEdit(this))
    , labType(new QLabel(this))
    , cbType(new QComboBox(this))
{
    setObjectName(QStringLiteral("TfListAsk"));
    cbListAsk->setObjectName(QStringLiteral("cbListAsk"));
    butAdd->setObjectName(QStringLiteral("butAdd"));
    butDelete->setObjectName(QStringLiteral("butDelete"));
    labQuestion->setObjectName(QStringLiteral("labQuestion"));
    memQuest->setObjectName(QStringLiteral("memQuest"));
    memQuest->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memQuest->setFixedHeight(68);
    labType->setObjectName(QStringLiteral("labType"));
    cbType->setObjectName(QStringLiteral("cbType"));
    // Buttons that are not auto-default do not become the Enter target when they take the focus.
    for (QPushButton* button : { butAdd, butDelete })
        button->setAutoDefault(false);
    connect(cbListAsk, &QComboBox::currentIndexChanged, this, &TfListAsk::cbListAskChange);
    connect(memQuest, &QPlainTextEdit::textChanged, this, &TfListAsk::memQuestChange);
    connect(cbType, &QComboBox::currentIndexChanged, this, &TfListAsk::cbTypeChange);
    connect(butAdd, &QPushButton::clicked, this, &TfListAsk::butAddClick);
    connect(butDelete, &QPushButton::clicked, this, &TfListAsk::butDeleteClick);
    auto* layout = new QGridLayout(this);
    layout->addWidget(cbListAsk, 0, 0, 1, 2);
    layout->addWidget(butAdd, 1, 0);
    layout->addWidget(butDelete, 1, 1);
    layout->addWidget(labQuestion, 2, 0, 1, 2);
    layout->addWidget(memQuest, 3, 0, 1, 2);
    layout->addWidget(labType, 4, 0, 1, 2);
    layout->addWidget(cbType, 5, 0, 1, 2);
    resize(242, 224);
}

void TfListAsk::FillLanguage()
{
    const auto text = [](const char* key) { return TZORMsg::GetDialogsValue(QString::fromLatin1(key)); };
    setWindowTitle(zor::FormCaption(text("AskList")));
    butAdd->setText(text("Add") + QStringLiteral(" (Ins)"));
    butDelete->setText(text("Delete"));
    labQuestion->setText(text("Quest"));
    labType->setText(text("AnsType"));
    // Without fLoading, clear() and the refill would reach cbTypeChange, and adding the first
    // entry would write type 0 into the current question. The old index is put back after the
    // captions change.
    const QScopedValueRollback loading(fLoading, true);
    const int type = cbType->currentIndex();
    cbType->clear();
    for (const char* key : AnswerTypes)
        cbType->addItem(TZORMsg::GetListValue(QString::fromLatin1(key)));
    cbType->setCurrentIndex(type);
}

void TfListAsk::Ini(TZORBaseLabel& label)
{
    FillLanguage();
    fData = &label.Data();
    QStringList names;
    // Field numbers start at 1: with three questions, fields 1, 2 and 3 become combo entries 0, 1
    // and 2.
    for (int32_t i = 1; i <= fData->GetNumQuestions(); ++i)
        names << fData->GetAskField(i)->GetName();
    {
        // ShowNames changes the combo's index; that change is held off so the question is loaded
        // once, just after.
        const QScopedValueRollback loading(fLoading, true);
        zor::ShowNames(*cbListAsk, names);
    }
    LoadQuestion(cbListAsk->currentIndex());
}

TZRAskField* TfListAsk::Current() const
{
    // Null before Ini has given the data, and while no entry is chosen (index -1).
    return fData && fIndex >= 0 ? fData->GetAskField(fIndex + 1) : nullptr;
}

void TfListAsk::LoadQuestion(int index)
{
    const QScopedValueRollback loading(fLoading, true);
    fIndex = index;
    const TZRAskField* question = Current();
    memQuest->setPlainText(question ? question->GetQuest() : QString());
    // Index -1 leaves the type combo blank when there is no question.
    cbType->setCurrentIndex(question ? int(question->GetAnsType()) : -1);
}

void TfListAsk::cbListAskChange(int index)
{
    if (!fLoading)
        LoadQuestion(index);
}

void TfListAsk::memQuestChange()
{
    if (TZRAskField* question = Current(); question && !fLoading)
        question->SetQuest(memQuest->toPlainText());
}

void TfListAsk::cbTypeChange(int index)
{
    // Index -1 comes from clearing the combo and is no answer type.
    if (TZRAskField* question = Current(); question && !fLoading && index >= 0)
        question->SetAnsType(TZORAnsType(index));
}

void TfListAsk::butAddClick()
{
    if (!fData)
        return;
    const std::optional<QString> name = zor::AskNewName(
        this, QStringLiteral("NameQuest"), [this](const QString& n) { return fData->NameAskExists(n); });
    // Nothing changes when the user cancels or the data refuses the name.
    if (!name || !fData->AddAskVal(*name))
        return;
    {
        // The new last combo entry is taken as the new field, which has no question or type yet.
        // The controls are emptied by hand rather than loaded, and fIndex is set here because the
        // held-off index change does not set it.
        const QScopedValueRollback loading(fLoading, true);
        cbListAsk->addItem(*name);
        cbListAsk->setCurrentIndex(cbListAsk->count() - 1);
        fIndex = cbListAsk->currentIndex();
        memQuest->clear();
        cbType->setCurrentIndex(-1);
    }
    memQuest->setFocus();
}

void TfListAsk::butDeleteClick()
{
    // The data is changed only after the user confirms, and the combo entry is dropped only if the
    // data deleted the field.
    if (fIndex < 0 || !zor::ConfirmDelete(this, QStringLiteral("DeleteQuest"))
        || !fData->DeleteAsk(fIndex + 1))
        return;
    {
        const QScopedValueRollback loading(fLoading, true);
        zor::DropName(*cbListAsk, fIndex);
    }
    // Loads whichever entry the combo shows after the drop, or empties the controls when none is
    // left.
    LoadQuestion(cbListAsk->currentIndex());
}

void TfListAsk::keyPressEvent(QKeyEvent* event)
{
    // Insert adds a question, as the Add caption says.
    if (event->key() == Qt::Key_Insert)
        butAddClick();
    else
        QDialog::keyPressEvent(event);
}
