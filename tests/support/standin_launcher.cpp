#include "support/standin_launcher.h"

namespace orvo::testing {

StandinLauncher::StandinLauncher()
{
    if (process_.port() != 0)
        origin_ = QStringLiteral("http://127.0.0.1:%1").arg(process_.port());
}

} // namespace orvo::testing
