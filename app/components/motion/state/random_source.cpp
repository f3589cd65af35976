/*
 * Draws from one seeded engine, so the order of calls decides the values.
 */
#include "app/components/motion/state/random_source.h"

#include <QRandomGenerator>

namespace motion {

RandomSource RandomSource::fromSystem()
{
    return RandomSource(QRandomGenerator::system()->generate64());
}

int RandomSource::below(int bound)
{
    // No draw is made here, so the engine does not advance.
    if (bound <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, bound - 1)(m_engine);
}

double RandomSource::unit()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

} // namespace motion
