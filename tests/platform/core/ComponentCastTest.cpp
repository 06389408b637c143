// componentCast remembers per concrete class where its T part sits; it must give exactly what
// dynamic_cast gives, for every class, including classes whose Component part is not at the
// start of the object and more classes than its table has slots.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/ComponentCast.h"
#include "platform/core/World.h"

using namespace platform;

namespace {

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
// A class with another base before Component: its Component part sits at an offset.
struct Mixin {
    virtual ~Mixin() = default;
    double payload[3] = {1, 2, 3};
};
struct Mixed : Mixin, Component {};
struct MixedChild : Mixed {};
// Many unrelated classes, more than the cast table has slots.
template <int N>
struct Many : Base {};

template <class T>
void expectSameAsDynamicCast(Component* c) {
    // Twice: the first cast is a real one, the second reads the remembered answer.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(componentCast<T>(c), dynamic_cast<T*>(c));
        const Component* k = c;
        EXPECT_EQ(componentCast<T>(k), dynamic_cast<const T*>(k));
    }
}

template <int... N>
void addMany(std::vector<std::unique_ptr<Component>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Many<N>>()), ...);
}

TEST(ComponentCastTest, AgreesWithDynamicCastForEveryClassAndTarget) {
    std::vector<std::unique_ptr<Component>> all;
    all.push_back(std::make_unique<Base>());
    all.push_back(std::make_unique<Derived>());
    all.push_back(std::make_unique<Other>());
    all.push_back(std::make_unique<Mixed>());
    all.push_back(std::make_unique<MixedChild>());
    addMany(all, std::make_integer_sequence<int, 100>{});
    // Round after round, so classes that share a slot keep pushing each other out.
    for (int round = 0; round < 3; ++round) {
        for (auto& c : all) {
            expectSameAsDynamicCast<Component>(c.get());
            expectSameAsDynamicCast<Base>(c.get());
            expectSameAsDynamicCast<Derived>(c.get());
            expectSameAsDynamicCast<Other>(c.get());
            expectSameAsDynamicCast<Mixed>(c.get());
            expectSameAsDynamicCast<MixedChild>(c.get());
            expectSameAsDynamicCast<Many<7>>(c.get());
        }
    }
}

TEST(ComponentCastTest, FindsThePartAtAnOffset) {
    MixedChild child;
    Component* c = &child;
    ASSERT_NE(static_cast<void*>(c), static_cast<void*>(&child));  // the fixture's point
    EXPECT_EQ(componentCast<Mixed>(c), static_cast<Mixed*>(&child));
    EXPECT_EQ(componentCast<Mixed>(c), static_cast<Mixed*>(&child));
    EXPECT_EQ(componentCast<MixedChild>(c), &child);
    EXPECT_EQ(componentCast<Base>(c), nullptr);
    EXPECT_EQ(componentCast<Base>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentCastTest, GetComponentTakesTheFirstLiveMatchInOrder) {
    World world;
    GameObject& o = world.createObject("O");
    o.AddComponent<Other>();
    Derived& first = o.AddComponent<Derived>();
    Base& second = o.AddComponent<Base>();
    Mixed& mixed = o.AddComponent<Mixed>();
    EXPECT_EQ(o.GetComponent<Base>(), &first);
    EXPECT_EQ(o.GetComponent<Derived>(), &first);
    EXPECT_EQ(o.GetComponent<Mixed>(), &mixed);
    EXPECT_EQ(o.GetComponents<Base>(), (std::vector<Base*>{&first, &second}));
    world.destroy(first);  // reads as none at once
    EXPECT_EQ(o.GetComponent<Base>(), &second);
    EXPECT_EQ(o.GetComponent<Derived>(), nullptr);
    EXPECT_EQ(world.findObjectOfType<Base>(), &second);
    EXPECT_EQ(world.findObjectsOfType<Mixed>(), (std::vector<Mixed*>{&mixed}));
}

}  // namespace
