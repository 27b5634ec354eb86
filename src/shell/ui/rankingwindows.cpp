/*
 * Keeps one program-wide RankingWindows. Callers get a usable reference even before one is
 * installed, because a shared NullRankingWindows then answers in its place.
 */
#include "shell/ui/hooks.h"

namespace shell {

namespace {
std::unique_ptr<RankingWindows> &installed()
{
    static std::unique_ptr<RankingWindows> w;
    return w;
}
}  // namespace

RankingWindows &rankingWindows()
{
    static NullRankingWindows none;
    RankingWindows *w = installed().get();
    return w ? *w : none;
}

bool rankingWindowsInstalled()
{
    return installed() != nullptr;
}

void setRankingWindows(std::unique_ptr<RankingWindows> windows)
{
    // The object installed before is destroyed here, so a reference taken earlier from
    // rankingWindows() must not be kept.
    installed() = std::move(windows);
}

}  // namespace shell
