#include "support/log_capture.h"

namespace orvo {

namespace {
LogCapture *active = nullptr;
}

LogCapture::LogCapture() : outer_(active)
{
    active = this;
    previous_ =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            if (active)
                active->lines_.append(message);
        });
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous_);
    active = outer_;
}

QStringList LogCapture::linesStartingWith(const QString &prefix) const
{
    QStringList matching;
    for (const QString &line : lines_) {
        if (line.startsWith(prefix))
            matching.append(line);
    }
    return matching;
}

} // namespace orvo
