#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace orvo {

// The program's command line: --help, --version and an optional initial
// location such as /album/deezer_302127 (the first free argument).
class CommandLine {
public:
    // Reads arguments, the program's name first.
    explicit CommandLine(const QStringList &arguments);

    bool helpRequested() const { return parser_.isSet(help_); }
    bool versionRequested() const { return parser_.isSet(version_); }
    // Why the arguments cannot be used (an unknown option); empty when they can.
    QString errorText() const { return errorText_; }
    // The first free argument when it is a path; empty otherwise.
    QString initialLocation() const;

    QString helpText() const { return parser_.helpText(); }
    static QString versionText();

private:
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
    QString errorText_;
};

} // namespace orvo
