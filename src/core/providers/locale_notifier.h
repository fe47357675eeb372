#pragma once

#include "core/graph/graph.h"

#include <QCoro/QCoroTask>
#include <QLocale>
#include <QSettings>

#include <memory>
#include <optional>

namespace orvo {

// The display language. The state carries a language only (read it with
// language()); std::nullopt means "follow the system language". Stored as a
// bare language code under "app_locale".
class LocaleNotifier : public graph::StateNotifier<std::optional<QLocale>> {
public:
    static inline const QString kKey = QStringLiteral("app_locale");

    explicit LocaleNotifier(std::shared_ptr<QSettings> store);

    // Switches at once (screens change language before the write), then
    // stores the canonical language code, or removes the key for nullopt.
    QCoro::Task<> setLocale(std::optional<QLocale> locale);

    // The canonical code of a locale's language ("iw" becomes "he").
    static QString languageCode(const QLocale &locale);

private:
    void _loadLocale();

    std::shared_ptr<QSettings> store_;
};

} // namespace orvo
