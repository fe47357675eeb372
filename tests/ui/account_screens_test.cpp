/*
 * Drives the sign-in and registration forms through the window and checks where the program ends
 * up, which message shows and how many requests the harness's backend counted. Each harness starts
 * signed out at the login page; a test fills fields by object name, clicks the button and waits
 * for the outcome. Registration is reached through the link on the login page and, when accepted,
 * leads on to a sign-in of its own.
 */
#include "ui/ui_harness.h"

using namespace orvo;
using namespace orvo::testing;

namespace {

TEST(LoginScreen, WrongPasswordShowsTheErrorAndStays)
{
    UiHarness ui;
    ASSERT_TRUE(ui.waitForLocation("/login"));
    ASSERT_TRUE(ui.waitForText("Welcome Back"));
    ui.setText("usernameField", "demo");
    ui.setText("passwordField", "wrong");
    ui.click("loginButton");
    EXPECT_TRUE(ui.waitForText("Invalid username or password"));
    EXPECT_EQ(ui.location(), "/login");
    EXPECT_FALSE(ui.container().read(authStateProvider));
    // One request shows that the refusal came from the backend and not from a check in the form.
    EXPECT_EQ(ui.backend.logins, 1);
}

TEST(LoginScreen, SignInLandsOnHomeInTheShell)
{
    UiHarness ui;
    ASSERT_TRUE(ui.waitForText("Welcome Back"));
    ui.setText("usernameField", "demo");
    ui.setText("passwordField", "secret");
    ui.click("loginButton");
    EXPECT_TRUE(ui.waitForLocation("/home"));
    EXPECT_NE(ui.waitFor("navigationBar"), nullptr);
    EXPECT_TRUE(ui.waitForText("Home"));
    // The old page can linger while the new one comes in, so its disappearance is polled.
    EXPECT_TRUE(waitUntil([&] { return !ui.showsText("Welcome Back"); }));
    EXPECT_EQ(ui.store->values.value("jwt_token"), "token-demo");
}

TEST(RegisterScreen, DifferingConfirmationSendsNothing)
{
    UiHarness ui;
    ui.click("registerLink");
    ASSERT_TRUE(ui.waitForLocation("/register"));
    ASSERT_TRUE(ui.waitForText("Create an Account"));
    ui.setText("usernameField", "newcomer");
    ui.setText("passwordField", "secret");
    ui.setText("confirmPasswordField", "secret "); // a trailing space
    ui.click("registerButton");
    EXPECT_TRUE(ui.waitForText("Passwords do not match"));
    // Gives a stray request time to reach the backend; counting at once could miss it.
    QTest::qWait(50);
    EXPECT_EQ(ui.backend.registrations, 0);
    EXPECT_EQ(ui.location(), "/register");
}

TEST(RegisterScreen, Outcomes)
{
    const struct {
        const char *username;
        const char *password;
        const char *expectedLocation;
        const char *expectedText;
    } cases[] = {
        {"taken", "pw", "/register", "Registration failed. Username might be taken."},
        // Created, but the sign-in that follows is refused: back to login.
        {"newcomer", "pw", "/login", "Account created. Please sign in."},
        {"demo", "secret", "/home", "Home"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.username);
        // A harness per case keeps the registration count and the sign-in state from carrying
        // over.
        UiHarness ui;
        ui.click("registerLink");
        ASSERT_TRUE(ui.waitForLocation("/register"));
        ui.setText("usernameField", c.username);
        ui.setText("passwordField", c.password);
        ui.setText("confirmPasswordField", c.password);
        ui.click("registerButton");
        EXPECT_TRUE(ui.waitForText(c.expectedText));
        EXPECT_TRUE(ui.waitForLocation(c.expectedLocation)) << ui.location().toStdString();
        // Refused attempts count too, "taken" included.
        EXPECT_EQ(ui.backend.registrations, 1);
    }
}

TEST(RegisterScreen, LinkGoesBackToLogin)
{
    UiHarness ui;
    ui.click("registerLink");
    ASSERT_TRUE(ui.waitForLocation("/register"));
    ui.click("loginLink");
    EXPECT_TRUE(ui.waitForLocation("/login"));
    EXPECT_TRUE(ui.waitForText("Welcome Back"));
}

} // namespace
