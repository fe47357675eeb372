#include "core/utils/token_redaction.h"

#include <QRegularExpression>

namespace orvo {

QString redactToken(const QString &text)
{
    // "token=" as a whole word: in a query, or quoted alone as in Qt's URL errors.
    static const QRegularExpression tokenValue(QStringLiteral("(?<![\\w-])(token=)[^&#\\s\"'<>]*"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString redacted = text;
    redacted.replace(tokenValue, QStringLiteral("\\1"));
    return redacted;
}

} // namespace orvo
