#include "platform/system/BoxDialog.h"

#include "platform/classes/Cp1252.h"
#include "platform/system/BoxText.h"
#include "platform/system/Dispatch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

QMessageBox::Icon QtIcon(BoxIcon Icon)
{
    switch (Icon) {
    case BoxIcon::Error: return QMessageBox::Critical;
    case BoxIcon::Question: return QMessageBox::Question;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

BoxDialog::BoxDialog(BoxInfo Info, MessageBoxHook Hook, QWidget* Owner)
    : QMessageBox(Owner), FInfo(std::move(Info)), FHook(std::move(Hook))
{
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringFromCp1252(FInfo.Caption));
    // A message that begins like markup must still read as it was written.
    setTextFormat(Qt::PlainText);
    setText(QStringFromCp1252(FInfo.Text));
    setIcon(QtIcon(FInfo.Icon));
    for (const std::string& caption : FInfo.Buttons)
        FButtons.push_back(addButton(QStringFromCp1252(caption), QMessageBox::AcceptRole));
    if (FInfo.DefaultButton >= 0 && size_t(FInfo.DefaultButton) < FButtons.size())
        setDefaultButton(FButtons[size_t(FInfo.DefaultButton)]);
    if (FInfo.CancelButton >= 0 && size_t(FInfo.CancelButton) < FButtons.size())
        setEscapeButton(FButtons[size_t(FInfo.CancelButton)]);
    FInfo.Dialog = this;
}

void BoxDialog::keyPressEvent(QKeyEvent* Event)
{
    // Qt's own box copies itself only on Windows; ours do it everywhere, in the layout the
    // original platform uses.
    if (Event->matches(QKeySequence::Copy)) {
        const std::string text = BoxClipboardText(FInfo.Caption, FInfo.Text, FInfo.Buttons);
        QGuiApplication::clipboard()->setText(QStringFromCp1252(text));
        Event->accept();
        return;
    }
    QMessageBox::keyPressEvent(Event);
}

void BoxDialog::showEvent(QShowEvent* Event)
{
    // The box fixes its size in its own show event; it can be centred only after that.
    QMessageBox::showEvent(Event);
    CenterOnScreen();
    if (!FHookCalled && FHook) {
        FHookCalled = true;
        // Queued, so that the hook runs inside the nested loop that exec() is about to start.
        QMetaObject::invokeMethod(this, [this] { CallHook(); }, Qt::QueuedConnection);
    }
}

void BoxDialog::CenterOnScreen()
{
    const QWidget* owner = parentWidget();
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void BoxDialog::CallHook()
{
    BoxAnswer answer = BoxAnswer::Ok;
    Dispatch([&] { FHook(FInfo, answer); });
    if (answer != BoxAnswer::Ok || !isVisible() || FButtons.empty())
        return;
    const size_t pressed = std::clamp<size_t>(size_t(std::max(FInfo.DefaultButton, 0)), 0, FButtons.size() - 1);
    FButtons[pressed]->click();
}
