#include "Zor.Label.h"
#include "Zor.Stream.h"

#include <QDir>

#include <utility>

using zor::TBinaryReader;
using zor::TBinaryWriter;

// --- Steps ---

void TZORBaseLabel::BeginUndoStep(const QString& run)
{
    if (fUndoStepCount++ > 0)
        return;
    TZORUndoState now = UndoState();
    // What changed since the last step without a step of its own goes back on its own.
    if (fUndo.Push(fUndo.Current(), now))
        FireUndoRedo();
    fUndoBefore = std::move(now);
    fUndoBeforeModified = fModified;
    fUndoRun = run;
}

void TZORBaseLabel::EndUndoStep()
{
    if (fUndoStepCount == 0 || --fUndoStepCount > 0)
        return;
    const QString run = std::exchange(fUndoRun, {});
    // A load inside the step has emptied the history and taken the step's beginning with it.
    if (!fUndoBefore)
        return;
    TZORUndoState before = std::move(*fUndoBefore);
    fUndoBefore.reset();
    if (fUndo.Push(std::move(before), UndoState(), run))
        FireUndoRedo();
}

void TZORBaseLabel::AbandonUndoStep() noexcept
{
    if (fUndoStepCount == 0 || --fUndoStepCount > 0 || fTransactions > 0)
        return;
    fUndoRun.clear();
    if (!fUndoBefore)
        return;
    const TZORUndoState before = std::move(*fUndoBefore);
    fUndoBefore.reset();
    RollBack(before, fUndoBeforeModified);
}

void TZORBaseLabel::RollBack(const TZORUndoState& state, bool modified) noexcept
{
    try {
        const TZORUndoState now = UndoState();
        if (now.bytes != state.bytes) {
            PutUndoState(state);
        } else if (now.selection != state.selection) {
            // Only the selection differs: the elements are those of the state.
            Clear({ TZORClear::Selection }, true);
            for (int32_t id : state.selection)
                Select(SearchItem(id), true);
        }
        fModified = modified;
    } catch (...) {
        // The label stays as the failed step left it: the step's own error tells the caller,
        // and reading back a state the label wrote fails only where memory runs out.
    }
}

void TZORBaseLabel::EndUndoRun()
{
    fUndo.Seal();
}

void TZORBaseLabel::RecordLoose()
{
    RecordLoose(UndoState());
}

void TZORBaseLabel::RecordLoose(const TZORUndoState& now)
{
    if (fUndo.Push(fUndo.Current(), now))
        FireUndoRedo();
}

void TZORBaseLabel::ClearUndo()
{
    fUndoBefore.reset();
    fUndo.Reset(UndoState());
    FireUndoRedo();
}

void TZORBaseLabel::SetModified(bool m)
{
    const bool was = fModified;
    fModified = m;
    if (m)
        return;
    // The saved state is the label as it is, with what changed since the last step; a label
    // that was not modified has nothing of that kind (a snapshot or a fresh read costs no step).
    if (was && fUndoStepCount == 0)
        RecordLoose();
    MarkSaved();
}

void TZORBaseLabel::MarkSaved()
{
    fModified = false;
    fUndo.MarkSaved();
}

// --- Undo and redo ---

bool TZORBaseLabel::Undo()
{
    return PutStep(true);
}

bool TZORBaseLabel::Redo()
{
    return PutStep(false);
}

bool TZORBaseLabel::PutStep(bool back)
{
    if (UndoBusy())
        return false;
    const TZORUndo history = fUndo;
    // A change since the last step is an edit of its own: it is undone first, and it drops what
    // could be redone.
    RecordLoose();
    const TZORUndoState* state = back ? fUndo.Undo() : fUndo.Redo();
    if (!state) {
        fUndo = history;
        FireUndoRedo();
        return false;
    }
    try {
        PutUndoState(*state);
    } catch (...) {
        fUndo = history;
        FireUndoRedo();
        throw;
    }
    // The history holds the state as the label now holds it: a state of the label before it
    // moved comes back moved, and one that reads back otherwise than it was recorded (a host's
    // kind whose reader puts its values in order) comes back as read. Otherwise the next step
    // would take the difference for an edit, and undo would go on undoing it for ever.
    fUndo.Settle(UndoState());
    fModified = !fUndo.AtSaved();
    FireUndoRedo();
    return true;
}

void TZORBaseLabel::FireUndoRedo()
{
    const std::pair<bool, bool> now { CanUndo(), CanRedo() };
    if (now == fUndoRedoTold)
        return;
    fUndoRedoTold = now;
    if (OnUndoRedoEvent)
        OnUndoRedoEvent(*this, now.first, now.second);
}

// --- States ---

TZORUndoState TZORBaseLabel::UndoState() const
{
    TZORUndoState state;
    {
        TBinaryWriter w(&state.bytes);
        WriteLabel(w);
    }
    state.selection.reserve(fSelection.size());
    for (const TZORBaseItem* item : fSelection)
        state.selection.push_back(item->GetID());
    state.currentSymbol = fCurrentSymbol;
    state.nextID = fNextID;
    if (!fData.GetSaveJson())
        state.json = fData.GetJson();
    state.folder = GetFolder();
    return state;
}

void TZORBaseLabel::PutUndoState(const TZORUndoState& state)
{
    // The state is read into the label with its elements and symbols set aside, which come back
    // when the read fails; the views learn the label anew once, as after a load, and no step is
    // taken of the way back.
    TKept kept = Keep();
    auto items = std::exchange(fItems, {});
    auto byID = std::exchange(fByID, {});
    auto selection = std::exchange(fSelection, {});
    auto symbols = std::exchange(fSymbols, {});
    BeginUpdate(false);
    try {
        // While it is read, the state's names count from the folder it was taken in, as a
        // picture an image embeds as it is read does; then they move to the label's folder.
        const QString file = std::exchange(fFileName,
            state.folder.isEmpty() ? QString() : QDir(state.folder).filePath(QStringLiteral("label")));
        TBinaryReader r(state.bytes);
        ReadLabel(r, TZORStreamForm::Own);
        if (!state.json.isEmpty())
            fData.SetJson(state.json);
        const QString from = BaseFolder();
        fFileName = file;
        RebaseNames(from, BaseFolder());
    } catch (...) {
        fSelection = std::move(selection);
        fItems = std::move(items);
        fByID = std::move(byID);
        fSymbols = std::move(symbols);
        PutBack(std::move(kept));
        throw;
    }
    // The elements set aside leave the selection, so that a host that follows it hears of them.
    fSelection = std::move(selection);
    UnSelectAll();
    fCurrentSymbol = state.currentSymbol;
    fNextID = state.nextID;
    for (int32_t id : state.selection)
        Select(SearchItem(id), true);
    fModified = true;
    fPending[TZRChange::Settings]
        = { fMeasure.GetSize(TZORSizeKind::PaperWidth), fMeasure.GetSize(TZORSizeKind::PaperHeight) };
    fPending.try_emplace(TZRChange::Units);
    fPending.try_emplace(TZRChange::Redraw);
    fPending.try_emplace(TZRChange::Selection);
    EndUpdate();
}
