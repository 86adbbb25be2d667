#pragma once

#include "Zor.Item.h"
#include "Zor.Json.h"
#include "rtl/Zor.RtlExport.h"

#include <QString>

#include <cstdint>

class TZORBaseLabel;

// An element of a kind this version does not know: a JSON label's element whose "Type" names no
// kind the label builds (a file of a later version, or one a host extended). Its object is kept
// as the file gave it, member order included, and a save in the JSON form writes it back in its
// place. It draws, prints and picks nothing and takes part in no edit: its options are none, so
// the editor, print, export, snapping and links pass it by, and the label does not select it.
// Its ID (the object's "ID") stays taken, so that no new element takes it.
//
// The label's own stream (its undo states and the snapshots print and export draw) carries it
// as a record of type code TZORItemType::Unknown with the object as JSON text; the binary file
// form, whose records carry no length, has no place for it (zor::CheckBinaryForm).
class QUINDLE_RTL_EXPORT TZORUnknownItem : public TZORBaseItem {
public:
    explicit TZORUnknownItem(TZORBaseLabel* aOwner);

    TZORItemType TypeCode() const override { return TZORItemType::Unknown; }
    // None: what the fields of its kind are, this version does not know.
    const TZORFields<TZORBaseItem>& GetFields() const override;
    // "Type 30", by the object's "Type".
    QString KindName() const override;
    // The object's "Type" as the file gave it.
    int64_t StatedType() const { return fStatedType; }

    // The object as it was read. When it names one of the label's layers and the element has
    // moved to another since (a layer deleted or exchanged), "Layer" gives the one it lies on.
    zor::TJsonObject WriteJson() const override;
    // Keeps the object; its "ID" and its "Layer", when whole numbers, place it in the label.
    void ReadJson(int32_t version, const zor::TJsonObject& o) override;
    // The record of the label's own stream: ID, layer, the layer the object names (0 for none)
    // and the object as JSON text.
    void WriteData(zor::TBinaryWriter& w) const override;
    void ReadData(int32_t version, zor::TBinaryReader& r, TZORReadType readType) override;

    bool Pick(int64_t, int64_t, int32_t, bool) const override { return false; }
    bool SearchRect(const TZORRect&, bool) const override { return false; }
    void Draw(TZORBaseDraw&) const override { }
    void Print(TZORBaseDraw&) const override { }
    void Move(double, double) override { }
    void RotateLeft() override { }
    void RotateRight() override { }
    void InsertPoint(int64_t, int64_t, int32_t) override { }

private:
    // Takes a copy of the object and its "Type".
    void Keep(const zor::TJsonObject& o);

    zor::TJsonObject fObject;
    int64_t fStatedType = 0;
    // The layer the object names, when it named one of the label's as it was read; 0 for none.
    int32_t fObjectLayer = 0;
};

namespace zor {

// What the host is told once a load has kept elements of kinds this version does not know, the
// elements from position `from` (1-based) on: "2 elements of kinds this version does not know
// (30, 99) are kept but not shown". Empty when there are none.
QUINDLE_RTL_EXPORT QString UnknownKindsMessage(const TZORBaseLabel& label, int32_t from = 1);

// What the host is told once a load of `document` into the label has left something of it out,
// by the reader of a kind or of the label's settings that does not know a member (a file of a
// later version): "This version does not know, and a save leaves out: "Measure.Foo", element 3
// "Shadow"". A member is left out when the label written again lacks it and no reader asked for
// it (`asked`, noted while the load read the document): a known member that a save leaves out
// because it holds its default is not named. `firstItem` is the label's element that the
// document's first one became (1 for a load into an empty label). Empty when nothing was left
// out.
QUINDLE_RTL_EXPORT QString LeftOutMessage(const TZORBaseLabel& label, const zor::TJsonObject& document,
    const zor::TJsonAsked& asked, int32_t firstItem = 1);

// Raises EZORError naming every element of a kind this version does not know (its place and its
// "Type"): the binary file form has no place for them, and a save must not drop them.
QUINDLE_RTL_EXPORT void CheckBinaryForm(const TZORBaseLabel& label);

} // namespace zor
