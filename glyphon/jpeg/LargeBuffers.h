#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace glyphon {

// Arrays of megabytes (kHugePage and more) ask for huge pages, which saves
// the kernel a fault per 4 KB page: a fault costs about as much as clearing
// a huge page on the virtual machines we measured. The memory is not touched
// here: pages the caller never writes cost nothing, so a buffer can be sized
// for the worst case, and a smaller one rounded up to kHugePage to be one
// fault.
inline constexpr size_t kHugePage = size_t(2) << 20;
void* allocateLarge(size_t bytes);
void freeLarge(void* p, size_t bytes) noexcept;

// Leaves new elements uninitialised: for buffers every element of which is
// written before it is read, where zeroing megabytes first would only cost time.
template <class T> struct DefaultInitAllocator {
    using value_type = T;
    DefaultInitAllocator() = default;
    template <class U> DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { freeLarge(p, n * sizeof(T)); }
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    template <class U> bool operator==(const DefaultInitAllocator<U>&) const noexcept { return true; }
};

// A file's bytes as the encoder makes them.
using Bytes = std::vector<uint8_t, DefaultInitAllocator<uint8_t>>;

// Room for `capacity` elements, never initialised, never grown: the owner
// sizes it for the most it can hold and appends through a pointer.
template <class T> class RawBuffer {
public:
    RawBuffer() = default;
    explicit RawBuffer(size_t capacity)
        : m_data(static_cast<T*>(allocateLarge(capacity * sizeof(T)))), m_capacity(capacity) {}
    RawBuffer(RawBuffer&& o) noexcept : m_data(std::exchange(o.m_data, nullptr)), m_capacity(o.m_capacity) {}
    RawBuffer& operator=(RawBuffer&& o) noexcept {
        std::swap(m_data, o.m_data);
        std::swap(m_capacity, o.m_capacity);
        return *this;
    }
    RawBuffer(const RawBuffer&) = delete;
    RawBuffer& operator=(const RawBuffer&) = delete;
    ~RawBuffer() { freeLarge(m_data, m_capacity * sizeof(T)); }
    T* data() const { return m_data; }
    size_t capacity() const { return m_capacity; }

private:
    T* m_data = nullptr;
    size_t m_capacity = 0;
};

} // namespace glyphon
