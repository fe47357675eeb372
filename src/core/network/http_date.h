#pragma once

#include <QByteArrayView>
#include <QDateTime>

namespace orvo {

// An HTTP date header value (Date, Expires, Last-Modified) as a UTC time:
// "Sun, 06 Nov 1994 08:49:37 GMT", the older "Sunday, 06-Nov-94 08:49:37 GMT"
// and asctime's "Sun Nov  6 08:49:37 1994". HTTP dates are always GMT,
// whatever the machine's time zone. Anything else gives an invalid QDateTime.
QDateTime parseHttpDate(QByteArrayView value);

} // namespace orvo
