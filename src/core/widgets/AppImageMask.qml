import QtQuick
import Qt5Compat.GraphicalEffects

// AppImage's picture drawn through its shape (`maskSource`).
OpacityMask {}
