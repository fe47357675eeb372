#pragma once

#include "core/theme/text_style.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvo {

// The type scale. Each call builds a fresh style; the styles that take a
// colour use their default colour when none (an invalid QColor) is given.
class AppTypography : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AppTypography(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static orvo::TextStyle displayLarge();
    Q_INVOKABLE static orvo::TextStyle displayMedium();
    Q_INVOKABLE static orvo::TextStyle displaySmall();
    Q_INVOKABLE static orvo::TextStyle headlineLarge();
    Q_INVOKABLE static orvo::TextStyle headlineMedium(const QColor &color = {});
    Q_INVOKABLE static orvo::TextStyle headlineSmall();
    Q_INVOKABLE static orvo::TextStyle titleLarge();
    Q_INVOKABLE static orvo::TextStyle titleMedium();
    Q_INVOKABLE static orvo::TextStyle titleSmall();
    Q_INVOKABLE static orvo::TextStyle bodyLarge();
    Q_INVOKABLE static orvo::TextStyle bodyMedium(const QColor &color = {});
    Q_INVOKABLE static orvo::TextStyle bodySmall(const QColor &color = {});
    Q_INVOKABLE static orvo::TextStyle labelLarge(const QColor &color = {});
    Q_INVOKABLE static orvo::TextStyle labelMedium();
    Q_INVOKABLE static orvo::TextStyle labelSmall(const QColor &color = {});
};

} // namespace orvo
