#pragma once
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "engine/scene/object.hpp"

namespace engine {

// A weak handle to a scene object or component. It reads empty from the moment the target is
// destroyed, so a stored handle can never reach freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) : token_(p ? p->lifeToken() : nullptr), ptr_(p) {}  // NOLINT
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) {
            std::fprintf(stderr, "dereferenced an empty handle\n");
            std::abort();
        }
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() {
        token_.reset();
        ptr_ = nullptr;
    }
    // Two handles are equal when they name the same live target, or are both empty.
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace engine
