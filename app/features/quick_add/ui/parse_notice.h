#pragma once
// Under the composer's title: how a title naming several days will be added ("Adds 3 tasks:
// Mar 16, Mar 18, Mar 20") and the parser's warnings, one line each; no space at all without
// lines.

#include "app/models/enums/natural_language_warning.h"
#include "toolkit/time/local_date_time.h"

#include <QWidget>

class QVBoxLayout;

namespace quick_add_ui {

// The notice's lines for the warnings and the days the submit creates tasks for.
[[nodiscard]] QStringList parseNoticeLines(const QList<models::NaturalLanguageWarning> &warnings,
                                           const QList<toolkit::time::LocalDateTime> &days,
                                           int currentYear);

class ParseNotice final : public QWidget {
    Q_OBJECT
public:
    explicit ParseNotice(QWidget *parent = nullptr);

    void setLines(QStringList lines);
    [[nodiscard]] const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
    QVBoxLayout *m_layout = nullptr;
};

} // namespace quick_add_ui
