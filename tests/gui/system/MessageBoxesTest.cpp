/*
 * Exercises the modal message boxes from inside their own nested event loops. A test installs a
 * hook with SetMessageBoxHook and then calls MessageBoxA or ShowMessageDialog, which blocks until
 * the box has closed. The hook runs while the box is up and reads the live QMessageBox or sends it
 * keys and clicks. A hook that leaves its BoxAnswer alone has the box closed with OK for it; one
 * that sets LeaveOpen must see to the closing some other way, or the call would not return.
 */
#include "platform/system/MessageBoxes.h"

#include "platform/system/ApplicationTitle.h"
#include "platform/system/SystemTimer.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class MessageBoxesTest : public testing::Test {
protected:
    // The hooks capture locals of the test body by reference, so none may stay installed once the
    // body has returned.
    void TearDown() override { SetMessageBoxHook({}); }
};

QMessageBox& Box(const BoxInfo& Info)
{
    // Info.Dialog must be a QMessageBox: qobject_cast gives null for another type, and the result
    // is dereferenced.
    return *qobject_cast<QMessageBox*>(Info.Dialog);
}

struct FlagsCase {
    const char* Name;
    std::uint32_t Flags;
    BoxIcon Icon;
    QMessageBox::Icon QtIcon;
};

class MessageBoxFlags : public MessageBoxesTest, public testing::WithParamInterface<FlagsCase> { };

// What the user sees, read from the live dialog inside its own nested loop.
TEST_P(MessageBoxFlags, ShowsCaptionTextIconAndOneOkButton)
{
    // The expectations live in the hook, so a box that never opened would pass unnoticed without
    // this flag.
    bool seen = false;
    SetMessageBoxHook([&](const BoxInfo& Info, BoxAnswer&) {
        seen = true;
        EXPECT_EQ(Info.Kind, BoxKind::MessageBox);
        EXPECT_EQ(Info.Icon, GetParam().Icon);
        EXPECT_EQ(QApplication::activeModalWidget(), Info.Dialog);
        EXPECT_TRUE(Info.Dialog->isVisible());
        EXPECT_EQ(Info.Dialog->windowModality(), Qt::ApplicationModal);
        QMessageBox& box = Box(Info);
        // The caption goes in as the single bytes E9 and 80 and must come out as U+00E9 and
        // U+20AC, which is the Windows-1252 reading; Latin-1 would not give the euro sign.
        EXPECT_EQ(box.windowTitle(), QString::fromUtf8("Caf\u00E9 \u20AC"));
        EXPECT_EQ(box.text(), QStringLiteral("<b>not markup</b>\nsecond line"));
        EXPECT_EQ(box.icon(), GetParam().QtIcon);
        // A failed ASSERT leaves only this lambda, which is enough to keep front() away from an
        // empty list.
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.buttons().front()->text(), QStringLiteral("OK"));
        EXPECT_EQ(box.defaultButton(), box.buttons().front());
    });
    EXPECT_EQ(MessageBoxA(nullptr, "<b>not markup</b>\nsecond line", "Caf\xE9 \x80", GetParam().Flags), IDOK);
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Flags, MessageBoxFlags, testing::Values(
    FlagsCase{"error_icon", MB_ICONHAND, BoxIcon::Error, QMessageBox::Critical},
    FlagsCase{"no_icon", MB_OK, BoxIcon::None, QMessageBox::NoIcon}),
    [](const testing::TestParamInfo<FlagsCase>& info) { return std::string(info.param.Name); });

TEST_F(MessageBoxesTest, RefusesFlagsItDoesNotProvide)
{
    bool shown = false;
    SetMessageBoxHook([&](const BoxInfo&, BoxAnswer&) { shown = true; });
    // An accepted bit does not carry an unsupported one through: 0x11 is MB_ICONHAND (0x10) plus
    // 0x1, and is refused like 0x1 alone.
    for (std::uint32_t flags : {0x1u, 0x4u, 0x11u, 0x50u, 0x1010u})
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", flags), 0) << flags;
    EXPECT_FALSE(shown);
}

TEST_F(MessageBoxesTest, CtrlCCopiesTheBoxInThePlatformLayout)
{
    SetMessageBoxHook([&](const BoxInfo& Info, BoxAnswer&) {
        // Emptied first, so that text left by an earlier copy cannot pass for this one.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(Info.Dialog, Qt::Key_C, Qt::ControlModifier);
    });
    MessageBoxA(nullptr, "Cannot open file .\\vestra_pallete_orlim9.bmp. Caf\xE9", "Myshow", MB_ICONHAND);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(
        "---------------------------\n"
        "Myshow\n"
        "---------------------------\n"
        "Cannot open file .\\vestra_pallete_orlim9.bmp. Caf\u00E9\n"
        "---------------------------\n"
        "OK   \n"
        "---------------------------\n"));
}

TEST_F(MessageBoxesTest, TimersTickWhileABoxIsOpen)
{
    // QPointer turns null when the dialog is deleted, so the timer's handler never closes a dead
    // box.
    QPointer<QWidget> box;
    SetMessageBoxHook([&](const BoxInfo& Info, BoxAnswer& Answer) {
        box = Info.Dialog;
        Answer = BoxAnswer::LeaveOpen;
    });
    int ticks = 0;
    SystemTimer timer(15, [&] {
        // Nothing but the box's loop handles events here, so the ticks that lead to close() must
        // come from inside it. At 15 ms each, the fourth falls due after about 60 ms.
        if (++ticks == 4 && box)
            box->close();
    });
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDOK);
    // No event loop runs after the box has closed, so the count stays where it was.
    EXPECT_EQ(ticks, 4);
}

TEST_F(MessageBoxesTest, KnowsWhichBoxesAreOpen)
{
    bool inner = false;
    SetMessageBoxHook([&](const BoxInfo& Info, BoxAnswer&) {
        if (Info.Text == "first") {
            EXPECT_TRUE(IsMessageBoxOpen("Title", "first"));
            EXPECT_FALSE(IsMessageBoxOpen("Title", "second"));
            EXPECT_FALSE(IsMessageBoxOpen("Other", "first"));
            // Opens the second box from the first one's hook. The same hook is entered again for
            // it and takes the else branch, where both boxes are open at once.
            MessageBoxA(nullptr, "second", "Title", MB_ICONHAND);
            // The inner call has returned, so its box is no longer listed although the outer one
            // still is.
            EXPECT_FALSE(IsMessageBoxOpen("Title", "second"));
        } else {
            inner = true;
            EXPECT_TRUE(IsMessageBoxOpen("Title", "first"));
            EXPECT_TRUE(IsMessageBoxOpen("Title", "second"));
        }
    });
    MessageBoxA(nullptr, "first", "Title", MB_ICONHAND);
    EXPECT_TRUE(inner);
    EXPECT_FALSE(IsMessageBoxOpen("Title", "first"));
}

// Application modality: a click on another window of the program does nothing while the box
// is open, and that window is active again once the box has closed.
TEST_F(MessageBoxesTest, BlocksOtherWindowsAndGivesTheFocusBack)
{
    QWidget window;
    auto* button = new QPushButton("press", &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    window.activateWindow();
    // Activation arrives asynchronously, and the focus check further down needs a window that was
    // really active before the box opened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();

    // Through the window system, as a real click comes, so that modality applies.
    const auto click = [&] {
        // The button is a direct child of the window, so its geometry is already in the window's
        // coordinates.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    };

    SetMessageBoxHook([&](const BoxInfo& Info, BoxAnswer&) {
        EXPECT_EQ(QGuiApplication::modalWindow(), Info.Dialog->windowHandle());
        click();
    });
    MessageBoxA(&window, "text", "caption", MB_ICONHAND);
    EXPECT_EQ(clicks, 0);

    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), button);
    // The same click now counts, which shows that the zero above came from modality and not from a
    // click that missed.
    click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MessageBoxesTest, MessageDialogHasTheTitleNoIconAndOneOkButton)
{
    bool seen = false;
    SetMessageBoxHook([&](const BoxInfo& Info, BoxAnswer&) {
        seen = true;
        EXPECT_EQ(Info.Kind, BoxKind::MessageDialog);
        QMessageBox& box = Box(Info);
        EXPECT_EQ(box.windowTitle().toStdString(), ApplicationTitle());
        EXPECT_EQ(box.text(), QStringLiteral("Can't initialize digital sound system\n(error code: -1)"));
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.buttons().front()->text(), QStringLiteral("OK"));
        EXPECT_EQ(box.defaultButton(), box.buttons().front());
        // Escape is tied to the OK button as well, so the dialog can be dismissed without the
        // mouse.
        EXPECT_EQ(box.escapeButton(), box.buttons().front());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Two pixels of slack absorb the rounding of the integer centre points.
        EXPECT_LE((box.frameGeometry().center() - screen.center()).manhattanLength(), 2);
        // Only boxes from MessageBoxA are found by caption and text; this dialog is not, even
        // while it is open.
        EXPECT_FALSE(IsMessageBoxOpen(Info.Caption, Info.Text));
    });
    ShowMessageDialog("Can't initialize digital sound system\n(error code: -1)");
    EXPECT_TRUE(seen);
}

TEST_F(MessageBoxesTest, MessageDialogWrapsALongMessage)
{
    SetMessageBoxHook([&](const BoxInfo& Info, BoxAnswer&) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LT(Info.Dialog->width(), screen.width());
        // This is the object name Qt itself gives the label that holds a message box's text.
        auto* label = Info.Dialog->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->wordWrap());
    });
    // Sixty words make 410 characters (10 of 6 and 50 of 7, spaces included) with no line break
    // among them.
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "word" + std::to_string(i) + " ";
    ShowMessageDialog(text);
}

class CloseKey : public MessageBoxesTest, public testing::WithParamInterface<Qt::Key> { };

TEST_P(CloseKey, ClosesTheMessageDialog)
{
    SetMessageBoxHook([&](const BoxInfo& Info, BoxAnswer& Answer) {
        // Without LeaveOpen the box would be closed for the test, and the key would prove nothing.
        Answer = BoxAnswer::LeaveOpen;
        QTest::keyClick(Info.Dialog, GetParam());
    });
    ShowMessageDialog("text");
    SUCCEED(); // returning at all is the point: the key closed the nested loop
}

INSTANTIATE_TEST_SUITE_P(Keys, CloseKey, testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape));

} // namespace
