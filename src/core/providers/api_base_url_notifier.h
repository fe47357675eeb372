#pragma once

#include "core/graph/graph.h"

#include <QString>

namespace orvo {

// The backend's base URL: the stored "settings_api_base_url", or the
// deployment's API origin. Loaded once; the program never changes it.
class ApiBaseUrlNotifier : public graph::StateNotifier<QString> {
public:
    static inline const QString kKey = QStringLiteral("settings_api_base_url");

    explicit ApiBaseUrlNotifier(graph::Ref ref);

private:
    void _load();
    static QString _default();

    graph::Ref ref_;
};

} // namespace orvo
