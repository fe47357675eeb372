/*
 * Turns system-wide media key presses into onPressed_ calls. The constructor creates a hidden
 * message-only window and registers the hot keys on it; windowProc then maps a hot key id back to
 * its binding. Windows posts the presses to the creating thread, so that thread must run a message
 * loop, gets the callbacks and must also destroy the object.
 */
#include "core/platform/media_keys_win.h"

#include <iterator>

namespace orvo {

namespace {

constexpr wchar_t windowClass[] = L"OrvoMediaKeys";

struct Binding {
    UINT virtualKey;
    MediaKeysWin::Key key;
};
// The hot key id of each binding is its position.
constexpr Binding bindings[] = {
    {VK_MEDIA_PLAY_PAUSE, MediaKeysWin::Key::playPause},
    {VK_MEDIA_NEXT_TRACK, MediaKeysWin::Key::next},
    {VK_MEDIA_PREV_TRACK, MediaKeysWin::Key::previous},
    {VK_MEDIA_STOP, MediaKeysWin::Key::stop},
};
constexpr int bindingCount = static_cast<int>(std::size(bindings));

} // namespace

MediaKeysWin::MediaKeysWin(std::function<void(Key)> onPressed) : onPressed_(std::move(onPressed))
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClassInfo{};
    windowClassInfo.cbSize = sizeof windowClassInfo;
    windowClassInfo.lpfnWndProc = &MediaKeysWin::windowProc;
    windowClassInfo.hInstance = instance;
    windowClassInfo.lpszClassName = windowClass;
    // Fails harmlessly when an earlier instance registered the class.
    RegisterClassExW(&windowClassInfo);
    window_ = CreateWindowExW(0, windowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                              nullptr);
    if (!window_)
        return;
    // The static windowProc has no object of its own and finds it through this pointer, so it is
    // stored before a key is registered.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    for (int id = 0; id < bindingCount; ++id) {
        // MOD_NOREPEAT gives one press while a key is held down. A refused key is skipped and the
        // others are still tried.
        if (RegisterHotKey(window_, id, MOD_NOREPEAT, bindings[id].virtualKey))
            ++held_;
    }
}

MediaKeysWin::~MediaKeysWin()
{
    if (!window_)
        return;
    // Ids that were never registered merely fail here, so no record of the held ones is needed.
    for (int id = 0; id < bindingCount; ++id)
        UnregisterHotKey(window_, id);
    // Cleared first, because DestroyWindow itself sends messages to windowProc.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

LRESULT CALLBACK MediaKeysWin::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HOTKEY) {
        auto *self = reinterpret_cast<MediaKeysWin *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        const auto id = static_cast<int>(wParam);
        if (self && id >= 0 && id < bindingCount)
            self->onPressed_(bindings[id].key);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace orvo
