#pragma once

#include <QStringList>
#include <QtGlobal>

namespace orvo {

// Collects every message logged through Qt while it exists.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return lines_; }
    // The lines that start with prefix.
    QStringList linesStartingWith(const QString &prefix) const;
    // The lines logged under the category ("orvo.network").
    QStringList linesIn(const QString &category) const;

private:
    QStringList lines_;
    QStringList categories_; // one per line
    QtMessageHandler previous_;
    LogCapture *outer_;
};

} // namespace orvo
