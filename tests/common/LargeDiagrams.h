#pragma once

#include <QDate>
#include <QString>

// Diagram texts whose drawings reach past the largest paper at 1:1, as ordinary users write
// them: at 10 mm a day the plan is 10.97 m long, the chain 18.04 m and the sequence 13.56 m.
namespace zor::test {

// A Mermaid flowchart of `nodes` steps in a chain.
inline QString Chain(int nodes)
{
    QString text = QStringLiteral("flowchart LR\n");
    for (int i = 0; i + 1 < nodes; ++i)
        text += QStringLiteral("n%1[Step %1] --> n%2[Step %2]\n").arg(i).arg(i + 1);
    return text;
}

// A Mermaid sequence diagram of `count` messages between two participants.
inline QString Messages(int count)
{
    QString text = QStringLiteral("sequenceDiagram\n");
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("Alice->>Bob: message %1\n").arg(i);
    return text;
}

// A Gantt text of twelve quarters from January 2024 to December 2026.
inline QString ThreeYearPlan()
{
    QString text = QStringLiteral("Vexlane:Gantt:Three years\n");
    const QString format = QStringLiteral("dd-MM-yyyy");
    for (int q = 0; q < 12; ++q) {
        const QDate start = QDate(2024, 1, 1).addMonths(3 * q);
        text += QStringLiteral("-> Q%1 Quarter %1 [StartDate:%2] [EndDate:%3]\n")
                    .arg(QString::number(q + 1), start.toString(format),
                        start.addMonths(3).addDays(-1).toString(format));
    }
    return text;
}

} // namespace zor::test
