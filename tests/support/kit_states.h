// The kit's render states a test changes, put back when it ends: the tests
// after it in the same process draw with the states they found.
#pragma once

#include <vector>

#include "platform/kit/kit_draw.h"

class KitStatesKept {
 public:
  KitStatesKept() {
    for (int state = 1; state < 32; ++state) {
      KitStateValue value = 0;
      if (Kit_RenderStateGet(state, &value)) saved_.push_back({state, value});
    }
  }
  // Only the states that changed are set again (setting one also moves the
  // kit's register shadows behind it).
  ~KitStatesKept() {
    for (const Saved& s : saved_) {
      KitStateValue now = 0;
      if (Kit_RenderStateGet(s.state, &now) && now != s.value) Kit_RenderStateSet(s.state, s.value);
    }
  }
  KitStatesKept(const KitStatesKept&) = delete;
  KitStatesKept& operator=(const KitStatesKept&) = delete;

 private:
  struct Saved {
    int state;
    KitStateValue value;
  };
  std::vector<Saved> saved_;
};
