/*
 * Joins base URL and path with a single slash between them and appends the encoded query.
 */
#include "core/network/api_url.h"

#include <QStringList>

namespace orvo {

namespace {
QString encode(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
} // namespace

QUrl apiUrl(const QString &baseUrl, const QString &path, const QueryItems &query)
{
    QString address = baseUrl;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    if (!path.startsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    address += path;
    QUrl url(address);
    if (query.isEmpty())
        return url;

    QStringList pairs;
    for (const auto &[key, item] : query) {
        // An empty list adds no pair.
        const QVariantList values =
            item.typeId() == QMetaType::QVariantList ? item.toList() : QVariantList{item};
        for (const QVariant &value : values)
            pairs.append(encode(key) + QLatin1Char('=') + encode(value.toString()));
    }
    // A query already in the path stays in front: "/a?x=1" with y=2 becomes "x=1&y=2".
    QString existing = url.query(QUrl::FullyEncoded);
    if (!existing.isEmpty())
        pairs.prepend(existing);
    // The pairs are already encoded; a "+" stays "%2B".
    url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

} // namespace orvo
