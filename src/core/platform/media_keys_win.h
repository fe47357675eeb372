#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>

namespace orvo {

// The keyboard's media keys, system-wide, over the Win32 API alone: a
// message-only window holds them as hot keys. A key another program already
// holds stays with it.
class MediaKeysWin {
public:
    enum class Key { playPause, next, previous, stop };

    explicit MediaKeysWin(std::function<void(Key)> onPressed);
    ~MediaKeysWin();
    MediaKeysWin(const MediaKeysWin &) = delete;
    MediaKeysWin &operator=(const MediaKeysWin &) = delete;

    // How many of the four keys this program holds.
    int heldKeys() const { return held_; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::function<void(Key)> onPressed_;
    HWND window_ = nullptr;
    int held_ = 0;
};

} // namespace orvo
