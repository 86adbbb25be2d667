#pragma once

#include <QString>

// The host's own label, in a header of the same name as one of the library's: the library's
// headers never find this one in its place.
struct HostLabel {
    QString caption;
};
