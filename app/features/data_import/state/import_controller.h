#pragma once
// The import screen's state: the picked export read into a plan for the preview, and the run that
// sends it. Rebuilt when the account's data are reset at sign-in and sign-out, so an operation
// started before (its run token is an older one) never touches the state again.

#include "app/features/data_import/state/import_engine.h"
#include "app/models/enums/import_phase.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace data_import {

struct ImportState {
    models::ImportPhase phase = models::ImportPhase::idle;
    std::optional<QString> fileName;
    std::shared_ptr<const ImportPlan> plan;
    int done = 0;
    int total = 0;
    std::optional<QString> currentEntity;
    bool waiting = false;
    std::optional<ImportRunResult> result;
    std::optional<QString> error;
    bool operator==(const ImportState &) const = default;
};

// The picked file could not be read, or is no UTF-8 text.
class ImportFileSystemError final : public std::runtime_error {
public:
    explicit ImportFileSystemError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct PickedExport {
    QString text;
    QString fileName;
};
// Asks for one ".csv" file and reads it whole; none when cancelled. Throws ImportFileSystemError.
using ImportFilePicker = std::function<QCoro::Task<std::optional<PickedExport>>()>;

// The file's bytes as strict UTF-8 (a byte order mark dropped); ImportFileSystemError otherwise.
[[nodiscard]] QString decodeExportBytes(const QByteArray &bytes);

inline constexpr char kReadFailedMessage[] =
    "That file couldn't be read as a TickTick export. Check it is the CSV file TickTick exported, then try again.";

class ImportController final : public toolkit::state::Notifier<ImportState> {
public:
    QCoro::Task<> pickAndRead();
    QCoro::Task<> startImport();
    void reset() { setState(ImportState{}); }

    [[nodiscard]] int runToken() const { return m_runToken; }
    [[nodiscard]] bool busy() const { return m_busy; }

protected:
    ImportState build() override;

private:
    // The state with `message`: the preview `previous` held, else idle.
    void setError(const ImportState &previous, const QString &message);

    int m_runToken = 0;
    bool m_busy = false;
};

extern const toolkit::state::NotifierUnit<ImportController> importControllerProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<const ImportEngine>> importEngineProvider;
extern const toolkit::state::ComputedUnit<ImportFilePicker> importFilePickerProvider;

} // namespace data_import
