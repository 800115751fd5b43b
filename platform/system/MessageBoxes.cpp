#include "platform/system/MessageBoxes.h"

#include "platform/system/ApplicationTitle.h"
#include "platform/system/BoxDialog.h"
#include "platform/system/SystemLog.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

MessageBoxHook gHook;
// The message boxes open now, outermost first, for IsMessageBoxOpen.
std::vector<std::pair<std::string, std::string>> gOpenBoxes;

class OpenBoxEntry {
public:
    OpenBoxEntry(std::string_view Caption, std::string_view Text)
    {
        gOpenBoxes.emplace_back(std::string(Caption), std::string(Text));
    }
    ~OpenBoxEntry() { gOpenBoxes.pop_back(); }
    OpenBoxEntry(const OpenBoxEntry&) = delete;
    OpenBoxEntry& operator=(const OpenBoxEntry&) = delete;
};

// Shows the box and runs its nested loop until it is closed; afterwards the window that was
// active before gets the focus back, as it does when a system box closes.
void RunBox(BoxInfo Info, QWidget* Owner)
{
    const QPointer<QWidget> previous = QApplication::activeWindow();
    // The owner may destroy the box with itself while the box's loop runs; QPointer notices.
    QPointer<BoxDialog> box = new BoxDialog(std::move(Info), gHook, Owner);
    box->exec();
    delete box.data();
    if (previous && previous->isVisible())
        previous->activateWindow();
}

std::optional<BoxIcon> IconOfFlags(std::uint32_t Flags)
{
    switch (Flags) {
    case MB_OK: return BoxIcon::None;
    case MB_ICONHAND: return BoxIcon::Error;
    case MB_ICONQUESTION: return BoxIcon::Question;
    case MB_ICONEXCLAMATION: return BoxIcon::Warning;
    case MB_ICONASTERISK: return BoxIcon::Information;
    default: return std::nullopt;
    }
}

} // namespace

void SetMessageBoxHook(MessageBoxHook Hook)
{
    gHook = std::move(Hook);
}

int MessageBoxA(QWidget* Owner, std::string_view Text, std::string_view Caption, std::uint32_t Flags)
{
    const std::optional<BoxIcon> icon = IconOfFlags(Flags);
    if (!icon) {
        qCWarning(lcSystem, "message box refused: flags 0x%x are not provided", unsigned(Flags));
        return 0;
    }
    BoxInfo info;
    info.Kind = BoxKind::MessageBox;
    info.Caption = std::string(Caption);
    info.Text = std::string(Text);
    info.Icon = *icon;
    info.Buttons = {"OK"};
    info.DefaultButton = 0;
    info.CancelButton = 0; // the system's OK-only box closes on Esc too

    const OpenBoxEntry entry(Caption, Text);
    RunBox(std::move(info), Owner);
    return IDOK;
}

void ShowMessageDialog(std::string_view Text)
{
    BoxInfo info;
    info.Kind = BoxKind::MessageDialog;
    info.Caption = ApplicationTitle();
    info.Text = std::string(Text);
    info.Icon = BoxIcon::None;
    info.Buttons = {"OK"};
    info.DefaultButton = 0;
    info.CancelButton = 0;
    RunBox(std::move(info), nullptr);
}

bool IsMessageBoxOpen(std::string_view Caption, std::string_view Text)
{
    return std::any_of(gOpenBoxes.begin(), gOpenBoxes.end(),
        [&](const auto& box) { return box.first == Caption && box.second == Text; });
}
