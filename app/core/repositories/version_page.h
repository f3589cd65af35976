#pragma once
// One page of a task's or a note's version list, as both repositories read it.

#include "app/core/storage/list_sources.h"
#include "app/models/entity_version.h"

#include <QCoroTask>

namespace repositories {

inline constexpr int kVersionPageSize = 50;

struct VersionPage {
    QList<models::EntityVersion> versions; // newest first, as the server lists them
    bool hasMore = false;
    friend bool operator==(const VersionPage &, const VersionPage &) = default;
};

// GET `path` for kVersionPageSize versions from `offset`: {"versions": [...], "has_more"}; a
// reply of another shape is unreadable under `context`.
QCoro::Task<VersionPage> fetchVersionPage(storage::ServerCall call, QString path, qint64 offset,
                                          QString context);

} // namespace repositories
