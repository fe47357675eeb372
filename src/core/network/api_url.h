#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <utility>

namespace orvo {

// Query items in the order they go on the wire.
using QueryItems = QList<std::pair<QString, QVariant>>;

// The address of a backend path under a base URL ("http://host:port" or with
// a path prefix; a trailing slash is tolerated). Query values are encoded
// completely, so "+", "&" and "=" inside a value reach the server as typed.
// A list value repeats its key once per item.
QUrl apiUrl(const QString &baseUrl, const QString &path, const QueryItems &query = {});

} // namespace orvo
