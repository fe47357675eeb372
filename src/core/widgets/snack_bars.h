#pragma once

#include <QString>

namespace orvo {

// Shows the plain (non-error) snack bar of the global host, for messages
// that outlive the page that raises them. Dropped when no host is attached.
void showSnackBar(const QString &message);

} // namespace orvo
