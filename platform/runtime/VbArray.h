#pragma once
// Arrays of the case model: every dimension declared 0..upper, sized (and cleared) by ReDim,
// every access bounds-checked. A bad index raises run-time error 9, as the runtime does, so
// nothing ever reads or writes outside an array.

#include "platform/runtime/RunError.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

namespace detail {

// The storage of an array. Cells of numbers and Booleans come zeroed from the system, which is
// their T{}: a large array that is sized but not yet written costs no memory pages until used.
// Other cells are constructed as usual.
template <typename C, bool Zeroed>
struct ArrayStorage {
    using value_type = C;
    template <typename U>
    struct rebind {
        using other = ArrayStorage<U, Zeroed>;
    };

    ArrayStorage() = default;
    template <typename U>
    ArrayStorage(const ArrayStorage<U, Zeroed>&) noexcept
    {
    }

    C* allocate(std::size_t n)
    {
        if constexpr (Zeroed) {
            void* p = std::calloc(n, sizeof(C));
            if (!p && n)
                throw std::bad_alloc();
            return static_cast<C*>(p);
        } else {
            return std::allocator<C>().allocate(n);
        }
    }
    void deallocate(C* p, std::size_t n) noexcept
    {
        if constexpr (Zeroed)
            std::free(p);
        else
            std::allocator<C>().deallocate(p, n);
    }
    // A default cell of zeroed storage is already in place; copies are constructed.
    template <typename U, typename... A>
    void construct(U* p, A&&... args)
    {
        if constexpr (!Zeroed || sizeof...(A) != 0)
            ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }

    friend bool operator==(const ArrayStorage&, const ArrayStorage&) noexcept { return true; }
};

}  // namespace detail

template <typename T, int N>
class VbArray {
    static_assert(N >= 1 && N <= 6, "arrays have 1 to 6 dimensions");

public:
    using value_type = T;

    VbArray() { upper_.fill(-1); }

    // Sizes every dimension to 0..upper and sets every element to T{}.
    template <typename... U>
    void ReDim(U... uppers)
    {
        static_assert(sizeof...(U) == N, "ReDim needs one upper bound per dimension");
        std::array<int, N> u{static_cast<int>(uppers)...};
        for (int b : u)
            if (b < 0)
                Raise(errSubscript);
        upper_ = u;
        allocated_ = true;
        Cells(Count()).swap(data_);
    }

    // Sizes like ReDim but keeps the elements whose indexes exist in both shapes.
    template <typename... U>
    void ReDimPreserve(U... uppers)
    {
        static_assert(sizeof...(U) == N, "ReDim needs one upper bound per dimension");
        VbArray<T, N> next;
        next.ReDim(uppers...);
        if (allocated_) {
            std::array<int, N> idx{};
            CopyOverlap(next, idx, 0);
        }
        *this = std::move(next);
    }

    // Frees the storage; every access then raises error 9 until the next ReDim.
    void Erase()
    {
        data_.clear();
        data_.shrink_to_fit();
        upper_.fill(-1);
        allocated_ = false;
    }

    bool IsAllocated() const noexcept { return allocated_; }

    // Upper bound of a dimension counted from 1; error 9 when unallocated or no such dimension.
    int UBound(int dimension = 1) const
    {
        if (!allocated_ || dimension < 1 || dimension > N)
            Raise(errSubscript);
        return upper_[dimension - 1];
    }
    // Upper bound of the first dimension, 0 while the array holds nothing.
    int UBoundOrZero() const noexcept { return allocated_ ? upper_[0] : 0; }
    int LBound(int dimension = 1) const
    {
        UBound(dimension);
        return 0;
    }

    template <typename... I>
    T& operator()(I... index)
    {
        return data_[Offset(index...)].v;
    }
    template <typename... I>
    const T& operator()(I... index) const
    {
        return data_[Offset(index...)].v;
    }

    // Whether every index lies within its declared bounds (and the array is allocated).
    template <typename... I>
    bool InBounds(I... index) const noexcept
    {
        static_assert(sizeof...(I) == N, "one index per dimension");
        if (!allocated_)
            return false;
        const std::array<long long, N> idx{static_cast<long long>(index)...};
        for (int d = 0; d < N; ++d)
            if (idx[d] < 0 || idx[d] > upper_[d])
                return false;
        return true;
    }

    // Sets every element to value.
    void Fill(const T& value) { for (Cell& c : data_)
            c.v = value; }

    // Number of elements, and a visit of every element in storage order (last index fastest).
    std::size_t size() const noexcept { return data_.size(); }
    template <typename F>
    void ForEach(F&& f)
    {
        for (Cell& c : data_)
            f(c.v);
    }
    template <typename F>
    void ForEach(F&& f) const
    {
        for (const Cell& c : data_)
            f(c.v);
    }

    // The elements of an array of numbers or Booleans in storage order, as their bytes: two
    // arrays of one shape hold the same values bit for bit exactly when these are equal.
    std::span<const std::byte> Bytes() const noexcept
        requires std::is_arithmetic_v<T>
    {
        static_assert(sizeof(Cell) == sizeof(T), "a cell holds its element alone");
        return std::as_bytes(std::span<const Cell>(data_.data(), data_.size()));
    }

    bool operator==(const VbArray& o) const = default;

private:
    std::size_t Count() const
    {
        std::size_t n = 1;
        for (int b : upper_)
            n *= static_cast<std::size_t>(b) + 1;
        return n;
    }

    template <typename... I>
    std::size_t Offset(I... index) const
    {
        static_assert(sizeof...(I) == N, "one index per dimension");
        if (!allocated_)
            Raise(errSubscript);
        const std::array<long long, N> idx{static_cast<long long>(index)...};
        std::size_t off = 0;
        for (int d = 0; d < N; ++d) {
            if (idx[d] < 0 || idx[d] > upper_[d])
                Raise(errSubscript);
            off = off * (static_cast<std::size_t>(upper_[d]) + 1) + static_cast<std::size_t>(idx[d]);
        }
        return off;
    }

    std::size_t OffsetOf(const std::array<int, N>& idx) const
    {
        std::size_t off = 0;
        for (int d = 0; d < N; ++d)
            off = off * (static_cast<std::size_t>(upper_[d]) + 1) + static_cast<std::size_t>(idx[d]);
        return off;
    }

    void CopyOverlap(VbArray& next, std::array<int, N>& idx, int d) const
    {
        const int top = std::min(upper_[d], next.upper_[d]);
        for (int i = 0; i <= top; ++i) {
            idx[d] = i;
            if (d + 1 < N)
                CopyOverlap(next, idx, d + 1);
            else
                next.data_[next.OffsetOf(idx)].v = data_[OffsetOf(idx)].v;
        }
    }

    // Each element in a cell of its own, so that an array of bool hands out real references.
    struct Cell {
        T v{};
        bool operator==(const Cell&) const = default;
    };
    // Storage is only ever made whole by ReDim (never grown), so zeroed cells stay valid.
    using Cells = std::vector<Cell, detail::ArrayStorage<Cell, std::is_arithmetic_v<T>>>;

    std::array<int, N> upper_{};
    bool allocated_ = false;
    Cells data_;
};

}  // namespace platform
