#pragma once
// SDR_ROW_VALUES<T, N>: N values a node row or a trigger seldom sets (the storage-qualifier
// comparisons of a pattern copy; a trigger's storage-qualifier patterns and their stored trees).
// They take one pointer, null while every value is T(), where the array would take N * sizeof(T)
// in each of a row's two pattern copies and in every trigger; a document holds two rows per node
// and a trigger per instance. Reads through const never allocate; the first write access does,
// and a copy copies the values.

#include "host/sdr/sdr_lazy_value.h"

#include <array>

template <class T, int N>
class SDR_ROW_VALUES
{
public:
    const T& operator[](int i) const { return m_values.get()[size_t(i)]; }
    T& operator[](int i) { return (*m_values)[size_t(i)]; }
    const T* begin() const { return m_values.get().data(); }
    const T* end() const { return m_values.get().data() + N; }
    // Whether no value was ever written (every value reads as T()).
    bool untouched() const { return m_values.untouched(); }

private:
    SDR_LAZY_VALUE<std::array<T, N>> m_values;
};
