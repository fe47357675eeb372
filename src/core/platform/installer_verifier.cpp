/*
 * Chooses the installer check at compile time; builds for other systems than Windows ignore the
 * publisher and get null.
 */
#include "core/platform/installer_verifier.h"

#include "core/platform/authenticode_installer_verifier.h"

namespace orvo {

std::shared_ptr<InstallerVerifier> InstallerVerifier::createForPlatform(QString publisher)
{
#ifdef Q_OS_WIN
    return std::make_shared<AuthenticodeInstallerVerifier>(std::move(publisher));
#else
    Q_UNUSED(publisher);
    return nullptr;
#endif
}

} // namespace orvo
