/*
 * Checks that Dispatch runs a callable and lets no exception out, handing what was thrown to a
 * replaceable handler. The handler is shared state, so the fixture clears it after each test.
 */
#include "platform/system/Dispatch.h"

#include "platform/classes/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DispatchTest : public testing::Test {
protected:
    void TearDown() override { SetDispatchExceptionHandler({}); }
};

// Rethrowing is the way to look inside an exception_ptr; a thrown value outside both class
// hierarchies, such as the int 42, ends in the last branch.
std::string MessageOf(std::exception_ptr Error)
{
    try {
        std::rethrow_exception(Error);
    } catch (const Exception& e) {
        return "Exception: " + e.Message();
    } catch (const std::exception& e) {
        return std::string("std: ") + e.what();
    } catch (...) {
        return "other";
    }
}

TEST_F(DispatchTest, HandsEveryKindOfExceptionToTheHandler)
{
    std::vector<std::string> seen;
    SetDispatchExceptionHandler([&](std::exception_ptr e) { seen.push_back(MessageOf(e)); });

    Dispatch([] { throw EOutOfResources("Not enough timers available"); });
    Dispatch([] { throw std::runtime_error("boom"); });
    Dispatch([] { throw 42; });
    Dispatch([] { });

    EXPECT_EQ(seen, (std::vector<std::string>{"Exception: Not enough timers available", "std: boom", "other"}));
}

TEST_F(DispatchTest, WithoutHandlerOrWithAThrowingOneNothingEscapes)
{
    // The fixture leaves no handler set, so this exception is dropped.
    Dispatch([] { throw Exception("dropped"); });

    int calls = 0;
    SetDispatchExceptionHandler([&](std::exception_ptr) { ++calls; throw Exception("handler failed"); });
    Dispatch([] { throw Exception("first"); });
    // The handler's own exception is not handed back to it, or the count would pass 1.
    EXPECT_EQ(calls, 1);
}

TEST_F(DispatchTest, AHandlerMayReplaceItselfWhileItRuns)
{
    int first = 0;
    int second = 0;
    SetDispatchExceptionHandler([&](std::exception_ptr) {
        ++first;
        // The new handler serves from the next Dispatch on: "a" raises first, "b" raises second.
        SetDispatchExceptionHandler([&](std::exception_ptr) { ++second; });
    });
    Dispatch([] { throw Exception("a"); });
    Dispatch([] { throw Exception("b"); });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

} // namespace
