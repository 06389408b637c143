#pragma once
// Gathers what the 3-D view shows from the scene's visible components, once a frame:
//
//   - every shown, enabled MeshRenderer: a primitive solid, or each part of its model placed,
//     tinted and posed (wheels roll with the ground covered, rotors spin, a jointed figure's
//     limbs follow its Animator state, effects fly) as PartMotion.h describes;
//   - every playing ParticleEffect, drawn as the model `effectModel` names for it (the
//     effect's own name without the hook);
//   - the camera: the live VirtualCamera's object if there is one, else Camera::main, with the
//     field of view and clip distances of Camera::main; a default view without either;
//   - a blob shadow under every shown model named in `shadowModels`, on the highest solid
//     below it.
//
// Solids the camera cannot see are left out, and so is the whole subtree under a CullVolume
// whose box it cannot see: found through an index of the volumes (CullIndex), so the subtrees
// out of view are not visited at all. See-through solids (alpha below 1) come sorted far to near. A model
// name that ModelLibrary does not know is a programmer error: an assertion (in release builds a box of the
// renderer's size and one error line per name).
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/core/World.h"
#include "platform/scene/ModelLibrary.h"
#include "platform/scene/PartMotion.h"
#include "platform/window/CullIndex.h"
#include "platform/window/SceneFrame.h"

namespace platform::window {

class SceneCollector {
  public:
    SceneCollector();

    // Models that get a blob shadow (none unless the game names them).
    std::set<std::string, std::less<>> shadowModels;
    // The model an effect is drawn as.
    std::function<std::string(const std::string& effect)> effectModel;
    // Width over height of the view, for culling.
    float aspect = 9.0f / 16.0f;

    // False: the walk visits every object and tests each volume it meets (what the index
    // must match, for tests and comparisons).
    bool useIndex = true;

    void collect(const platform::World& world, SceneFrame& out);
    const CullIndex& index() const { return index_; }

  private:
    struct Shown {
        std::weak_ptr<platform::Liveness> object;
        double since = 0;
        long lastSeen = 0;
    };
    struct Caster {
        platform::Vec3 base;  // the lowest point of the body, under its centre
        float radius;
    };
    struct Ground {
        platform::Vec3 lo, hi;  // world box of a shown solid that shadows may fall on
    };

    void visit(const platform::GameObject& o, const Mat4& parent, const platform::World& world,
               SceneFrame& out);
    // The children of `parent` (nullptr: the roots), those the index leaves out skipped.
    void visitChildren(const platform::GameObject* parent, const Mat4& here, const platform::World& world,
                       SceneFrame& out);
    void addRenderer(const platform::MeshRenderer& r, const Mat4& objectMatrix, const platform::World& world,
                     SceneFrame& out);
    void addModel(const platform::ModelLibrary::Model& model, const Mat4& objectMatrix, platform::Color tint,
                  const platform::PoseInput& pose, SceneFrame& out);
    void add(const Mat4& m, platform::Color c, platform::MeshRenderer::Primitive kind, SceneFrame& out);
    // Whether a placed unit box can be in view (its enclosing sphere inside every plane).
    bool visible(const Mat4& m) const;
    float shownFor(const platform::GameObject& o, double now);
    void placeShadows(SceneFrame& out);
    void chooseCamera(const platform::World& world, SceneFrame& out);

    Mat4 viewProjection_;
    ViewPlanes planes_{};
    CullIndex index_;
    std::unordered_map<const platform::Liveness*, Shown> shown_;
    std::vector<Caster> casters_;
    std::vector<Ground> ground_;
    std::set<std::string, std::less<>> reportedMissing_;
    long pass_ = 0;
};

}  // namespace platform::window
