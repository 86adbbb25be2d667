/*
 * Holds the paper choice of a set-up dialog: a combo of ZOrPapers, two length edits and two
 * orientation buttons. Choosing a standard paper writes its size into the edits, turned for
 * landscape, and toggling the orientation swaps width and height. The edits are enabled only for
 * the user's own size. fIntro is set through zor::Quietly around the box's own changes, so only
 * the user's changes reach the handlers and emit Changed.
 */
#include "Zor.PaperBox.h"

#include "Zor.Forms.h"
#include "Zor.LengthEdit.h"
#include "rtl/Zor.Measure.h"
#include "rtl/Zor.Msg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include <utility>

namespace {

using zor::Prop;

} // namespace

TZORPaperBox::TZORPaperBox(QWidget* parent)
    : QGroupBox(parent)
    , cbPapers(new QComboBox(this))
    , sePaperWidth(new TZORLengthEdit(this))
    , sePaperHeight(new TZORLengthEdit(this))
    , labPaperWidth(new QLabel(this))
    , labPaperHeight(new QLabel(this))
    , RaBuVer(new QRadioButton(this))
    , RaBuHor(new QRadioButton(this))
{
    setObjectName(QStringLiteral("gbPaper"));
    cbPapers->setObjectName(QStringLiteral("cbPapers"));
    sePaperWidth->setObjectName(QStringLiteral("sePaperWidth"));
    sePaperHeight->setObjectName(QStringLiteral("sePaperHeight"));
    RaBuVer->setObjectName(QStringLiteral("RaBuVer"));
    RaBuHor->setObjectName(QStringLiteral("RaBuHor"));
    labPaperWidth->setBuddy(sePaperWidth);
    labPaperHeight->setBuddy(sePaperHeight);
    for (const TZORPaper& paper : ZOrPapers)
        cbPapers->addItem(QString::fromLatin1(paper.name));
    RaBuVer->setChecked(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(cbPapers, 0, 0, 1, 2);
    grid->addWidget(labPaperWidth, 1, 0);
    grid->addWidget(sePaperWidth, 1, 1);
    grid->addWidget(labPaperHeight, 2, 0);
    grid->addWidget(sePaperHeight, 2, 1);
    grid->addWidget(RaBuVer, 3, 0);
    grid->addWidget(RaBuHor, 3, 1);

    connect(cbPapers, &QComboBox::currentIndexChanged, this, &TZORPaperBox::cbPapersChange);
    connect(RaBuHor, &QRadioButton::toggled, this, &TZORPaperBox::RaBuHorToggled);
    // textChanged fires for typing and for the box's own SetLength calls; the latter run quietly
    // and emit nothing.
    connect(sePaperWidth, &QLineEdit::textChanged, this, &TZORPaperBox::SizeChanged);
    connect(sePaperHeight, &QLineEdit::textChanged, this, &TZORPaperBox::SizeChanged);
}

void TZORPaperBox::FillLanguage(const QString& title)
{
    setTitle(title);
    labPaperWidth->setText(zor::Prop("Width"));
    labPaperHeight->setText(zor::Prop("Height"));
    RaBuVer->setText(zor::Prop("Vertical"));
    RaBuHor->setText(zor::Prop("Horizontal"));
}

void TZORPaperBox::Ini(
    TZORUnits units, const QString& paperName, int64_t width, int64_t height, bool landscape)
{
    // Units are set before lengths so each length is formatted in the new unit.
    zor::Quietly(fIntro, [&] {
        sePaperWidth->SetUnits(units);
        sePaperHeight->SetUnits(units);
        sePaperWidth->SetLength(width);
        sePaperHeight->SetLength(height);
        (landscape ? RaBuHor : RaBuVer)->setChecked(true);
        cbPapers->setCurrentIndex(ZOrPaperIndex(paperName));
    });
    // cbPapersChange returned early under fIntro, so the edits' enabled state is brought in line
    // with the chosen paper here.
    CheckPapers();
}

int TZORPaperBox::GetPaperIndex() const
{
    // A combo with no entry chosen counts as the user's own size.
    return cbPapers->currentIndex() < 0 ? ZOrPapersUser : cbPapers->currentIndex();
}

void TZORPaperBox::SelectPaper(int index)
{
    zor::Quietly(fIntro, [&] { cbPapers->setCurrentIndex(index); });
    CheckPapers();
}

bool TZORPaperBox::GetLandscape() const
{
    return RaBuHor->isChecked();
}

int64_t TZORPaperBox::GetPaperWidth() const
{
    return sePaperWidth->GetLength();
}

int64_t TZORPaperBox::GetPaperHeight() const
{
    return sePaperHeight->GetLength();
}

void TZORPaperBox::SetPaperSize(int64_t width, int64_t height)
{
    zor::Quietly(fIntro, [&] {
        // A side whose edit already yields this length is left alone, so text the user typed stays
        // as typed instead of being reformatted.
        if (sePaperWidth->GetLength() != width)
            sePaperWidth->SetLength(width);
        if (sePaperHeight->GetLength() != height)
            sePaperHeight->SetLength(height);
    });
}

void TZORPaperBox::CheckPapers()
{
    const bool user = GetPaperIndex() == ZOrPapersUser;
    // A caption goes with its edit: no Alt+letter leads to a size that cannot be typed.
    for (QWidget* w :
        std::initializer_list<QWidget*> { sePaperWidth, sePaperHeight, labPaperWidth, labPaperHeight })
        w->setEnabled(user);
}

void TZORPaperBox::cbPapersChange()
{
    if (fIntro)
        return;
    CheckPapers();
    const int index = GetPaperIndex();
    if (index != ZOrPapersUser) {
        // index names a standard paper here, so it is a valid entry of ZOrPapers.
        const TZORPaper& paper = ZOrPapers[size_t(index)];
        const bool turned = GetLandscape();
        // Landscape swaps the sides: a paper of 210000 by 297000 micrometres shows width 297000
        // and height 210000.
        SetPaperSize(turned ? paper.height : paper.width, turned ? paper.width : paper.height);
    }
    emit Changed();
}

void TZORPaperBox::RaBuHorToggled()
{
    if (fIntro)
        return;
    // Swaps the lengths read from the edits, so a user size turns as well as a standard one.
    SetPaperSize(GetPaperHeight(), GetPaperWidth());
    emit Changed();
}

void TZORPaperBox::SizeChanged()
{
    if (!fIntro)
        emit Changed();
}
