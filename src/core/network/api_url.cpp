#include "core/network/api_url.h"

#include <QStringList>

namespace orvo {

namespace {
QString encode(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
} // namespace

QUrl apiUrl(const QString &baseUrl, const QString &path, const QVariantMap &query)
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
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        const QVariantList values = it.value().typeId() == QMetaType::QVariantList
                                        ? it.value().toList()
                                        : QVariantList{it.value()};
        for (const QVariant &value : values)
            pairs.append(encode(it.key()) + QLatin1Char('=') + encode(value.toString()));
    }
    QString existing = url.query(QUrl::FullyEncoded);
    if (!existing.isEmpty())
        pairs.prepend(existing);
    url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

} // namespace orvo
