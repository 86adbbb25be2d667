#pragma once

#include "rtl/Zor.Types.h"

#include <QString>

#include <ostream>

// Readable failures: how GoogleTest prints a text and a model point.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const TZORPto& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << ")";
}
