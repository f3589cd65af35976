#pragma once
// The application's own clipboard format: {"schema": 1, "nodes": [...]} as compact JSON, the
// copied blocks as stored. A payload is taken whole or not at all.

#include "app/features/editor/state/document/node.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace editor::clipboard {

inline constexpr char kBlocksMimeType[] = "app.getvarnoset.blocks";

// The types a payload may hold at any depth (a page may not).
[[nodiscard]] bool isAllowedClipboardBlockType(std::string_view type);

struct EditorBlocksFormat final {
    [[nodiscard]] static QString encode(const std::vector<const document::Node *> &blocks);
    // None for anything but a valid payload; never throws. A payload that cannot be read (not
    // JSON, a block of the wrong shape) is logged, one that fails a test is not.
    [[nodiscard]] static std::optional<document::NodeList> decode(const std::optional<QString> &payload);
    // The format's value as bytes: UTF-8, a malformed sequence read as U+FFFD.
    [[nodiscard]] static QString fromBytes(const QByteArray &bytes);
};

} // namespace editor::clipboard
