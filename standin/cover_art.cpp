/*
 * Draws square cover pictures from a kind, an id and a size alone, and encodes them as PNG with
 * zlib. On a cache miss png() has draw() produce raw scanlines and encodePng() wrap them. The
 * result depends only on those three inputs, so a picture dropped from the cache comes back the
 * same. One mutex guards the cache, and drawing happens outside it.
 */
#include "cover_art.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orvo::standin {

namespace {

// A size used with url() must be listed here, or png() returns nothing for that address.
constexpr std::array kSizes = {50, 56, 60, 120, 230, 250, 300, 500, 600, 640, 1000};
constexpr size_t kMaxCachedPictures = 256;

struct Rgb {
    double r, g, b;
};

// Hues over 360 wrap, but one of -60 or less would give a negative table index. Saturation and
// value run from 0 to 1. For hsv(120, 1, 1), h is 2, c is 1 and x is 0, so sector 2 gives pure
// green (0, 1, 0).
Rgb hsv(double hue, double saturation, double value)
{
    const double h = std::fmod(hue, 360.0) / 60.0;
    const double c = value * saturation;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    const double m = value - c;
    const int sector = static_cast<int>(h);
    const Rgb table[6] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    const Rgb &p = table[sector % 6];
    return {p.r + m, p.g + m, p.b + m};
}

Rgb mix(const Rgb &a, const Rgb &b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Each step can be undone (a xor with its own shift, a multiplication by an odd number), so
// different inputs never share an output.
uint32_t hash(uint32_t value)
{
    value ^= value >> 16;
    value *= 0x7feb352d;
    value ^= value >> 15;
    value *= 0x846ca68b;
    value ^= value >> 16;
    return value;
}

void appendBigEndian(std::string &out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// The length field counts the data only, while the CRC covers type and data, hence the two are
// joined in body first.
void appendChunk(std::string &out, const char *type, const std::string &data)
{
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    appendBigEndian(out,
                    static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(body.data()),
                                                static_cast<uInt>(body.size()))));
}

// Draws one picture: a diagonal gradient and a motif by kind (rings for
// albums, a bust for artists, tiles for playlists).
std::vector<uint8_t> draw(const std::string &kind, int id, int size)
{
    // Only the length of kind enters the hash: 5, 6 and 8 for the three known kinds, which sets an
    // album and an artist with the same id apart. A new kind of equal length would share its
    // colours with the old one.
    const uint32_t h = hash(static_cast<uint32_t>(id) * 2654435761u + kind.size());
    const double hue = h % 360;
    const Rgb from = hsv(hue, 0.65, 0.85);
    const Rgb to = hsv(hue + 40 + (h >> 9) % 80, 0.75, 0.35);
    const Rgb accent = hsv(hue + 180, 0.35, 0.95);
    const int rings = 2 + static_cast<int>((h >> 5) % 4);
    std::vector<uint8_t> rows;
    // One filter byte per row plus three bytes per pixel: size 50 needs 50 * 151 = 7550 bytes.
    rows.reserve(static_cast<size_t>(size) * (static_cast<size_t>(size) * 3 + 1));
    for (int y = 0; y < size; ++y) {
        rows.push_back(0); // filter: none
        for (int x = 0; x < size; ++x) {
            // Working in fractions of the size keeps the motif the same at every size.
            const double u = static_cast<double>(x) / size;
            const double v = static_cast<double>(y) / size;
            Rgb colour = mix(from, to, (u + v) / 2);
            const double dx = u - 0.5;
            const double dy = v - 0.5;
            const double radius = std::sqrt(dx * dx + dy * dy);
            if (kind == "album") {
                // With rings at 2, a band starts at every 0.125 of radius and fills the first 18
                // percent of that step.
                const double band = std::fmod(radius * rings * 4, 1.0);
                if (radius < 0.38 && band < 0.18)
                    colour = mix(colour, accent, 0.55);
            } else if (kind == "artist") {
                const double head = std::sqrt(dx * dx + (v - 0.4) * (v - 0.4));
                const double sx = dx / 0.32;
                const double sy = (v - 0.95) / 0.3;
                if (head < 0.16 || (sx * sx + sy * sy < 1.0 && v > 0.62))
                    colour = mix(colour, accent, 0.7);
            } else {
                const int cell = static_cast<int>(u * 4) + 4 * static_cast<int>(v * 4);
                // The hash depends on the cell, not the pixel, so a tile of the 4 by 4 grid is
                // tinted as a whole, with a chance of about one in four.
                if ((hash(h + static_cast<uint32_t>(cell)) & 3) == 0)
                    colour = mix(colour, accent, 0.45);
            }
            rows.push_back(static_cast<uint8_t>(std::clamp(colour.r, 0.0, 1.0) * 255));
            rows.push_back(static_cast<uint8_t>(std::clamp(colour.g, 0.0, 1.0) * 255));
            rows.push_back(static_cast<uint8_t>(std::clamp(colour.b, 0.0, 1.0) * 255));
        }
    }
    return rows;
}

std::string encodePng(const std::vector<uint8_t> &rows, int size)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    appendBigEndian(header, static_cast<uint32_t>(size));
    appendBigEndian(header, static_cast<uint32_t>(size));
    // The explicit length is needed because a plain C string would end at the first zero byte.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    appendChunk(png, "IHDR", header);
    // packedSize holds the capacity going in and the real length coming out; the resize then cuts
    // off the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize, rows.data(),
              static_cast<uLong>(rows.size()), 6);
    packed.resize(packedSize);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", "");
    return png;
}

} // namespace

std::string CoverArt::url(const std::string &origin, const std::string &kind, int id, int size)
{
    return origin + "/covers/" + kind + "/" + std::to_string(id) + "/" + std::to_string(size) +
           ".png";
}

bool CoverArt::isKnownKind(const std::string &kind)
{
    return kind == "album" || kind == "artist" || kind == "playlist";
}

bool CoverArt::isServedSize(int size)
{
    return std::find(kSizes.begin(), kSizes.end(), size) != kSizes.end();
}

std::optional<std::string> CoverArt::png(const std::string &kind, int id, int size)
{
    if (!isKnownKind(kind) || !isServedSize(size))
        return std::nullopt;
    const std::string key = kind + "/" + std::to_string(id) + "/" + std::to_string(size);
    {
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(key); it != cache_.end())
            return it->second;
    }
    // Drawn without the lock so that other requests need not wait. Two threads may draw the same
    // picture; emplace keeps the first, and both return equal bytes.
    std::string picture = encodePng(draw(kind, id, size), size);
    std::lock_guard lock(mutex_);
    if (cache_.size() >= kMaxCachedPictures)
        cache_.clear();
    cache_.emplace(key, picture);
    return picture;
}

} // namespace orvo::standin
