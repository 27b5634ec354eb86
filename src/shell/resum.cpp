/*
 * Computes SHA-256 piece by piece along one of two paths, chosen in the constructor and kept for
 * the object's life. On the instruction path, addData hands whole 64-byte blocks straight to blocs
 * and holds the remainder in m_bloc, which the next call completes first; on the other, the data
 * goes to Qt's hash. resultHex pads the remainder and hashes it on a copy of the state.
 */
#include "shell/resum.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TORVEL_RESUM_X86 1
#endif

namespace shell {

namespace {

#ifdef TORVEL_RESUM_X86
alignas(16) const uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Every whole block of 64 bytes at data (blocs of them) into the state, four rounds at a time.
__attribute__((target("sha,sse4.1"))) void blocs(uint32_t estat[8], const unsigned char *data, size_t n)
{
    // Reverses the bytes within each 32-bit word: SHA-256 reads its words big-endian, while x86
    // loads them little-endian.
    const __m128i ordre = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The round instructions take the state as ABEF and CDGH, so it is regrouped here once and put
    // back after the last block.
    __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(&estat[0])), 0xB1);  // CDAB
    __m128i s1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(&estat[4])), 0x1B);   // EFGH
    __m128i s0 = _mm_alignr_epi8(tmp, s1, 8);       // ABEF
    s1 = _mm_blend_epi16(s1, tmp, 0xF0);             // CDGH
    for (; n > 0; --n, data += 64) {
        const __m128i abef = s0, cdgh = s1;
        __m128i w[16];
        for (int g = 0; g < 16; ++g) {
            // The first four vectors are the block's own 16 words; each later one is derived from
            // the four before it.
            if (g < 4)
                w[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * g)), ordre);
            else
                w[g] = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(w[g - 4], w[g - 3]), _mm_alignr_epi8(w[g - 1], w[g - 2], 4)), w[g - 1]);
            __m128i msg = _mm_add_epi32(w[g], _mm_load_si128(reinterpret_cast<const __m128i *>(&K[4 * g])));
            // Each instruction does two rounds with the low two words of msg, hence the shuffle
            // that brings the high two down. The halves swap roles: s1 becomes the new ABEF, then
            // s0 does, so both are back in place for the next group.
            s1 = _mm_sha256rnds2_epu32(s1, s0, msg);
            msg = _mm_shuffle_epi32(msg, 0x0E);
            s0 = _mm_sha256rnds2_epu32(s0, s1, msg);
        }
        s0 = _mm_add_epi32(s0, abef);
        s1 = _mm_add_epi32(s1, cdgh);
    }
    tmp = _mm_shuffle_epi32(s0, 0x1B);               // FEBA
    s1 = _mm_shuffle_epi32(s1, 0xB1);                // DCHG
    s0 = _mm_blend_epi16(tmp, s1, 0xF0);             // DCBA
    s1 = _mm_alignr_epi8(s1, tmp, 8);                // HGFE
    _mm_storeu_si128(reinterpret_cast<__m128i *>(&estat[0]), s0);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(&estat[4]), s1);
}
#endif

}  // namespace

bool &Resum::senseInstruccions()
{
    static bool sense = false;
    return sense;
}

bool Resum::ambInstruccions()
{
#ifdef TORVEL_RESUM_X86
    static const bool amb = __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1");
    // The test switch is read at each call, but an object keeps what its constructor got, so
    // setting it midway never mixes the two paths.
    return amb && !senseInstruccions();
#else
    return false;
#endif
}

Resum::Resum() : m_instruccions(ambInstruccions())
{
    m_estat = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
}

void Resum::addData(QByteArrayView data)
{
    if (!m_instruccions) {
        m_qt.addData(data);
        return;
    }
#ifdef TORVEL_RESUM_X86
    const auto *p = reinterpret_cast<const unsigned char *>(data.data());
    size_t n = size_t(data.size());
    m_total += n;
    // With 60 bytes held and 10 arriving, 4 complete the block, it is hashed, and the other 6 end
    // up in m_bloc.
    if (m_ple > 0) {
        const size_t falta = qMin<size_t>(64 - m_ple, n);
        std::memcpy(m_bloc + m_ple, p, falta);
        m_ple += int(falta);
        p += falta;
        n -= falta;
        if (m_ple < 64)
            return;
        blocs(m_estat.data(), m_bloc, 1);
        m_ple = 0;
    }
    if (n >= 64) {
        blocs(m_estat.data(), p, n / 64);
        p += n / 64 * 64;
        n %= 64;
    }
    std::memcpy(m_bloc, p, n);
    m_ple = int(n);
#endif
}

QByteArray Resum::resultHex()
{
    if (!m_instruccions)
        return m_qt.result().toHex();
#ifdef TORVEL_RESUM_X86
    // The padding: a one bit, zeros, and the length in bits, big-endian, ending a block.
    const quint64 bits = m_total * 8;
    unsigned char final[128] = {};
    std::memcpy(final, m_bloc, size_t(m_ple));
    final[m_ple] = 0x80;
    // The padding needs 9 bytes, the 0x80 and the 8-byte length: 55 held bytes still fit one
    // block, 56 take two.
    const int mida = m_ple + 9 <= 64 ? 64 : 128;
    for (int i = 0; i < 8; ++i)
        final[mida - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    // Working on a copy leaves m_estat ready for more addData calls.
    std::array<uint32_t, 8> estat = m_estat;
    blocs(estat.data(), final, size_t(mida / 64));
    QByteArray digest(32, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = char(estat[i] >> (24 - 8 * j));
    return digest.toHex();
#else
    return {};
#endif
}

}  // namespace shell
