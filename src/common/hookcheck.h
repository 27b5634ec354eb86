#pragma once

#include <QStringList>
#include <initializer_list>
#include <utility>

// The check of a hook set: each entry by name and whether it is filled; the result lists the empty ones.
namespace common {

inline QStringList entradesBuides(std::initializer_list<std::pair<const char *, bool>> entrades)
{
    QStringList buides;
    for (const auto &[nom, plena] : entrades)
        if (!plena)
            buides << QString::fromLatin1(nom);
    return buides;
}

}  // namespace common

// One entry of a hook set h for common::entradesBuides.
#define TORVEL_HOOK_ENTRY(h, name) std::pair<const char *, bool>{#name, bool(h.name)}
