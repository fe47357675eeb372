#include "core/utils/snack_bar_helper.h"

#include "support/snack_bar_recorder.h"

#include <gtest/gtest.h>

#include <memory>

using orvo::SnackBarHelper;
using orvo::testing::SnackBarRecorder;

// Replacing the bar on screen is the host's job (covered by the root view's
// tests); the helper must hand every message over, in order.
TEST(SnackBarHelper, HandsEveryMessageToTheAttachedMessengerInOrder)
{
    SnackBarRecorder messenger;
    SnackBarHelper::_showSnackBar("Connexion impossible");
    SnackBarHelper::_showSnackBar("Erreur de lecture: timeout");
    EXPECT_EQ(messenger.messages(),
              (QStringList{"Connexion impossible", "Erreur de lecture: timeout"}));
}

TEST(SnackBarHelper, WithoutAWindowNothingHappens)
{
    SnackBarHelper::scaffoldMessengerKey() = nullptr;
    EXPECT_NO_THROW(SnackBarHelper::_showSnackBar("lost"));

    // A messenger that went away with its window is no messenger.
    auto messenger = std::make_unique<SnackBarRecorder>();
    messenger.reset();
    EXPECT_NO_THROW(SnackBarHelper::_showSnackBar("lost too"));
    EXPECT_TRUE(SnackBarHelper::scaffoldMessengerKey().isNull());
}
