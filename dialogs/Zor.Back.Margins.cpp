/*
 * A dialog for the four image margins of one label layer, each a spin edit with a caption in a
 * grid, OK and Cancel below. Ini must run before the dialog is shown: it sets the translated texts
 * through FillLanguage and loads the layer's margins. After the dialog is accepted the caller
 * reads the edited values through the four getters; the dialog itself never writes to the layer.
 */
#include "Zor.Back.Margins.h"

#include "Zor.Forms.h"
#include "Zor.Spinfloat.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Msg.h"

#include <QGridLayout>
#include <QLabel>

TfBackMargins::TfBackMargins(QWidget* parent)
    : QDialog(parent)
    , seMarginTop(new TZORSpinEditFloat(this))
    , seMarginLeft(new TZORSpinEditFloat(this))
    , seMarginBottom(new TZORSpinEditFloat(this))
    , seMarginRight(new TZORSpinEditFloat(this))
{
    setObjectName(QStringLiteral("TfBackMargins"));
    auto* layout = new QGridLayout(this);
    // The order of this array is the order of the rows: top, left, bottom, right.
    const std::pair<TZORSpinEditFloat*, const char*> edits[]
        = { { seMarginTop, "seMarginTop" }, { seMarginLeft, "seMarginLeft" },
              { seMarginBottom, "seMarginBottom" }, { seMarginRight, "seMarginRight" } };
    int row = 0;
    for (const auto& [edit, name] : edits) {
        edit->setObjectName(QString::fromLatin1(name));
        // Two decimals and a step of 0.5.
        edit->SetDigits(2);
        edit->SetIncrement(0.5);
        auto* caption = new QLabel(this);
        // name + 8 skips "seMargin": "seMarginTop" gives "labTop", the name FillLanguage looks up.
        caption->setObjectName(QStringLiteral("lab") + QString::fromLatin1(name + 8));
        caption->setBuddy(edit);
        layout->addWidget(caption, row, 0);
        layout->addWidget(edit, row++, 1);
    }
    QDialogButtonBox* buttons = zor::AddOkCancel(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The buttons span both columns on the row after the last edit, row 4.
    layout->addWidget(buttons, row, 0, 1, 2);
    resize(284, 221);
}

void TfBackMargins::FillLanguage()
{
    setWindowTitle(zor::FormCaption(TZORMsg::GetDialogsValue(QStringLiteral("BackMargins"))));
    const auto caption = [this](const char* name, const QString& text) {
        findChild<QLabel*>(QString::fromLatin1(name))->setText(text);
    };
    // Top and Left come from the property messages, Bottom and Right from the dialog messages.
    caption("labTop", TZORMsg::GetPropValue(QStringLiteral("Top")));
    caption("labLeft", TZORMsg::GetPropValue(QStringLiteral("Left")));
    caption("labBottom", TZORMsg::GetDialogsValue(QStringLiteral("Bottom")));
    caption("labRight", TZORMsg::GetDialogsValue(QStringLiteral("Right")));
    zor::FillOkCancel(*this);
}

void TfBackMargins::Ini(TZORBaseLabel& label, int32_t index)
{
    // The texts are set on each Ini, so the dialog shows the language current when it is opened.
    FillLanguage();
    const TZORLayer* layer = label.GetLayer(index);
    // For an index with no layer the edits keep whatever values they held before.
    if (!layer)
        return;
    seMarginTop->SetValue(layer->GetImgMarTop());
    seMarginLeft->SetValue(layer->GetImgMarLeft());
    seMarginBottom->SetValue(layer->GetImgMarBottom());
    seMarginRight->SetValue(layer->GetImgMarRight());
}

double TfBackMargins::MarginTop() const
{
    return seMarginTop->GetValue();
}

double TfBackMargins::MarginLeft() const
{
    return seMarginLeft->GetValue();
}

double TfBackMargins::MarginBottom() const
{
    return seMarginBottom->GetValue();
}

double TfBackMargins::MarginRight() const
{
    return seMarginRight->GetValue();
}
