#pragma once

#include "drawing/Zor.VclExport.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace zor {

// What a job tells its host (a picture or a code it cannot draw), each message once, in the order
// first told: an export, a print job and the command-line tool pass the list on, where a static
// element tells the same message on every label of a sheet. Threads that share one lock it.
class QUINDLE_VCL_EXPORT TToldOnce {
public:
    // Keeps a message not kept before; answers whether it is new. An empty message, which clears
    // an editor's status line, is never kept: a job has no status line to clear.
    bool Add(const QString& message);
    // The messages kept, in the order first told.
    const QStringList& Messages() const { return fMessages; }

private:
    QStringList fMessages;
    QSet<QString> fKept;
};

} // namespace zor
