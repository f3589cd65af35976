/*
 * Flattens a description to one line and keeps the last result, so that repeated updates with an
 * equal description skip the regular expression.
 */
#include "app/components/motion/state/card_preview.h"

#include <QRegularExpression>

namespace motion {

std::optional<QString> descriptionPreview(const std::optional<QString> &description)
{
    if (!description || description->isEmpty())
        return std::nullopt;
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    return description->trimmed().replace(whiteSpace, QStringLiteral(" "));
}

const std::optional<QString> &CardPreview::update(const std::optional<QString> &description)
{
    // The outer optional tells "never computed" from "computed for no description", so a first
    // call without a description still counts as a computation.
    if (!m_description || *m_description != description) {
        m_description = description;
        m_preview = descriptionPreview(description);
        ++m_computations;
    }
    return m_preview;
}

} // namespace motion
