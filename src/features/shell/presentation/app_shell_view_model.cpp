/*
 * Maps between router locations and navigation bar positions by path prefix. The two mappings are
 * not exact inverses: "/playlist/5" highlights 2, while index 2 leads to "/library".
 */
#include "features/shell/presentation/app_shell_view_model.h"

namespace orvo {

void AppShellViewModel::setLocation(const QString &location)
{
    // An unchanged location emits nothing, which spares bindings on location and selectedIndex a
    // needless update.
    if (location == location_)
        return;
    location_ = location;
    emit locationChanged();
}

int AppShellViewModel::selectedIndexFor(const QString &location)
{
    if (location.startsWith(QLatin1String("/home")))
        return 0;
    if (location.startsWith(QLatin1String("/search")))
        return 1;
    if (location.startsWith(QLatin1String("/library")) ||
        location.startsWith(QLatin1String("/playlist")))
        return 2;
    return 0;
}

QString AppShellViewModel::locationForIndex(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral("/search");
    case 2:
        return QStringLiteral("/library");
    default:
        return QStringLiteral("/home");
    }
}

} // namespace orvo
