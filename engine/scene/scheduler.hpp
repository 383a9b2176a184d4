#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ref.hpp"
#include "engine/time/routine.hpp"

namespace engine {

class Component;
class DebugLog;
class Object;
struct Clock;

// Runs routines, timed invocations and delayed destroys for one world. Times are seconds on
// the given clock; `destroy` carries out a delayed destroy when it falls due; a routine that
// cannot start is said on `log`.
class Scheduler {
  public:
    Scheduler(const Clock& clock, DebugLog& log, std::function<void(Object*)> destroy);
    ~Scheduler();

    RoutineHandle start(Component* owner, Routine routine);
    void stop(const RoutineHandle& handle);
    // Stop-all of one component (its own routines only).
    void stopAll(const Component* owner);

    void runRoutines();    // frame step "routines": every wait but end-of-frame and fixed-step
    void runEndOfFrame();  // end-of-frame waits
    void runFixedStep();   // fixed-step waits, after each physics step

    void addInvoke(Component* owner, std::function<void()> fn, const std::string& name,
                   double delay, double period);
    void cancelInvokes(const Component* owner, const std::string* name);
    bool isInvoking(const Component* owner, const std::string& name) const;
    void runInvokes();

    void destroyLater(Object* target, double delay);
    void runDelayedDestroys();

    // Frees the frames of routines whose owner died or went inactive.
    void purge();
    void clear();

  private:
    enum class Phase { Frame, EndOfFrame, FixedStep };
    struct Entry;
    void resume(Entry& e);
    void run(Phase phase);
    void finish(Entry& e);
    std::unique_ptr<Entry> freshEntry();

    const Clock& clock_;
    DebugLog& log_;
    std::function<void(Object*)> destroy_;
    std::vector<std::unique_ptr<Entry>> routines_;
    std::vector<std::unique_ptr<Entry>> spare_;  // of finished routines, to use again
    int depth_ = 0;  // nesting of resumes; frames are only freed at depth 0
    long fixedSteps_ = 0;
    Phase phase_ = Phase::Frame;

    struct Invoke {
        Ref<Component> owner;
        std::function<void()> fn;
        std::string name;
        double due;
        double period;  // < 0: once
        bool cancelled = false;
    };
    std::vector<Invoke> invokes_;

    struct DelayedDestroy {
        std::shared_ptr<LifeToken> token;
        Object* target;
        double due;
    };
    std::vector<DelayedDestroy> destroys_;
};

}  // namespace engine
