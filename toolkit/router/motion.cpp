#include "toolkit/router/motion.h"

namespace toolkit::motion {

namespace {
bool g_reduced = false;
}

bool reducedMotion()
{
    return g_reduced;
}

void setReducedMotion(bool reduced)
{
    g_reduced = reduced;
}

} // namespace toolkit::motion
