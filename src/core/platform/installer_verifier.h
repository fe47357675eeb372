#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace orvo {

// Whether a downloaded installer may be opened, and why not.
struct InstallerVerdict {
    bool trusted = false;
    QString reason;
};

// Checks the authenticity of a downloaded installer before it is opened.
class InstallerVerifier {
public:
    virtual ~InstallerVerifier() = default;

    virtual QCoro::Task<InstallerVerdict> verify(QString path) = 0;

    // The code-signature check of Windows, expecting the given publisher's
    // full certificate subject ("CN=..., O=...");
    // null on the platforms where the program never opens an installer.
    static std::shared_ptr<InstallerVerifier> createForPlatform(QString publisher);
};

} // namespace orvo
