/*
 * Lays out graph texts once and hands the same layout back for equal keys. beginFrame() does the
 * trimming between frames, so layout() itself can only grow the hash. A key's maxWidth decides
 * between one elided line and free wrapping.
 */
#include "app/features/graph/ui/graph_text_cache.h"

#include "app/components/theme/state/text_style.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextOption>

namespace graph {

size_t qHash(const GraphTextKey &key, size_t seed)
{
    return qHashMulti(seed, key.text, key.size, key.color, key.weight, key.family, key.maxWidth);
}

void GraphTextCache::beginFrame(bool isDark)
{
    if ((m_lastDark && *m_lastDark != isDark) || m_entries.size() > kMostEntries)
        m_entries.clear();
    m_lastDark = isDark;
}

const GraphTextLayout &GraphTextCache::layout(const GraphTextKey &key)
{
    const auto found = m_entries.constFind(key);
    if (found != m_entries.constEnd())
        return *found;
    theme::TextStyle style;
    style.size = key.size;
    style.weight = key.weight;
    QFont font = style.font();
    if (!key.family.isEmpty())
        font.setFamily(key.family);
    GraphTextLayout layout;
    QTextOption option;
    // A width of 0 already counts as a bound; only negative widths wrap.
    option.setWrapMode(key.maxWidth >= 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFontMetricsF metrics(font);
    QString text = key.text;
    if (key.maxWidth >= 0)
        text = metrics.elidedText(text, Qt::ElideRight, key.maxWidth);
    layout.text.setText(text);
    layout.text.setTextFormat(Qt::PlainText);
    layout.text.setTextOption(option);
    layout.text.setPerformanceHint(QStaticText::AggressiveCaching);
    layout.text.prepare(QTransform(), font);
    layout.font = font;
    layout.size = QSizeF(std::max(layout.text.size().width(), metrics.horizontalAdvance(text)), metrics.height());
    // The reference points into the hash, so it holds only until the next insertion or clear. A
    // caller draws with it before asking for another text.
    return *m_entries.insert(key, std::move(layout));
}

GraphTextCache &graphTextLayoutCache()
{
    static GraphTextCache cache;
    return cache;
}

} // namespace graph
