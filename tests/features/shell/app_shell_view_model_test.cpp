/*
 * Checks the mapping between locations and destination indexes in both directions, which are not
 * inverses, as several locations share index 0 or 2.
 */
#include "features/shell/presentation/app_shell_view_model.h"

#include <gtest/gtest.h>

using orvo::AppShellViewModel;

TEST(AppShellViewModel, SelectedDestinationByLocation)
{
    // The query does not count, so "/search?q=x" gives 1 like "/search". A location of no listed
    // section, the empty one included, falls back to 0.
    const struct {
        const char *location;
        int index;
    } cases[] = {
        {"/home", 0},        {"/search", 1},         {"/search?q=x", 1}, {"/library", 2},
        {"/playlist/12", 2}, {"/album/deezer_1", 0}, // reached from search: Home, not Search
        {"/artist/3", 0},    {"/track/9", 0},        {"/settings", 0},   {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppShellViewModel::selectedIndexFor(QString::fromLatin1(c.location)), c.index)
            << c.location;
}

TEST(AppShellViewModel, DestinationsLeadToTheTopOfTheirSection)
{
    EXPECT_EQ(AppShellViewModel::locationForIndex(0), "/home");
    EXPECT_EQ(AppShellViewModel::locationForIndex(1), "/search");
    EXPECT_EQ(AppShellViewModel::locationForIndex(2), "/library");
}
