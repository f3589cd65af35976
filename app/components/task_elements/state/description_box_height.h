#pragma once
// How tall a task's description box is: an estimate of the lines its text blocks take at the
// box's width, held between 96 px and half the window's height (itself held to 240 … 560).

#include <QList>
#include <QStringList>

namespace task_elements {

// The measure of a description: its number of text blocks and their total length. The box is
// rebuilt only when it changes.
struct DescriptionMeasure {
    int blocks = 0;
    qsizetype characters = 0;
    friend bool operator==(const DescriptionMeasure &, const DescriptionMeasure &) = default;
};

[[nodiscard]] DescriptionMeasure measureDescription(const QStringList &blocks);

// `blockLengths`: the characters of each text block (0 for a block without text).
[[nodiscard]] int descriptionBoxHeight(const QList<qsizetype> &blockLengths, double width, double windowHeight);

} // namespace task_elements
