#include "core/utils/snack_bar_helper.h"

#include "support/snack_bar_recorder.h"

#include <gtest/gtest.h>

using orvo::SnackBar;
using orvo::SnackBarHelper;
using orvo::testing::SnackBarRecorder;
using namespace std::chrono_literals;

// Replacing the bar on screen is the host's job (covered by the root view's
// tests); the helper must hand every snack bar over, in order, as raised.
TEST(SnackBarHelper, HandsEverySnackBarToTheConnectedHostInOrder)
{
    SnackBarRecorder host;
    SnackBarHelper::_showSnackBar("Connexion impossible");
    SnackBarHelper::showSnackBar("Saved", 2s);
    SnackBarHelper::showSnackBar("Download failed", 4s, QColor(0xFFEF4444));
    const QList<SnackBar> expected = {
        {.text = "Connexion impossible", .color = QColor(0xFFEF4444), .error = true},
        {.text = "Saved", .durationMs = 2000, .color = QColor(0xFF252530)},
        {.text = "Download failed", .color = QColor(0xFFEF4444)},
    };
    EXPECT_EQ(host.snackBars(), expected);
}

TEST(SnackBarHelper, WithoutAHostNothingHappens)
{
    {
        SnackBarRecorder gone;
    }
    EXPECT_NO_THROW(SnackBarHelper::_showSnackBar("lost"));
}
