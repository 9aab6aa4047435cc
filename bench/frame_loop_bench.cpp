// How long one frame of the runtime takes with many active objects: behaviours, bodies moved by
// position and a few contacts, the load an arena puts on the loop.
#include <benchmark/benchmark.h>

#include "platform/behaviour.h"
#include "platform/runtime.h"

namespace {

class Spinner : public sb::Behaviour {
  protected:
    void OnFrame() override {
        sb::SceneObject& object = Object();
        object.Rotate(300 * Game().Time().deltaTime);
        const sb::Vec2 step = object.Facing() * (2 * Game().Time().deltaTime);
        const sb::Vec3 p = object.Position();
        object.SetPosition({p.x + step.x, p.y + step.y, 0});
    }
};

void FrameWithObjects(benchmark::State& state) {
    sb::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    runtime.AddScene(0, "Bench", [count](sb::Runtime& game) {
        for (int i = 0; i < count; ++i) {
            sb::SceneObject& object = game.CreateObject("Hero");
            object.SetPosition(
                {static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 5, 0});
            sb::BodyDef def;
            def.kind = i % 4 == 0 ? sb::BodyKind::Dynamic : sb::BodyKind::Kinematic;
            def.collider.trigger = true;
            def.collider.size = {0.5f, 0.5f};
            object.AddBody(def);
            object.Add<Spinner>();
        }
    });
    runtime.LoadSceneNow(0);
    for (auto _ : state) runtime.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(FrameWithObjects)->Arg(16)->Arg(128)->Arg(1024);

}  // namespace
