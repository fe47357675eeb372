/*
 * Draws the thumbnail toolbar of one window and reports presses by position. setButtons() stores
 * the buttons and show() sends them to Explorer; the subclassed window procedure calls show()
 * again when Explorer announces a new taskbar entry, and turns the command id of a press back into
 * an index. The added_ flag decides between adding and updating, and icons_ owns the handles of
 * the last set that was accepted.
 */
#include "core/platform/taskbar_buttons_win.h"

#include <commctrl.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>

namespace orvo {

namespace {

// Windows identifies a subclass by this id together with the procedure, so installing and removing
// must pass the same pair.
constexpr UINT_PTR subclassId = 0x4F52564F;
// Button i gets the command id firstButtonId + i: the third one has 0x4F02, and windowProc
// subtracts the base to get 2 back.
constexpr UINT firstButtonId = 0x4F00;

// The caller must make sure that the bytes read lie within the data, and ask for at most 4.
std::uint32_t readLittleEndian(const std::vector<unsigned char> &data, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    // Starts at the highest byte and shifts it up: the bytes 10 01 (hex) give 0x01, then 0x0110,
    // which is 272.
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | data[at + static_cast<std::size_t>(i)];
    return value;
}

// Makes an icon of the given size from the image of a .ico file that fits it
// best: the smallest image at least that large, else the largest one.
HICON iconFromIcoFile(const std::vector<unsigned char> &data, int size)
{
    constexpr std::size_t headerSize = 6;
    constexpr std::size_t entrySize = 16;
    if (data.size() < headerSize || readLittleEndian(data, 0, 2) != 0 ||
        readLittleEndian(data, 2, 2) != 1)
        return nullptr;
    const std::size_t count = readLittleEndian(data, 4, 2);
    // Covers the whole directory at once, so the loop below can read its entries without further
    // checks: 3 images need 6 + 3 * 16 = 54 bytes.
    if (data.size() < headerSize + count * entrySize)
        return nullptr;
    // An index of count means that nothing is chosen yet; real indexes end at count - 1.
    std::size_t best = count;
    int bestWidth = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = headerSize + i * entrySize;
        // The width is stored in a single byte, where 0 stands for 256.
        const int width = data[entry] == 0 ? 256 : data[entry];
        // For size 20 and widths 16, 32, 24: 16 is taken as the first, 32 replaces it because it
        // is large enough, then 24 because it fits closer. Of equal widths the first one stays.
        const bool better = best == count ||
                            (width >= size && (bestWidth < size || width < bestWidth)) ||
                            (width < size && bestWidth < size && width > bestWidth);
        if (better) {
            best = i;
            bestWidth = width;
        }
    }
    if (best == count)
        return nullptr;
    const std::size_t entry = headerSize + best * entrySize;
    const std::size_t length = readLittleEndian(data, entry + 8, 4);
    const std::size_t offset = readLittleEndian(data, entry + 12, 4);
    // Comparing with the bytes left after offset avoids a sum that could wrap around in a 32-bit
    // size_t; the first test keeps the subtraction from going below zero.
    if (offset > data.size() || length > data.size() - offset)
        return nullptr;
    auto *image = const_cast<PBYTE>(data.data() + offset);
    return CreateIconFromResourceEx(image, static_cast<DWORD>(length), TRUE, 0x00030000, size, size,
                                    LR_DEFAULTCOLOR);
}

} // namespace

TaskbarButtonsWin::TaskbarButtonsWin(HWND window, std::function<void(int)> onClicked)
    : window_(window), onClicked_(std::move(onClicked)),
      taskbarCreatedMessage_(RegisterWindowMessageW(L"TaskbarButtonCreated"))
{
    // An elevated process would not receive Explorer's messages otherwise.
    ChangeWindowMessageFilterEx(window_, taskbarCreatedMessage_, MSGFLT_ALLOW, nullptr);
    ChangeWindowMessageFilterEx(window_, WM_COMMAND, MSGFLT_ALLOW, nullptr);
    // The pointer to this object comes back to windowProc as self, so the object must stay at one
    // address while the subclass is installed.
    SetWindowSubclass(window_, &TaskbarButtonsWin::windowProc, subclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    void *taskbar = nullptr;
    // Needs COM to be initialised on this thread. On failure taskbar_ stays null and show()
    // returns early, leaving the window without buttons.
    if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ITaskbarList3, &taskbar))) {
        taskbar_ = static_cast<ITaskbarList3 *>(taskbar);
        if (FAILED(taskbar_->HrInit())) {
            taskbar_->Release();
            taskbar_ = nullptr;
        }
    }
}

TaskbarButtonsWin::~TaskbarButtonsWin()
{
    // Unhooked before the members go, so that no later message reaches windowProc with a dead
    // self.
    RemoveWindowSubclass(window_, &TaskbarButtonsWin::windowProc, subclassId);
    if (taskbar_)
        taskbar_->Release();
    releaseIcons(icons_);
}

void TaskbarButtonsWin::setButtons(std::vector<Button> buttons)
{
    buttons_ = std::move(buttons);
    show();
}

void TaskbarButtonsWin::show()
{
    if (!taskbar_ || buttons_.empty())
        return;
    const int iconSize = GetSystemMetrics(SM_CXSMICON);
    std::vector<HICON> icons;
    std::vector<THUMBBUTTON> thumbButtons(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        THUMBBUTTON &button = thumbButtons[i];
        button.dwMask = static_cast<THUMBBUTTONMASK>(THB_ICON | THB_TOOLTIP | THB_FLAGS);
        button.iId = firstButtonId + static_cast<UINT>(i);
        // Null when the icon data cannot be used; releaseIcons() skips such entries.
        button.hIcon = iconFromIcoFile(buttons_[i].icon, iconSize);
        button.dwFlags = THBF_ENABLED;
        // szTip has a fixed size, so a longer tooltip is cut to leave room for the terminating
        // null.
        const std::size_t tipLength =
            std::min(buttons_[i].tooltip.size(), std::size(button.szTip) - 1);
        std::wmemcpy(button.szTip, buttons_[i].tooltip.c_str(), tipLength);
        button.szTip[tipLength] = L'\0';
        icons.push_back(button.hIcon);
    }
    // The set of buttons can be added once per taskbar entry; later changes
    // are updates of the same buttons.
    const UINT count = static_cast<UINT>(thumbButtons.size());
    const HRESULT result =
        added_ ? taskbar_->ThumbBarUpdateButtons(window_, count, thumbButtons.data())
               : taskbar_->ThumbBarAddButtons(window_, count, thumbButtons.data());
    if (FAILED(result)) {
        // The new set was not accepted: its icons are freed here, while icons_ and added_ stay as
        // the last successful call left them.
        releaseIcons(icons);
        return;
    }
    added_ = true;
    // The former icons are destroyed only after the toolbar has accepted the new ones.
    releaseIcons(icons_);
    icons_ = std::move(icons);
}

void TaskbarButtonsWin::releaseIcons(std::vector<HICON> &icons)
{
    for (HICON icon : icons) {
        if (icon)
            DestroyIcon(icon);
    }
    icons.clear();
}

LRESULT CALLBACK TaskbarButtonsWin::windowProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    auto *buttons = reinterpret_cast<TaskbarButtonsWin *>(self);
    // This message number is handed out at run time by RegisterWindowMessageW, so it is a member
    // and not a constant.
    if (message == buttons->taskbarCreatedMessage_) {
        // A new taskbar entry (first show, or Explorer restarted).
        buttons->added_ = false;
        // The new entry has no buttons yet; with added_ cleared, show() adds the stored set
        // instead of updating it.
        buttons->show();
    } else if (message == WM_COMMAND && HIWORD(wParam) == THBN_CLICKED) {
        // Signed arithmetic makes an id below the base negative, so the range test below turns
        // away commands that are not from these buttons.
        const int position = static_cast<int>(LOWORD(wParam)) - static_cast<int>(firstButtonId);
        if (position >= 0 && position < static_cast<int>(buttons->buttons_.size()) &&
            buttons->onClicked_) {
            buttons->onClicked_(position);
            return 0;
        }
    }
    // Everything not handled above, including commands with other ids, goes on to the window's
    // next procedure.
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace orvo
