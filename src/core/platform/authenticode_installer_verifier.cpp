/*
 * Runs the blocking signature check on a worker and converts its wide-string verdict for the
 * coroutine's caller.
 */
#include "core/platform/authenticode_installer_verifier.h"

#ifdef Q_OS_WIN

#include "core/async/async.h"
#include "core/platform/authenticode_win.h"

#include <QDir>

namespace orvo {

QCoro::Task<InstallerVerdict> AuthenticodeInstallerVerifier::verify(QString path)
{
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    const std::wstring publisher = publisher_.toStdWString();
    // The lambda captures copies, so the worker never reads this object's members.
    const AuthenticodeVerdict verdict =
        co_await runOnWorker([file, publisher] { return verifyAuthenticode(file, publisher); });
    co_return InstallerVerdict{verdict.trusted, QString::fromStdWString(verdict.reason)};
}

} // namespace orvo

#endif
