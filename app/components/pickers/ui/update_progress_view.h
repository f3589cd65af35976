#pragma once
// An update's download progress: a label, "…" and, when the progress is known, a blank and the
// whole percentage ("Downloading update… 43%"), with a bar 6 px high with rounded ends under
// the label (the banner) or above it (the forced-update screen).

#include <QWidget>

#include <optional>

namespace pickers {

class ThemedText;

class UpdateProgressView final : public QWidget {
public:
    enum class Bar { underLabel, aboveLabel };

    UpdateProgressView(QString label, Bar bar, QWidget *parent = nullptr);

    void setProgress(std::optional<double> progress);
    [[nodiscard]] std::optional<double> progress() const { return m_progress; }
    [[nodiscard]] QString text() const;

    // "Downloading update…" and, known, " 43%" for 0.426.
    [[nodiscard]] static QString progressText(const QString &label, std::optional<double> progress);

private:
    class Track;

    QString m_label;
    std::optional<double> m_progress;
    ThemedText *m_text = nullptr;
    Track *m_track = nullptr;
};

} // namespace pickers
