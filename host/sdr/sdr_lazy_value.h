#pragma once
// SDR_LAZY_VALUE<T>: a value an object holds and most objects leave at T() (a trigger's trigger
// in and trigger out, the state machine tree a file stored, a memo derived on demand). It takes
// one pointer, null while the value was never written, where T would take sizeof(T) in every
// object; a document holds one trigger per instance. Reads through const never allocate and see
// T() until the first write access; a copy holds its own value, so a copied undo state never
// shares it with the state it came from.

#include <memory>

template <class T>
class SDR_LAZY_VALUE
{
public:
    SDR_LAZY_VALUE() = default;
    SDR_LAZY_VALUE(const SDR_LAZY_VALUE& other) : m_value(copy_of(other)) {}
    SDR_LAZY_VALUE(SDR_LAZY_VALUE&&) noexcept = default;
    SDR_LAZY_VALUE& operator=(const SDR_LAZY_VALUE& other)
    {
        if (this != &other)
            m_value = copy_of(other);
        return *this;
    }
    SDR_LAZY_VALUE& operator=(SDR_LAZY_VALUE&&) noexcept = default;
    SDR_LAZY_VALUE& operator=(const T& value)
    {
        edit() = value;
        return *this;
    }

    const T& get() const { return m_value ? *m_value : fresh(); }
    operator const T&() const { return get(); }
    const T* operator->() const { return &get(); }
    const T& operator*() const { return get(); }
    T* operator->() { return &edit(); }
    T& operator*() { return edit(); }
    // Whether no value was ever written (the value reads as T()).
    bool untouched() const { return !m_value; }

private:
    T& edit()
    {
        if (!m_value)
            m_value = std::make_unique<T>();
        return *m_value;
    }
    static const T& fresh()
    {
        static const T value{};
        return value;
    }
    static std::unique_ptr<T> copy_of(const SDR_LAZY_VALUE& other)
    {
        return other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
    }

    std::unique_ptr<T> m_value;
};
