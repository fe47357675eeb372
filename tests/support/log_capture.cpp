/*
 * Routes Qt's process-wide message handler to the innermost live LogCapture, which the two filters
 * then search by text prefix or category. Captures can nest, but must be destroyed in reverse
 * order of creation, since each destructor puts back the handler and capture it found.
 */
#include "support/log_capture.h"

namespace orvo {

namespace {
// qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture this and
// finds its object here.
LogCapture *active = nullptr;
}

LogCapture::LogCapture() : outer_(active)
{
    active = this;
    previous_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &message) {
            if (active) {
                active->lines_.append(message);
                active->categories_.append(QString::fromUtf8(context.category));
            }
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

QStringList LogCapture::linesIn(const QString &category) const
{
    QStringList matching;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (categories_[i] == category)
            matching.append(lines_[i]);
    }
    return matching;
}

} // namespace orvo
