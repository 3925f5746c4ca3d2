// The streaming-sound library's mixer: one server step of 800 stereo
// frames at 48 kHz. Every channel keeps a 20.12 phase; the output
// interpolates linearly between the two samples around it, scales each
// side by (s x volume) >> 12 into 32-bit sums and limits them once at the
// end: softly above three quarters of full scale, so a loud moment bends
// towards full scale and never flat-tops. The same code advances every cursor when no samples are wanted
// (Produce false): it walks the same frames, flags and halves in blocks.
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/audioout.h"
#include "platform/sndlib_local.h"
#include "platform/sys.h"

namespace sndlib {

namespace {

constexpr u32 PHASE_ONE = 4096;

// ---- Samples ----------------------------------------------------------------

// The channel falls quiet with its cursor cleared (so a run that makes
// samples and one that does not leave the same state).
void StopSample(Channel& c) { c = Channel{}; }

// Moves to the frame after the one just read, following its flags.
// false: the sample has ended (an end without repeat, or memory's end).
template <bool Produce>
bool NextFrame(Channel& c) {
  u32 f;
  if (c.flags & ADPCM_FLAG_END) {
    if (!(c.flags & ADPCM_FLAG_REPEAT)) return false;
    f = c.loop;
  } else {
    f = c.frame + ADPCM_FRAME_BYTES;
  }
  if (f > SOUND_MEMORY_SIZE - ADPCM_FRAME_BYTES) return false;
  const u8* mem = Memory();
  c.frame = f;
  c.flags = mem[f + 1];
  if (c.flags & ADPCM_FLAG_LOOP_START) c.loop = f;
  if constexpr (Produce) Adpcm_DecodeFrame(mem + f, c.history, c.buf);
  c.index = 0;
  return true;
}

template <bool Produce>
i32 Fetch(Channel& c) {
  if (c.index == ADPCM_FRAME_SAMPLES && !NextFrame<Produce>(c)) {
    c.nextPastEnd = true;
    return 0;
  }
  if constexpr (Produce) {
    return c.buf[c.index++];
  } else {
    ++c.index;
    return 0;
  }
}

// sums[i] += (s[i] x volume) >> 12 over a step. Both factors fit 16 bits
// (an interpolated sample, a volume of 0-16383), which the compiler's
// vectorised 16 x 16 -> 32-bit products use.
void AddScaled(const i16* __restrict s, i32 volume, i32* __restrict sums) {
  if (volume == 0) return;
  const i16 v = static_cast<i16>(volume);
  for (int i = 0; i < SOUND_STEP_FRAMES; ++i) sums[i] += (static_cast<i32>(s[i]) * static_cast<i32>(v)) >> 12;
}

// A sample channel's input for one step: in[0] and in[1] the two samples
// in hand, then one per advance, fetched by the same walk as one at a
// time; past the end, zeros.
constexpr u32 kMostAdvances = (PHASE_ONE - 1 + u32{SOUND_PITCH_MAX} * SOUND_STEP_FRAMES) >> 12;
constexpr u32 NO_END = kMostAdvances + 2;
struct Gather {
  Channel* c;
  i16* in;
  u32 n;    // advances this step
  u32 k;    // samples fetched so far
  u32 end;  // where the first sample past the end lies in in[]
  bool done;
};

void GatherBegin(Gather& g, Channel& c, i16* in) {
  g.c = &c;
  g.in = in;
  g.n = (c.phase + static_cast<u32>(c.pitch) * SOUND_STEP_FRAMES) >> 12;
  g.k = 0;
  in[0] = static_cast<i16>(c.cur);
  in[1] = static_cast<i16>(c.next);
  g.end = c.nextPastEnd ? 1 : NO_END;
  g.done = c.nextPastEnd || g.n == 0;
}

// Takes what the frame in hand still holds. -> true when another frame is
// wanted.
bool GatherCopy(Gather& g) {
  if (g.done) return false;
  Channel& c = *g.c;
  const u32 left = static_cast<u32>(ADPCM_FRAME_SAMPLES - c.index);
  const u32 take = g.n - g.k < left ? g.n - g.k : left;
  std::memcpy(g.in + 2 + g.k, c.buf + c.index, take * sizeof(i16));
  c.index += static_cast<i32>(take);
  g.k += take;
  if (g.k == g.n) g.done = true;
  return !g.done;
}

// Walks to the next frame. -> true when it is to be decoded.
bool GatherWalk(Gather& g) {
  if (NextFrame<false>(*g.c)) return true;
  g.c->nextPastEnd = true;
  g.end = 2 + g.k;
  g.done = true;
  return false;
}

// Fetches the input of a group of channels. Each round every channel takes
// what its frame in hand holds and walks to its next; the frames wanted are
// decoded two at a time, side by side.
void GatherGroup(Gather* g, int count) {
  const u8* mem = Memory();
  for (;;) {
    Channel* want[SOUND_CHANNELS];
    int wanting = 0;
    for (int i = 0; i < count; ++i)
      if (GatherCopy(g[i]) && GatherWalk(g[i])) want[wanting++] = g[i].c;
    if (wanting == 0) break;
    int i = 0;
    for (; i + 1 < wanting; i += 2) {
      Channel& a = *want[i];
      Channel& b = *want[i + 1];
      Adpcm_DecodeFramePair(mem + a.frame, a.history, a.buf, mem + b.frame, b.history, b.buf);
    }
    if (i < wanting) Adpcm_DecodeFrame(mem + want[i]->frame, want[i]->history, want[i]->buf);
  }
  for (int i = 0; i < count; ++i)
    for (u32 k = g[i].end; k < g[i].n + 2; ++k) g[i].in[k] = 0;
}

// Every output interpolates between a = in[pos] and b = in[pos + 1] at its
// phase f (12 bits): (a x (4096 - f) + b x f) >> 12, which is
// a + ((b - a) x f) >> 12 and lies between a and b. Four at a time where
// the processor has SSE2 (a and b side by side in memory are one 32-bit
// load, and one multiply-add of 16-bit pairs does both products); the
// same integers either way.
void Interpolate(const i16* in, u32 phase, u32 pitch, i16* mono) {
#if defined(__SSE2__)
  __m128i acc = _mm_setr_epi32(static_cast<i32>(phase), static_cast<i32>(phase + pitch),
                               static_cast<i32>(phase + 2 * pitch), static_cast<i32>(phase + 3 * pitch));
  const __m128i step = _mm_set1_epi32(static_cast<i32>(4 * pitch));
  const __m128i fraction = _mm_set1_epi32(static_cast<i32>(PHASE_ONE - 1));
  const __m128i one = _mm_set1_epi32(static_cast<i32>(PHASE_ONE));
  for (int i = 0; i < SOUND_STEP_FRAMES; i += 4) {
    alignas(16) u32 at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), acc);
    i32 pair[4];
    for (int q = 0; q < 4; ++q) std::memcpy(&pair[q], in + (at[q] >> 12), sizeof(i32));
    const __m128i ab = _mm_setr_epi32(pair[0], pair[1], pair[2], pair[3]);
    const __m128i f = _mm_and_si128(acc, fraction);
    const __m128i weights = _mm_or_si128(_mm_sub_epi32(one, f), _mm_slli_epi32(f, 16));
    const __m128i s = _mm_srai_epi32(_mm_madd_epi16(ab, weights), 12);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(mono + i), _mm_packs_epi32(s, s));
    acc = _mm_add_epi32(acc, step);
  }
#else
  u32 acc = phase;
  for (int i = 0; i < SOUND_STEP_FRAMES; ++i) {
    const i32 f = static_cast<i32>(acc & (PHASE_ONE - 1));
    const i32 a = in[acc >> 12], b = in[(acc >> 12) + 1];
    mono[i] = static_cast<i16>((a * (static_cast<i32>(PHASE_ONE) - f) + b * f) >> 12);
    acc += pitch;
  }
#endif
}

// A channel's step: interpolated, then its two sides in loops of their own
// (the sums are planar: left, then right), which the compiler vectorises.
void MixGathered(const Gather& g, i32* sums) {
  Channel& c = *g.c;
  static i16 mono[SOUND_STEP_FRAMES];
  const u32 pitch = static_cast<u32>(c.pitch);
  const i16* in = g.in;
  Interpolate(in, c.phase, pitch, mono);
  AddScaled(mono, c.left, sums);
  AddScaled(mono, c.right, sums + SOUND_STEP_FRAMES);
  // An advance onto the first sample past the end stops the channel.
  if (g.n >= g.end) {
    StopSample(c);
    return;
  }
  c.cur = in[g.n];
  c.next = in[g.n + 1];
  c.phase = (c.phase + pitch * SOUND_STEP_FRAMES) & (PHASE_ONE - 1);
}

// Mixes the playing sample channels, a group at a time (the group's input
// stays in the cache until it is mixed).
void MixSamples(Channel* const* playing, int count, i32* sums) {
  constexpr int kGroup = 8;
  // Room for four more: the interpolation reads a pair at the last place.
  static i16 in[kGroup][kMostAdvances + 4];
  for (int first = 0; first < count; first += kGroup) {
    const int n = count - first < kGroup ? count - first : kGroup;
    Gather g[kGroup];
    for (int i = 0; i < n; ++i) GatherBegin(g[i], *playing[first + i], in[i]);
    GatherGroup(g, n);
    for (int i = 0; i < n; ++i) MixGathered(g[i], sums);
  }
}

void SkipSample(Channel& c) {
  const u64 total = u64{c.phase} + u64{static_cast<u32>(c.pitch)} * SOUND_STEP_FRAMES;
  u64 n = total >> 12;
  c.phase = static_cast<u32>(total & (PHASE_ONE - 1));
  while (n > 0) {
    if (c.nextPastEnd) {
      StopSample(c);
      return;
    }
    if (c.index == ADPCM_FRAME_SAMPLES) {
      Fetch<false>(c);
      --n;
      continue;
    }
    const u64 left = static_cast<u64>(ADPCM_FRAME_SAMPLES - c.index);
    const u64 take = n < left ? n : left;
    c.index += static_cast<i32>(take);
    n -= take;
  }
}

// ---- Streams ----------------------------------------------------------------

enum Advanced { ADVANCED, STARVED, ENDED };

u32 VoiceFrameAddress(const Stream& s, const Voice& v) {
  return s.buffer + 2u * s.block * static_cast<u32>(v.track) + static_cast<u32>(s.half) * s.block +
         s.frame * ADPCM_FRAME_BYTES;
}

template <bool Produce>
void DecodeVoices(Stream& s) {
  if constexpr (Produce) {
    for (i32 v = 0; v < s.voiceCount; ++v)
      Adpcm_DecodeFrame(Memory() + VoiceFrameAddress(s, s.voices[v]), s.voices[v].history, s.voices[v].buf);
  }
  s.index = 0;
}

// The frame after the one just read: the next of the half, or the other
// half when this one is done (it is then empty, to be refilled).
template <bool Produce>
Advanced NextStreamFrame(Stream& s) {
  if (s.frame + 1 < s.halfFrames[s.half]) {
    ++s.frame;
    DecodeVoices<Produce>(s);
    return ADVANCED;
  }
  s.halfState[s.half] = HALF_EMPTY;
  const i32 h = s.half ^ 1;
  if (s.mode == SOUND_STREAM_ONCE && s.halfState[h] == HALF_EMPTY && s.remaining == 0) return ENDED;
  s.half = h;
  s.frame = 0;
  if (s.halfState[h] != HALF_FILLED) return STARVED;
  if (s.halfFrames[h] == 0) {
    s.halfState[h] = HALF_EMPTY;
    return s.mode == SOUND_STREAM_ONCE && s.remaining == 0 ? ENDED : STARVED;
  }
  DecodeVoices<Produce>(s);
  return ADVANCED;
}

// One input sample on, for every voice at once.
template <bool Produce>
Advanced Advance(Stream& s) {
  if (s.nextPastEnd) return ENDED;
  if (s.index == ADPCM_FRAME_SAMPLES) {
    const Advanced r = NextStreamFrame<Produce>(s);
    if (r == STARVED) return STARVED;
    if (r == ENDED) {
      s.nextPastEnd = true;
      for (i32 v = 0; v < s.voiceCount; ++v) {
        s.voices[v].cur = s.voices[v].next;
        s.voices[v].next = 0;
      }
      return ADVANCED;
    }
  }
  if constexpr (Produce) {
    for (i32 v = 0; v < s.voiceCount; ++v) {
      s.voices[v].cur = s.voices[v].next;
      s.voices[v].next = s.voices[v].buf[s.index];
    }
  }
  ++s.index;
  return ADVANCED;
}

void Starve(Stream& s, i32 number) {
  Library& L = Lib();
  s.starving = true;
  // The advance that found no data waits whole for the next step.
  s.phase = PHASE_ONE;
  ++s.starvedSteps;
  ++L.counters.starvedSteps;
  if (L.lastStarveTrace == 0 || L.counters.steps - L.lastStarveTrace >= 60) {
    L.lastStarveTrace = L.counters.steps;
    Sys_Trace("sound: stream %d starved (%u steps so far)", static_cast<int>(number),
              static_cast<unsigned>(s.starvedSteps));
  }
}

template <bool Produce>
void StartStream(Stream& s) {
  Library& L = Lib();
  s.state = STREAM_PLAYING;
  s.half = 0;
  s.frame = 0;
  s.phase = 0;
  for (i32 v = 0; v < s.voiceCount; ++v) {
    Voice& voice = s.voices[v];
    voice.history[0] = voice.history[1] = 0;
    Channel& ch = L.channels[voice.channel];
    if (ch.kind == KIND_STREAM && ch.owner == static_cast<i32>(&s - L.streams)) ch.status = STATUS_PLAYING;
  }
  DecodeVoices<Produce>(s);
  // The first two samples are in hand, as a sample channel's are.
  Advance<Produce>(s);
  Advance<Produce>(s);
}

template <bool Produce>
void RunStream(Stream& s, i32 number, i32* sums) {
  Library& L = Lib();
  if (s.starving) {
    if (s.halfState[s.half] != HALF_FILLED || s.halfFrames[s.half] == 0) {
      Starve(s, number);
      return;
    }
    s.starving = false;
    s.frame = 0;
    DecodeVoices<Produce>(s);
  }
  // The voices that sound: their channel still belongs to this stream.
  struct Out {
    Voice* v;
    i32 left, right;
  } outs[MAX_VOICES];
  int outCount = 0;
  if constexpr (Produce) {
    for (i32 v = 0; v < s.voiceCount; ++v) {
      const Channel& ch = L.channels[s.voices[v].channel];
      if (ch.kind == KIND_STREAM && ch.owner == number && !ch.frozen)
        outs[outCount++] = Out{&s.voices[v], ch.left, ch.right};
    }
  }
  const u32 pitch = static_cast<u32>(s.pitch);
  if constexpr (Produce) {
    // Advances a previous step left waiting come first.
    while (s.phase >= PHASE_ONE) {
      const Advanced r = Advance<true>(s);
      if (r == STARVED) return Starve(s, number);
      if (r == ENDED) return Server_EndStream(s);
      s.phase -= PHASE_ONE;
    }
    for (int i = 0; i < SOUND_STEP_FRAMES; ++i) {
      for (int o = 0; o < outCount; ++o) {
        const Voice& v = *outs[o].v;
        const i32 x = v.cur + (((v.next - v.cur) * static_cast<i32>(s.phase)) >> 12);
        sums[i] += (x * outs[o].left) >> 12;
        sums[SOUND_STEP_FRAMES + i] += (x * outs[o].right) >> 12;
      }
      s.phase += pitch;
      while (s.phase >= PHASE_ONE) {
        const Advanced r = Advance<true>(s);
        if (r == STARVED) return Starve(s, number);
        if (r == ENDED) return Server_EndStream(s);
        s.phase -= PHASE_ONE;
      }
    }
  } else {
    const u64 total = u64{s.phase} + u64{pitch} * SOUND_STEP_FRAMES;
    u64 n = total >> 12;
    s.phase = static_cast<u32>(total & (PHASE_ONE - 1));
    while (n > 0) {
      if (!s.nextPastEnd && s.index < ADPCM_FRAME_SAMPLES) {
        const u64 left = static_cast<u64>(ADPCM_FRAME_SAMPLES - s.index);
        const u64 take = n < left ? n : left;
        s.index += static_cast<i32>(take);
        n -= take;
        continue;
      }
      const Advanced r = Advance<false>(s);
      if (r == STARVED) return Starve(s, number);
      if (r == ENDED) return Server_EndStream(s);
      --n;
    }
  }
}

}  // namespace

bool Mixer_StartSample(Channel& c) {
  const Library& L = Lib();
  const u32 address = c.owner >= 0 && c.owner < L.sampleCount ? L.samples[c.owner] : NO_ADDRESS;
  // A sample never patched, or patched outside what loads filled, starts
  // nothing.
  if (address == NO_ADDRESS || address < L.loadedStart || address + ADPCM_FRAME_BYTES > L.loadedEnd ||
      address > SOUND_MEMORY_SIZE - ADPCM_FRAME_BYTES)
    return false;
  const u8* mem = Memory();
  c.frame = address;
  c.loop = address;
  c.flags = mem[address + 1];
  c.history[0] = c.history[1] = 0;
  Adpcm_DecodeFrame(mem + address, c.history, c.buf);
  c.index = 0;
  c.nextPastEnd = false;
  c.phase = 0;
  c.cur = Fetch<true>(c);
  c.next = Fetch<true>(c);
  return true;
}

template <bool Produce>
void Mixer_Step(i32* sums) {
  Library& L = Lib();
  ++L.counters.steps;
  Channel* playing[SOUND_CHANNELS];
  int count = 0;
  for (Channel& c : L.channels) {
    if (c.kind != KIND_SAMPLE || c.frozen) continue;
    if (c.status == STATUS_STARTING) {
      if (!Mixer_StartSample(c)) {
        StopSample(c);
        continue;
      }
      c.status = STATUS_PLAYING;
    }
    if (c.status != STATUS_PLAYING) continue;
    if constexpr (Produce) {
      playing[count++] = &c;
    } else {
      SkipSample(c);
    }
  }
  if constexpr (Produce) MixSamples(playing, count, sums);
  for (i32 number = 0; number < SOUND_STREAMS; ++number) {
    Stream& s = L.streams[number];
    if (s.parent >= 0 || s.frozen || L.cdError) continue;
    if (s.state == STREAM_WAITING) {
      if (s.mode == SOUND_STREAM_ONCE && s.remaining == 0 && s.halfState[0] == HALF_EMPTY &&
          s.halfState[1] == HALF_EMPTY) {
        Server_EndStream(s);  // nothing to play: the end flag at once
        continue;
      }
      if (s.halfState[0] != HALF_FILLED) continue;
      if (s.halfFrames[0] == 0) {
        Server_EndStream(s);
        continue;
      }
      StartStream<Produce>(s);
    }
    if (s.state == STREAM_PLAYING) RunStream<Produce>(s, number, sums);
  }
}

template void Mixer_Step<true>(i32* sums);
template void Mixer_Step<false>(i32* sums);

}  // namespace sndlib

using namespace sndlib;

namespace {

// The output's limiter: sums within three quarters of full scale pass as
// they are; above the knee the excess e is bent to knee + room e / (e + room),
// which rises with e and stays below full scale (integers only, so the
// output is the same on every host).
constexpr i32 kLimiterKnee = 24576;
constexpr i32 kLimiterRoom = 32767 - kLimiterKnee;

i16 SoftLimit(i32 x) {
  const i64 magnitude = x < 0 ? -static_cast<i64>(x) : x;
  if (magnitude <= kLimiterKnee) return static_cast<i16>(x);
  const i64 excess = magnitude - kLimiterKnee;
  const i64 bent = kLimiterKnee + kLimiterRoom * excess / (excess + kLimiterRoom);
  return static_cast<i16>(x < 0 ? -bent : bent);
}

}  // namespace

void SOUND_ServerAdvance(i16* out) {
  if (out) {
    static i32 sums[2 * SOUND_STEP_FRAMES];
    std::memset(sums, 0, sizeof(sums));
    Mixer_Step<true>(sums);
    for (int i = 0; i < SOUND_STEP_FRAMES; ++i) {
      const i32 l = sums[i], r = sums[SOUND_STEP_FRAMES + i];
      out[2 * i] = SoftLimit(l);
      out[2 * i + 1] = SoftLimit(r);
    }
  } else {
    Mixer_Step<false>(nullptr);
  }
  // Halves played out this step are asked for again.
  Server_RaiseRequest();
}

void SOUND_ServerStep() {
  static i16 block[2 * SOUND_STEP_FRAMES];
  if (AudioOut_WantsSamples()) {
    SOUND_ServerAdvance(block);
    AudioOut_Submit(block);
  } else {
    SOUND_ServerAdvance(nullptr);
  }
}
