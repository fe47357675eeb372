#pragma once

class QQmlEngine;

namespace orvo {

// Prepares an engine for the program's views: the import path of the Orvo
// module, the embedded Inter typeface and the image loader with its disk
// cache. Call before loading any QML.
void prepareOrvoUi(QQmlEngine &engine);

} // namespace orvo
