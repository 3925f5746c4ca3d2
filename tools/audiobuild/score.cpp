// Text scores: parsing and rendering (docs/formats/score.md).
#include "audiobuild/score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "audiobuild/resample.h"
#include "audiobuild/synth.h"

namespace {

constexpr f64 kPi = 3.14159265358979323846;

// Accepts the text only when strtod consumes it to the end and the value lies in low..high, bounds
// included. The range test is a negation so that NaN, for which both comparisons are false, is
// refused too. On failure *out keeps its old value.
bool ParseNumber(const std::string& text, f64 low, f64 high, f64* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const f64 v = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !(v >= low && v <= high)) return false;
  *out = v;
  return true;
}

// "C4", "F#3", "Bb2" -> Hz (A4 = 440, equal temperament).
bool ParsePitch(const std::string& text, f64* hz) {
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
  int semitone = kSteps[text[0] - 'A'];
  size_t at = 1;
  if (text[at] == '#') ++semitone, ++at;
  else if (text[at] == 'b') --semitone, ++at;
  // One octave digit must be what is left. The length is tested first, so "C#", which has no
  // digit, fails there.
  if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') return false;
  // Adding 1 to the octave gives MIDI numbering: "A4" is 12 * 5 + 9 = 69, the 440 Hz reference.
  // Accidentals carry across octaves, so "Cb4", with semitone -1, is 59, the same as "B3".
  const int midi = 12 * (text[at] - '0' + 1) + semitone;
  *hz = 440.0 * Synth_Exp(0.69314718055994530942 * static_cast<f64>(midi - 69) / 12.0);
  return true;
}

// Gives the letter's index in kDrums as an f64, so "h" gives 2 and drum sounds can share
// ScoreNote::pitches with frequencies.
bool ParseDrum(const std::string& text, f64* sound) {
  static const char* kDrums[] = {"k", "s", "h", "o", "c"};
  for (int i = 0; i < 5; ++i)
    if (text == kDrums[i]) {
      *sound = i;
      return true;
    }
  return false;
}

// "PITCH[+PITCH...]/BEATS" or "r/BEATS".
bool ParseNote(const std::string& token, bool drums, ScoreNote* note, std::string* error) {
  const size_t slash = token.find('/');
  if (slash == std::string::npos || !ParseNumber(token.substr(slash + 1), 1.0 / 64, 64.0, &note->beats)) {
    *error = "expected PITCH/BEATS: '" + token + "'";
    return false;
  }
  note->pitches.clear();
  const std::string pitches = token.substr(0, slash);
  // A rest succeeds with no pitches, which ParseNotes takes as silence. "/1" has no pitches
  // either, but the count check below refuses it.
  if (pitches == "r") return true;
  std::stringstream parts(pitches);
  std::string part;
  while (std::getline(parts, part, '+')) {
    f64 v = 0.0;
    if (!(drums ? ParseDrum(part, &v) : ParsePitch(part, &v))) {
      *error = std::string(drums ? "unknown drum" : "bad pitch") + " '" + part + "'";
      return false;
    }
    note->pitches.push_back(v);
  }
  if (note->pitches.empty() || note->pitches.size() > 6) {
    *error = "1-6 pitches a note: '" + token + "'";
    return false;
  }
  return true;
}

bool ParseVoice(std::istringstream& words, Score* s, std::string* error) {
  ScoreVoice v;
  if (!(words >> v.name >> v.instrument) || !Instrument_Known(v.instrument)) {
    *error = "expected: voice NAME INSTRUMENT [pan=P] [amp=A]";
    return false;
  }
  // ParseNotes finds a voice by its name alone, so names must be unique.
  for (const ScoreVoice& other : s->voices)
    if (other.name == v.name) {
      *error = "voice '" + v.name + "' twice";
      return false;
    }
  std::string word;
  while (words >> word) {
    const size_t eq = word.find('=');
    const std::string key = word.substr(0, eq == std::string::npos ? word.size() : eq);
    const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
    // ParseNumber stores straight into the voice, and only for a matching key and a value in
    // range. A word without '=' has an empty value, which ParseNumber refuses.
    if (!(key == "pan" && ParseNumber(value, -1.0, 1.0, &v.pan)) &&
        !(key == "amp" && ParseNumber(value, 0.0, 1.0, &v.amp))) {
      *error = "bad voice setting '" + word + "'";
      return false;
    }
  }
  s->voices.push_back(v);
  return true;
}

// "NAME: NOTES" or "NAME*N: NOTES" (the notes N times).
bool ParseNotes(const std::string& head, std::istringstream& words, Score* s, std::string* error) {
  // Score_Parse passes only heads ending in ':', which is cut off here. "lead*2:" then splits into
  // the name "lead" and 2 repeats.
  std::string name = head.substr(0, head.size() - 1);
  f64 times = 1.0;
  const size_t star = name.find('*');
  if (star != std::string::npos) {
    if (!ParseNumber(name.substr(star + 1), 1.0, 256.0, &times) || times != std::floor(times)) {
      *error = "bad repeat in '" + head + "'";
      return false;
    }
    name.resize(star);
  }
  ScoreVoice* voice = nullptr;
  for (ScoreVoice& v : s->voices)
    if (v.name == name) voice = &v;
  if (!voice) {
    *error = "no voice '" + name + "'";
    return false;
  }
  // The whole line is parsed before the voice is touched, so a bad token adds no notes.
  std::vector<ScoreNote> line;
  std::string token;
  while (words >> token) {
    ScoreNote note{};
    if (!ParseNote(token, voice->instrument == "drums", &note, error)) return false;
    line.push_back(note);
  }
  // Each note starts at the voice's cursor, which rests advance too. From beat 0, "lead*2: C4/1
  // r/1" stores notes at beats 0 and 2 and leaves the cursor at 4, where the voice's next line
  // carries on.
  for (int k = 0; k < static_cast<int>(times); ++k) {
    for (ScoreNote note : line) {
      note.beat = voice->cursor;
      voice->cursor += note.beats;
      if (!note.pitches.empty()) voice->notes.push_back(note);
    }
  }
  // The slack lets lengths that are inexact in binary, such as 0.1, fill the last bar without a
  // false error.
  if (s->bars > 0 && voice->cursor > static_cast<f64>(s->bars) * s->meter + 1e-9) {
    *error = "voice '" + name + "' runs past the last bar";
    return false;
  }
  return true;
}

}  // namespace

// Fills a local score line by line, so *out changes only when the whole text is valid.
bool Score_Parse(const std::string& text, Score* out, std::string* error) {
  Score s;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  std::string why;
  while (std::getline(lines, line)) {
    ++number;
    // '#' at the start of a word begins a comment (F#4 is a pitch).
    for (size_t at = 0; at < line.size(); ++at)
      if (line[at] == '#' && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')) {
        line.resize(at);
        break;
      }
    std::istringstream words(line);
    std::string head;
    if (!(words >> head)) continue;
    f64 v = 0.0;
    std::string value;
    bool ok = true;
    if (head == "voice") {
      ok = ParseVoice(words, &s, &why);
    } else if (!head.empty() && head.back() == ':') {
      // Notes must follow 'bars' because ParseNotes checks them against the loop's length. The
      // comma expression sets the reason and yields false.
      ok = s.bars > 0 ? ParseNotes(head, words, &s, &why) : (why = "notes before 'bars'", false);
    } else if (words >> value) {
      // Values for u32 fields lose their fraction, so "meter 4.5" gives 4. A repeated setting
      // replaces the earlier one, except 'bars', whose second line falls through to the error.
      if (head == "rate" && ParseNumber(value, 8000, 48000, &v)) s.rate = static_cast<u32>(v);
      else if (head == "block" && ParseNumber(value, 2048, 0x20000, &v) && std::fmod(v, 2048.0) == 0.0)
        s.block = static_cast<u32>(v);
      else if (head == "tempo" && ParseNumber(value, 20, 400, &v)) s.tempo = v;
      else if (head == "meter" && ParseNumber(value, 1, 16, &v)) s.meter = static_cast<u32>(v);
      else if (head == "bars" && ParseNumber(value, 1, 512, &v) && s.bars == 0) s.bars = static_cast<u32>(v);
      else ok = (why = "bad line '" + head + " " + value + "'", false);
    } else {
      ok = (why = "bad line '" + head + "'", false);
    }
    if (!ok) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  if (s.bars == 0 || s.voices.empty()) {
    *error = "a score needs 'bars' and a voice";
    return false;
  }
  // Tested after the last line, since tempo and meter may still change until then. 16 bars of 4
  // beats at 120 a minute last 32 s.
  const f64 seconds = 60.0 * s.bars * s.meter / s.tempo;
  if (seconds > 120.0) {
    *error = "the loop passes 120 s";
    return false;
  }
  *out = s;
  return true;
}

size_t Score_Length(const Score& s) {
  const f64 samples = 60.0 * s.bars * s.meter / s.tempo * s.rate;
  // Rounds to the nearest whole frame: one bar of 4 beats at 120 a minute and 32000 Hz is 64000
  // samples, which becomes 2286 * 28 = 64008.
  return static_cast<size_t>(std::floor(samples / 28.0 + 0.5)) * 28;
}

void Score_Render(const Score& s, std::vector<i16>* left, std::vector<i16>* right) {
  const size_t n = Score_Length(s);
  std::vector<f64> l(n, 0.0), r(n, 0.0);
  // Taken from the rounded length, not the tempo, so the beats fill the loop exactly: 64008
  // samples over 4 beats give 16002 each.
  const f64 perBeat = static_cast<f64>(n) / (static_cast<f64>(s.bars) * s.meter);
  std::vector<f64> note;
  // Counts up by one per note in voice order, so the same score always hands each note the same
  // seed.
  u64 seed = 1;
  for (const ScoreVoice& v : s.voices) {
    // Equal power across the sides.
    const f64 angle = (v.pan + 1.0) * kPi / 4.0;
    // The left gain is a cosine, written as a sine a quarter turn on. Pan 0 gives both sides about
    // 0.707; pan -1 gives 1 and 0.
    const f64 gl = Resample_Sin(angle + kPi / 2.0), gr = Resample_Sin(angle);
    for (const ScoreNote& e : v.notes) {
      const size_t start = static_cast<size_t>(e.beat * perBeat);
      // The note is released at 92 % of its length, so its tail starts before the next note does.
      const size_t held = static_cast<size_t>(e.beats * perBeat * 0.92);
      Instrument_Render(v.instrument, e.pitches, s.rate, held, v.amp, seed++, &note);
      // What passes the loop's end sounds at its start.
      for (size_t i = 0; i < note.size(); ++i) {
        const size_t at = (start + i) % n;
        l[at] += gl * note[i];
        r[at] += gr * note[i];
      }
    }
  }
  // A small room: each side hears the other a little, late and apart.
  const size_t dl = s.rate / 97, dr = s.rate / 67;
  // The mix goes to separate buffers so that each side picks up the other's dry signal, not one
  // that already holds the crossfeed.
  std::vector<f64> wl(n), wr(n);
  for (size_t i = 0; i < n; ++i) {
    // Adding n first keeps the unsigned index from wrapping below zero. Reading round the loop
    // also lets its start hear its end, which keeps the join seamless.
    wl[i] = l[i] + 0.22 * r[(i + n - dl) % n];
    wr[i] = r[i] + 0.22 * l[(i + n - dr) % n];
  }
  // Starting just above zero avoids a division by zero when the loop is silent.
  f64 peak = 1e-9;
  for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::max(std::fabs(wl[i]), std::fabs(wr[i])));
  // One gain serves both sides, which preserves the panning. The peak lands near 26214, so the
  // rounded samples fit an i16.
  const f64 gain = 0.8 * 32767.0 / peak;
  left->resize(n);
  right->resize(n);
  for (size_t i = 0; i < n; ++i) {
    (*left)[i] = static_cast<i16>(std::lround(wl[i] * gain));
    (*right)[i] = static_cast<i16>(std::lround(wr[i] * gain));
  }
}
