#include "core/utils/snack_bar_helper.h"

#include "support/recording_messenger.h"

#include <gtest/gtest.h>

#include <memory>

using orvo::RecordingMessenger;
using orvo::SnackBarHelper;

TEST(SnackBarHelper, TheNewestMessageReplacesTheOneShown)
{
    RecordingMessenger messenger;
    SnackBarHelper::scaffoldMessengerKey() = &messenger;
    SnackBarHelper::_showSnackBar("Connexion impossible");
    SnackBarHelper::_showSnackBar("Erreur de lecture: timeout");
    SnackBarHelper::scaffoldMessengerKey() = nullptr;
    EXPECT_EQ(messenger.shown, "Erreur de lecture: timeout");
    EXPECT_EQ(messenger.received,
              (QStringList{"Connexion impossible", "Erreur de lecture: timeout"}));
}

TEST(SnackBarHelper, WithoutAWindowNothingHappens)
{
    SnackBarHelper::scaffoldMessengerKey() = nullptr;
    EXPECT_NO_THROW(SnackBarHelper::_showSnackBar("lost"));

    // A messenger that went away with its window is no messenger.
    auto messenger = std::make_unique<RecordingMessenger>();
    SnackBarHelper::scaffoldMessengerKey() = messenger.get();
    messenger.reset();
    EXPECT_NO_THROW(SnackBarHelper::_showSnackBar("lost too"));
    EXPECT_TRUE(SnackBarHelper::scaffoldMessengerKey().isNull());
}
