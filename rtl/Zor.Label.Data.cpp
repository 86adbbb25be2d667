/*
 * Answers bound elements' value and picture lookups through fData, with pictures resolved against
 * the label's picture root. CheckPrintData must run before SheetRecords and GoToPage, because it
 * fills fPrintRun, which both of them read. It checks every bound element and sizes the sheet from
 * the measure, clamping each side to 1..MaxSide. It then asks fData to start the run, which gives
 * the label count, and derives the sheet count. GoToPage points the counters and fData at a
 * sheet's first label, and SheetRecords reads one record for each cell of a sheet.
 */
#include "Zor.Label.h"

#include <algorithm>

// The label's side of data binding: the values bound elements print, and the run that print
// and export walk, label by label and sheet by sheet.

QString TZORBaseLabel::DataValue(const QString& name, const QString& format, uint8_t fillType) const
{
    return fData.Value(name, format, fillType);
}

zor::TPictureFolder TZORBaseLabel::PictureRoot() const
{
    // An image folder that is blank or only spaces makes the label's own folder the root; any
    // other text makes the image folder the root.
    return { PictureFolder(),
        fImageFolder.trimmed().isEmpty() ? zor::TPictureRoot::LabelFolder : zor::TPictureRoot::ImageFolder };
}

QByteArray TZORBaseLabel::DataGraphic(const QString& name) const
{
    QByteArray bytes;
    // A failed lookup returns an empty array, so callers cannot tell it apart from an empty
    // picture.
    return fData.Graphic(name, PictureRoot(), bytes) ? bytes : QByteArray();
}

QString TZORBaseLabel::DataValue(
    const QString& name, const QString& format, uint8_t fillType, const TZORRecord& record) const
{
    return fData.Value(name, format, fillType, record);
}

QByteArray TZORBaseLabel::DataGraphic(const QString& name, const TZORRecord& record, QString* why) const
{
    QByteArray bytes;
    return fData.Graphic(name, PictureRoot(), bytes, record, why) ? bytes : QByteArray();
}

void TZORBaseLabel::CheckPrintData()
{
    bool counted = false; // a bound counter makes the labels differ without a data set
    for (const auto& item : fItems) {
        // Preview elements and unbound ones (fill type 0) take no part in the check or the counter
        // test.
        if (item->IsPreview() || item->FillType() == 0)
            continue;
        fData.CheckBinding(item->FillType(), item->FillName());
        counted = counted || TZORFillType(item->FillType()) == TZORFillType::Counter;
    }
    TZORPrintRun run;
    // A measure of zero or less still gives one row or column, so perSheet below is never zero.
    run.rows = std::clamp(fMeasure.GetNuHor(), 1, TZORPrintRun::MaxSide);
    run.columns = std::clamp(fMeasure.GetNuVer(), 1, TZORPrintRun::MaxSide);
    // A first position beyond the sheet starts on its last row or column.
    run.firstOffset = (std::clamp(fPrintInfo.GetFirstRow(), 1, run.rows) - 1) * run.columns
        + std::clamp(fPrintInfo.GetFirstCol(), 1, run.columns) - 1;
    run.labelCount = fData.StartRun(fPrintInfo.GetLabs(), fPrintInfo.GetRepetition());
    const int64_t perSheet = int64_t(run.rows) * run.columns;
    // Ceiling division over the empty cells plus the labels. Example: offset 9, 10 labels, 12 per
    // sheet: (9+10+11)/12 = 2 sheets. The 64-bit product keeps rows*columns from overflowing.
    run.sheetCount = run.labelCount == 0 ? 0 : (run.firstOffset + run.labelCount + perSheet - 1) / perSheet;
    run.dataRun = counted || fData.RunDataset() != nullptr;
    fPrintRun = run;
    // Prompts run after fPrintRun is set, so an answer cannot change the run's counts.
    if (fData.HasListPrompts())
        GetListValues();
    if (fData.HasAskPrompts())
        GetAskValues();
}

void TZORBaseLabel::GetListValues()
{
    // Without a prompter the loop stops at once. The list is edited as a copy, and its value is
    // written back only when it asks and the chooser confirms, so a cancel leaves it unchanged.
    for (int32_t i = 1; fPrompter && i <= fData.GetNumListVal(); ++i) {
        TZRValList* list = fData.GetListVal(i);
        TZRValList asked = *list;
        if (list->GetAsk() && fPrompter->ChooseFromList(asked))
            list->SetValue(asked.GetValue());
    }
}

void TZORBaseLabel::GetAskValues()
{
    for (int32_t i = 1; fPrompter && i <= fData.GetNumQuestions(); ++i) {
        TZRAskField* question = fData.GetAskField(i);
        TZRAskField asked = *question;
        // Only answer types up to DateTime are put to the prompter; the others keep their current
        // answer.
        if (question->GetAsk() && question->GetAnsType() <= TZORAnsType::DateTime && fPrompter->Answer(asked))
            question->TakeAnswer(asked);
    }
}

void TZORBaseLabel::NextData()
{
    fData.Next();
}

std::vector<TZORRecord> TZORBaseLabel::SheetRecords(int64_t sheet, TZORData::TPageReader& reader) const
{
    std::vector<int64_t> labels;
    // Cells go row by row, left to right, so the reader gets rows*columns label positions in sheet
    // order.
    for (int32_t row = 1; row <= fPrintRun.rows; ++row)
        for (int32_t column = 1; column <= fPrintRun.columns; ++column)
            labels.push_back(fPrintRun.LabelAt(sheet, row, column));
    return reader.Read(labels);
}

void TZORBaseLabel::GoToPage(int64_t page, bool aSetCounters)
{
    // With no labels there is no sheet to go to, and the clamp below would have an empty range.
    if (fPrintRun.sheetCount < 1)
        return;
    // Example: with 2 sheets, page 0 becomes 1 and page 99 becomes 2. Without aSetCounters the
    // call changes nothing.
    page = std::clamp<int64_t>(page, 1, fPrintRun.sheetCount);
    if (aSetCounters) {
        const int64_t first = fPrintRun.FirstLabelOf(page);
        fPrintRun.sheetCounter = page;
        fPrintRun.labelCounter = first + 1;
        fData.GoToLabel(first);
    }
}
