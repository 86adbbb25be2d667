#pragma once

#include "dialogs/Zor.WidgetsExport.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QObject;
class TZORBaseLabel;

// The font lists of the dialogs and the inspector: which families they offer, and how they show
// a name that is not among them. A list that edits a name never loses it: a family that is not
// installed (a label made on another machine) is offered as it stands, so that leaving the list
// without a choice keeps it.
namespace zor {

// The families a label's font list offers: those of the label's OnGetFontListEvent, asked with
// sender, when the host gives some, else the screen's. keep, when not empty and not among them,
// comes first.
QUINDLE_WIDGETS_EXPORT QStringList FontNames(
    const TZORBaseLabel* label, QObject* sender, const QString& keep = {});

// Selects the entry of name; a name the list lacks is put first, in italics (it is not
// installed, or not offered), and selected. An empty name selects nothing.
QUINDLE_WIDGETS_EXPORT void ShowFontName(QComboBox& box, const QString& name);

} // namespace zor
