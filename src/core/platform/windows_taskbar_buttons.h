#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "core/platform/taskbar_buttons.h"

#include <QByteArray>
#include <QHash>

#include <memory>

namespace orvo {

class TaskbarButtonsWin;

// Hands the buttons to the Win32 thumbnail toolbar of the attached window:
// icons are read from the program's resources, tooltips converted, and
// presses routed back to the buttons' callbacks.
class WindowsTaskbarButtons final : public TaskbarButtons {
public:
    WindowsTaskbarButtons();
    ~WindowsTaskbarButtons() override;

    void setButtons(QList<TaskbarButton> buttons) override;
    void attachWindow(QWindow *window) override;

private:
    void show();
    const QByteArray &iconBytes(const QString &asset);

    QList<TaskbarButton> buttons_;
    QHash<QString, QByteArray> icons_;
    std::unique_ptr<TaskbarButtonsWin> toolbar_;
};

} // namespace orvo

#endif
