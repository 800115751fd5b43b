/*
 * Exercises TApplication's error boxes, form creation and start-up window state without a user. A
 * message box hook records each box, so tests hand exceptions to HandleException and then read
 * FBoxes. The form classes look at the caller's pointer from inside their constructors to see when
 * CreateForm fills it in. The last part runs the real event loop and closes the main form from a
 * timer to end it.
 */
#include "platform/system/MessageBoxes.h"
#include "platform/system/StartupShowCommand.h"
#include "shell/TApplication.h"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Shown {
    std::string Caption;
    std::string Text;
    BoxIcon Icon;
};

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest()
    {
        Application = &FApp;
        // The answer is left untouched here; a test that needs the box to stay open installs its
        // own hook.
        SetMessageBoxHook([this](const BoxInfo& info, BoxAnswer&) { FBoxes.push_back({info.Caption, info.Text, info.Icon}); });
    }
    ~ApplicationTest() override
    {
        // The hook captures this, so it must be gone before the fixture is.
        SetMessageBoxHook({});
        Application = nullptr;
    }

    TApplication FApp;
    std::vector<Shown> FBoxes;
};

class TFailingForm : public TForm {
public:
    // Points at the variable given to CreateForm and must be set before that call, since the
    // constructor reads through it.
    static inline TFailingForm** Reference = nullptr;
    static inline bool SawItself = false;

    explicit TFailingForm(TComponent* Owner) : TForm(Owner)
    {
        SawItself = *Reference == this;
        throw EOutOfResources("Not enough timers available");
    }
};

class TPlainForm : public TForm {
public:
    static inline TPlainForm** Reference = nullptr;
    static inline bool SawItself = false;
    explicit TPlainForm(TComponent* Owner) : TForm(Owner) { SawItself = *Reference == this; }
};

} // namespace

// The rule looks at the last byte alone: above '.' (0x2E) a full stop is added. '7' (0x37) gets
// one, while ')' (0x29), '-' (0x2D) and a space do not. 0xE9 must be compared as unsigned, or it
// would count as negative and get none. An empty message stays empty.
TEST(ExceptionDisplay, AddsAFullStopOnlyAfterBytesAboveThePeriod)
{
    struct Row { const char* Message; const char* Shown; } rows[] = {
        {"Not enough timers available", "Not enough timers available."},
        {"Cannot open file .\\x.bmp", "Cannot open file .\\x.bmp."},
        {"code 7", "code 7."},
        {"(error code: 5)", "(error code: 5)"},
        {"Done.", "Done."},
        {"trailing ", "trailing "},
        {"dash-", "dash-"},
        {"", ""},
        {"caf\xE9", "caf\xE9."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ExceptionDisplayText(row.Message), row.Shown) << row.Message;
}

TEST_F(ApplicationTest, ShowsExceptionsInAnErrorBoxCaptionedWithTheTitle)
{
    FApp.HandleException(std::make_exception_ptr(Exception("Stream read error")));
    FApp.HandleException(std::make_exception_ptr(EAbort("silent")));
    FApp.HandleException(std::make_exception_ptr(std::runtime_error("not ours")));
    // Three failures but two boxes: EAbort is silent, and an exception from outside the platform's
    // own classes gets a box with no text.
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0].Caption, FApp.Title());
    EXPECT_EQ(FBoxes[0].Text, "Stream read error.");
    EXPECT_EQ(FBoxes[0].Icon, BoxIcon::Error);
    EXPECT_EQ(FBoxes[1].Text, "");
}

TEST_F(ApplicationTest, AnIdenticalBoxIsNotOpenedTwiceWhileTheFirstIsOpen)
{
    // The first box stays open while two more failures arrive from inside its loop: the same
    // message is dropped, a different one stacks on top.
    SetMessageBoxHook([this](const BoxInfo& info, BoxAnswer& answer) {
        FBoxes.push_back({info.Caption, info.Text, info.Icon});
        // The first box alone is held open; the box stacked on it is recorded and then answered as
        // usual.
        if (FBoxes.size() == 1) {
            answer = BoxAnswer::LeaveOpen;
            QWidget* first = info.Dialog;
            // Runs inside the first box's loop, after the hook has returned, so the dialog pointer
            // is captured by value.
            QTimer::singleShot(0, [this, first] {
                FApp.HandleException(std::make_exception_ptr(Exception("Cannot open file a")));
                FApp.HandleException(std::make_exception_ptr(Exception("Cannot open file b")));
                // Ends the first box's loop; until then the outer HandleException call does not
                // return.
                first->close();
            });
        }
    });
    FApp.HandleException(std::make_exception_ptr(Exception("Cannot open file a")));
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0].Text, "Cannot open file a.");
    EXPECT_EQ(FBoxes[1].Text, "Cannot open file b.");
}

TEST_F(ApplicationTest, CreateFormPublishesTheFormBeforeItsConstructorAndClearsItOnFailure)
{
    TFailingForm* failing = nullptr;
    TFailingForm::Reference = &failing;
    EXPECT_THROW(FApp.CreateForm(failing), EOutOfResources);
    EXPECT_TRUE(TFailingForm::SawItself);
    EXPECT_EQ(failing, nullptr);
    // A form whose constructor threw does not become the main form, so the next one that succeeds
    // takes that place.
    EXPECT_EQ(FApp.MainForm(), nullptr);

    TPlainForm* plain = nullptr;
    TPlainForm::Reference = &plain;
    FApp.CreateForm(plain);
    EXPECT_TRUE(TPlainForm::SawItself);
    EXPECT_EQ(FApp.MainForm(), plain);
    // The window handle exists after CreateForm although the form has not been shown.
    EXPECT_TRUE(plain->HandleAllocated());
    EXPECT_FALSE(plain->Visible());
}

// Runs the application with the real form under a start-up show command and reports the
// window's state once the loop runs.
static Qt::WindowStates StateUnderShowCommand(int Command)
{
    InjectStartupShowCommand(Command);
    TApplication app;
    Application = &app;
    TPlainForm* form = nullptr;
    TPlainForm::Reference = &form;
    app.CreateForm(form);
    Qt::WindowStates seen;
    bool visible = false;
    // Queued before Run and fired from inside its loop, when the first state has been applied.
    QTimer::singleShot(50, [&] {
        seen = form->Window()->windowState();
        visible = form->Window()->isVisible();
        form->Close();  // the main form ends the loop
    });
    app.Run();
    // Cleared so that the command does not carry over into later tests.
    InjectStartupShowCommand(std::nullopt);
    Application = nullptr;
    // Visibility is required except for the command that starts the window minimised.
    EXPECT_TRUE(visible || Command == SW_SHOWMINNOACTIVE);
    return seen;
}

TEST(ApplicationRun, TheStartUpShowCommandChoosesTheFirstState)
{
    // Window states are flags that can be combined, so the wanted bit is tested; the last two
    // cases require that no flag is set.
    EXPECT_TRUE(StateUnderShowCommand(SW_SHOWMAXIMIZED) & Qt::WindowMaximized);
    EXPECT_TRUE(StateUnderShowCommand(SW_SHOWMINNOACTIVE) & Qt::WindowMinimized);
    EXPECT_EQ(StateUnderShowCommand(SW_SHOWDEFAULT), Qt::WindowNoState);
    EXPECT_EQ(StateUnderShowCommand(1), Qt::WindowNoState);
}
