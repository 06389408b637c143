/*
 * Keeps one process-wide table of models by name, made on first use. Defining a name again
 * overwrites its entry in place, so a pointer from find then shows the new parts; clear leaves
 * such pointers dangling.
 */
#include "platform/scene/ModelLibrary.h"

#include <cassert>
#include <map>

namespace platform {

namespace {

// std::less<> lets find search by string_view without building a string.
std::map<std::string, ModelLibrary::Model, std::less<>>& models() {
    static std::map<std::string, ModelLibrary::Model, std::less<>> m;
    return m;
}

}  // namespace

void ModelLibrary::define(std::string name, Model parts) {
    for ([[maybe_unused]] const Part& p : parts)
        assert(p.primitive != MeshRenderer::Primitive::Model && "a model part is a primitive solid");
    models()[std::move(name)] = std::move(parts);
}

const ModelLibrary::Model* ModelLibrary::find(std::string_view name) {
    auto it = models().find(name);
    return it == models().end() ? nullptr : &it->second;
}

std::vector<std::string> ModelLibrary::names() {
    std::vector<std::string> out;
    for (auto& [name, parts] : models()) out.push_back(name);
    return out;
}

void ModelLibrary::clear() {
    models().clear();
}

}  // namespace platform
