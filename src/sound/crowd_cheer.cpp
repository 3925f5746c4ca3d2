// The cheer extender: holds a cheer at its loudest stage through a
// cut-scene or a replay, and lets it go when the scene or replay ends or
// the cheer changes kind.
#include "sound/audio_listener.h"
#include "sound/crowd_local.h"

namespace {

inline constexpr i32 SCENE_CHEER_FIRST = 64, SCENE_CHEER_LAST = 65;

class CheerExtender final : public AudioEventListener {
 public:
  explicit CheerExtender(u8 endCode) : AudioEventListener("CheerExtender"), endCode_(endCode) {}

  AudioEventResult handle(AudioListenerList* list, const EventMessage* message, AudioEventResult current) override {
    if (!cheer_ || cheer_->kind != kind_ || message->code == endCode_) Audio_RemoveListener(list, this);
    return current;
  }
  i32 priority() override { return 0; }
  void reset(AudioListenerList*) override {
    if (cheer_) cheer_->stage = oldStage_;
    cheer_ = nullptr;
  }

  // The cheers have no envelope stages, so the loudest stage is the one it
  // is at.
  void Arm(CheerRecord* cheer) {
    cheer_ = cheer;
    kind_ = cheer->kind;
    oldStage_ = cheer->stage;
    Audio_AddListener(Audio_GetListenerList(), this);
  }

 private:
  u8 endCode_;
  CheerRecord* cheer_ = nullptr;
  i8 kind_ = -1;
  i32 oldStage_ = 0;
};

CheerExtender sSceneExtender(59);   // EVT_CUTSCENE_SKIPPED
CheerExtender sReplayExtender(58);  // EVT_REPLAY_END

}  // namespace

void Crowd_ExtendCutsceneCheer(i32 scene) {
  if (scene == SCENE_CHEER_FIRST || scene == SCENE_CHEER_LAST) sSceneExtender.Arm(&Crowd_State().main);
}

void Crowd_ArmHomeRunExtender() { sReplayExtender.Arm(&Crowd_State().main); }
