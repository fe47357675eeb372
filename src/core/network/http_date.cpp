/*
 * Matches the text against two anchored patterns, one for the day-first forms and one for
 * asctime's, and hands the captured numbers to utc(), which rejects impossible dates and times.
 */
#include "core/network/http_date.h"

#include <QRegularExpression>

namespace orvo {

namespace {

int monthOf(QStringView name)
{
    static const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    // "Nov" is at index 10 and gives 11. An unknown name gives -1 + 1 = 0, a month QDate rejects,
    // so the whole value becomes invalid.
    return int(months.indexOf(name.toString().toLower())) + 1;
}

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

QDateTime parseHttpDate(QByteArrayView value)
{
    const QString text = QString::fromLatin1(value).trimmed();
    // "Sun, 06 Nov 1994 08:49:37 GMT" and "Sunday, 06-Nov-94 08:49:37 GMT".
    static const QRegularExpression dayFirst(
        QStringLiteral(R"(^[A-Za-z]+,\s*(\d{1,2})[ -]([A-Za-z]{3})[ -](\d{2}|\d{4})\s+)"
                       R"((\d{1,2}):(\d{2}):(\d{2})\s+(?:GMT|UTC|\+0000)$)"));
    // "Sun Nov  6 08:49:37 1994".
    static const QRegularExpression asctime(
        QStringLiteral(R"(^[A-Za-z]{3}\s+([A-Za-z]{3})\s+(\d{1,2})\s+)"
                       R"((\d{1,2}):(\d{2}):(\d{2})\s+(\d{4})$)"));
    if (const auto m = dayFirst.match(text); m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Two-digit years split at 70: 94 becomes 1994, 70 becomes 1970 and 69 becomes 2069.
        if (m.capturedLength(3) == 2)
            year += year < 70 ? 2000 : 1900;
        return utc(year, monthOf(m.capturedView(2)), m.captured(1).toInt(), m.captured(4).toInt(),
                   m.captured(5).toInt(), m.captured(6).toInt());
    }
    // Here the month comes before the day and the year is last, so the capture numbers differ from
    // those above.
    if (const auto m = asctime.match(text); m.hasMatch())
        return utc(m.captured(6).toInt(), monthOf(m.capturedView(1)), m.captured(2).toInt(),
                   m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt());
    return {};
}

} // namespace orvo
