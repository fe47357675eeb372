/*
 * Feeds argument lists to CommandLine and checks what it reads from them: help and version
 * requests, a start location and an error text. The results are checked separately, since one list
 * can yield several at once, and the version and help texts are checked by their key parts rather
 * than word for word.
 */
#include "core/utils/command_line.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using orvo::CommandLine;

TEST(CommandLine, ReadsTheRequestsAndTheInitialLocation)
{
    struct Case {
        QStringList arguments;
        bool help;
        bool version;
        QString location;
        bool error;
    };
    // A bare -- ends the options but not the free arguments, so /album/a still counts after it. An
    // unknown option sets the error, yet the location behind it is still read.
    const Case cases[] = {
        {{"orvo"}, false, false, "", false},
        {{"orvo", "/album/deezer_302127"}, false, false, "/album/deezer_302127", false},
        // Only the first free argument counts, and only when it is a path.
        {{"orvo", "/album/a", "/album/b"}, false, false, "/album/a", false},
        {{"orvo", "album/a", "/album/b"}, false, false, "", false},
        {{"orvo", "--", "/album/a"}, false, false, "/album/a", false},
        {{"orvo", "--version"}, false, true, "", false},
        {{"orvo", "-v"}, false, true, "", false},
        {{"orvo", "/settings", "--help"}, true, false, "/settings", false},
        {{"orvo", "-h"}, true, false, "", false},
        {{"orvo", "--bogus", "/settings"}, false, false, "/settings", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine commandLine(c.arguments);
        EXPECT_EQ(commandLine.helpRequested(), c.help);
        EXPECT_EQ(commandLine.versionRequested(), c.version);
        EXPECT_EQ(commandLine.initialLocation(), c.location);
        EXPECT_EQ(!commandLine.errorText().isEmpty(), c.error);
    }
}

TEST(CommandLine, VersionAndHelpTexts)
{
    // The pattern wants three numeric parts and a closing line break, so a suffix as in 1.2.3-beta
    // would fail.
    EXPECT_TRUE(QRegularExpression("^orvo \\d+\\.\\d+\\.\\d+\n$")
                    .match(CommandLine::versionText())
                    .hasMatch())
        << CommandLine::versionText().toStdString();
    const QString help = CommandLine({"orvo"}).helpText();
    for (const char *part : {"--help", "--version", "[location]"})
        EXPECT_TRUE(help.contains(QLatin1String(part))) << part;
}
