#pragma once

#include <QDataStream>
#include <QFile>
#include <QString>

#include <cmath>

namespace orvo::testing {

// Writes a mono 16-bit PCM WAV file holding a tone; returns its path, or an
// empty text when it could not be written.
inline QString writeTone(const QString &path, double seconds)
{
    constexpr int rate = 8000;
    const auto samples = static_cast<quint32>(rate * seconds);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    return path;
}

} // namespace orvo::testing
