// Motion mirroring: the channels of a mirrored record against the same
// motion decoded plainly, rewritten here by the rules.
#include <cmath>
#include <cstring>
#include <vector>

#include "animseq_support.h"

namespace {

// Encodes small synthetic motions, then compares a plainly decoded record with a mirrored one,
// channel by channel and key by key. ExpectMirrored picks the mirror table and passes the lists to
// ExpectRotations and ExpectTranslations, which work out the expected keys from the plain record
// and compare raw bytes. Both records must already be decoded when it is called. The tests get the
// plain keys from Anim_AcquireDecoded or an unmirrored play, and the mirrored ones from a mirrored
// play or by reflecting a second copy in place.
class AnimMirrorTest : public AnimSeqTest {
 protected:
  // A motion turning and moving the bones (rotation keys with some tilt).
  static AnimBuildMotion Motion(const std::vector<i32>& rotBones, const std::vector<i32>& posBones) {
    // Frames run from 0 to 30, so the last key of the loops below falls on the last frame.
    AnimBuildMotion m = AnimTest_Motion(31, 0.5f);
    for (i32 b : rotBones) {
      std::vector<AnimBuildRotationKey> keys;
      for (u32 f = 0; f <= 30; f += 10) {
        // The angle depends on both frame and bone, so keys put on the wrong channel show up: bone
        // 2 at frame 10 gets 0.2 + 0.3 + 0.2 = 0.7.
        f32 a = 0.2f + 0.03f * static_cast<f32>(f) + 0.1f * static_cast<f32>(b);
        f32 tilt = 0.15f;
        // The tilt gives x and y a part in the turn, so a wrong sign or swap of them changes the
        // bytes. The raw value is not of unit length and is normalised before it is stored.
        Quat q{tilt * std::cos(a), tilt * std::sin(a), std::sin(a) * 0.5f, 1.0f};
        f32 n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        keys.push_back({f, Quat{q.x / n, q.y / n, q.z / n, q.w / n}});
      }
      AnimTest_AddRotation(&m, b, keys);
    }
    for (i32 b : posBones) {
      std::vector<AnimBuildTranslationKey> keys;
      // Bone 1 at frame 15 gets (0.16, 0.2, 1.1).
      for (u32 f = 0; f <= 30; f += 15)
        keys.push_back({f, Vec3{0.3f * static_cast<f32>(f) / 30 + 0.01f * static_cast<f32>(b), 0.5f - 0.02f * static_cast<f32>(f),
                                1.0f + 0.1f * static_cast<f32>(b)}});
      AnimTest_AddTranslation(&m, b, keys);
    }
    return m;
  }

  // Checks every channel of the mirrored record against the plain one.
  void ExpectMirrored(const AnimHeader& plain, const AnimHeader& mirrored, const AnimHierarchy& skel, bool bat) {
    const u32* table = bat ? gAnimBatMirror : gAnimBodyMirror;
    const u32 count = bat ? ANIM_BAT_MIRROR_COUNT : ANIM_BODY_MIRROR_COUNT;
    // These asserts return from this function if just one record has a list, before the mirrored
    // list is dereferenced below.
    ASSERT_EQ(plain.rotationList == nullptr, mirrored.rotationList == nullptr);
    ASSERT_EQ(plain.translationList == nullptr, mirrored.translationList == nullptr);
    if (plain.rotationList) ExpectRotations(plain, mirrored, skel, table, count);
    if (plain.translationList) ExpectTranslations(plain, mirrored, skel, table, count, bat);
    // Events are not touched.
    if (plain.eventList) {
      const AnimChannel* pe = AnimHeader_Channels(&plain, plain.eventList);
      const AnimChannel* me = AnimHeader_Channels(&mirrored, mirrored.eventList);
      // Only the channel ids are compared here, not the event keys.
      for (i32 i = 0; i < plain.eventList->count; ++i) EXPECT_EQ(pe[i].boneId, me[i].boneId);
    }
  }
  void ExpectRotations(const AnimHeader& plain, const AnimHeader& mirrored, const AnimHierarchy& skel,
                       const u32* table, u32 count) {
    // Channels are paired by index from here on: mirroring may relabel a channel but must not
    // reorder the list.
    ASSERT_EQ(plain.rotationList->count, mirrored.rotationList->count);
    const AnimChannel* pr = AnimHeader_Channels(&plain, plain.rotationList);
    const AnimChannel* mr = AnimHeader_Channels(&mirrored, mirrored.rotationList);
    for (i32 i = 0; i < plain.rotationList->count; ++i) {
      const u32 bone = pr[i].boneId;
      const bool inside = bone < skel.boneCount && bone < count;
      EXPECT_EQ(mr[i].boneId, inside ? table[bone] : bone) << "rotation channel of bone " << bone;
      const Quat* p = AnimHeader_RotationKeys(&plain, pr[i]);
      const Quat* m = AnimHeader_RotationKeys(&mirrored, mr[i]);
      // Holds the expected key before this one, already mirrored; bone 0 is aligned to it.
      Quat previous{};
      for (i32 k = 0; k < pr[i].keyCount; ++k) {
        Quat e = p[k];
        // A bone outside the skeleton or the table keeps its plain key. Testing this first also
        // keeps table[bone] within bounds.
        if (!inside) {
        } else if (table[bone] != bone) {
          // A reflection along x keeps turns about x and reverses those about y and z.
          e = Quat{p[k].x, -p[k].y, -p[k].z, p[k].w};
        } else if (bone == 1) {
          // Bone 1 swaps x with y and z with w: (0.1, 0.2, 0.3, 0.9) becomes (0.2, 0.1, 0.9, 0.3).
          e = Quat{p[k].y, p[k].x, p[k].w, p[k].z};
        } else if (bone == 0) {
          // Bone 0 is reflected along y instead. Its first key has nothing before it, so alignment
          // starts at the second.
          e = Quat{-p[k].x, p[k].y, -p[k].z, p[k].w};
          if (k > 0) Quat_AlignZRotation(&e, previous);
        } else {
          e = Quat{p[k].x, -p[k].y, -p[k].z, p[k].w};
        }
        previous = e;
        // A byte compare also tells -0.0 from 0.0, so the expected keys must be formed with the
        // same sign operations.
        EXPECT_EQ(std::memcmp(&m[k], &e, sizeof e), 0) << "bone " << bone << " key " << k;
      }
    }
  }
  void ExpectTranslations(const AnimHeader& plain, const AnimHeader& mirrored, const AnimHierarchy& skel,
                          const u32* table, u32 count, bool bat) {
    ASSERT_EQ(plain.translationList->count, mirrored.translationList->count);
    const AnimChannel* pt = AnimHeader_Channels(&plain, plain.translationList);
    const AnimChannel* mt = AnimHeader_Channels(&mirrored, mirrored.translationList);
    for (i32 i = 0; i < plain.translationList->count; ++i) {
      const u32 bone = pt[i].boneId;
      const bool inside = bone < skel.boneCount && bone < count;
      EXPECT_EQ(mt[i].boneId, inside ? table[bone] : bone) << "translation channel of bone " << bone;
      const Vec3* p = AnimHeader_TranslationKeys(&plain, pt[i]);
      const Vec3* m = AnimHeader_TranslationKeys(&mirrored, mt[i]);
      for (i32 k = 0; k < pt[i].keyCount; ++k) {
        Vec3 e = p[k];
        if (inside) {
          // Offsets are reflected about the rest position, not about zero. Bone 2 rests at x =
          // 0.2, so its first key's x of 0.02 becomes 0.4 - 0.02 = 0.38. Bone 0 is the exception
          // and is simply negated in y, as is bone 1 of a bat.
          const Vec3 b = skel.bones[bone].restTranslation;
          if (table[bone] != bone)
            e.x = 2.0f * b.x - e.x;
          else if (bone == 0)
            e.y = -e.y;
          else if (bone == 1)
            e.y = bat ? -e.y : 2.0f * b.y - e.y;
          else
            e.x = 2.0f * b.x - e.x;
        }
        EXPECT_EQ(std::memcmp(&m[k], &e, sizeof e), 0) << "bone " << bone << " key " << k;
      }
    }
  }
};

TEST_F(AnimMirrorTest, BodyChannelsMoveToTheMirrorBoneAndReflect) {
  // A 16-bone skeleton: bone 20 lies beyond it and keeps its channel.
  AnimBuildMotion m = Motion({0, 1, 2, 7, 12, 20}, {0, 1});
  AnimTest_AddEvents(&m, 0x0A0FA9B1, {{0, 0}, {10, 1}});
  Encode({m});
  AnimTestSkeleton skel(16);
  // The controller below plays only the mirrored record, so the plain one is decoded separately to
  // have keys to compare with.
  Anim_AcquireDecoded(H(0));
  auto k = MakeCtrl(&skel.hierarchy);
  ASSERT_EQ(AnimCtrl_Play(&k->ctrl, 0, M(0), k->map.data(), ANIM_PLAY_MIRRORED, 1.0f, 0.0f), 1);
  EXPECT_TRUE(k->ctrl.playFlags & ANIM_PLAY_MIRRORED);
  EXPECT_EQ(k->ctrl.boneMap, k->map.data());  // the mirror table was only lent
  ExpectMirrored(*H(0), *M(0), skel.hierarchy, false);
  // Pose nodes 2 .. N-1: the mirror bone's rest translation, x negated.
  for (u32 i = 2; i < 15; ++i) {
    // The rest pose is looked up through the mirror table, so its entries for these nodes must lie
    // within the 16 bones.
    Vec3 r = skel.bones[gAnimBodyMirror[i]].restTranslation;
    EXPECT_EQ(k->nodes[i].translation.x, -r.x) << i;
    EXPECT_EQ(k->nodes[i].translation.y, r.y) << i;
    EXPECT_EQ(k->nodes[i].translation.z, r.z) << i;
  }
}

// Body motions translate bones 0 and 1 only (the bank refuses more), so the
// rules of paired and other bones are run on a channel list directly.
TEST_F(AnimMirrorTest, TranslationRulesOfPairedAndOtherBones) {
  AnimBuildMotion m = Motion({}, {0, 1, 2, 12, 20});
  // The same motion is encoded twice: record 0 stays plain while record 1 is reflected in place.
  Encode({m, m}, ANIM_BANK_BAT);
  AnimTestSkeleton skel(16);
  Anim_AcquireDecoded(H(0));
  Anim_AcquireDecoded(H(1));
  auto k = MakeCtrl(&skel.hierarchy);
  // No play lends the table here, so it is set by hand. It is the body table although the bank is
  // a bat bank, which is why ExpectMirrored is told false.
  k->ctrl.boneMap = gAnimBodyMirror;
  Anim_MirrorTranslationList(&k->ctrl, H(1), H(1)->translationList, 0);
  ExpectMirrored(*H(0), *H(1), skel.hierarchy, false);
}

TEST_F(AnimMirrorTest, ASecondMirroredPlayOnlyAddsAUser) {
  Encode({Motion({0, 1, 2, 12}, {0, 1})});
  AnimTestSkeleton skel(61);
  auto first = MakeCtrl(&skel.hierarchy);
  auto second = MakeCtrl(&skel.hierarchy);
  AnimCtrl_Play(&first->ctrl, 0, M(0), first->map.data(), ANIM_PLAY_MIRRORED, 1.0f, 0.0f);
  ASSERT_EQ(Users(M(0)), 1);
  // A copy of the keys after the first play. If the second play reflected the shared keys again,
  // they would no longer match it.
  std::vector<u8> once(M(0)->decoded, M(0)->decoded + M(0)->decodedSize);
  AnimCtrl_Play(&second->ctrl, 0, M(0), second->map.data(), ANIM_PLAY_MIRRORED, 1.0f, 0.0f);
  EXPECT_EQ(Users(M(0)), 2);
  EXPECT_EQ(std::memcmp(once.data(), M(0)->decoded, once.size()), 0);
  Anim_AcquireDecoded(H(0));
  ExpectMirrored(*H(0), *M(0), skel.hierarchy, false);
}

TEST_F(AnimMirrorTest, BatChannelsAndRestPose) {
  Encode({Motion({0, 1, 3}, {0, 1, 3})}, ANIM_BANK_BAT);
  AnimTestSkeleton skel(5);
  // A unit rotation (0.36 + 0.64 = 1) that differs from identity, so the checks on node 3 can tell
  // the rest rotation from a default one.
  skel.bones[3].restRotation = Quat{0.0f, 0.6f, 0.0f, 0.8f};
  auto k = MakeCtrl(&skel.hierarchy);
  // Unmirrored: nodes 2-4 at the rest pose.
  AnimCtrl_Play(&k->ctrl, 0, H(0), k->map.data(), 0, 1.0f, 0.0f);
  for (u32 i = 2; i < 5; ++i) {
    EXPECT_EQ(k->nodes[i].translation.z, skel.bones[i].restTranslation.z);
    EXPECT_EQ(k->nodes[i].translation.x, skel.bones[i].restTranslation.x);
  }
  EXPECT_EQ(k->nodes[3].rotation.y, 0.6f);
  // A second controller leaves k playing the plain record, whose decoded keys the comparison
  // needs.
  auto m = MakeCtrl(&skel.hierarchy);
  AnimCtrl_Play(&m->ctrl, 0, M(0), m->map.data(), ANIM_PLAY_MIRRORED, 1.0f, 0.0f);
  ExpectMirrored(*H(0), *M(0), skel.hierarchy, true);
  for (u32 i = 2; i < 5; ++i) {
    // The bat's rest pose is negated in z, where the body's is negated in x.
    EXPECT_EQ(m->nodes[i].translation.z, -skel.bones[i].restTranslation.z) << i;
    EXPECT_EQ(m->nodes[i].translation.x, skel.bones[i].restTranslation.x) << i;
  }
  EXPECT_EQ(m->nodes[3].rotation.y, 0.6f);
}

}  // namespace
