#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The locations of the catalogue pages, built in one place for the view
// models and the screens alike.
namespace locations {

QString album(const QString &id);
QString artist(const QString &id);
QString playlist(const QString &id);

} // namespace locations

// The same builders for QML: `Router.push(Locations.artist(id))`.
class LocationsForQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Locations)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString album(const QString &id) const { return locations::album(id); }
    Q_INVOKABLE QString artist(const QString &id) const { return locations::artist(id); }
    Q_INVOKABLE QString playlist(const QString &id) const { return locations::playlist(id); }
};

} // namespace orvo
