/*
 * Keeps each non-empty message once: a set for lookup, a list for order.
 */
#include "Zor.ToldOnce.h"

namespace zor {

bool TToldOnce::Add(const QString& message)
{
    if (message.isEmpty() || fKept.contains(message))
        return false;
    fKept.insert(message);
    fMessages << message;
    return true;
}

} // namespace zor
