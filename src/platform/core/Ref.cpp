#include "platform/core/Ref.h"

#include <cstddef>
#include <new>

namespace mc {

namespace {

// Every life token's shared count is one block of this size; freed blocks wait on a list for the
// next token and are never handed back, so the list is as long as the most tokens alive at once.
constexpr std::size_t kTokenBlock = 64;

struct FreeBlock {
    FreeBlock* next;
};

thread_local FreeBlock* freeTokenBlocks = nullptr;

template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) {}

    T* allocate(std::size_t n) {
        static_assert(sizeof(T) <= kTokenBlock && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        if (FreeBlock* b = freeTokenBlocks) {
            freeTokenBlocks = b->next;
            return reinterpret_cast<T*>(b);
        }
        return static_cast<T*>(::operator new(kTokenBlock));
    }
    void deallocate(T* p, std::size_t n) {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        auto* b = reinterpret_cast<FreeBlock*>(p);
        b->next = freeTokenBlocks;
        freeTokenBlocks = b;
    }
    template <class U>
    bool operator==(const TokenAllocator<U>&) const {
        return true;
    }
};

}  // namespace

std::shared_ptr<bool> newLifeToken() { return std::allocate_shared<bool>(TokenAllocator<bool>(), true); }

}  // namespace mc
