#pragma once
// The layout's own generator and text hash. Both are fixed here rather than taken from the
// standard library or Qt: std::uniform_real_distribution differs between standard libraries and
// qHash is seeded per process, and a layout must start the same way on every machine and run.

#include <QStringView>

#include <cstdint>

namespace graph::layout {

// SplitMix64.
class LayoutRandom final {
public:
    explicit LayoutRandom(std::uint64_t seed) : m_state(seed) {}

    [[nodiscard]] std::uint64_t nextBits()
    {
        m_state += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1): the top 53 bits as a fraction.
    [[nodiscard]] double nextUnit() { return double(nextBits() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t m_state;
};

// FNV-1a 64, fed whole values: a text as its UTF-16 units (low byte first), a number as its
// eight bytes (low byte first).
class Fnv1a64 final {
public:
    void addByte(std::uint8_t byte)
    {
        m_hash ^= byte;
        m_hash *= 0x100000001B3ULL;
    }
    void add(QStringView text)
    {
        for (const QChar unit : text) {
            addByte(std::uint8_t(unit.unicode() & 0xFF));
            addByte(std::uint8_t(unit.unicode() >> 8));
        }
    }
    void add(std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
            addByte(std::uint8_t(value >> (8 * i)));
    }
    [[nodiscard]] std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ULL;
};

// The hash of a node key that seeds the direction two coincident nodes part in.
[[nodiscard]] inline std::uint64_t layoutKeyHash(QStringView key)
{
    Fnv1a64 hash;
    hash.add(key);
    return hash.value();
}

} // namespace graph::layout
