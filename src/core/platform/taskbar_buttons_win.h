#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct ITaskbarList3;

namespace orvo {

// The thumbnail toolbar of one window's taskbar entry, over the Win32 API
// alone. Buttons can be shown only once Explorer has created the entry; until
// then (and again after Explorer restarts) the last set of buttons is kept and
// shown as soon as the entry exists.
class TaskbarButtonsWin {
public:
    struct Button {
        std::vector<unsigned char> icon; // the bytes of a .ico file
        std::wstring tooltip;
    };

    // onClicked receives the position of the pressed button.
    TaskbarButtonsWin(HWND window, std::function<void(int)> onClicked);
    ~TaskbarButtonsWin();
    TaskbarButtonsWin(const TaskbarButtonsWin &) = delete;
    TaskbarButtonsWin &operator=(const TaskbarButtonsWin &) = delete;

    void setButtons(std::vector<Button> buttons);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR subclassId, DWORD_PTR self);
    void show();
    void releaseIcons(std::vector<HICON> &icons);

    HWND window_;
    std::function<void(int)> onClicked_;
    UINT taskbarCreatedMessage_;
    ITaskbarList3 *taskbar_ = nullptr;
    bool added_ = false;
    std::vector<Button> buttons_;
    std::vector<HICON> icons_;
};

} // namespace orvo
