#pragma once

#include "Zor.Error.h"
#include "Zor.Fields.h"
#include "Zor.Types.h"
#include "rtl/Zor.RtlExport.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace zor {

class TBinaryReader;
class TBinaryWriter;
class TJsonObject;

} // namespace zor
class TZORBaseDraw;
class TZORBaseLabel;
class TZORLayer;

// The values of a label that its elements lay out from beside their own: the drawing scale, the
// label's height (how far a growing element may run) and the size of line ends.
struct QUINDLE_RTL_EXPORT TZORLayoutInputs {
    int32_t DrawScale = 1;
    int64_t LabelHeight = 0;
    float TermSize = 0.0f;
    bool operator==(const TZORLayoutInputs&) const = default;
};

// Element option bits: what the element takes part in. Mirrors the layer's first four options.
enum TZORItemOption : uint16_t {
    ioView = 0x0001,
    ioPrint = 0x0002,
    ioSelect = 0x0004,
    ioExport = 0x0008,
    ioDefault = ioView | ioPrint | ioSelect | ioExport,
};

// One element of a label: its points in micrometres, colour, pen, line type, layer, options and
// data binding. Each element kind derives its model class from this one (or from TZOR2DItem), and
// a renderer class of the runtime library derives from that and adds the drawing.
// The label owns its items; an item knows its label but never enters it by itself.
class QUINDLE_RTL_EXPORT TZORBaseItem {
public:
    // The largest coordinate a file may give, in micrometres either way (1000 km): far beyond
    // any label, and far enough from the 64-bit limits that sums of coordinates never overflow.
    static constexpr int64_t MaxCoordinate = 1'000'000'000'000;
    static constexpr int32_t MaxPoints = 1 << 20; // the points SetBase may add to a run
    // A coordinate a host or an edit gives, kept where a file may have it.
    static constexpr int64_t KeptCoordinate(int64_t v)
    {
        return v < -MaxCoordinate ? -MaxCoordinate : v > MaxCoordinate ? MaxCoordinate : v;
    }

    TZORBaseItem(TZORBaseLabel* aOwner, bool aPreview);
    virtual ~TZORBaseItem();
    TZORBaseItem(const TZORBaseItem&) = delete;
    TZORBaseItem& operator=(const TZORBaseItem&) = delete;

    // The element's place in its label, 1-based; 0 for one not in a label.
    int32_t Number() const;
    // The element as a message names it: its place (number, or Number() when 0), its kind and
    // its name: `3 (Rectangle "Frame")`.
    QString Described(int32_t number = 0) const;
    // An error about the element: "Element 3 (Rectangle): " and the message.
    EZORError ItemError(const QString& message, int32_t number = 0) const;

    // The element type code (1 to 29) that leads its record and names its kind in JSON.
    virtual TZORItemType TypeCode() const = 0;
    // The kind as messages name it: "Rectangle".
    virtual QString KindName() const;
    // The declarative fields of this kind, in record order.
    virtual const TZORFields<TZORBaseItem>& GetFields() const;

    // --- Virtual operations, in the order every kind shares ---
    virtual int64_t GetRefX(int32_t index) const;
    virtual int64_t GetRefY(int32_t index) const;
    // The places a link may join, 1-based: the reference points unless a kind offers its own.
    virtual int32_t GetAnchorsCount() const { return GetPointsCount(); }
    virtual TZORPto GetAnchor(int32_t index) const;
    // The place at `along` (0 to 1) of the side that anchor `index` lies on, from its left or top
    // end, so that several links may join one side apart; 0.5 is the anchor. A kind whose
    // anchors are points answers the anchor.
    virtual TZORPto GetAnchorAlong(int32_t index, float along) const;
    // True when (x, y) lies within tol micrometres of what the element draws: its strokes, or
    // the area it shows (zor::ItemShape), never merely its bounding box.
    virtual bool Pick(int64_t x, int64_t y, int32_t tol, bool aSelected) const;
    // True when the element lies inside r (whole, or, with aCross, when what it draws meets r).
    virtual bool SearchRect(const TZORRect& r, bool aCross) const;
    virtual zor::TJsonObject WriteJson() const;
    virtual bool GetIsData() const;
    // Widens the extent (minX, maxX, minY, maxY) to take in what the element draws.
    virtual void CheckFit(int64_t& minX, int64_t& maxX, int64_t& minY, int64_t& maxY);
    virtual void ReadJson(int32_t version, const zor::TJsonObject& o);
    virtual void UpdateBounds();
    virtual void UpdatePoints();
    virtual void RotateLeft();
    virtual void RotateRight();
    virtual void FillData(bool aPreview);
    virtual void WriteData(zor::TBinaryWriter& w) const;
    virtual void ReadData(int32_t version, zor::TBinaryReader& r, TZORReadType readType);
    // Drawing reads the element and its label only: one label may be drawn from several threads
    // at once, each with a context of its own. What a pass needs beyond the model (the record,
    // layouts of data values, the messages it tells) comes and goes through the context.
    virtual void Draw(TZORBaseDraw& D) const = 0;
    virtual void Print(TZORBaseDraw& D) const = 0;
    virtual void CalcValues(int16_t aFlag);
    virtual int32_t NumPoints() const;
    virtual TZORPto CenterPoint() const;
    virtual void InsertPoint(int64_t x, int64_t y, int32_t index);
    virtual void Move(double dx, double dy);

    // The number of points the kind is made of; 0 for a run of any length.
    virtual int32_t FixedPoints() const { return 0; }
    // Runs once a record read from a file or the copy buffer is complete, before the element
    // enters its label: checks the kind's points, brings values into the ranges the setters keep
    // and makes derived points anew. Overrides put their own values right, then run their base's.
    virtual void AfterRead();
    // Derived points and the bounds, after the points were set one by one.
    void Update();

    // --- Derived layout ---
    // What an element derives from its values (measured boxes, line breaks, captions, codes) is
    // kept by CalcValues. A change of any value puts it out of date: every setter calls
    // Invalidate, and so may a host that changed the element by other means. The label brings
    // its elements up to date (TZORBaseLabel::UpdateLayouts) before it tells its views of a
    // change, and before it is painted, printed or exported, so that no caller has to run
    // CalcValues.
    void Invalidate();
    // Out of date: changed, or laid out for other values of its label, since CalcValues ran.
    bool IsLayoutDue() const;
    // Runs CalcValues(0) when the layout is out of date, or always with aForce. What CalcValues
    // sets on its way (derived points, measures) puts nothing out of date.
    void UpdateLayout(bool aForce = false);

    // --- Dispatch used by every paint and print path ---
    // They draw the layout the element keeps: the label's views and its print and export bring
    // it up to date first (a host that draws elements itself calls TZORBaseLabel::UpdateLayouts).
    void DrawElement(TZORBaseDraw& D) const { Draw(D); }
    void PrintElement(TZORBaseDraw& D) const { Print(D); }
    // The element's record: its type code as a 32-bit integer, then its data.
    void Write(zor::TBinaryWriter& w) const;

    // --- Points, 1-based ---
    const TZORPto& GetPoint(int32_t i) const;
    int32_t GetPointsCount() const { return int32_t(fPoints.size()); }
    void AssignPoints(std::span<const TZORPto> points);
    // Puts point i (adding points up to it). A kind of a fixed number of points keeps its rules
    // at once, as reading does (a box in order, a circle square, an arc through its points); a
    // run's rules wait for Update.
    void SetBase(int32_t i, int64_t x, int64_t y);
    const TZORRect& GetBounds() const { return fBounds; }

    // --- State ---
    TZORBaseLabel* GetOwner() const { return fOwner; }
    // The layer, by its 1-based position in the label (kept as a position so that a layer
    // list read from a file, or restored after a failed read, needs no pointer fix-up).
    int32_t GetLayerIndex() const { return fLayer; }
    void SetLayerIndex(int32_t i) { fLayer = i; }
    TZORLayer* GetLayer() const;
    int32_t GetID() const { return fID; }
    void SetID(int32_t id) { fID = id; }
    // A name the host gives (an imported diagram node keeps its identifier here), by which
    // TZORBaseLabel::SearchItem finds the element; empty for none. It draws nothing.
    const QString& GetName() const { return fName; }
    void SetName(const QString& name) { fName = name; }
    uint16_t GetOptions() const { return fOptions; }
    void SetOptions(uint16_t options) { fOptions = options; }
    bool HasOption(TZORItemOption o) const { return (fOptions & o) == o; }
    TZORItemState GetItemState() const { return fItemState; }
    void SetItemState(TZORItemState s) { fItemState = s; }
    bool IsPreview() const { return fPreview; }
    // A sheet copy's label position on the sheet (column and row, from 1); 0 for any other
    // element. Never stored.
    void PreviewPos(int16_t column, int16_t row)
    {
        fPreviewColumn = column;
        fPreviewRow = row;
    }
    int16_t GetPreviewColumn() const { return fPreviewColumn; }
    int16_t GetPreviewRow() const { return fPreviewRow; }

    zor::TAlphaColor GetColor() const { return fColor; }
    void SetColor(zor::TAlphaColor c)
    {
        fColor = c;
        Invalidate();
    }
    float GetPenWidth() const { return fPenWidth; }
    // Millimetres, 0 or more; a value that is not a finite number keeps the width.
    void SetPenWidth(float w);
    TZORineType GetLineType() const { return fLineType; }
    void SetLineType(TZORineType t)
    {
        fLineType = t;
        Invalidate();
    }

    // Data binding: a fill type other than 0 takes the value of field FillName of the current
    // data record, formatted by Format.
    uint8_t FillType() const { return fFillType; }
    const QString& FillName() const { return fFillName; }
    const QString& GetFormat() const { return fFormat; }
    void SetFillType(uint8_t t)
    {
        fFillType = t;
        Invalidate();
    }
    void SetFillName(const QString& n)
    {
        fFillName = n;
        Invalidate();
    }
    void SetFormat(const QString& f)
    {
        fFormat = f;
        Invalidate();
    }
    // The label's drawing scale (at least 1; 1 without a label).
    int32_t DrawScale() const;

protected:
    // On aLayer (none: the label gives the active layer when the element enters it), with
    // nPoints points at the origin.
    TZORBaseItem(TZORBaseLabel* aOwner, TZORLayer* aLayer, int32_t nPoints, bool aPreview);

    // The label's length unit (millimetres without a label).
    TZORUnits Units() const;
    // A base-unit length in the label's unit, and back.
    float ToUnits(int64_t base) const;
    int64_t FromUnits(float v) const;

    // The fields every kind shares; a kind's table starts with them.
    static const TZORFields<TZORBaseItem>& BaseFields();
    void SetPointsCount(int32_t n);
    EZORError NoPoint(int32_t i) const;
    EZORError TooFewPoints() const;

    TZORBaseLabel* fOwner;
    int32_t fLayer = 0; // 0: not yet on a layer
    int32_t fID = 0;
    uint16_t fOptions = ioDefault;
    TZORItemState fItemState {};
    bool fPreview;
    int16_t fPreviewColumn = 0;
    int16_t fPreviewRow = 0;
    zor::TAlphaColor fColor = zor::claBlack;
    float fPenWidth = 0.2f;
    TZORineType fLineType {};
    uint8_t fFillType = 0;
    QString fFillName;
    QString fFormat;
    QString fName;
    std::vector<TZORPto> fPoints;
    TZORRect fBounds;

private:
    TZORLayoutInputs LayoutInputs() const;

    bool fLayoutDue = true; // made or changed since CalcValues last ran
    bool fLayingOut = false; // CalcValues runs
    TZORLayoutInputs fLaidOutWith; // the label's values the layout was made from
};

// A figure that can be filled: fill flag and fill colour; the fill's opacity is the colour's alpha.
class QUINDLE_RTL_EXPORT TZOR2DItem : public TZORBaseItem {
public:
    using TZORBaseItem::TZORBaseItem;
    const TZORFields<TZORBaseItem>& GetFields() const override;

    bool GetFilled() const { return fFilled; }
    void SetFilled(bool f)
    {
        fFilled = f;
        Invalidate();
    }
    zor::TAlphaColor GetBackColor() const { return fBackColor; }
    void SetBackColor(zor::TAlphaColor c)
    {
        fBackColor = c;
        Invalidate();
    }
    uint8_t Alpha() const;

protected:
    static const TZORFields<TZORBaseItem>& FigureFields();

    bool fFilled = false;
    zor::TAlphaColor fBackColor = zor::claWhite;
};
