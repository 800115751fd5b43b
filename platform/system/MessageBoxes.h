// The system message box and the one-line message dialog. Both are application-modal and
// run a nested loop in which timers and paints go on; both copy their caption and text to
// the clipboard on Ctrl+C.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

inline constexpr std::uint32_t MB_OK = 0x00000000;
inline constexpr std::uint32_t MB_ICONHAND = 0x00000010;
inline constexpr std::uint32_t MB_ICONERROR = MB_ICONHAND;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x00000020;
inline constexpr std::uint32_t MB_ICONEXCLAMATION = 0x00000030;
inline constexpr std::uint32_t MB_ICONASTERISK = 0x00000040;
inline constexpr int IDOK = 1;

enum class BoxKind { MessageBox, MessageDialog };
enum class BoxIcon { None, Error, Question, Warning, Information };

// What an open box shows, as tests see it. Text is 8-bit, code page 1252.
struct BoxInfo {
    BoxKind Kind = BoxKind::MessageBox;
    std::string Caption;
    std::string Text;
    BoxIcon Icon = BoxIcon::None;
    std::vector<std::string> Buttons; // left to right
    int DefaultButton = 0;            // index into Buttons
    int CancelButton = -1;            // index into Buttons; -1: Esc does not close the box
    QWidget* Dialog = nullptr;        // the live box, valid until it closes
};

// What the hook does with the box: press its OK button, or leave it open for the test to
// close later (through Dialog).
enum class BoxAnswer { Ok, LeaveOpen };

// Test seam: called once for every box, inside the box's own nested loop, once it is shown.
// Answer starts as Ok. An empty function removes the hook; the box then waits for the user.
using MessageBoxHook = std::function<void(const BoxInfo& Info, BoxAnswer& Answer)>;
void SetMessageBoxHook(MessageBoxHook Hook);

// Shows Text under Caption with one OK button, returns IDOK when the box is closed. Flags
// choose the icon: 0 none, MB_ICONHAND the error icon (also MB_ICONQUESTION,
// MB_ICONEXCLAMATION, MB_ICONASTERISK). Other button sets and options are not provided: the
// box is refused and 0 returned, as the system refuses flags it does not know. Owner, which
// may be null, is the window the box belongs to. Text and Caption are code page 1252.
int MessageBoxA(QWidget* Owner, std::string_view Text, std::string_view Caption, std::uint32_t Flags);

// The one-line message dialog: the application title as caption, no icon, the text in a
// word-wrapped label, one "OK" button that Enter and Esc both press; centred on the screen.
void ShowMessageDialog(std::string_view Text);

// Whether a message box (not a message dialog) with this caption and text is open now.
bool IsMessageBoxOpen(std::string_view Caption, std::string_view Text);
