/*
 * Hands each save or removal to the registered effects in order, within the caller's write.
 */
#include "server/context/write_effects.h"

namespace server {

void WriteEffects::changed(WriteScope &write, std::string_view entityKey,
                           std::string_view entityId) const
{
    // Calling an empty std::function throws std::bad_function_call, so an effect without this step
    // is passed over.
    for (const WriteEffect &effect : m_effects)
        if (effect.changed)
            effect.changed(write, entityKey, entityId);
}

void WriteEffects::removed(WriteScope &write, std::string_view entityKey,
                           std::string_view entityId) const
{
    for (const WriteEffect &effect : m_effects)
        if (effect.removed)
            effect.removed(write, entityKey, entityId);
}

} // namespace server
