#pragma once
// One keyboard shortcut: its label taking the row's width, then a cap per key on the trailing
// side with a "+" between consecutive caps ("Open", [Ctrl] + [K]), or "or" between keys that
// each do it alone ("Scroll a page", [PageUp] or [PageDown]).

#include <QList>
#include <QString>
#include <QWidget>

namespace structure {

struct ShortcutEntry {
    QString label;
    // In the order pressed.
    QList<QString> keys;
    // The keys are alternatives, not pressed together.
    bool alternatives = false;

    friend bool operator==(const ShortcutEntry &, const ShortcutEntry &) = default;
};

class ShortcutRow final : public QWidget {
public:
    explicit ShortcutRow(ShortcutEntry entry, QWidget *parent = nullptr);

    [[nodiscard]] const ShortcutEntry &entry() const { return m_entry; }
    // How many caps, "+" signs and "or" words the row draws.
    [[nodiscard]] int capCount() const { return int(m_entry.keys.size()); }
    [[nodiscard]] int plusCount() const { return m_entry.alternatives ? 0 : gapCount(); }
    [[nodiscard]] int orCount() const { return m_entry.alternatives ? gapCount() : 0; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] int gapCount() const { return std::max(0, capCount() - 1); }
    [[nodiscard]] QString joiner() const;
    [[nodiscard]] qreal keysWidth() const;

    ShortcutEntry m_entry;
};

} // namespace structure
