/*
 * Lets the user pick one of a list's values at print time; Ini fills the combo box and GetText
 * reads the pick.
 */
#include "Zor.Sellisttext.h"

#include "Zor.Forms.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Msg.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

TfSelListText::TfSelListText(QWidget* parent)
    : QDialog(parent)
    , labTitle(new QLabel(this))
    , cbListVal(new QComboBox(this))
{
    setObjectName(QStringLiteral("TfSelListText"));
    labTitle->setObjectName(QStringLiteral("labTitle"));
    cbListVal->setObjectName(QStringLiteral("cbListVal"));
    QDialogButtonBox* buttons = zor::AddOkCancel(*this, QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labTitle);
    layout->addWidget(cbListVal);
    layout->addWidget(buttons);
    resize(248, 95);
}

void TfSelListText::Ini(TZORLabelVCL& label, const TZRValList& list)
{
    setWindowTitle(zor::FormCaption(TZORMsg::GetDialogsValue(QStringLiteral("SelectText"))));
    zor::FillOkCancel(*this);
    QStringList items;
    bool handled = false;
    // The label's OnGetListValues handler may supply the items and set handled; otherwise the
    // list's own values are used.
    if (label.OnGetListValues)
        label.OnGetListValues(label, list.GetName(), items, handled);
    if (!handled)
        items = list.GetValues();
    cbListVal->clear();
    cbListVal->addItems(items);
    // The list's current value is picked if present, else the first item; an empty list leaves
    // nothing picked, and GetText then returns an empty text.
    const qsizetype current = items.indexOf(list.GetValue());
    if (!items.isEmpty())
        cbListVal->setCurrentIndex(int(current < 0 ? 0 : current));
    labTitle->setText(list.GetName());
}

QString TfSelListText::GetText() const
{
    return cbListVal->currentText();
}
