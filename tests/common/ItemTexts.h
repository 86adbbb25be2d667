#pragma once

#include "rtl/Zor.Json.h"

#include <QStringList>

namespace zor::test {

// The element objects of a label document ("Items"), each as compact JSON text: what a save
// writes of each element, member order included.
inline QStringList ItemTexts(const TJsonObject& document)
{
    QStringList texts;
    const TJsonArray items = document.A("Items");
    for (int i = 0; i < items.Count(); ++i)
        texts << items.O(i).ToJSON();
    return texts;
}

} // namespace zor::test
