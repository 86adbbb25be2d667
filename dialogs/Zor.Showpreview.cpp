#include "Zor.Showpreview.h"

#include "Zor.DialogService.h"
#include "Zor.Forms.h"
#include "Zor.Preview.h"
#include "Zor.Spinfloat.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Msg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <mutex>

namespace zor {

// What a print job's thread may touch of a preview window: how many jobs started there have not
// ended yet, and weak links to the window and to the window it was opened over. A job started
// there returns the window to its page and tells how it ended, on the user interface thread;
// once the window is gone, the window under it tells. Nothing else of the window is reached from
// the print thread, so a job that ends after the window is gone touches nothing of it.
class TPreviewRestore {
public:
    explicit TPreviewRestore(TfPreview* window)
        : fWindow(window)
    {
    }

    // On the user interface thread: a job is started in the window, whose title tells its end.
    void Started(const QString& title)
    {
        std::lock_guard lock(fMutex);
        ++fStarted;
        fOwner = fWindow ? fWindow->parentWidget() : nullptr;
        fTitle = title;
    }
    // On the user interface thread: the job of the last Started was refused before it began.
    void Refused()
    {
        std::lock_guard lock(fMutex);
        fStarted = std::max(fStarted - 1, 0);
    }
    // On the print thread, at the end of a job of the label.
    void AfterPrint(const TZORPrintOutcome& outcome)
    {
        std::lock_guard lock(fMutex);
        if (fStarted == 0)
            return;
        --fStarted;
        QMetaObject::invokeMethod(
            qApp,
            [window = fWindow, owner = fOwner, title = fTitle, outcome] {
                if (window)
                    window->PrintEnded(outcome);
                else
                    TellPrintOutcome(owner, title, outcome);
            },
            Qt::QueuedConnection);
    }

private:
    std::mutex fMutex;
    int fStarted = 0;
    const QPointer<TfPreview> fWindow;
    QPointer<QWidget> fOwner;
    QString fTitle;
};

} // namespace zor

namespace {

constexpr int ButtonWidth = 30;
constexpr int SaveButtonWidth = 46;
constexpr int ButtonHeight = 28;
constexpr int TopBarHeight = 32;

// The export menu's items, in their order.
struct TSaveRow {
    TZORExport kind;
    const char* name;
    const char* caption;
    const char* extension;
    const char* filter;
};
constexpr std::array<TSaveRow, 5> SaveRows = { {
    { TZORExport::PDF, "savePDF", "PDF", "pdf", "PDF Files (*.pdf)" },
    { TZORExport::XPS, "saveXPS", "XPS", "xps", "XPS Documents (*.xps)" },
    { TZORExport::PNG, "savePNG", "PNG", "png", "PNG images (*.png)" },
    { TZORExport::JPEG, "saveJPEG", "JPEG", "jpeg", "JPEG images (*.jpeg)" },
    { TZORExport::GIF, "saveGIF", "GIF", "gif", "GIF images (*.gif)" },
} };

const TSaveRow& SaveRowOf(TZORExport kind)
{
    for (const TSaveRow& row : SaveRows)
        if (row.kind == kind)
            return row;
    return SaveRows[0];
}

int64_t Pages(const TZORLabelVCL& label)
{
    return label.PrintRun().sheetCount;
}

int64_t CurrentPage(const TZORLabelVCL& label)
{
    return label.PrintRun().sheetCounter;
}

// The label prints per label position (sheet copies of its bound elements), so the content of
// one label is not what every position shows.
bool DiffersByPosition(const TZORLabelVCL& label)
{
    return label.PrintInfo().GetSheetCopies() || label.PrintRun().dataRun || label.Data().HasListPrompts()
        || label.Data().HasAskPrompts();
}

} // namespace

TfPreview::TfPreview(QWidget* parent)
    : QDialog(parent)
    , fRestore(std::make_shared<zor::TPreviewRestore>(this))
{
    setObjectName(QStringLiteral("fPreview"));
    panTop = new QWidget(this);
    panTop->setObjectName(QStringLiteral("panTop"));
    panTop->setFixedHeight(TopBarHeight);
    auto* bar = new QHBoxLayout(panTop);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    butFirst = AddButton(
        QStringLiteral("butFirst"), QStyle::SP_MediaSkipBackward, ButtonWidth, &TfPreview::butFirstClick);
    butPrior = AddButton(
        QStringLiteral("butPrior"), QStyle::SP_MediaSeekBackward, ButtonWidth, &TfPreview::butPriorClick);
    edNumPage = new QLineEdit(panTop);
    edNumPage->setObjectName(QStringLiteral("edNumPage"));
    edNumPage->setFixedWidth(130);
    edNumPage->setAlignment(Qt::AlignCenter);
    QFont bold = edNumPage->font();
    bold.setBold(true);
    edNumPage->setFont(bold);
    connect(edNumPage, &QLineEdit::returnPressed, this, &TfPreview::edNumPageReturn);
    bar->addWidget(edNumPage);
    butNext = AddButton(
        QStringLiteral("butNext"), QStyle::SP_MediaSeekForward, ButtonWidth, &TfPreview::butNextClick);
    butLast = AddButton(
        QStringLiteral("butLast"), QStyle::SP_MediaSkipForward, ButtonWidth, &TfPreview::butLastClick);
    pageFull = AddButton(
        QStringLiteral("pageFull"), QStyle::SP_TitleBarNormalButton, ButtonWidth, &TfPreview::pageFullClick);
    pageWidth = AddButton(
        QStringLiteral("pageWidth"), QStyle::SP_TitleBarMaxButton, ButtonWidth, &TfPreview::pageWidthClick);
    butPrint = AddButton(QStringLiteral("butPrint"), QStyle::SP_FileDialogDetailedView, ButtonWidth,
        &TfPreview::butPrintClick);
    butSave = AddButton(
        QStringLiteral("butSave"), QStyle::SP_DialogSaveButton, SaveButtonWidth, &TfPreview::butSaveClick);
    popSave = new QMenu(this);
    popSave->setObjectName(QStringLiteral("popSave"));
    for (const TSaveRow& row : SaveRows)
        popSave->addAction(QString::fromLatin1(row.caption))->setObjectName(QString::fromLatin1(row.name));
    seQuality = new TZORSpinEditFloat(panTop);
    seQuality->setObjectName(QStringLiteral("seQuality"));
    seQuality->SetDigits(0);
    seQuality->SetMinValue(10);
    seQuality->SetMaxValue(100);
    seQuality->SetIncrement(5);
    bar->addWidget(seQuality);
    sfScale = new TZORSpinEditFloat(panTop);
    sfScale->setObjectName(QStringLiteral("sfScale"));
    sfScale->SetDigits(2);
    sfScale->SetMinValue(0.2);
    sfScale->SetMaxValue(5);
    sfScale->SetIncrement(0.05);
    bar->addWidget(sfScale);
    ckFit = new QCheckBox(panTop);
    ckFit->setObjectName(QStringLiteral("ckFit"));
    bar->addWidget(ckFit);
    ckTransparent = new QCheckBox(panTop);
    ckTransparent->setObjectName(QStringLiteral("ckTransparent"));
    bar->addWidget(ckTransparent);
    pbExport = new QProgressBar(panTop);
    pbExport->setObjectName(QStringLiteral("pbExport"));
    // Busy while an export runs: a single page has no steps worth counting.
    pbExport->setRange(0, 0);
    pbExport->setFixedWidth(80);
    pbExport->setVisible(false);
    bar->addWidget(pbExport);
    bar->addStretch();
    butClose = AddButton(
        QStringLiteral("butClose"), QStyle::SP_DialogCloseButton, ButtonWidth, &TfPreview::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panTop);
    resize(804, 560);
}

TfPreview::~TfPreview()
{
    if (fLabel)
        fLabel->OnAfterPrint = fUserAfterPrint;
}

QToolButton* TfPreview::AddButton(const QString& name, int icon, int width, void (TfPreview::*handler)())
{
    auto* button = new QToolButton(panTop);
    button->setObjectName(name);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setFixedSize(width, ButtonHeight);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, handler);
    panTop->layout()->addWidget(button);
    return button;
}

namespace {

// Prepares the run the window shows. A run that reads the label's CSV file and cannot is refused
// in the words the label's load tells it with.
void PrepareShownRun(TZORLabelVCL& label)
{
    try {
        label.CheckPrintData();
    } catch (const EZORError&) {
        const TZORData& data = label.Data();
        const TZORDataset* csv = data.GetCsvDataset();
        if (!csv || data.GetDataset(data.GetDataSel()) != csv)
            throw;
        try {
            csv->GetSource()->Open();
        } catch (const EZORError& unread) {
            throw EZORError(TZORMsg::GetErrorValue(QStringLiteral("CsvUnbound")).arg(unread.Message()));
        }
        throw;
    }
}

} // namespace

void TfPreview::Ini(TZORLabelVCL& label)
{
    fLabel = &label;
    fRestorePage = 1;
    fRestoreAfterPrint = 0;
    fLabelFile = label.GetFileName();
    fUserAfterPrint = label.OnAfterPrint;
    // Runs on the print thread: the host's handler first, then the window is told, on its own
    // thread, through the restore token (never the window itself). A handler that raises fails
    // the job, and the window tells that.
    label.OnAfterPrint = [user = fUserAfterPrint, restore = fRestore](TZORLabelVCL& sender) {
        try {
            if (user)
                user(sender);
        } catch (...) {
            const std::exception_ptr raised = std::current_exception();
            restore->AfterPrint(zor::FailedFor(sender.GetLastPrintOutcome(), zor::FailureReason(raised)));
            std::rethrow_exception(raised);
        }
        restore->AfterPrint(sender.GetLastPrintOutcome());
    };
    // A label without a name shows what the window is.
    const QString name = label.Measure().GetLabelName().trimmed();
    setWindowTitle(zor::FormCaption(name.isEmpty() ? zor::Dialogs("Preview") : name));
    connect(&label, &TZORLabelVCL::ExportDone, this, &TfPreview::ExportDone, Qt::UniqueConnection);
    PrepareShownRun(label);
    ckFit->setVisible(!DiffersByPosition(label));
    FillLanguage();
    fPrev = new TZORPreview(this);
    fPrev->setObjectName(QStringLiteral("fPrev"));
    layout()->addWidget(fPrev);
    fPrev->SetLabel(&label);
    sfScale->SetValue(1.0);
    seQuality->SetValInt64(100);
    butFirstClick();
}

void TfPreview::FillLanguage()
{
    sfScale->setToolTip(TZORMsg::GetDialogsValue(QStringLiteral("ScaleExp")));
    ckFit->setToolTip(TZORMsg::GetDialogsValue(QStringLiteral("FitExp")));
    ckFit->setText(TZORMsg::GetDialogsValue(QStringLiteral("Fit")));
    seQuality->setToolTip(TZORMsg::GetDialogsValue(QStringLiteral("Quality")));
    ckTransparent->setText(TZORMsg::GetPropValue(QStringLiteral("Transparent")));
    ckTransparent->setToolTip(TZORMsg::GetDialogsValue(QStringLiteral("Transparent")));
}

void TfPreview::GoToPage(int64_t page)
{
    if (!fLabel)
        return;
    fLabel->GoToPage(page, true);
    fPrev->Draw();
    CheckNavigation();
}

void TfPreview::butFirstClick()
{
    GoToPage(1);
}

void TfPreview::butPriorClick()
{
    if (fLabel)
        GoToPage(CurrentPage(*fLabel) - 1);
}

void TfPreview::butNextClick()
{
    if (fLabel)
        GoToPage(CurrentPage(*fLabel) + 1);
}

void TfPreview::butLastClick()
{
    if (fLabel)
        GoToPage(Pages(*fLabel));
}

void TfPreview::pageFullClick()
{
    fPrev->SetViewType(TZORViewType::WholePage);
}

void TfPreview::pageWidthClick()
{
    fPrev->SetViewType(TZORViewType::PageWidth);
}

void TfPreview::edNumPageReturn()
{
    bool ok = false;
    const int64_t page = edNumPage->text().section(QLatin1Char('/'), 0, 0).trimmed().toLongLong(&ok);
    if (ok)
        GoToPage(page);
    else
        CheckNavigation();
}

void TfPreview::CheckNavigation()
{
    if (!fLabel)
        return;
    const int64_t pages = Pages(*fLabel);
    const int64_t current = CurrentPage(*fLabel);
    const bool several = pages != 1;
    butFirst->setEnabled(several && current >= 2);
    butPrior->setEnabled(several && current >= 2);
    butNext->setEnabled(several && current < pages);
    butLast->setEnabled(several && current < pages);
    edNumPage->setText(several ? QStringLiteral("%1 / %2").arg(current).arg(pages) : QStringLiteral("1 / 1"));
    edNumPage->setReadOnly(!several);
}

void TfPreview::butPrintClick()
{
    if (!fLabel)
        return;
    const int64_t page = std::max<int64_t>(CurrentPage(*fLabel), 1);
    // A printer the system does not list is told by the choice itself.
    const zor::TZORPrintChoice choice = zor::ChoosePrinter(this, *fLabel, fLabelFile);
    if (choice.answer != zor::TZORPrinterChoice::Ready)
        return;
    fRestorePage = page;
    fRestore->Started(windowTitle());
    ++fRestoreAfterPrint;
    try {
        zor::PrintAsChosen(*fLabel, choice);
    } catch (const EZORError& e) {
        // Errors of the run's data reach the user here, not the event loop.
        fRestore->Refused();
        --fRestoreAfterPrint;
        zor::ShowWarning(this, windowTitle(), zor::Sentence(e.Message()));
    }
}

void TfPreview::PrintEnded(const TZORPrintOutcome& outcome)
{
    WMRestorePreviewPage();
    zor::TellPrintOutcome(this, windowTitle(), outcome);
}

void TfPreview::WMRestorePreviewPage()
{
    // A call with no print started here waiting for its return (a host's) leaves the page shown.
    if (fRestoreAfterPrint == 0 || !fLabel)
        return;
    --fRestoreAfterPrint;
    // The job printed a copy of the label: its run here is as Print prepared it, on page 1.
    const int64_t pages = Pages(*fLabel);
    if (pages < 1)
        return;
    fRestorePage = std::clamp<int64_t>(fRestorePage, 1, pages);
    fLabel->GoToPage(fRestorePage, true);
    fPrev->Draw();
    CheckNavigation();
}

void TfPreview::butSaveClick()
{
    QAction* chosen
        = zor::DialogService().Popup(*popSave, butSave->mapToGlobal(QPoint(0, butSave->height())));
    for (const TSaveRow& row : SaveRows)
        if (chosen && chosen->objectName() == QLatin1String(row.name))
            SaveAs(row.kind);
}

void TfPreview::SaveAs(TZORExport kind)
{
    if (!fLabel)
        return;
    const TSaveRow& row = SaveRowOf(kind);
    QString fileName
        = zor::DialogService().SaveFileName(this, TZORMsg::GetDialogsValue(QStringLiteral("Save")),
            fLabel->PictureFolder(), QString::fromLatin1(row.filter));
    if (fileName.isEmpty())
        return;
    fileName = zor::ChosenFile(fileName, QString::fromLatin1(row.extension));
    // The buttons take no focus: the values typed are brought into their bounds here.
    seQuality->ClampValue();
    sfScale->ClampValue();
    // Fit asks the export for the content of the label, cropped, which it makes of page 0.
    const bool fit = !ckFit->isHidden() && ckFit->isChecked();
    const int32_t page = fit ? 0 : int32_t(std::max<int64_t>(CurrentPage(*fLabel), 1));
    try {
        fLabel->ExportDoc(kind, fileName, page, float(sfScale->GetValue()), int16_t(seQuality->GetValInt64()),
            false, ckTransparent->isChecked(), fit);
    } catch (const EZORError& e) {
        zor::ShowWarning(this, windowTitle(), zor::Sentence(e.Message()));
        return;
    }
    fExports.insert(fileName);
    pbExport->setVisible(true);
}

void TfPreview::ExportDone(const QString& fileName, const QString& error)
{
    if (!fExports.remove(fileName))
        return;
    pbExport->setVisible(!fExports.isEmpty());
    if (!error.isEmpty())
        zor::ShowWarning(this, windowTitle(), zor::Sentence(error));
}
