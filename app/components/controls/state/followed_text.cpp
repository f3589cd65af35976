/*
 * Keeps two text and version pairs, the newest record and the one frozen when editing began; the
 * editing flag picks which a save is measured against.
 */
#include "app/components/controls/state/followed_text.h"

namespace controls {

bool FollowedText::follow(const QString &text, qint64 version)
{
    m_record = text;
    m_recordVersion = version;
    return !m_editing;
}

void FollowedText::begin()
{
    // A repeated call must not move the base to a newer record mid-edit.
    if (m_editing)
        return;
    m_editing = true;
    m_base = m_record;
    m_baseVersion = m_recordVersion;
}

std::optional<FollowedText::Save> FollowedText::finish(const QString &typed, bool allowEmpty)
{
    const QString base = m_editing ? m_base : m_record;
    const qint64 version = m_editing ? m_baseVersion : m_recordVersion;
    m_editing = false;
    const QString trimmed = typed.trimmed();
    if ((trimmed.isEmpty() && !allowEmpty) || trimmed == base.trimmed())
        return std::nullopt;
    return Save{trimmed, version};
}

} // namespace controls
