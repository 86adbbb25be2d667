#pragma once

#include "dialogs/Zor.WidgetsExport.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Observer.h"
#include "rtl/Zor.Props.h"

#include <QColor>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QScrollBar;
class TZORLabelVCL;
class TZORListDelegate;

// The property inspector: the selected elements' properties as rows of typed slots, beside a
// label editor. The rows come from the label (zor::InspectorRows); every edit goes back through
// the label's UpdateProp at once, what is typed into one slot making one undo step, and the row
// shows the value the label accepted.
class QUINDLE_WIDGETS_EXPORT TZORBaseInspector : public QWidget, public IZRObserver {
    Q_OBJECT

public:
    // Scroll requests, as a scroll bar sends them.
    enum class TScroll : uint8_t { LineUp, LineDown, PageUp, PageDown, Thumb };
    // Option bits: 0 lets EditProperty open a property's editor, 1 lets the wheel scroll,
    // 2 adds the map button to image-path slots.
    static constexpr uint8_t OptEditProperty = 1, OptWheel = 2, OptMapButton = 4;
    // The row groups a host may keep (InspectPropBase, 22 bits; InspectProp, 18 bits), all but
    // members 1 and 11 of InspectProp at first. Member 7 of InspectPropBase lets the point rows
    // be asked for.
    static constexpr uint32_t AllPropBase = 0x3FFFFF, FirstProp = 0x3F7FD;
    static constexpr uint32_t PropBasePoints = 1u << 7;
    static constexpr int DesignWidth = 240;

    // The size a new inspector asks for (in Designer, the size it is dropped at).
    static constexpr QSize DefaultSize { DesignWidth, 400 };

    explicit TZORBaseInspector(QWidget* parent = nullptr);
    ~TZORBaseInspector() override;
    QSize sizeHint() const override { return DefaultSize; }

    TZORLabelVCL* GetLabel() const { return fBaseLab; }
    void SetLabel(TZORLabelVCL* label);
    uint8_t GetOptions() const { return fOptions; }
    void SetOptions(uint8_t o);
    uint32_t GetInspectPropBase() const { return fInsTypesBase; }
    // Without member 7 the point rows shown go.
    void SetInspectPropBase(uint32_t s);
    uint32_t GetInspectProp() const { return fInsTypes; }
    void SetInspectProp(uint32_t s) { fInsTypes = s & 0x3FFFF; }
    // Takes the other inspector's options, row groups and colours, all but its back colour, and
    // repaints.
    void Assign(const TZORBaseInspector& source);

    // The colours the rows are painted in. A host that sets one here repaints (update()); the
    // published properties of TZORInspector repaint by themselves.
    QColor BackColor, TitleColor, ValueColor, EditColor, SelColor, SelTextColor, SelButColor, ArrowColor,
        ButColor, ButPresColor, CapButColor, CapButPresColor, CheckBorder, CheckLine;
    // Stores one of the colours above and repaints when it changed.
    void SetColour(QColor& colour, const QColor& value);

    // --- Observer ---
    void UpdateCtrl(TZRChange change, const TZRChangeValue& value) override;
    TZRObserverKind TypeDest() const override { return TZRObserverKind::Inspector; }

    // --- Rows ---
    const zor::TJsonArray& Rows() const { return fJsonA; }
    int RowCount() const { return fNumRows; }
    int VisibleRows() const { return fVisibleRows; }
    int TopIndex() const { return fTopIndex; }
    bool ScrollBarShown() const;
    void FillInspector(bool reset);
    // A scroll request; Thumb moves the top row to pos.
    void VScroll(TScroll code, int pos = 0);
    // The value cell of a slot of a shown row, in widget pixels; empty when the row is not shown.
    QRect ValueCell(int row, int slot) const;
    // Repaints a slot of a shown row: its value cell, not its title, or its whole row for a slot
    // with buttons beside the cell. Row -1 stands for every shown row, slot -1 for every slot of
    // the row with its title (the whole row). Nothing for a row not shown.
    void Draw(int row, int slot);
    const zor::TDataEdit& EditState() const { return fEdit; }
    // Opens the caret editor or list of a slot, or runs the slot's action (check box, dialogs).
    void Edit(int row, int slot);
    // A picture slot opens the picture chooser, or with `map` the map chooser of its "M" button.
    void PropEditor(int row, int slot, bool map = false);
    QComboBox* ComboList() const { return fComboList; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The style hook: a style given to the inspector reaches its scroll bar too (Qt hands a
    // widget's style to no child), and the rows are laid out again in its metrics.
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Rows and scrolling (Zor.Inspector.cpp).
    void Rebuild();
    void AppendPointRows();
    void UpdateScrollBars();
    void SetTopIndex(int top);
    void OpenPropertyEditor(uint8_t prop, int32_t pos);
    // The top of shown row `row` in pixels; -1 when it is above the top row or does not fit.
    int RowTop(int row) const;
    // The part of the value cell the caret editor covers: for an image path, the file name left
    // of its buttons.
    QRect EditCell(int row, int slot) const;
    // What Draw(row, slot) repaints of one row; empty when the row is not shown.
    QRegion SlotRegion(int row, int slot) const;
    zor::TJsonObject Row(int row) const { return fJsonA.O(row); }
    static QString K(const char* key, int slot);

    // Committing (Zor.Inspector.cpp): the value under `key` for the slot, as one UpdateProp; the
    // changes the label tells its views meanwhile reach the inspector after UpdateProp returns,
    // and then the reply's value goes into the row. Answers the reply.
    zor::TJsonObject Commit(int row, int slot, const char* key, int pos = -1, const QString& valueKey = {});
    void UpdateLinkedProp(const zor::TJsonObject& reply);
    static void CopyValue(
        zor::TJsonObject& to, const QString& toKey, const zor::TJsonObject& from, const char* key);
    void ResetValue();

    // Drawing (Zor.Inspector.Draw.cpp).
    void DrawRow(QPainter& p, const zor::TJsonObject& row, int top);
    void DrawValue(QPainter& p, const zor::TJsonObject& row, int slot, const QRectF& cell, int top);
    void DrawButton(QPainter& p, const QRectF& r, const QString& caption);
    // Button i (0-2) of alignment group `group` (0 horizontal, 1 vertical) of a row at top.
    QRectF AlignButton(const zor::TJsonObject& row, int slot, int top, int group, int i) const;
    // The width the rows use: the widget less the scroll bar when it is shown.
    int ClientWidth() const;
    // The left of the "..." button of a slot with buttons, or of an image path's map button.
    int ButtonLeft(bool map) const;
    // The right of an image path's file name, left of its buttons.
    int ImageTextRight() const;
    void DrawAlignButtons(QPainter& p, const zor::TJsonObject& row, int slot, int top);
    void DrawEditor(QPainter& p);
    QString ListText(int source, const zor::TJsonObject& row, int slot) const;

    // Caret editor (Zor.Inspector.Edit.cpp).
    // The editor edits the text the user sees: each keystroke sends the value the text reads, and
    // the text stays as typed while the label takes that value (else it shows what the label
    // took). A keystroke the label refuses leaves the editor as it was before it (`before`).
    void OpenCaretEditor(int row, int slot);
    void TypeChar(QChar c);
    // A digit into a number editor; false when it has no place (past the decimals the slot takes).
    bool TypeDigit(QChar c);
    void TypeSeparator();
    // The decimals the number editor's pattern writes.
    int EditDecimals() const;
    void RestoreEdit(const zor::TDataEdit& before);
    void Insert(const QString& text);
    void CommitText(const zor::TDataEdit& before);
    void CommitNumberText(const zor::TDataEdit& before);
    // Sends the editor's value; `typed`, the value the text reads, when the user typed it.
    void UpdateNumberProp(const zor::TDataEdit& before, std::optional<double> typed = std::nullopt);
    void IncValue();
    void DecValue();
    void StartSpin(bool up);
    void Backspace();
    void PasteFromClipBoard();
    bool KeyBarcodeValid(QChar c) const;
    bool KeyValid(QChar c) const;
    QString FormatValue(double v) const;
    void CloseEditor();
    // Opens the caret editor of the next (previous) text or number slot.
    void EditNext(bool forward);
    // The row of that slot; -1 when there is none.
    int NextTypedRow(bool forward) const;

    // Mouse, lists and dialogs (Zor.Inspector.Mouse.cpp).
    bool HitSlot(QPoint pos, int& row, int& slot) const;
    void ClickAlign(int row, int slot, QPoint pos);
    // The button of an image path under x: the file button, the map button (with its option) or
    // none.
    enum class TImageButton : uint8_t { None, File, Map };
    TImageButton ImageButtonAt(int x) const;
    void OpenList(int row, int slot);
    void ListChosen(int index);
    void ListTextEntered();
    void ListTyped(const QString& text);
    // Hides the drop-down list; the next click on its slot opens it again with fresh entries.
    void CloseList();
    // Whether `to`, the widget taking the focus, is the list or its pop-up.
    bool HasListFocus(const QWidget* to) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ChooseColor(int row, int slot);
    void ChoosePicture(int row, int slot);
    void ChooseMap(int row, int slot);
    void EditMemo(int row, int slot);
    // Sends a slot's text; false when the label refused it.
    bool CommitText(int row, int slot, const QString& text);

    TZORLabelVCL* fBaseLab = nullptr;
    zor::TJsonArray fJsonA;
    zor::TJsonObject fJsonV;
    zor::TDataEdit fEdit;
    int fTopIndex = 0;
    int fNumRows = 0;
    int fVisibleRows = 0;
    int fLeftGap = 11;
    int fRightGap = 4;
    int fDPIX = 96;
    int fDPIY = 96;
    double fSize24 = 10;
    // How many times the point rows were asked for: since the selection changed, on this label,
    // with member 7 of InspectPropBase.
    int fPointRows = 0;
    bool fSettingScroll = false;
    // While a commit runs, the changes told to the inspector wait here (rows are never rebuilt
    // under the commit); null outside a commit.
    std::vector<std::pair<TZRChange, TZRChangeValue>>* fToldAfter = nullptr;
    // While the changes a commit made are taken in: the list that made them stays open.
    bool fOwnChange = false;
    uint8_t fOptions = OptEditProperty | OptWheel;
    uint32_t fInsTypesBase = AllPropBase;
    uint32_t fInsTypes = FirstProp;
    QScrollBar* fScroll = nullptr;
    QComboBox* fComboList = nullptr;
    TZORListDelegate* fListDelegate = nullptr;
    int fListRow = -1, fListSlot = -1, fListSource = -1;
    QTimer fTimer;
    bool fTimerUp = true;
};

// The inspector with its settings as properties: the row groups, the options and the colours
// (setting a colour repaints).
class QUINDLE_WIDGETS_EXPORT TZORInspector : public TZORBaseInspector {
    Q_OBJECT
    Q_PROPERTY(uint InspectPropBase READ GetInspectPropBase WRITE SetInspectPropBase)
    Q_PROPERTY(uint InspectProp READ GetInspectProp WRITE SetInspectProp)
    Q_PROPERTY(uint Options READ GetOptionsValue WRITE SetOptionsValue)
    Q_PROPERTY(TZORLabelVCL* Quindle READ GetLabel WRITE SetLabel DESIGNABLE false)
    Q_PROPERTY(QColor BackColor READ GetBackColor WRITE SetBackColor)
    Q_PROPERTY(QColor TitleColor READ GetTitleColor WRITE SetTitleColor)
    Q_PROPERTY(QColor ValueColor READ GetValueColor WRITE SetValueColor)
    Q_PROPERTY(QColor EditColor READ GetEditColor WRITE SetEditColor)
    Q_PROPERTY(QColor SelColor READ GetSelColor WRITE SetSelColor)
    Q_PROPERTY(QColor SelButColor READ GetSelButColor WRITE SetSelButColor)
    Q_PROPERTY(QColor ArrowColor READ GetArrowColor WRITE SetArrowColor)

public:
    explicit TZORInspector(QWidget* parent = nullptr);

private:
    uint GetOptionsValue() const { return GetOptions(); }
    void SetOptionsValue(uint o) { SetOptions(uint8_t(o & 7)); }
    QColor GetBackColor() const { return BackColor; }
    void SetBackColor(const QColor& c) { SetColour(BackColor, c); }
    QColor GetTitleColor() const { return TitleColor; }
    void SetTitleColor(const QColor& c) { SetColour(TitleColor, c); }
    QColor GetValueColor() const { return ValueColor; }
    void SetValueColor(const QColor& c) { SetColour(ValueColor, c); }
    QColor GetEditColor() const { return EditColor; }
    void SetEditColor(const QColor& c) { SetColour(EditColor, c); }
    QColor GetSelColor() const { return SelColor; }
    void SetSelColor(const QColor& c) { SetColour(SelColor, c); }
    QColor GetSelButColor() const { return SelButColor; }
    void SetSelButColor(const QColor& c) { SetColour(SelButColor, c); }
    QColor GetArrowColor() const { return ArrowColor; }
    void SetArrowColor(const QColor& c) { SetColour(ArrowColor, c); }
};
