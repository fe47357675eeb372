/*
 * Checks how EnvFile turns KEY=value text into a map, and how its process-wide values change from
 * one load to the next.
 */
#include "core/utils/env_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using orvo::EnvFile;
using orvo::EnvFileError;

TEST(EnvFile, ParsesKeyValueLines)
{
    struct Case {
        const char *text;
        QHash<QString, QString> expected;
    };
    // A # inside quotes belongs to the value, while one after a space outside them starts a
    // comment. Only the first = splits a line, so ?a=b&c=d stays whole.
    const Case cases[] = {
        {"ORIGIN_URL=https://orvo.example\nORIGIN=web",
         {{"ORIGIN_URL", "https://orvo.example"}, {"ORIGIN", "web"}}},
        {"# comment\n\n  KEY = spaced value  \n", {{"KEY", "spaced value"}}},
        {"export KEY=1", {{"KEY", "1"}}},
        {"QUOTED=\"a # not a comment\"\nSINGLE='b'",
         {{"QUOTED", "a # not a comment"}, {"SINGLE", "b"}}},
        {"URL=https://x.example/?a=b&c=d # trailing comment",
         {{"URL", "https://x.example/?a=b&c=d"}}},
        {"EMPTY=\nno equals sign\n=no key", {{"EMPTY", ""}}},
        {"KEY=first\r\nKEY=second\r\n", {{"KEY", "second"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EnvFile::parse(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(EnvFile, LoadFillsTheProcessMapAndFailuresLeaveItEmpty)
{
    QTemporaryDir dir;
    // The file closes when the lambda returns, so its content is on disk before load opens it.
    const auto write = [&](const QString &name, const QByteArray &content) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    };

    EnvFile::load(write("good.env", "ORIGIN_URL=https://orvo.example\n"));
    EXPECT_EQ(EnvFile::value("ORIGIN_URL"), "https://orvo.example");
    EXPECT_EQ(EnvFile::value("ORIGIN", "fallback"), "fallback");

    // good.env has to be loaded first: the empty map then proves that a failed load drops the
    // earlier values. A file of blanks fails just as a missing one does.
    for (const QString &path : {dir.filePath("missing.env"), write("empty.env", "  \n")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(EnvFile::load(path), EnvFileError);
        EXPECT_TRUE(EnvFile::values().isEmpty());
    }
}
