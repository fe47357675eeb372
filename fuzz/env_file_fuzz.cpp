// libFuzzer entry point for the ".env" reader: any text gives entries whose
// keys are neither empty nor padded, never a crash.
#include "core/utils/env_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QHash<QString, QString> entries = orvo::EnvFile::parse(
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (it.key().isEmpty() || it.key() != it.key().trimmed())
            std::abort();
    }
    return 0;
}
