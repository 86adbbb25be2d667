/*
 * Supplies the font families for combo boxes and shows a chosen name in them, asking the label's
 * host first and falling back to the system's installed families.
 */
#include "Zor.FontList.h"

#include "rtl/Zor.Label.h"

#include <QComboBox>
#include <QFont>
#include <QFontDatabase>

QStringList zor::FontNames(const TZORBaseLabel* label, QObject* sender, const QString& keep)
{
    QStringList names;
    // An empty list from the host counts as none, so the installed families are used.
    if (!label || !label->GetFontList(sender, names) || names.isEmpty())
        names = QFontDatabase::families();
    if (!keep.isEmpty() && !names.contains(keep))
        names.prepend(keep);
    return names;
}

void zor::ShowFontName(QComboBox& box, const QString& name)
{
    if (name.isEmpty()) {
        box.setCurrentIndex(-1);
        return;
    }
    int index = box.findText(name, Qt::MatchExactly);
    if (index < 0) {
        index = 0;
        box.insertItem(index, name);
        QFont missing = box.font();
        missing.setItalic(true);
        box.setItemData(index, missing, Qt::FontRole);
    }
    box.setCurrentIndex(index);
}
