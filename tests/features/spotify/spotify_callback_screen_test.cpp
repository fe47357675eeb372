#include "features/spotify/spotify_providers.h"
#include "support/snack_bar_recorder.h"
#include "ui/ui_harness.h"

using namespace orvo;
using namespace orvo::testing;

namespace {

UiOptions at(const QString &location)
{
    UiOptions options;
    options.initialLocation = location;
    options.signedIn = true;
    return options;
}

} // namespace

TEST(SpotifyCallbackScreenTest, EndsInTheLibraryWithItsMessage)
{
    struct Case {
        QString location;
        QString message; // empty: none
    };
    const QList<Case> cases = {
        {"/callback?error=access_denied", "Erreur Spotify: access_denied"},
        {"/callback", ""},
        // A code this program did not ask for is not exchanged.
        {"/callback?code=abc&state=forged",
         "Erreur lors de la connexion: Exception: Failed to exchange token: the authorization "
         "was not started here"},
    };
    for (const Case &c : cases) {
        // Recorded rather than read off the screen: the library, offline here,
        // raises its own snack bar, which replaces this one.
        SnackBarRecorder snackBars;
        UiHarness ui(at(c.location));
        EXPECT_TRUE(ui.waitForLocation("/library")) << c.location.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return snackBars.messages().contains(c.message); }))
                << c.location.toStdString();
        }
    }
}
