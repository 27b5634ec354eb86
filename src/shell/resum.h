#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <array>
#include <cstdint>

// The SHA-256 digest the repair knows files by, made with the processor's own SHA instructions
// where it has them (several times faster on a large competition, which the repair reads four
// times), and by Qt's otherwise. The same digest either way.
namespace shell {

class Resum {
public:
    Resum();
    void addData(QByteArrayView data);
    // The digest of every byte added, in lowercase hex (64 characters).
    QByteArray resultHex();

    // Whether the processor's instructions make it (tests).
    static bool ambInstruccions();
    // Tests: while set, Qt's is used whatever the processor.
    static bool &senseInstruccions();

private:
    bool m_instruccions;
    QCryptographicHash m_qt{QCryptographicHash::Sha256};
    std::array<uint32_t, 8> m_estat{};
    unsigned char m_bloc[64]{};
    int m_ple = 0;
    quint64 m_total = 0;
};

}  // namespace shell
