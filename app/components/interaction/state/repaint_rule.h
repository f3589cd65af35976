#pragma once
// Whether a painter must draw again: its inputs of this build against those of the last one, in a
// fixed order, stopping at the first difference. Numbers by value with NaN always differing,
// colours by all channels and colour model, geometry by value, lists by identity (a list built anew
// repaints even when equal), other records by their own equality. Inputs that cannot change the
// picture are simply not passed.

#include <QColor>
#include <QPointF>

#include <cmath>
#include <memory>

namespace interaction {

class RepaintRule final {
public:
    RepaintRule &number(double previous, double current)
    {
        if (!m_differs)
            m_differs = std::isnan(previous) || std::isnan(current) || previous != current;
        return *this;
    }

    RepaintRule &color(const QColor &previous, const QColor &current)
    {
        if (!m_differs)
            m_differs = previous != current; // QColor compares model and channels
        return *this;
    }

    // Offsets by their two numbers, so that a NaN in either differs.
    RepaintRule &offset(const QPointF &previous, const QPointF &current)
    {
        return number(previous.x(), current.x()).number(previous.y(), current.y());
    }

    // Rectangles, sizes, offsets, enums and records with their own equality.
    template<typename T>
    RepaintRule &value(const T &previous, const T &current)
    {
        if (!m_differs)
            m_differs = !(previous == current);
        return *this;
    }

    // Lists held by a pointer: the same list or not.
    template<typename T>
    RepaintRule &identity(const std::shared_ptr<T> &previous, const std::shared_ptr<T> &current)
    {
        if (!m_differs)
            m_differs = previous.get() != current.get();
        return *this;
    }
    template<typename T>
    RepaintRule &identity(const T *previous, const T *current)
    {
        if (!m_differs)
            m_differs = previous != current;
        return *this;
    }

    [[nodiscard]] bool differs() const { return m_differs; }
    explicit operator bool() const { return m_differs; }

private:
    bool m_differs = false;
};

} // namespace interaction
