// One animated figure's step: AnimSeq_Update + AnimSeq_Evaluate of a
// 61-bone sequencer on encoded 61-bone motions (every bone turning, bones 0
// and 1 moving), playing one motion or blending two (the old one kept
// moving, as a 0x100 play does). Targets: 2 us a step playing, 4 us
// blending, on one core. Also a figure standing still (a paused motion:
// each evaluation repeats the last), and the two kernels alone: the blend
// of two 61-node poses and the 61-bone walk making the bone matrices.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "anim/animctrl_local.h"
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

void BM_AnimSeqStepStill(benchmark::State& state) {
  Figure& f = TheFigure();
  if (!f.ok) {
    state.SkipWithError("bank not built");
    return;
  }
  gAppDirector.updating = 1;
  AnimSeq_Reset(&f.seq);
  AnimSeq_Play(&f.seq, 0, f.headers[0], ANIM_PLAY_LOOP | ANIM_PLAY_PAUSED, 0.0f, 1.0f);
  for (auto _ : state) {
    Step(f, 1.0f / 60.0f);
    benchmark::DoNotOptimize(f.seq.matrices[60].m[12]);
  }
  gAppDirector.updating = 0;
}
BENCHMARK(BM_AnimSeqStepStill);

// Two 61-node poses whose rotations differ by up to a half turn.
struct Poses {
  std::vector<AnimPoseNode> a, b, out;
  Poses() : a(61), b(61), out(61) {
    for (u32 i = 0; i < 61; ++i) {
      const f32 k = static_cast<f32>(i);
      a[i].rotation = Quat{0.1f, 0.2f * (k / 61.0f), 0.3f, 0.927f};
      b[i].rotation = Quat{-0.5f + k / 61.0f, 0.1f, -0.3f, 0.8f};
      a[i].translation = Vec3{0.1f * k, -0.2f, 0.3f};
      b[i].translation = Vec3{0.3f, 0.1f * k, -0.2f};
    }
  }
};

void BM_AnimSeqBlendPoses(benchmark::State& state) {
  Poses p;
  AnimPose a{nullptr, p.a.data(), 61, nullptr}, b{nullptr, p.b.data(), 61, nullptr};
  AnimPose out{nullptr, p.out.data(), 61, nullptr};
  for (auto _ : state) {
    AnimSeq_BlendPoses(&a, &b, &out, 0.37f);
    benchmark::DoNotOptimize(p.out[60].rotation.w);
  }
}
BENCHMARK(BM_AnimSeqBlendPoses);

void BM_AnimSeqMakeMatrices(benchmark::State& state) {
  Figure& f = TheFigure();
  Poses p;
  std::vector<Mat4> matrices(61);
  std::vector<Vec3> scales(61);
  scales[3] = Vec3{1.1f, 1.2f, 0.9f};
  for (auto _ : state) {
    AnimSeq_MakeMatrices(&f.hierarchy, nullptr, p.a.data(), matrices.data(), f.root, scales.data(), nullptr);
    benchmark::DoNotOptimize(matrices[60].m[12]);
  }
}
BENCHMARK(BM_AnimSeqMakeMatrices);

}  // namespace
