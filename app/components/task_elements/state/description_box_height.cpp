/*
 * Estimates a text's height from character counts alone, taking 7 px per character, so no text has
 * to be laid out.
 */
#include "app/components/task_elements/state/description_box_height.h"

#include <algorithm>
#include <cmath>

namespace task_elements {

namespace {

constexpr int kLineHeight = 24;
constexpr int kBlockGap = 4;
constexpr int kPadding = 16;
constexpr int kLeast = 96;

} // namespace

DescriptionMeasure measureDescription(const QStringList &blocks)
{
    DescriptionMeasure measure;
    measure.blocks = int(blocks.size());
    for (const QString &block : blocks)
        measure.characters += block.size();
    return measure;
}

int descriptionBoxHeight(const QList<qsizetype> &blockLengths, double width, double windowHeight)
{
    // A width of 350 gives 50 characters a line.
    const qsizetype charsPerLine = std::clamp<qsizetype>(qsizetype(std::floor(width / 7)), 20, 200);
    qsizetype lines = 0;
    // Rounds up, and an empty block still takes a line: lengths 101 and 0 at 50 a line make 3 + 1
    // = 4 lines, so 4 * 24 + 16 + 4 = 116 px.
    for (const qsizetype length : blockLengths)
        lines += length == 0 ? 1 : (length + charsPerLine - 1) / charsPerLine;
    const qsizetype blocks = blockLengths.size();
    qsizetype estimate = (blocks == 0 ? 1 : lines) * kLineHeight + kPadding;
    if (blocks >= 2)
        estimate += (blocks - 1) * kBlockGap;
    const int maxHeight = std::clamp(int(windowHeight / 2), 240, 560);
    return int(std::clamp<qsizetype>(estimate, kLeast, maxHeight));
}

} // namespace task_elements
