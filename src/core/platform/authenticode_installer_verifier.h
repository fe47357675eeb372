#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "core/platform/installer_verifier.h"

namespace orvo {

// The Authenticode check of a downloaded installer, off the UI thread.
class AuthenticodeInstallerVerifier final : public InstallerVerifier {
public:
    explicit AuthenticodeInstallerVerifier(QString publisher) : publisher_(std::move(publisher)) {}

    QCoro::Task<InstallerVerdict> verify(QString path) override;

private:
    QString publisher_;
};

} // namespace orvo

#endif
