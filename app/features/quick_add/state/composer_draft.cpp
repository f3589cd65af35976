/*
 * Defines the one drafts unit that the header declares extern, created with Life::Kept.
 */
#include "app/features/quick_add/state/composer_draft.h"

namespace quick_add {

const toolkit::state::NotifierUnit<ComposerDrafts> composerDraftStore(std::nullopt,
                                                                      toolkit::state::Life::Kept);

} // namespace quick_add
