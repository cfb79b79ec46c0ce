// What clips need of the loop they live in: a queue for the scripts of the
// frames they arrive on, and the language localised clips show when made.
// The runtime is the one implementation. A clip reaches its scene through the
// link create() gives it or through its parents (the stage has one); a clip
// with neither is outside any loop, and moving it is an error.
#pragma once

#include <memory>
#include <string>

namespace vella {

class Clip;

class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene() = default;

    // The language localised clips show when created.
    std::string language = "english";

    // c now stands on a new frame (fromFrame 0: c is new); its script runs
    // when the current handler returns.
    virtual void noteArrival(Clip* c, int fromFrame) = 0;

    // What clips hold: it goes dead when the scene closes, never dangles.
    std::weak_ptr<Scene> link() const { return self_; }

protected:
    // The implementation calls this first thing in its destructor.
    void closeScene() { self_.reset(); }

private:
    std::shared_ptr<Scene> self_{this, [](Scene*) {}};
};

}  // namespace vella
