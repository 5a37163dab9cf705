#pragma once
// Fixed-width integers in file bytes. Table headers, field descriptors and
// index pages store them little-endian (low byte first); memo block headers
// and the record/child numbers of index interior nodes store them big-endian
// (high byte first). These read and write them whatever the machine's own
// byte order.
#include <cstdint>

namespace xbase
{

inline uint16_t getLe16(const unsigned char *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

inline uint32_t getLe32(const unsigned char *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint16_t getBe16(const unsigned char *p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

inline uint32_t getBe32(const unsigned char *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void putLe16(unsigned char *p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline void putLe32(unsigned char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void putBe16(unsigned char *p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}

inline void putBe32(unsigned char *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

} // namespace xbase
