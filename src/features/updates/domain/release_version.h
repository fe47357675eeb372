#pragma once

#include <QString>

namespace orvo {

// Compares the numbers of two versions ("1.2.3+4"); text that is not a
// number counts as 0, so garbage is never newer than a real version.
bool isVersionGreater(const QString &latest, const QString &current);
// Only letters, digits, ".", "+" and "-": the version becomes a file name.
bool isSafeVersion(const QString &version);

} // namespace orvo
