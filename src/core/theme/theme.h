#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The one dark palette, shared by every view. Component metrics live in the
// components themselves (core/widgets).
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor surfaceRaised MEMBER surfaceRaised CONSTANT)
    Q_PROPERTY(QColor track MEMBER track CONSTANT)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer CONSTANT)
    Q_PROPERTY(QColor lightViolet MEMBER lightViolet CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor tertiary MEMBER tertiary CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor textHint MEMBER textHint CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor barrier MEMBER barrier CONSTANT)
    Q_PROPERTY(QColor downloaded MEMBER downloaded CONSTANT)
    Q_PROPERTY(QColor offline MEMBER offline CONSTANT)
    Q_PROPERTY(QColor spotify MEMBER spotify CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)

public:
    explicit Theme(QObject *parent = nullptr) : QObject(parent) {}

    const QColor background = QColor::fromRgba(0xFF0A0A0F);    // page background
    const QColor surface = QColor::fromRgba(0xFF121218);       // bars, dialogs, settings cards
    const QColor surfaceRaised = QColor::fromRgba(0xFF1A1A24); // cards, inputs, sheets, chips
    const QColor track = QColor::fromRgba(0xFF252530);         // snack bar, progress, sliders
    const QColor outline = QColor::fromRgba(0xFF2A2A3A);       // outlines, dividers, shimmer
    const QColor outlineVariant = QColor::fromRgba(0xFF3A3A4F);
    const QColor primary = QColor::fromRgba(0xFF8B5CF6); // violet accent
    const QColor primaryContainer = QColor::fromRgba(0xFF7C3AED);
    const QColor lightViolet = QColor::fromRgba(0xFFA78BFA); // section titles
    const QColor secondary = QColor::fromRgba(0xFF06B6D4);
    const QColor tertiary = QColor::fromRgba(0xFFEC4899);
    const QColor error = QColor::fromRgba(0xFFEF4444);
    const QColor textPrimary = QColor::fromRgba(0xFFF0F0F5);
    const QColor textSecondary = QColor::fromRgba(0xFF8888AA);
    const QColor textHint = QColor::fromRgba(0xFF666680);
    const QColor onPrimary = QColor::fromRgba(0xFFFFFFFF);
    const QColor barrier = QColor::fromRgba(0x80000000);
    const QColor downloaded = QColor::fromRgba(0xFF22C55E); // a collection kept on the device
    const QColor offline = QColor::fromRgba(0xFF4CAF50);    // the offline mark of a track
    const QColor spotify = QColor::fromRgba(0xFF1DB954);    // Spotify's own green

    // Inter when it was embedded and loaded, else the system sans-serif.
    static QString fontFamily();

    // The colour at the given opacity (0 to 1).
    Q_INVOKABLE static QColor withAlpha(const QColor &color, qreal alpha);
};

} // namespace orvo
