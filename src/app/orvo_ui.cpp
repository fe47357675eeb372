#include "app/orvo_ui.h"

#include "core/theme/app_fonts.h"
#include "core/widgets/image_cache_factory.h"

#include <QDir>
#include <QQmlEngine>
#include <QStandardPaths>

namespace orvo {

void prepareOrvoUi(QQmlEngine &engine)
{
    // Where the Orvo module lives (Qt 6.4 does not look there by itself).
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    AppFonts::load();
    static ImageCacheFactory images(
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
            .filePath(QStringLiteral("images")));
    engine.setNetworkAccessManagerFactory(&images);
}

} // namespace orvo
