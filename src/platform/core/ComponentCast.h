#pragma once
// componentCast<T>(c): dynamic_cast<T*>(c) for components, remembered per concrete class.
//
// GetComponent and the engine's scans ask "is this component a T?" millions of times a game,
// and a real dynamic_cast walks the class hierarchy comparing type names each time. The
// answer depends only on the component's concrete class: whether it has a T part and where
// that part sits relative to its Component part, which is the same for every object of that
// class. So the first cast of each class to T is a real dynamic_cast, and later ones read the
// remembered offset from a small table per T (per thread, so no locking), keyed by the
// class's type_info address. Each class may sit in either of two neighbouring slots, so two
// busy classes that hash alike do not keep pushing each other out; a class found in neither
// is cast for real again (taking the slot of the two not used last), so the result is always
// the dynamic_cast's own.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"

namespace platform {

namespace detail {

struct CastSlot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;  // from the Component part to the T part; kNoCast when none
};
inline constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
inline constexpr size_t kCastSlots = 64;

template <class T>
struct CastTable {
    CastSlot slots[kCastSlots];
    bool lastOdd[kCastSlots / 2] = {};  // per pair of slots: which one was used last
};

template <class T>
CastTable<T>& castTable() {
    static thread_local CastTable<T> table;
    return table;
}

inline size_t castPair(const std::type_info* type) {
    auto key = reinterpret_cast<uintptr_t>(type);
    return (key >> 4 ^ key >> 10) % (kCastSlots / 2);
}

}  // namespace detail

template <class T>
T* componentCast(Component* c) {
    using Plain = std::remove_cv_t<T>;
    static_assert(std::is_base_of_v<Component, Plain>, "componentCast is for components");
    if (!c) return nullptr;
    if constexpr (std::is_same_v<Plain, Component>) {
        return c;
    } else {
        const std::type_info* type = &typeid(*c);
        detail::CastTable<Plain>& table = detail::castTable<Plain>();
        const size_t pair = detail::castPair(type);
        char* base = reinterpret_cast<char*>(c);
        for (size_t k = 0; k < 2; ++k) {
            const detail::CastSlot& slot = table.slots[2 * pair + k];
            if (slot.type != type) continue;
            table.lastOdd[pair] = k == 1;
            return slot.offset == detail::kNoCast ? nullptr : reinterpret_cast<Plain*>(base + slot.offset);
        }
        Plain* t = dynamic_cast<Plain*>(c);
        const size_t k = table.lastOdd[pair] ? 0 : 1;
        detail::CastSlot& slot = table.slots[2 * pair + k];
        table.lastOdd[pair] = k == 1;
        slot.type = type;
        slot.offset = t ? reinterpret_cast<char*>(t) - base : detail::kNoCast;
        return t;
    }
}

template <class T>
const T* componentCast(const Component* c) {
    return componentCast<const T>(const_cast<Component*>(c));
}

}  // namespace platform
