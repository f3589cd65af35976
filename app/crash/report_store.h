#pragma once
// The folder of written reports: one JSON file per item, written atomically, named by time and a
// counter so that name order is age order; only the newest are kept.

#include "toolkit/json/json.h"

#include <QMutex>
#include <QString>
#include <QStringList>

namespace crash {

class ReportStore final {
public:
    ReportStore(QString folder, int keep);

    // The path written, or empty when the write failed (logged).
    QString write(const toolkit::json::Json &item, const QString &kind);
    // The report files, oldest first.
    [[nodiscard]] QStringList reports() const;
    [[nodiscard]] const QString &folder() const { return m_folder; }

private:
    void prune();

    QString m_folder;
    int m_keep;
    QMutex m_mutex;
};

} // namespace crash
