/*
 * Orders version strings by turning each into four numbers and comparing them from left to right,
 * and checks which characters a version may contain.
 */
#include "features/updates/domain/release_version.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace orvo {

namespace {

// A whole decimal number, or 0 for anything else.
qint64 numberOf(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // A digit run too large for 64 bits fails to convert and counts as 0.
    return ok ? value : 0;
}

// "1.2.3+4" gives 1, 2, 3, 4. "1.2" is padded to 1, 2, 0 before the build number 0 follows.
std::array<qint64, 4> parseParts(const QString &text)
{
    const QStringList plusParts = text.split(QLatin1Char('+'));
    const qint64 build = plusParts.size() > 1 ? numberOf(plusParts[1]) : 0;
    QList<qint64> numbers;
    for (const QString &piece : plusParts[0].split(QLatin1Char('.')))
        numbers.append(numberOf(piece));
    while (numbers.size() < 3)
        numbers.append(0);
    numbers.append(build);
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

} // namespace

bool isVersionGreater(const QString &latest, const QString &current)
{
    const auto a = parseParts(latest);
    const auto b = parseParts(current);
    // The first difference decides: 1.10.0 beats 1.9.9 because 10 exceeds 9. Equal versions are
    // not greater.
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return a[i] > b[i];
    }
    return false;
}

bool isSafeVersion(const QString &version)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9.+-]+$"));
    return allowed.match(version).hasMatch();
}

} // namespace orvo
