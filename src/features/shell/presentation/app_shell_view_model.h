#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The navigation bar's state: which destination the location highlights,
// and where each destination leads.
class AppShellViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY locationChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY locationChanged)

public:
    explicit AppShellViewModel(QObject *parent = nullptr) : QObject(parent) {}

    QString location() const { return location_; }
    void setLocation(const QString &location);
    int selectedIndex() const { return selectedIndexFor(location_); }

    // Home for /home and for every page outside the three sections (track,
    // album, artist, settings); Search for /search; Library for /library and
    // playlist pages.
    static int selectedIndexFor(const QString &location);
    // The top of a destination's section.
    Q_INVOKABLE static QString locationForIndex(int index);

signals:
    void locationChanged();

private:
    QString location_;
};

} // namespace orvo
