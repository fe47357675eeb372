/*
 * Parses once, at construction; the queries then read the stored result. Nothing here prints or
 * exits, so acting on help, version or an error is left to the caller.
 */
#include "core/utils/command_line.h"

namespace orvo {

CommandLine::CommandLine(const QStringList &arguments)
    : help_({QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("Shows this help and exits.")),
      version_({QStringLiteral("v"), QStringLiteral("version")},
               QStringLiteral("Shows the version and exits."))
{
    parser_.setApplicationDescription(QStringLiteral("Orvo, a music-streaming client."));
    parser_.addOption(help_);
    parser_.addOption(version_);
    parser_.addPositionalArgument(
        QStringLiteral("location"),
        QStringLiteral("The page to open first, for example /album/deezer_302127 (default /home)."),
        QStringLiteral("[location]"));
    // Unlike process(), parse() returns on an unknown option instead of ending the program.
    if (!parser_.parse(arguments))
        errorText_ = parser_.errorText();
}

QString CommandLine::initialLocation() const
{
    // value(0) is empty when there is no free argument; "album/1", lacking the leading slash, also
    // gives an empty result.
    const QString first = parser_.positionalArguments().value(0);
    return first.startsWith(QLatin1Char('/')) ? first : QString();
}

QString CommandLine::versionText()
{
    return QStringLiteral("orvo " ORVO_VERSION "\n");
}

} // namespace orvo
