// Linked into every bench: a bench built otherwise than optimised says so before its figures,
// which then mean little against their targets.
#include <cstdio>

namespace {

struct BuildNote {
    BuildNote()
    {
        if (VARNOSET_BENCH_BUILD[0] != '\0')
            std::fprintf(stderr,
                         "note: this bench was built %s; its figures do not stand against their "
                         "targets (scripts/bench.sh builds and runs it optimised)\n",
                         VARNOSET_BENCH_BUILD);
    }
};

const BuildNote note;

} // namespace
