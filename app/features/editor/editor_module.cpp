/*
 * Supplies the editor's registration entry point with an empty body.
 */
#include "app/features/editor/editor_module.h"

namespace editor {

void registerModule() {}

} // namespace editor
