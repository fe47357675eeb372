/*
 * Turns presses of the media keys into the player's actions: the key object made in the
 * constructor calls back with a key, and the switch runs the matching entry of actions_.
 */
#include "core/platform/windows_media_controls.h"

#ifdef Q_OS_WIN

#include "core/platform/media_keys_win.h"
#include "core/utils/log_categories.h"

#include <QDebug>

namespace orvo {

WindowsMediaControls::WindowsMediaControls(MediaControlsActions actions)
    : actions_(std::move(actions))
{
    // The callback uses actions_ through this. keys_ is declared after actions_ and so destroyed
    // before it.
    keys_ = std::make_unique<MediaKeysWin>([this](MediaKeysWin::Key key) {
        switch (key) {
        case MediaKeysWin::Key::playPause:
            actions_.playPause();
            break;
        case MediaKeysWin::Key::next:
            actions_.next();
            break;
        case MediaKeysWin::Key::previous:
            actions_.previous();
            break;
        case MediaKeysWin::Key::stop:
            actions_.stop();
            break;
        }
    });
    // The switch above handles four keys; if heldKeys() gives 3, the message reports 1.
    if (const int taken = 4 - keys_->heldKeys(); taken > 0)
        qCInfo(platformLog).noquote()
            << QStringLiteral("[MediaControls] %1 media keys are held by another "
                              "program")
                   .arg(taken);
}

// Defined here because deleting through the unique_ptr needs the complete MediaKeysWin, which the
// header only declares.
WindowsMediaControls::~WindowsMediaControls() = default;

} // namespace orvo

#endif
