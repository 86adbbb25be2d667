/*
 * Asks the user at print time for the answer to a question or the value of a list.
 * TZORDialogPrompter::ForLabel hands out a prompter only in a widget application on its own
 * thread. Answer sends text questions to the dialog service's text box and the others to a
 * TfSelAnswer, which Ini sets up for the answer's kind and whose getters are read only after the
 * dialog is accepted. ChooseFromList runs a TfSelListText and writes the chosen text into the
 * list.
 */
#include "Zor.Selanswer.h"

#include "Zor.DialogService.h"
#include "Zor.Forms.h"
#include "Zor.Sellisttext.h"
#include "Zor.Spinfloat.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Utils.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QThread>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The range a number answer can take; whole numbers are those of the answer's 32 bits.
constexpr double NumberLimit = 1e12;

// A user can be asked only in a widget application, on its own thread.
bool UserAtHand()
{
    // qobject_cast yields null both when there is no application and when it is a QCoreApplication
    // without widgets, so app->thread() is reached only for a live QApplication.
    const QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<const QApplication*>(app) && QThread::currentThread() == app->thread();
}

// What the user is asked: the question's text, or its name when it has none.
QString Asking(const TZRAskField& question)
{
    // A text of only blanks counts as none, so the name is shown instead.
    return question.GetQuest().trimmed().isEmpty() ? question.GetName() : question.GetQuest();
}

} // namespace

std::unique_ptr<IZORPrompter> TZORDialogPrompter::ForLabel(TZORLabelVCL& label)
{
    // Null tells the caller that no dialog can be shown here.
    if (!UserAtHand())
        return nullptr;
    return std::make_unique<TZORDialogPrompter>(label);
}

TfSelAnswer::TfSelAnswer(QWidget* parent)
    : QDialog(parent)
    , labQuestion(new QLabel(this))
    , seNumber(new TZORSpinEditFloat(this))
    , DTDate(new QDateEdit(this))
    , DTHora(new QTimeEdit(this))
{
    setObjectName(QStringLiteral("TfSelAnswer"));
    labQuestion->setObjectName(QStringLiteral("labQuestion"));
    labQuestion->setWordWrap(true);
    seNumber->setObjectName(QStringLiteral("seNumber"));
    seNumber->SetDigits(2);
    seNumber->SetPrecision(9);
    seNumber->SetIncrement(0.5);
    DTDate->setObjectName(QStringLiteral("DTDate"));
    DTDate->setCalendarPopup(true);
    // The date and time inputs stay hidden unless Ini gets a date-and-time question.
    DTDate->hide();
    DTHora->setObjectName(QStringLiteral("DTHora"));
    DTHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DTHora->hide();
    QDialogButtonBox* buttons = zor::AddOkCancel(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labQuestion);
    layout->addWidget(seNumber);
    layout->addWidget(DTDate);
    layout->addWidget(DTHora);
    layout->addWidget(buttons);
    resize(254, 119);
}

void TfSelAnswer::Ini(const TZRAskField& question)
{
    setWindowTitle(zor::FormCaption(TZORMsg::GetPropValue(QStringLiteral("Answer"))));
    zor::FillOkCancel(*this);
    labQuestion->setText(Asking(question));
    switch (question.GetAnsType()) {
    case TZORAnsType::Integer:
        // Integers span the full int32 range and show no decimals.
        seNumber->SetMinValue(std::numeric_limits<int32_t>::min());
        seNumber->SetMaxValue(std::numeric_limits<int32_t>::max());
        seNumber->SetDigits(0);
        seNumber->SetValue(question.GetInteger());
        break;
    case TZORAnsType::Number:
        // Numbers are held within plus or minus 1e12 and shown to two decimals.
        seNumber->SetMinValue(-NumberLimit);
        seNumber->SetMaxValue(NumberLimit);
        seNumber->SetDigits(2);
        seNumber->SetValue(question.GetNumber());
        break;
    case TZORAnsType::DateTime:
        // The number input gives way to the date and the time, both filled from the current
        // answer.
        seNumber->hide();
        DTDate->show();
        DTHora->show();
        DTDate->setDate(question.GetDateTime().date());
        DTHora->setTime(question.GetDateTime().time());
        break;
    // Answer asks text questions with a text box and does not open this dialog for them.
    case TZORAnsType::Text:
        break;
    }
}

int32_t TfSelAnswer::GetInteger() const
{
    // Truncates toward zero and clamps to int32: 7.9 gives 7, -2.7 gives -2, and 3e9 gives
    // 2147483647.
    return int32_t(std::clamp<int64_t>(zor::Trunc(seNumber->GetValue()), std::numeric_limits<int32_t>::min(),
        std::numeric_limits<int32_t>::max()));
}

double TfSelAnswer::GetNumber() const
{
    return seNumber->GetValue();
}

QDateTime TfSelAnswer::GetDateTime() const
{
    // The time is rebuilt from hour, minute and second, so any milliseconds are dropped.
    const QTime time = DTHora->time();
    return QDateTime(DTDate->date(), QTime(time.hour(), time.minute(), time.second()));
}

bool TZORDialogPrompter::ChooseFromList(TZRValList& list)
{
    TfSelListText dialog;
    dialog.Ini(fLabel, list);
    // The list dialog has only an OK button; any other close returns false and leaves the list's
    // value as it was.
    if (zor::DialogService().Exec(dialog) != QDialog::Accepted)
        return false;
    list.SetValue(dialog.GetText());
    return true;
}

bool TZORDialogPrompter::Answer(TZRAskField& question)
{
    if (question.GetAnsType() == TZORAnsType::Text) {
        // The text box shows the question, an "Answer:" label and the current text; an empty
        // optional (cancel) keeps the old answer and returns false.
        const std::optional<QString> text = zor::DialogService().Text(nullptr, Asking(question),
            TZORMsg::GetPropValue(QStringLiteral("Answer")) + QLatin1Char(':'), question.GetText());
        if (text)
            question.SetText(*text);
        return text.has_value();
    }
    TfSelAnswer dialog;
    dialog.Ini(question);
    if (zor::DialogService().Exec(dialog) != QDialog::Accepted)
        return false;
    // Text questions returned earlier, so the last branch is the date-and-time case.
    if (question.GetAnsType() == TZORAnsType::Integer)
        question.SetInteger(dialog.GetInteger());
    else if (question.GetAnsType() == TZORAnsType::Number)
        question.SetNumber(dialog.GetNumber());
    else
        question.SetDateTime(dialog.GetDateTime());
    return true;
}
