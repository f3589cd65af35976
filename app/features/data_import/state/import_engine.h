#pragma once
// One import run: the plan sent kind by kind (areas, projects, sections, notes, tasks) in chunks
// of 200, what the server already holds skipped, each chunk's results counted, the server's
// "slow down" waited out, and the run stopped at once when the server or the session is lost.
// What was made stays and is skipped next time: every item's id is the same on every run.

#include "app/features/data_import/state/import_api.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace core::sync {
class ConnectivityService;
} // namespace core::sync
namespace repositories {
class ProjectRepository;
} // namespace repositories

namespace data_import {

inline constexpr int kImportChunkSize = 200;

struct ImportProgress {
    QString entity;
    int processed = 0;
    int total = 0;
    bool waiting = false;
    bool operator==(const ImportProgress &) const = default;
};

struct ImportFailure {
    QString entity;
    QString message;
    bool operator==(const ImportFailure &) const = default;
};

struct ImportRunResult {
    // "area", "project", "section", "tag", "note", "task"; a checklist item counts as a task.
    QMap<QString, int> createdCounts;
    int skipped = 0;
    QList<ImportFailure> failures;
    bool operator==(const ImportRunResult &) const = default;
    [[nodiscard]] int createdTotal() const;
};

// The server cannot be reached; `partway` once something was already sent.
class ImportOfflineStop final : public std::runtime_error {
public:
    explicit ImportOfflineStop(std::optional<QString> detail = std::nullopt);
    std::optional<QString> detail;
    bool partway = false;
};

// The sign-in ended (a 401 that no refresh mended).
class ImportSessionEnded final : public std::runtime_error {
public:
    ImportSessionEnded() : std::runtime_error("the session ended") {}
};

// Anything else that ended the run after something was sent.
class ImportStoppedPartway final : public std::runtime_error {
public:
    explicit ImportStoppedPartway(const QString &cause) : std::runtime_error(cause.toStdString()) {}
};

class ImportEngine final {
public:
    using Delay = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
    using OnProgress = std::function<void(const ImportProgress &)>;

    ImportEngine(std::shared_ptr<ImportApi> api, std::shared_ptr<repositories::ProjectRepository> projects,
                 std::shared_ptr<core::sync::ConnectivityService> connectivity, Delay delay = {},
                 std::function<QString()> newRunKey = {});

    // Throws ImportOfflineStop, ImportSessionEnded, ImportStoppedPartway or what ended it before
    // anything was sent.
    QCoro::Task<ImportRunResult> run(ImportPlan plan, OnProgress onProgress, QString userId) const;

private:
    std::shared_ptr<ImportApi> m_api;
    std::shared_ptr<repositories::ProjectRepository> m_projects;
    std::shared_ptr<core::sync::ConnectivityService> m_connectivity;
    Delay m_delay;
    std::function<QString()> m_newRunKey;
};

} // namespace data_import
