#include "core/graph/page_state.h"

#include <QList>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace orvo;
using graph::AsyncValue;

namespace {

using Lookup = AsyncValue<std::optional<int>>;

Lookup failed(const char *text)
{
    return Lookup::error(std::make_exception_ptr(std::runtime_error(text)));
}

TEST(PageState, OfALookup)
{
    const struct {
        const char *name;
        Lookup value;
        PageState expected;
    } cases[] = {
        {"first load", Lookup::loading(), {PageState::Loading, {}, false}},
        {"found", Lookup::data(7), {PageState::Ready, {}, false}},
        {"absent", Lookup::data(std::nullopt), {PageState::NotFound, {}, false}},
        {"failed", failed("lookup failed"), PageState::error("lookup failed")},
        // A reload keeps what the page showed until the new answer.
        {"reloading what was found", Lookup::data(7).reloading(), {PageState::Ready, {}, false}},
        {"reloading what was absent",
         Lookup::data(std::nullopt).reloading(),
         {PageState::NotFound, {}, false}},
        // After an error there is nothing to keep: the spinner shows again.
        {"reloading after an error", failed("x").reloading(), {PageState::Loading, {}, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pageStateOf(c.value), c.expected);
    }
}

// A list is never "not found": an empty one is ready, and the page says it
// is empty in its own words.
TEST(PageState, OfAListIsReadyEvenEmpty)
{
    EXPECT_EQ(pageStateOf(AsyncValue<QList<int>>::data({})).status, PageState::Ready);
    EXPECT_EQ(pageStateOf(AsyncValue<QList<int>>::loading()).status, PageState::Loading);
}

} // namespace
