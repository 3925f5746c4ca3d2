// One animated figure's step: AnimSeq_Update + AnimSeq_Evaluate of a
// 61-bone sequencer on encoded 61-bone motions (every bone turning, bones 0
// and 1 moving), playing one motion or blending two (the old one kept
// moving, as a 0x100 play does). Targets: 2 us a step playing, 4 us
// blending, on one core.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "anim/animdata.h"
#include "body_list.h"
#include "anim/animseq.h"
#include "animbuild/animbuild.h"
#include "base/mem.h"
#include "core/appdir.h"

namespace {

struct Figure {
  BenchBodyBank body;
  std::vector<AnimHeader*> headers;
  std::vector<AnimBone> bones;
  std::vector<u8> nodeToBone;
  AnimHierarchy hierarchy{};
  AnimSeq seq{};
  Mat4 root{};
  bool ok = false;

  Figure() {
    std::vector<AnimBuildMotion> sources;
    for (u32 i = 0; i < 2; ++i) sources.push_back(AnimBuild_SyntheticMotion(200 + i, 61, 121, 2));
    if (!body.Install(sources)) return;
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
    for (i32 id = 0; id < 2; ++id) headers.push_back(Anim_GetHeader(Anim_GetBodyBank(), id, 0));
    // A body-like skeleton: three chains from the pelvis with pushes and pops.
    bones.resize(61);
    nodeToBone.resize(61);
    for (u32 i = 0; i < 61; ++i) {
      bones[i] = AnimBone{};
      bones[i].flags = ANIM_BONE_TRANSFORM;
      if (i == 2 || i == 7 || i == 15 || i == 37) bones[i].flags |= ANIM_BONE_PUSH;
      if (i == 6 || i == 11 || i == 36 || i == 58) bones[i].flags |= ANIM_BONE_POP;
      bones[i].restTranslation = Vec3{0.1f, i % 2 ? 0.2f : -0.2f, 0.3f};
      bones[i].restRotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
      nodeToBone[i] = static_cast<u8>(i);
    }
    hierarchy.boneCount = 61;
    hierarchy.bones = bones.data();
    hierarchy.nodeToBone = nodeToBone.data();
    AnimSeq_Init(&seq, &hierarchy);
    Mat4_Identity(&root);
    ok = true;
  }
};

Figure& TheFigure() {
  static Figure f;
  return f;
}

void Step(Figure& f, f32 dt) {
  AnimSeq_Update(&f.seq, 1, dt);
  AnimSeq_Evaluate(&f.seq, f.root, nullptr, nullptr);
}

void BM_AnimSeqStep(benchmark::State& state) {
  Figure& f = TheFigure();
  if (!f.ok) {
    state.SkipWithError("bank not built");
    return;
  }
  gAppDirector.updating = 1;
  AnimSeq_Reset(&f.seq);
  AnimSeq_Play(&f.seq, 0, f.headers[0], ANIM_PLAY_LOOP, 0.0f, 1.0f);
  for (auto _ : state) {
    Step(f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(f.seq.matrices[60].m[12]);
  }
  gAppDirector.updating = 0;
}
BENCHMARK(BM_AnimSeqStep);

void BM_AnimSeqStepBlending(benchmark::State& state) {
  Figure& f = TheFigure();
  if (!f.ok) {
    state.SkipWithError("bank not built");
    return;
  }
  gAppDirector.updating = 1;
  AnimSeq_Reset(&f.seq);
  AnimSeq_Play(&f.seq, 0, f.headers[0], ANIM_PLAY_LOOP, 0.0f, 1.0f);
  Step(f, 1.0f / 60.0f);
  // A blend that never ends: both motions move and both poses are sampled
  // every step.
  AnimSeq_Play(&f.seq, 1, f.headers[1], ANIM_PLAY_LOOP | ANIM_PLAY_BLEND_KEEP, 1.0e9f, 1.0f);
  for (auto _ : state) {
    Step(f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(f.seq.matrices[60].m[12]);
  }
  gAppDirector.updating = 0;
}
BENCHMARK(BM_AnimSeqStepBlending);

}  // namespace
