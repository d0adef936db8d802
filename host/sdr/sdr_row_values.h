#pragma once
// SDR_ROW_VALUES<T, N>: N values a node row or a trigger seldom sets (the storage-qualifier
// comparisons of a pattern copy; a trigger's storage-qualifier patterns and their stored trees).
// They take one pointer, null while every value is T(), where the array would take N * sizeof(T)
// in each of a row's two pattern copies and in every trigger; a document holds two rows per node
// and a trigger per instance. Reads through const never allocate; the first write access does,
// and a copy copies the values.

#include <array>
#include <memory>

template <class T, int N>
class SDR_ROW_VALUES
{
public:
    SDR_ROW_VALUES() = default;
    SDR_ROW_VALUES(const SDR_ROW_VALUES& other) : m_values(copy_of(other)) {}
    SDR_ROW_VALUES(SDR_ROW_VALUES&&) noexcept = default;
    SDR_ROW_VALUES& operator=(const SDR_ROW_VALUES& other)
    {
        if (this != &other)
            m_values = copy_of(other);
        return *this;
    }
    SDR_ROW_VALUES& operator=(SDR_ROW_VALUES&&) noexcept = default;

    const T& operator[](int i) const { return all()[size_t(i)]; }
    T& operator[](int i)
    {
        if (!m_values)
            m_values = std::make_unique<std::array<T, N>>();
        return (*m_values)[size_t(i)];
    }
    const T* begin() const { return all().data(); }
    const T* end() const { return all().data() + N; }
    // Whether no value was ever written (every value reads as T()).
    bool untouched() const { return !m_values; }

private:
    const std::array<T, N>& all() const { return m_values ? *m_values : fresh(); }
    static const std::array<T, N>& fresh()
    {
        static const std::array<T, N> values{};
        return values;
    }
    static std::unique_ptr<std::array<T, N>> copy_of(const SDR_ROW_VALUES& other)
    {
        return other.m_values ? std::make_unique<std::array<T, N>>(*other.m_values) : nullptr;
    }

    std::unique_ptr<std::array<T, N>> m_values;
};
