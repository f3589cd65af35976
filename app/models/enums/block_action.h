/*
 * Lists the commands that convert, move, duplicate or delete a block, with the name table that the
 * lookups in enum_traits.h search.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class BlockAction {
    turnIntoText, turnIntoHeading1, turnIntoHeading2, turnIntoHeading3, turnIntoBullet,
    // The underscore avoids the C++ keyword; the table names the value "delete", so enumFromName
    // finds it by that text and not by "delete_".
    turnIntoNumbered, turnIntoTodo, turnIntoQuote, moveUp, moveDown, duplicate, delete_
};

template<>
struct EnumTraits<BlockAction> {
    static constexpr std::string_view kName = "BlockAction";
    // Rows follow the enumerators, as enumTableIsSound requires: moveUp is position 8 in both.
    static constexpr std::array entries = {
        EnumEntry{BlockAction::turnIntoText, "turnIntoText", ""},
        EnumEntry{BlockAction::turnIntoHeading1, "turnIntoHeading1", ""},
        EnumEntry{BlockAction::turnIntoHeading2, "turnIntoHeading2", ""},
        EnumEntry{BlockAction::turnIntoHeading3, "turnIntoHeading3", ""},
        EnumEntry{BlockAction::turnIntoBullet, "turnIntoBullet", ""},
        EnumEntry{BlockAction::turnIntoNumbered, "turnIntoNumbered", ""},
        EnumEntry{BlockAction::turnIntoTodo, "turnIntoTodo", ""},
        EnumEntry{BlockAction::turnIntoQuote, "turnIntoQuote", ""},
        EnumEntry{BlockAction::moveUp, "moveUp", ""},
        EnumEntry{BlockAction::moveDown, "moveDown", ""},
        EnumEntry{BlockAction::duplicate, "duplicate", ""},
        EnumEntry{BlockAction::delete_, "delete", ""}};
};

} // namespace models
