#pragma once

#include <QString>

#include <optional>

namespace controls {

// A field's text against the record. While not edited it follows the newest record; editing
// starts from the text and version of that moment, and a save is measured against them, so a
// change made elsewhere meanwhile is neither taken for the user's nor written over unseen.
class FollowedText final {
public:
    // The record's text now. True when the field should show it (it is not being edited).
    bool follow(const QString &text, qint64 version);
    void begin();
    [[nodiscard]] bool editing() const { return m_editing; }
    [[nodiscard]] const QString &base() const { return m_editing ? m_base : m_record; }

    struct Save {
        QString text; // trimmed
        qint64 expectedVersion = 0;
        friend bool operator==(const Save &, const Save &) = default;
    };
    // Ends the edit. None when the trimmed text is what editing started from (or is empty and
    // `allowEmpty` is false).
    [[nodiscard]] std::optional<Save> finish(const QString &typed, bool allowEmpty);
    // Ends the edit without a save.
    void cancel() { m_editing = false; }

private:
    QString m_record;
    qint64 m_recordVersion = 0;
    QString m_base;
    qint64 m_baseVersion = 0;
    bool m_editing = false;
};

} // namespace controls
