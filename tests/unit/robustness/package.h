// What the robustness tests share: a package of their own, and the message
// a derive stops with.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "tests/unit/support/derive_test_support.h"
#include "zorv_syntax/src/error.h"

namespace zorv_robustness {

namespace fs = std::filesystem;

inline std::string stop_message_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const zorv_syntax::Stop& stop) {
    return stop.what();
  }
  return "(no stop)";
}

}  // namespace zorv_robustness
