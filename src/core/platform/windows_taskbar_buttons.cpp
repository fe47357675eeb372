/*
 * Joins the portable button list to the Win32 toolbar. setButtons() and attachWindow() may come in
 * either order: both end in show(), which returns early until a toolbar exists and then passes on
 * the whole list. A press comes back as a position in buttons_.
 */
#include "core/platform/windows_taskbar_buttons.h"

#ifdef Q_OS_WIN

#include "core/platform/taskbar_buttons_win.h"

#include <QFile>
#include <QWindow>

namespace orvo {

WindowsTaskbarButtons::WindowsTaskbarButtons() = default;
// Defined here, where TaskbarButtonsWin is complete, as the unique_ptr needs it to delete the
// toolbar.
WindowsTaskbarButtons::~WindowsTaskbarButtons() = default;

void WindowsTaskbarButtons::setButtons(QList<TaskbarButton> buttons)
{
    buttons_ = std::move(buttons);
    show();
}

void WindowsTaskbarButtons::attachWindow(QWindow *window)
{
    toolbar_ = std::make_unique<TaskbarButtonsWin>(
        reinterpret_cast<HWND>(window->winId()), [this](int position) {
            // Copied first: the press may lead to new buttons.
            const auto onClicked = buttons_.value(position).onClicked;
            // Empty when the button has no callback, or when value() made a default button for a
            // position outside the list.
            if (onClicked)
                onClicked();
        });
    show();
}

void WindowsTaskbarButtons::show()
{
    if (!toolbar_)
        return;
    std::vector<TaskbarButtonsWin::Button> buttons;
    for (const auto &button : buttons_) {
        // The reference points into the icons_ hash, where the next insertion may move things, so
        // the bytes are copied out at once.
        const QByteArray &icon = iconBytes(button.icon);
        buttons.push_back(
            {std::vector<unsigned char>(icon.begin(), icon.end()), button.tooltip.toStdWString()});
    }
    toolbar_->setButtons(std::move(buttons));
}

const QByteArray &WindowsTaskbarButtons::iconBytes(const QString &asset)
{
    auto it = icons_.find(asset);
    if (it == icons_.end()) {
        QFile file(QStringLiteral(":/qt/qml/Orvo/") + asset);
        // A file that cannot be opened is remembered as an empty array, so it is not tried again.
        it = icons_.insert(asset, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return *it;
}

} // namespace orvo

#endif
